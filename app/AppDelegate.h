#pragma once

#include <memory>

#include "kit/ui/Application.h"
#include "kit/ui/Color.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/Window.h"

// The application delegate: sets the app-wide look once at launch (bar colours, right-to-left layout for
// every view) and the preferred-language list; the storyboard makes the window and every screen.
class AppDelegate : public kit::ApplicationDelegate {
public:
    AppDelegate();

    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::SplitViewController> splitViewController;
    const kit::Color pirozayyColor;
    const kit::Color darkOrange;

    bool didFinishLaunchingWithOptions(kit::Application& application, const kit::LaunchOptions& launchOptions) override;
    void applicationWillResignActive(kit::Application& application) override;
    void applicationDidEnterBackground(kit::Application& application) override;
    void applicationWillEnterForeground(kit::Application& application) override;
    void applicationDidBecomeActive(kit::Application& application) override;
    void applicationWillTerminate(kit::Application& application) override;

    std::shared_ptr<kit::Window> getWindow() const override { return window; }
    void setWindow(std::shared_ptr<kit::Window> newWindow) override { window = std::move(newWindow); }
};
