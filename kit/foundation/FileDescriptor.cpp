/*
 * Wraps system calls that can stop halfway: one function repeats write(2) until the bytes are out,
 * the other gives a finished file its name without replacing another.
 */
#include "kit/foundation/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kit {

bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    // After a short write the rest goes out: of 10 bytes with 4 taken, the next call gets bytes +
    // 4 and size 6.
    while (done < size) {
        ssize_t wrote = ::write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// link(2) fails with EEXIST instead of replacing; on a file system without hard links, rename with
// RENAME_NOREPLACE does the same.
Placed placeUnderName(const std::string& temporary, const std::string& final)
{
    if (::link(temporary.c_str(), final.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return Placed::Done;
    }
    if (errno == EEXIST)
        return Placed::NameTaken;
    // These errors say that no hard link can be made here, so the rename is tried; after any other
    // the temporary file stays for the caller to remove.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
        return Placed::Failed;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0)
        return Placed::Done;
    return errno == EEXIST ? Placed::NameTaken : Placed::Failed;
}

} // namespace kit
