/*
 * Builds property lists as byte strings, in binary and XML form. In the binary form a reference is
 * an index into the vector of objects, so callers must push objects in just the positions that the
 * references name. binaryPropertyList then joins the objects, the table of their offsets and the
 * trailer. One UTF-8 to UTF-16 conversion serves both the binary texts and the re-encoded XML.
 */
#include "tests/support/PropertyListFixtures.h"

#include <utility>

namespace testing_support {
namespace {

void appendBigEndian(std::string& out, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = size; i-- > 0;)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A marker with its count: in the low four bits, or 0xf and an integer object after it.
std::string marker(unsigned kind, std::uint64_t count)
{
    std::string head;
    // Three array elements give the single byte 0xa3; a 20-byte ASCII text gives 0x5f, 0x13 and
    // then 20 in eight bytes. The value 15 itself means that the count follows.
    if (count < 15) {
        head += static_cast<char>((kind << 4) | count);
        return head;
    }
    head += static_cast<char>((kind << 4) | 0xf);
    head += static_cast<char>(0x13); // an 8-byte integer
    appendBigEndian(head, count, 8);
    return head;
}

// The smallest of 1, 2, 4 and 8 bytes that holds the value: 255 takes 1, 256 takes 2, 70000 takes
// 4. Testing size < 8 first avoids a shift by 64 bits, which is undefined.
std::size_t bytesFor(std::uint64_t largest)
{
    std::size_t size = 1;
    while (size < 8 && largest >> (8 * size) != 0)
        size *= 2;
    return size;
}

// UTF-8 to UTF-16 code units; the fixtures' texts are valid UTF-8.
std::u16string utf16(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        std::size_t length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0xc3 0xa9 gives 3, then 3 * 64 + 0x29 =
        // 0xe9.
        char32_t code = length == 1 ? byte : byte & (0xff >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        i += length;
        if (code >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xf600, which gives 0xd83d
            // and 0xde00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xd800 + (code >> 10));
            out += static_cast<char16_t>(0xdc00 + (code & 0x3ff));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

const char* const glossaryKeys[] = { "english", "kurdi", "textDetail", "webImage" };

} // namespace

BinaryObject binaryArray(std::vector<std::uint64_t> elements)
{
    // Braces evaluate from left to right, so the size is read before the vector is moved.
    return { marker(0xa, elements.size()), std::move(elements) };
}

// The count is that of pairs, not of references: { 1, 6 } and { 2, 7 } give count 2 and references
// 1, 2, 6, 7.
BinaryObject binaryDictionary(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries)
{
    BinaryObject object { marker(0xd, entries.size()), {} };
    for (const auto& entry : entries)
        object.references.push_back(entry.first);
    for (const auto& entry : entries)
        object.references.push_back(entry.second);
    return object;
}

BinaryObject binaryString(std::string_view utf8)
{
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return { marker(0x5, utf8.size()) + std::string(utf8), {} };
    // The count is in 16-bit units, not bytes or characters, so a surrogate pair counts as two.
    std::u16string units = utf16(utf8);
    BinaryObject object { marker(0x6, units.size()), {} };
    for (char16_t unit : units)
        appendBigEndian(object.head, unit, 2);
    return object;
}

std::string binaryPropertyList(const std::vector<BinaryObject>& objects)
{
    std::size_t referenceSize = bytesFor(objects.size());
    std::string file = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const BinaryObject& object : objects) {
        offsets.push_back(file.size());
        file += object.head;
        for (std::uint64_t reference : object.references)
            appendBigEndian(file, reference, referenceSize);
    }
    // The table starts after every object, so a size that fits this position fits each offset in
    // it.
    std::uint64_t table = file.size();
    std::size_t offsetSize = bytesFor(table);
    for (std::uint64_t offset : offsets)
        appendBigEndian(file, offset, offsetSize);
    // The trailer is 32 bytes: six zeros, the two sizes, then three 8-byte numbers.
    file += std::string(6, '\0');
    file += static_cast<char>(offsetSize);
    file += static_cast<char>(referenceSize);
    appendBigEndian(file, objects.size(), 8);
    appendBigEndian(file, 0, 8); // the top object
    appendBigEndian(file, table, 8);
    return file;
}

std::string xmlNestedArrays(std::size_t depth)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    xml.reserve(xml.size() + depth * 15 + 40);
    for (std::size_t i = 0; i < depth; ++i)
        xml += "<array>";
    xml += "<string>x</string>";
    for (std::size_t i = 0; i < depth; ++i)
        xml += "</array>";
    return xml + "\n</plist>\n";
}

std::string binaryNestedArrays(std::size_t depth)
{
    std::vector<BinaryObject> objects;
    // Object i holds object i + 1, the last being the text; depth 0 leaves the text as the top
    // object.
    for (std::uint64_t i = 0; i < depth; ++i)
        objects.push_back(binaryArray({ i + 1 }));
    objects.push_back(binaryString("x"));
    return binaryPropertyList(objects);
}

std::string binaryExpansionBomb(std::size_t levels)
{
    std::vector<BinaryObject> objects;
    // Three levels make 4 objects that expand to 8 texts.
    for (std::uint64_t i = 0; i < levels; ++i)
        objects.push_back(binaryArray({ i + 1, i + 1 }));
    objects.push_back(binaryString("x"));
    return binaryPropertyList(objects);
}

std::string xmlGlossary(const std::vector<GlossaryTexts>& entries)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<array>\n";
    for (const GlossaryTexts& texts : entries) {
        xml += "\t<dict>\n";
        for (std::size_t i = 0; i < texts.size(); ++i)
            xml += std::string("\t\t<key>") + glossaryKeys[i] + "</key>\n\t\t<string>" + escaped(texts[i])
                + "</string>\n";
        xml += "\t</dict>\n";
    }
    return xml + "</array>\n</plist>\n";
}

std::string binaryGlossary(const std::vector<GlossaryTexts>& entries)
{
    // The root, the four keys, then each entry's dictionary and texts.
    std::vector<BinaryObject> objects(1);
    for (const char* key : glossaryKeys)
        objects.push_back(binaryString(key));
    std::vector<std::uint64_t> elements;
    for (const GlossaryTexts& texts : entries) {
        // The dictionary takes the next index and its texts the four after it: 5 and 6 to 9 for
        // the first entry, 10 and 11 to 14 for the second.
        std::uint64_t first = objects.size() + 1;
        elements.push_back(objects.size());
        objects.push_back(binaryDictionary({ { 1, first }, { 2, first + 1 }, { 3, first + 2 }, { 4, first + 3 } }));
        for (const std::string& text : texts)
            objects.push_back(binaryString(text));
    }
    // Slot 0 was reserved because the top object comes first, yet its elements are known only now.
    objects[0] = binaryArray(std::move(elements));
    return binaryPropertyList(objects);
}

std::string withUtf8ByteOrderMark(const std::string& xml)
{
    return "\xef\xbb\xbf" + xml;
}

std::string asUtf16(const std::string& xml, bool bigEndian, bool mark)
{
    std::string declared = xml;
    const std::string utf8Declaration = "encoding=\"UTF-8\"";
    if (auto at = declared.find(utf8Declaration); at != std::string::npos)
        declared.replace(at, utf8Declaration.size(), "encoding=\"UTF-16\"");
    // The mark passes through the same byte order as the text, giving fe ff or ff fe.
    std::u16string units = (mark ? std::u16string(1, u'\xfeff') : std::u16string()) + utf16(declared);
    std::string bytes;
    for (char16_t unit : units) {
        char high = static_cast<char>(unit >> 8);
        char low = static_cast<char>(unit & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace testing_support
