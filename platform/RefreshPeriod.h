#pragma once

#include "platform/Windows.h"

#include <dwmapi.h>

#include <cstdint>

// One refresh period of the display in QueryPerformanceCounter ticks, from desktop
// composition's timing (null where it gave none): its period in ticks, else its refresh rate,
// else 16 ms.
std::int64_t RefreshPeriodTicks(const DWM_TIMING_INFO* timing, std::int64_t ticksPerSecond);

// The same for this system, asked now: the rate changes with the monitor and its settings.
std::int64_t RefreshPeriodTicks();

// QueryPerformanceCounter's reading.
std::int64_t PerformanceCounterNow();

// Returns once at least one refresh period has passed since `since`, a reading of
// PerformanceCounterNow, sleeping out what is left of it.
void WaitOutRefreshPeriod(std::int64_t since);
