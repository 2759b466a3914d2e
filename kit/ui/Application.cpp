/*
 * Starts the app, runs it on Qt's event loop and ends it. ApplicationMain reads the options and
 * calls launch, which makes the delegate, publishes the application and shows the window; only
 * then does it hook the first frame and Qt's state changes and enter the loop. launch,
 * sharedApplication and terminate share one process-wide pointer, so code called during the launch
 * can already reach the application. Once the loop returns, terminate tells the delegate and
 * clears that pointer.
 */
#include "kit/ui/Application.h"

#include "kit/foundation/Bundle.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/Localization.h"
#include "kit/foundation/Log.h"
#include "kit/qt/LinkHandOver.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace kit {
namespace {

// Owns the running application. It is empty before a launch, after a failed storyboard start and
// after terminate.
std::shared_ptr<Application>& current()
{
    static std::shared_ptr<Application> application;
    return application;
}

constexpr Size phoneWindowSize = { 375, 667 };
constexpr Size padWindowSize = { 1024, 768 };

} // namespace

bool ApplicationDelegate::didFinishLaunchingWithOptions(Application&, const LaunchOptions&)
{
    return true;
}

// An option with a value moves i on by one more, so the value is not read as an option itself: in
// "-idiom pad -report-first-frame" i goes from 1 to 2 for "pad", and the loop goes on at 3. Bad
// input is collected in problems rather than ending the parse.
ApplicationOptions ApplicationOptions::parse(int argc, const char* const* argv)
{
    ApplicationOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "-idiom") {
            std::string value = hasValue ? argv[++i] : "";
            if (value == "phone")
                options.idiom = UserInterfaceIdiom::Phone;
            else if (value == "pad")
                options.idiom = UserInterfaceIdiom::Pad;
            else
                options.problems.push_back("-idiom takes phone or pad, not \"" + value + "\"");
        } else if (argument == "-screenshot") {
            if (hasValue)
                options.screenshotPath = argv[++i];
            else
                options.problems.push_back("-screenshot takes the path of a PNG file");
        } else if (argument == "-report-first-frame") {
            options.reportFirstFrame = true;
        }
        // Every other argument belongs to the app or to Qt and passes through unchanged.
    }
    return options;
}

Application* Application::sharedApplication()
{
    return current().get();
}

Window* Application::keyWindow() const
{
    // Asks the delegate each time, so a window that an overriding delegate stores itself is found
    // too. The plain pointer is good only while something else owns the window.
    return m_delegate ? m_delegate->getWindow().get() : nullptr;
}

Application::~Application() = default;

bool Application::openURL(const URL& url)
{
    return qt::handOverLink(url.absoluteString()) == qt::HandOver::Done;
}

bool Application::canOpenURL(const URL& url) const
{
    // Checks the form of the link only; it does not ask whether the desktop has a handler for the
    // scheme.
    return QUrl(QString::fromStdString(url.absoluteString()), QUrl::StrictMode).isValid();
}

Application::LaunchResult Application::launch(const std::string& delegateClassName, const ApplicationOptions& options,
    const LaunchOptions& launchOptions)
{
    registerKitClasses();
    // Only the first problem is reported, before the device idiom or the shared application is
    // touched.
    if (!options.problems.empty())
        return { nullptr, options.problems.front() };
    // Must come before the window is made below, since its size follows the device's idiom.
    if (options.idiom)
        Device::currentDevice().setUserInterfaceIdiom(options.idiom);

    // The cast gives null for a class that is not an ApplicationDelegate, so that stops the start
    // as well.
    auto delegate = std::dynamic_pointer_cast<ApplicationDelegate>(ClassRegistry::shared().create(delegateClassName));
    if (!delegate)
        return { nullptr, "the application delegate class \"" + delegateClassName + "\" is not registered" };
    // kit's texts start in the language of the list that the last run left.
    applyPreferredLanguages();
    auto application = std::make_shared<Application>();
    application->m_delegate = delegate;
    // Published before any scene or delegate step runs, so sharedApplication works inside them.
    // The error returns below must therefore reset it.
    current() = application;

    // Without this key no window is made here, and the delegate can set its own in its launch
    // step.
    auto storyboardName = Bundle::mainBundle().objectForInfoDictionaryKey("UIMainStoryboardFile");
    if (storyboardName) {
        auto loaded = Storyboard::storyboardWithName(*storyboardName);
        if (!loaded.storyboard) {
            current().reset();
            return { nullptr, loaded.error };
        }
        auto initial = loaded.storyboard->instantiateInitialViewController();
        if (!initial) {
            current().reset();
            return { nullptr, *storyboardName + ".storyboard: its initial scene cannot be made" };
        }
        bool pad = Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
        auto window = std::make_shared<Window>(Rect { {}, pad ? padWindowSize : phoneWindowSize });
        window->setRootViewController(initial);
        // Set before the launch step, so the delegate finds its window and root screen there.
        delegate->setWindow(window);
    }

    // The answer is not used: false does not stop the start.
    delegate->didFinishLaunchingWithOptions(*application, launchOptions);
    // Read again, as the launch step may have made or replaced the window.
    if (auto window = delegate->getWindow())
        window->makeKeyAndVisible();
    // ApplicationMain connects to Qt's state changes only after launch returns, so this call does
    // not depend on them.
    delegate->applicationDidBecomeActive(*application);
    return { application, {} };
}

void Application::terminate()
{
    // This copy keeps the application alive through the delegate's last call, during which
    // sharedApplication still answers it. A second terminate finds nothing and returns.
    auto application = current();
    if (!application)
        return;
    if (application->m_delegate)
        application->m_delegate->applicationWillTerminate(*application);
    current().reset();
}

int ApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
    const std::optional<std::string>& delegateClassName)
{
    (void)principalClassName; // the loop's own application class is the only one
    // Taken before QApplication exists, so the reported time includes Qt's own start.
    auto started = std::chrono::steady_clock::now();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication qtApplication(argc, argv);
    // QApplication has already removed the arguments it handles itself from argc and argv, so
    // parse sees the rest.
    ApplicationOptions options = ApplicationOptions::parse(argc, argv);

    // Declared after qtApplication and so destroyed before it: widgets must not outlive the
    // QApplication.
    auto launched = Application::launch(delegateClassName.value_or(""), options);
    if (!launched.application) {
        // As on the platform, a start that cannot go on ends the process with a failure status.
        std::fprintf(stderr, "The app cannot start: %s\n", launched.error.c_str());
        std::exit(1);
    }
    Application& application = *launched.application;
    Window* window = application.keyWindow();

    int status = 0;
    if (window && (options.screenshotPath || options.reportFirstFrame)) {
        // The captured references point at locals of this function, which stay alive while exec
        // runs.
        window->setFirstFrameHandler([&, window] {
            if (options.reportFirstFrame) {
                double elapsed
                    = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                std::printf("first frame drawn after %.1f ms\n", elapsed);
                std::fflush(stdout);
            }
            if (options.screenshotPath) {
                if (!window->snapshotToFile(*options.screenshotPath)) {
                    std::fprintf(stderr, "The screenshot cannot be written to %s\n", options.screenshotPath->c_str());
                    status = 1;
                }
                // Quits even when the write failed. quit makes exec return 0, so the failure is
                // carried in status.
                QCoreApplication::quit();
            }
        });
    }
    // The platform's life-cycle callbacks follow Qt's application state.
    QObject::connect(&qtApplication, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        // Looked up on each change rather than captured, so a change that arrives after terminate
        // is ignored.
        Application* app = Application::sharedApplication();
        if (!app || !app->delegate())
            return;
        switch (state) {
        case Qt::ApplicationActive:
            app->delegate()->applicationDidBecomeActive(*app);
            break;
        case Qt::ApplicationInactive:
            app->delegate()->applicationWillResignActive(*app);
            break;
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended:
            app->delegate()->applicationDidEnterBackground(*app);
            break;
        }
    });
    int loopStatus = qtApplication.exec();
    Application::terminate();
    if (status != 0)
        std::exit(status); // the screenshot asked for could not be written
    return loopStatus;
}

} // namespace kit
