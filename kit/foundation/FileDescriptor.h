#pragma once

#include <cstddef>
#include <string>

namespace kit {

// Writes all `size` bytes at `data` to the open file descriptor, again after a short write or an interrupted
// one. Answers false when a write fails; errno then says why.
bool writeAll(int fd, const void* data, std::size_t size);

// Gives a finished temporary file its final name unless that name exists: files are never replaced.
enum class Placed { Done, NameTaken, Failed };
Placed placeUnderName(const std::string& temporary, const std::string& final);

} // namespace kit
