#pragma once

// Reading pictures from bytes that came from outside, for kit's .cpp files. A picture's header is read without
// decoding it, and it is decoded only at the size it is drawn, so that a small file that claims a huge picture
// costs nothing until it is drawn, and then no more than the drawn size. An SVG is reduced to what it contains
// before Qt's renderer sees it. Every function here is safe on any thread.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit::qt {

// Encoded bytes as a QByteArray that reads them in place, without a copy; it must not outlive them.
inline QByteArray bytesInPlace(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// What a picture's header tells: its format's name ("png", "jpeg", "gif", "webp", "bmp", "tiff", "ico" or
// "svg") and its size in pixels. An SVG keeps the document that is drawn: the served one without references to
// anything outside it.
struct PictureHeader {
    std::string format;
    QSize size;
    QByteArray svg;
};

// The header of a picture of a known format whose data are whole; none otherwise. No pixel is decoded and no
// SVG is drawn.
std::optional<PictureHeader> readPictureHeader(const QByteArray& bytes);

// The picture decoded at `size` (its aspect kept within it); a raster picture is decoded at most at its own
// size. Null when the data do not decode.
QImage decodePicture(const QByteArray& bytes, const PictureHeader& header, QSize size);

// The size at which to decode a picture of the header's size that is drawn `scale` times its size on a screen
// of the device pixel ratio: a raster picture never above its own size, and no picture above
// maximumDecodedPixels.
QSize decodedSizeFor(const PictureHeader& header, double scale, double devicePixelRatio);

// The most pixels a picture is decoded to (a 4096 by 4096 square): more than any screen shows.
inline constexpr qint64 maximumDecodedPixels = 4096LL * 4096;

// An SVG document that draws only what it contains: every href to anything but a fragment of the document
// itself or an embedded raster picture (a data: URI of PNG, JPEG, GIF or WebP) is dropped, and with it the
// document type, processing instructions and any entity of its own. Empty when the document is not well-formed
// XML, nests elements deeper than maximumSvgDepth, or draws more than maximumSvgUseCopies copies of elements
// through its <use> elements (or a use draws itself).
QByteArray selfContainedSvg(const QByteArray& svg);

// Deeper nesting than any drawing needs; the renderer recurses once per level.
inline constexpr int maximumSvgDepth = 256;
// Far more than a drawing repeats its parts; a handful of nested uses reach billions.
inline constexpr qint64 maximumSvgUseCopies = 100'000;

} // namespace kit::qt
