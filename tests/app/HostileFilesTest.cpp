// Hostile and unusual property lists where the app reads them at launch: the glossary resource and the user
// defaults. Each case starts the app as main does and checks that it comes up, says one clear line about a
// file it refuses, keeps what a readable file holds, and keeps a damaged defaults file aside.
#include "glossary/MasterTableViewController.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "tests/app/LaunchFixture.h"
#include "tests/support/PropertyListFixtures.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kit::PlistValue;
using namespace testing_support;

// The zero-width non-joiner inside the word is invisible and easily lost in trimming or
// conversion, so an equal result shows that the text came through byte for byte.
const std::string kurdishWithZwnj
    = "\xda\x95\xd9\x88\xd9\x88\xdb\x95\xda\xa9\xe2\x80\x8c\xd9\x86\xd8\xa7\xd8\xb3\xdb\x8c";
// The length is given because the constructor would otherwise stop at the NUL and keep only
// "line": 4 + 1 + 4 = 9 bytes.
const std::string nulText("line\0rest", 9);

// Each entry holds the English term, the Kurdish term, the definition and the picture address, in
// the order the glossary test compares them. The first definition has characters that XML must
// escape, the second is empty.
const std::vector<GlossaryTexts> goodEntries = {
    { "Atom", kurdishWithZwnj, "Definition & <notes>", "https://x/atom.png" },
    { "Cell", "\xd8\xae\xd8\xa7\xd9\x86\xd9\x87", "", "https://x/cell.png" },
};

// The refusals, the same for either file.
struct Refusal {
    const char* name;
    std::string bytes;
    // A part of the expected log line, searched for within it, so the rest of the wording may
    // change.
    const char* reason;
};

const std::vector<Refusal>& refusals()
{
    // Built at the first call and shared by both case lists, so the deeply nested inputs are
    // generated once. The last row states its length, 17, because its bytes include a NUL.
    static const std::vector<Refusal> rows = {
        { "XML nested 200000 deep", xmlNestedArrays(200'000), "nest deeper than 256 levels" },
        { "binary nested 100000 deep", binaryNestedArrays(100'000), "nest deeper than 256 levels" },
        { "binary nested 60000 deep", binaryNestedArrays(60'000), "nest deeper than 256 levels" },
        { "binary bomb 40 levels", binaryExpansionBomb(40), "expand to more than 4 values" },
        { "binary bomb 60 levels", binaryExpansionBomb(60), "expand to more than 4 values" },
        { "not a property list", std::string("\x01\xfe not a plist \x00\xff", 17), "not a property list" },
    };
    return rows;
}

struct FileCase {
    // Also becomes the test's name, and the tests compare it to pick the expected values, so
    // renaming a row can change what is expected of it.
    std::string name;
    std::string bytes;
    const char* reason = nullptr; // null: the file is readable
};

// GoogleTest finds this by argument type and prints the short name instead of dumping the row's
// contents.
void PrintTo(const FileCase& row, std::ostream* out)
{
    *out << row.name;
}

// Appends the shared refusals after the file's own rows: the glossary's 4 readable cases and the 6
// refusals make 10 tests.
std::vector<FileCase> withRefusals(std::vector<FileCase> readable)
{
    for (const Refusal& refusal : refusals())
        readable.push_back({ refusal.name, refusal.bytes, refusal.reason });
    return readable;
}

class HostileFileLaunch : public LaunchFixture, public ::testing::WithParamInterface<FileCase> {
protected:
    void TearDown() override
    {
        // The main bundle path outlives a test, and the glossary test points it at its own folder.
        // It is put back after the fixture has finished, so that later tests find the shipped
        // bundle again.
        LaunchFixture::TearDown();
        kit::Bundle::setMainBundlePath(bundleDir());
    }

    // Starts the app and answers the platform-log lines that mention `file`.
    std::vector<std::string> launchAndCollectLinesAbout(const std::string& file)
    {
        // Declared before the launch so that lines logged while the app starts are captured. The
        // matching ones are copied out, since the capture ends with this function.
        LogCapture log;
        launch(kit::UserInterfaceIdiom::Pad);
        pumpEvents();
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used
        // in a function that returns one.
        EXPECT_NE(split(), nullptr);
        std::vector<std::string> lines;
        std::copy_if(log.platformLog().begin(), log.platformLog().end(), std::back_inserter(lines),
            [&](const std::string& line) { return line.find(file) != std::string::npos; });
        return lines;
    }

    // The bottom controller of the first column's stack, or null when either has another type. It
    // needs a launched app, as split() is dereferenced unchecked.
    MasterTableViewController* master() const
    {
        auto* primary = dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
        return primary ? dynamic_cast<MasterTableViewController*>(primary->viewControllers().front().get()) : nullptr;
    }
};

// ---- the glossary resource ----

std::vector<GlossaryTexts> withNul()
{
    // Used for the binary format only, since XML 1.0 has no way to write a NUL character.
    std::vector<GlossaryTexts> entries = goodEntries;
    entries.push_back({ "Null", nulText, nulText, "https://x/null.png" });
    return entries;
}

const std::vector<FileCase> glossaryCases = withRefusals({
    { "binary texts with a NUL", binaryGlossary(withNul()) },
    { "XML with a UTF-8 byte-order mark", withUtf8ByteOrderMark(xmlGlossary(goodEntries)) },
    { "XML in UTF-16 little-endian", asUtf16(xmlGlossary(goodEntries), false, true) },
    { "XML in UTF-16 big-endian without a mark", asUtf16(xmlGlossary(goodEntries), true, false) },
});

using GlossaryFile = HostileFileLaunch;

TEST_P(GlossaryFile, TheAppStartsSaysOneLineForARefusalAndKeepsEveryGoodEntry)
{
    const FileCase& row = GetParam();
    TestFolder folder("hostile-glossary");
    // The whole bundle is copied and then one file overwritten, so the glossary is the only thing
    // that differs from a normal launch. The path has to be switched before the launch, which
    // reads the glossary.
    fs::copy(bundleDir(), folder.path(), fs::copy_options::recursive);
    writeBytes((folder.path() / "Defs-Ku.plist").string(), row.bytes);
    kit::Bundle::setMainBundlePath(folder.path().string());

    std::vector<std::string> lines = launchAndCollectLinesAbout("Defs-Ku.plist");
    ASSERT_NE(master(), nullptr);
    const DefKuArray& loaded = master()->defsArray;
    // A refused file gives exactly one line and no entries at all, not the part that was read
    // before the problem.
    if (row.reason) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(row.reason), std::string::npos) << lines[0];
        EXPECT_TRUE(loaded.empty());
        return;
    }
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
    // The NUL row expects 3 entries, the other readable rows 2.
    std::vector<GlossaryTexts> expected = row.name == "binary texts with a NUL" ? withNul() : goodEntries;
    ASSERT_EQ(loaded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded[i]->english, expected[i][0]);
        EXPECT_EQ(loaded[i]->kurdi, expected[i][1]);
        EXPECT_EQ(loaded[i]->textView, expected[i][2]);
        EXPECT_EQ(loaded[i]->webImage, expected[i][3]);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// the row names go through gtestName.
INSTANTIATE_TEST_SUITE_P(Cases, GlossaryFile, ::testing::ValuesIn(glossaryCases),
    [](const auto& row) { return gtestName(row.param.name); });

// ---- the user defaults ----

const PlistValue savedDefaults = PlistValue::Dictionary { { "lastTerm", kurdishWithZwnj }, { "count", 3 } };

// The last row listed here carries a reason, so it is a refusal that applies to the defaults
// alone: 3 cases are readable and 7 refused. In the binary row, object 0 is the dictionary whose
// pair { 1, 2 } points at object 1, the key "lastTerm", and object 2, its text.
const std::vector<FileCase> defaultsCases = withRefusals({
    { "XML with a UTF-8 byte-order mark",
        withUtf8ByteOrderMark(kit::writePropertyList(savedDefaults, kit::PlistFormat::Xml)) },
    { "XML in UTF-16 little-endian",
        asUtf16(kit::writePropertyList(savedDefaults, kit::PlistFormat::Xml), false, true) },
    { "binary text with a NUL",
        binaryPropertyList({ binaryDictionary({ { 1, 2 } }), binaryString("lastTerm"), binaryString(nulText) }) },
    { "a root that is not a dictionary", kit::writePropertyList(PlistValue::Array { "x" }, kit::PlistFormat::Xml),
        "the root is not a dictionary" },
});

using DefaultsFile = HostileFileLaunch;

TEST_P(DefaultsFile, TheAppStartsKeepsADamagedFileAsideAndWritesNewDefaults)
{
    const FileCase& row = GetParam();
    const std::string path = kit::UserDefaults::standardUserDefaults().filePath();
    // The whole folder goes, so a ".damaged-1" left by an earlier case can neither change the
    // expected name nor upset the check that none exists.
    fs::remove_all(fs::path(path).parent_path());
    fs::create_directories(fs::path(path).parent_path());
    writeBytes(path, row.bytes);
    // Asking for the path has already used the shared defaults object, so the process state is
    // renewed after the bytes are written and before the launch.
    relaunchProcessState();

    std::vector<std::string> lines = launchAndCollectLinesAbout(path);
    kit::UserDefaults& defaults = kit::UserDefaults::standardUserDefaults();
    // Expected in every case: the launch sets the language whether the old file was kept or
    // refused.
    ASSERT_NE(defaults.objectForKey("AppleLanguages"), nullptr);
    EXPECT_EQ(*defaults.objectForKey("AppleLanguages"), PlistValue(PlistValue::Array { "ar" }));
    if (row.reason) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(row.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("moved aside to " + path + ".damaged-1"), std::string::npos) << lines[0];
        // The file set aside must equal the input byte for byte, so nothing of the user's data is
        // lost by the refusal.
        EXPECT_EQ(readBytes(path + ".damaged-1"), row.bytes);
        EXPECT_EQ(defaults.objectForKey("lastTerm"), nullptr);
    } else {
        EXPECT_TRUE(lines.empty()) << lines.front();
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
        // An old value survives next to the language that the launch added, so a readable file is
        // extended and not replaced.
        const PlistValue* kept = defaults.objectForKey("lastTerm");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(*kept, PlistValue(row.name == "binary text with a NUL" ? nulText : kurdishWithZwnj));
    }
    // The file now holds the launch's defaults, and reads again at the next launch.
    kit::PlistReadResult saved = kit::readPropertyListFile(path);
    // Read from disk and not from the defaults object, which shows that the new values were really
    // written out.
    ASSERT_TRUE(saved.value) << saved.error.message;
    EXPECT_EQ(*saved.value->objectForKey("AppleLanguages"), PlistValue(PlistValue::Array { "ar" }));
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultsFile, ::testing::ValuesIn(defaultsCases),
    [](const auto& row) { return gtestName(row.param.name); });

} // namespace
