#pragma once

// A side screen made from a small storyboard of its own, shown in a window, with the links handed to the
// desktop captured for the https and fb schemes.
#include "kit/ui/AlertController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "tests/support/Clicks.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace testing_support {

class ScreenFixture : public testing::Test {
protected:
    void TearDown() override
    {
        kit::View::appearance() = {};
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    template<typename Screen>
    std::shared_ptr<Screen> show(const std::string& storyboardText, const std::string& scene)
    {
        auto loaded = kit::Storyboard::loadFromText("Test", storyboardText);
        EXPECT_TRUE(loaded.storyboard) << loaded.error;
        if (!loaded.storyboard)
            return nullptr;
        storyboard = loaded.storyboard;
        auto screen = std::dynamic_pointer_cast<Screen>(storyboard->instantiateViewControllerWithIdentifier(scene));
        EXPECT_NE(screen, nullptr);
        host = std::make_shared<kit::ViewController>();
        window = std::make_unique<kit::Window>(kit::Rect::make(0, 0, 375, 667));
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        // The side screens are presented over the term list.
        host->presentViewController(screen, false);
        return screen;
    }
    kit::AlertController* alertOn(kit::ViewController& screen) const
    {
        return dynamic_cast<kit::AlertController*>(screen.presentedViewController());
    }

    std::shared_ptr<kit::Storyboard> storyboard;
    std::shared_ptr<kit::ViewController> host;
    std::unique_ptr<kit::Window> window;
};

} // namespace testing_support
