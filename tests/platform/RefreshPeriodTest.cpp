#include "platform/RefreshPeriod.h"

#include "platform/DesktopComposition.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeRefreshClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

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
        TimingCase{"RateWithoutDenominator", Timing(0, 60, 0), kTenMegahertz, 160'000},
        // The slowest mode Windows lists, film's 23.976 Hz, and the fastest monitors sold.
        TimingCase{"FilmRate", Timing(0, 24'000, 1'001), kTenMegahertz, 417'084},
        TimingCase{"FiveHundredFortyHertz", Timing(18'519, 540, 1), kTenMegahertz, 18'519},
        // No display's answers: 1 Hz is what EnumDisplaySettings documents as the hardware's
        // default, and a period of an hour or of one tick is a garbled answer. Trusted, they
        // would hold the dialog's thread for as long, or make a copy again at once.
        TimingCase{"RateOfOneForTheHardwaresDefault", Timing(0, 1, 1), kTenMegahertz, 160'000},
        TimingCase{"RateBelowAnyDisplays", Timing(0, 22, 1), kTenMegahertz, 160'000},
        TimingCase{"RateAboveAnyDisplays", Timing(0, 1'001, 1), kTenMegahertz, 160'000},
        // The same rates as fractions, as composition may give any rate: 20 Hz would hold the
        // thread 50 ms a wait, and just over 1000 Hz is no monitor's either.
        TimingCase{"RateBelowAnyDisplaysAsAFraction", Timing(0, 20'000, 1'000), kTenMegahertz, 160'000},
        TimingCase{"RateBelowFilmsAsAFraction", Timing(0, 22'999, 1'000), kTenMegahertz, 160'000},
        TimingCase{"RateJustAboveAnyDisplaysAsAFraction", Timing(0, 1'000'001, 1'000), kTenMegahertz, 160'000},
        TimingCase{"PeriodOfAnHourBesideARate", Timing(36'000'000'000, 60, 1), kTenMegahertz, 166'667},
        TimingCase{"PeriodOfOneTick", Timing(1, 0, 0), kTenMegahertz, 160'000},
        TimingCase{"LargestPeriod", Timing(~0ull, 0, 0), kTenMegahertz, 160'000},
        TimingCase{"LargestRate", Timing(0, ~0u, 1), kTenMegahertz, 160'000}),
    CaseName{});

struct DisplayCase {
    const char* name;
    std::function<HRESULT(DWM_TIMING_INFO*)> composition;  // empty where there is none
    std::int64_t period;  // in ticks of the fake clock
    std::int64_t alreadyPassedMs;  // of the period, when the wait begins

    friend void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }
};

class WaitOutRefreshPeriod : public testing::TestWithParam<DisplayCase> {};

// Under Wine composition always answers 60 Hz: displays of other rates are stood in for. On a
// 50 Hz display 16 ms is too short for the next composition; at 144 Hz it is twice too long.
TEST_P(WaitOutRefreshPeriod, SleepsWhatIsLeftOfThePeriodThatCompositionAnswers)
{
    const DisplayCase& c = GetParam();
    FakeRefreshClock clock;
    const RefreshTiming timing = clock.Timing(c.composition);
    const std::int64_t since = clock.Now();
    clock.Pass(c.alreadyPassedMs);

    timing.WaitOutPeriod(since);

    const std::int64_t waited = clock.Now() - since;
    EXPECT_GE(waited, c.period) << "returned before a whole period";
    // The sleeps are whole milliseconds: at most one more than the period.
    EXPECT_LE(waited, c.period + FakeRefreshClock::kTicksPerSecond / 1000) << "slept longer than a period";
    EXPECT_LE(clock.Sleeps().size(), 1u) << "a fake clock never wakes early: one sleep does";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WaitOutRefreshPeriod,
    testing::Values(DisplayCase{"FiftyHertz", CompositionAt(50), 200'000, 0},
                    DisplayCase{"SixtyHertz", CompositionAt(60), 166'666, 0},
                    DisplayCase{"HundredFortyFourHertz", CompositionAt(144), 69'444, 0},
                    DisplayCase{"FiftyHertzHalfPassed", CompositionAt(50), 200'000, 10},
                    DisplayCase{"WholePeriodPassed", CompositionAt(50), 200'000, 20},
                    DisplayCase{"CompositionThatFails", CompositionAt(50, E_FAIL), 160'000, 0},
                    DisplayCase{"NoComposition", nullptr, 160'000, 0},
                    DisplayCase{"TenHertzIsNoDisplays", CompositionAt(10), 160'000, 0}),
    CaseName{});

// This system's timing counts a period in its own counter's ticks: with the counter's rate
// unknown, no answer would fit a display's period and every wait would be nothing at all.
TEST(RefreshTiming, OfThisSystemGivesADisplaysPeriodInThisCountersTicks)
{
    const std::int64_t perSecond = CounterFrequency();
    RefreshTiming timing = RefreshTiming::OfThisSystem();

    timing.getTimingInfo = CompositionAt(50, S_OK, perSecond);

    EXPECT_EQ(timing.Period() * 1'000'000 / perSecond, 20'000) << "microseconds, at 50 Hz";
}

// Desktop composition refuses a request whose cbSize is not set, as Windows documents, and Wine
// does too: a refused request would make every period the 16 ms of no answer (160 000 ticks at
// Wine's 10 MHz), where Wine answers 60 Hz.
TEST(RefreshTiming, OfThisSystemIsThePeriodThatCompositionAnswersARequestOfItsSize)
{
    const auto getTimingInfo = DesktopComposition::OfThisSystem().getTimingInfo;
    ASSERT_NE(getTimingInfo, nullptr) << "every Windows since Vista has it, and so has Wine";
    DWM_TIMING_INFO asked{};
    asked.cbSize = sizeof asked;
    ASSERT_EQ(getTimingInfo(nullptr, &asked), S_OK);

    EXPECT_EQ(RefreshTiming::OfThisSystem().Period(), static_cast<std::int64_t>(asked.qpcRefreshPeriod))
        << "composition answered " << asked.rateRefresh.uiNumerator << "/" << asked.rateRefresh.uiDenominator
        << " Hz";
}

TEST(WaitOutRefreshPeriod, SleepsNotAtAllWhenThePeriodHasPassedAlready)
{
    FakeRefreshClock clock;
    const std::int64_t since = clock.Now();
    clock.Pass(50);  // as Wine's wait for the screen takes

    clock.Timing(CompositionAt(60)).WaitOutPeriod(since);

    EXPECT_EQ(clock.Sleeps(), std::vector<DWORD>{});
}

}  // namespace
