/*
 * Builds the share menu and carries out the chosen way of sharing. Each sharing action calls one
 * method of the screen through a member pointer. The two social posts first ask whether their
 * service is available, then show either a compose sheet or a notice. Text message and mail use
 * composers that report back through the didFinishWithResult overloads, which pass the result on
 * to the shared finishing functions.
 */
#include "extras/HomeViewController.h"

#include "common/ComposerResults.h"
#include "common/Settings.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/URL.h"
#include "kit/social/ComposeViewController.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Connections.h"

#include <memory>

KIT_REGISTER_CLASS(HomeViewController);

namespace {

// Both composers get one recipient, the empty text, for the user to fill in.
const std::vector<std::string> emptyRecipient = { "" };

// Makes a menu action that calls the given method on the screen when chosen: with
// &HomeViewController::shareByMail it runs screen->shareByMail(). The handler copies the shared
// pointer, so the screen lives at least as long as the action, even though the menu's own method
// returned long before the tap.
std::shared_ptr<kit::AlertAction> shareAction(const char* title, const std::shared_ptr<HomeViewController>& screen,
    void (HomeViewController::*operation)())
{
    return kit::AlertAction::actionWithTitle(title, kit::AlertActionStyle::Default,
        [screen, operation](kit::AlertAction&) { ((*screen).*operation)(); });
}

// An alert with one button that only closes it.
void presentNotice(kit::ViewController& screen, std::optional<std::string> title, std::optional<std::string> message,
    std::string button)
{
    // The texts are taken by value and moved on, so callers can pass literals, std::nullopt or
    // temporaries alike.
    auto alert = kit::AlertController::alertControllerWithTitle(std::move(title), std::move(message),
        kit::AlertControllerStyle::Alert);
    alert->addAction(kit::AlertAction::actionWithTitle(std::move(button), kit::AlertActionStyle::Default));
    screen.presentViewController(alert, true);
}

// The post's sheet with its text and the share link (none when the link forms no URL).
void presentComposeSheet(kit::ViewController& screen, const char* serviceType, const char* post)
{
    auto sheet = kit::ComposeViewController::composeViewControllerForServiceType(serviceType);
    // A service reported available always gives a sheet; should it not, there is nothing to present.
    if (!sheet)
        return;
    sheet->setInitialText(post);
    sheet->addURL(kit::URL::URLWithString(settings::shareLink));
    screen.presentViewController(sheet, true);
}

} // namespace

HomeViewController::HomeViewController() = default;

void HomeViewController::connect(kit::Connections& connections)
{
    connections.action("shareBarButton:", &HomeViewController::shareBarButton);
}

void HomeViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
}

void HomeViewController::shareBarButton(kit::Object*)
{
    // One shared reference serves the four handlers. The cast brings it down to this class, which
    // the member pointers below need.
    auto self = std::static_pointer_cast<HomeViewController>(sharedFromThis());
    auto alert = kit::AlertController::alertControllerWithTitle(std::nullopt, homeTexts::shareMessage,
        kit::AlertControllerStyle::Alert);
    alert->addAction(shareAction(homeTexts::twitterTitle, self, &HomeViewController::shareOnTwitter));
    alert->addAction(shareAction(homeTexts::facebookTitle, self, &HomeViewController::shareOnFacebook));
    alert->addAction(shareAction(homeTexts::messageTitle, self, &HomeViewController::shareByMessage));
    alert->addAction(shareAction(homeTexts::mailTitle, self, &HomeViewController::shareByMail));
    // No handler is given, so choosing this action starts no sharing.
    alert->addAction(kit::AlertAction::actionWithTitle(homeTexts::closeTitle, kit::AlertActionStyle::Destructive));
    presentViewController(alert, true);
}

void HomeViewController::shareOnTwitter()
{
    // Availability is asked when the action is chosen, not when the menu is built, so a change
    // made in between counts.
    if (kit::ComposeViewController::isAvailableForServiceType(kit::ServiceTypeTwitter))
        presentComposeSheet(*this, kit::ServiceTypeTwitter, homeTexts::twitterPost);
    else
        presentNotice(*this, std::string(), std::string(), std::string());
}

void HomeViewController::shareOnFacebook()
{
    if (kit::ComposeViewController::isAvailableForServiceType(kit::ServiceTypeFacebook))
        presentComposeSheet(*this, kit::ServiceTypeFacebook, homeTexts::facebookPost);
    else
        presentNotice(*this, homeTexts::loginTitle, homeTexts::loginMessage, homeTexts::loginButton);
}

void HomeViewController::shareByMessage()
{
    auto composer = std::make_shared<kit::MessageComposeViewController>();
    composer->setBody(homeTexts::messageBody);
    composer->setRecipients(emptyRecipient);
    // The screen must be the delegate before the composer appears, because didFinishWithResult is
    // where its result is handled.
    composer->setMessageComposeDelegate(this);
    presentViewController(composer, true);
}

void HomeViewController::shareByMail()
{
    auto composer = std::make_shared<kit::MailComposeViewController>();
    composer->setMailComposeDelegate(this);
    composer->setSubject(homeTexts::mailSubject);
    composer->setToRecipients(emptyRecipient);
    // The mail starts with a subject and an empty body, unlike the text message, whose body is
    // filled in beforehand.
    composer->setMessageBody(std::string(), false);
    presentViewController(composer, true);
}

void HomeViewController::didFinishWithResult(kit::MessageComposeViewController&, kit::MessageComposeResult result)
{
    // The composer's type picks the overload, so the two delegate roles share a method name
    // without mixing up their results.
    finishMessageComposer(*this, result);
}

void HomeViewController::didFinishWithResult(kit::MailComposeViewController&, kit::MailComposeResult result,
    const std::optional<kit::Error>& error)
{
    // Mail also reports an optional error, which travels with the result to the finishing
    // function.
    finishMailComposer(*this, result, error);
}
