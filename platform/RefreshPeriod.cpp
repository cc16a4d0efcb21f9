#include "platform/RefreshPeriod.h"

#include "platform/DesktopComposition.h"

namespace {

constexpr std::int64_t kFallbackPeriodMs = 16;
constexpr std::int64_t kMsPerSecond = 1000;

// value × numerator / denominator, rounded up: a wait of that length covers the whole time.
std::int64_t ScaledUp(std::int64_t value, std::int64_t numerator, std::int64_t denominator)
{
    return (value * numerator + denominator - 1) / denominator;
}

// Compared by division, so that no answer can overflow the arithmetic.
bool IsDisplaysPeriod(ULONGLONG period, std::int64_t ticksPerSecond)
{
    const auto perSecond = static_cast<ULONGLONG>(ticksPerSecond);
    return period >= perSecond / kFastestRefreshHz && period <= perSecond / kSlowestRefreshHz;
}

bool IsDisplaysRate(UNSIGNED_RATIO rate)
{
    return rate.uiDenominator > 0 && rate.uiNumerator >= kSlowestRefreshHz * rate.uiDenominator &&
           rate.uiNumerator <= kFastestRefreshHz * rate.uiDenominator;
}

}  // namespace

std::int64_t RefreshPeriodTicks(const DWM_TIMING_INFO* timing, std::int64_t ticksPerSecond)
{
    if (timing && IsDisplaysPeriod(timing->qpcRefreshPeriod, ticksPerSecond))
        return static_cast<std::int64_t>(timing->qpcRefreshPeriod);
    // The rate is in refreshes a second: the period is its inverse.
    if (timing && IsDisplaysRate(timing->rateRefresh))
        return ScaledUp(ticksPerSecond, timing->rateRefresh.uiDenominator, timing->rateRefresh.uiNumerator);
    return ScaledUp(ticksPerSecond, kFallbackPeriodMs, kMsPerSecond);
}

std::int64_t PerformanceCounterNow()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

RefreshTiming RefreshTiming::OfThisSystem()
{
    RefreshTiming timing;
    // The whole desktop's timing: Windows 8.1 and later take no window here.
    if (const auto getTimingInfo = DesktopComposition::OfThisSystem().getTimingInfo)
        timing.getTimingInfo = [getTimingInfo](DWM_TIMING_INFO* info) { return getTimingInfo(nullptr, info); };
    timing.now = &PerformanceCounterNow;
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    timing.ticksPerSecond = frequency.QuadPart;
    timing.sleep = [](DWORD milliseconds) { ::Sleep(milliseconds); };
    return timing;
}

std::int64_t RefreshTiming::Period() const
{
    DWM_TIMING_INFO info{};
    info.cbSize = sizeof info;
    const bool answered = getTimingInfo && SUCCEEDED(getTimingInfo(&info));
    return RefreshPeriodTicks(answered ? &info : nullptr, ticksPerSecond);
}

void RefreshTiming::WaitOutPeriod(std::int64_t since) const
{
    const std::int64_t until = since + Period();
    // Sleep may end a little early where the clock's resolution is coarse: the counter decides.
    for (std::int64_t left = until - now(); left > 0; left = until - now())
        sleep(static_cast<DWORD>(ScaledUp(left, kMsPerSecond, ticksPerSecond)));
}
