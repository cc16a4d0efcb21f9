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

}  // namespace
