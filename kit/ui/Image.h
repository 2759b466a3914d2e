#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// A picture: its original encoded bytes, their format and the size that its header gives, so that it can be
// stored again (in the photo album) exactly as it arrived, without re-encoding. Making one reads the header,
// never the pixels, so that it is cheap whatever size the picture claims.
class Image {
public:
    // Null when the bytes hold no picture of a known format: PNG, JPEG, GIF, WebP, BMP, TIFF, ICO, or SVG
    // when the platform can draw it. Truncated pictures are refused too.
    static std::shared_ptr<Image> imageWithData(const std::vector<std::uint8_t>& data);
    static std::shared_ptr<Image> imageWithData(std::vector<std::uint8_t>&& data);

    // The picture's size in pixels.
    double width() const;
    double height() const;

    // The original encoded bytes and their format's name: "png", "jpeg", "gif", "webp", "bmp", "tiff", "ico"
    // or "svg".
    const std::vector<std::uint8_t>& data() const;
    const std::string& formatName() const;

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

private:
    struct Impl;
    explicit Image(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace kit
