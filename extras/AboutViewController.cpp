/*
 * Ties the screen's two bar buttons to their methods by action name: one presents an alert that
 * can open the contact profile, the other dismisses the screen.
 */
#include "extras/AboutViewController.h"

#include "common/Settings.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/URL.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Application.h"
#include "kit/ui/Connections.h"

KIT_REGISTER_CLASS(AboutViewController);

AboutViewController::AboutViewController() = default;

void AboutViewController::connect(kit::Connections& connections)
{
    // The action names are plain strings, colon included, so renaming a method does not change
    // them and the compiler cannot check them.
    connections.action("contactBarButton:", &AboutViewController::contactBarButton);
    connections.action("closeBarButton:", &AboutViewController::closeBarButton);
}

void AboutViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
}

void AboutViewController::contactBarButton(kit::Object*)
{
    auto alert = kit::AlertController::alertControllerWithTitle(aboutTexts::contactTitle, std::nullopt,
        kit::AlertControllerStyle::Alert);
    // The handler is a free function that captures nothing, so it does not depend on this screen
    // still existing when it runs.
    alert->addAction(kit::AlertAction::actionWithTitle(aboutTexts::facebookTitle, kit::AlertActionStyle::Default,
        openContactProfile));
    alert->addAction(kit::AlertAction::actionWithTitle(aboutTexts::closeTitle, kit::AlertActionStyle::Destructive));
    presentViewController(alert, true);
}

void AboutViewController::closeBarButton(kit::Object*)
{
    dismissViewControllerAnimated(true);
}

// Only the fixed setting is ever opened; whether an app took the link is not looked at.
void openContactProfile(kit::AlertAction&)
{
    auto link = kit::URL::URLWithString(settings::contactProfileLink);
    kit::Application* application = kit::Application::sharedApplication();
    // Without a parsed link or a shared application the tap does nothing more.
    if (link && application)
        application->openURL(*link);
}
