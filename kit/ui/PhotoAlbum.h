#pragma once

#include <functional>
#include <string>

namespace kit {

class Image;

// The user's photo album: the folder "Ruverezu" in the user's Pictures folder. Pictures are stored in
// their original encoding, named IMG_0001.png, IMG_0002.jpg and so on. Each file is written whole under
// a temporary name and then given its final name, which never replaces a file that is already there, so
// the album never holds a partial file and never loses one.
class PhotoAlbum {
public:
    // Answers whether the picture was saved.
    static bool writeImageToSavedPhotosAlbum(const Image& image);
    // Saves now and delivers the answer later on the main queue.
    static void writeImageToSavedPhotosAlbum(const Image& image, std::function<void(bool saved)> completion);

    // The album's folder; it is created when the first picture is saved.
    static std::string albumPath();
    // Tests keep the album in a folder of their own; an empty path restores the user's album.
    static void setAlbumPathForTesting(std::string path);
};

} // namespace kit
