/*
 * Checks that writeAll delivers a whole buffer in order, or answers false with the cause in errno.
 * The success tests write to a new file, through a pipe that a second thread empties, and with a
 * length of zero, then compare what arrived. The failure tests take a table of ways to open a
 * descriptor that cannot be written, and run one check over it.
 */
#include "kit/foundation/FileDescriptor.h"

#include "tests/support/TestFolder.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using testing_support::TestFolder;

// Bytes of every value, NUL included, in a pattern that shows a lost or repeated block.
std::string patternBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    // Stepping by 7 alone would repeat after 256 bytes; i / 251 shifts the pattern along. Byte 0
    // is 0, while byte 4096 is (28672 + 16) & 0xFF = 16, so a lost 4096-byte block shows.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

TEST(FileDescriptorWriteAll, WritesEveryByteToAFile)
{
    TestFolder folder("descriptor");
    const std::string path = folder.file("bytes");
    // The 17 extra bytes leave a last piece that fills no round block size.
    const std::string bytes = patternBytes(3 * 1024 * 1024 + 17);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(kit::writeAll(fd, bytes.data(), bytes.size()));
    ::close(fd);
    EXPECT_EQ(testing_support::readBytes(path), bytes);
}

// A pipe holds far less than this, so the writer waits for the reader again and again.
TEST(FileDescriptorWriteAll, WritesEveryByteInOrderThroughAPipe)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const std::string bytes = patternBytes(1024 * 1024 + 3);
    std::string received;
    // The reader has to run before writeAll starts: with nobody reading, the write would block
    // once the pipe is full.
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            ssize_t got = ::read(ends[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            // Zero is the end of the data, which comes once the write end is closed.
            if (got <= 0)
                break;
            received.append(buffer, static_cast<std::size_t>(got));
        }
    });
    bool written = kit::writeAll(ends[1], bytes.data(), bytes.size());
    ::close(ends[1]);
    // Joining before the write end is closed would hang, as the reader would still wait for more.
    reader.join();
    ::close(ends[0]);
    EXPECT_TRUE(written);
    EXPECT_EQ(received.size(), bytes.size());
    // Compared inside EXPECT_TRUE, so a failure does not print a megabyte of bytes.
    EXPECT_TRUE(received == bytes);
}

TEST(FileDescriptorWriteAll, NothingToWriteSucceedsAndWritesNothing)
{
    TestFolder folder("descriptor");
    const std::string path = folder.file("empty");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(kit::writeAll(fd, "", 0));
    ::close(fd);
    EXPECT_EQ(testing_support::readBytes(path), "");
}

// A descriptor that cannot take the bytes: writeAll answers false and leaves the reason in errno.
struct FailureCase {
    const char* name;
    std::function<std::optional<int>(const TestFolder&)> open; // none: the system has no such file
    int expectedErrno;
};

// GoogleTest calls this to show the row; a plain struct would be printed as raw bytes.
void PrintTo(const FailureCase& row, std::ostream* out)
{
    *out << row.name;
}

class FileDescriptorWriteAllFailure : public ::testing::TestWithParam<FailureCase> { };

TEST_P(FileDescriptorWriteAllFailure, AnswersFalseWithTheReason)
{
    TestFolder folder("descriptor");
    std::optional<int> opened = GetParam().open(folder);
    // An empty optional skips the row, whereas -1 is a real value that goes on to writeAll.
    if (!opened)
        GTEST_SKIP() << "no such file on this system";
    int fd = *opened;
    const std::string bytes = patternBytes(64 * 1024);
    // Cleared first, so that an older error cannot pass for the one writeAll reports.
    errno = 0;
    EXPECT_FALSE(kit::writeAll(fd, bytes.data(), bytes.size()));
    // Read before the close below, which may itself change errno.
    EXPECT_EQ(errno, GetParam().expectedErrno);
    if (fd >= 0)
        ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, FileDescriptorWriteAllFailure,
    ::testing::Values(FailureCase { "no_descriptor", [](const TestFolder&) { return std::optional<int>(-1); }, EBADF },
        FailureCase { "opened_for_reading",
            [](const TestFolder& folder) {
                testing_support::writeBytes(folder.file("read-only"), "x");
                return std::optional<int>(::open(folder.file("read-only").c_str(), O_RDONLY | O_CLOEXEC));
            },
            EBADF },
        FailureCase { "device_full",
            [](const TestFolder&) {
                // On Linux this device refuses writes with ENOSPC, so a full disk needs no real
                // one.
                int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
                return fd < 0 ? std::nullopt : std::optional<int>(fd);
            },
            ENOSPC }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
