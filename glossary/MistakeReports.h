#pragma once

#include <optional>
#include <string>

#include "glossary/DefKu.h"

// The texts of the definition screen's mistake reports and the report text built from the shown entry.
namespace mistakeReports {

// "There is a mistake!"
inline constexpr const char* alertTitle
    = "\u0647\u0647\u200c\u0644\u0647\u200c\u06cc\u0647\u200c\u0643 \u0647\u0647\u200c\u06cc\u0647\u200c!";
// "If there is a mistake in this definition, please get in touch as soon as possible."
inline constexpr const char* alertMessage
    = "\u0626\u0647\u200c\u06af\u0647\u200c\u0631 \u0647\u0647\u200c\u06b5\u0647\u200c\u06cc\u0647\u200c\u0643 "
      "\u0647\u0647\u200c\u06cc\u0647\u200c \u0644\u0647\u200c\u0645 \u067e\u06ce\u0646\u0627\u0633\u0647\u200c"
      "\u06cc\u0647\u200c\u062f\u0627 \u062a\u0643\u0627\u06cc\u0647\u200c \u0628\u0647\u200c\u0632\u0648\u0648"
      "\u062a\u0631\u06cc\u0646 \u0643\u0627\u062a \u067e\u0647\u200c\u06cc\u0648\u0647\u200c\u0646\u062f\u06cc "
      "\u0628\u0643\u0647\u200c.";
// The alert's close button.
inline constexpr const char* closeTitle = "\u2715";
// "Send message" (phone).
inline constexpr const char* sendMessageTitle = "\u0646\u0627\u0631\u062f\u0646\u06cc \u0646\u0627\u0645\u0647\u200c";
// "Send e-mail" (tablet).
inline constexpr const char* sendMailTitle
    = "\u0626\u06cc\u0645\u0647\u200c\u06cc\u06b5 \u0646\u0627\u0631\u062f\u0646";
// "Scientific term (wrong word): ", ending with a colon and a blank.
inline constexpr const char* reportPrefix
    = "\u0632\u0627\u0631\u0627\u0648\u0647\u200c\u06cc \u0632\u0627\u0646\u0633\u062a\u06cc (\u0648\u0634\u0647"
      "\u200c\u06cc \u0647\u0647\u200c\u06b5\u0647\u200c): ";
// Between the Kurdish and the English term.
inline constexpr const char* termSeparator = " - ";
// "Please write the definition completely here:"
inline constexpr const char* mailBody
    = "\u062a\u0643\u0627\u06cc\u0647\u200c \u067e\u06ce\u0646\u0627\u0633\u0647\u200c\u0643\u0647\u200c "
      "\u0628\u0647\u200c\u062a\u0647\u200c\u0648\u0627\u0648\u06cc \u0644\u06ce\u0631\u0647\u200c "
      "\u0628\u0646\u0648\u0648\u0633\u0647\u200c:";
// Two line feeds, then "Write the full definition here:"
inline constexpr const char* messageTail
    = "\n\n\u067e\u06ce\u0646\u0627\u0633\u0647\u200c\u06cc \u062a\u0647\u200c\u0648\u0627\u0648 \u0644\u06ce"
      "\u0631\u0647\u200c \u0628\u0646\u0648\u0648\u0633\u0647\u200c:";

// The prefix, the Kurdish term, the separator and the English term, each term as it is (an empty term stays,
// with the separator). A report is possible without them: with one term missing the part holds the other
// alone, and without an entry (or without both terms) the prefix alone, so that the user can still write what
// is wrong.
std::string termPart(const std::optional<DefKu>& entry);
// The mistake mail's subject: the term part.
std::string mailSubject(const std::optional<DefKu>& entry);
// The mistake message's body: the term part followed by the message tail.
std::string messageBody(const std::optional<DefKu>& entry);

} // namespace mistakeReports
