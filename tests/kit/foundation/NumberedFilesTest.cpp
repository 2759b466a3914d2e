// Numbered files: which names carry a number, which number a new file takes (at the top of the range too),
// and the new file's permissions, which follow the umask.
#include "kit/foundation/NumberedFiles.h"

#include "tests/support/TestFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kit::FileNumber;
using kit::largestFileNumber;

// A name counts when the prefix is followed by digits and then a dot. What comes after the dot
// does not matter and may be empty, as in "IMG_7.". The limit is on the value and not on the digit
// count, so a long run of leading zeros still gives the largest number.
TEST(FileNumber, OnlyPrefixDigitsAndADotMakeANumber)
{
    const struct {
        const char* name;
        // Empty when the name carries no number, which differs from the number 0 of "IMG_0.gif".
        std::optional<FileNumber> number;
    } cases[] = {
        { "IMG_0001.png", 1 },
        { "IMG_12.jpg", 12 },
        { "IMG_0.gif", 0 },
        { "IMG_7.", 7 },
        { "IMG_18446744073709551615.png", largestFileNumber },
        { "IMG_0000000000000000000000018446744073709551615.png", largestFileNumber },
        // More than a number holds: never a name made here.
        { "IMG_18446744073709551616.png", std::nullopt },
        { "IMG_99999999999999999999999.png", std::nullopt },
        { "IMG_-5.png", std::nullopt },
        { "IMG_+5.png", std::nullopt },
        { "IMG_ 5.png", std::nullopt },
        { "IMG_5", std::nullopt },
        { "IMG_5a.png", std::nullopt },
        { "IMG_.png", std::nullopt },
        { "IMG_", std::nullopt },
        { "img_5.png", std::nullopt },
        { ".IMG_saving-3f.png", std::nullopt },
        { "notes.txt", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::fileNumber(c.name, "IMG_"), c.number) << c.name;
}

// The next number is one above the highest used, so { 2, 9 } gives 10 and the gap stays. Once the
// highest reaches the top of the range, the search turns to the lowest free number from 1: { top,
// 0, 1, 1, 2, 2 } passes over 1 and 2 and gives 3.
TEST(FileNumber, TheNextNumberNeverOverflows)
{
    constexpr FileNumber top = largestFileNumber;
    const struct {
        const char* name;
        std::vector<FileNumber> used;
        // The top of the range, given by the row so that a full range can be tried with three
        // numbers. A used number above it counts as the top being reached: { 10 } with a top of 3
        // gives 1.
        FileNumber largest;
        // Empty when no number from 1 to the top is free, which includes a top of 0.
        std::optional<FileNumber> next;
    } cases[] = {
        { "EmptyFolder", {}, top, 1 },
        { "OneAfterTheHighest", { 3, 1, 7 }, top, 8 },
        { "GapsBelowTheHighestStayFree", { 2, 9 }, top, 10 },
        { "ZeroIsNotANumberMadeHere", { 0 }, top, 1 },
        { "FormerSignedTop", { 9223372036854775807u }, top, 9223372036854775808u },
        { "OneBelowTheTop", { top - 1 }, top, top },
        { "TheTopGivesTheLowestFree", { top }, top, 1 },
        { "TheTopWithTheFirstTaken", { top, 1, 2, 4 }, top, 3 },
        { "TheTopWithRepeatsAndZero", { top, 0, 1, 1, 2, 2 }, top, 3 },
        { "SmallRangeExhausted", { 1, 2, 3 }, 3, std::nullopt },
        { "SmallRangeTopTaken", { 3, 1 }, 3, 2 },
        { "NumbersAboveTheRange", { 10 }, 3, 1 },
        { "NoRangeAtAll", {}, 0, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::nextFileNumber(c.used, c.largest), c.next) << c.name;
}

// The expected modes are 0666 with the umask's bits removed: 022 leaves 0644, 027 leaves 0640, 077
// leaves 0600 and 002 leaves 0664.
TEST(NumberedFileWrite, PermissionsFollowTheUmask)
{
    testing_support::TestFolder folder("numbered");
    const struct {
        mode_t umask;
        fs::perms mode;
    } cases[] = {
        { 022, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read },
        { 027, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read },
        { 077, fs::perms::owner_read | fs::perms::owner_write },
        { 002,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write
                | fs::perms::others_read },
    };
    for (const auto& c : cases) {
        std::optional<std::string> path;
        {
            // The umask belongs to the whole process, so the inner block ends the guard before the
            // checks and the next row.
            testing_support::ScopedUmask umask(c.umask);
            // The prefix and the naming function must agree, because numbers already used are
            // found by reading names in the folder. The last argument is the length of "bytes".
            path = kit::writeNumberedFile(
                folder.path().string(), "n-", [](FileNumber number) { return "n-" + std::to_string(number) + ".txt"; },
                "bytes", 5);
        }
        ASSERT_TRUE(path) << std::oct << c.umask;
        EXPECT_EQ(fs::status(*path).permissions(), c.mode) << std::oct << c.umask;
        EXPECT_EQ(testing_support::readBytes(*path), "bytes");
    }
}

TEST(NumberedFileWrite, TheTopOfTheRangeTakesTheLowestFreeNumberAndLeavesNoTemporaryFile)
{
    testing_support::TestFolder folder("numbered");
    auto name = [](FileNumber number) { return "n-" + std::to_string(number) + ".txt"; };
    // With the top number on disk, one more would overflow; 1 is taken too, so 2 is the lowest
    // free number.
    testing_support::writeBytes(folder.file("n-18446744073709551615.txt"), "top");
    testing_support::writeBytes(folder.file("n-1.txt"), "first");
    auto path = kit::writeNumberedFile(folder.path().string(), "n-", name, "new", 3);
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::path(*path).filename(), "n-2.txt");
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder.path()))
        names.push_back(item.path().filename().string());
    // Folder order is unspecified. Sorted, "n-1.txt" comes before "n-1844..." because a dot sorts
    // before a digit.
    std::sort(names.begin(), names.end());
    // The whole listing is compared, so a leftover temporary file under another name would fail
    // here.
    EXPECT_EQ(names, (std::vector<std::string> { "n-1.txt", "n-18446744073709551615.txt", "n-2.txt" }));
    // The existing file must keep its bytes even though numbering went back to the low end.
    EXPECT_EQ(testing_support::readBytes(folder.file("n-1.txt")), "first");
}

} // namespace
