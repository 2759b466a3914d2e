#pragma once

// kit-internal: the sheet the mail and text-message composers draw. It names Qt widgets only by forward
// declaration.

#include <functional>
#include <string>
#include <vector>

class QLabel;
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

// The sheet's widgets: a top bar with Cancel, a title and the other buttons, then labelled line fields, then
// a line that tells what keeps the message from going (hidden while nothing does), then the body. Each field
// lays out by its own text's first strong character, so right-to-left text reads right to left.
struct Sheet {
    QWidget* root = nullptr;
    QPushButton* cancel = nullptr;
    std::vector<QPushButton*> buttons;
    std::vector<QLineEdit*> fields;
    QLabel* problem = nullptr;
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
// Marks a field whose text is not what it should hold (its "invalid" property, drawn in red), and shows the
// problem's line, or hides it when the text is empty.
void markInvalid(QLineEdit* field, bool invalid);
void showProblem(const Sheet& sheet, const std::string& text);
// A line, in the platform's system red, that tells why something cannot go: plain text, wrapped, hidden until
// it has a text. Kit's other sheets (the social composer, the store's page) use it as well.
QLabel* problemLine(QWidget* parent, const char* objectName);
// Shows the line with the text, or hides it when the text is empty.
void showLine(QLabel* line, const std::string& text);
// Puts text into a field or the body without reporting it as the user's edit.
void setFieldText(QLineEdit* field, const std::string& text);
void setBodyText(QPlainTextEdit* body, const std::string& text);

} // namespace kit::compose
