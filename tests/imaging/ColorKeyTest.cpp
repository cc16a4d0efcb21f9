#include "imaging/ColorKey.h"

#include "imaging/ScramblePixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kKey = 0x00FF00FF;  // the overlay's colour key as a picture holds it

TEST(StepOffColorKey, MovesExactlyTheKeyColouredPixelsOneBlueStepAndKeepsTheFourthByte)
{
    std::vector<std::uint32_t> words = {
        kKey,        0xAB000000 | kKey,  // the fourth byte carries no colour
        0x00FF00FE,  0x00FF00FD,         // one and two blue steps off already
        0x00FE00FF,  0x00FF01FF,         // red or green one step off
        0x00000000,  0x00FFFFFF,
    };
    PixelBuffer buffer{words.data(), 2, 4};

    StepOffColorKey(buffer, kKey);

    const std::vector<std::uint32_t> expected = {
        0x00FF00FE, 0xAB000000 | 0x00FF00FE,
        0x00FF00FE, 0x00FF00FD,
        0x00FE00FF, 0x00FF01FF,
        0x00000000, 0x00FFFFFF,
    };
    EXPECT_EQ(words, expected);
}

TEST(StepOffColorKey, FlipsTheLowestBlueBitOfAKeyWhoseBlueIsEven)
{
    std::vector<std::uint32_t> words = {0x00102030, 0x00102031};
    PixelBuffer buffer{words.data(), 2, 1};

    StepOffColorKey(buffer, 0x00102030);

    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x00102031, 0x00102031}));
}

// A uniform area of the key colour comes through the scramble unchanged: all of it is moved.
TEST(StepOffColorKey, LeavesNoKeyPixelInAScrambledPictureAndChangesNothingElse)
{
    constexpr int kWidth = 31;
    constexpr int kHeight = 17;
    std::vector<std::uint32_t> words(kWidth * kHeight, kKey);
    for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth / 2; x < kWidth; ++x)
            words[y * kWidth + x] = static_cast<std::uint32_t>(x * 0x010203 + y * 0x030201) & 0x00FFFFFF;
    PixelBuffer buffer{words.data(), kWidth, kHeight};
    RandomSource random(5);
    ScramblePixels(buffer, random);
    const std::vector<std::uint32_t> scrambled = words;

    StepOffColorKey(buffer, kKey);

    int moved = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if ((scrambled[i] & 0x00FFFFFF) == kKey) {
            ++moved;
            EXPECT_EQ(words[i], scrambled[i] ^ 1) << "pixel " << i;
        } else {
            EXPECT_EQ(words[i], scrambled[i]) << "pixel " << i;
        }
    }
    EXPECT_GT(moved, 0);
}

TEST(StepOffColorKey, AcceptsAnEmptyPicture)
{
    PixelBuffer buffer{nullptr, 0, 0};
    StepOffColorKey(buffer, kKey);
}

}  // namespace
