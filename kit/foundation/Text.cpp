#include "kit/foundation/Text.h"

#include <QChar>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kit {

namespace {

// Properties of each code point of the Basic Multilingual Plane, read once from Qt's Unicode data.
enum Property : std::uint8_t {
    // Lowercase maps it to itself (no case, or already lowercase), or it is ASCII.
    LowercaseByAscii = 1,
    // Text made only of such code points is in NFC already: no decomposition that NFC applies, combining
    // class 0, and never the second part of a canonical composition.
    NormalizationInert = 2,
};

using PropertyTable = std::array<std::uint8_t, 0x10000>;

PropertyTable makePropertyTable()
{
    std::vector<bool> composesBackward(0x10000, false);
    // The last part of every canonical two-part decomposition can merge into the character before it.
    for (char32_t cp = 0; cp < 0x20000; ++cp) {
        if (QChar::decompositionTag(cp) != QChar::Canonical)
            continue;
        QList<uint> parts = QChar::decomposition(cp).toUcs4();
        if (parts.size() >= 2 && parts.back() < 0x10000)
            composesBackward[parts.back()] = true;
    }
    // Hangul vowels and trailing consonants join the syllable before them.
    for (char32_t cp = 0x1160; cp <= 0x11FF; ++cp)
        composesBackward[cp] = true;

    PropertyTable table {};
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::uint8_t properties = 0;
        // The full mapping decides: U+0130 has no simple lowercase but lowercases to two code points.
        if (cp < 0x80) {
            properties |= LowercaseByAscii;
        } else if (QChar::toLower(cp) == cp) {
            QString single = QString::fromUcs4(&cp, 1);
            if (single.toLower() == single)
                properties |= LowercaseByAscii;
        }
        bool inert = QChar::combiningClass(cp) == 0 && !composesBackward[cp];
        if (inert && QChar::decompositionTag(cp) == QChar::Canonical) {
            QString single = QString::fromUcs4(&cp, 1);
            inert = single.normalized(QString::NormalizationForm_C) == single;
        }
        if (inert)
            properties |= NormalizationInert;
        table[cp] = properties;
    }
    return table;
}

const PropertyTable& propertyTable()
{
    static const PropertyTable table = makePropertyTable();
    return table;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes a well-formed two- or three-byte sequence at `p` (the Basic Multilingual Plane beyond ASCII);
// answers its length, or 0 for anything else: a bad byte, a truncated, overlong or surrogate sequence, or
// four bytes.
inline std::size_t decodeBmp(const unsigned char* p, const unsigned char* end, char32_t& cp)
{
    unsigned lead = p[0];
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (end - p < 2 || !isContinuation(p[1]))
            return 0;
        cp = ((lead & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (end - p < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        cp = ((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
        return 3;
    }
    return 0;
}

const unsigned char* bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Whether the text is well-formed UTF-8 of the Basic Multilingual Plane whose every code point has all the
// given properties (ASCII included, through the same table).
bool everyCodePointHas(std::string_view text, std::uint8_t properties)
{
    const std::uint8_t* table = propertyTable().data();
    const unsigned char* p = bytesOf(text);
    const unsigned char* end = p + text.size();
    while (p < end) {
        char32_t cp = *p;
        std::size_t length = cp < 0x80 ? 1 : decodeBmp(p, end, cp);
        if (length == 0 || (table[cp] & properties) != properties)
            return false;
        p += length;
    }
    return true;
}

// An ASCII capital lowered; every other byte as it is.
inline unsigned char asciiLowered(unsigned char byte)
{
    return static_cast<unsigned char>(byte | (static_cast<unsigned>(byte - 'A') < 26u ? 0x20u : 0u));
}

QString toQString(std::string_view text)
{
    // QString::fromUtf8 drops a leading byte-order mark; here it is a character like any other.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark))
        return QChar(0xFEFF) + toQString(text.substr(byteOrderMark.size()));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStdString(const QString& text)
{
    return text.toStdString();
}

char32_t codePointAt(const QString& text, qsizetype at)
{
    QChar unit = text.at(at);
    if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(at + 1));
    return unit.unicode();
}

// Cased and case-ignorable as the final-sigma rule defines them, read from the general category and the
// few word-internal punctuation marks that Unicode lists.
bool isCased(char32_t cp)
{
    switch (QChar::category(cp)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
        return true;
    default:
        return false;
    }
}

bool isCaseIgnorable(char32_t cp)
{
    switch (QChar::category(cp)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Letter_Modifier:
    case QChar::Symbol_Modifier:
        return true;
    default:
        break;
    }
    switch (cp) {
    case U'\'':
    case U'.':
    case U':':
    case 0x00B7:
    case 0x0387:
    case 0x05F4:
    case 0x2018:
    case 0x2019:
    case 0x2024:
    case 0x2027:
    case 0xFE13:
    case 0xFE52:
    case 0xFE55:
    case 0xFF07:
    case 0xFF0E:
    case 0xFF1A:
        return true;
    default:
        return false;
    }
}

// Capital sigma at `at` is final when a cased letter comes before it and none after it, skipping
// case-ignorable code points on both sides.
bool isFinalSigma(const QList<uint>& text, qsizetype at)
{
    qsizetype before = at - 1;
    while (before >= 0 && isCaseIgnorable(text[before]))
        --before;
    if (before < 0 || !isCased(text[before]))
        return false;
    qsizetype after = at + 1;
    while (after < text.size() && isCaseIgnorable(text[after]))
        ++after;
    return after == text.size() || !isCased(text[after]);
}

} // namespace

namespace detail {

std::string lowercaseStringGeneral(std::string_view utf8)
{
    QString text = toQString(utf8);
    constexpr char16_t capitalSigma = 0x03A3;
    if (!text.contains(QChar(capitalSigma)))
        return toStdString(text.toLower());
    QList<uint> codePoints = text.toUcs4();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        char32_t cp = codePoints[i];
        if (cp == capitalSigma)
            result.append(QChar(isFinalSigma(codePoints, i) ? 0x03C2 : 0x03C3));
        else
            result.append(QString::fromUcs4(&cp, 1).toLower());
    }
    return toStdString(result);
}

bool containsStringGeneral(std::string_view haystack, std::string_view needle)
{
    QString text = toQString(haystack).normalized(QString::NormalizationForm_C);
    QString part = toQString(needle).normalized(QString::NormalizationForm_C);
    if (part.isEmpty())
        return false;
    for (qsizetype found = text.indexOf(part); found >= 0; found = text.indexOf(part, found + 1)) {
        qsizetype end = found + part.size();
        if (end == text.size() || QChar::combiningClass(codePointAt(text, end)) == 0)
            return true;
    }
    return false;
}

std::size_t utf16LengthGeneral(std::string_view utf8)
{
    return static_cast<std::size_t>(toQString(utf8).size());
}

} // namespace detail

namespace {

// Lowers the text into `out` when ASCII capitals are its only cased letters, so that every other code point's
// bytes stay as they are; answers false (and leaves `out` undefined) when the general way is needed.
bool lowercaseByAscii(std::string_view utf8, std::string& out)
{
    const std::uint8_t* table = propertyTable().data();
    out.assign(utf8);
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    const unsigned char* end = p + out.size();
    while (p < end) {
        char32_t cp = *p;
        if (cp < 0x80) {
            *p = asciiLowered(*p);
            ++p;
            continue;
        }
        std::size_t length = decodeBmp(p, end, cp);
        if (length == 0 || !(table[cp] & LowercaseByAscii))
            return false;
        p += length;
    }
    return true;
}

} // namespace

std::string lowercaseString(std::string_view utf8)
{
    std::string result;
    if (!lowercaseByAscii(utf8, result))
        return detail::lowercaseStringGeneral(utf8);
    return result;
}

bool lowercaseContains(std::string_view haystack, std::string_view lowercasedNeedle)
{
    if (lowercasedNeedle.empty())
        return false;
    const std::uint8_t* table = propertyTable().data();
    constexpr std::uint8_t both = LowercaseByAscii | NormalizationInert;
    // The common case in one pass and without a copy: every code point of the haystack lowercases by ASCII
    // alone and is inert, and so is the needle; the lowered haystack is then compared byte by byte at each
    // code point's start, lowering its ASCII capitals on the way.
    if (everyCodePointHas(lowercasedNeedle, both)) {
        const unsigned char* p = bytesOf(haystack);
        const unsigned char* end = p + haystack.size();
        const unsigned char* needle = bytesOf(lowercasedNeedle);
        const std::size_t needleSize = lowercasedNeedle.size();
        bool found = false;
        bool general = false;
        while (p < end) {
            char32_t cp = *p;
            std::size_t length = cp < 0x80 ? 1 : decodeBmp(p, end, cp);
            if (length == 0 || (table[cp] & both) != both) {
                general = true;
                break;
            }
            if (!found && static_cast<std::size_t>(end - p) >= needleSize && asciiLowered(*p) == needle[0]) {
                std::size_t i = 1;
                while (i < needleSize && asciiLowered(p[i]) == needle[i])
                    ++i;
                found = i == needleSize;
            }
            p += length;
        }
        if (!general)
            return found;
    }
    // Otherwise as the two steps say; one buffer serves every call on this thread.
    thread_local std::string loweredText;
    if (!lowercaseByAscii(haystack, loweredText))
        return containsString(detail::lowercaseStringGeneral(haystack), lowercasedNeedle);
    return containsString(loweredText, lowercasedNeedle);
}

bool containsString(std::string_view haystack, std::string_view needle)
{
    if (needle.empty())
        return false;
    if (!everyCodePointHas(needle, NormalizationInert))
        return detail::containsStringGeneral(haystack, needle);
    // Inert text is its own NFC and holds no combining mark, so a byte comparison at each code point answers.
    // One pass both looks for the needle and checks that the haystack is inert.
    const std::uint8_t* table = propertyTable().data();
    const unsigned char* p = bytesOf(haystack);
    const unsigned char* end = p + haystack.size();
    const unsigned char first = bytesOf(needle)[0];
    const auto needleSize = static_cast<std::ptrdiff_t>(needle.size());
    bool found = false;
    while (p < end) {
        if (!found && *p == first && end - p >= needleSize && std::memcmp(p, needle.data(), needle.size()) == 0)
            found = true;
        char32_t cp = *p;
        std::size_t length = cp < 0x80 ? 1 : decodeBmp(p, end, cp);
        if (length == 0 || !(table[cp] & NormalizationInert))
            return detail::containsStringGeneral(haystack, needle);
        p += length;
    }
    return found;
}

std::size_t utf16Length(std::string_view utf8)
{
    // Well-formed UTF-8 has one unit per code point and two for four-byte sequences; anything malformed goes
    // the general way, which counts its replacement characters.
    const unsigned char* p = bytesOf(utf8);
    const unsigned char* end = p + utf8.size();
    std::size_t units = 0;
    while (p < end) {
        ++units;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        char32_t cp = 0;
        if (std::size_t length = decodeBmp(p, end, cp)) {
            p += length;
            continue;
        }
        unsigned lead = p[0];
        bool fourBytes = lead >= 0xF0 && lead <= 0xF4 && end - p >= 4 && isContinuation(p[1]) && isContinuation(p[2])
            && isContinuation(p[3]) && !(lead == 0xF0 && p[1] < 0x90) && !(lead == 0xF4 && p[1] > 0x8F);
        if (!fourBytes)
            return detail::utf16LengthGeneral(utf8);
        ++units;
        p += 4;
    }
    return units;
}

} // namespace kit
