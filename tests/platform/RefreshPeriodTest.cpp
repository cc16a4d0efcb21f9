#include "platform/RefreshPeriod.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

constexpr std::int64_t kTenMegahertz = 10'000'000;  // Windows' usual counter frequency

struct TimingCase {
    const char* name;
    std::optional<DWM_TIMING_INFO> answer;  // none where composition gave no timing
    std::int64_t ticksPerSecond;
    std::int64_t period;  // in ticks

    friend void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }
};

DWM_TIMING_INFO Timing(ULONGLONG qpcRefreshPeriod, UINT32 numerator, UINT32 denominator)
{
    DWM_TIMING_INFO timing{};
    timing.cbSize = sizeof timing;
    timing.qpcRefreshPeriod = qpcRefreshPeriod;
    timing.rateRefresh = {numerator, denominator};
    return timing;
}

class RefreshPeriod : public testing::TestWithParam<TimingCase> {};

TEST_P(RefreshPeriod, IsCompositionsPeriodElseItsRateElseSixteenMilliseconds)
{
    const TimingCase& c = GetParam();
    EXPECT_EQ(RefreshPeriodTicks(c.answer ? &*c.answer : nullptr, c.ticksPerSecond), c.period);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RefreshPeriod,
    testing::Values(
        TimingCase{"NoAnswer", std::nullopt, kTenMegahertz, 160'000},
        TimingCase{"NoAnswerWithAnotherCounter", std::nullopt, 3'579'545, 57'273},  // rounded up
        TimingCase{"PeriodInTicks", Timing(166'667, 60, 1), kTenMegahertz, 166'667},
        // The period wins over a rate that disagrees with it.
        TimingCase{"PeriodInTicksBesideAnotherRate", Timing(69'444, 60, 1), kTenMegahertz, 69'444},
        TimingCase{"RateAlone", Timing(0, 60, 1), kTenMegahertz, 166'667},
        TimingCase{"FractionalRate", Timing(0, 60'000, 1'001), kTenMegahertz, 166'834},
        TimingCase{"FastRate", Timing(0, 144, 1), kTenMegahertz, 69'445},
        TimingCase{"AnswerOfZeros", Timing(0, 0, 0), kTenMegahertz, 160'000},
        TimingCase{"RateWithoutDenominator", Timing(0, 60, 0), kTenMegahertz, 160'000}),
    CaseName{});

}  // namespace
