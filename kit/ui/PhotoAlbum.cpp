/*
 * Saves pictures as numbered files in one album folder. The save finds the folder, picks an
 * extension from the picture's format and leaves numbering and writing to writeNumberedFile; the
 * variant with a completion does the same work at once and only queues the answer. The folder can
 * be replaced at run time, so that setting is guarded by a mutex.
 */
#include "kit/ui/PhotoAlbum.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/NumberedFiles.h"
#include "kit/ui/Image.h"

#include <QDir>
#include <QStandardPaths>

#include <mutex>
#include <string_view>

namespace kit {

namespace {

// Guards the string below; hold it for as long as the returned reference is used.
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

constexpr std::string_view namePrefix = "IMG_";

// IMG_0001.png: at least four digits.
std::string fileName(FileNumber number, const std::string& extension)
{
    // Number 7 becomes 0007, while 12345 keeps its five digits.
    std::string digits = std::to_string(number);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return std::string(namePrefix) + digits + "." + extension;
}

} // namespace

std::string PhotoAlbum::albumPath()
{
    {
        std::lock_guard lock(pathMutex);
        // The result is copied before the lock is released, so a later change of the path cannot
        // affect it.
        if (!pathForTesting().empty())
            return pathForTesting();
    }
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // An empty path makes the save answer false.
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
    // Numbers follow the highest of any format, so that none is reused across extensions.
    std::string extension = extensionFor(image.formatName());
    return writeNumberedFile(
        folder, namePrefix, [&](FileNumber number) { return fileName(number, extension); }, image.data().data(),
        image.data().size())
        .has_value();
}

void PhotoAlbum::writeImageToSavedPhotosAlbum(const Image& image, std::function<void(bool saved)> completion)
{
    bool saved = writeImageToSavedPhotosAlbum(image);
    // Captures the result but not the picture, which need not outlive this call. A failed save is
    // reported too.
    if (completion)
        MainQueue::main().async([completion = std::move(completion), saved] { completion(saved); });
}

} // namespace kit
