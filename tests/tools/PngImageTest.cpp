#include "tools/png/PngImage.h"

#include "tests/tools/PngFixtures.h"
#include "tools/picture/OpenedFile.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

Picture ReadPngBytes(const Bytes& png, std::uint64_t maxPixels = kMaxPixels)
{
    const OpenedFile file(fmemopen(const_cast<std::uint8_t*>(png.data()), png.size(), "rb"));
    return ReadPng(file.get(), maxPixels);
}

std::string ReadError(const Bytes& png, std::uint64_t maxPixels)
{
    try {
        ReadPngBytes(png, maxPixels);
    } catch (const PictureError& error) {
        return error.what();
    }
    return "no error";
}

std::vector<std::uint32_t> WordsOf(const Picture& image)
{
    return {image.words.get(), image.words.get() + std::size_t(image.width) * image.height};
}

class PngLayouts : public testing::TestWithParam<PictureCase> {};

TEST_P(PngLayouts, ReadAsWordsWithGraySpreadAndAlphaDropped)
{
    const TestPicture picture = MakeTestPicture(23, 13, GetParam().tones);
    const Picture image = ReadPngBytes(EncodePng(picture, GetParam().layout));
    EXPECT_EQ(image.width, picture.width);
    EXPECT_EQ(image.height, picture.height);
    EXPECT_EQ(WordsOf(image), picture.Words());
}

INSTANTIATE_TEST_SUITE_P(
    PngImage, PngLayouts,
    testing::Values(PictureCase{"Gray8", {PNG_COLOR_TYPE_GRAY, 8}, Tones::Grey},
                    PictureCase{"GrayAlpha8", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, Tones::Grey},
                    PictureCase{"Gray1", {PNG_COLOR_TYPE_GRAY, 1}, Tones::BlackWhite},
                    PictureCase{"Gray16", {PNG_COLOR_TYPE_GRAY, 16}, Tones::Grey},
                    PictureCase{"Rgb8", {PNG_COLOR_TYPE_RGB, 8}, Tones::Colour},
                    PictureCase{"RgbAlpha8", {PNG_COLOR_TYPE_RGB_ALPHA, 8}, Tones::Colour},
                    PictureCase{"Rgb16", {PNG_COLOR_TYPE_RGB, 16}, Tones::Colour},
                    PictureCase{"RgbAlpha16", {PNG_COLOR_TYPE_RGB_ALPHA, 16}, Tones::Colour},
                    PictureCase{"PaletteWithTransparency", {PNG_COLOR_TYPE_PALETTE, 8}, Tones::FewColours},
                    PictureCase{"Rgb8Interlaced", {PNG_COLOR_TYPE_RGB, 8, true}, Tones::Colour},
                    PictureCase{"GrayAlpha8Interlaced", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, true}, Tones::Grey}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(PngImage, WritesEightBitRgbWithoutTheFourthByte)
{
    const TestPicture picture = MakeTestPicture(17, 9, Tones::Colour);
    std::vector<std::uint32_t> words = picture.Words();
    for (std::size_t i = 0; i < words.size(); i += 3)
        words[i] |= 0x01000000u * static_cast<std::uint32_t>(i % 256);  // carries of the scramble

    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&data, &size);
    WritePng(memory, PixelBuffer{words.data(), picture.width, picture.height});
    std::fclose(memory);
    const Bytes png(data, data + size);
    std::free(data);

    int width = 0;
    int height = 0;
    EXPECT_EQ(DecodeRgbPng(png, width, height), picture.Words());
    EXPECT_EQ(width, picture.width);
    EXPECT_EQ(height, picture.height);
    EXPECT_EQ(WordsOf(ReadPngBytes(png)), picture.Words());
}

TEST(PngImage, WriteFailureIsReported)
{
    const OpenedFile full(std::fopen("/dev/full", "wb"));
    ASSERT_TRUE(full);
    std::setvbuf(full.get(), nullptr, _IONBF, 0);
    std::vector<std::uint32_t> words(4 * 4, 0x123456);
    try {
        WritePng(full.get(), PixelBuffer{words.data(), 4, 4});
        ADD_FAILURE() << "no error";
    } catch (const PictureError& error) {
        EXPECT_STREQ(error.what(), "cannot write: No space left on device");
    }
}

struct LimitCase {
    std::uint32_t width;
    std::uint32_t height;
    const char* error;
};

void PrintTo(const LimitCase& limit, std::ostream* os)
{
    *os << limit.width << " x " << limit.height;
}

class PixelLimit : public testing::TestWithParam<LimitCase> {};

// With a limit of 100 pixels, 10 x 10 passes the check (and then finds the data cut
// short); one pixel more, whichever way, is refused before any pixel is read.
TEST_P(PixelLimit, IsCheckedBeforeThePixelsAndIncludesTheLimit)
{
    EXPECT_EQ(ReadError(PngHeaderOnly(GetParam().width, GetParam().height), 100), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    PngImage, PixelLimit,
    testing::Values(LimitCase{10, 10, "the file ends early: truncated PNG"},
                    LimitCase{101, 1, "picture of 101 x 1 pixels is larger than the limit of 100 pixels"},
                    LimitCase{1, 101, "picture of 1 x 101 pixels is larger than the limit of 100 pixels"},
                    LimitCase{11, 10, "picture of 11 x 10 pixels is larger than the limit of 100 pixels"}));

}  // namespace
