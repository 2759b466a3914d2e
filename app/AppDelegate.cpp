/*
 * All the work happens at launch, through shared appearance objects and not on individual bars or
 * views. The constructor has already built the bar colour by then; window stays null until
 * setWindow is called.
 */
#include "app/AppDelegate.h"

#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/PropertyList.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/View.h"

KIT_REGISTER_CLASS(AppDelegate);

// The .0 keeps the division in floating point: 136.0 / 255 is about 0.53, but 136 / 255 would be
// 0.
AppDelegate::AppDelegate()
    : window(nullptr)
    , splitViewController(nullptr)
    , pirozayyColor(kit::Color::colorWithRed(0, 136.0 / 255, 168.0 / 255, 1))
    , darkOrange(kit::Color::colorWithRed(225.0 / 255, 85.0 / 255, 0, 1))
{
}

bool AppDelegate::didFinishLaunchingWithOptions(kit::Application&, const kit::LaunchOptions&)
{
    auto& navigationBar = kit::NavigationBar::appearance();
    navigationBar.setBarTintColor(pirozayyColor);
    navigationBar.setTitleTextAttributes(kit::TextAttributes {
        .foregroundColor = kit::Color::whiteColor(), .font = nullptr });
    navigationBar.setTintColor(kit::Color::whiteColor());

    kit::SearchBar::appearance().setTintColor(kit::Color::whiteColor());

    // Forces the direction whatever language is in use.
    kit::View::appearance().setSemanticContentAttribute(kit::SemanticContentAttribute::ForceRightToLeft);

    // Written on every launch, replacing any list already stored under this key.
    kit::UserDefaults::standardUserDefaults().setObject(kit::PlistValue::Array { "ar" }, "AppleLanguages");
    return true;
}

void AppDelegate::applicationWillResignActive(kit::Application&) { }

void AppDelegate::applicationDidEnterBackground(kit::Application&) { }

void AppDelegate::applicationWillEnterForeground(kit::Application&) { }

void AppDelegate::applicationDidBecomeActive(kit::Application&) { }

void AppDelegate::applicationWillTerminate(kit::Application&) { }
