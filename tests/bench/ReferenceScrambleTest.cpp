#include "bench/BenchPictures.h"
#include "tests/support/ReferenceScramble.h"
#include "imaging/ScramblePixels.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using MakePicture = std::vector<std::uint32_t> (*)(int, int);

class ReferenceScrambleAgreement
    : public testing::TestWithParam<std::tuple<MakePicture, std::pair<int, int>>> {};

// The benchmark's ratios mean something only if both sides compute the same mosaic.
TEST_P(ReferenceScrambleAgreement, GivesTheSameWordsAndDrawsAsScramblePixels)
{
    const auto& [make, size] = GetParam();
    const auto [width, height] = size;
    auto expected = make(width, height);
    auto actual = expected;

    RandomSource referenceRandom(0xFFFFFFFF);
    PixelBuffer referenceBuffer{expected.data(), width, height};
    ReferenceScramble(referenceBuffer, referenceRandom);

    RandomSource random(0xFFFFFFFF);
    PixelBuffer buffer{actual.data(), width, height};
    ScramblePixels(buffer, random);

    EXPECT_EQ(actual, expected);
    EXPECT_EQ(random.State(), referenceRandom.State());
}

std::string CaseName(const testing::TestParamInfo<ReferenceScrambleAgreement::ParamType>& info)
{
    const auto& [make, size] = info.param;
    return std::string(make == MakePhoto ? "Photo" : "Desktop") + std::to_string(size.first) + "x" +
           std::to_string(size.second);
}

INSTANTIATE_TEST_SUITE_P(
    BenchmarkPictures, ReferenceScrambleAgreement,
    testing::Combine(testing::Values(MakePhoto, MakeDesktop),
                     testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 7},
                                     std::pair{11, 4}, std::pair{97, 61}, std::pair{1920, 1080})),
    CaseName);

}  // namespace
