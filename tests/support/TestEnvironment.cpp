/*
 * Gives tests a temporary home, folders taken from the environment, ways to run pending work and a
 * capture of log lines. Both pump functions serve two sources, Qt's events and kit's main queue.
 */
#include "tests/support/TestEnvironment.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <cstdlib>
#include <filesystem>

namespace testing_support {

const std::string& temporaryHome()
{
    // A static local, so the folder is made once; mkdtemp fills in the X's in place.
    static const std::string home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruverezu-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        return std::string(made ? made : "/tmp");
    }();
    return home;
}

std::string bundleDir()
{
    if (const char* dir = std::getenv("RUVEREZU_BUNDLE"))
        return dir;
    const char* source = std::getenv("RUVEREZU_SOURCE_DIR");
    return std::string(source ? source : ".") + "/resources";
}

std::string screenshotDir()
{
    const char* dir = std::getenv("RUVEREZU_SCREENSHOT_DIR");
    // An empty variable counts as unset.
    std::string folder = dir && *dir ? dir : temporaryHome() + "/screenshots";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

void pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    kit::MainQueue::main().runPending();
    // Work from the main queue may have posted new Qt events.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool pumpUntil(const std::function<bool()>& predicate, int boundMilliseconds)
{
    QDeadlineTimer deadline(boundMilliseconds);
    while (!predicate()) {
        if (deadline.hasExpired())
            return predicate();
        // Waits at most 10 ms at a time, so the main queue and the predicate are looked at even
        // when no Qt event comes.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        kit::MainQueue::main().runPending();
    }
    return true;
}

LogCapture::LogCapture()
{
    kit::setLogSink([this](kit::LogChannel channel, std::string_view line) {
        (channel == kit::LogChannel::StandardOutput ? m_stdout : m_platform).emplace_back(line);
    });
}

LogCapture::~LogCapture()
{
    // The sink captured this, so it must be cleared before the object goes.
    kit::setLogSink({});
}

int LogCapture::platformLogCount(std::string_view message) const
{
    int count = 0;
    for (const auto& line : m_platform) {
        // The message follows the "date time process[pid:tid] " prefix.
        auto bracket = line.find("] ");
        // Skips the two characters of "] "; a line without the prefix is not counted.
        if (bracket != std::string::npos && std::string_view(line).substr(bracket + 2) == message)
            ++count;
    }
    return count;
}

int LogCapture::standardOutputCount(std::string_view line) const
{
    int count = 0;
    for (const auto& printed : m_stdout)
        count += printed == line ? 1 : 0;
    return count;
}

} // namespace testing_support
