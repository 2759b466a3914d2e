// The definition screen's mistake reports: the alert, the mail or text-message composer by device family,
// and the composers' finish handling.
#include "glossary/DetailViewController.h"

#include "common/ComposerResults.h"
#include "common/Settings.h"
#include "glossary/DeviceFamily.h"
#include "glossary/MistakeReports.h"
#include "kit/foundation/Log.h"
#include "kit/ui/AlertController.h"

void DetailViewController::wordBug(kit::Object*)
{
    auto alert = kit::AlertController::alertControllerWithTitle(mistakeReports::alertTitle,
        mistakeReports::alertMessage, kit::AlertControllerStyle::Alert);
    alert->addAction(kit::AlertAction::actionWithTitle(mistakeReports::closeTitle, kit::AlertActionStyle::Destructive));

    // The send action's handler keeps this screen alive until it runs.
    auto self = std::static_pointer_cast<DetailViewController>(sharedFromThis());
    switch (currentDeviceFamily()) {
    case DeviceFamily::Phone:
        alert->addAction(kit::AlertAction::actionWithTitle(mistakeReports::sendMessageTitle,
            kit::AlertActionStyle::Default, [self](kit::AlertAction&) { self->reportWordWithMessageiPhone(); }));
        break;
    case DeviceFamily::Tablet:
        alert->addAction(kit::AlertAction::actionWithTitle(mistakeReports::sendMailTitle,
            kit::AlertActionStyle::Default, [self](kit::AlertAction&) { self->reportWordWithMail(); }));
        break;
    case DeviceFamily::Other:
        kit::print("Error: Unknown Device!");
        break;
    }
    presentViewController(alert, true);
}

void DetailViewController::reportWordWithMail()
{
    auto composer = std::make_shared<kit::MailComposeViewController>();
    composer->setMailComposeDelegate(this);
    composer->setSubject(mistakeReports::mailSubject(defDetail()));
    composer->setToRecipients({ settings::reportMailRecipient });
    composer->setMessageBody(mistakeReports::mailBody, false);
    presentViewController(composer, true);
}

void DetailViewController::reportWordWithMessageiPhone()
{
    auto composer = std::make_shared<kit::MessageComposeViewController>();
    composer->setMessageComposeDelegate(this);
    composer->setBody(mistakeReports::messageBody(defDetail()));
    composer->setRecipients({ settings::reportMessageRecipient });
    presentViewController(composer, true);
}

void DetailViewController::didFinishWithResult(kit::MailComposeViewController&, kit::MailComposeResult result,
    const std::optional<kit::Error>& error)
{
    finishMailComposer(*this, result, error);
}

void DetailViewController::didFinishWithResult(kit::MessageComposeViewController&, kit::MessageComposeResult result)
{
    finishMessageComposer(*this, result);
}
