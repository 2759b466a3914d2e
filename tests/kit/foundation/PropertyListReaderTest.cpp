// The property-list reader on hostile input and on texts stored in unusual ways.
#include "kit/foundation/PropertyListReader.h"
#include "kit/foundation/PropertyList.h"

#include "tests/support/PropertyListFixtures.h"
#include "tests/support/TestFolder.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kit::PlistValue;
using kit::plist_reading::maxDepth;
using namespace testing_support;

// Written as bytes because the zero-width non-joiner (e2 80 8c) cannot be seen in an editor.
const std::string kurdishWithZwnj
    = "\xda\x95\xd9\x88\xd9\x88\xdb\x95\xda\xa9\xe2\x80\x8c\xd9\x86\xd8\xa7\xd8\xb3\xdb\x8c";
const std::string emoji = "\xf0\x9f\x98\x80";

// The value that nested arrays around "x" stand for.
PlistValue nested(std::size_t depth)
{
    // A depth of 0 gives the text itself, without an array.
    PlistValue value = "x";
    for (std::size_t i = 0; i < depth; ++i) {
        PlistValue::Array around; // not a braced list, which would copy the whole value each time
        around.push_back(std::move(value));
        // Both moves hand the inner value on without copying it, which keeps a million levels
        // affordable.
        value = std::move(around);
    }
    return value;
}

// The value of binaryExpansionBomb(levels): each array holds two copies of the next.
PlistValue doubled(std::size_t levels)
{
    PlistValue value = "x";
    // Here the copies are real, so the tree doubles with each level: 5 levels hold 2^6 - 1 = 63
    // values. Use it for small counts, unlike nested.
    for (std::size_t i = 0; i < levels; ++i)
        value = PlistValue::Array { value, value };
    return value;
}

// Globals in one file are built from top to bottom, so the two texts used here must stay above
// this line.
const std::string textsXml = xmlGlossary({ { "Atom", kurdishWithZwnj, "a < b & " + emoji, "https://x/a.png" } });
const PlistValue texts = PlistValue::Array { PlistValue::Dictionary { { "english", "Atom" },
    { "kurdi", kurdishWithZwnj }, { "textDetail", "a < b & " + emoji }, { "webImage", "https://x/a.png" } } };

// A row either has a value or a reason. A row without a value needs the reason, because the test
// searches the message for it and a null pointer would be undefined there.
struct ReaderCase {
    const char* name;
    std::string bytes;
    std::optional<PlistValue> value; // what a readable file reads as
    const char* reason = nullptr;    // what the refusal says, for a file that is refused
};

void PrintTo(const ReaderCase& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<ReaderCase>& readerCases()
{
    // Limits come in pairs, one row that just fits and one a step beyond. For shared objects, 64
    // values for 6 objects and 10 references is four for each. Six levels have 7 objects and 12
    // references, so 76 values would be allowed, but the tree needs 127. The thousand references
    // to one text pass because they expand to about as many values as there are references.
    static const std::vector<ReaderCase> rows = {
        { "XML at the nesting limit", xmlNestedArrays(maxDepth), nested(maxDepth) },
        { "XML one level deeper", xmlNestedArrays(maxDepth + 1), std::nullopt, "nest deeper than 256 levels" },
        { "XML nested 200000 deep", xmlNestedArrays(200'000), std::nullopt, "nest deeper than 256 levels" },
        { "binary at the nesting limit", binaryNestedArrays(maxDepth), nested(maxDepth) },
        { "binary one level deeper", binaryNestedArrays(maxDepth + 1), std::nullopt, "nest deeper than 256 levels" },
        { "binary nested 60000 deep", binaryNestedArrays(60'000), std::nullopt, "nest deeper than 256 levels" },
        { "binary nested 100000 deep", binaryNestedArrays(100'000), std::nullopt, "nest deeper than 256 levels" },
        // 6 objects and 10 references allow 64 values; the tree holds 63, one level more 127.
        { "binary sharing at the limit", binaryExpansionBomb(5), doubled(5) },
        { "binary sharing one level more", binaryExpansionBomb(6), std::nullopt, "expand to more than 4 values" },
        { "binary bomb 40 levels", binaryExpansionBomb(40), std::nullopt, "expand to more than 4 values" },
        { "binary bomb 60 levels", binaryExpansionBomb(60), std::nullopt, "expand to more than 4 values" },
        { "one text under many references",
            binaryPropertyList({ binaryArray(std::vector<std::uint64_t>(1000, 1)), binaryString("same") }),
            PlistValue(PlistValue::Array(1000, "same")) },
        { "an array that holds itself", binaryPropertyList({ binaryArray({ 1 }), binaryArray({ 0 }) }), std::nullopt,
            "contains itself" },
        { "a dictionary key that is no text",
            binaryPropertyList({ binaryDictionary({ { 1, 2 } }), binaryArray({}), binaryString("v") }), std::nullopt,
            "key is not a text" },
        { "a reference past the last object", binaryPropertyList({ binaryArray({ 7 }) }), std::nullopt,
            "does not exist" },
        { "a binary text with a NUL",
            binaryPropertyList({ binaryArray({ 1 }), binaryString(std::string("a\0b\0", 4)) }),
            PlistValue::Array { std::string("a\0b\0", 4) } },
        { "XML with a UTF-8 byte-order mark", withUtf8ByteOrderMark(textsXml), texts },
        { "XML in UTF-16 little-endian", asUtf16(textsXml, false, true), texts },
        { "XML in UTF-16 big-endian", asUtf16(textsXml, true, true), texts },
        { "XML in UTF-16 without a byte-order mark", asUtf16(textsXml, true, false), texts },
    };
    // The rows live as long as the program, so the reference stays good.
    return rows;
}

class PropertyListReader : public ::testing::TestWithParam<ReaderCase> { };

// The file is written as raw bytes and read by path, so the reader has to find out the format and
// text encoding for itself.
TEST_P(PropertyListReader, ReadsWhatIsSoundAndRefusesTheRestWithTheReason)
{
    const ReaderCase& row = GetParam();
    TestFolder folder("reader");
    std::string path = folder.file("case.plist");
    writeBytes(path, row.bytes);
    kit::PlistReadResult read = kit::readPropertyListFile(path);
    if (row.value) {
        // Stops here on a refusal, as the next line would read an empty optional.
        ASSERT_TRUE(read.value) << read.error.message;
        EXPECT_EQ(*read.value, *row.value);
        return;
    }
    EXPECT_FALSE(read.value);
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // message begins with the path.
    EXPECT_EQ(read.error.message.rfind(path + ": ", 0), 0u) << read.error.message;
    EXPECT_NE(read.error.message.find(row.reason), std::string::npos) << read.error.message;
}

// GoogleTest takes letters, digits and underscores in test names and wants them distinct, so the
// row names go through gtestName.
INSTANTIATE_TEST_SUITE_P(Files, PropertyListReader, ::testing::ValuesIn(readerCases()),
    [](const auto& row) { return gtestName(row.param.name); });

// The binary bomb stays small: it is the expansion, not the file, that the reader refuses.
TEST(PropertyListReaderLimits, TheBombIsAFewHundredBytes)
{
    // A level adds a few bytes to the file but doubles the expansion: 40 levels stand for 2^41 - 1
    // values.
    EXPECT_LT(binaryExpansionBomb(40).size(), 300u);
    EXPECT_LT(binaryExpansionBomb(60).size(), 400u);
}

// A value nested far deeper than any file may be is freed without exhausting the stack.
TEST(PropertyListReaderLimits, ADeepValueIsFreedWithoutRecursion)
{
    PlistValue value = nested(1'000'000);
    PlistValue dictionaries = "x";
    // Dictionaries get a chain of their own, since freeing nested arrays does not show that nested
    // dictionaries are freed as well.
    for (int i = 0; i < 1'000'000; ++i) {
        PlistValue::Dictionary around;
        // Moved in and out again, for the same reason as in nested: a copy would walk the whole
        // chain at each step.
        around.emplace("k", std::move(dictionaries));
        dictionaries = std::move(around);
    }
    // The assignment frees a million levels at once. A destructor that called itself for each
    // level would overflow the stack here and end the program.
    value = PlistValue();
    dictionaries = PlistValue();
    // The real check is that the program gets this far; a default value is a text.
    EXPECT_TRUE(value.isString());
}

} // namespace
