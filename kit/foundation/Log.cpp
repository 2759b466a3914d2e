/*
 * Sends each log line either to the sink that was set or to the real stream of its channel. Both
 * print() and NSLog() end in emit(), NSLog() with a prefix of time, process and thread put first.
 * The sink and its mutex are function statics, so that code running in static initialisers can log
 * too.
 */
#include "kit/foundation/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace kit {
namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& sink()
{
    static LogSink instance;
    return instance;
}

// The executable's name, read once: every platform log line carries it.
const std::string& processName()
{
    static const std::string name = [] {
        char buffer[256] = {};
        ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        // readlink adds no terminator, so its length bounds the text; "/usr/bin/app" ends up as
        // "app".
        std::string path = length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string("ruverezu");
        auto slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }();
    return name;
}

void emit(LogChannel channel, std::string_view line)
{
    {
        std::lock_guard lock(sinkMutex());
        if (sink()) {
            // The sink runs with the lock held, so it must not log or set a sink itself:
            // std::mutex cannot be locked twice by one thread.
            sink()(channel, line);
            return;
        }
    }
    FILE* stream = channel == LogChannel::StandardOutput ? stdout : stderr;
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    // Flushed so that a line shows at once even when standard output is a pipe.
    std::fflush(stream);
}

} // namespace

std::string platformLogPrefix()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&seconds, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char prefix[400];
    std::snprintf(prefix, sizeof prefix, "%s.%03lld %s[%d:%ld]", stamp, static_cast<long long>(millis),
        processName().c_str(), static_cast<int>(getpid()), static_cast<long>(syscall(SYS_gettid)));
    return prefix;
}

void print(std::string_view line)
{
    emit(LogChannel::StandardOutput, line);
}

void NSLog(std::string_view message)
{
    std::string line = platformLogPrefix();
    line += ' ';
    line += message;
    emit(LogChannel::PlatformLog, line);
}

void setLogSink(LogSink newSink)
{
    // Waits for a sink call in progress, so the old sink is no longer running once this returns.
    std::lock_guard lock(sinkMutex());
    sink() = std::move(newSink);
}

} // namespace kit
