#include "kit/messages/Drafts.h"

#include "kit/foundation/FileDescriptor.h"
#include "kit/messages/MessageLinks.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace kit::compose {
namespace {

namespace fs = std::filesystem;

// A header value on one line: line breaks and other control characters become blanks.
std::string oneLine(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    }
    return result;
}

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
    constexpr std::size_t chunkBytes = 45;
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + chunkBytes);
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

long nextDraftNumber(const std::string& folder)
{
    long highest = 0;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        std::string name = item.path().filename().string();
        long number = 0;
        char tail[8] = {};
        if (std::sscanf(name.c_str(), "draft-%ld.%4s", &number, tail) == 2 && std::string(tail) == "eml")
            highest = std::max(highest, number);
    }
    return highest + 1;
}

std::string writeTemporary(const std::string& folder, const std::string& data)
{
    std::string pattern = folder + "/.draft-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    bool ok = writeAll(fd, data.data(), data.size());
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(pattern.c_str());
        return {};
    }
    return pattern;
}

} // namespace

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
    message += "\r\n";
    message += base64Lines(normalizedLineBreaks(body));
    return message;
}

std::optional<std::string> writeDraft(const std::string& folder, const std::string& message)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error))
        return std::nullopt;
    std::string temporary = writeTemporary(folder, message);
    if (temporary.empty())
        return std::nullopt;
    // Another writer may take a name meanwhile: then the next number is tried.
    constexpr int attempts = 10000;
    long number = nextDraftNumber(folder);
    for (int attempt = 0; attempt < attempts; ++attempt, ++number) {
        std::string path = folder + "/draft-" + std::to_string(number) + ".eml";
        Placed placed = placeUnderName(temporary, path);
        if (placed == Placed::Done) {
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
