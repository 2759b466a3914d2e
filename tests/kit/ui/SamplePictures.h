#pragma once

// Small pictures of each format for the image and photo album tests, encoded by Qt where it can write
// the format.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/LocalHttpServer.h"

namespace sample_pictures {

using PictureBytes = std::vector<std::uint8_t>;

inline PictureBytes toBytes(std::string_view text)
{
    return PictureBytes(text.begin(), text.end());
}

// A picture of the size in a format that Qt writes ("PNG", "JPEG", "WEBP"); empty when it cannot.
inline PictureBytes encodedPicture(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 9) % 256, (y * 13) % 256, (x * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return {};
    return PictureBytes(bytes.begin(), bytes.end());
}

inline PictureBytes pngPicture(int width = 64, int height = 48)
{
    return toBytes(testing_support::samplePng(width, height));
}

inline PictureBytes jpegPicture(int width = 40, int height = 30)
{
    return encodedPicture(width, height, "JPEG");
}

// A red GIF of 3 by 2 pixels (Qt reads GIF but does not write it).
inline PictureBytes gifPicture()
{
    return { 0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00,
        0x00, 0x02, 0x02, 0x84, 0x5f, 0x00, 0x3b };
}

inline PictureBytes svgPicture()
{
    return toBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20">)"
                   R"(<rect width="30" height="20" fill="#0088a8"/></svg>)");
}

inline bool canRead(const char* format)
{
    return QImageReader::supportedImageFormats().contains(format);
}

inline PictureBytes truncatedBy(PictureBytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() > drop ? bytes.size() - drop : 0);
    return bytes;
}

} // namespace sample_pictures
