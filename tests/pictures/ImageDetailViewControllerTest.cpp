// The phone picture screen, made from its storyboard scene and presented from a screen in a window as its
// segue presents it: the title, the interstitial asked for on every opening, the hidden banner, the picture
// with its indicator and log line against a local server, the save road without a connection, and closing.
#include "pictures/ImageDetailViewController.h"

#include "common/Interstitials.h"
#include "common/PictureSaving.h"
#include "common/Settings.h"
#include "kit/ads/AdAdapter.h"
#include "kit/ads/AdRequest.h"
#include "kit/ads/InterstitialViewController.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Text.h"
#include "kit/network/NetworkReachability.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/View.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "tests/pictures/PictureScreenFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing_support::atomKurdi;

// Serves banners at once and holds every interstitial's answer, with its request, until the test delivers it.
class HeldAdapter : public kit::AdAdapter {
public:
    std::vector<Completion> pending;
    std::vector<std::shared_ptr<kit::AdRequest>> requests;
    std::vector<std::string> adUnitIDs;
    void fillRequest(const std::string& adUnitID, kit::AdKind kind, std::shared_ptr<kit::AdRequest> request,
        Completion completion) override
    {
        if (kind == kit::AdKind::Banner) {
            completion(kit::AdResponse::success("Banner"));
            return;
        }
        adUnitIDs.push_back(adUnitID);
        requests.push_back(std::move(request));
        pending.push_back(std::move(completion));
    }
};

using PhoneFixtureBase = testing_support::PictureScreenFixture<ImageDetailViewController,
    &ImageDetailViewController::imageWebString, HeldAdapter>;

class PhonePictureFixture : public PhoneFixtureBase {
protected:
    PhonePictureFixture()
        : PhoneFixtureBase(kit::UserInterfaceIdiom::Phone, "imageDetail", kit::Rect::make(0, 0, 375, 667))
    {
    }
};

TEST_F(PhonePictureFixture, SetsUpItsBarPictureAndHiddenBannerWhenItsViewLoads)
{
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(presenter->presentedViewController(), screen.get());
    EXPECT_EQ(screen->modalPresentationStyle(), kit::ModalPresentationStyle::FullScreen);
    ASSERT_NE(screen->nav, nullptr);
    ASSERT_NE(screen->nav->topItem(), nullptr);
    EXPECT_EQ(screen->nav->topItem()->title(), "atom - " + atomKurdi);
    EXPECT_EQ(screen->nav->titleText(), "atom - " + atomKurdi);

    ASSERT_NO_FATAL_FAILURE(expectPictureLoadAndBannerSetUp(*screen));
    // The banner stays hidden on the phone, before and after its ad arrives.
    EXPECT_TRUE(screen->adBannerView->isHidden());
    EXPECT_TRUE(testing_support::pumpUntil([&] { return screen->adBannerView->hasAd(); }));
    EXPECT_TRUE(screen->adBannerView->isHidden());

    // The texts were read once: a later change reaches neither the title nor the picture.
    screen->enString = "ion";
    screen->imageWebString = server.url("/other.png");
    testing_support::pumpEvents();
    EXPECT_EQ(screen->nav->titleText(), "atom - " + atomKurdi);
    EXPECT_EQ(screen->webView->request()->url().absoluteString(), server.url("/atom.png"));
}

TEST_F(PhonePictureFixture, TheTitleIsTheEnglishTermThenTheKurdishOneAndKeepsEmptyTerms)
{
    struct Case {
        const char* name;
        std::string english, kurdi, title;
    };
    const Case cases[] = {
        { "BothTerms", "atom", atomKurdi, "atom - " + atomKurdi },
        { "EmptyEnglish", "", atomKurdi, " - " + atomKurdi },
        { "EmptyKurdish", "atom", "", "atom - " },
        { "BothEmpty", "", "", " - " },
    };
    for (const Case& c : cases) {
        auto screen = open(c.english, c.kurdi);
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_EQ(screen->nav->topItem()->title(), c.title) << c.name;
        EXPECT_EQ(kit::utf16Length(*screen->nav->topItem()->title()),
            kit::utf16Length(c.english) + 3 + kit::utf16Length(c.kurdi))
            << c.name;
        screen->dismissViewWithSender(nullptr);
    }
}

TEST_F(PhonePictureFixture, EveryOpeningAsksForANewInterstitialShownWhenItArrives)
{
    testing_support::LogCapture log;
    auto first = open();
    ASSERT_NE(first->interstitial, nullptr);
    EXPECT_EQ(first->interstitial->delegate(), first.get());
    EXPECT_EQ(first->interstitial->adUnitID(), settings::interstitialAdUnitID);
    EXPECT_EQ(kit::utf16Length(first->interstitial->adUnitID()), 38u);
    ASSERT_EQ(adapter->requests.size(), 1u);
    EXPECT_EQ(adapter->requests[0]->testDevices(), (std::vector<std::string> { kit::AdSimulatorID, "" }));
    EXPECT_EQ(log.standardOutputCount(interstitialAds::notReadyLine), 1);
    EXPECT_EQ(log.standardOutputCount(interstitialAds::readyLine), 0);
    EXPECT_EQ(first->presentedViewController(), nullptr); // nothing is shown before the ad arrives

    adapter->pending[0](kit::AdResponse::success(std::nullopt));
    ASSERT_TRUE(testing_support::pumpUntil([&] { return first->presentedViewController() != nullptr; }));
    EXPECT_NE(dynamic_cast<kit::InterstitialViewController*>(first->presentedViewController()), nullptr);
    EXPECT_THAT(log.standardOutput(), testing::Contains("Interstitial adapter class name: nil"));
    EXPECT_TRUE(first->interstitial->hasBeenUsed());

    // Closing the ad, then the screen, and opening again makes a new screen with a new interstitial.
    dynamic_cast<kit::InterstitialViewController*>(first->presentedViewController())->tapClose();
    EXPECT_EQ(first->presentedViewController(), nullptr);
    first->dismissViewWithSender(nullptr);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    auto second = open();
    ASSERT_NE(second, first);
    ASSERT_NE(second->interstitial, nullptr);
    EXPECT_NE(second->interstitial, first->interstitial);
    EXPECT_EQ(adapter->requests.size(), 2u);
    EXPECT_EQ(log.standardOutputCount(interstitialAds::notReadyLine), 2);
    adapter->pending[1](kit::AdResponse::success("SomeNetworkAdapter"));
    ASSERT_TRUE(testing_support::pumpUntil([&] { return second->presentedViewController() != nullptr; }));
    EXPECT_THAT(log.standardOutput(), testing::Contains("Interstitial adapter class name: SomeNetworkAdapter"));
}

TEST_F(PhonePictureFixture, AnInterstitialThatNeverArrivesShowsNothing)
{
    testing_support::LogCapture log;
    auto screen = open();
    adapter->pending[0](kit::AdResponse::failure("no fill"));
    testing_support::pumpEvents();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_THAT(log.standardOutput(), testing::Not(testing::Contains(testing::HasSubstr("adapter class name"))));
}

struct PictureCase {
    const char* name;
    std::string path; // on the local server; empty: a refused connection
    int finishedLines;
};

class PhonePictureLoadTest : public PhonePictureFixture, public testing::WithParamInterface<PictureCase> { };

TEST_P(PhonePictureLoadTest, TheIndicatorSpinsWhileALoadRunsAndHidesAfterwards)
{
    const PictureCase& c = GetParam();
    server.serve("/missing.png", { 404, "text/html", "<p>gone</p>", {}, false });
    testing_support::LogCapture log;
    std::string address = c.path.empty()
        ? "http://127.0.0.1:" + std::to_string(testing_support::LocalHttpServer::closedPort()) + "/atom.png"
        : server.url(c.path + "?held");
    server.serve(c.path + "?held",
        { c.path == "/atom.png" ? 200 : 404, "image/png", testing_support::samplePng(), {}, false, true });
    auto screen = open("atom", atomKurdi, address);
    // The first load began before the screen became its web view's delegate; the web view asks on a later
    // turn, so the screen hears of it all the same.
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(screen->activirtIndicator->isAnimating());
    EXPECT_FALSE(screen->activirtIndicator->isHidden());
    if (!c.path.empty()) {
        ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount(c.path + "?held") == 1; }));
        EXPECT_TRUE(screen->activirtIndicator->isAnimating()); // the server holds the answer back
        server.releaseHeld();
    }
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->webView->isLoading(); }));
    testing_support::pumpEvents();
    EXPECT_FALSE(screen->activirtIndicator->isAnimating());
    EXPECT_TRUE(screen->activirtIndicator->isHidden());
    EXPECT_EQ(log.platformLogCount("Webview load had finished"), c.finishedLines);
    EXPECT_EQ(screen->presentedViewController(), nullptr); // a failure shows no message
}

INSTANTIATE_TEST_SUITE_P(Cases, PhonePictureLoadTest,
    testing::Values(PictureCase { "PictureLoads", "/atom.png", 1 }, PictureCase { "NotFound", "/missing.png", 0 },
        PictureCase { "RefusedConnection", "", 0 }),
    [](const testing::TestParamInfo<PictureCase>& row) { return std::string(row.param.name); });

TEST_F(PhonePictureFixture, TheCloseItemDismissesTheScreen)
{
    auto screen = open();
    auto close = screen->navigationItem().leftBarButtonItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->title(), std::optional<std::string>(pictureSaving::closeTitle));
    EXPECT_EQ(kit::utf16Length(*close->title()), 1u);
    close->tap();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(screen->presentingViewController(), nullptr);
    EXPECT_FALSE(screen->isAppeared());
}

TEST_F(PhonePictureFixture, SavingWithoutAConnectionShowsOnlyTheNoInternetAlertEachTime)
{
    kit::NetworkReachability::setFlagsProviderForTesting([](const kit::SocketAddressIPv4&) {
        return std::optional<std::uint32_t>(0u);
    });
    auto screen = open();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->webView->isLoading(); }));
    int before = server.requestCount("/atom.png");
    auto save = screen->navigationItem().rightBarButtonItem();
    ASSERT_NE(save, nullptr);
    for (int round = 0; round < 2; ++round) {
        save->tap();
        auto* question = dynamic_cast<kit::AlertController*>(screen->presentedViewController());
        ASSERT_NE(question, nullptr) << round;
        EXPECT_EQ(question->message(), std::optional<std::string>(pictureSaving::saveQuestion));
        ASSERT_TRUE(question->tapActionWithTitle(pictureSaving::yesTitle));
        auto* alert = dynamic_cast<kit::AlertController*>(screen->presentedViewController());
        ASSERT_NE(alert, nullptr) << round;
        EXPECT_EQ(alert->alertTitle(), std::optional<std::string>(pictureSaving::noInternetText));
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0]->title(), std::optional<std::string>(pictureSaving::closeTitle));
        ASSERT_TRUE(alert->tapActionWithTitle(pictureSaving::closeTitle));
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
    testing_support::pumpEvents();
    EXPECT_EQ(server.requestCount("/atom.png"), before); // nothing was downloaded
}

// The picture is shown, and the indicator hides once it is there.
TEST_F(PhonePictureFixture, ShowsThePicture)
{
    server.serve("/atom.png", { 200, "image/png", testing_support::samplePng(320, 240), {}, false });
    auto screen = open();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->webView->isLoading(); }));
    testing_support::pumpEvents();
    EXPECT_EQ(screen->webView->content(), kit::WebView::Content::Picture);
    EXPECT_TRUE(screen->activirtIndicator->isHidden());
}

} // namespace
