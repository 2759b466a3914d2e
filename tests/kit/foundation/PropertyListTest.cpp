/*
 * Checks writing and reading property lists in both the XML and the binary form. Values are
 * written and read back, in memory and through files, and must come out equal; input that the
 * writer did not make, sound or broken, covers what a round trip cannot show. Reads give a result
 * that holds either a value or an error message, so tests check the value before using it. Further
 * tests cover the state of the folder after a write, typed access to values, and reading a root
 * array one element at a time through a callback.
 */
#include "kit/foundation/PropertyList.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFolder.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kit::PlistFormat;
using kit::PlistValue;
using testing_support::gtestName;
using testing_support::readBytes;
using testing_support::TestFolder;
using testing_support::writeBytes;

// Texts as bytes, so that invisible characters cannot go missing in an editor.
const std::string arabicWithZwnj
    = "\xda\x95\xd9\x88\xd9\x88\xdb\x95\xda\xa9\xe2\x80\x8c\xd9\x86\xd8\xa7\xd8\xb3\xdb\x8c";
// Its four emoji lie above U+FFFF and so need surrogate pairs in UTF-16, while the joiner between
// the second and third is a single unit.
const std::string emojiText = "\xf0\x9f\x98\x80 \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x94\xac \xf0\x9f\x8c\x8d";

// Used as the last part of a test name, which keeps the two runs of one row apart.
const char* formatName(PlistFormat format)
{
    return format == PlistFormat::Xml ? "xml" : "binary";
}

struct RoundTripCase {
    const char* name;
    PlistValue value;
};

// Shows the row by name in test output, in place of its raw bytes.
void PrintTo(const RoundTripCase& row, std::ostream* out)
{
    *out << row.name;
}

// One list for both formats, so a row has to hold a value that XML can keep exactly too. That is
// why its dates are whole seconds; fractions have a test of their own.
const std::vector<RoundTripCase>& roundTripCases()
{
    // The numbers sit at the edges: 6'000'000'000 does not fit in 32 bits, the two limits fill 64,
    // and 0.1 has no exact binary form, so its text must carry enough digits to give the same
    // double again. Dates count seconds from the start of 2001: -978307200 is the start of 1970,
    // and 599529600 the start of 2020.
    static const std::vector<RoundTripCase> cases = {
        { "empty string", "" },
        { "ASCII text", "photosynthesis" },
        { "markup characters", "<key>&amp; \"quoted\" 'single' </plist>" },
        { "surrounding whitespace kept", "  two spaces, a tab\tand a line break\n" },
        { "Arabic with ZWNJ", arabicWithZwnj },
        { "emoji", emojiText },
        { "Kurdish and English mixed", "DNA " + arabicWithZwnj + " (cell)" },
        { "zero", 0 },
        { "negative integer", -42 },
        { "large integer", std::int64_t { 6'000'000'000 } },
        { "largest integer", std::numeric_limits<std::int64_t>::max() },
        { "smallest integer", std::numeric_limits<std::int64_t>::min() },
        { "real", 0.1 },
        { "negative real", -2.5 },
        { "huge real", 1e300 },
        { "true", true },
        { "false", false },
        { "date", PlistValue::Date { 599529600 } },
        { "date before 2001", PlistValue::Date { -978307200 } },
        { "data", PlistValue::Data { 0x00, 0xff, 0x10, 0x80 } },
        { "empty data", PlistValue::Data {} },
        { "empty array", PlistValue::Array {} },
        { "empty dictionary", PlistValue::Dictionary {} },
        { "Unicode dictionary keys", PlistValue::Dictionary { { arabicWithZwnj, 1 }, { emojiText, "x" } } },
        { "nested",
            PlistValue::Array {
                PlistValue::Dictionary {
                    { "english", "Biology" },
                    { "kurdi", arabicWithZwnj },
                    { "tags", PlistValue::Array { "a", 2, true, PlistValue::Array {} } },
                },
                PlistValue::Dictionary { { "inner", PlistValue::Dictionary { { "deep", emojiText } } } },
                -1,
            } },
    };
    return cases;
}

class PropertyListRoundTrip : public ::testing::TestWithParam<std::tuple<RoundTripCase, PlistFormat>> { };

TEST_P(PropertyListRoundTrip, ReadsBackWhatItWrote)
{
    const auto& [row, format] = GetParam();
    std::string bytes = kit::writePropertyList(row.value, format);
    ASSERT_FALSE(bytes.empty());
    // Asks whether the output begins with the mark of its format, so a writer that ignored the
    // format would not pass by reading its own output.
    EXPECT_EQ(bytes.rfind(format == PlistFormat::Binary ? "bplist00" : "<?xml", 0), 0u);

    kit::PlistReadResult read = kit::readPropertyList(bytes);
    ASSERT_TRUE(read.value) << read.error.message;
    // The type is compared by itself, so the result does not rest on how equality treats, say, 1
    // against true or 1.0.
    EXPECT_EQ(read.value->type(), row.value.type());
    EXPECT_EQ(*read.value, row.value);
}

// Repeats the rows through a path, which adds the file writing and file reading around the same
// encoding.
TEST_P(PropertyListRoundTrip, ThroughAFile)
{
    const auto& [row, format] = GetParam();
    TestFolder folder("plist");
    std::string path = folder.file("value.plist");
    ASSERT_TRUE(kit::writePropertyListFile(row.value, path, format));
    kit::PlistReadResult read = kit::readPropertyListFile(path);
    ASSERT_TRUE(read.value) << read.error.message;
    EXPECT_EQ(*read.value, row.value);
}

// Pairs the rows with both formats; the format suffix makes the names distinct, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(BothEncodings, PropertyListRoundTrip,
    ::testing::Combine(::testing::ValuesIn(roundTripCases()), ::testing::Values(PlistFormat::Xml, PlistFormat::Binary)),
    [](const auto& row) { return gtestName(std::get<0>(row.param).name) + "_" + formatName(std::get<1>(row.param)); });

// Texts survive byte for byte, not just as equal values: binary property lists store non-ASCII text as UTF-16.
TEST(PropertyListText, BinaryStoresNonAsciiAsUtf16AndReadsIdenticalUtf8)
{
    // Looks at the encoded bytes as well as the result: a writer that stored UTF-8 by mistake
    // could still read its own output back.
    std::string bytes = kit::writePropertyList(PlistValue::Array { arabicWithZwnj, emojiText }, PlistFormat::Binary);
    // U+200C in big-endian UTF-16, and the surrogate pair of U+1F600.
    EXPECT_NE(bytes.find(std::string("\x20\x0c", 2)), std::string::npos);
    // The length is given because the last byte is NUL. U+1F600 less 0x10000 is 0xF600; its upper
    // ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
    EXPECT_NE(bytes.find(std::string("\xd8\x3d\xde\x00", 4)), std::string::npos);

    auto read = kit::readPropertyList(bytes);
    // string() and array() answer with pointers, null for another type, so they are tested before
    // they are followed.
    ASSERT_TRUE(read.value && read.value->array());
    ASSERT_EQ(read.value->array()->size(), 2u);
    EXPECT_EQ(*(*read.value->array())[0].string(), arabicWithZwnj);
    EXPECT_EQ(*(*read.value->array())[1].string(), emojiText);
}

// Binary dates keep fractions of a second, also before 2001; XML dates hold whole seconds.
TEST(PropertyListDates, FractionsOfASecond)
{
    // The fractions are quarters and halves, which a double holds exactly, so the binary
    // comparison below has no rounding to allow for.
    const struct {
        const char* name;
        double seconds;
    } rows[] = { { "after 2001", 700000000.25 }, { "before 2001", -999.5 }, { "long before 2001", -86400.75 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlistValue date = PlistValue::Date { row.seconds };
        auto binary = kit::readPropertyList(kit::writePropertyList(date, PlistFormat::Binary));
        ASSERT_TRUE(binary.value && binary.value->date());
        // A negative time must keep its fraction on the right side: -999.5 may not become -998.5
        // or -1000.5.
        EXPECT_DOUBLE_EQ(binary.value->date()->secondsSinceReferenceDate, row.seconds);

        auto xml = kit::readPropertyList(kit::writePropertyList(date, PlistFormat::Xml));
        ASSERT_TRUE(xml.value && xml.value->date());
        // A tolerance of one second accepts rounding in either direction: 700000000.25 may come
        // back as 700000000 or 700000001.
        EXPECT_NEAR(xml.value->date()->secondsSinceReferenceDate, row.seconds, 1.0);
    }
}

// A binary property list written by another implementation (Python's plistlib, which follows Apple's
// writer): UTF-16 texts with a ZWNJ and surrogate pairs, a negative and a 64-bit integer, a date, data.
const char* const foreignBinaryHex
    = "62706c6973743030d90102030405060708090a0b0c0d0e0f1017185362696755627974657355636f756e7455656d6f6a6957"
      "656e676c697368556b75726469546c69737455726174696f547768656e130000000165a0bc004300ff1013ffffffffffffff"
      "f968d83ddc69200dd83ddd2c0020d83cdf0d5742696f6c6f67796f10120632062706460633062a200c06cc002006a906c606"
      "4506d506b5062706cc06d5062a06cca4111213140908556173636969d11516566e65737465646906950648064806d506a906"
      "460627063306cc233fd00000000000003341c1de0c40000000081b1f252b31393f444a4f585c65767ea5aaabacb2b5bccfd8"
      "00000000000001010000000000000019000000000000000000000000000000e1";

// Turns two hex digits into one byte, so "1f" becomes 31. The input must be hex digits, as stoi
// throws when it finds no number.
std::string fromHex(std::string_view hex)
{
    std::string bytes;
    // Written as i + 1 < size so that an empty text needs no subtraction; an odd last digit would
    // be left out.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

TEST(PropertyListFiles, ReadsABinaryFileFromAnotherWriter)
{
    TestFolder folder("plist");
    std::string path = folder.file("foreign.plist");
    writeBytes(path, fromHex(foreignBinaryHex));

    auto read = kit::readPropertyListFile(path);
    ASSERT_TRUE(read.value) << read.error.message;
    // The expected value is spelled out by hand, independent of this library's writer. The nested
    // text at the end has no zero-width non-joiner, so it is not the same as arabicWithZwnj.
    const PlistValue expected = PlistValue::Dictionary {
        { "kurdi",
            "\xd8\xb2\xd8\xa7\xd9\x86\xd8\xb3\xd8\xaa\xe2\x80\x8c\xdb\x8c\x20\xda\xa9\xdb\x86\xd9\x85\xdb\x95\xda\xb5"
            "\xd8\xa7\xdb\x8c\xdb\x95\xd8\xaa\xdb\x8c" },
        { "emoji", "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x94\xac\x20\xf0\x9f\x8c\x8d" },
        { "english", "Biology" },
        { "count", -7 },
        { "big", std::int64_t { 6'000'000'000 } },
        { "ratio", 0.25 },
        { "when", PlistValue::Date { 599529600 } },
        { "bytes", PlistValue::Data { 0x00, 0xff, 0x10 } },
        { "list",
            PlistValue::Array { true, false, "ascii",
                PlistValue::Dictionary {
                    { "nested", "\xda\x95\xd9\x88\xd9\x88\xdb\x95\xda\xa9\xd9\x86\xd8\xa7\xd8\xb3\xdb\x8c" } } } },
    };
    EXPECT_EQ(*read.value, expected);
}

// Covers XML that a person might write: a document type, a comment, tabs between elements, a
// character given by number and the three markup escapes.
TEST(PropertyListFiles, ReadsHandWrittenXml)
{
    TestFolder folder("plist");
    std::string path = folder.file("hand.plist");
    // The raw text is spliced in as UTF-8 bytes, next to a key that gives the same invisible
    // character as a numeric reference.
    writeBytes(path,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<!-- a comment -->\n<dict>\n"
        "\t<key>reference</key><string>a&#x200C;b &lt;&amp;&gt;</string>\n"
        "\t<key>raw</key><string>"
            + arabicWithZwnj
            + "</string>\n"
              "\t<key>number</key><integer>-42</integer>\n"
              "\t<key>empty</key><string></string>\n"
              "\t<key>flag</key><true/>\n"
              "</dict>\n</plist>\n");
    auto read = kit::readPropertyListFile(path);
    ASSERT_TRUE(read.value) << read.error.message;
    // The expected text is split after \x8c because a hex escape takes as many hex digits as
    // follow it, and the letter b is one.
    EXPECT_EQ(*read.value,
        PlistValue(PlistValue::Dictionary { { "reference",
                                                "a\xe2\x80\x8c"
                                                "b <&>" },
            { "raw", arabicWithZwnj }, { "number", -42 }, { "empty", "" }, { "flag", true } }));
}

// Reads the real file of the shared bundle and asks just for a non-empty identifier, so the test
// does not depend on its wording.
TEST(PropertyListFiles, ReadsTheBundlesInfoPlist)
{
    auto read = kit::readPropertyListFile(testing_support::bundleDir() + "/Info.plist");
    ASSERT_TRUE(read.value) << read.error.message;
    const PlistValue* identifier = read.value->objectForKey("CFBundleIdentifier");
    ASSERT_TRUE(identifier && identifier->string());
    EXPECT_FALSE(identifier->string()->empty());
}

struct MalformedCase {
    const char* name;
    std::string bytes;
};

// A binary property list ends with a trailer that tells where its objects are. Half of the file
// has lost it, though the header still looks right.
std::string truncatedBinary()
{
    std::string whole = kit::writePropertyList(
        PlistValue::Array { PlistValue::Dictionary { { "kurdi", arabicWithZwnj }, { "n", 5 } } }, PlistFormat::Binary);
    return whole.substr(0, whole.size() / 2);
}

void PrintTo(const MalformedCase& row, std::ostream* out)
{
    *out << row.name;
}

class PropertyListMalformed : public ::testing::TestWithParam<MalformedCase> { };

// The value and the message are checked together: a refusal without a reason would be as wrong as
// a value.
TEST_P(PropertyListMalformed, GivesNoValueAndAReason)
{
    kit::PlistReadResult read = kit::readPropertyList(GetParam().bytes);
    EXPECT_FALSE(read.value);
    EXPECT_FALSE(read.error.message.empty());
}

// Read from memory, the bytes have no path to report; read from a file, the message has to say
// which one.
TEST_P(PropertyListMalformed, AsAFileNamesThePath)
{
    TestFolder folder("plist");
    std::string path = folder.file("bad.plist");
    writeBytes(path, GetParam().bytes);
    kit::PlistReadResult read = kit::readPropertyListFile(path);
    EXPECT_FALSE(read.value);
    EXPECT_NE(read.error.message.find(path), std::string::npos) << read.error.message;
}

// The garbage row gives its length, 26, because it has a NUL in the middle and would otherwise end
// there. Other rows start like a sound file and go wrong later, so recognising the header is not
// enough to pass.
INSTANTIATE_TEST_SUITE_P(Inputs, PropertyListMalformed,
    ::testing::Values(MalformedCase { "empty", "" }, MalformedCase { "truncated binary", truncatedBinary() },
        MalformedCase { "binary header only", "bplist00" },
        MalformedCase { "garbage", std::string("\x01\xfe garbage \x00\x9c\xff not a plist", 26) },
        MalformedCase { "XML with wrong root tag", "<?xml version=\"1.0\"?>\n<html><body>x</body></html>\n" },
        MalformedCase { "unclosed XML", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><array><string>a</string>" },
        MalformedCase { "mismatched XML tags", "<plist version=\"1.0\"><string>x</plist>" }),
    [](const auto& row) { return gtestName(row.param.name); });

TEST(PropertyListFiles, MissingFileGivesNoValueAndNamesThePath)
{
    TestFolder folder("plist");
    std::string path = folder.file("absent.plist");
    auto read = kit::readPropertyListFile(path);
    EXPECT_FALSE(read.value);
    EXPECT_NE(read.error.message.find(path), std::string::npos) << read.error.message;
}

// On Linux a folder can be opened for reading, and it is the read that fails, so a successful open
// proves nothing.
TEST(PropertyListFiles, AFolderIsNotAPropertyList)
{
    TestFolder folder("plist");
    auto read = kit::readPropertyListFile(folder.path().string());
    EXPECT_FALSE(read.value);
    EXPECT_FALSE(read.error.message.empty());
}

// Opening a named pipe for reading would wait for a writer; the reader refuses it at once.
TEST(PropertyListFiles, ANamedPipeIsRefusedWithoutWaiting)
{
    TestFolder folder("plist");
    std::string path = folder.file("pipe.plist");
    // Nobody opens the other end, so a reader that simply opened the path would hang the test
    // rather than fail it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto read = kit::readPropertyListFile(path);
    EXPECT_FALSE(read.value);
    // The whole message is compared, to show that the pipe was refused for its kind and not for
    // some read error.
    EXPECT_EQ(read.error.message, path + ": not a regular file");
}

// Lists the direct entries, hidden ones included, so a temporary file shows up whatever its name.
// The order is unspecified; the tests here expect one entry at most, and a longer list would need
// sorting.
std::vector<std::string> folderListing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(PropertyListWrite, IntoAMissingFolderFailsCleanly)
{
    TestFolder folder("plist");
    std::string path = folder.file("missing/sub/value.plist");
    // The error argument can be left out, as the other write tests do; here it is passed to see
    // that the reason arrives.
    kit::PlistError error;
    EXPECT_FALSE(kit::writePropertyListFile(PlistValue("x"), path, PlistFormat::Xml, &error));
    EXPECT_FALSE(error.message.empty());
    // The writer must not create the folders on the way.
    EXPECT_FALSE(fs::exists(folder.path() / "missing"));
    // Nothing may remain in the nearest folder that does exist either.
    EXPECT_TRUE(folderListing(folder.path()).empty());
}

TEST(PropertyListWrite, ReplacesAnExistingFileAndLeavesNoTemporaryFile)
{
    TestFolder folder("plist");
    std::string path = folder.file("value.plist");
    // The first write uses the other format and another text, so bytes left over from it would
    // spoil the comparison below.
    ASSERT_TRUE(kit::writePropertyListFile(PlistValue("old"), path, PlistFormat::Binary));
    ASSERT_TRUE(kit::writePropertyListFile(PlistValue(arabicWithZwnj), path, PlistFormat::Xml));

    EXPECT_EQ(folderListing(folder.path()), std::vector<std::string> { "value.plist" });
    // Compared with the in-memory writer's output, so the file must hold those bytes and nothing
    // after them.
    EXPECT_EQ(readBytes(path), kit::writePropertyList(PlistValue(arabicWithZwnj), PlistFormat::Xml));
}

// A write that cleared the way first would remove the folder; it has to fail with the folder still
// in place and no temporary file beside it.
TEST(PropertyListWrite, OverAFolderFailsAndKeepsIt)
{
    TestFolder folder("plist");
    fs::create_directories(folder.path() / "taken");
    EXPECT_FALSE(kit::writePropertyListFile(PlistValue(1), folder.file("taken"), PlistFormat::Xml));
    EXPECT_TRUE(fs::is_directory(folder.path() / "taken"));
    EXPECT_EQ(folderListing(folder.path()), std::vector<std::string> { "taken" });
}

TEST(PlistValueAccess, TypedAccessAnswersOnlyForItsType)
{
    // Two keys that differ just in case are two entries, with values of different types to tell
    // them apart.
    PlistValue dictionary = PlistValue::Dictionary { { "english", "Biology" }, { "English", 3 } };
    EXPECT_TRUE(dictionary.isDictionary());
    // Asking for the wrong type gives null and converts nothing.
    EXPECT_EQ(dictionary.string(), nullptr);
    EXPECT_EQ(dictionary.array(), nullptr);
    // Stops the test if the key is missing, as the next line follows the pointer.
    ASSERT_NE(dictionary.objectForKey("english"), nullptr);
    EXPECT_EQ(*dictionary.objectForKey("english")->string(), "Biology");
    EXPECT_EQ(*dictionary.objectForKey("English")->integer(), 3);
    EXPECT_EQ(dictionary.objectForKey("ENGLISH"), nullptr);
    // Looking up a key in a text is allowed and finds nothing.
    EXPECT_EQ(PlistValue("text").objectForKey("english"), nullptr);
    // A default value is an empty text; there is no type for "no value", so a missing one is told
    // by a null pointer or an empty optional.
    EXPECT_EQ(PlistValue().type(), PlistValue::Type::String);
    EXPECT_EQ(*PlistValue().string(), "");
}

} // namespace

namespace {

class PropertyListArrayFile : public ::testing::TestWithParam<PlistFormat> { };

TEST_P(PropertyListArrayFile, VisitsEachElementInOrder)
{
    TestFolder folder("plist");
    std::string path = folder.file("array.plist");
    // A dictionary, a text and a nested array, so the callback meets elements with keys and
    // elements without them.
    const PlistValue::Array elements {
        PlistValue::Dictionary { { "kurdi", arabicWithZwnj }, { "count", 3 }, { "empty", "" } },
        "plain text",
        PlistValue::Array { 1, 2 },
    };
    ASSERT_TRUE(kit::writePropertyListFile(elements, path, GetParam()));

    std::vector<std::size_t> indexes;
    std::vector<PlistValue> values;
    // The callback runs while the file is being read, once for an element. The indexes and values
    // are gathered there and checked after the call, which also reveals a callback that did not
    // run at all.
    kit::PlistArrayReadResult read
        = kit::readPropertyListArrayFile(path, [&](std::size_t index, const kit::PlistElement& element) {
              indexes.push_back(index);
              // Gathers the element as a full value, so the comparison at the end covers the parts
              // that stringForKey does not reach, such as the count.
              values.push_back(element.value());
              if (index == 0) {
                  EXPECT_TRUE(element.isDictionary());
                  EXPECT_EQ(element.stringForKey("kurdi"), arabicWithZwnj);
                  // A key with an empty text is found and differs from a missing key, which gives
                  // no value.
                  EXPECT_EQ(element.stringForKey("empty"), "");
                  EXPECT_EQ(element.stringForKey("Kurdi"), std::nullopt); // keys are case-sensitive
                  EXPECT_EQ(element.stringForKey("count"), std::nullopt); // not a text
                  EXPECT_EQ(element.stringForKey("absent"), std::nullopt);
              } else {
                  EXPECT_FALSE(element.isDictionary());
                  // An element that is no dictionary answers like one without the key, so callers
                  // need not test the kind first.
                  EXPECT_EQ(element.stringForKey("kurdi"), std::nullopt);
              }
          });
    EXPECT_TRUE(read.read) << read.error.message;
    EXPECT_EQ(read.rootType, PlistValue::Type::Array);
    // Indexes count from 0 in file order, without gaps.
    EXPECT_EQ(indexes, (std::vector<std::size_t> { 0, 1, 2 }));
    EXPECT_EQ(values, elements);
}

// A root of another type is not a read error: read is true and rootType tells what was found. A
// caller has to look at both before taking zero visits for an empty array.
TEST_P(PropertyListArrayFile, ARootOfAnotherTypeIsNamedAndNothingIsVisited)
{
    TestFolder folder("plist");
    std::string path = folder.file("dictionary.plist");
    ASSERT_TRUE(kit::writePropertyListFile(PlistValue::Dictionary { { "a", 1 } }, path, GetParam()));
    int visits = 0;
    auto read = kit::readPropertyListArrayFile(path, [&](std::size_t, const kit::PlistElement&) { ++visits; });
    EXPECT_TRUE(read.read);
    EXPECT_EQ(read.rootType, PlistValue::Type::Dictionary);
    EXPECT_EQ(visits, 0);
}

TEST_P(PropertyListArrayFile, AnUnreadableFileGivesTheReason)
{
    TestFolder folder("plist");
    std::string path = folder.file("cut.plist");
    std::string whole = kit::writePropertyList(PlistValue::Array { "a", "b", arabicWithZwnj }, GetParam());
    // Half of the array is cut away in either format, so what comes first may still look sound.
    writeBytes(path, whole.substr(0, whole.size() / 2));
    int visits = 0;
    auto read = kit::readPropertyListArrayFile(path, [&](std::size_t, const kit::PlistElement&) { ++visits; });
    EXPECT_FALSE(read.read);
    EXPECT_NE(read.error.message.find(path), std::string::npos) << read.error.message;
    // No element may be handed out before the damage is noticed, so a caller does not have to undo
    // a partial import.
    EXPECT_EQ(visits, 0);

    // With no file there is nothing to visit, so an empty callback will do.
    auto missing = kit::readPropertyListArrayFile(folder.file("absent.plist"), {});
    EXPECT_FALSE(missing.read);
    EXPECT_NE(missing.error.message.find("absent.plist"), std::string::npos) << missing.error.message;
}

// The format name alone is enough for a test name, as the two formats are the sole parameters.
INSTANTIATE_TEST_SUITE_P(BothEncodings, PropertyListArrayFile, ::testing::Values(PlistFormat::Xml, PlistFormat::Binary),
    [](const auto& row) { return std::string(formatName(row.param)); });

} // namespace
