/*
 * Cleans and checks what the composers hold and builds the mailto and sms links from it. Text
 * passes through two stages: first the unwanted control characters are removed or line breaks
 * turned into blanks, then encodeField percent-encodes the result so that it cannot be read as
 * link syntax. The address and number checks are separate from the link builders, so callers run
 * recipientProblem first. splitRecipients and joinRecipients convert between a recipient list and
 * the text of a field. The functions share no state.
 */
#include "kit/messages/MessageLinks.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <algorithm>

namespace kit::compose {
namespace {

// Control characters: C0, DEL and C1.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

bool isLineBreak(char32_t c)
{
    // U+0085 is also a C1 control, so headerFieldText must ask this before isControl; otherwise
    // the break would vanish and join two words.
    return c == '\r' || c == '\n' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The text with each character replaced by what `map` gives: itself, a blank, or nothing.
enum class Keep { Character, Blank, Nothing };
std::string mapped(std::string_view text, Keep (*map)(char32_t))
{
    // Malformed bytes become U+FFFD here, so the result is valid UTF-8 whatever came in.
    QString in = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString out;
    out.reserve(in.size());
    for (char32_t c : in.toUcs4()) {
        switch (map(c)) {
        case Keep::Character:
            // A QChar holds 16 bits, so a character above U+FFFF is written as its surrogate pair.
            if (QChar::requiresSurrogates(c)) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(c);
            }
            break;
        case Keep::Blank:
            out += u' ';
            break;
        case Keep::Nothing:
            break;
        }
    }
    return out.toStdString();
}

bool isAsciiAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A character beyond ASCII that may stand in an address: not a blank, separator, control, format,
// private-use, unassigned or broken (U+FFFD) character.
bool isAddressLetter(char32_t c)
{
    // U+FFFD has an ordinary symbol category and would pass the switch, so it is refused by value.
    if (c == 0xFFFD)
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

// Dot-separated atoms of at most `longestAtom` characters each, each character allowed by `allowed`
// (ASCII) or a letter beyond ASCII; an atom may not start or end with `notAtEnds`.
bool isDotAtoms(const std::u32string& text, bool (*allowed)(char), std::size_t longestAtom, char notAtEnds)
{
    if (text.empty())
        return false;
    std::size_t atomStart = 0;
    // Runs one step past the last character so that the end closes the final atom just as a dot
    // does.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '.') {
            char32_t c = text[i];
            // The range test comes before the cast, so `allowed` receives nothing but ASCII.
            if (c < 0x80 ? !allowed(static_cast<char>(c)) : !isAddressLetter(c))
                return false;
            continue;
        }
        std::size_t length = i - atomStart;
        // A zero length means a dot at the start, at the end or next to another: in "a..b" the
        // second dot is at 2, where the atom also starts.
        if (length == 0 || length > longestAtom)
            return false;
        // Zero for `notAtEnds` turns this test off, as isMailAddress does for the local part. The
        // length test above ensures that both positions exist.
        if (notAtEnds && (text[atomStart] == char32_t(notAtEnds) || text[i - 1] == char32_t(notAtEnds)))
            return false;
        atomStart = i + 1;
    }
    return true;
}

// Blank, comma, "<" and quotes are not among these, so a display name with an address or a quoted
// local part is refused.
bool isAtomCharacter(char c)
{
    // RFC 5322 atext.
    return isAsciiAlphanumeric(c) || std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

bool isDomainCharacter(char c)
{
    return isAsciiAlphanumeric(c) || c == '-';
}

} // namespace

std::string normalizedLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            result += "\r\n";
            // Skips the LF of a CR LF pair, which would otherwise give a second break. "a\r\nb\rc"
            // becomes "a\r\nb\r\nc".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

std::string headerFieldText(std::string_view text)
{
    // CR LF is one line break, so it becomes one blank.
    std::string oneBreak = normalizedLineBreaks(text);
    // Each break is CR LF by now, so without the CR one LF is left, and it becomes one blank:
    // "a\r\nb" ends as "a b".
    oneBreak.erase(std::remove(oneBreak.begin(), oneBreak.end(), '\r'), oneBreak.end());
    return mapped(oneBreak, [](char32_t c) {
        if (isLineBreak(c) || c == '\t')
            return Keep::Blank;
        return isControl(c) ? Keep::Nothing : Keep::Character;
    });
}

std::string bodyText(std::string_view text)
{
    // Keeps CR, LF and tab, which a body may contain, and drops the other controls. Breaks stay as
    // they were; callers that need CR LF normalise afterwards.
    return mapped(text, [](char32_t c) {
        return isControl(c) && c != '\r' && c != '\n' && c != '\t' ? Keep::Nothing : Keep::Character;
    });
}

// The separator goes between parts even when one is empty, so callers that must not produce gaps
// filter the list first.
std::string joined(const std::vector<std::string>& parts, std::string_view separator,
    const std::function<std::string(const std::string&)>& each)
{
    std::string result;
    bool first = true;
    for (const auto& part : parts) {
        if (!first)
            result += separator;
        result += each(part);
        first = false;
    }
    return result;
}

// ASCII letters, digits and "-._~" stay as they are, as do the characters in `keep`; the rest
// becomes percent codes. "a&b" turns into "a%26b", so the "&" cannot start a new link field.
std::string encodeField(std::string_view text, std::string_view keep)
{
    QByteArray exclude(keep.data(), static_cast<qsizetype>(keep.size()));
    return QUrl::toPercentEncoding(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), exclude)
        .toStdString();
}

bool isMailAddress(std::string_view text)
{
    // RFC 5321's limits: 64 bytes for the local part, 254 for the whole address, 63 for a domain label.
    constexpr std::size_t longestAddress = 254;
    constexpr std::size_t longestLocalPart = 64;
    constexpr std::size_t longestLabel = 63;
    // This limit and the one on `at` count bytes, while isDotAtoms counts code points.
    if (text.size() > longestAddress)
        return false;
    std::size_t at = text.find('@');
    // Exactly one "@" is allowed. An empty part on either side gets through here but is refused by
    // isDotAtoms.
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos || at > longestLocalPart)
        return false;
    auto codePoints = [](std::string_view part) {
        QString string = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
        QList<uint> ucs4 = string.toUcs4();
        return std::u32string(ucs4.begin(), ucs4.end());
    };
    // A domain without a dot is one label and passes.
    return isDotAtoms(codePoints(text.substr(0, at)), isAtomCharacter, longestLocalPart, 0)
        && isDotAtoms(codePoints(text.substr(at + 1)), isDomainCharacter, longestLabel, '-');
}

bool isPhoneNumber(std::string_view text)
{
    constexpr std::size_t longestNumber = 64;
    if (text.size() > longestNumber)
        return false;
    // "+" is accepted only in front: "+1 (23) 4-5" passes, "1+2" does not.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (std::string_view("-.() ").find(c) == std::string_view::npos)
            return false;
    }
    // Punctuation alone, a lone "+" and the empty text are not numbers.
    return digit;
}

std::string recipientProblem(const std::vector<std::string>& recipients, bool (*isOne)(std::string_view),
    std::string_view kind)
{
    for (const std::string& recipient : recipients) {
        // The recipient is cleaned before it is shown, so it stays on one line. Both values go
        // into one arg() call, which fills the places in a single pass; a "%2" inside the
        // recipient is therefore left alone.
        if (!recipient.empty() && !isOne(recipient))
            return QCoreApplication::translate("kit", "\u201c%1\u201d is not one %2.")
                .arg(QString::fromStdString(headerFieldText(recipient)),
                    QCoreApplication::translate("kit", std::string(kind).c_str()))
                .toStdString();
    }
    return {};
}

namespace {

// The recipients that name someone, encoded and separated by commas.
std::string recipientList(const std::vector<std::string>& recipients, std::string_view keep)
{
    std::vector<std::string> named;
    // Leaves out the same empty entries that recipientProblem ignores, so "", "a", "b" gives "a,b"
    // with no leading comma. A comma inside a recipient is encoded and cannot be taken for a
    // separator.
    std::copy_if(recipients.begin(), recipients.end(), std::back_inserter(named),
        [](const std::string& recipient) { return !recipient.empty(); });
    return joined(named, ",", [keep](const std::string& recipient) { return encodeField(recipient, keep); });
}

} // namespace

std::string mailtoLink(const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::string& subject, const std::string& body)
{
    std::vector<std::string> fields;
    // Tested after cleaning, so a subject made only of dropped controls adds no field.
    std::string oneLineSubject = headerFieldText(subject);
    if (!oneLineSubject.empty())
        fields.push_back("subject=" + encodeField(oneLineSubject));
    if (std::string list = recipientList(cc, "@"); !list.empty())
        fields.push_back("cc=" + list);
    if (std::string list = recipientList(bcc, "@"); !list.empty())
        fields.push_back("bcc=" + list);
    // Breaks are made CR LF before encoding: "a\nb" is sent as "a%0D%0Ab".
    if (std::string text = normalizedLineBreaks(bodyText(body)); !text.empty())
        fields.push_back("body=" + encodeField(text));
    // Appended piece by piece: GCC 12 misreads "literal" + std::string&& as an overlapping copy when optimising.
    std::string link = "mailto:";
    link += recipientList(to, "@");
    // "?" is written only when a field follows. With no recipients and the subject "Hi" the link
    // is "mailto:?subject=Hi".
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
    link += recipientList(recipients, "+");
    // Unlike in mailtoLink, line breaks keep their form, so "a\nb" becomes "a%0Ab".
    if (std::string text = bodyText(body); !text.empty()) {
        link += "?body=";
        link += encodeField(text);
    }
    return link;
}

// Empty recipients are kept in the text, as in "a, , b", but splitRecipients drops them when it
// reads that text back.
std::string joinRecipients(const std::vector<std::string>& recipients)
{
    return joined(recipients, ", ", [](const std::string& r) { return r; });
}

std::vector<std::string> splitRecipients(std::string_view text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    // `<=` allows a last pass with an empty part, for empty text or after a final separator.
    // `start` then becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(",;", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(start, end - start);
        // Blanks are trimmed only at the ends, so "a b" stays one recipient and is left for the
        // caller's check to judge.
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
