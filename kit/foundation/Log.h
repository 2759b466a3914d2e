#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kit {

// The two log channels. print() writes a plain line to standard output; NSLog() writes to the platform
// log, standard error, as "date time process[pid:tid] message".
void print(std::string_view line);
void NSLog(std::string_view message);

// Tests capture a channel; an empty function restores the real stream.
enum class LogChannel { StandardOutput, PlatformLog };
using LogSink = std::function<void(LogChannel, std::string_view line)>;
void setLogSink(LogSink sink);

// The platform log's line prefix for a moment; exposed for its own test.
std::string platformLogPrefix();

} // namespace kit
