#include "imaging/StaleCopy.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

constexpr std::uint32_t kLine = 0x00006400;  // the pane's line as a picture holds it
constexpr std::uint32_t kOther = 0x00006401;

// A picture whose every pixel has a colour of its own.
std::vector<std::uint32_t> Detailed(int width, int height)
{
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint32_t>(i * 0x01030507 + 0x00102030) & 0x00FFFFFF;
    return words;
}

struct RingCase {
    const char* name;
    int width;
    int height;
    int offX;  // the one ring pixel of another colour, or -1 for none
    int offY;
    bool wholly;

    friend void PrintTo(const RingCase& c, std::ostream* out) { *out << c.name; }
};

class Ring : public testing::TestWithParam<RingCase> {};

// The inside is of other colours throughout: only the ring counts.
TEST_P(Ring, IsWhollyTheColourOnlyWhenEveryRingPixelIs)
{
    const RingCase& c = GetParam();
    std::vector<std::uint32_t> words = Detailed(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1)
                words[static_cast<std::size_t>(y) * c.width + x] = 0xFF000000 | kLine;  // fourth byte set
    if (c.offX >= 0)
        words[static_cast<std::size_t>(c.offY) * c.width + c.offX] = kOther;
    const PixelBuffer picture{words.data(), c.width, c.height};

    EXPECT_EQ(RingIsWhollyColor(picture, kLine), c.wholly);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Ring,
    testing::Values(RingCase{"Whole", 9, 7, -1, -1, true}, RingCase{"OffAtTheTopLeft", 9, 7, 0, 0, false},
                    RingCase{"OffOnTheTopRow", 9, 7, 4, 0, false}, RingCase{"OffOnTheBottomRow", 9, 7, 5, 6, false},
                    RingCase{"OffOnTheLeftColumn", 9, 7, 0, 3, false},
                    RingCase{"OffOnTheRightColumn", 9, 7, 8, 5, false},
                    RingCase{"OffAtTheBottomRight", 9, 7, 8, 6, false}, RingCase{"OnePixel", 1, 1, -1, -1, true},
                    RingCase{"OneRow", 6, 1, -1, -1, true}, RingCase{"OneRowOffAtItsEnd", 6, 1, 5, 0, false},
                    RingCase{"OneColumn", 1, 6, -1, -1, true}, RingCase{"TwoByTwoOffAtOne", 2, 2, 1, 1, false}),
    CaseName{});

TEST(Ring, OfAnEmptyPictureIsNotThere)
{
    EXPECT_FALSE(RingIsWhollyColor(PixelBuffer{nullptr, 0, 0}, kLine));
    std::vector<std::uint32_t> row(4, kLine);
    EXPECT_FALSE(RingIsWhollyColor(PixelBuffer{row.data(), 4, 0}, kLine));
    EXPECT_FALSE(RingIsWhollyColor(PixelBuffer{row.data(), 0, 4}, kLine));
}

// 7 × 5 pixels: four whole groups of eight and a tail of three, each reached.
TEST(Fingerprint, ChangesWithAnyOnePixelAndIgnoresTheFourthByte)
{
    constexpr int kWidth = 7;
    constexpr int kHeight = 5;
    const std::vector<std::uint32_t> original = Detailed(kWidth, kHeight);
    std::vector<std::uint32_t> words = original;
    const std::uint64_t fingerprint = PictureFingerprint(PixelBuffer{words.data(), kWidth, kHeight});

    for (std::size_t i = 0; i < words.size(); ++i) {
        for (const std::uint32_t bit : {0x00000001u, 0x00000100u, 0x00800000u}) {
            words[i] = original[i] ^ bit;
            EXPECT_NE(PictureFingerprint(PixelBuffer{words.data(), kWidth, kHeight}), fingerprint)
                << "pixel " << i << ", bit " << std::hex << bit;
        }
        words[i] = original[i] ^ 0xFF000000;
        EXPECT_EQ(PictureFingerprint(PixelBuffer{words.data(), kWidth, kHeight}), fingerprint) << "pixel " << i;
        words[i] = original[i];
    }
}

TEST(Fingerprint, OfTheSameWordsInAnotherShapeDiffers)
{
    std::vector<std::uint32_t> words = Detailed(6, 1);
    const std::uint64_t wide = PictureFingerprint(PixelBuffer{words.data(), 3, 2});
    EXPECT_NE(PictureFingerprint(PixelBuffer{words.data(), 2, 3}), wide);
    EXPECT_NE(PictureFingerprint(PixelBuffer{words.data(), 6, 1}), wide);
    EXPECT_EQ(PictureFingerprint(PixelBuffer{words.data(), 3, 2}), wide);
}

TEST(Fingerprint, OfAnEmptyPictureIsOneValue)
{
    EXPECT_EQ(PictureFingerprint(PixelBuffer{nullptr, 0, 0}), PictureFingerprint(PixelBuffer{nullptr, 0, 0}));
}

}  // namespace
