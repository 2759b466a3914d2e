#pragma once

// kit-internal: the mailto: and sms: links the composers hand to the desktop, and the recipient lists as the
// sheets show them. Everything takes and gives plain UTF-8.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::compose {

// CR LF, CR and LF all become CR LF.
std::string normalizedLineBreaks(std::string_view text);

// The parts, each passed through `each`, with the separator between them.
std::string joined(const std::vector<std::string>& parts, std::string_view separator,
    const std::function<std::string(const std::string&)>& each);

// Percent-encodes one field of a mailto: or sms: link: everything but the unreserved characters and those
// in `keep` is encoded, and every line break (CR, LF or CR LF) becomes %0D%0A. No field can then end
// itself, start another or add a recipient.
std::string encodeField(std::string_view text, std::string_view keep = {});

// mailto:to1,to2?subject=…&cc=…&bcc=…&body=…, each part encoded; empty parts are left out.
std::string mailtoLink(const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::string& subject, const std::string& body);
// sms:recipient1,recipient2?body=…, each part encoded.
std::string smsLink(const std::vector<std::string>& recipients, const std::string& body);

// Hands the link to the desktop's handler for its scheme; false when none took it.
bool openLink(const std::string& link);

// Recipients as a line edit shows them ("a, b") and as the user's edit gives them back.
std::string joinRecipients(const std::vector<std::string>& recipients);
std::vector<std::string> splitRecipients(std::string_view text);

} // namespace kit::compose
