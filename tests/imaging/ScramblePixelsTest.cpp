#include "imaging/ScramblePixels.h"

#include "imaging/ScramblePathChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// How many numbers were drawn to get from `before` to `after`. The generator's period is
// 2^32, so the first match is the count.
long long DrawsBetween(RandomSource before, const RandomSource& after)
{
    for (long long n = 0; n < (1LL << 24); ++n) {
        if (before.State() == after.State())
            return n;
        before.Next();
    }
    return -1;
}

// Draws a call must make when pass 1 changes `changed` pixels.
long long ExpectedDraws(long long changed, int width, int height)
{
    const long long groupsPerRow = width >= 1 ? (width - 1) / 10 : 0;
    return changed + 30LL * height * groupsPerRow;
}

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
    EXPECT_EQ(DrawsBetween(RandomSource(1), random), 9);
}

TEST(ScramblePixels, SwapsStayInsideGroupsThatHavePixelsBeyondThem)
{
    std::vector<std::uint32_t> row(21);
    std::iota(row.begin(), row.end(), 0u);

    RandomSource random11(1);
    EXPECT_EQ(Scramble({row.begin(), row.begin() + 11}, 11, 1, random11),
              (std::vector<std::uint32_t>{1, 3, 2, 5, 9, 8, 6, 7, 0, 4, 10}));
    EXPECT_EQ(DrawsBetween(RandomSource(1), random11), 30);

    RandomSource random21(1);
    EXPECT_EQ(Scramble(row, 21, 1, random21),
              (std::vector<std::uint32_t>{1, 3, 2, 5, 9, 8, 6, 7, 0, 4, 14, 15, 19, 10, 12, 18, 17,
                                          11, 16, 13, 20}));
    EXPECT_EQ(DrawsBetween(RandomSource(1), random21), 60);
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

TEST(ScramblePixels, SecondCallContinuesTheSequenceAndGivesAnotherMosaic)
{
    std::vector<std::uint32_t> picture(23 * 7);
    std::iota(picture.begin(), picture.end(), 0x00300000u);
    PixelBuffer buffer{picture.data(), 23, 7};

    SeedRandom(1);
    ScramblePixels(buffer);
    const auto first = picture;
    const RandomSource afterFirst = ThreadRandomSource();

    std::iota(picture.begin(), picture.end(), 0x00300000u);
    ScramblePixels(buffer);
    EXPECT_NE(picture, first);

    RandomSource continued = afterFirst;
    std::vector<std::uint32_t> again(picture.size());
    std::iota(again.begin(), again.end(), 0x00300000u);
    EXPECT_EQ(Scramble(again, 23, 7, continued), picture)
        << "the second call draws the numbers that follow the first call's";
}

struct BlockCase {
    const char* name;
    std::vector<std::uint32_t> words;  // a 3 × 3 picture, row by row
    std::uint32_t average;
    std::vector<int> kept;  // positions whose colour value equals the average
};

class ScrambleBlock : public testing::TestWithParam<BlockCase> {};

// Each changed pixel gets its whole word plus the average plus the next number, in order.
TEST_P(ScrambleBlock, AddsTheWholeValueAverageToEveryPixelThatDiffersFromIt)
{
    const BlockCase& c = GetParam();
    RandomSource random(0x5EED);
    RandomSource numbers = random;
    std::vector<std::uint32_t> expected = c.words;
    for (int i = 0; i < 9; ++i) {
        if (std::find(c.kept.begin(), c.kept.end(), i) == c.kept.end())
            expected[i] += c.average + static_cast<std::uint32_t>(numbers.Next());
    }
    EXPECT_EQ(Scramble(c.words, 3, 3, random), expected);
    EXPECT_EQ(DrawsBetween(RandomSource(0x5EED), random), 9 - static_cast<long long>(c.kept.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ScrambleBlock,
    testing::Values(
        // Per channel the average would be 0x1C1C1C; over the whole value it is 0x1C71C7.
        BlockCase{"EightBlackOneWhite",
                  {0, 0, 0, 0, 0, 0, 0, 0, 0x00FFFFFF}, 0x001C71C7, {}},
        // The fourth byte takes no part in the average and takes the carry out of red.
        BlockCase{"FourthBytesIgnoredAndCarried",
                  {0xFF000000, 0x01000000, 0, 0, 0x80000000, 0, 0, 0, 0xFFFFFFFF}, 0x001C71C7, {}},
        BlockCase{"PixelAtTheAverageIsKept",
                  {0x000FFFC0, 0x000FFFD0, 0x000FFFE0, 0x000FFFF0, 0x7F100000, 0x00100010,
                   0x00100020, 0x00100030, 0x00100040},
                  0x00100000, {4}},
        BlockCase{"RemainderIsDropped",
                  {0, 0, 0, 0, 17, 0, 0, 0, 0}, 1, {}}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(ScramblePixels, UniformPictureComesOutUnchangedAfterSpendingTheSwapNumbers)
{
    for (const auto& [width, height] : {std::pair{3, 3}, {11, 2}, {23, 7}, {31, 4}}) {
        const std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height, 0xC0FFEE12);
        RandomSource random(7);
        EXPECT_EQ(Scramble(picture, width, height, random), picture) << width << " x " << height;
        EXPECT_EQ(DrawsBetween(RandomSource(7), random), ExpectedDraws(0, width, height))
            << width << " x " << height;
    }
}

TEST(ScramblePixels, UniformBlockKeepsItsWordsWhateverItsNeighbours)
{
    // Three blocks side by side (no swap group at this width): one of a single colour with
    // differing fourth bytes, a busy one whose nine pixels all differ from their average,
    // and a white one.
    const std::vector<std::uint32_t> picture{
        0x00123456, 0x01123456, 0x02123456, 0, 1, 2, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
        0x03123456, 0x04123456, 0x05123456, 3, 4, 5, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
        0x06123456, 0x07123456, 0x08123456, 6, 7, 100, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    };
    RandomSource random(3);
    const auto result = Scramble(picture, 9, 3, random);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 9; ++x) {
            const int i = y * 9 + x;
            if (x >= 3 && x < 6)
                EXPECT_NE(result[i], picture[i]) << "busy block at " << x << ", " << y;
            else
                EXPECT_EQ(result[i], picture[i]) << "uniform block at " << x << ", " << y;
        }
    }
    EXPECT_EQ(DrawsBetween(RandomSource(3), random), 9);
}

TEST(ScramblePixels, EmptyPictureTouchesNoWordAndDrawsNothing)
{
    constexpr int kHuge = std::numeric_limits<std::int32_t>::max();
    for (const auto& [width, height] : {std::pair{0, 0}, {0, 21}, {21, 0}, {0, kHuge}, {kHuge, 0}}) {
        PixelBuffer buffer{nullptr, width, height};  // any access would fault
        RandomSource random(1);
        ScramblePixels(buffer, random);
        EXPECT_EQ(random.State(), 1u) << width << " x " << height;
    }
}

// Small and boundary sizes on every path, with guard words on both sides of the picture.
// Inside the blocks every word is 0 but the centre, 9 (average 1), so all nine pixels
// change; every other word is distinct.
class ScrambleSizes : public testing::TestWithParam<std::tuple<ScramblePath, int, int>> {};

TEST_P(ScrambleSizes, ChangesOnlyBlocksAndGroupsAndDrawsTheirCount)
{
    const auto [path, width, height] = GetParam();
    if (!CanScrambleWith(path))
        GTEST_SKIP() << "this processor cannot run " << ScramblePathName(path);
    const int blockWidth = width / 3 * 3;
    const int blockHeight = height / 3 * 3;
    const int groupWidth = width >= 1 ? (width - 1) / 10 * 10 : 0;
    const auto inBlock = [&](int x, int y) { return x < blockWidth && y < blockHeight; };

    constexpr std::size_t kGuard = 64;
    constexpr std::uint32_t kGuardWord = 0xDEADBEEF;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<std::uint32_t> storage(kGuard + count + kGuard, kGuardWord);
    const auto picture = [&](int x, int y) -> std::uint32_t& {
        return storage[kGuard + static_cast<std::size_t>(y) * width + x];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inBlock(x, y))
                picture(x, y) = (x % 3 == 1 && y % 3 == 1) ? 9 : 0;
            else
                picture(x, y) = 0x5A000000u + static_cast<std::uint32_t>(y * width + x);
        }
    }
    const auto before = storage;

    RandomSource random(1);
    PixelBuffer buffer{storage.data() + kGuard, width, height};
    ScramblePixelsWith(path, buffer, random);

    for (std::size_t i = 0; i < kGuard; ++i) {
        ASSERT_EQ(storage[i], kGuardWord) << "written before the picture, " << kGuard - i << " words";
        ASSERT_EQ(storage[kGuard + count + i], kGuardWord) << "written after the picture, word " << i;
    }
    const long long blocks = static_cast<long long>(width / 3) * (height / 3);
    EXPECT_EQ(DrawsBetween(RandomSource(1), random), ExpectedDraws(9 * blocks, width, height));

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t original = before[kGuard + static_cast<std::size_t>(y) * width + x];
            if (x < groupWidth)
                continue;
            if (inBlock(x, y)) {
                EXPECT_NE(picture(x, y), original) << "block pixel " << x << ", " << y;
            } else {
                EXPECT_EQ(picture(x, y), original) << "pixel in no block or group " << x << ", " << y;
            }
        }
        // Below the blocks pass 2 only moves words within each group.
        if (y < blockHeight)
            continue;
        for (int start = 0; start < groupWidth; start += 10) {
            std::vector<std::uint32_t> was(before.begin() + kGuard + y * width + start,
                                           before.begin() + kGuard + y * width + start + 10);
            std::vector<std::uint32_t> now(storage.begin() + kGuard + y * width + start,
                                           storage.begin() + kGuard + y * width + start + 10);
            std::sort(was.begin(), was.end());
            std::sort(now.begin(), now.end());
            EXPECT_EQ(now, was) << "group at column " << start << " of row " << y;
        }
    }
}

// 24 and 25 columns hold a whole run of eight blocks side by side, as the vector path takes them.
INSTANTIATE_TEST_SUITE_P(Boundaries, ScrambleSizes,
                         testing::Combine(testing::ValuesIn(kScramblePaths),
                                          testing::Values(0, 1, 2, 3, 9, 10, 11, 20, 21, 24, 25),
                                          testing::Values(0, 1, 2, 3, 9, 10, 11, 20, 21)),
                         [](const testing::TestParamInfo<ScrambleSizes::ParamType>& info) {
                             return std::string(ScramblePathName(std::get<0>(info.param))) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "x" +
                                    std::to_string(std::get<2>(info.param));
                         });

}  // namespace
