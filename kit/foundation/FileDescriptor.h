#pragma once

#include <cstddef>

namespace kit {

// Writes all `size` bytes at `data` to the open file descriptor, again after a short write or an interrupted
// one. Answers false when a write fails; errno then says why.
bool writeAll(int fd, const void* data, std::size_t size);

} // namespace kit
