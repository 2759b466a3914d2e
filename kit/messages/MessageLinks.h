#pragma once

// kit-internal: the mailto: and sms: links the composers hand to the desktop, the texts that go into them,
// and the recipient lists as the sheets show them. Everything takes and gives plain UTF-8.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::compose {

// CR LF, CR and LF all become CR LF.
std::string normalizedLineBreaks(std::string_view text);

// A header field's value (subject, recipient) on one line: each line break or tab becomes a blank, and every
// other control character (C0, DEL, C1) goes, so a decoded value cannot start a header of its own.
std::string headerFieldText(std::string_view text);
// A body: line breaks and tabs stay as they are; every other control character, NUL included, goes.
std::string bodyText(std::string_view text);

// The parts, each passed through `each`, with the separator between them.
std::string joined(const std::vector<std::string>& parts, std::string_view separator,
    const std::function<std::string(const std::string&)>& each);

// Percent-encodes one value of a link (mailto:, sms:, a web share page): everything but the unreserved characters and
// those in `keep` is encoded, so no value can end itself, start another or add a recipient.
std::string encodeField(std::string_view text, std::string_view keep = {});

// One e-mail address, as a mailto: link names a recipient (RFC 6068's addr-spec): a local part and a
// domain joined by "@", each of dot-separated atoms; UTF-8 letters are allowed (RFC 6532), blanks, control
// and format characters, commas, semicolons and quotes are not. Quoted local parts and address literals
// are refused, since mail programs split them apart when they decode the link.
bool isMailAddress(std::string_view text);
// One telephone number, as an sms: link names a recipient: an optional leading "+", then digits with the
// visual separators "-", ".", "(", ")" and blanks.
bool isPhoneNumber(std::string_view text);
// The line that tells why the recipients cannot go: the first that is not one `kind` of address by `isOne`
// ("e-mail address", marked with QT_TRANSLATE_NOOP("kit", ...)), shown on one line in the user's language.
// Empty when every recipient can go; an empty recipient is none.
std::string recipientProblem(const std::vector<std::string>& recipients, bool (*isOne)(std::string_view),
    std::string_view kind);

// mailto:to1,to2?subject=…&cc=…&bcc=…&body=…, each part encoded; empty parts are left out. The subject is
// one line; the body's line breaks are %0D%0A, as RFC 6068 asks.
std::string mailtoLink(const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::string& subject, const std::string& body);
// sms:recipient1,recipient2?body=…, each part encoded; the body keeps its line breaks as they are.
std::string smsLink(const std::vector<std::string>& recipients, const std::string& body);

// Recipients as a line edit shows them ("a, b") and as the user's edit gives them back.
std::string joinRecipients(const std::vector<std::string>& recipients);
std::vector<std::string> splitRecipients(std::string_view text);

} // namespace kit::compose
