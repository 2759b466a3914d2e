// The photo album: pictures are stored whole, in their original bytes, under new numbered names that
// never replace a file, and a folder that cannot be written answers false without leaving anything.
#include "kit/ui/PhotoAlbum.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/ui/Image.h"
#include "tests/kit/ui/SamplePictures.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFolder.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using sample_pictures::PictureBytes;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty, so
// a comparison with real picture bytes fails instead of throwing.
PictureBytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return PictureBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The parent folder must exist already: a stream that cannot open
// writes nothing and does not throw. The data is on disk once the stream closes on return.
void writeFile(const fs::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one.
std::shared_ptr<kit::Image> image(const PictureBytes& data)
{
    auto made = kit::Image::imageWithData(data);
    EXPECT_NE(made, nullptr);
    return made;
}

// Each test gets an album folder of its own, which does not exist yet.
class PhotoAlbumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // For a parameterised test the name contains a slash, as in
        // "AnswersFalseAndLeavesNoFile/ReadOnlyFolder", so this can be two folder levels;
        // create_directories below makes both.
        root = fs::path(testing_support::temporaryHome()) / "albums" / info->name();
        // Clears what an interrupted earlier run may have left, since an old picture would shift
        // the expected numbers.
        fs::remove_all(root);
        fs::create_directories(root);
        album = root / "Ruverezu";
        kit::PhotoAlbum::setAlbumPathForTesting(album.string());
    }

    // Drops the path override, then gives the owner's rights back before removing the folder,
    // because entries of a read-only folder could not be deleted. The error codes keep a folder
    // that was not created from throwing here.
    void TearDown() override
    {
        kit::PhotoAlbum::setAlbumPathForTesting({});
        std::error_code ignored;
        fs::permissions(album, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }

    // Every name in the album, hidden ones included, so that a left-over temporary file shows.
    std::set<std::string> albumFiles() const
    {
        std::set<std::string> names;
        std::error_code error;
        // A folder that does not exist, or a path that is a regular file, sets the error at once
        // and gives an empty set. The failure tests depend on this to read such a path as "nothing
        // was left". The increment takes the error code too, so a failing read ends the loop
        // without an exception.
        for (fs::directory_iterator it(album, error), end; !error && it != end; it.increment(error))
            names.insert(it->path().filename().string());
        return names;
    }

    fs::path root;
    // The folder that albumFiles lists and TearDown removes. A test that moves the album has to
    // assign it here as well as pass it to PhotoAlbum.
    fs::path album;
};

TEST_F(PhotoAlbumTest, TheUsersAlbumIsRuverezuInTheirPicturesFolder)
{
    // An empty path switches the override from SetUp off, so the next call answers with the
    // album's real place.
    kit::PhotoAlbum::setAlbumPathForTesting({});
    fs::path path = kit::PhotoAlbum::albumPath();
    EXPECT_EQ(path.filename(), "Ruverezu");
    // The test home stands in for the user's home, so the album is inside it.
    std::string home = testing_support::temporaryHome();
    EXPECT_EQ(path.string().substr(0, home.size()), home) << path;
    kit::PhotoAlbum::setAlbumPathForTesting(album.string());
    EXPECT_EQ(kit::PhotoAlbum::albumPath(), album.string());
}

TEST_F(PhotoAlbumTest, SavingCreatesTheFolderAndStoresTheOriginalBytes)
{
    PictureBytes png = sample_pictures::pngPicture(12, 9);
    // Confirms the starting point: the folder is absent, so the save itself has to create it.
    ASSERT_FALSE(fs::exists(album));
    EXPECT_TRUE(kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(png)));
    EXPECT_EQ(albumFiles(), (std::set<std::string> { "IMG_0001.png" }));
    // Compares every byte, so decoding the picture and encoding it again would fail even if it
    // looked the same.
    EXPECT_EQ(readFile(album / "IMG_0001.png"), png);
}

TEST_F(PhotoAlbumTest, TwoSavesGiveTwoFilesNamedByTheirFormat)
{
    PictureBytes png = sample_pictures::pngPicture();
    PictureBytes jpeg = sample_pictures::jpegPicture();
    EXPECT_TRUE(kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(png)));
    EXPECT_TRUE(kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(jpeg)));
    // The two formats share one sequence: the second picture gets 0002 although no IMG_0001.jpg
    // exists. The extension comes from the picture's data.
    EXPECT_EQ(albumFiles(), (std::set<std::string> { "IMG_0001.png", "IMG_0002.jpg" }));
    EXPECT_EQ(readFile(album / "IMG_0001.png"), png);
    EXPECT_EQ(readFile(album / "IMG_0002.jpg"), jpeg);
}

TEST_F(PhotoAlbumTest, TheSamePictureSavedTwiceGivesTwoFiles)
{
    auto gif = image(sample_pictures::gifPicture());
    // The same image object is passed twice, and its equal content must not make the second save
    // reuse the first file.
    EXPECT_TRUE(kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*gif));
    EXPECT_TRUE(kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*gif));
    EXPECT_EQ(albumFiles(), (std::set<std::string> { "IMG_0001.gif", "IMG_0002.gif" }));
}

TEST_F(PhotoAlbumTest, AnExistingFileIsNeverOverwritten)
{
    fs::create_directories(album);
    // The content is not a picture at all: the name by itself has to be enough to keep the number
    // taken.
    writeFile(album / "IMG_0001.png", "the user's own picture");
    PictureBytes png = sample_pictures::pngPicture();
    EXPECT_TRUE(kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(png)));
    EXPECT_EQ(readFile(album / "IMG_0001.png"), sample_pictures::toBytes("the user's own picture"));
    EXPECT_EQ(albumFiles(), (std::set<std::string> { "IMG_0001.png", "IMG_0002.png" }));
    EXPECT_EQ(readFile(album / "IMG_0002.png"), png);
}

TEST_F(PhotoAlbumTest, NumbersFollowTheHighestOfAnyFormat)
{
    fs::create_directories(album);
    // The highest number is 7, so the next is 8, even though 1 to 6 are free and the new picture
    // has another format. The text file does not take part in the counting.
    writeFile(album / "IMG_0007.gif", "older");
    writeFile(album / "notes.txt", "not a picture");
    EXPECT_TRUE(kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(sample_pictures::pngPicture())));
    EXPECT_EQ(albumFiles(), (std::set<std::string> { "IMG_0007.gif", "IMG_0008.png", "notes.txt" }));
    EXPECT_EQ(readFile(album / "IMG_0007.gif"), sample_pictures::toBytes("older"));
}

TEST_F(PhotoAlbumTest, NumbersAtTheTopOfTheRangeNeitherOverflowNorTurnNegative)
{
    // The numbers are unsigned 64-bit. 9223372036854775807 is the signed maximum and still counts
    // up by one, and 18446744073709551615 is the last number there is. After that one there is no
    // next, so the lowest free number is taken: 1, or 3 when a .jpg holds 1 and a .png holds 2.
    // Digits beyond the range and names with a sign are not counted, so IMG_0004 gives 5.
    const struct {
        const char* name;
        std::vector<std::string> existing;
        std::string saved;
    } cases[] = {
        { "FormerSignedTop", { "IMG_9223372036854775807.png" }, "IMG_9223372036854775808.png" },
        { "OneBelowTheTop", { "IMG_18446744073709551614.gif" }, "IMG_18446744073709551615.png" },
        { "TheTopGivesTheLowestFree", { "IMG_18446744073709551615.png" }, "IMG_0001.png" },
        { "TheTopWithTheFirstTaken", { "IMG_18446744073709551615.png", "IMG_0001.jpg", "IMG_0002.png" },
            "IMG_0003.png" },
        { "BeyondTheRangeIsNotANumber", { "IMG_99999999999999999999999.png", "IMG_0004.png" }, "IMG_0005.png" },
        { "SignsAreNotNumbers", { "IMG_-2.png", "IMG_+9.png" }, "IMG_0001.png" },
    };
    PictureBytes png = sample_pictures::pngPicture();
    for (const auto& c : cases) {
        // All rows run in one test and share its folder, so it is emptied first; otherwise the
        // highest number of one row would decide the next.
        fs::remove_all(album);
        fs::create_directories(album);
        // Starts with the new name and gains the existing ones below, so the comparison catches
        // both a lost file and a stray one.
        std::set<std::string> expected { c.saved };
        for (const std::string& name : c.existing) {
            // Each file holds its own name as content, so the last check can tell if one was
            // overwritten or swapped with another.
            writeFile(album / name, name);
            expected.insert(name);
        }
        EXPECT_TRUE(kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(png))) << c.name;
        EXPECT_EQ(albumFiles(), expected) << c.name;
        EXPECT_EQ(readFile(album / c.saved), png) << c.name;
        for (const std::string& name : c.existing)
            EXPECT_EQ(readFile(album / name), sample_pictures::toBytes(name)) << c.name;
    }
}

TEST_F(PhotoAlbumTest, ASavedPictureFollowsTheUmask)
{
    // Not the fixed 0644 of a chmod: the umask's own 0600.
    {
        // A umask of 077 takes all rights from group and others: 0666 becomes 0600. The block
        // limits it to the save, and the permissions are read after the former umask is back.
        testing_support::ScopedUmask umask(077);
        ASSERT_TRUE(kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(sample_pictures::pngPicture())));
    }
    // The whole set of permission bits is compared, so one bit too many fails as well as one too
    // few.
    EXPECT_EQ(fs::status(album / "IMG_0001.png").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PhotoAlbumTest, CompletionComesLaterOnTheMainQueue)
{
    // Empty means "not called yet", which a plain bool could not tell apart from an answer of
    // false.
    std::optional<bool> answer;
    kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(sample_pictures::pngPicture()),
        [&](bool saved) { answer = saved; });
    EXPECT_FALSE(answer.has_value()) << "the answer is not delivered inside the call";
    // Runs the queued completion. It writes to the local by reference, so this has to happen
    // before the test ends.
    kit::MainQueue::main().runPending();
    EXPECT_EQ(answer, true);
    EXPECT_EQ(albumFiles(), (std::set<std::string> { "IMG_0001.png" }));
}

TEST_F(PhotoAlbumTest, CompletionTellsOfAFailure)
{
    // A regular file in the place of the parent folder, so the album's folder cannot be created
    // below it.
    writeFile(root / "file", "");
    kit::PhotoAlbum::setAlbumPathForTesting((root / "file" / "Ruverezu").string());
    std::optional<bool> answer;
    kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(sample_pictures::pngPicture()),
        [&](bool saved) { answer = saved; });
    kit::MainQueue::main().runPending();
    // An empty optional would not equal false, so this also proves that the completion was called
    // after a failure.
    EXPECT_EQ(answer, false);
}

// The preparation is a function because the rows are built when the suite is registered, before
// SetUp has made a root folder to work in.
struct FailureCase {
    const char* name;
    // Prepares the test's root and answers the album path to use.
    std::function<fs::path(const fs::path& root)> prepare;
    bool rootCanWrite; // the superuser writes there anyway
};

// Without it gtest would print a failing row as raw bytes, the function object included.
std::ostream& operator<<(std::ostream& out, const FailureCase& row)
{
    return out << row.name;
}

// Takes WithParamInterface and not TestWithParam, which would bring in testing::Test a second time
// beside the one from PhotoAlbumTest.
class PhotoAlbumFailure : public PhotoAlbumTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(PhotoAlbumFailure, AnswersFalseAndLeavesNoFile)
{
    const FailureCase& row = GetParam();
    // Assigned to the fixture's member so that albumFiles and TearDown work on the path of this
    // row.
    album = row.prepare(root);
    kit::PhotoAlbum::setAlbumPathForTesting(album.string());
    bool saved = kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image(sample_pictures::pngPicture()));
    // Permission bits do not hold back the superuser, so a successful save is excused there. The
    // saved flag is tested first: a save that fails for the superuser still goes through the
    // checks below.
    if (saved && row.rootCanWrite && ::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into a read-only folder";
    EXPECT_FALSE(saved);
    // The read-only folder can still be listed and has to be empty, while the other two paths are
    // not folders and read as empty.
    EXPECT_EQ(albumFiles(), std::set<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Folders, PhotoAlbumFailure,
    ::testing::Values(FailureCase { "ReadOnlyFolder",
                          [](const fs::path& root) {
                              fs::path folder = root / "Ruverezu";
                              fs::create_directories(folder);
                              // Set after the folder was made. Read and execute let the test list
                              // and enter it, and without write no entry can be created. Replacing
                              // the bits also drops those of group and others.
                              fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec,
                                  fs::perm_options::replace);
                              return folder;
                          },
                          true },
        // No one can make a folder inside a regular file, not even the superuser.
        FailureCase { "UnderARegularFile",
            [](const fs::path& root) {
                writeFile(root / "Pictures", "a file where the folder should be");
                return root / "Pictures" / "Ruverezu";
            },
            false },
        FailureCase { "IsARegularFile",
            [](const fs::path& root) {
                // Here the last part of the path is itself the file, so the path exists but cannot
                // serve as a folder.
                writeFile(root / "Ruverezu", "a file where the folder should be");
                return root / "Ruverezu";
            },
            false }),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

} // namespace
