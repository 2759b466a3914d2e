#include "kit/ui/Image.h"

#include "kit/qt/ImageAccess.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <array>
#include <cstring>
#include <string_view>

namespace kit {

struct Image::Impl {
    QImage image;
    std::vector<std::uint8_t> data;
    std::string format;
};

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t bigEndian32(const Bytes& data, std::size_t at)
{
    return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) | (std::uint32_t(data[at + 2]) << 8)
        | std::uint32_t(data[at + 3]);
}

bool startsWith(const Bytes& data, std::string_view prefix, std::size_t at = 0)
{
    return data.size() >= at + prefix.size() && std::memcmp(data.data() + at, prefix.data(), prefix.size()) == 0;
}

// Qt's decoders draw a truncated PNG or JPEG with its missing part blank, so the structure is walked
// first: a picture counts only when its data reach the format's end marker.

// PNG: the chunks, each complete with its CRC, up to IEND.
bool pngIsComplete(const Bytes& data)
{
    if (data.size() < 8)
        return false;
    std::size_t at = 8; // the signature
    while (data.size() - at >= 12) {
        std::uint64_t length = bigEndian32(data, at);
        if (at + 12 + length > data.size())
            return false;
        if (startsWith(data, "IEND", at + 4))
            return true;
        at += 12 + length;
    }
    return false;
}

// JPEG: the segments, and after each start of scan its entropy-coded data, up to the end-of-image marker.
// Walking by segment lengths skips the end marker of an embedded thumbnail.
bool jpegIsComplete(const Bytes& data)
{
    const std::size_t size = data.size();
    if (size < 2)
        return false;
    std::size_t at = 2; // SOI
    while (at < size) {
        if (data[at] != 0xff)
            return false;
        while (at < size && data[at] == 0xff)
            ++at;
        if (at >= size)
            return false;
        std::uint8_t marker = data[at++];
        if (marker == 0xd9)
            return true;
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01)
            continue; // markers without a segment
        if (size - at < 2)
            return false;
        std::size_t length = (std::size_t(data[at]) << 8) | data[at + 1];
        if (length < 2 || size - at < length)
            return false;
        at += length;
        if (marker != 0xda)
            continue;
        // Entropy-coded data end at the first marker that is neither a stuffed zero nor a restart.
        for (;;) {
            if (size - at < 2)
                return false;
            if (data[at] == 0xff && data[at + 1] != 0x00 && data[at + 1] != 0xff
                && !(data[at + 1] >= 0xd0 && data[at + 1] <= 0xd7))
                break;
            ++at;
        }
    }
    return false;
}

// GIF: the header, colour tables, extension and image blocks with their sub-blocks, up to the trailer.
bool gifIsComplete(const Bytes& data)
{
    const std::size_t size = data.size();
    if (size < 13)
        return false;
    std::size_t at = 13;
    auto skipColorTable = [&](std::uint8_t packed) {
        if (packed & 0x80)
            at += 3 * (std::size_t(1) << ((packed & 0x07) + 1));
    };
    auto skipSubBlocks = [&]() {
        while (at < size) {
            std::uint8_t length = data[at++];
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    skipColorTable(data[10]);
    while (at < size) {
        std::uint8_t block = data[at++];
        if (block == 0x3b)
            return true;
        if (block == 0x21) {
            ++at; // the extension's label
            if (!skipSubBlocks())
                return false;
        } else if (block == 0x2c) {
            if (size - at < 9)
                return false;
            std::uint8_t packed = data[at + 8];
            at += 9;
            skipColorTable(packed);
            ++at; // the LZW minimum code size
            if (!skipSubBlocks())
                return false;
        } else {
            return false;
        }
    }
    return false;
}

// WebP: the RIFF container's own length.
bool webpIsComplete(const Bytes& data)
{
    if (data.size() < 12)
        return false;
    std::uint64_t length = std::uint64_t(data[4]) | (std::uint64_t(data[5]) << 8) | (std::uint64_t(data[6]) << 16)
        | (std::uint64_t(data[7]) << 24);
    return data.size() >= 8 + length;
}

// The formats that pictures arrive in, with the check that their data are whole. SVG has none of its own:
// a cut document is malformed XML, which Qt refuses.
struct KnownFormat {
    std::string_view name;
    bool (*isComplete)(const Bytes&);
};

constexpr std::array<KnownFormat, 5> knownFormats { {
    { "png", pngIsComplete },
    { "jpeg", jpegIsComplete },
    { "gif", gifIsComplete },
    { "webp", webpIsComplete },
    { "svg", nullptr },
} };

} // namespace

Image::Image(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}

Image::~Image() = default;

std::shared_ptr<Image> Image::imageWithData(const std::vector<std::uint8_t>& data)
{
    if (data.empty())
        return nullptr;
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    std::string format = reader.format().toLower().toStdString();

    const KnownFormat* known = nullptr;
    for (const auto& candidate : knownFormats) {
        if (candidate.name == format)
            known = &candidate;
    }
    if (!known || (known->isComplete && !known->isComplete(data)))
        return nullptr;

    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->image = std::move(image);
    impl->data = data;
    impl->format = std::move(format);
    return std::shared_ptr<Image>(new Image(std::move(impl)));
}

double Image::width() const
{
    return m_impl->image.width();
}

double Image::height() const
{
    return m_impl->image.height();
}

const std::vector<std::uint8_t>& Image::data() const
{
    return m_impl->data;
}

const std::string& Image::formatName() const
{
    return m_impl->format;
}

namespace qt {

const QImage& ImageAccess::qImage(const Image& image)
{
    return image.m_impl->image;
}

} // namespace qt

} // namespace kit
