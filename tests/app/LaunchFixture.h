#pragma once

// Launches the app in the test process as the application loop does, and undoes the launch afterwards
// so that every test starts from a fresh process state.
#include "app/AppDelegate.h"

#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Application.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/View.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace testing_support {

class LaunchFixture : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override
    {
        kit::Application::terminate();
        resetProcessState();
    }

    void launch(kit::UserInterfaceIdiom idiom)
    {
        kit::Application::terminate();
        kit::ApplicationOptions options;
        options.idiom = idiom;
        auto result = kit::Application::launch(kit::stringFromClass<AppDelegate>(), options);
        ASSERT_TRUE(result.application) << result.error;
    }

    AppDelegate* delegate() const
    {
        auto* application = kit::Application::sharedApplication();
        return application ? dynamic_cast<AppDelegate*>(application->delegate()) : nullptr;
    }
    kit::SplitViewController* split() const
    {
        auto* app = delegate();
        return app && app->window ? dynamic_cast<kit::SplitViewController*>(app->window->rootViewController().get())
                                  : nullptr;
    }

    // What a new process would start with: no app, the proxies empty, the defaults read again from disk.
    void relaunchProcessState()
    {
        kit::Application::terminate();
        kit::NavigationBar::appearance() = {};
        kit::SearchBar::appearance() = {};
        kit::View::appearance() = {};
        QApplication::setLayoutDirection(Qt::LeftToRight);
        kit::UserDefaults::resetStandardUserDefaults();
    }

private:
    void resetProcessState()
    {
        relaunchProcessState();
        kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Pad);
    }
};

} // namespace testing_support
