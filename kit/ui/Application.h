#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Object.h"
#include "kit/foundation/URL.h"
#include "kit/ui/Device.h"

namespace kit {

class Application;
class Window;

using LaunchOptions = std::map<std::string, std::string>;

// What the application loop tells the app about its life. Every step does nothing unless overridden.
class ApplicationDelegate : public Object {
public:
    virtual bool didFinishLaunchingWithOptions(Application& application, const LaunchOptions& launchOptions);
    virtual void applicationWillResignActive(Application& application) { (void)application; }
    virtual void applicationDidEnterBackground(Application& application) { (void)application; }
    virtual void applicationWillEnterForeground(Application& application) { (void)application; }
    virtual void applicationDidBecomeActive(Application& application) { (void)application; }
    virtual void applicationWillTerminate(Application& application) { (void)application; }

    // The getter and setter of the delegate's window property: the loop sets the window it made from the
    // main storyboard. A delegate that stores the window itself overrides both.
    virtual std::shared_ptr<Window> getWindow() const { return m_window; }
    virtual void setWindow(std::shared_ptr<Window> window) { m_window = std::move(window); }

private:
    std::shared_ptr<Window> m_window;
};

// The application loop's own options, read from the process arguments.
struct ApplicationOptions {
    std::optional<UserInterfaceIdiom> idiom;   // -idiom phone|pad
    std::optional<std::string> screenshotPath; // -screenshot FILE: draw the first frame to a PNG and quit
    bool reportFirstFrame = false;             // -report-first-frame: print a line when it is drawn
    std::vector<std::string> problems;         // options that could not be read

    static ApplicationOptions parse(int argc, const char* const* argv);
};

// The running app: its delegate and window.
class Application : public Object {
public:
    static Application* sharedApplication();

    ApplicationDelegate* delegate() const { return m_delegate.get(); }
    Window* keyWindow() const;

    // External links, handed to the desktop's handler for their scheme. openURL answers whether the desktop
    // took the link; canOpenURL whether a link of that form can be handed over at all.
    bool openURL(const URL& url);
    bool canOpenURL(const URL& url) const;

    // Everything the loop does before it waits for events: the delegate by class name, the main
    // storyboard's first scene in a window, the delegate's launch step, the window shown. Answers an error
    // message when the start must stop; tests call it directly on their own Qt application.
    struct LaunchResult {
        std::shared_ptr<Application> application;
        std::string error;
    };
    static LaunchResult launch(const std::string& delegateClassName, const ApplicationOptions& options,
        const LaunchOptions& launchOptions = {});
    // Ends the current application (tests run several launches in one process).
    static void terminate();

    ~Application() override;

private:
    std::shared_ptr<ApplicationDelegate> m_delegate;
};

// The stand-in for UIApplicationMain: runs the app until it quits and answers the exit status.
int ApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
    const std::optional<std::string>& delegateClassName);

} // namespace kit
