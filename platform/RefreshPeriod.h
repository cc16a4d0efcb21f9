#pragma once

#include "platform/Windows.h"

#include <dwmapi.h>

#include <cstdint>
#include <functional>

// The refresh rates a display can run at. Windows lists film's 23.976 Hz (24000/1001) as the
// slowest mode of a display that offers it, and no monitor refreshes a thousand times a second.
// A rate outside these is no display's: EnumDisplaySettings documents 0 and 1 as "the display
// hardware's default", not as rates, and a garbled timing answer may hold anything. A period
// outside them is not trusted, so that a retry of the capture never sleeps longer than
// 1/23 s on the dialog's only thread, nor retries at once.
constexpr std::int64_t kSlowestRefreshHz = 23;
constexpr std::int64_t kFastestRefreshHz = 1000;

// One refresh period of the display in QueryPerformanceCounter ticks, from desktop
// composition's timing (null where it gave none): its period in ticks, else its refresh rate,
// else 16 ms; a period or a rate outside the range above counts as none.
std::int64_t RefreshPeriodTicks(const DWM_TIMING_INFO* timing, std::int64_t ticksPerSecond);

// QueryPerformanceCounter's reading.
std::int64_t PerformanceCounterNow();

// The system's calls that the wait out of a refresh period makes, each replaceable, so that a
// test can stand in for a display of another rate and see the sleeps asked for.
struct RefreshTiming {
    // Desktop composition's timing of the whole desktop; empty where there is no composition.
    std::function<HRESULT(DWM_TIMING_INFO*)> getTimingInfo;
    std::function<std::int64_t()> now;  // the performance counter
    std::int64_t ticksPerSecond = 0;
    std::function<void(DWORD milliseconds)> sleep;

    static RefreshTiming OfThisSystem();

    // One refresh period, asked now: the rate changes with the monitor and its settings.
    std::int64_t Period() const;

    // Returns once at least one refresh period has passed since `since`, a reading of `now`,
    // sleeping out what is left of it.
    void WaitOutPeriod(std::int64_t since) const;
};
