#pragma once

// The fixture that the tests of both picture screens share: the idiom, the ad adapter, the shipped storyboard, a
// local server with the picture and a presenting screen in a window of the idiom's size. A new screen of the
// scene gets the three texts handed over and is presented full screen, as its segue does.
#include "common/Settings.h"
#include "kit/ads/AdAdapter.h"
#include "kit/ads/AdRequest.h"
#include "kit/ads/BannerView.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/network/NetworkReachability.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Device.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

inline const std::string atomKurdi = "\u06af\u0647\u200c\u0631\u062f"; // گه‌رد

// Screen is the picture screen's class, address its picture-address member, Adapter the ad adapter served.
template<class Screen, std::string Screen::*address, class Adapter>
class PictureScreenFixture : public testing::Test {
protected:
    PictureScreenFixture(kit::UserInterfaceIdiom idiom, std::string scene, kit::Rect frame)
        : window(frame)
        , m_idiom(idiom)
        , m_scene(std::move(scene))
    {
    }

    void SetUp() override
    {
        kit::Device::currentDevice().setUserInterfaceIdiom(m_idiom);
        kit::AdAdapter::setAdapterForTesting(adapter);
        auto loaded = kit::Storyboard::storyboardWithName("Main");
        ASSERT_TRUE(loaded.storyboard) << loaded.error;
        storyboard = loaded.storyboard;
        server.serve("/atom.png", { 200, "image/png", samplePng(80, 60), {}, false });
        window.setRootViewController(presenter);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        kit::AdAdapter::setAdapterForTesting(nullptr);
        kit::NetworkReachability::setFlagsProviderForTesting({});
        kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Pad);
    }

    // A new screen with the three texts handed over (the picture on the local server unless an address is
    // given), presented full screen as its segue does.
    std::shared_ptr<Screen> open(std::string english = "atom", std::string kurdi = atomKurdi,
        std::string pictureAddress = {})
    {
        auto screen = std::dynamic_pointer_cast<Screen>(storyboard->instantiateViewControllerWithIdentifier(m_scene));
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        screen->enString = std::move(english);
        screen->kurdiString = std::move(kurdi);
        (*screen).*address = pictureAddress.empty() ? server.url("/atom.png") : std::move(pictureAddress);
        EXPECT_FALSE(screen->isViewLoaded());
        presenter->presentViewController(screen, true);
        return screen;
    }

    // What both picture screens set up once they are on screen: the web view, their delegate, loads the picture
    // as the platform lets it through on a later turn, the indicator hides when stopped, and the banner is set
    // up and loaded once.
    void expectPictureLoadAndBannerSetUp(Screen& screen)
    {
        kit::MainQueue::main().runPending();
        ASSERT_TRUE(screen.webView->request());
        EXPECT_EQ(screen.webView->request()->url().absoluteString(), server.url("/atom.png"));
        EXPECT_EQ(screen.webView->request()->timeoutInterval(), 60);
        EXPECT_EQ(screen.webView->request()->cachePolicy(), kit::URLRequest::CachePolicy::UseProtocolCachePolicy);
        EXPECT_EQ(screen.webView->delegate(), &screen);
        EXPECT_TRUE(screen.activirtIndicator->hidesWhenStopped());

        EXPECT_EQ(screen.adBannerView->loadCount(), 1);
        EXPECT_EQ(screen.adBannerView->adUnitID(), settings::bannerAdUnitID);
        EXPECT_EQ(screen.adBannerView->rootViewController(), &screen);
        EXPECT_EQ(screen.adBannerView->delegate(), &screen);
        EXPECT_EQ(screen.adBannerView->lastRequest()->testDevices(), (std::vector<std::string> { "" }));
    }

    std::shared_ptr<Adapter> adapter = std::make_shared<Adapter>();
    std::shared_ptr<kit::Storyboard> storyboard;
    LocalHttpServer server;
    std::shared_ptr<kit::ViewController> presenter = std::make_shared<kit::ViewController>();
    kit::Window window;

private:
    kit::UserInterfaceIdiom m_idiom;
    std::string m_scene;
};

} // namespace testing_support
