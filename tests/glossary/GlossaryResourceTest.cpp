/*
 * Writes small property lists to a folder of the test's own, loads them as the glossary and
 * compares the records and log lines that result. Two tables drive most of it, one of sound files
 * and one of faulty ones, and every row runs in both the XML and the binary encoding. The helpers
 * build matching pairs of stored element and expected record, which the rows then alter key by
 * key. Two further tests point the main bundle at such a folder and load without a path. Log
 * capture starts only after the file is written, so it holds the loader's lines alone.
 */
#include "glossary/GlossaryResource.h"

#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

// Failure messages show a record's fields rather than its bytes.
void PrintTo(const DefKu& record, std::ostream* out)
{
    *out << "{english: " << (record.english ? "\"" + *record.english + "\"" : "absent")
         << ", kurdi: " << (record.kurdi ? "\"" + *record.kurdi + "\"" : "absent") << ", textView: \""
         << record.textView << "\", webImage: \"" << record.webImage << "\"}";
}

namespace {

using kit::PlistFormat;
using kit::PlistValue;
using testing_support::gtestName;
using testing_support::TestFolder;

// Texts as bytes, so that the zero-width non-joiner cannot go missing in an editor.
const std::string kurdishWithZwnj
    = "\xda\x95\xd9\x88\xd9\x88\xdb\x95\xda\xa9\xe2\x80\x8c\xd9\x86\xd8\xa7\xd8\xb3\xdb\x8c";
// A hex escape takes in every hex digit that follows it, so a plain letter from a to f or a digit
// must not be typed directly after one. Here each is followed by another escape, a space or the
// end.
const std::string definitionWithZwnj = "\xd8\xb2\xd8\xa7\xd9\x86\xd8\xb3\xd8\xaa\xe2\x80\x8c\xdb\x8c \xda\xa9\xdb\x86";
const std::string picture = "https://commons.wikimedia.org/wiki/File:Leaf.jpg";

// The english value is optional and of any property list type, since the tests need it absent and
// of the wrong type. The other three are always text; rows that need them missing or wrong go
// through without() or with().
PlistValue::Dictionary element(std::optional<PlistValue> english, const std::string& kurdi,
    const std::string& textDetail, const std::string& webImage)
{
    PlistValue::Dictionary entry { { "kurdi", kurdi }, { "textDetail", textDetail }, { "webImage", webImage } };
    if (english)
        entry.emplace("english", *english);
    return entry;
}

// Stored form of leafRecord(). The two must change together, because the tables expect one
// wherever they store the other.
PlistValue::Dictionary leafElement()
{
    return element("Leaf", kurdishWithZwnj, definitionWithZwnj, picture);
}

DefKu leafRecord()
{
    // The fields stand in the order english, kurdi, textView, webImage; the key textDetail is the
    // one that fills textView.
    return { "Leaf", kurdishWithZwnj, definitionWithZwnj, picture };
}

// Works on its own copy, so the caller's element stays whole and calls can be nested.
PlistValue::Dictionary without(PlistValue::Dictionary entry, const std::string& key)
{
    entry.erase(key);
    return entry;
}

PlistValue::Dictionary with(PlistValue::Dictionary entry, const std::string& key, PlistValue value)
{
    // Replaces the value if the key is there and adds it if not. The rows use both: webImage is
    // overwritten with data, while "comment" and "rank" are new.
    entry.insert_or_assign(key, std::move(value));
    return entry;
}

// Ends the test name, which keeps the two encodings of one row apart.
const char* formatName(PlistFormat format)
{
    return format == PlistFormat::Xml ? "xml" : "binary";
}

// The glossary file as the bundle names it, in a folder of the test's own.
std::string glossaryFile(const TestFolder& folder)
{
    // The log lines expected in badCases() begin with this name, and loadDefinitions looks for it
    // in the bundle, so it can't be changed here alone.
    return folder.file("Defs-Ku.plist");
}

// A file that loads without complaint, and its records in file order. The name ends up in the test
// name and must stay distinct from the other rows' names.
struct GoodCase {
    const char* name;
    PlistValue root;
    std::vector<DefKu> expected;
};

// GoogleTest finds this through the row's type, so it has to stay in the same namespace. It spares
// failure messages the whole property list.
void PrintTo(const GoodCase& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<GoodCase>& goodCases()
{
    // The rows show that english is the one optional field: absent, a number or a date, it leaves
    // the record without english but keeps the entry. Keys match by exact case, so "Kurdi" with
    // "other" doesn't replace the "k" under "kurdi". Order, duplicates and white space come
    // through unchanged.
    static const std::vector<GoodCase> cases = {
        { "empty array", PlistValue::Array {}, {} },
        { "two identical elements in order", PlistValue::Array { leafElement(), leafElement() },
            { leafRecord(), leafRecord() } },
        { "file order kept, no sorting",
            PlistValue::Array { element("Zinc", "z", "zz", "https://z"), element("Acid", "a", "aa", "https://a") },
            { { "Zinc", "z", "zz", "https://z" }, { "Acid", "a", "aa", "https://a" } } },
        { "no english", PlistValue::Array { element(std::nullopt, "k", "t", "w") },
            { { std::nullopt, "k", "t", "w" } } },
        { "numeric english", PlistValue::Array { element(PlistValue(42), "k", "t", "w") },
            { { std::nullopt, "k", "t", "w" } } },
        { "date english", PlistValue::Array { element(PlistValue(PlistValue::Date { 599529600 }), "k", "t", "w") },
            { { std::nullopt, "k", "t", "w" } } },
        { "extra keys ignored",
            PlistValue::Array { with(with(leafElement(), "comment", "x"), "rank", PlistValue::Array { 1, 2 }) },
            { leafRecord() } },
        { "empty texts kept", PlistValue::Array { element("", "", "", "") }, { { "", "", "", "" } } },
        { "whitespace kept", PlistValue::Array { element(" Leaf ", " k\n", "\tt ", "w ") },
            { { " Leaf ", " k\n", "\tt ", "w " } } },
        { "keys differing only by case not read",
            PlistValue::Array {
                with(with(with(with(element(std::nullopt, "k", "t", "w"), "English", "Leaf"), "Kurdi", "other"),
                         "TextDetail", "other"),
                    "WebImage", "other") },
            { { std::nullopt, "k", "t", "w" } } },
        { "Arabic with ZWNJ byte exact", PlistValue::Array { leafElement() }, { leafRecord() } },
    };
    return cases;
}

// Each of the 11 rows is paired with 2 encodings, so every test on this class runs 22 times.
class GlossaryLoad : public ::testing::TestWithParam<std::tuple<GoodCase, PlistFormat>> { };

TEST_P(GlossaryLoad, ReadsEveryEntryAsStored)
{
    const auto& [row, format] = GetParam();
    TestFolder folder("glossary");
    ASSERT_TRUE(kit::writePropertyListFile(row.root, glossaryFile(folder), format));

    testing_support::LogCapture log;
    std::vector<DefKu> defsArray;
    loadDefinitionsFromFile(glossaryFile(folder), defsArray);
    EXPECT_EQ(defsArray, row.expected);
    // Silence is part of the result: even an entry whose english is missing or of the wrong type
    // is no reason for a log line.
    EXPECT_TRUE(log.platformLog().empty());
    EXPECT_TRUE(log.standardOutput().empty());
}

// Loading adds to what the caller's vector already holds. For the empty array the size is 0 + 1,
// and just the earlier record is left.
TEST_P(GlossaryLoad, AppendsWithoutClearing)
{
    const auto& [row, format] = GetParam();
    TestFolder folder("glossary");
    ASSERT_TRUE(kit::writePropertyListFile(row.root, glossaryFile(folder), format));

    const DefKu earlier { "Earlier", "e", "ee", "https://e" };
    std::vector<DefKu> defsArray { earlier };
    loadDefinitionsFromFile(glossaryFile(folder), defsArray);
    // Fatal, because std::equal below reads as many records from defsArray as the row expects and
    // would run past the end of a shorter one.
    ASSERT_EQ(defsArray.size(), row.expected.size() + 1);
    EXPECT_EQ(defsArray.front(), earlier);
    EXPECT_TRUE(std::equal(row.expected.begin(), row.expected.end(), defsArray.begin() + 1));
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, GlossaryLoad,
    ::testing::Combine(::testing::ValuesIn(goodCases()), ::testing::Values(PlistFormat::Xml, PlistFormat::Binary)),
    [](const auto& row) { return gtestName(std::get<0>(row.param).name) + "_" + formatName(std::get<1>(row.param)); });

// A faulty resource: what the file holds (a value to encode, raw bytes, a cut-off encoding or no file), the
// entries that must survive, and a part of each log line that must be written exactly once.
struct BadCase {
    // Decides which field writeResource uses: Value and Truncated encode root, Bytes writes bytes
    // as they are, and Missing uses neither.
    enum class File { Value, Bytes, Truncated, Missing };
    const char* name;
    File file;
    PlistValue root;
    std::string bytes;
    std::vector<DefKu> expected;
    std::vector<std::string> logLines;
};

void PrintTo(const BadCase& row, std::ostream* out)
{
    *out << row.name;
}

// Only the start of the line, as the reason that follows differs with the fault. The test checks
// how such a line ends separately.
const std::string unreadable = "Defs-Ku.plist: cannot be read: ";

const std::vector<BadCase>& badCases()
{
    using File = BadCase::File;
    // These two are a sound element and its record, placed beside faulty ones to show that loading
    // goes on. The table takes copies, so they may end with the call.
    const PlistValue::Dictionary other = element("Root", "r", "rr", "https://r");
    const DefKu otherRecord { "Root", "r", "rr", "https://r" };
    // Entries are numbered from 1 by their place in the file, faulty ones included: in the last
    // row 1, 3 and 5 are skipped and 2 and 4 survive. An entry lacking several keys still gets a
    // single line that names them all. The garbage bytes carry an explicit length of 12 because
    // they begin with a zero byte, where a plain C string would end.
    static const std::vector<BadCase> cases = {
        { "missing file", File::Missing, {}, {}, {}, { unreadable } },
        { "garbage bytes", File::Bytes, {}, std::string("\x00\x9f garbage \xff", 12), {}, { unreadable } },
        { "truncated file", File::Truncated, PlistValue::Array { leafElement(), other }, {}, {}, { unreadable } },
        { "root is a dictionary", File::Value, leafElement(), {}, {},
            { "Defs-Ku.plist: the root is a dictionary, not an array; the glossary is empty" } },
        { "element is a string", File::Value, PlistValue::Array { leafElement(), "Leaf", other }, {},
            { leafRecord(), otherRecord }, { "Defs-Ku.plist: entry 2 skipped: it is a text, not a dictionary" } },
        { "element is a number", File::Value, PlistValue::Array { 42, leafElement() }, {}, { leafRecord() },
            { "Defs-Ku.plist: entry 1 skipped: it is an integer, not a dictionary" } },
        { "element lacks kurdi", File::Value, PlistValue::Array { leafElement(), without(other, "kurdi"), other }, {},
            { leafRecord(), otherRecord }, { "Defs-Ku.plist: entry 2 skipped: \"kurdi\" is missing or not text" } },
        { "element lacks textDetail", File::Value, PlistValue::Array { without(leafElement(), "textDetail"), other },
            {}, { otherRecord }, { "Defs-Ku.plist: entry 1 skipped: \"textDetail\" is missing or not text" } },
        { "element lacks webImage", File::Value, PlistValue::Array { other, without(leafElement(), "webImage") }, {},
            { otherRecord }, { "Defs-Ku.plist: entry 2 skipped: \"webImage\" is missing or not text" } },
        { "non-text webImage", File::Value,
            PlistValue::Array { with(leafElement(), "webImage", PlistValue::Data { 1, 2 }), other }, {},
            { otherRecord }, { "Defs-Ku.plist: entry 1 skipped: \"webImage\" is missing or not text" } },
        { "required keys only in other case", File::Value,
            PlistValue::Array { PlistValue::Dictionary {
                { "english", "Leaf" }, { "Kurdi", "k" }, { "TextDetail", "t" }, { "WebImage", "w" } } },
            {}, {},
            { "Defs-Ku.plist: entry 1 skipped: \"kurdi\", \"textDetail\", \"webImage\" are missing or not text" } },
        { "several problems, one line each", File::Value,
            PlistValue::Array { true, leafElement(), without(other, "kurdi"), other, PlistValue::Array {} }, {},
            { leafRecord(), otherRecord },
            { "Defs-Ku.plist: entry 1 skipped: it is a boolean, not a dictionary",
                "Defs-Ku.plist: entry 3 skipped: \"kurdi\" is missing or not text",
                "Defs-Ku.plist: entry 5 skipped: it is an array, not a dictionary" } },
    };
    return cases;
}

// Returns void because ASSERT_TRUE requires it; a failure there leaves this function and marks the
// test as failed. The encoding has no effect on Bytes and Missing rows.
void writeResource(const BadCase& row, PlistFormat format, const std::string& path)
{
    switch (row.file) {
    case BadCase::File::Value:
        ASSERT_TRUE(kit::writePropertyListFile(row.root, path, format));
        break;
    case BadCase::File::Bytes:
        testing_support::writeBytes(path, row.bytes);
        break;
    case BadCase::File::Truncated: {
        std::string whole = kit::writePropertyList(row.root, format);
        // Half the length, rounded down, so 101 bytes would leave 50. That cuts off the closing
        // tags of an XML list and the trailer at the end of a binary one, so neither can be read.
        testing_support::writeBytes(path, whole.substr(0, whole.size() / 2));
        break;
    }
    // The folder is there but stays without the file, so loading fails at the read.
    case BadCase::File::Missing:
        break;
    }
}

// The 12 rows in 2 encodings give 24 tests.
class GlossaryFaults : public ::testing::TestWithParam<std::tuple<BadCase, PlistFormat>> { };

// A faulty entry costs only itself, while an unreadable file or a root that isn't an array gives
// no records at all. In both cases the problems go to the platform log and not to standard output.
TEST_P(GlossaryFaults, KeepGoodEntriesAndLogEachProblemOnce)
{
    const auto& [row, format] = GetParam();
    TestFolder folder("glossary");
    writeResource(row, format, glossaryFile(folder));

    testing_support::LogCapture log;
    std::vector<DefKu> defsArray;
    loadDefinitionsFromFile(glossaryFile(folder), defsArray);

    EXPECT_EQ(defsArray, row.expected);
    EXPECT_TRUE(log.standardOutput().empty());
    // With the number of lines fixed here and each expected text found once below, there is no
    // room for an extra line. It is fatal because the last check reads the first line by index.
    ASSERT_EQ(log.platformLog().size(), row.logLines.size());
    for (const std::string& expected : row.logLines) {
        int count = 0;
        // The "] " in front ties the text to the end of the log prefix, so it must open the
        // message and not merely occur somewhere in it.
        for (const std::string& line : log.platformLog())
            count += line.find("] " + expected) != std::string::npos ? 1 : 0;
        EXPECT_EQ(count, 1) << "expected once: " << expected;
    }
    // The cause in the middle of the line isn't compared; the start was matched above, and here
    // the last 23 characters must say that the glossary is empty.
    if (row.logLines.size() == 1 && row.logLines[0] == unreadable) {
        const std::string& line = log.platformLog()[0];
        EXPECT_EQ(line.substr(line.size() - std::string("; the glossary is empty").size()), "; the glossary is empty");
    }
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, GlossaryFaults,
    ::testing::Combine(::testing::ValuesIn(badCases()), ::testing::Values(PlistFormat::Xml, PlistFormat::Binary)),
    [](const auto& row) { return gtestName(std::get<0>(row.param).name) + "_" + formatName(std::get<1>(row.param)); });

// The resource of the app bundle; the original bundle comes back afterwards.
class GlossaryFromBundle : public ::testing::Test {
protected:
    // The bundle path holds for the whole process. TearDown also runs when an ASSERT has ended the
    // test early, so later tests find the usual bundle again.
    void TearDown() override { kit::Bundle::setMainBundlePath(testing_support::bundleDir()); }
};

// Goes through loadDefinitions, which takes no path and has to find the file in the main bundle.
// The folder must therefore be filled and set as the bundle before the call.
TEST_F(GlossaryFromBundle, LoadsTheBundlesDefsKu)
{
    TestFolder bundle("glossary");
    ASSERT_TRUE(kit::writePropertyListFile(PlistValue::Array { leafElement(), element(std::nullopt, "k", "t", "w") },
        glossaryFile(bundle), PlistFormat::Binary));
    kit::Bundle::setMainBundlePath(bundle.path().string());

    testing_support::LogCapture log;
    std::vector<DefKu> defsArray;
    loadDefinitions(defsArray);
    EXPECT_EQ(defsArray, (std::vector<DefKu> { leafRecord(), { std::nullopt, "k", "t", "w" } }));
    EXPECT_TRUE(log.platformLog().empty());
}

// A bundle without the file is reported in other words than a path that can't be read: "not found
// in the app bundle" in place of "cannot be read". The total of 1 together with the count of 1
// makes it the only line.
TEST_F(GlossaryFromBundle, AMissingResourceIsLoggedOnceAndGivesNoEntries)
{
    TestFolder bundle("glossary");
    kit::Bundle::setMainBundlePath(bundle.path().string());

    testing_support::LogCapture log;
    std::vector<DefKu> defsArray;
    loadDefinitions(defsArray);
    EXPECT_TRUE(defsArray.empty());
    EXPECT_EQ(log.platformLog().size(), 1u);
    EXPECT_EQ(log.platformLogCount("Defs-Ku.plist: not found in the app bundle; the glossary is empty"), 1);
    EXPECT_TRUE(log.standardOutput().empty());
}

} // namespace
