// The launch set-up: the app-wide look, right-to-left layout for every view, the preferred-language list,
// and the application-state callbacks, through the application loop and the shipped storyboard.
#include "app/AppDelegate.h"

#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/PropertyList.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "tests/app/LaunchFixture.h"

#include <gtest/gtest.h>

namespace {

// Colour channels run from 0 to 1, so byte values are divided by 255: green 136 / 255 is about
// 0.533 and blue 168 / 255 about 0.659.
const kit::Color teal = kit::Color::colorWithRed(0, 136.0 / 255, 168.0 / 255, 1);
// Compared as a whole value, so a second language next to "ar" fails the check as well as a
// missing one.
const kit::PlistValue arabicOnly = kit::PlistValue::Array { "ar" };

using LaunchTest = testing_support::LaunchFixture;

// A launch takes its delegate class as a string, so the mapping is checked both ways: class to
// name, then name to a new object.
TEST_F(LaunchTest, MainNamesTheRegisteredDelegateClass)
{
    EXPECT_EQ(kit::stringFromClass<AppDelegate>(), "AppDelegate");
    // The cast also gives null for an object of another type, so a different class registered
    // under this name fails too.
    EXPECT_NE(std::dynamic_pointer_cast<AppDelegate>(kit::ClassRegistry::shared().create("AppDelegate")), nullptr);
}

// The delegate is constructed directly, with no launch: its colours must be there from
// construction, while the window and split view are still null.
TEST_F(LaunchTest, TheColoursAreTheAppsOwn)
{
    AppDelegate delegate;
    EXPECT_EQ(delegate.pirozayyColor, teal);
    // Written-out numbers check the channels without repeating the division that `teal` uses.
    EXPECT_DOUBLE_EQ(delegate.pirozayyColor.green, 0.5333333333333333);
    EXPECT_DOUBLE_EQ(delegate.pirozayyColor.blue, 0.6588235294117647);
    EXPECT_EQ(delegate.darkOrange, kit::Color::colorWithRed(225.0 / 255, 85.0 / 255, 0, 1));
    EXPECT_EQ(delegate.window, nullptr);
    EXPECT_EQ(delegate.splitViewController, nullptr);
}

// Checks go from the proxies to the bars already on screen, then to a view made afterwards, and
// last to a repeated call of the launch callback.
TEST_F(LaunchTest, LaunchSetsTheLookOfEveryBarAndViewAndAnswersYes)
{
    launch(kit::UserInterfaceIdiom::Pad);
    ASSERT_NE(delegate(), nullptr);
    EXPECT_NE(delegate()->window, nullptr); // the loop gave the delegate its window

    auto& bars = kit::NavigationBar::appearance();
    EXPECT_EQ(bars.barTintColor, teal);
    ASSERT_TRUE(bars.titleTextAttributes);
    EXPECT_EQ(bars.titleTextAttributes->foregroundColor, kit::Color::whiteColor());
    EXPECT_EQ(bars.tintColor, kit::Color::whiteColor());
    EXPECT_EQ(kit::SearchBar::appearance().tintColor, kit::Color::whiteColor());
    EXPECT_EQ(kit::View::appearance().semanticContentAttribute, kit::SemanticContentAttribute::ForceRightToLeft);

    // Bars that the storyboard gave no colours of their own show the proxy's, on every screen.
    for (const auto& column : split()->viewControllers()) {
        auto* stack = dynamic_cast<kit::NavigationController*>(column.get());
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->navigationBar()->barTintColor(), teal);
        EXPECT_EQ(stack->navigationBar()->titleTextAttributes().foregroundColor, kit::Color::whiteColor());
        EXPECT_EQ(stack->navigationBar()->effectiveTintColor(), kit::Color::whiteColor());
        EXPECT_EQ(stack->navigationBar()->effectiveUserInterfaceLayoutDirection(),
            kit::UserInterfaceLayoutDirection::RightToLeft);
    }
    // Belongs to no window or parent, so the forced direction has to reach views created after the
    // launch by themselves.
    kit::View later;
    EXPECT_EQ(later.semanticContentAttribute(), kit::SemanticContentAttribute::ForceRightToLeft);

    // Launch options change nothing, and the answer is yes either way.
    kit::LaunchOptions options { { "UIApplicationLaunchOptionsURLKey", "https://example.org" } };
    // Calls the callback directly on the app that is already running, so the set-up has to stand
    // being run more than once.
    EXPECT_TRUE(delegate()->didFinishLaunchingWithOptions(*kit::Application::sharedApplication(), options));
    EXPECT_TRUE(delegate()->didFinishLaunchingWithOptions(*kit::Application::sharedApplication(), {}));
    EXPECT_EQ(kit::NavigationBar::appearance().barTintColor, teal);
}

TEST_F(LaunchTest, EveryLaunchWritesArabicAsTheOnePreferredLanguage)
{
    // Stored before the launch, so the launch has to replace an existing list and not merely fill
    // in a missing one.
    kit::UserDefaults::standardUserDefaults().setObject(kit::PlistValue::Array { "en", "ckb" }, "AppleLanguages");
    launch(kit::UserInterfaceIdiom::Phone);
    const kit::PlistValue* languages = kit::UserDefaults::standardUserDefaults().objectForKey("AppleLanguages");
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(*languages, arabicOnly);
    // Drops the app and the defaults held in memory. The list found next must therefore come from
    // disk, and the pointer fetched above is looked up again rather than reused.
    relaunchProcessState();

    // Kept across launches, and written again when it already holds the value.
    languages = kit::UserDefaults::standardUserDefaults().objectForKey("AppleLanguages");
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(*languages, arabicOnly);
    launch(kit::UserInterfaceIdiom::Phone);
    EXPECT_EQ(*kit::UserDefaults::standardUserDefaults().objectForKey("AppleLanguages"), arabicOnly);
    // Reads the file itself, past the defaults object, which could otherwise answer from memory.
    auto file = kit::readPropertyListFile(kit::UserDefaults::standardUserDefaults().filePath());
    ASSERT_TRUE(file.value) << file.error.message;
    ASSERT_NE(file.value->objectForKey("AppleLanguages"), nullptr);
    EXPECT_EQ(*file.value->objectForKey("AppleLanguages"), arabicOnly);
}

TEST_F(LaunchTest, TheApplicationStateCallbacksChangeNothing)
{
    launch(kit::UserInterfaceIdiom::Pad);
    // Plain `auto` makes copies. With references, the comparisons below would set each proxy
    // against itself and could not fail.
    auto bars = kit::NavigationBar::appearance();
    auto searchBars = kit::SearchBar::appearance();
    auto views = kit::View::appearance();
    kit::PlistValue languages = *kit::UserDefaults::standardUserDefaults().objectForKey("AppleLanguages");
    kit::Application& application = *kit::Application::sharedApplication();
    // Called on the delegate itself, in the order of an app leaving the screen, coming back and
    // ending.
    delegate()->applicationWillResignActive(application);
    delegate()->applicationDidEnterBackground(application);
    delegate()->applicationWillEnterForeground(application);
    delegate()->applicationDidBecomeActive(application);
    delegate()->applicationWillTerminate(application);
    EXPECT_EQ(kit::NavigationBar::appearance().barTintColor, bars.barTintColor);
    EXPECT_EQ(kit::NavigationBar::appearance().tintColor, bars.tintColor);
    EXPECT_EQ(kit::NavigationBar::appearance().titleTextAttributes, bars.titleTextAttributes);
    EXPECT_EQ(kit::SearchBar::appearance().tintColor, searchBars.tintColor);
    EXPECT_EQ(kit::View::appearance().semanticContentAttribute, views.semanticContentAttribute);
    EXPECT_EQ(*kit::UserDefaults::standardUserDefaults().objectForKey("AppleLanguages"), languages);
}

// Uses Application::launch() directly because the fixture's launch() asserts success. Failure
// arrives as a null application with an error text that names the class.
TEST_F(LaunchTest, AnUnknownDelegateClassStopsTheStart)
{
    auto result = kit::Application::launch("NoSuchDelegate", {});
    EXPECT_EQ(result.application, nullptr);
    EXPECT_NE(result.error.find("NoSuchDelegate"), std::string::npos);
}

} // namespace
