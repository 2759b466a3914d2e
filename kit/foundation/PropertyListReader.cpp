/*
 * Turns the bytes of a property list into a PlistValue tree, or leaves a readable reason when the
 * input does not hold up. readXml first settles the character encoding and turns UTF-16 into
 * UTF-8, then XmlReader goes through the text once, with m_pos as its cursor and an explicit list
 * of open containers. readBinary hands over to BinaryReader, which reads the trailer, records each
 * object's extent, walks the graph of references and only then builds values. That order matters,
 * because each binary step indexes the file on the strength of the checks made before it. Both
 * readers keep their own stacks instead of recursing.
 */
#include "kit/foundation/PropertyListReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace kit::plist_reading {
namespace {

const std::string depthReason = "arrays and dictionaries nest deeper than " + std::to_string(maxDepth) + " levels";

// Writes one code point as UTF-8 at `out`; answers the end.
char* putUtf8(char* out, char32_t code)
{
    // The caller provides room for up to four bytes and a code point that UTF-8 can hold; neither
    // is checked here. U+00E9 takes the second branch: 0xe9 >> 6 is 3, giving 0xc3, and the low
    // six bits 0x29 give 0xa9.
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xc0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xe0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        *out++ = static_cast<char>(0x80 | (code & 0x3f));
    } else {
        *out++ = static_cast<char>(0xf0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        *out++ = static_cast<char>(0x80 | (code & 0x3f));
    }
    return out;
}

void appendUtf8(std::string& out, char32_t code)
{
    // Four bytes is the longest sequence putUtf8 writes, and the end it answers tells append how
    // many of them count.
    char buffer[4];
    out.append(buffer, putUtf8(buffer, code));
}

// UTF-16 code units to UTF-8; a surrogate without its partner becomes U+FFFD. NUL stays a character.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    // The index counts 16-bit units, not bytes. Going through unsigned char keeps a byte of 0x80
    // or more from being sign-extended into the other half of the unit.
    auto unit = [&](std::size_t index) {
        auto first = static_cast<unsigned char>(bytes[2 * index]);
        auto second = static_cast<unsigned char>(bytes[2 * index + 1]);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    // The division drops an odd last byte, so unit() never reads past the end.
    const std::size_t units = bytes.size() / 2;
    // At most three bytes a unit: a pair of units makes four.
    std::string text(3 * units, '\0');
    char* out = text.data();
    for (std::size_t i = 0; i < units; ++i) {
        char16_t code = unit(i);
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
        } else if (code < 0xd800 || code >= 0xe000) {
            // One unit stands for the whole character here, since the range from 0xd800 up to
            // 0xe000 holds only surrogates.
            out = putUtf8(out, code);
        } else if (code < 0xdc00 && i + 1 < units && unit(i + 1) >= 0xdc00 && unit(i + 1) < 0xe000) {
            // Each half carries ten bits above the 0x10000 base. For the pair D83D DE00 this is
            // 0x10000 + (0x3d << 10) + 0x200 = 0x1f600. The loop then has to step over the second
            // half, which would otherwise come round again as a lone surrogate.
            out = putUtf8(out, 0x10000 + ((static_cast<char32_t>(code) - 0xd800) << 10) + (unit(i + 1) - 0xdc00));
            ++i;
        } else {
            // Only this one unit is replaced; the next is decoded on its own, so a valid character
            // after a stray surrogate survives.
            out = putUtf8(out, 0xfffd);
        }
    }
    // The buffer was sized for the worst case, so the unused tail is cut off; otherwise the text
    // would end in NUL characters.
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian), after Howard Hinnant's algorithm.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day at the end of a year. January and
    // February therefore belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too: January of year 0 becomes year -1, and (-1 - 399) / 400
    // gives era -1 and year 399 of that era, where plain division would give era 0.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // The fraction yields the days before each month counted from March: 0 for March, (153 + 2) /
    // 5 = 31 for April, 306 for January.
    unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01.
    // For 1970-01-01 itself the era is 4 and the day of the era 135080, so 584388 + 135080 -
    // 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

constexpr std::int64_t referenceDateUnix = 978307200; // 2001-01-01 00:00:00 UTC

bool isSpace(char c)
{
    // Exactly the four characters XML counts as white space, whatever the locale, which
    // std::isspace would not promise.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the same characters, so it lives no longer than they do; text made of
// white space alone comes back empty.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// ---- XML ----

// The character encoding of an XML document, from its byte-order mark or its first characters.
enum class XmlEncoding { Utf8, Utf16BigEndian, Utf16LittleEndian };

// The view is taken by reference because a byte-order mark is cut off it. When the encoding is
// told from the first characters instead, nothing is removed, as those belong to the document. An
// encoding named in the XML declaration is not consulted, and anything unrecognised is read as
// UTF-8.
XmlEncoding detectEncoding(std::string_view& bytes)
{
    auto startsWith = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    if (startsWith("\xef\xbb\xbf")) {
        bytes.remove_prefix(3);
        return XmlEncoding::Utf8;
    }
    if (startsWith("\xfe\xff")) {
        bytes.remove_prefix(2);
        return XmlEncoding::Utf16BigEndian;
    }
    if (startsWith("\xff\xfe")) {
        bytes.remove_prefix(2);
        return XmlEncoding::Utf16LittleEndian;
    }
    // The length has to be given: built from the bare literal, the view would stop at the leading
    // NUL, be empty, and match every input.
    if (startsWith(std::string_view("\0<\0?", 4)))
        return XmlEncoding::Utf16BigEndian;
    if (startsWith(std::string_view("<\0?\0", 4)))
        return XmlEncoding::Utf16LittleEndian;
    return XmlEncoding::Utf8;
}

// "<name>" or "</name>" for a message, the name cut short.
std::string element(std::string_view name, bool closing = false)
{
    // Names come from the input and can be of any length, so at most 32 bytes of one go into a
    // message.
    std::string text(closing ? "</" : "<");
    text.append(name.substr(0, 32));
    text += '>';
    return text;
}

// The name is a view into the text being read and must not outlive it. Closing and empty are never
// both set by readTag.
struct Tag {
    std::string_view name;
    bool closing = false;
    bool empty = false; // <name/>
};

// One open array or dictionary, with the key that waits for its value.
struct OpenContainer {
    PlistValue container;
    std::string key;
    // Kept apart from the text of the key, because an empty key is a valid one and could not be
    // told from a missing key.
    bool hasKey = false;
};

// The text is only viewed, so it must outlive the reader. Methods that consume input start at
// m_pos and on success leave it just after what they read; on failure they record a reason and
// answer false or an empty optional, which callers pass straight up.
class XmlReader {
public:
    explicit XmlReader(std::string_view text)
        : m_text(text)
    {
    }

    std::optional<PlistValue> read(std::string& reason)
    {
        std::optional<PlistValue> value = readDocument();
        if (!value)
            reason = m_reason.empty() ? "not a valid XML property list" : m_reason;
        return value;
    }

private:
    std::optional<PlistValue> readDocument()
    {
        std::size_t first = 0;
        // Looks ahead without moving m_pos, so that input with no markup at all, or nothing but
        // white space, is reported as no property list rather than as a broken element.
        while (first < m_text.size() && isSpace(m_text[first]))
            ++first;
        if (first == m_text.size() || m_text[first] != '<')
            return failed("not a property list (neither XML nor binary)");
        if (!skipProlog())
            return std::nullopt;
        Tag tag;
        if (!readTag(tag))
            return std::nullopt;
        // The <plist> wrapper is optional: a bare <dict> or <string> is taken as the root. An end
        // tag is left for readValue, which refuses it.
        bool wrapped = tag.name == "plist" && !tag.closing;
        if (wrapped) {
            if (tag.empty)
                return failed("the property list holds no value");
            if (!skipBetweenElements() || !readTag(tag))
                return std::nullopt;
        }
        // The tag has been consumed already, so readValue starts just behind it. For
        // <plist></plist> the tag is the end tag, and readValue fails with "unexpected </plist>".
        std::optional<PlistValue> root = readValue(tag);
        if (!root)
            return std::nullopt;
        if (wrapped) {
            if (!skipBetweenElements() || !readTag(tag))
                return std::nullopt;
            if (!tag.closing || tag.name != "plist")
                return failed("expected </plist> after the root value");
        }
        if (!skipBetweenElements())
            return std::nullopt;
        // skipBetweenElements also stops at '<', so a second root element is caught here as well
        // as an unmatched end tag.
        if (m_pos != m_text.size())
            return failed("unexpected content after the property list");
        return root;
    }

    // Reads the value that begins with `tag`, arrays and dictionaries with their contents, without recursion.
    std::optional<PlistValue> readValue(Tag tag)
    {
        std::vector<OpenContainer> open;
        for (;;) {
            std::optional<PlistValue> done;
            // Looked up again on every pass, because opening or closing a container changes the
            // vector and can invalidate the pointer.
            OpenContainer* parent = open.empty() ? nullptr : &open.back();
            // A dictionary alternates between two states: without a waiting key the next start tag
            // must be <key>, with one it must begin a value.
            bool wantsKey = parent && parent->container.isDictionary() && !parent->hasKey;
            if (tag.closing) {
                // An end tag may only close the innermost open container, so crossed tags such as
                // <array><dict></array> fail here. With nothing open, any end tag is out of place.
                if (!parent || tag.name != (parent->container.isDictionary() ? "dict" : "array"))
                    return failed("unexpected " + element(tag.name, true));
                if (parent->hasKey)
                    return failed("the key \"" + parent->key + "\" has no value");
                // A closed container becomes an ordinary finished value and takes the same route
                // below as a scalar: into its own parent, or out as the root.
                done = std::move(parent->container);
                open.pop_back();
            } else if (wantsKey) {
                if (tag.name != "key")
                    return failed("expected <key> in a dictionary, found " + element(tag.name));
                // For <key/> nothing is read and the key stays the empty text, which holds because
                // it is cleared after each entry.
                if (!tag.empty && !readText(tag.name, parent->key))
                    return std::nullopt;
                parent->hasKey = true;
            } else if (tag.name == "array" || tag.name == "dict") {
                PlistValue container
                    = tag.name == "array" ? PlistValue(PlistValue::Array {}) : PlistValue(PlistValue::Dictionary {});
                if (tag.empty) {
                    done = std::move(container);
                } else {
                    // Tested before the push, so at most maxDepth containers are ever open at
                    // once.
                    if (open.size() >= maxDepth)
                        return failed(depthReason);
                    open.emplace_back().container = std::move(container);
                }
            } else {
                done = readScalar(tag);
                if (!done)
                    return std::nullopt;
            }

            // Nothing is finished after a key or a container's start tag; the loop then simply
            // goes on to the next tag.
            if (done) {
                if (open.empty())
                    return done;
                // Fetched anew, since the container just closed has been popped and its parent is
                // now the last one.
                OpenContainer& into = open.back();
                if (PlistValue::Dictionary* entries = into.container.dictionary()) {
                    // The first of duplicate keys wins.
                    entries->try_emplace(std::move(into.key), std::move(*done));
                    // try_emplace leaves the key unmoved when the entry already exists, so it must
                    // be cleared by hand or the old text would remain for a following <key/>.
                    into.key.clear();
                    into.hasKey = false;
                } else {
                    into.container.array()->push_back(std::move(*done));
                }
            }
            if (!skipBetweenElements())
                return std::nullopt;
            // Reached when the input stops while a container is still open; testing it here gives
            // a clearer reason than readTag's complaint about a missing element.
            if (m_pos >= m_text.size())
                return failed("the property list ends inside an array or dictionary");
            if (!readTag(tag))
                return std::nullopt;
        }
    }

    // The text is read before the name is looked at, so each scalar element consumes its end tag
    // the same way. An empty element such as <string/> goes on with empty text, which gives an
    // empty string or empty data but fails for numbers and dates.
    std::optional<PlistValue> readScalar(const Tag& tag)
    {
        const std::string_view name = tag.name;
        std::string text;
        if (!tag.empty && !readText(name, text))
            return std::nullopt;
        if (name == "string")
            return PlistValue(std::move(text));
        if (name == "true" || name == "false") {
            // White space between the tags is accepted, so <true> </true> means the same as
            // <true/>.
            if (!trimmed(text).empty())
                return failed(element(name) + " holds text");
            return PlistValue(name == "true");
        }
        if (name == "integer")
            return integer(trimmed(text));
        if (name == "real")
            return real(trimmed(text));
        if (name == "date")
            return date(trimmed(text));
        // Not trimmed, because the decoder skips white space wherever it stands.
        if (name == "data")
            return data(text);
        if (name == "key")
            return failed("a <key> outside a dictionary");
        return failed("unknown element " + element(name));
    }

    std::optional<PlistValue> integer(std::string_view text)
    {
        // The sign and the 0x prefix are removed by hand: from_chars accepts neither a sign for an
        // unsigned type nor a prefix for base 16. A second sign, as in "--1", is left in place and
        // makes the parse fail.
        bool negative = !text.empty() && text.front() == '-';
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            text.remove_prefix(1);
        int base = 10;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            text.remove_prefix(2);
            base = 16;
        }
        std::uint64_t magnitude = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
        // The whole text must be used up, so "12a" is refused even though its first two digits
        // parse. A magnitude beyond 64 bits comes back as an error as well.
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return failed("<integer> does not hold an integer");
        // The bound itself is allowed: a magnitude of exactly 2^63 is the lowest signed value, and
        // ~magnitude + 1 maps it there without overflowing a signed type.
        if (negative && magnitude > std::uint64_t { 1 } << 63)
            return failed("<integer> is out of range");
        // Values above the signed range are kept in two's complement, as the platform's unsigned integers are.
        auto value = static_cast<std::int64_t>(negative ? ~magnitude + 1 : magnitude);
        return PlistValue(value);
    }

    std::optional<PlistValue> real(std::string_view text)
    {
        // from_chars does not take a leading plus. It ignores the locale, so the decimal separator
        // is a point everywhere, and a number too large for a double is an error rather than
        // infinity.
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return failed("<real> does not hold a number");
        return PlistValue(value);
    }

    // "2001-01-01T00:00:00Z"
    std::optional<PlistValue> date(std::string_view text)
    {
        // Parses a field of fixed width and insists that every character in it is a digit;
        // from_chars alone would stop early and accept "1-" as 1.
        auto number = [&](std::size_t at, std::size_t digits, unsigned& value) {
            if (at + digits > text.size())
                return false;
            auto [end, error] = std::from_chars(text.data() + at, text.data() + at + digits, value);
            return error == std::errc() && end == text.data() + at + digits;
        };
        unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        // The length is tested first, so the fixed positions after it can be indexed. The final Z
        // may be left out; the time is read as UTC either way.
        bool shaped = text.size() >= 19 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':'
            && text[16] == ':' && (text.size() == 19 || (text.size() == 20 && text[19] == 'Z'));
        if (!shaped || !number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour)
            || !number(14, 2, minute) || !number(17, 2, second) || month < 1 || month > 12 || day < 1 || day > 31
            || hour > 23 || minute > 59 || second > 60)
            return failed("<date> does not hold a date");
        // Computed in whole seconds as signed integers, so dates before the reference date come
        // out negative: 2000-12-31T23:59:59Z gives -1 and 2001-01-02T00:00:01Z gives 86401. A
        // second of 60 lands on the start of the next minute.
        std::int64_t unix = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
        return PlistValue(PlistValue::Date { static_cast<double>(unix - referenceDateUnix) });
    }

    std::optional<PlistValue> data(std::string_view text)
    {
        PlistValue::Data bytes;
        bytes.reserve(text.size() / 4 * 3);
        std::uint32_t bits = 0;
        int held = 0;
        bool ended = false; // after '='
        for (char c : text) {
            // Stays -1 for white space and '=', the two kinds of character that are accepted but
            // carry no bits.
            int sextet = -1;
            if (c >= 'A' && c <= 'Z')
                sextet = c - 'A';
            else if (c >= 'a' && c <= 'z')
                sextet = c - 'a' + 26;
            else if (c >= '0' && c <= '9')
                sextet = c - '0' + 52;
            else if (c == '+')
                sextet = 62;
            else if (c == '/')
                sextet = 63;
            else if (c == '=')
                ended = true;
            else if (!isSpace(c))
                return failed("<data> does not hold base64");
            if (sextet < 0)
                continue;
            // Only white space and further '=' may follow the first '='.
            if (ended)
                return failed("<data> does not hold base64");
            bits = (bits << 6) | static_cast<std::uint32_t>(sextet);
            held += 6;
            // Six bits come in and eight go out. For "TWFu", T is 19 and W is 22, so bits is 19 *
            // 64 + 22 = 1238 with 12 held; 1238 >> 4 is 77, the byte 'M', and four bits wait for
            // the next character. Older bits drop off the top of the 32, and fewer than eight left
            // at the end are discarded.
            if (held >= 8) {
                held -= 8;
                bytes.push_back(static_cast<std::uint8_t>(bits >> held));
            }
        }
        return PlistValue(std::move(bytes));
    }

    // The character data of an element up to its end tag, with references and CDATA sections resolved.
    bool readText(std::string_view name, std::string& out)
    {
        out.clear();
        for (;;) {
            std::size_t lt = m_text.find('<', m_pos);
            if (lt == std::string_view::npos)
                return fail(element(name) + " is not closed");
            // Added before the markup is examined, so that text on both sides of a comment or
            // CDATA section is joined: a<!-- x -->b gives "ab".
            if (!appendCharacters(m_text.substr(m_pos, lt - m_pos), out))
                return false;
            m_pos = lt;
            std::string_view rest = m_text.substr(m_pos);
            if (rest.starts_with("<![CDATA[")) {
                std::size_t end = m_text.find("]]>", m_pos + 9);
                if (end == std::string_view::npos)
                    return fail("a CDATA section is not closed");
                // Copied as it stands, without appendCharacters, because references have no
                // meaning in a CDATA section: an &lt; in it stays four characters.
                out.append(m_text.substr(m_pos + 9, end - m_pos - 9));
                m_pos = end + 3;
            } else if (rest.starts_with("<!--")) {
                if (!skipPast("-->", "a comment is not closed"))
                    return false;
            } else if (rest.starts_with("</")) {
                Tag tag;
                if (!readTag(tag))
                    return false;
                // readTag has moved past the end tag already, so on a match the caller goes on
                // right behind the element.
                if (tag.name != name)
                    return fail(element(name) + " is closed by " + element(tag.name, true));
                return true;
            } else {
                return fail("an element inside " + element(name));
            }
        }
    }

    bool appendCharacters(std::string_view chunk, std::string& out)
    {
        for (;;) {
            const void* found = std::memchr(chunk.data(), '&', chunk.size());
            if (!found) {
                out.append(chunk);
                return true;
            }
            std::size_t amp = static_cast<const char*>(found) - chunk.data();
            out.append(chunk.substr(0, amp));
            std::size_t semicolon = chunk.find(';', amp);
            if (semicolon == std::string_view::npos)
                return fail("an unfinished character reference");
            std::string_view entity = chunk.substr(amp + 1, semicolon - amp - 1);
            if (!appendEntity(entity, out))
                return false;
            // Moves past the whole reference, so its result is never scanned again: &amp;lt; gives
            // the text "&lt;" and not '<'.
            chunk.remove_prefix(semicolon + 1);
        }
    }

    bool appendEntity(std::string_view entity, std::string& out)
    {
        static constexpr std::array<std::pair<std::string_view, char>, 5> named { { { "lt", '<' }, { "gt", '>' },
            { "amp", '&' }, { "quot", '"' }, { "apos", '\'' } } };
        for (const auto& [text, character] : named) {
            if (entity == text) {
                out += character;
                return true;
            }
        }
        if (entity.size() >= 2 && entity[0] == '#') {
            bool hex = entity[1] == 'x';
            // Both &#65; and &#x41; give 'A'. The x must be lower case; after an upper-case one
            // the decimal parse fails.
            std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // Surrogates and values above 0x10ffff are refused because UTF-8 cannot encode them,
            // which is what appendUtf8 relies on.
            if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() && code <= 0x10ffff
                && (code < 0xd800 || code >= 0xe000)) {
                appendUtf8(out, code);
                return true;
            }
        }
        return fail("an unknown character reference &" + std::string(entity.substr(0, 16)) + ";");
    }

    // At '<': the element's name, whether it closes, whether it is empty; attributes are skipped.
    bool readTag(Tag& tag)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != '<')
            return fail("expected an element");
        std::size_t at = m_pos + 1;
        tag.closing = at < m_text.size() && m_text[at] == '/';
        if (tag.closing)
            ++at;
        std::size_t nameStart = at;
        // Stopping at '/' lets <true/> yield the name "true" with no space before the slash.
        while (at < m_text.size() && !isSpace(m_text[at]) && m_text[at] != '>' && m_text[at] != '/')
            ++at;
        tag.name = m_text.substr(nameStart, at - nameStart);
        if (tag.name.empty())
            return fail("an element without a name");
        // Holds the quote character that opened an attribute value, so that a '>' inside the value
        // does not end the tag.
        char quote = 0;
        while (at < m_text.size() && (quote || m_text[at] != '>')) {
            if (quote && m_text[at] == quote)
                quote = 0;
            else if (!quote && (m_text[at] == '"' || m_text[at] == '\''))
                quote = m_text[at];
            ++at;
        }
        if (at >= m_text.size())
            return fail("the element " + element(tag.name) + " is not closed");
        // The name is not empty, so there is always a character before the '>' to look at.
        tag.empty = !tag.closing && m_text[at - 1] == '/';
        // m_pos moves only once the whole tag has been read, so a failure is reported at the tag's
        // '<'.
        m_pos = at + 1;
        return true;
    }

    // Whitespace, comments and processing instructions between elements.
    bool skipBetweenElements()
    {
        for (;;) {
            while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
                ++m_pos;
            std::string_view rest = m_text.substr(m_pos);
            if (rest.starts_with("<!--")) {
                if (!skipPast("-->", "a comment is not closed"))
                    return false;
            } else if (rest.starts_with("<?")) {
                if (!skipPast("?>", "a processing instruction is not closed"))
                    return false;
            } else if (!rest.empty() && rest.front() != '<') {
                // The end of the text is not a failure here; callers decide whether something
                // still had to follow.
                return fail("unexpected text between elements");
            } else {
                return true;
            }
        }
    }

    // The XML declaration, comments and the document type before the root element.
    bool skipProlog()
    {
        for (;;) {
            if (!skipBetweenElements())
                return false;
            if (!m_text.substr(m_pos).starts_with("<!DOCTYPE"))
                return true;
            // The document type may hold an internal subset in brackets; it is skipped, never applied.
            std::size_t at = m_pos + 9;
            char quote = 0;
            int brackets = 0;
            // A '>' ends the document type only outside quotes and brackets. In <!DOCTYPE plist
            // [<!ENTITY a "b">]> the first '>' stands inside the brackets and is passed over.
            while (at < m_text.size() && (quote || brackets > 0 || m_text[at] != '>')) {
                char c = m_text[at];
                if (quote && c == quote)
                    quote = 0;
                else if (!quote && (c == '"' || c == '\''))
                    quote = c;
                else if (!quote && c == '[')
                    ++brackets;
                else if (!quote && c == ']')
                    --brackets;
                ++at;
            }
            if (at >= m_text.size())
                return fail("the document type is not closed");
            m_pos = at + 1;
        }
    }

    bool skipPast(std::string_view end, const char* unclosed)
    {
        // The search starts behind the two opening characters, so in "<?>" the opening question
        // mark is not also taken for the closing one.
        std::size_t found = m_text.find(end, m_pos + 2);
        if (found == std::string_view::npos)
            return fail(unclosed);
        m_pos = found + end.size();
        return true;
    }

    bool fail(std::string why)
    {
        // Only the first reason is kept, as it lies closest to the cause. The position counts
        // bytes of the text given to this reader, which for UTF-16 input is the converted UTF-8.
        if (m_reason.empty())
            m_reason = std::move(why) + " (at byte " + std::to_string(m_pos) + ")";
        return false;
    }
    // Lets functions that answer an optional value record a reason and return in a single
    // statement.
    std::nullopt_t failed(std::string why)
    {
        fail(std::move(why));
        return std::nullopt;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string m_reason;
};

// ---- binary ----

constexpr std::size_t trailerSize = 32;
// BinaryReader uses only its length: objects and the offset table have to lie beyond these eight
// bytes.
constexpr std::string_view binaryMagic = "bplist00";

// The high four bits of an object's marker byte. The fixed underlying type makes it valid to cast
// any such value to Kind; the ones not listed are refused in readObject.
enum Kind : std::uint8_t {
    Simple = 0x0,
    Integer = 0x1,
    Real = 0x2,
    DateKind = 0x3,
    DataKind = 0x4,
    AsciiString = 0x5,
    Utf16String = 0x6,
    Utf8String = 0x7,
    Uid = 0x8,
    ArrayKind = 0xa,
    SetKind = 0xc,
    DictionaryKind = 0xd,
};

// The caller makes sure that size bytes are there. The bytes 01 02 give 258; with more than eight,
// the leading ones shift out and the last eight remain.
std::uint64_t bigEndian(const char* at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}

// One object of the file, as its marker and length describe it.
struct Object {
    Kind kind = Simple;
    std::uint8_t info = 0;   // the marker's low four bits
    std::uint64_t count = 0; // bytes, UTF-16 units, elements or entries, by kind
    std::size_t start = 0;   // where the content begins
};

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    std::optional<PlistValue> read(std::string& reason)
    {
        // The order is binding and the first failure stops it: the table layout comes from the
        // trailer, the walk needs every reference to be in range, and build would never end on a
        // graph with a cycle.
        if (!readTrailer() || !readObjects() || !checkGraph()) {
            reason = m_reason;
            return std::nullopt;
        }
        return build();
    }

private:
    bool readTrailer()
    {
        if (m_bytes.size() < binaryMagic.size() + 1 + trailerSize)
            return fail("the file is too short (damaged or truncated)");
        const char* trailer = m_bytes.data() + m_bytes.size() - trailerSize;
        m_offsetSize = static_cast<unsigned char>(trailer[6]);
        m_referenceSize = static_cast<unsigned char>(trailer[7]);
        m_count = bigEndian(trailer + 8, 8);
        m_top = bigEndian(trailer + 16, 8);
        std::uint64_t table = bigEndian(trailer + 24, 8);
        std::uint64_t end = m_bytes.size() - trailerSize;
        // The sizes are tested before the division, and table against end before the subtraction,
        // so nothing divides by zero or wraps. Dividing the room also avoids a product that could
        // overflow. The last test allows at most one object per byte before the table: with the
        // table at 20 that is 12, so the count is bounded by the file size before memory is set
        // aside for it.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_referenceSize < 1 || m_referenceSize > 8 || m_count == 0
            || m_top >= m_count || table < binaryMagic.size() || table > end || m_count > (end - table) / m_offsetSize
            || m_count > table - binaryMagic.size())
            return fail("the trailer is damaged (or the file is truncated)");
        m_table = static_cast<std::size_t>(table);
        return true;
    }

    // Every object's extent and references, checked against the file.
    bool readObjects()
    {
        m_objects.resize(static_cast<std::size_t>(m_count));
        for (std::uint64_t index = 0; index < m_count; ++index) {
            std::uint64_t offset = bigEndian(m_bytes.data() + m_table + index * m_offsetSize, m_offsetSize);
            Object& object = m_objects[static_cast<std::size_t>(index)];
            // Objects must begin between the header and the offset table. readObject gives no
            // reason of its own, so the message with the object's number is made here.
            if (offset < binaryMagic.size() || offset >= m_table || !readObject(offset, object))
                return fail("object " + std::to_string(index) + " is damaged or lies outside the file");
            if (isContainer(object)) {
                // Doubling cannot overflow, because readObject has already held the count to what
                // fits in the file.
                std::uint64_t references = object.kind == DictionaryKind ? 2 * object.count : object.count;
                for (std::uint64_t i = 0; i < references; ++i) {
                    if (reference(object, i) >= m_count)
                        return fail("object " + std::to_string(index) + " refers to an object that does not exist");
                }
                // The total goes into the limit that checkGraph sets on expansion.
                m_references += references;
            }
        }
        return true;
    }

    bool readObject(std::uint64_t offset, Object& object) const
    {
        std::size_t at = static_cast<std::size_t>(offset);
        auto marker = static_cast<unsigned char>(m_bytes[at++]);
        object.kind = static_cast<Kind>(marker >> 4);
        object.info = marker & 0x0f;
        std::uint64_t unit = 1; // bytes per counted item
        switch (object.kind) {
        // Only the two booleans are accepted, 0x8 for false and 0x9 for true.
        case Simple:
            if (object.info != 0x8 && object.info != 0x9)
                return false;
            object.count = 0;
            break;
        case Integer:
            if (object.info > 4)
                return false;
            // The low bits are an exponent: 0 to 4 mean 1, 2, 4, 8 or 16 bytes.
            object.count = std::uint64_t { 1 } << object.info;
            break;
        case Real:
            if (object.info != 2 && object.info != 3)
                return false;
            object.count = std::uint64_t { 1 } << object.info;
            break;
        case DateKind:
            if (object.info != 3)
                return false;
            object.count = 8;
            break;
        case Uid:
            object.count = object.info + 1u;
            break;
        case DataKind:
        case AsciiString:
        case Utf8String:
        case Utf16String:
        case ArrayKind:
        case SetKind:
        case DictionaryKind:
            if (!readCount(at, object))
                return false;
            // Turns the count into bytes for the room check: two for a UTF-16 unit, a key and a
            // value reference for a dictionary entry, one reference for an element of an array or
            // set.
            unit = object.kind == Utf16String   ? 2
                : object.kind == DictionaryKind ? 2 * m_referenceSize
                : isContainer(object)           ? m_referenceSize
                                                : 1;
            break;
        default:
            return false;
        }
        object.start = at;
        std::uint64_t room = m_table - at;
        // The division matters, as a product could wrap: a count of 2^63 with two bytes each would
        // come out as 0 and seem to fit. Content has to end before the offset table, and later
        // reads rely on that without testing again.
        return object.count <= room / unit;
    }

    // A length of 15 or more follows the marker as an integer object.
    bool readCount(std::size_t& at, Object& object) const
    {
        // Lengths up to 14 sit in the marker itself. The bytes 5f 10 14 describe an ASCII text
        // whose length follows as a one-byte integer, 0x14 or 20 bytes; `at` ends up behind it,
        // where the content starts.
        if (object.info != 0x0f) {
            object.count = object.info;
            return true;
        }
        if (at >= m_table)
            return false;
        auto marker = static_cast<unsigned char>(m_bytes[at++]);
        if ((marker >> 4) != Integer || (marker & 0x0f) > 3)
            return false;
        std::size_t size = std::size_t { 1 } << (marker & 0x0f);
        if (size > m_table - at)
            return false;
        object.count = bigEndian(m_bytes.data() + at, size);
        at += size;
        return true;
    }

    static bool isContainer(const Object& object)
    {
        return object.kind == ArrayKind || object.kind == SetKind || object.kind == DictionaryKind;
    }

    static bool isText(const Object& object)
    {
        return object.kind == AsciiString || object.kind == Utf16String || object.kind == Utf8String;
    }

    // The i-th reference of a container; a dictionary's keys come first, then its values.
    std::uint64_t reference(const Object& object, std::uint64_t i) const
    {
        // Valid only for an i below the container's number of references, which readObject has
        // shown to lie inside the file.
        return bigEndian(m_bytes.data() + object.start + i * m_referenceSize, m_referenceSize);
    }

    // One walk over what the top object reaches, with its own list instead of recursion: no object contains
    // itself, dictionary keys are texts, nesting stays within maxDepth, and the tree the graph stands for
    // (an object counted once for every reference that reaches it) stays within expansionFactor values per
    // object and reference of the file.
    bool checkGraph()
    {
        // Open marks the objects on the path from the top to the current one; Done marks those
        // whose whole subtree has been counted.
        enum : std::uint8_t { Unseen, Open, Done };
        std::vector<std::uint8_t> state(m_objects.size(), Unseen);
        // Each object starts by counting itself; its children add their sizes as they finish.
        std::vector<std::uint64_t> treeSize(m_objects.size(), 1);
        const std::uint64_t limit = expansionFactor * (m_count + m_references);
        struct Step {
            std::uint64_t object;
            std::uint64_t next; // the next reference to follow
        };
        // The walk starts at the top object, so objects nothing refers to stay Unseen and have no
        // effect on the outcome.
        std::vector<Step> path { { m_top, 0 } };
        state[static_cast<std::size_t>(m_top)] = Open;
        while (!path.empty()) {
            Step& step = path.back();
            const Object& object = m_objects[static_cast<std::size_t>(step.object)];
            std::uint64_t references = !isContainer(object) ? 0
                : object.kind == DictionaryKind             ? 2 * object.count
                                                            : object.count;
            if (step.next == references) {
                state[static_cast<std::size_t>(step.object)] = Done;
                // Copied before the pop, after which the last step on the path is the parent.
                std::uint64_t size = treeSize[static_cast<std::size_t>(step.object)];
                path.pop_back();
                if (!path.empty()) {
                    std::uint64_t& parent = treeSize[static_cast<std::size_t>(path.back().object)];
                    // Capped just above the limit, so that repeated sharing cannot overflow the
                    // sum before it is noticed.
                    parent = std::min(parent + size, limit + 1);
                    if (parent > limit)
                        return fail("its shared objects expand to more than " + std::to_string(expansionFactor)
                            + " values per object and reference of the file");
                }
                continue;
            }
            std::uint64_t child = reference(object, step.next);
            bool isKey = object.kind == DictionaryKind && step.next < object.count;
            // Advanced before anything is pushed, because a push can move the steps and leave this
            // reference dangling. The parent then resumes at its next reference.
            ++step.next;
            // build depends on this: it takes the string of every key without testing for null.
            if (isKey && !isText(m_objects[static_cast<std::size_t>(child)]))
                return fail("a dictionary key is not a text");
            auto& childState = state[static_cast<std::size_t>(child)];
            // An open object is an ancestor of the current one or that object itself, so this
            // reference closes a cycle.
            if (childState == Open)
                return fail("an object contains itself");
            // A finished object is not walked again, only its size is added, so the work grows
            // with the references and not with the expanded tree. If A refers twice to B and B
            // twice to a scalar C, B counts 1 + 1 + 1 = 3 and A counts 1 + 3 + 3 = 7.
            if (childState == Done) {
                std::uint64_t& size = treeSize[static_cast<std::size_t>(step.object)];
                size = std::min(size + treeSize[static_cast<std::size_t>(child)], limit + 1);
                if (size > limit)
                    return fail("its shared objects expand to more than " + std::to_string(expansionFactor)
                        + " values per object and reference of the file");
                continue;
            }
            if (isContainer(m_objects[static_cast<std::size_t>(child)]) && path.size() >= maxDepth)
                return fail(depthReason);
            childState = Open;
            path.push_back({ child, 0 });
        }
        return true;
    }

    // The value tree, built without recursion once the graph has passed the checks.
    PlistValue build() const
    {
        struct Building {
            // Points into m_objects, which no longer changes once building begins.
            const Object* object;
            PlistValue value;
            // Counts elements or entries, not references, so a dictionary entry advances it by
            // one.
            std::uint64_t next = 0;
        };
        std::vector<Building> open;
        // Answers a scalar at once. A container is pushed on the open list instead and the answer
        // is empty, which tells the caller to fill it first. Sets become arrays.
        auto start = [&](std::uint64_t index) -> std::optional<PlistValue> {
            const Object& object = m_objects[static_cast<std::size_t>(index)];
            if (!isContainer(object))
                return scalar(object);
            PlistValue container = object.kind == DictionaryKind ? PlistValue(PlistValue::Dictionary {})
                                                                 : PlistValue(PlistValue::Array {});
            if (PlistValue::Array* items = container.array())
                items->reserve(static_cast<std::size_t>(object.count));
            open.push_back({ &object, std::move(container) });
            return std::nullopt;
        };
        std::optional<PlistValue> root = start(m_top);
        while (!open.empty()) {
            Building& current = open.back();
            const Object& object = *current.object;
            if (current.next == object.count) {
                PlistValue done = std::move(current.value);
                open.pop_back();
                if (open.empty())
                    return done;
                // The finished container goes into its parent, which is the last one on the list
                // after the pop.
                attach(open.back(), std::move(done));
                continue;
            }
            // Picks the value half of a dictionary's references. With three entries, the keys are
            // references 0 to 2 and the values 3 to 5, so entry 1 takes its value from reference
            // 4.
            std::uint64_t element
                = reference(object, object.kind == DictionaryKind ? object.count + current.next : current.next);
            // start may push and so invalidate `current`, which is why the loop does not use it
            // after this call and takes open.back() again.
            if (std::optional<PlistValue> leaf = start(element))
                attach(open.back(), std::move(*leaf));
        }
        // Only a scalar root gets this far; a container root is returned from inside the loop.
        return root ? std::move(*root) : PlistValue();
    }

    // A template because the Building type is local to build and cannot be named in this
    // signature.
    template<typename Building>
    void attach(Building& into, PlistValue value) const
    {
        // The position advances only when the value is attached. While a nested container is being
        // filled, its parent still stands at that entry, so the right key is found here
        // afterwards.
        std::uint64_t index = into.next++;
        if (PlistValue::Dictionary* entries = into.value.dictionary()) {
            const Object& key = m_objects[static_cast<std::size_t>(reference(*into.object, index))];
            // The first of duplicate keys wins.
            entries->try_emplace(*scalar(key).string(), std::move(value));
        } else {
            into.value.array()->push_back(std::move(value));
        }
    }

    // Reads without bounds tests, relying on readObject having placed the whole content before the
    // offset table.
    PlistValue scalar(const Object& object) const
    {
        const char* content = m_bytes.data() + object.start;
        auto size = static_cast<std::size_t>(object.count);
        switch (object.kind) {
        case Simple:
            return PlistValue(object.info == 0x9);
        case Integer: {
            // 1, 2 and 4 bytes are unsigned, 8 bytes signed; 16 bytes keep their low 8 bytes.
            std::uint64_t value = bigEndian(content + (size > 8 ? size - 8 : 0), std::min<std::size_t>(size, 8));
            return PlistValue(static_cast<std::int64_t>(value));
        }
        case Real:
            // A four-byte real is a float whose bits are widened to double, which loses nothing.
            if (size == 4)
                return PlistValue(
                    static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(content, 4)))));
            return PlistValue(std::bit_cast<double>(bigEndian(content, 8)));
        case DateKind:
            // The stored number already counts seconds from the reference date that Date uses, so
            // it needs no conversion.
            return PlistValue(PlistValue::Date { std::bit_cast<double>(bigEndian(content, 8)) });
        case Uid:
            // Becomes a plain integer, so the value no longer shows that it was a Uid. Of more
            // than eight bytes, the last eight are kept.
            return PlistValue(static_cast<std::int64_t>(bigEndian(content, size)));
        case DataKind: {
            const auto* begin = reinterpret_cast<const std::uint8_t*>(content);
            return PlistValue(PlistValue::Data(begin, begin + size));
        }
        case AsciiString:
        case Utf8String:
            // The bytes are copied unchanged, as ASCII is already UTF-8.
            return PlistValue(std::string(content, size));
        case Utf16String:
            // The count is in UTF-16 units, so the content is twice as many bytes; the binary
            // format stores them high byte first.
            return PlistValue(utf16ToUtf8(std::string_view(content, 2 * size), true));
        default:
            // Not reached by the calls in this class: start keeps containers away, attach passes
            // only texts, and readObject refuses all other kinds.
            return PlistValue();
        }
    }

    bool fail(std::string why)
    {
        m_reason = std::move(why);
        return false;
    }

    std::string_view m_bytes;
    std::size_t m_offsetSize = 0;
    std::size_t m_referenceSize = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_top = 0;
    // Serves both as the start of the offset table and as the end of the area where objects may
    // lie.
    std::size_t m_table = 0;
    std::uint64_t m_references = 0;
    std::vector<Object> m_objects;
    std::string m_reason;
};

} // namespace

// The view is a copy, so cutting off a byte-order mark does not change the caller's. UTF-8 input
// is read in place, without a converted copy.
std::optional<PlistValue> readXml(std::string_view bytes, std::string& reason)
{
    XmlEncoding encoding = detectEncoding(bytes);
    if (encoding == XmlEncoding::Utf8)
        return XmlReader(bytes).read(reason);
    // Kept in a named variable because XmlReader only views it; the values it returns own their
    // texts and outlive it.
    std::string text = utf16ToUtf8(bytes, encoding == XmlEncoding::Utf16BigEndian);
    return XmlReader(text).read(reason);
}

std::optional<PlistValue> readBinary(std::string_view bytes, std::string& reason)
{
    return BinaryReader(bytes).read(reason);
}

} // namespace kit::plist_reading
