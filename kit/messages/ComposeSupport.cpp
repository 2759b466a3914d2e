/*
 * Turns a message's recipients, subject and body into a mailto: or sms: link or a mail draft on
 * disk, and builds the Qt sheet where the user edits them. For a link, each part passes
 * encodeField before the separators are added, and openLink takes the finished string. For a
 * draft, draftMessage makes the whole text, then writeDraft stores it under a temporary name and
 * places it under a numbered one. Edits in the sheet reach the caller through callbacks, which a
 * property on the widget silences while the program itself sets text.
 */
#include "kit/messages/ComposeSupport.h"

#include "kit/foundation/FileDescriptor.h"
#include "kit/qt/Convert.h"
#include "kit/ui/Device.h"
#include "kit/ui/ViewController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace kit::compose {
namespace {

namespace fs = std::filesystem;

// CR LF, CR and LF all become CR LF.
std::string normalizedLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // Either character writes the full pair; the check below then skips the LF of a CR LF,
            // so that it counts as one break and not two.
            result += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator,
    const std::function<std::string(const std::string&)>& each)
{
    std::string result;
    for (const auto& part : parts) {
        // The separator waits until something has been written, so an empty list gives an empty
        // string and the first part has none before it.
        if (!result.empty())
            result += separator;
        result += each(part);
    }
    return result;
}

// A header value on one line: line breaks and other control characters become blanks.
std::string oneLine(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        // Without the cast, where char is signed, the bytes of a multi-byte UTF-8 character would
        // compare as negative, fall below 0x20 and be blanked.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    }
    return result;
}

// True when every byte is from 0x20 to 0x7e, and for empty text. Control characters fail as well,
// so encodedWords puts a subject with a line break into base64, where it cannot start a new header
// line.
bool isPlainAscii(std::string_view text)
{
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x7f || byte < 0x20)
            return false;
    }
    return true;
}

// The subject as RFC 2047 encoded words, each under 76 characters, split only between characters.
std::string encodedWords(std::string_view text)
{
    if (isPlainAscii(text))
        return std::string(text);
    // 45 bytes become exactly 60 base64 characters without padding; with 10 characters in front
    // and 2 behind, a full word is 72 long.
    constexpr std::size_t chunkBytes = 45;
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + chunkBytes);
        // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to that
        // character's first byte. With 44 ASCII letters and then a two-byte "é", end starts at 45,
        // inside the "é", and drops to 44.
        while (end < text.size() && end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        QByteArray chunk(text.data() + start, static_cast<qsizetype>(end - start));
        // Further words go on folded lines that start with a blank. Mail readers drop the white
        // space between neighbouring encoded words, so the pieces join without a gap.
        if (!result.empty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + chunk.toBase64().toStdString() + "?=";
        start = end;
    }
    return result;
}

// Base64 in lines of 76 characters.
std::string base64Lines(const std::string& data)
{
    QByteArray encoded = QByteArray::fromStdString(data).toBase64();
    std::string result;
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        result += encoded.mid(i, 76).toStdString();
        result += "\r\n";
    }
    return result;
}

// One more than the highest N found, so gaps are not filled: with drafts 1 and 4 present the
// answer is 5. A folder that is empty or cannot be opened gives 1.
long nextDraftNumber(const std::string& folder)
{
    long highest = 0;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        std::string name = item.path().filename().string();
        long number = 0;
        char tail[8] = {};
        // %4s reads one character more than "eml" has, so that draft-7.emlx is told apart and not
        // counted.
        if (std::sscanf(name.c_str(), "draft-%ld.%4s", &number, tail) == 2 && std::string(tail) == "eml")
            highest = std::max(highest, number);
    }
    return highest + 1;
}

std::string writeTemporary(const std::string& folder, const std::string& data)
{
    std::string pattern = folder + "/.draft-XXXXXX";
    // mkstemp replaces the X's in the string itself, so pattern holds the real path from here on.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    bool ok = writeAll(fd, data.data(), data.size());
    // The content is flushed before the file gets its final name, so that a crash does not leave a
    // numbered draft without its text. In the next line close stands before "&& ok" so that it
    // runs even after a failed write.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(pattern.c_str());
        return {};
    }
    return pattern;
}

// A field lays out by its own text: the first strong character decides, an empty field follows the app.
void followTextDirection(QWidget* widget, const QString& text)
{
    // Digits, blanks and punctuation are not strong: "12 abc" lays out left to right in any app,
    // while "12" alone takes the app's direction.
    bool hasStrong = false;
    for (QChar c : text) {
        auto direction = c.direction();
        if (direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL) {
            hasStrong = true;
            break;
        }
    }
    if (!hasStrong)
        widget->setLayoutDirection(QGuiApplication::layoutDirection());
    else
        widget->setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

// Programmatic text changes are not the user's edits.
const char* const quietProperty = "kitComposeQuiet";

// The setter emits textChanged before it returns, so the property must be set before the call and
// cleared after it, or the handlers in buildSheet would report an edit. The direction is set here
// too, because buildSheet puts in the first text before it connects a handler.
template<typename Widget>
void setQuietly(Widget* widget, const std::string& text, void (Widget::*setText)(const QString&))
{
    widget->setProperty(quietProperty, true);
    QString value = qt::toQString(text);
    (widget->*setText)(value);
    followTextDirection(widget, value);
    widget->setProperty(quietProperty, false);
}

QPushButton* makeButton(QWidget* parent, const ButtonDescription& description, bool bold)
{
    auto* button = new QPushButton(qt::toQString(description.title), parent);
    button->setObjectName(qt::toQString(description.objectName));
    button->setFlat(true);
    QFont font = button->font();
    font.setBold(bold);
    button->setFont(font);
    auto tapped = description.tapped;
    // The tap runs once the click is over: the delegate may close the sheet and so delete this button.
    QObject::connect(button, &QPushButton::clicked, button, [tapped] {
        // The queued call is bound to the application object and not to the button, because Qt
        // discards queued calls whose receiver has been deleted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [tapped] { tapped(); }, Qt::QueuedConnection);
    });
    return button;
}

} // namespace

ModalPresentationStyle sheetPresentationStyle()
{
    return Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad ? ModalPresentationStyle::FormSheet
                                                                                   : ModalPresentationStyle::FullScreen;
}

std::string encodeField(std::string_view text, std::string_view keep)
{
    // Breaks are normalised first, as they could not be told apart once encoded: "a&b", LF, "c"
    // becomes a%26b%0D%0Ac.
    std::string normalized = normalizedLineBreaks(text);
    QByteArray exclude(keep.data(), static_cast<qsizetype>(keep.size()));
    return QUrl::toPercentEncoding(QString::fromUtf8(normalized.data(), static_cast<qsizetype>(normalized.size())),
        exclude)
        .toStdString();
}

std::string mailtoLink(const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::string& subject, const std::string& body)
{
    // "@" stays as it is, but a comma inside a recipient becomes %2C, so that only the commas
    // added by joined separate recipients.
    auto address = [](const std::string& recipient) { return encodeField(recipient, "@"); };
    // Each entry is a name=value pair whose value is already encoded, such as
    // subject=Hi%20%26%20bye. The last joining therefore leaves entries unchanged; encoding them
    // again would turn each % into %25.
    std::vector<std::string> fields;
    if (!subject.empty())
        fields.push_back("subject=" + encodeField(subject));
    if (!cc.empty())
        fields.push_back("cc=" + joined(cc, ",", address));
    if (!bcc.empty())
        fields.push_back("bcc=" + joined(bcc, ",", address));
    if (!body.empty())
        fields.push_back("body=" + encodeField(body));
    // Appended piece by piece: GCC 12 misreads "literal" + std::string&& as an overlapping copy when optimising.
    std::string link = "mailto:";
    link += joined(to, ",", address);
    if (!fields.empty()) {
        link += '?';
        link += joined(fields, "&", [](const std::string& field) { return field; });
    }
    return link;
}

std::string smsLink(const std::vector<std::string>& recipients, const std::string& body)
{
    // A leading "+" is the scheme's own mark of an international number.
    std::string link = "sms:";
    link += joined(recipients, ",", [](const std::string& r) { return encodeField(r, "+"); });
    if (!body.empty()) {
        link += "?body=";
        link += encodeField(body);
    }
    return link;
}

bool openLink(const std::string& link)
{
    // The link is percent-encoded already, so it is parsed as such. Strict mode makes a malformed
    // link invalid instead of repairing it.
    QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(link), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

std::string joinRecipients(const std::vector<std::string>& recipients)
{
    return joined(recipients, ", ", [](const std::string& r) { return r; });
}

std::vector<std::string> splitRecipients(std::string_view text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    // "<=" lets start equal the length, as with empty text or after a trailing separator; that
    // piece is empty and dropped. So " a ;; b," gives "a" and "b".
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(",;", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
            part.remove_suffix(1);
        if (!part.empty())
            result.emplace_back(part);
        start = end + 1;
    }
    return result;
}

// The widgets are children of sheet.root, which belongs to parent, so the pointers in the Sheet
// are good only while root lives. Buttons and fields keep the order of their descriptions.
Sheet buildSheet(QWidget* parent, const std::string& title, const ButtonDescription& cancel,
    const std::vector<ButtonDescription>& buttons, std::vector<FieldDescription> fields, const std::string& bodyText,
    std::function<void(const std::string&)> bodyChanged)
{
    Sheet sheet;
    sheet.root = new QWidget(parent);
    sheet.root->setObjectName(QStringLiteral("composeSheet"));
    sheet.root->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(sheet.root);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(6);

    auto* bar = new QHBoxLayout;
    sheet.cancel = makeButton(sheet.root, cancel, false);
    bar->addWidget(sheet.cancel);
    auto* heading = new QLabel(qt::toQString(title), sheet.root);
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    bar->addWidget(heading, 1);
    for (const auto& description : buttons) {
        // Comparing addresses finds the last button, the only bold one; this needs the loop
        // variable to be a reference into the vector.
        sheet.buttons.push_back(makeButton(sheet.root, description, &description == &buttons.back()));
        bar->addWidget(sheet.buttons.back());
    }
    column->addLayout(bar);

    for (auto& description : fields) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(qt::toQString(description.label), sheet.root);
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label);
        auto* field = new QLineEdit(sheet.root);
        field->setObjectName(qt::toQString(description.objectName));
        setFieldText(field, description.text);
        auto changed = std::move(description.changed);
        QObject::connect(field, &QLineEdit::textChanged, field, [field, changed](const QString& text) {
            followTextDirection(field, text);
            if (!field->property(quietProperty).toBool() && changed)
                changed(qt::toStdString(text));
        });
        row->addWidget(field, 1);
        column->addLayout(row);
        sheet.fields.push_back(field);
    }

    sheet.body = new QPlainTextEdit(sheet.root);
    sheet.body->setObjectName(QStringLiteral("bodyField"));
    setBodyText(sheet.body, bodyText);
    QPlainTextEdit* body = sheet.body;
    QObject::connect(body, &QPlainTextEdit::textChanged, body, [body, bodyChanged] {
        QString text = body->toPlainText();
        followTextDirection(body, text);
        if (!body->property(quietProperty).toBool() && bodyChanged)
            bodyChanged(qt::toStdString(text));
    });
    column->addWidget(sheet.body, 1);
    return sheet;
}

// The layout makes sheet.root a child of rootWidget, whatever parent it had. rootWidget must not
// have a layout yet, since Qt keeps one per widget.
void fillView(QWidget* rootWidget, const Sheet& sheet)
{
    auto* layout = new QVBoxLayout(rootWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet.root);
}

void setFieldText(QLineEdit* field, const std::string& text)
{
    setQuietly(field, text, &QLineEdit::setText);
}

void setBodyText(QPlainTextEdit* body, const std::string& text)
{
    setQuietly(body, text, &QPlainTextEdit::setPlainText);
}

std::string draftMessage(const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::string& subject, const std::string& body, bool isHTML)
{
    auto addresses = [](const std::vector<std::string>& list) {
        return joined(list, ", ", [](const std::string& r) { return oneLine(r); });
    };
    std::string message;
    message += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString() + "\r\n";
    if (!to.empty())
        message += "To: " + addresses(to) + "\r\n";
    if (!cc.empty())
        message += "Cc: " + addresses(cc) + "\r\n";
    if (!bcc.empty())
        message += "Bcc: " + addresses(bcc) + "\r\n";
    message += "Subject: " + encodedWords(subject) + "\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += std::string("Content-Type: ") + (isHTML ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
    message += "Content-Transfer-Encoding: base64\r\n";
    // Mail programs open a message with this header as an unsent draft.
    message += "X-Unsent: 1\r\n";
    // The empty line ends the headers. The body's breaks are normalised before the base64 step,
    // because they are out of reach once encoded.
    message += "\r\n";
    message += base64Lines(normalizedLineBreaks(body));
    return message;
}

std::optional<std::string> writeDraft(const std::string& folder, const std::string& message)
{
    std::error_code error;
    fs::create_directories(folder, error);
    // An existing folder is no error. An empty path, which draftsFolder gives when there is no
    // data location, is no directory and ends here.
    if (error || !fs::is_directory(folder, error))
        return std::nullopt;
    std::string temporary = writeTemporary(folder, message);
    if (temporary.empty())
        return std::nullopt;
    // Another writer may take a name meanwhile: then the next number is tried.
    constexpr int attempts = 10000;
    long number = nextDraftNumber(folder);
    // An outcome other than Done or Failed moves on: if 5 has been taken since the folder was
    // listed, draft-6.eml is tried.
    for (int attempt = 0; attempt < attempts; ++attempt, ++number) {
        std::string path = folder + "/draft-" + std::to_string(number) + ".eml";
        Placed placed = placeUnderName(temporary, path);
        if (placed == Placed::Done) {
            // The new name is part of the folder's own data, so the folder is flushed as well. If
            // that fails, the draft still counts as written.
            int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
            return path;
        }
        if (placed == Placed::Failed)
            break;
    }
    ::unlink(temporary.c_str());
    return std::nullopt;
}

std::string draftsFolder()
{
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return QDir(data).filePath(QStringLiteral("Ruverezu/drafts")).toStdString();
}

} // namespace kit::compose
