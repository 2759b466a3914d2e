// Images from data: the formats that arrive over the network decode with their size, keep their original
// bytes, and data that hold no whole picture give no image.
#include "kit/ui/Image.h"

#include "tests/kit/ui/SamplePictures.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using sample_pictures::PictureBytes;
using sample_pictures::truncatedBy;

// An SVG whose groups each draw the group below `fanOut` times through <use>, `levels` deep.
std::string nestedUses(int levels, int fanOut)
{
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                      R"(width="9" height="9"><defs><rect id="g0" width="1" height="1"/>)";
    for (int level = 1; level <= levels; ++level) {
        svg += "<g id=\"g" + std::to_string(level) + "\">";
        for (int copy = 0; copy < fanOut; ++copy)
            svg += "<use xlink:href=\"#g" + std::to_string(level - 1) + "\"/>";
        svg += "</g>";
    }
    return svg + "</defs><use xlink:href=\"#g" + std::to_string(levels) + "\"/></svg>";
}

struct DecodeCase {
    const char* name;
    std::function<PictureBytes()> data;
    const char* readerFormat; // the Qt image plugin the case needs
    std::string format;
    double width;
    double height;
};

std::ostream& operator<<(std::ostream& out, const DecodeCase& row)
{
    return out << row.name;
}

class ImageDecode : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(ImageDecode, GivesTheSizeAndKeepsTheOriginalBytes)
{
    const DecodeCase& row = GetParam();
    if (!sample_pictures::canRead(row.readerFormat))
        GTEST_SKIP() << "no Qt image plugin for " << row.readerFormat;
    PictureBytes data = row.data();
    ASSERT_FALSE(data.empty());
    auto image = kit::Image::imageWithData(data);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), row.width);
    EXPECT_EQ(image->height(), row.height);
    EXPECT_EQ(image->formatName(), row.format);
    EXPECT_EQ(image->data(), data);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageDecode,
    ::testing::Values(DecodeCase { "Png", [] { return sample_pictures::pngPicture(64, 48); }, "png", "png", 64, 48 },
        DecodeCase { "Jpeg", [] { return sample_pictures::jpegPicture(40, 30); }, "jpeg", "jpeg", 40, 30 },
        DecodeCase { "Gif", [] { return sample_pictures::gifPicture(); }, "gif", "gif", 3, 2 },
        DecodeCase { "WebP", [] { return sample_pictures::encodedPicture(20, 10, "WEBP"); }, "webp", "webp", 20, 10 },
        DecodeCase { "Svg", [] { return sample_pictures::svgPicture(); }, "svg", "svg", 30, 20 },
        DecodeCase { "Bmp", [] { return sample_pictures::encodedPicture(12, 9, "BMP"); }, "bmp", "bmp", 12, 9 },
        DecodeCase { "Tiff", [] { return sample_pictures::encodedPicture(12, 9, "TIFF"); }, "tiff", "tiff", 12, 9 },
        DecodeCase { "Ico", [] { return sample_pictures::encodedPicture(16, 16, "ICO"); }, "ico", "ico", 16, 16 },
        // A full decode would pass Qt's default allocation limit; only the header is read.
        DecodeCase { "PngOf8000By8000", [] { return sample_pictures::toBytes(testing_support::solidPng(8000, 8000)); },
            "png", "png", 8000, 8000 },
        // Uses that draw their parts a thousand times in all are a drawing, not an attack.
        DecodeCase {
            "SvgWithNestedUses", [] { return sample_pictures::toBytes(nestedUses(3, 10)); }, "svg", "svg", 9, 9 },
        // The size is the document's; an image it points at elsewhere is dropped, not loaded.
        DecodeCase { "SvgWithAnImageElsewhere",
            [] {
                return sample_pictures::toBytes(
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20" )"
                    R"(xmlns:xlink="http://www.w3.org/1999/xlink">)"
                    R"(<image xlink:href="file:///etc/hostname" width="30" height="20"/></svg>)");
            },
            "svg", "svg", 30, 20 },
        DecodeCase { "PngWithBytesAfterItsEnd",
            [] {
                PictureBytes data = sample_pictures::pngPicture(5, 7);
                data.insert(data.end(), { 0, 0, 0, 0 });
                return data;
            },
            "png", "png", 5, 7 }),
    [](const ::testing::TestParamInfo<DecodeCase>& row) { return std::string(row.param.name); });

// A JPEG whose comment segment holds an end-of-image marker, as an embedded thumbnail does: a check
// that only looks for the marker anywhere would take a cut copy of it as whole.
PictureBytes jpegWithMarkerInAComment()
{
    PictureBytes jpeg = sample_pictures::jpegPicture(16, 16);
    PictureBytes comment = { 0xff, 0xfe, 0x00, 0x08, 0xff, 0xd8, 0x00, 0x00, 0xff, 0xd9 };
    jpeg.insert(jpeg.begin() + 2, comment.begin(), comment.end());
    return jpeg;
}

TEST(Image, JpegWithAnEndMarkerInACommentDecodesWhole)
{
    auto image = kit::Image::imageWithData(jpegWithMarkerInAComment());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 16);
}

struct RefusedCase {
    const char* name;
    std::function<PictureBytes()> data;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& row)
{
    return out << row.name;
}

class ImageRefused : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(ImageRefused, GivesNoImage)
{
    EXPECT_EQ(kit::Image::imageWithData(GetParam().data()), nullptr);
}

PictureBytes half(PictureBytes data)
{
    data.resize(data.size() / 2);
    return data;
}

INSTANTIATE_TEST_SUITE_P(Data, ImageRefused,
    ::testing::Values(RefusedCase { "Empty", [] { return PictureBytes {}; } },
        RefusedCase { "Text", [] { return sample_pictures::toBytes("<html><body>Not found</body></html>"); } },
        RefusedCase { "Zeros", [] { return PictureBytes(256, 0); } },
        RefusedCase { "PngSignatureOnly",
            [] {
                return PictureBytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
            } },
        RefusedCase { "PngHalf", [] { return half(sample_pictures::pngPicture()); } },
        // Qt draws this one: only the end chunk's checksum is missing.
        RefusedCase { "PngWithoutItsLastBytes", [] { return truncatedBy(sample_pictures::pngPicture(), 2); } },
        RefusedCase { "PngWithoutItsEndChunk", [] { return truncatedBy(sample_pictures::pngPicture(), 12); } },
        // Qt draws these two with the missing rows grey.
        RefusedCase { "JpegHalf", [] { return half(sample_pictures::jpegPicture()); } },
        RefusedCase { "JpegWithoutItsEndMarker", [] { return truncatedBy(sample_pictures::jpegPicture(), 2); } },
        RefusedCase { "JpegCutWithAnEndMarkerInAComment", [] { return truncatedBy(jpegWithMarkerInAComment(), 6); } },
        RefusedCase { "JpegHeaderOnly",
            [] {
                return PictureBytes { 0xff, 0xd8, 0xff };
            } },
        RefusedCase { "GifWithoutItsTrailer", [] { return truncatedBy(sample_pictures::gifPicture(), 1); } },
        RefusedCase { "GifCutInItsImageData", [] { return truncatedBy(sample_pictures::gifPicture(), 4); } },
        RefusedCase { "GifHeaderOnly", [] { return sample_pictures::toBytes("GIF89a"); } },
        RefusedCase { "WebPHalf", [] { return half(sample_pictures::encodedPicture(20, 10, "WEBP")); } },
        RefusedCase { "SvgHalf", [] { return half(sample_pictures::svgPicture()); } },
        RefusedCase { "BmpHalf", [] { return half(sample_pictures::encodedPicture(12, 9, "BMP")); } },
        // Ten levels of groups that each draw the one below ten times: ten billion copies from a few kilobytes.
        RefusedCase { "SvgWhoseUsesDrawBillionsOfCopies", [] { return sample_pictures::toBytes(nestedUses(10, 10)); } },
        RefusedCase { "SvgWhoseUseDrawsItself",
            [] {
                return sample_pictures::toBytes(
                    R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                    R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="9" height="9">)"
                    R"(<g id="a"><rect width="9" height="9"/><use xlink:href="#a"/></g></svg>)");
            } },
        // A picture, but not in a format that pictures arrive in.
        RefusedCase { "PortableBitmap", [] { return sample_pictures::toBytes("P1\n2 2\n0 1 1 0\n"); } }),
    [](const ::testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

} // namespace
