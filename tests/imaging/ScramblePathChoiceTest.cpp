// Every way of carrying out the scramble against the plain reference: the same words and the
// same generator state after the call.
#include "imaging/ScramblePathChoice.h"
#include "tests/support/ReferenceScramble.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

// Random words with uniform patches: some single-coloured with stray fourth bytes, so
// that blocks of every kind (all equal, some at the average, none) occur.
std::vector<std::uint32_t> RandomPicture(std::mt19937& rng, int width, int height)
{
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height);
    for (auto& word : words)
        word = static_cast<std::uint32_t>(rng());
    if (width == 0 || height == 0)
        return words;
    const int patches = static_cast<int>(rng() % 6);
    for (int p = 0; p < patches; ++p) {
        const int left = static_cast<int>(rng() % width);
        const int top = static_cast<int>(rng() % height);
        const int right = left + static_cast<int>(rng() % (width - left)) + 1;
        const int bottom = top + static_cast<int>(rng() % (height - top)) + 1;
        const std::uint32_t colour = static_cast<std::uint32_t>(rng()) & 0xFFFFFF;
        const bool strayFourthBytes = rng() % 2 == 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                words[static_cast<std::size_t>(y) * width + x] =
                    colour | (strayFourthBytes ? static_cast<std::uint32_t>(rng()) & 0xFF000000 : 0);
    }
    return words;
}

// Runs of 3 × 3 blocks of one kind: busy (random words), uniform (one colour, stray fourth
// bytes) or at the average (seven pixels at it, one above and one below by the same
// amount). Runs are of random length, so that eight blocks side by side are sometimes all
// of one kind and sometimes mixed. The columns and rows beyond the blocks stay busy.
std::vector<std::uint32_t> BlockyPicture(std::mt19937& rng, int width, int height)
{
    enum Kind { kBusy, kUniform, kAtAverage, kKinds };
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height);
    for (auto& word : words)
        word = static_cast<std::uint32_t>(rng());
    const auto fourthByte = [&] { return static_cast<std::uint32_t>(rng()) & 0xFF000000; };
    for (int top = 0; top + 3 <= height; top += 3) {
        int kind = kBusy;
        int run = 0;
        for (int left = 0; left + 3 <= width; left += 3) {
            if (run-- == 0) {
                kind = static_cast<int>(rng() % kKinds);
                run = static_cast<int>(rng() % 20);
            }
            std::uint32_t* const block[9] = {
                &words[static_cast<std::size_t>(top) * width + left],
                &words[static_cast<std::size_t>(top) * width + left + 1],
                &words[static_cast<std::size_t>(top) * width + left + 2],
                &words[static_cast<std::size_t>(top + 1) * width + left],
                &words[static_cast<std::size_t>(top + 1) * width + left + 1],
                &words[static_cast<std::size_t>(top + 1) * width + left + 2],
                &words[static_cast<std::size_t>(top + 2) * width + left],
                &words[static_cast<std::size_t>(top + 2) * width + left + 1],
                &words[static_cast<std::size_t>(top + 2) * width + left + 2],
            };
            if (kind == kUniform) {
                const std::uint32_t colour = static_cast<std::uint32_t>(rng()) & 0xFFFFFF;
                for (std::uint32_t* word : block)
                    *word = colour | fourthByte();
            } else if (kind == kAtAverage) {
                const std::uint32_t step = 1 + static_cast<std::uint32_t>(rng() % 1000);
                const std::uint32_t colour = step + static_cast<std::uint32_t>(rng()) % (0xFFFFFF - 2 * step);
                for (std::uint32_t* word : block)
                    *word = colour | fourthByte();
                const int above = static_cast<int>(rng() % 9);
                const int below = (above + 1 + static_cast<int>(rng() % 8)) % 9;
                *block[above] += step;
                *block[below] -= step;
            }
        }
    }
    return words;
}

class ScrambleOnEveryPath : public testing::TestWithParam<ScramblePath> {
protected:
    void SetUp() override
    {
        if (!CanScrambleWith(GetParam()))
            GTEST_SKIP() << "this processor cannot run " << ScramblePathName(GetParam());
    }

    // Whether the path gives the reference's words and leaves the generator where the
    // reference does.
    testing::AssertionResult MatchesReference(const std::vector<std::uint32_t>& picture, int width, int height,
                                              std::uint32_t seed)
    {
        auto expected = picture;
        RandomSource referenceRandom(seed);
        PixelBuffer referenceBuffer{expected.data(), width, height};
        ReferenceScramble(referenceBuffer, referenceRandom);

        auto actual = picture;
        RandomSource random(seed);
        PixelBuffer buffer{actual.data(), width, height};
        ScramblePixelsWith(GetParam(), buffer, random);

        std::size_t differing = 0;
        for (std::size_t i = 0; i < actual.size(); ++i)
            differing += actual[i] != expected[i];
        if (differing != 0 || random.State() != referenceRandom.State()) {
            return testing::AssertionFailure()
                   << width << " x " << height << ", seed " << seed << ": " << differing << " words differ, state "
                   << random.State() << " instead of " << referenceRandom.State();
        }
        return testing::AssertionSuccess();
    }
};

TEST_P(ScrambleOnEveryPath, MatchesThePlainReferenceAtEverySizeUpTo64)
{
    std::mt19937 rng(64);
    for (int width = 0; width <= 64; ++width) {
        for (int height = 0; height <= 64; ++height) {
            const auto seed = static_cast<std::uint32_t>(rng());
            const auto picture = rng() % 2 ? BlockyPicture(rng, width, height) : RandomPicture(rng, width, height);
            ASSERT_TRUE(MatchesReference(picture, width, height, seed));
        }
    }
}

TEST_P(ScrambleOnEveryPath, MatchesThePlainReferenceOnRandomPicturesWithUniformPatches)
{
    std::mt19937 rng(20240601);
    for (int trial = 0; trial < 400; ++trial) {
        const int width = static_cast<int>(rng() % 46);
        const int height = static_cast<int>(rng() % 46);
        const auto seed = static_cast<std::uint32_t>(rng());
        ASSERT_TRUE(MatchesReference(RandomPicture(rng, width, height), width, height, seed));
    }
}

TEST_P(ScrambleOnEveryPath, MatchesThePlainReferenceOnLargePicturesWithManyUniformBlocks)
{
    std::mt19937 rng(4096);
    for (int trial = 0; trial < 8; ++trial) {
        const int width = 100 + static_cast<int>(rng() % 2000);
        const int height = 3 + static_cast<int>(rng() % 150);
        const auto seed = static_cast<std::uint32_t>(rng());
        ASSERT_TRUE(MatchesReference(BlockyPicture(rng, width, height), width, height, seed));
        ASSERT_TRUE(MatchesReference(RandomPicture(rng, width, height), width, height, seed));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ScrambleOnEveryPath, testing::ValuesIn(kScramblePaths),
                         [](const testing::TestParamInfo<ScramblePath>& info) {
                             return std::string(ScramblePathName(info.param));
                         });

#if defined(__x86_64__) || defined(__i386__)
// Asked of the processor directly, so that a wrong answer cannot quietly skip the AVX2 tests:
// AVX2 (leaf 7, EBX bit 5) and the system saving the YMM registers (XCR0 bits 1 and 2).
TEST(ScramblePaths, Avx2PathIsOfferedExactlyWhereTheProcessorAndSystemRunAvx2)
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    bool avx2 = false;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_OSXSAVE) && (ecx & bit_AVX)) {
        unsigned xcr0 = 0, xcr0High = 0;
        __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
        avx2 = (xcr0 & 0x6) == 0x6 && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_AVX2);
    }
    EXPECT_EQ(CanScrambleWith(ScramblePath::kAvx2), avx2);
}
#endif

}  // namespace
