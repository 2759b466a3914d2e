#pragma once

// kit-internal: the mail composer's drafts, kept as message files in the user's data folder.

#include <optional>
#include <string>
#include <vector>

namespace kit::compose {

// A draft as an RFC 5322 message: headers with the subject as encoded words, the body in base64, CR LF
// line ends. Header values cannot break out of their line.
std::string draftMessage(const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::string& subject, const std::string& body, bool isHTML);
// Writes the draft atomically as a new file draft-N.eml in the folder (N one after the highest), never over
// an existing file, with permissions that follow the umask.
// Answers the file's path, or nothing when it could not be written.
std::optional<std::string> writeDraft(const std::string& folder, const std::string& message);
// $XDG_DATA_HOME/Ruverezu/drafts (the user's data folder).
std::string draftsFolder();

} // namespace kit::compose
