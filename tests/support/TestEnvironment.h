#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The temporary home that every test binary runs in (HOME and the XDG folders point inside it).
const std::string& temporaryHome();

// The built app bundle, from the test's environment (else the source tree's resources folder).
std::string bundleDir();
// Where tests draw screens for people to look at: the build's screenshots folder, else one in the temporary home.
std::string screenshotDir();

// Processes Qt events and the main queue's due work until the predicate holds or the bound passes.
// Answers the predicate's last value. This waits on a condition, never on a fixed delay.
bool pumpUntil(const std::function<bool()>& predicate, int boundMilliseconds = 5000);
// Processes what is already waiting, without waiting for anything new.
void pumpEvents();

// Captures both log channels while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& standardOutput() const { return m_stdout; }
    const std::vector<std::string>& platformLog() const { return m_platform; }
    // Platform-log lines whose message (after the prefix) equals the text.
    int platformLogCount(std::string_view message) const;
    int standardOutputCount(std::string_view line) const;

private:
    std::vector<std::string> m_stdout;
    std::vector<std::string> m_platform;
};

} // namespace testing_support
