#include "kit/foundation/NumberedFiles.h"

#include "kit/foundation/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// Every number in use in the folder under the prefix.
std::vector<FileNumber> numbersInUse(const std::string& folder, std::string_view prefix)
{
    std::vector<FileNumber> used;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (auto number = fileNumber(it->path().filename().string(), prefix))
            used.push_back(*number);
    }
    return used;
}

// A new empty file under a hidden random name in the folder. Made by open(2) with mode 0666, as any
// program makes a file, so the user's umask (and a default ACL) decide its permissions; mkstemp(3) would
// fix them at 0600. Answers the descriptor, or -1.
int createTemporary(const std::string& folder, std::string_view prefix, std::string& path)
{
    thread_local std::mt19937_64 random { std::random_device {}() };
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        char suffix[17];
        auto [end, ignored] = std::to_chars(suffix, suffix + 16, random(), 16);
        path = folder + "/." + std::string(prefix) + "saving-" + std::string(suffix, end);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The bytes in a new temporary file, flushed to disk. Answers its path, or empty.
std::string writeTemporary(const std::string& folder, std::string_view prefix, const void* data, std::size_t size)
{
    std::string path;
    int fd = createTemporary(folder, prefix, path);
    if (fd < 0)
        return {};
    bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

void syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<FileNumber> fileNumber(std::string_view name, std::string_view prefix)
{
    if (name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view rest = name.substr(prefix.size());
    const char* first = rest.data();
    const char* last = rest.data() + rest.size();
    // For an unsigned type from_chars takes digits only: no sign, no blank.
    FileNumber number = 0;
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end == last || *end != '.')
        return std::nullopt;
    return number;
}

std::optional<FileNumber> nextFileNumber(std::vector<FileNumber> used, FileNumber largest)
{
    if (largest == 0)
        return std::nullopt;
    auto highest = std::max_element(used.begin(), used.end());
    if (highest == used.end())
        return 1;
    if (*highest < largest)
        return *highest + 1;
    // The top is taken: the lowest free number, counting up through the sorted numbers in use.
    std::sort(used.begin(), used.end());
    FileNumber candidate = 1;
    for (FileNumber number : used) {
        if (number < candidate)
            continue;
        if (number > candidate)
            break;
        if (candidate == largest)
            return std::nullopt;
        ++candidate;
    }
    return candidate;
}

std::optional<std::string> writeNumberedFile(const std::string& folder, std::string_view prefix,
    const std::function<std::string(FileNumber)>& nameFor, const void* data, std::size_t size)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error))
        return std::nullopt;
    std::string temporary = writeTemporary(folder, prefix, data, size);
    if (temporary.empty())
        return std::nullopt;
    std::vector<FileNumber> used = numbersInUse(folder, prefix);
    // Another writer may take a name between the scan and the link: its number is then in use too.
    constexpr int attempts = 10000;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::optional<FileNumber> number = nextFileNumber(used, largestFileNumber);
        if (!number)
            break;
        std::string path = folder + "/" + nameFor(*number);
        Placed placed = placeUnderName(temporary, path);
        if (placed == Placed::Done) {
            syncFolder(folder);
            return path;
        }
        if (placed == Placed::Failed)
            break;
        used.push_back(*number);
    }
    ::unlink(temporary.c_str());
    return std::nullopt;
}

} // namespace kit
