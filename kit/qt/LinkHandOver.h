#pragma once

// Handing a link to the desktop's handler for its scheme (the browser, the mail or messaging program).
// Every link that kit hands over goes through here. Included only by kit's .cpp files.

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::qt {

enum class HandOver { Done, TooLong, Refused };

// The longest link, in bytes of its encoded form, that the desktop can hand over. The handler is started
// with the link as one argument of its command line (xdg-open, or the program the desktop portal starts),
// and Linux takes at most MAX_ARG_STRLEN bytes for one argument, its closing NUL included: 32 pages
// (<linux/binfmts.h>), 131,072 bytes with 4 KiB pages. A longer link would fail to start the handler.
std::size_t longestHandedOverLink();

// Hands the link over. TooLong, without trying, when its encoded form is longer than the desktop takes;
// Refused when it is not a valid URL or no handler took it.
HandOver handOverLink(const std::string& link);

// The line the user reads, in the user's language, when `what` ("message", "post") could not go to `handler`
// ("mail application", "browser"): that it is too long, or that no such program took it. Empty for a link that
// went. Callers mark both words with QT_TRANSLATE_NOOP("kit", ...) so that they are translated.
std::string handOverFailureText(HandOver result, std::string_view what, std::string_view handler);

} // namespace kit::qt
