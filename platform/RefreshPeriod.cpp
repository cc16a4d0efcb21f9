#include "platform/RefreshPeriod.h"

#include "platform/DesktopComposition.h"

namespace {

constexpr std::int64_t kFallbackPeriodMs = 16;
constexpr std::int64_t kMsPerSecond = 1000;

std::int64_t TicksPerSecond()
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// value × numerator / denominator, rounded up: a wait of that length covers the whole time.
std::int64_t ScaledUp(std::int64_t value, std::int64_t numerator, std::int64_t denominator)
{
    return (value * numerator + denominator - 1) / denominator;
}

}  // namespace

std::int64_t RefreshPeriodTicks(const DWM_TIMING_INFO* timing, std::int64_t ticksPerSecond)
{
    if (timing && timing->qpcRefreshPeriod > 0)
        return static_cast<std::int64_t>(timing->qpcRefreshPeriod);
    // The rate is in refreshes a second: the period is its inverse.
    if (timing && timing->rateRefresh.uiNumerator > 0 && timing->rateRefresh.uiDenominator > 0)
        return ScaledUp(ticksPerSecond, timing->rateRefresh.uiDenominator, timing->rateRefresh.uiNumerator);
    return ScaledUp(ticksPerSecond, kFallbackPeriodMs, kMsPerSecond);
}

std::int64_t RefreshPeriodTicks()
{
    DWM_TIMING_INFO timing{};
    timing.cbSize = sizeof timing;
    // The whole desktop's timing: Windows 8.1 and later take no window here.
    const auto getTimingInfo = DesktopComposition::OfThisSystem().getTimingInfo;
    const bool answered = getTimingInfo && SUCCEEDED(getTimingInfo(nullptr, &timing));
    return RefreshPeriodTicks(answered ? &timing : nullptr, TicksPerSecond());
}

std::int64_t PerformanceCounterNow()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void WaitOutRefreshPeriod(std::int64_t since)
{
    const std::int64_t until = since + RefreshPeriodTicks();
    const std::int64_t ticksPerSecond = TicksPerSecond();
    // Sleep may end a little early where the clock's resolution is coarse: the counter decides.
    for (std::int64_t now = PerformanceCounterNow(); now < until; now = PerformanceCounterNow())
        ::Sleep(static_cast<DWORD>(ScaledUp(until - now, kMsPerSecond, ticksPerSecond)));
}
