/*
 * Tests the stored defaults against a real property list file below a temporary home. The fixture
 * resets the shared defaults object and deletes its folder around each test, and relaunch() drops
 * the state in memory so that the next access has to read the file. Several tests first put
 * something in the way, such as a damaged file, a link or a plain file in place of the folder, and
 * then compare values, file bytes and the number of log lines.
 */
#include "kit/foundation/UserDefaults.h"

#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kit::PlistValue;
using kit::UserDefaults;
using testing_support::readBytes;
using testing_support::writeBytes;

// Spelled as byte escapes, so the value doesn't depend on how an editor or compiler treats the
// text of this source.
const std::string arabicWithZwnj
    = "\xda\x95\xd9\x88\xd9\x88\xdb\x95\xda\xa9\xe2\x80\x8c\xd9\x86\xd8\xa7\xd8\xb3\xdb\x8c";

// Asks for the shared object at each call instead of keeping a reference, because relaunch()
// resets it in the middle of tests.
UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

// A new launch of the app: the next access reads the file again.
void relaunch()
{
    UserDefaults::resetStandardUserDefaults();
}

// Every test starts without a defaults file and leaves none behind.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    // The first reset makes filePath() come from a fresh object. The second drops whatever that
    // object has loaded, so a test that captures the log still has the first read ahead of it.
    static void clear()
    {
        relaunch();
        // With an error code remove_all doesn't throw. It also removes a plain file, which one
        // test puts where the folder belongs.
        std::error_code ignored;
        fs::path folder = fs::path(defaults().filePath()).parent_path();
        fs::remove_all(folder, ignored);
        relaunch();
    }
};

TEST_F(UserDefaultsTest, TheFileLiesInTheUsersConfigFolderNamedAfterTheBundle)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Building a std::string from a null pointer is undefined, so the test has to stop here.
    ASSERT_NE(config, nullptr);
    std::string identifier = kit::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleIdentifier").value();
    EXPECT_EQ(defaults().filePath(), std::string(config) + "/Ruverezu/" + identifier + ".plist");
    // rfind from position 0 is a prefix test. The path must lie below the temporary home because
    // clear() deletes its whole folder.
    EXPECT_EQ(defaults().filePath().rfind(testing_support::temporaryHome(), 0), 0u);
}

TEST_F(UserDefaultsTest, AValueIsKeptAcrossLaunches)
{
    const PlistValue languages = PlistValue::Array { "ckb", "en" };
    defaults().setObject(languages, "AppleLanguages");
    defaults().setObject(arabicWithZwnj, "lastTerm");
    // Too large for 32 bits, whose unsigned maximum is 4,294,967,295, so a narrowed integer would
    // show after the reload.
    defaults().setObject(std::int64_t { 6'000'000'000 }, "count");
    relaunch();

    ASSERT_NE(defaults().objectForKey("AppleLanguages"), nullptr);
    EXPECT_EQ(*defaults().objectForKey("AppleLanguages"), languages);
    ASSERT_NE(defaults().objectForKey("lastTerm"), nullptr);
    EXPECT_EQ(*defaults().objectForKey("lastTerm"), PlistValue(arabicWithZwnj));
    EXPECT_EQ(*defaults().objectForKey("count"), PlistValue(std::int64_t { 6'000'000'000 }));
    EXPECT_EQ(defaults().objectForKey("never set"), nullptr);
}

TEST_F(UserDefaultsTest, TheFileIsAnXmlPropertyListOfTheValues)
{
    defaults().setObject(PlistValue::Array { "ar" }, "AppleLanguages");
    std::string path = defaults().filePath();
    // Nothing has called synchronize() yet, so setObject() itself must have written the file.
    EXPECT_EQ(readBytes(path).rfind("<?xml", 0), 0u);
    kit::PlistReadResult file = kit::readPropertyListFile(path);
    ASSERT_TRUE(file.value) << file.error.message;
    EXPECT_EQ(*file.value, PlistValue(PlistValue::Dictionary { { "AppleLanguages", PlistValue::Array { "ar" } } }));
}

TEST_F(UserDefaultsTest, SettingAgainOverwrites)
{
    defaults().setObject("first", "choice");
    // The new value is an array where a string was, so the type has to be replaced along with the
    // content.
    defaults().setObject(PlistValue::Array { "second" }, "choice");
    EXPECT_EQ(*defaults().objectForKey("choice"), PlistValue(PlistValue::Array { "second" }));
    relaunch();
    EXPECT_EQ(*defaults().objectForKey("choice"), PlistValue(PlistValue::Array { "second" }));
}

TEST_F(UserDefaultsTest, ARemovedValueStaysRemoved)
{
    defaults().setObject(true, "seen");
    defaults().setObject(1, "kept");
    defaults().removeObjectForKey("seen");
    // Checked before and after the relaunch: first the value in memory, then what reached the
    // file.
    EXPECT_EQ(defaults().objectForKey("seen"), nullptr);
    relaunch();
    EXPECT_EQ(defaults().objectForKey("seen"), nullptr);
    EXPECT_EQ(*defaults().objectForKey("kept"), PlistValue(1));
}

TEST_F(UserDefaultsTest, NoFileMeansEmptyDefaultsWithoutALogLine)
{
    // The capture must exist before the first access, since that is when the file is looked for.
    testing_support::LogCapture log;
    EXPECT_EQ(defaults().objectForKey("AppleLanguages"), nullptr);
    EXPECT_TRUE(log.platformLog().empty());
    EXPECT_TRUE(defaults().synchronize());
}

struct DamagedFile {
    const char* name;
    std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const DamagedFile& row, std::ostream* out)
{
    *out << row.name;
}

// Inherits the fixture as well as the parameter, so the folder is cleared around each damaged file
// too.
class UserDefaultsDamagedFile : public UserDefaultsTest, public ::testing::WithParamInterface<DamagedFile> { };

// The damaged file goes to "<file>.damaged-<n>", never over an earlier one, and the defaults start empty.
TEST_P(UserDefaultsDamagedFile, IsMovedAsideWithOneLineAndNewDefaultsAreSaved)
{
    std::string path = defaults().filePath();
    fs::create_directories(fs::path(path).parent_path());
    // Takes number 1, so the file under test has to go to number 2.
    writeBytes(path + ".damaged-1", "an earlier damaged file");
    writeBytes(path, GetParam().bytes);
    // defaults() was already used to get the path, so the object is reset to make it meet the
    // damaged file.
    relaunch();

    testing_support::LogCapture log;
    EXPECT_EQ(defaults().objectForKey("AppleLanguages"), nullptr);
    ASSERT_EQ(log.platformLog().size(), 1u);
    const std::string& line = log.platformLog()[0];
    EXPECT_NE(line.find(path + ":"), std::string::npos) << line;
    EXPECT_NE(line.find("moved aside to " + path + ".damaged-2"), std::string::npos) << line;
    EXPECT_EQ(readBytes(path + ".damaged-2"), GetParam().bytes);
    EXPECT_EQ(readBytes(path + ".damaged-1"), "an earlier damaged file");
    EXPECT_FALSE(fs::exists(path));

    defaults().setObject("ar", "language");
    relaunch();
    EXPECT_EQ(*defaults().objectForKey("language"), PlistValue("ar"));
    // Still one line: neither the save nor the reload of the new file logs anything.
    EXPECT_EQ(log.platformLog().size(), 1u);
}

// Three kinds of damage: bytes that are no property list, XML cut off in the middle, and a
// well-formed list whose root is an array where a dictionary is needed.
INSTANTIATE_TEST_SUITE_P(Files, UserDefaultsDamagedFile,
    ::testing::Values(DamagedFile { "garbage", "\x01\x02 not a property list" },
        DamagedFile { "truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>" },
        DamagedFile { "root_is_an_array", kit::writePropertyList(PlistValue::Array { "x" }, kit::PlistFormat::Xml) }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(UserDefaultsTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    // Every name for an aside file is taken.
    std::string path = defaults().filePath();
    fs::create_directories(fs::path(path).parent_path());
    // The search for a free name must give up by number 1000. If it went on to 1001, the file
    // would be moved and the checks below would fail.
    for (int number = 1; number <= 1000; ++number)
        writeBytes(path + ".damaged-" + std::to_string(number), "taken");
    writeBytes(path, "damaged");
    relaunch();

    testing_support::LogCapture log;
    defaults().setObject("ar", "language");
    EXPECT_EQ(readBytes(path), "damaged");
    ASSERT_EQ(log.platformLog().size(), 1u);
    EXPECT_NE(log.platformLog()[0].find("cannot be moved aside"), std::string::npos) << log.platformLog()[0];
    EXPECT_EQ(*defaults().objectForKey("language"), PlistValue("ar"));
    // The value can be read from memory, but synchronize() must report that it is not on disk.
    EXPECT_FALSE(defaults().synchronize());
}

// Saving replaces the file that a symbolic link names, keeps the link and keeps the file's permissions.
TEST_F(UserDefaultsTest, SavingWritesThroughALinkAndKeepsThePermissions)
{
    std::string path = defaults().filePath();
    fs::create_directories(fs::path(path).parent_path());
    testing_support::TestFolder elsewhere("defaults");
    std::string target = elsewhere.file("kept-elsewhere.plist");
    ASSERT_TRUE(kit::writePropertyListFile(PlistValue::Dictionary { { "old", 1 } }, target, kit::PlistFormat::Xml));
    // Set explicitly, because the mode of a newly written file depends on the umask.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, path);
    relaunch();

    EXPECT_EQ(*defaults().objectForKey("old"), PlistValue(1));
    defaults().setObject(PlistValue::Array { "ar" }, "AppleLanguages");
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), target);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    kit::PlistReadResult file = kit::readPropertyListFile(target);
    ASSERT_TRUE(file.value) << file.error.message;
    EXPECT_EQ(*file.value,
        PlistValue(PlistValue::Dictionary { { "AppleLanguages", PlistValue::Array { "ar" } }, { "old", 1 } }));
    // The target is the sole entry in its folder, so a temporary file left behind by the save
    // would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(target).parent_path()), fs::directory_iterator()), 1);
}

TEST_F(UserDefaultsTest, AFailedSaveIsLoggedOnceAndTheValueStaysInMemory)
{
    // A plain file where the folder should be: the folder cannot be made, whoever runs the test.
    fs::path folder = fs::path(defaults().filePath()).parent_path();
    // clear() removes the defaults folder, and its parent may not exist yet either.
    fs::create_directories(folder.parent_path());
    writeBytes(folder.string(), "in the way");

    testing_support::LogCapture log;
    defaults().setObject("ckb", "language");
    defaults().setObject(2, "count");
    // Two saves have failed by now, but they share one line. The failed synchronize() below adds
    // none.
    EXPECT_EQ(log.platformLog().size(), 1u);
    EXPECT_EQ(*defaults().objectForKey("language"), PlistValue("ckb"));
    EXPECT_EQ(*defaults().objectForKey("count"), PlistValue(2));
    EXPECT_FALSE(defaults().synchronize());
    EXPECT_EQ(log.platformLog().size(), 1u);

    fs::remove(folder);
    // With the obstacle gone, one call writes both values that were held in memory.
    EXPECT_TRUE(defaults().synchronize());
    relaunch();
    EXPECT_EQ(*defaults().objectForKey("language"), PlistValue("ckb"));
    EXPECT_EQ(*defaults().objectForKey("count"), PlistValue(2));
}

// The bundle names the file; without an identifier the app's own name is used.
TEST_F(UserDefaultsTest, TheFileNameFollowsTheBundleIdentifier)
{
    testing_support::TestFolder bundleFolder("defaults");
    const fs::path& bundle = bundleFolder.path();
    const struct {
        const char* name;
        const char* identifier; // null: no Info plist at all
        const char* fileName;
    } rows[] = {
        { "own identifier", "org.example.Glossary", "org.example.Glossary.plist" },
        { "no Info plist", nullptr, "org.ruverezu.Ruverezu.plist" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the list of the row before. On the first row there is none, which fs::remove
        // reports by returning false.
        fs::remove(bundle / "Info.plist");
        if (row.identifier) {
            ASSERT_TRUE(kit::writePropertyListFile(PlistValue::Dictionary { { "CFBundleIdentifier", row.identifier } },
                (bundle / "Info.plist").string(), kit::PlistFormat::Xml));
        }
        kit::Bundle::setMainBundlePath(bundle.string());
        // The reset makes the file path be worked out again from the bundle just set.
        relaunch();
        EXPECT_EQ(fs::path(defaults().filePath()).filename().string(), row.fileName);
    }
    // The main bundle path is shared by the whole process, so it is set back for the tests that
    // follow.
    kit::Bundle::setMainBundlePath(testing_support::bundleDir());
    relaunch();
}

} // namespace
