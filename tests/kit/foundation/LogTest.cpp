/*
 * Checks the form of the platform log's prefix and which stream a message goes to. The prefix is
 * matched against one pattern whose groups give the date, process name, process id and thread id.
 * Two tests catch the lines with a LogCapture and look at both channels, since a line must reach
 * one and stay out of the other. The last test captures the process's real output streams instead.
 */
#include "kit/foundation/Log.h"

#include "tests/support/TestEnvironment.h"

#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// "YYYY-MM-DD HH:MM:SS.mmm process[pid:tid]"
const std::regex prefixPattern(R"(^(\d{4}-\d{2}-\d{2}) \d{2}:\d{2}:\d{2}\.\d{3} ([^\[\] ]+)\[(\d+):(\d+)\]$)");

// The date in local time, the clock that the prefix is compared with.
std::string today()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // Ten characters and the closing NUL fit; strftime leaves the contents undefined when they do
    // not.
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

TEST(PlatformLog, PrefixIsDateTimeProcessPidAndThread)
{
    // The date is taken on both sides of the call, so a run across midnight still matches one of
    // them.
    std::string before = today();
    std::string prefix = kit::platformLogPrefix();
    std::string after = today();
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(prefix, parts, prefixPattern)) << prefix;
    EXPECT_TRUE(parts[1] == before || parts[1] == after) << prefix;
    // The name is matched literally, so renaming the test program makes this fail.
    EXPECT_EQ(parts[2].str(), "test_LogTest");
    EXPECT_EQ(parts[3].str(), std::to_string(getpid()));
    EXPECT_EQ(parts[4].str(), std::to_string(getpid())); // the main thread's id is the process id
}

TEST(PlatformLog, AnotherThreadShowsItsOwnId)
{
    std::string prefix;
    // The thread writes to prefix by reference; join ends that write before the string is read.
    std::thread([&prefix] { prefix = kit::platformLogPrefix(); }).join();
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(prefix, parts, prefixPattern)) << prefix;
    EXPECT_EQ(parts[3].str(), std::to_string(getpid()));
    EXPECT_NE(parts[4].str(), std::to_string(getpid()));
}

TEST(PlatformLog, NSLogWritesOnePrefixedLineToThePlatformLogOnly)
{
    const std::string message = "Defs-Ku.plist: entry 7 skipped \xe2\x80\x8c\xd9\x86 \xf0\x9f\x98\x80";
    // Has to exist before the message is logged in order to catch it.
    testing_support::LogCapture log;
    kit::NSLog(message);
    ASSERT_EQ(log.platformLog().size(), 1u);
    EXPECT_TRUE(log.standardOutput().empty());
    EXPECT_EQ(log.platformLogCount(message), 1);

    const std::string& line = log.platformLog()[0];
    // Keeps the subtractions below from wrapping around, as sizes are unsigned. What is left
    // before the message and its one space is the prefix.
    ASSERT_GT(line.size(), message.size() + 1);
    EXPECT_EQ(line.substr(line.size() - message.size() - 1), " " + message);
    EXPECT_TRUE(std::regex_match(line.substr(0, line.size() - message.size() - 1), prefixPattern)) << line;
}

TEST(PlatformLog, PrintWritesThePlainLineToStandardOutputOnly)
{
    testing_support::LogCapture log;
    kit::print("Biology");
    // The captured line has no prefix, and no line break either.
    EXPECT_EQ(log.standardOutput(), std::vector<std::string> { "Biology" });
    EXPECT_TRUE(log.platformLog().empty());
    EXPECT_EQ(log.standardOutputCount("Biology"), 1);
}

// Without a sink, the channels are the real streams.
TEST(PlatformLog, TheRealStreams)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    kit::print("to standard output");
    kit::NSLog("to the platform log");
    // Both captures end before the first ASSERT, so an early return cannot leave a stream
    // redirected.
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(out, "to standard output\n");
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(), '\n');
    // The line break is dropped so that the message is the true end of the line.
    std::string line = err.substr(0, err.size() - 1);
    const std::string suffix = " to the platform log";
    ASSERT_GT(line.size(), suffix.size());
    EXPECT_EQ(line.substr(line.size() - suffix.size()), suffix);
    EXPECT_TRUE(std::regex_match(line.substr(0, line.size() - suffix.size()), prefixPattern)) << line;
}

} // namespace
