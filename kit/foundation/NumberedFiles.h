#pragma once

// Files named with a number, for folders where each new file takes the next number (the photo album's
// pictures, the mail drafts): numbers are taken without overflow, and a new file never replaces one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

using FileNumber = std::uint64_t;
inline constexpr FileNumber largestFileNumber = std::numeric_limits<FileNumber>::max();

// The number of a file named "<prefix><digits>.<anything>", or none: no digits, a sign, no dot after the
// digits, or more than a FileNumber holds (such a name can never be one that is made here).
std::optional<FileNumber> fileNumber(std::string_view name, std::string_view prefix);

// The number a new file takes, given the numbers in use: one after the highest, so that numbers are not
// reused; once the highest is `largest`, the lowest one not in use. None when every number from 1 to
// `largest` is in use. Numbers start at 1.
std::optional<FileNumber> nextFileNumber(std::vector<FileNumber> used, FileNumber largest = largestFileNumber);

// Writes the bytes as a new file in the folder, which is made when missing, under `nameFor(number)` for the
// next number that files named with `prefix` leave free. The file is written whole under a hidden temporary
// name, flushed, then given its name, which never replaces a file: when another writer takes the name
// first, the next free number is tried. The file's permissions follow the user's umask. Answers the new
// file's path, or none when nothing was written.
std::optional<std::string> writeNumberedFile(const std::string& folder, std::string_view prefix,
    const std::function<std::string(FileNumber)>& nameFor, const void* data, std::size_t size);

} // namespace kit
