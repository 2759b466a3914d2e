#pragma once

// Launches the app in the test process as the application loop does, and undoes the launch afterwards
// so that every test starts from a fresh process state.
#include "app/AppDelegate.h"
#include "glossary/DetailViewController.h"
#include "glossary/MasterTableViewController.h"

#include "kit/foundation/Bundle.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/PropertyList.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Application.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

class LaunchFixture : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override
    {
        kit::Application::terminate();
        resetProcessState();
        kit::Bundle::setMainBundlePath(bundleDir());
    }

    // The shipped bundle with every glossary picture at the address, for a launch that serves pictures from a
    // local server; the extra elements follow the glossary's own.
    void usePicturesAt(const std::string& address, const kit::PlistValue::Array& extra = {})
    {
        namespace fs = std::filesystem;
        fs::path bundle = fs::path(temporaryHome()) / "bundle-with-local-pictures";
        fs::remove_all(bundle);
        fs::copy(bundleDir(), bundle, fs::copy_options::recursive);
        auto read = kit::readPropertyListFile((bundle / "Defs-Ku.plist").string());
        ASSERT_TRUE(read.value);
        kit::PlistValue glossary = *read.value;
        for (auto& entry : *glossary.array())
            (*entry.dictionary())["webImage"] = address;
        glossary.array()->insert(glossary.array()->end(), extra.begin(), extra.end());
        ASSERT_TRUE(kit::writePropertyListFile(glossary, (bundle / "Defs-Ku.plist").string(),
            kit::PlistFormat::Binary));
        kit::Bundle::setMainBundlePath(bundle.string());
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

    // The term list, at the root of the split view's first column.
    MasterTableViewController* list() const
    {
        auto* stack = dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
        return dynamic_cast<MasterTableViewController*>(stack->viewControllers().front().get());
    }
    // The definition screen on top of a column, the second one first.
    DetailViewController* definition() const
    {
        for (auto it = split()->viewControllers().rbegin(); it != split()->viewControllers().rend(); ++it) {
            auto* stack = dynamic_cast<kit::NavigationController*>(it->get());
            if (auto* detail = stack ? dynamic_cast<DetailViewController*>(stack->topViewController()) : nullptr)
                return detail;
        }
        return nullptr;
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
