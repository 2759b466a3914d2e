/*
 * Keeps a picture's encoded bytes with the format and size read from their header. Both factories
 * end in the rvalue one, which gives null before building anything when no header can be read.
 */
#include "kit/ui/Image.h"

#include "kit/qt/PictureDecoding.h"

namespace kit {

struct Image::Impl {
    std::vector<std::uint8_t> data;
    std::string format;
    double width = 0;
    double height = 0;
};

Image::Image(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}

Image::~Image() = default;

std::shared_ptr<Image> Image::imageWithData(const std::vector<std::uint8_t>& data)
{
    return imageWithData(std::vector<std::uint8_t>(data));
}

std::shared_ptr<Image> Image::imageWithData(std::vector<std::uint8_t>&& data)
{
    // The header is read in place.
    auto header = qt::readPictureHeader(qt::bytesInPlace(data));
    if (!header)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    // Moved only after the header was read from these bytes in place; a refused picture leaves the
    // caller's vector untouched.
    impl->data = std::move(data);
    impl->format = std::move(header->format);
    impl->width = header->size.width();
    impl->height = header->size.height();
    // make_shared cannot reach the private constructor.
    return std::shared_ptr<Image>(new Image(std::move(impl)));
}

double Image::width() const
{
    return m_impl->width;
}

double Image::height() const
{
    return m_impl->height;
}

const std::vector<std::uint8_t>& Image::data() const
{
    return m_impl->data;
}

const std::string& Image::formatName() const
{
    return m_impl->format;
}

} // namespace kit
