#include "kit/foundation/Text.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {

namespace {

// ICU holds lengths in 32 bits: the general path takes at most this much of a text, cut before a code point.
constexpr std::size_t generalLimit = std::size_t(1) << 28;

// What the fast paths need to know of a code point, read from ICU's data.
enum Property : std::uint8_t {
    // ASCII, or left as it is by the full lowercase mapping in every context.
    LowercaseByAscii = 1,
    // Its own canonical decomposition, with combining class 0: text of such code points is in NFD already.
    DecompositionInert = 2,
    // General category M: it belongs to the character before it.
    CombiningMark = 4,
};
// The Hangul syllable type (UHangulSyllableType, 0 to 5) sits above the flags.
constexpr int hangulShift = 3;

const icu::Normalizer2* nfdNormalizer()
{
    static const icu::Normalizer2* const instance = [] {
        UErrorCode error = U_ZERO_ERROR;
        const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(error);
        return U_SUCCESS(error) ? nfd : nullptr;
    }();
    return instance;
}

std::uint8_t propertiesFromIcu(char32_t cp)
{
    const auto c = static_cast<UChar32>(cp);
    std::uint8_t properties = 0;
    if (cp < 0x80 || !u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_LOWERCASED))
        properties |= LowercaseByAscii;
    icu::UnicodeString mapping;
    const icu::Normalizer2* nfd = nfdNormalizer();
    if (nfd && u_getCombiningClass(c) == 0 && !nfd->getDecomposition(c, mapping))
        properties |= DecompositionInert;
    if (U_GET_GC_MASK(c) & U_GC_M_MASK)
        properties |= CombiningMark;
    properties |= static_cast<std::uint8_t>(u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE) << hangulShift);
    return properties;
}

// The properties of every code point of the Basic Multilingual Plane, read once.
using PropertyTable = std::array<std::uint8_t, 0x10000>;

const PropertyTable& propertyTable()
{
    static const PropertyTable table = [] {
        PropertyTable made {};
        for (char32_t cp = 0; cp < 0x10000; ++cp)
            made[cp] = cp >= 0xD800 && cp <= 0xDFFF ? 0 : propertiesFromIcu(cp);
        return made;
    }();
    return table;
}

std::uint8_t propertiesOf(char32_t cp)
{
    return cp < 0x10000 ? propertyTable()[cp] : propertiesFromIcu(cp);
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

const unsigned char* bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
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

// Decodes any well-formed sequence at `p`; answers its length, or 0 when the bytes are ill-formed.
inline std::size_t decode(const unsigned char* p, const unsigned char* end, char32_t& cp)
{
    if (p[0] < 0x80) {
        cp = p[0];
        return 1;
    }
    if (std::size_t length = decodeBmp(p, end, cp))
        return length;
    unsigned lead = p[0];
    if (lead < 0xF0 || lead > 0xF4 || end - p < 4 || !isContinuation(p[1]) || !isContinuation(p[2])
        || !isContinuation(p[3]) || (lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F))
        return 0;
    cp = ((lead & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 4;
}

// Whether the text is well-formed UTF-8 of the Basic Multilingual Plane whose every code point has all the
// given properties.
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

// The text with its ASCII capitals lowered; every other byte as it is.
std::string asciiLowered(std::string_view text)
{
    std::string out(text);
    for (char& byte : out) {
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte + ('a' - 'A'));
    }
    return out;
}

// Whether `after` continues the character that `before` is part of: a combining mark always does, and the
// conjoining jamo of one Hangul syllable do (L before L, V or a syllable; V or LV before V or T; T or LVT
// before T).
bool joins(char32_t before, char32_t after)
{
    std::uint8_t next = propertiesOf(after);
    if (next & CombiningMark)
        return true;
    unsigned nextType = next >> hangulShift;
    if (nextType == U_HST_NOT_APPLICABLE)
        return false;
    switch (propertiesOf(before) >> hangulShift) {
    case U_HST_LEADING_JAMO:
        return nextType != U_HST_TRAILING_JAMO;
    case U_HST_VOWEL_JAMO:
    case U_HST_LV_SYLLABLE:
        return nextType == U_HST_VOWEL_JAMO || nextType == U_HST_TRAILING_JAMO;
    case U_HST_TRAILING_JAMO:
    case U_HST_LVT_SYLLABLE:
        return nextType == U_HST_TRAILING_JAMO;
    default:
        return false;
    }
}

icu::UnicodeString unicodeOf(std::string_view utf8)
{
    std::size_t size = std::min(utf8.size(), generalLimit);
    while (size > 0 && size < utf8.size() && isContinuation(static_cast<unsigned char>(utf8[size])))
        --size;
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(size)));
}

std::string utf8Of(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::UnicodeString lowercased(icu::UnicodeString text)
{
    text.toLower(icu::Locale::getRoot());
    return text;
}

icu::UnicodeString decomposed(const icu::UnicodeString& text)
{
    const icu::Normalizer2* nfd = nfdNormalizer();
    if (!nfd)
        return text;
    UErrorCode error = U_ZERO_ERROR;
    icu::UnicodeString result = nfd->normalize(text, error);
    return U_SUCCESS(error) ? result : text;
}

// The general path's own boundary test, on UTF-16 and straight from ICU's properties.
bool isBoundaryGeneral(const icu::UnicodeString& text, std::int32_t at)
{
    if (at <= 0 || at >= text.length())
        return true;
    if (U16_IS_TRAIL(text.charAt(at)) && U16_IS_LEAD(text.charAt(at - 1)))
        return false;
    UChar32 after = text.char32At(at);
    UChar32 before = text.char32At(at - 1);
    if (U_GET_GC_MASK(after) & U_GC_M_MASK)
        return false;
    auto typeOf = [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE); };
    const std::int32_t first = typeOf(before);
    const std::int32_t second = typeOf(after);
    const bool inSyllable = (first == U_HST_LEADING_JAMO
                                && (second == U_HST_LEADING_JAMO || second == U_HST_VOWEL_JAMO
                                    || second == U_HST_LV_SYLLABLE || second == U_HST_LVT_SYLLABLE))
        || ((first == U_HST_VOWEL_JAMO || first == U_HST_LV_SYLLABLE)
            && (second == U_HST_VOWEL_JAMO || second == U_HST_TRAILING_JAMO))
        || ((first == U_HST_TRAILING_JAMO || first == U_HST_LVT_SYLLABLE) && second == U_HST_TRAILING_JAMO);
    return !inSyllable;
}

} // namespace

namespace detail {

std::string lowercaseStringGeneral(std::string_view utf8)
{
    return utf8Of(lowercased(unicodeOf(utf8)));
}

std::string canonicalDecompositionGeneral(std::string_view utf8)
{
    return utf8Of(decomposed(unicodeOf(utf8)));
}

std::string lowercaseDecompositionGeneral(std::string_view utf8)
{
    return utf8Of(decomposed(lowercased(unicodeOf(utf8))));
}

bool containsStringGeneral(std::string_view haystack, std::string_view needle)
{
    const icu::UnicodeString text = decomposed(unicodeOf(haystack));
    const icu::UnicodeString part = decomposed(unicodeOf(needle));
    if (part.isEmpty())
        return false;
    for (std::int32_t at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
        if (isBoundaryGeneral(text, at) && isBoundaryGeneral(text, at + part.length()))
            return true;
    }
    return false;
}

std::size_t utf16LengthGeneral(std::string_view utf8)
{
    return static_cast<std::size_t>(unicodeOf(utf8).length());
}

} // namespace detail

std::string lowercaseString(std::string_view utf8)
{
    // Text whose only cased letters are ASCII capitals lowers them and keeps every other byte.
    if (everyCodePointHas(utf8, LowercaseByAscii))
        return asciiLowered(utf8);
    return detail::lowercaseStringGeneral(utf8);
}

std::string canonicalDecomposition(std::string_view utf8)
{
    if (everyCodePointHas(utf8, DecompositionInert))
        return std::string(utf8);
    return detail::canonicalDecompositionGeneral(utf8);
}

std::string lowercaseDecomposition(std::string_view utf8)
{
    // Lowering ASCII capitals keeps inert text inert.
    if (everyCodePointHas(utf8, LowercaseByAscii | DecompositionInert))
        return asciiLowered(utf8);
    return detail::lowercaseDecompositionGeneral(utf8);
}

bool isCharacterBoundary(std::string_view decomposed, std::size_t offset)
{
    if (offset == 0 || offset >= decomposed.size())
        return true;
    const unsigned char* begin = bytesOf(decomposed);
    const unsigned char* end = begin + decomposed.size();
    const unsigned char* at = begin + offset;
    if (isContinuation(*at))
        return false;
    // The code point that starts here and the one that ends here; a byte of no well-formed sequence counts
    // as U+FFFD, which joins nothing.
    char32_t after = 0xFFFD;
    if (decode(at, end, after) == 0)
        after = 0xFFFD;
    const unsigned char* start = at - 1;
    while (start > begin && at - start < 4 && isContinuation(*start))
        --start;
    char32_t before = 0xFFFD;
    if (decode(start, at, before) != static_cast<std::size_t>(at - start))
        before = 0xFFFD;
    return !joins(before, after);
}

std::size_t findBytes(std::string_view text, std::string_view part, std::size_t from)
{
    const std::size_t size = text.size();
    const std::size_t length = part.size();
    if (from > size || length > size - from)
        return std::string_view::npos;
    if (length == 0)
        return from;
    const char* const bytes = text.data();
    std::size_t at = from;
#if defined(__SSE2__)
    // Places where both the first and the last byte agree, sixteen at a time; only those are compared whole.
    // A longer part goes to memmem, whose two-way search stays linear in the text whatever the two hold.
    constexpr std::size_t longestCompared = 64;
    const __m128i first = _mm_set1_epi8(part.front());
    const __m128i last = _mm_set1_epi8(part.back());
    for (; length <= longestCompared && at + length - 1 + 16 <= size; at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + length - 1));
        auto candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first),
            _mm_cmpeq_epi8(ends, last))));
        while (candidates != 0) {
            const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(candidates));
            if (length <= 2 || std::memcmp(bytes + place + 1, part.data() + 1, length - 2) == 0)
                return place;
            candidates &= candidates - 1;
        }
    }
#endif
    const void* hit = memmem(bytes + at, size - at, part.data(), length);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes) : std::string_view::npos;
}

bool containsDecomposed(std::string_view text, std::string_view part)
{
    if (part.empty())
        return false;
    for (std::size_t at = findBytes(text, part); at != std::string_view::npos; at = findBytes(text, part, at + 1)) {
        if (isCharacterBoundary(text, at) && isCharacterBoundary(text, at + part.size()))
            return true;
    }
    return false;
}

bool containsString(std::string_view haystack, std::string_view needle)
{
    if (needle.empty())
        return false;
    // Text in NFD already is searched where it lies; anything else is decomposed first.
    if (everyCodePointHas(haystack, DecompositionInert) && everyCodePointHas(needle, DecompositionInert))
        return containsDecomposed(haystack, needle);
    return containsDecomposed(canonicalDecomposition(haystack), canonicalDecomposition(needle));
}

std::size_t utf16Length(std::string_view utf8)
{
    // Well-formed UTF-8 has one unit per code point and two for four-byte sequences; anything ill-formed goes
    // the general way, which counts its replacement characters.
    const unsigned char* p = bytesOf(utf8);
    const unsigned char* end = p + utf8.size();
    std::size_t units = 0;
    while (p < end) {
        char32_t cp = 0;
        std::size_t length = decode(p, end, cp);
        if (length == 0)
            return detail::utf16LengthGeneral(utf8);
        units += length == 4 ? 2 : 1;
        p += length;
    }
    return units;
}

} // namespace kit
