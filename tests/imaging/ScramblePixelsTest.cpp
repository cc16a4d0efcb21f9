#include "imaging/ScramblePixels.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<std::uint32_t> Scramble(std::vector<std::uint32_t> words, int width, int height,
                                    RandomSource& random)
{
    PixelBuffer buffer{words.data(), width, height};
    ScramblePixels(buffer, random);
    return words;
}

TEST(ScramblePixels, BrightCentreOfDarkBlockGetsAverageNoiseAndCarry)
{
    std::vector<std::uint32_t> words(9, 0);
    words[4] = 0x00FFFFFF;
    RandomSource random(1);
    EXPECT_EQ(Scramble(words, 3, 3, random),
              (std::vector<std::uint32_t>{0x001C71F0, 0x001CB9EA, 0x001C8A85, 0x001CD94B, 0x011CBCA7,
                                          0x001CAF33, 0x001C9E9D, 0x001CE475, 0x001CDB19}));
    RandomSource expected(1);
    for (int i = 0; i < 9; ++i)
        expected.Next();
    EXPECT_EQ(random.State(), expected.State()) << "nine numbers drawn";
}

TEST(ScramblePixels, SwapsStayInsideGroupsThatHavePixelsBeyondThem)
{
    std::vector<std::uint32_t> row(21);
    std::iota(row.begin(), row.end(), 0u);

    RandomSource random11(1);
    EXPECT_EQ(Scramble({row.begin(), row.begin() + 11}, 11, 1, random11),
              (std::vector<std::uint32_t>{1, 3, 2, 5, 9, 8, 6, 7, 0, 4, 10}));

    RandomSource random21(1);
    EXPECT_EQ(Scramble(row, 21, 1, random21),
              (std::vector<std::uint32_t>{1, 3, 2, 5, 9, 8, 6, 7, 0, 4, 14, 15, 19, 10, 12, 18, 17,
                                          11, 16, 13, 20}));
}

TEST(ScramblePixels, DrawsFromTheThreadsOwnGeneratorWhenGivenNone)
{
    std::vector<std::uint32_t> words(9, 0);
    words[4] = 0x00FFFFFF;
    RandomSource random(1);
    const auto expected = Scramble(words, 3, 3, random);

    SeedRandom(1);
    PixelBuffer buffer{words.data(), 3, 3};
    ScramblePixels(buffer);
    EXPECT_EQ(words, expected);
}

}  // namespace
