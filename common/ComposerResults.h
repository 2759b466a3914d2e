#pragma once

#include <optional>

#include "kit/foundation/Error.h"
#include "kit/messages/MailComposeViewController.h"
#include "kit/messages/MessageComposeViewController.h"

namespace kit {
class ViewController;
} // namespace kit

// The composer finish handling that every screen presenting a mail or message composer shares: one line
// on standard output for the result, then the presenting screen dismisses the composer (animated), whatever
// the result.
// A failure prints the error's description; a failure without an error prints "(null)" in its place.
void finishMailComposer(kit::ViewController& presenter, kit::MailComposeResult result,
    const std::optional<kit::Error>& error);
// A failure prints its line as it is, with its placeholder: the platform gives no error here.
void finishMessageComposer(kit::ViewController& presenter, kit::MessageComposeResult result);
