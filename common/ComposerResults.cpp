/*
 * Turns a composer's result into one printed line, then has the presenting screen close the
 * composer; mail and message results each take their own switch.
 */
#include "common/ComposerResults.h"

#include "kit/foundation/Log.h"
#include "kit/ui/ViewController.h"

// The error is read only for Failed: Failed with no error prints "Mail sent failure: (null)",
// while Sent ignores any error passed along.
void finishMailComposer(kit::ViewController& presenter, kit::MailComposeResult result,
    const std::optional<kit::Error>& error)
{
    switch (result) {
    case kit::MailComposeResult::Cancelled:
        kit::print("Mail Cancelled");
        break;
    case kit::MailComposeResult::Saved:
        kit::print("Mail Saved!");
        break;
    case kit::MailComposeResult::Sent:
        kit::print("Mail Sent!");
        break;
    case kit::MailComposeResult::Failed:
        // A missing error reads as a missing object does in a formatted line.
        kit::print("Mail sent failure: " + (error ? error->localizedDescription() : std::string("(null)")));
        break;
    }
    // Placed after the switch, which has no default, so even a result outside the four cases
    // closes the composer, without a line.
    presenter.dismissViewControllerAnimated(true);
}

void finishMessageComposer(kit::ViewController& presenter, kit::MessageComposeResult result)
{
    switch (result) {
    case kit::MessageComposeResult::Cancelled:
        kit::print("Message Sending Cancelled!");
        break;
    case kit::MessageComposeResult::Sent:
        kit::print("Message Sent");
        break;
    case kit::MessageComposeResult::Failed:
        kit::print("Message sent failure: %@");
        break;
    }
    presenter.dismissViewControllerAnimated(true);
}
