#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

namespace qt {
struct ImageAccess;
}

// A decoded picture that keeps its original encoded bytes and their format, so that it can be stored
// again (in the photo album) exactly as it arrived, without re-encoding.
class Image {
public:
    // Null when the bytes hold no picture of a known format: PNG, JPEG, GIF, WebP, or SVG when the
    // platform can draw it. Truncated pictures are refused too.
    static std::shared_ptr<Image> imageWithData(const std::vector<std::uint8_t>& data);

    // The picture's size in pixels.
    double width() const;
    double height() const;

    // The original encoded bytes and their format's name: "png", "jpeg", "gif", "webp" or "svg".
    const std::vector<std::uint8_t>& data() const;
    const std::string& formatName() const;

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

private:
    friend struct qt::ImageAccess;
    struct Impl;
    explicit Image(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace kit
