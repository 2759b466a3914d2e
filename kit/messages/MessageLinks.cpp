#include "kit/messages/MessageLinks.h"

#include <QDesktopServices>
#include <QUrl>

namespace kit::compose {

std::string normalizedLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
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
        if (!result.empty())
            result += separator;
        result += each(part);
    }
    return result;
}

std::string encodeField(std::string_view text, std::string_view keep)
{
    std::string normalized = normalizedLineBreaks(text);
    QByteArray exclude(keep.data(), static_cast<qsizetype>(keep.size()));
    return QUrl::toPercentEncoding(QString::fromUtf8(normalized.data(), static_cast<qsizetype>(normalized.size())),
        exclude)
        .toStdString();
}

std::string mailtoLink(const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::string& subject, const std::string& body)
{
    auto address = [](const std::string& recipient) { return encodeField(recipient, "@"); };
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

} // namespace kit::compose
