/*
 * Turns the composer's fields into the text of a mail message and stores it as a file. The caller
 * builds the message with draftMessage, takes the folder from draftsFolder and passes both to
 * writeDraft; no state is kept between the calls. Header values are cleaned by headerFieldText,
 * and the subject is then encoded where it needs it, while the body is cleaned, given CR LF breaks
 * and wrapped as base64. Failure comes back as an empty folder or an empty optional.
 */
#include "kit/messages/Drafts.h"

#include "kit/foundation/NumberedFiles.h"
#include "kit/messages/MessageLinks.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace kit::compose {
namespace {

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
    // 45 bytes give 60 base64 characters; with 10 for the prefix and 2 for the suffix, a full word
    // has 72.
    constexpr std::size_t chunkBytes = 45;
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + chunkBytes);
        // Steps back while the chunk would end before a continuation byte: a two-byte character at
        // bytes 44 and 45 goes whole into the next word. headerFieldText hands over valid UTF-8,
        // so this takes at most three steps.
        while (end < text.size() && end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        QByteArray chunk(text.data() + start, static_cast<qsizetype>(end - start));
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

} // namespace

std::string draftMessage(const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::string& subject, const std::string& body, bool isHTML)
{
    auto addresses = [](const std::vector<std::string>& list) {
        std::vector<std::string> named;
        for (const std::string& recipient : list) {
            // Recipients that are empty once cleaned are dropped, so no stray ", " is left and a
            // list without names yields no header.
            if (std::string line = headerFieldText(recipient); !line.empty())
                named.push_back(line);
        }
        return joined(named, ", ", [](const std::string& r) { return r; });
    };
    std::string message;
    message += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString() + "\r\n";
    const std::pair<const char*, const std::vector<std::string>*> lists[]
        = { { "To", &to }, { "Cc", &cc }, { "Bcc", &bcc } };
    for (const auto& [name, list] : lists) {
        if (std::string line = addresses(*list); !line.empty())
            message += std::string(name) + ": " + line + "\r\n";
    }
    message += "Subject: " + encodedWords(headerFieldText(subject)) + "\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += std::string("Content-Type: ") + (isHTML ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
    message += "Content-Transfer-Encoding: base64\r\n";
    // Mail programs open a message with this header as an unsent draft.
    message += "X-Unsent: 1\r\n";
    message += "\r\n";
    // Cleaning comes first: a control character between CR and LF is gone before the breaks are
    // normalised, so the pair counts as one break.
    message += base64Lines(normalizedLineBreaks(bodyText(body)));
    return message;
}

std::optional<std::string> writeDraft(const std::string& folder, const std::string& message)
{
    return writeNumberedFile(
        folder, "draft-", [](FileNumber number) { return "draft-" + std::to_string(number) + ".eml"; }, message.data(),
        message.size());
}

std::string draftsFolder()
{
    // An empty answer makes tapSave report a failure without trying to write.
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return QDir(data).filePath(QStringLiteral("Ruverezu/drafts")).toStdString();
}

} // namespace kit::compose
