#pragma once

// kit-internal: what the mail and text-message composers share. The links and the draft text take and give
// plain UTF-8; the sheet helpers name Qt widgets only by forward declaration.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kit {
enum class ModalPresentationStyle : int;
} // namespace kit

namespace kit::compose {

// How a composer is presented: a sheet in the middle of a tablet's window; the whole screen on a phone.
ModalPresentationStyle sheetPresentationStyle();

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

// The sheet's widgets: a top bar with Cancel, a title and the other buttons, then labelled line fields, then
// the body. Each field lays out by its own text's first strong character, so right-to-left text reads
// right to left.
struct Sheet {
    QWidget* root = nullptr;
    QPushButton* cancel = nullptr;
    std::vector<QPushButton*> buttons;
    std::vector<QLineEdit*> fields;
    QPlainTextEdit* body = nullptr;
};
struct FieldDescription {
    std::string label;
    std::string objectName;
    std::string text;
    std::function<void(const std::string&)> changed; // the user's edits
};
struct ButtonDescription {
    std::string title;
    std::string objectName;
    std::function<void()> tapped; // runs after the click has finished, so it may close the sheet
};
Sheet buildSheet(QWidget* parent, const std::string& title, const ButtonDescription& cancel,
    const std::vector<ButtonDescription>& buttons, std::vector<FieldDescription> fields, const std::string& bodyText,
    std::function<void(const std::string&)> bodyChanged);
// Makes the sheet fill the screen's root widget, following its size.
void fillView(QWidget* rootWidget, const Sheet& sheet);
// Puts text into a field or the body without reporting it as the user's edit.
void setFieldText(QLineEdit* field, const std::string& text);
void setBodyText(QPlainTextEdit* body, const std::string& text);

// A draft as an RFC 5322 message: headers with the subject as encoded words, the body in base64, CR LF
// line ends. Header values cannot break out of their line.
std::string draftMessage(const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::string& subject, const std::string& body, bool isHTML);
// Writes the draft atomically as a new file draft-N.eml in the folder, never over an existing file.
// Answers the file's path, or nothing when it could not be written.
std::optional<std::string> writeDraft(const std::string& folder, const std::string& message);
// $XDG_DATA_HOME/Ruverezu/drafts (the user's data folder).
std::string draftsFolder();

} // namespace kit::compose
