#pragma once

// The definition screen as the shipped storyboard makes it, its entry's picture on a local server.
#include "kit/ui/Device.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <memory>

#include <gtest/gtest.h>

namespace testing_support {

class DetailScreenFixture : public testing::Test {
protected:
    void SetUp() override
    {
        auto loaded = kit::Storyboard::storyboardWithName("Main");
        ASSERT_TRUE(loaded.storyboard) << loaded.error;
        storyboard = loaded.storyboard;
        server.serve("/atom.png", { 200, "image/png", samplePng(80, 60), {}, false });
    }
    void TearDown() override { kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Pad); }

    // A definition screen on top of its own navigation controller, as the storyboard makes it.
    std::shared_ptr<kit::NavigationController> makeStack()
    {
        return std::dynamic_pointer_cast<kit::NavigationController>(
            storyboard->instantiateViewControllerWithIdentifier("detailNavigation"));
    }

    std::shared_ptr<kit::Storyboard> storyboard;
    LocalHttpServer server;
    std::unique_ptr<kit::Window> window;
};

} // namespace testing_support
