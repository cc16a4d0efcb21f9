#include "imaging/RandomSource.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<int> Draw(int count)
{
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i)
        numbers.push_back(NextRandom());
    return numbers;
}

struct SeedCase {
    std::uint32_t seed;
    std::vector<int> firstDraws;
};

class RandomSourceSeeds : public testing::TestWithParam<SeedCase> {};

TEST_P(RandomSourceSeeds, SeedingStartsTheKnownSequence)
{
    const SeedCase& c = GetParam();
    SeedRandom(c.seed);
    EXPECT_EQ(Draw(static_cast<int>(c.firstDraws.size())), c.firstDraws);
    SeedRandom(c.seed);
    EXPECT_EQ(Draw(static_cast<int>(c.firstDraws.size())), c.firstDraws) << "reseeding restarts the sequence";
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, RandomSourceSeeds,
    testing::Values(SeedCase{1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
                    SeedCase{0, {38, 7719, 21238, 2437, 8855}},
                    SeedCase{0xFFFFFFFF, {35, 29739, 3374, 11141, 31308}}),
    [](const testing::TestParamInfo<SeedCase>& info) { return "Seed" + std::to_string(info.param.seed); });

TEST(RandomSource, EachThreadStartsAtOneAndKeepsItsOwnState)
{
    SeedRandom(0);
    const int first = NextRandom();

    std::vector<int> unseeded;
    std::thread([&] { unseeded = Draw(3); }).join();
    EXPECT_EQ(unseeded, (std::vector<int>{41, 18467, 6334}));

    std::thread([] { SeedRandom(12345); Draw(100); }).join();
    EXPECT_EQ(first, 38);
    EXPECT_EQ(NextRandom(), 7719) << "another thread's seeding and drawing left this thread alone";
}

TEST(RandomSource, OutputsStayWithinFifteenBits)
{
    RandomSource random(0xDEADBEEF);
    for (int i = 0; i < 100000; ++i) {
        const int r = random.Next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandomSource::kMax);
    }
}

// The scramble's fast paths skip ahead with jumps; each must land where drawing one by one does.
TEST(RandomSource, DiscardLandsWhereDrawingOneByOneDoes)
{
    for (const std::uint32_t seed : {0u, 1u, 0x9E3779B9u, 0xFFFFFFFFu}) {
        RandomSource drawn(seed);
        long long drawnCount = 0;
        for (const long long count : {0LL, 1LL, 2LL, 3LL, 8LL, 9LL, 30LL, 48LL, 1000LL, 123457LL}) {
            while (drawnCount < count) {
                drawn.Next();
                ++drawnCount;
            }
            RandomSource skipped(seed);
            skipped.Discard(static_cast<std::uint64_t>(count));
            EXPECT_EQ(skipped.State(), drawn.State()) << "seed " << seed << ", " << count << " draws";
            EXPECT_EQ(RandomSource::Jump(static_cast<std::uint64_t>(count))(seed), drawn.State());
        }
    }
}

TEST(RandomSource, JumpsComposeAndThePeriodIsTwoToTheThirtyTwo)
{
    constexpr RandomJump kFull = RandomSource::Jump(1ULL << 32);
    static_assert(kFull.multiplier == 1 && kFull.increment == 0, "the period is 2^32");
    static_assert(RandomSource::Jump(0).multiplier == 1 && RandomSource::Jump(0).increment == 0);

    const RandomJump split = RandomSource::Jump(1234).Then(RandomSource::Jump(98765));
    const RandomJump whole = RandomSource::Jump(1234 + 98765);
    EXPECT_EQ(split.multiplier, whole.multiplier);
    EXPECT_EQ(split.increment, whole.increment);

    RandomSource random(42);
    random.Discard((1ULL << 32) - 1);
    random.Next();
    EXPECT_EQ(random.State(), 42u) << "2^32 draws bring the state back";
}

}  // namespace
