#include "kit/ui/PhotoAlbum.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/FileDescriptor.h"
#include "kit/ui/Image.h"

#include <QDir>
#include <QStandardPaths>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace kit {

namespace {

namespace fs = std::filesystem;

std::mutex pathMutex;
std::string& pathForTesting()
{
    static std::string path;
    return path;
}

// The file name's extension for a picture's format.
std::string extensionFor(const std::string& format)
{
    if (format == "jpeg")
        return "jpg";
    return format.empty() ? "img" : format;
}

// The number in an album file name "IMG_<digits>.<extension>", or 0.
long numberOf(std::string_view name)
{
    constexpr std::string_view prefix = "IMG_";
    if (name.substr(0, prefix.size()) != prefix)
        return 0;
    std::string_view rest = name.substr(prefix.size());
    long number = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != '.')
        return 0;
    return number;
}

// The number after the highest one in the album, so that numbers are not reused across extensions.
long nextNumber(const std::string& folder)
{
    long highest = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        highest = std::max(highest, numberOf(it->path().filename().string()));
    return highest + 1;
}

std::string fileName(long number, const std::string& extension)
{
    std::string digits = std::to_string(number);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return "IMG_" + digits + "." + extension;
}

// Writes the bytes to a new temporary file in the folder, flushed to disk. Answers its path, or empty.
std::string writeTemporary(const std::string& folder, const std::vector<std::uint8_t>& data)
{
    std::string path = folder + "/.IMG_saving-XXXXXX";
    int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    bool written = writeAll(fd, data.data(), data.size()) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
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

std::string PhotoAlbum::albumPath()
{
    {
        std::lock_guard lock(pathMutex);
        if (!pathForTesting().empty())
            return pathForTesting();
    }
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        return {};
    return QDir(pictures).filePath(QStringLiteral("Ruverezu")).toStdString();
}

void PhotoAlbum::setAlbumPathForTesting(std::string path)
{
    std::lock_guard lock(pathMutex);
    pathForTesting() = std::move(path);
}

bool PhotoAlbum::writeImageToSavedPhotosAlbum(const Image& image)
{
    std::string folder = albumPath();
    if (folder.empty() || image.data().empty())
        return false;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error))
        return false;

    std::string temporary = writeTemporary(folder, image.data());
    if (temporary.empty())
        return false;
    std::string extension = extensionFor(image.formatName());
    // Another writer may take a name between the scan and the link: then the next number is tried.
    constexpr int attempts = 10000;
    long number = nextNumber(folder);
    for (int attempt = 0; attempt < attempts; ++attempt, ++number) {
        Placed placed = placeUnderName(temporary, folder + "/" + fileName(number, extension));
        if (placed == Placed::Done) {
            syncFolder(folder);
            return true;
        }
        if (placed == Placed::Failed)
            break;
    }
    ::unlink(temporary.c_str());
    return false;
}

void PhotoAlbum::writeImageToSavedPhotosAlbum(const Image& image, std::function<void(bool saved)> completion)
{
    bool saved = writeImageToSavedPhotosAlbum(image);
    if (completion)
        MainQueue::main().async([completion = std::move(completion), saved] { completion(saved); });
}

} // namespace kit
