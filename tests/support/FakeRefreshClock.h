#pragma once

#include "platform/RefreshPeriod.h"

#include <cstdint>
#include <functional>
#include <vector>

// The longest sleep that waiting out one refresh period may ask for: the slowest display's
// period, rounded up to a whole millisecond.
constexpr DWORD kLongestRefreshSleepMs = static_cast<DWORD>((1000 + kSlowestRefreshHz - 1) / kSlowestRefreshHz);

// Fails the running test at once, naming the wait, and throws, when a wait out of a refresh
// period asks to sleep longer than any display's period: a wait the code miscounted would
// otherwise hold the dialog's thread until CTest's limit, or for days.
void CheckRefreshSleep(DWORD milliseconds);

// A performance counter that moves only when the code under test sleeps, or when a test says
// that time passed, with a note of every sleep asked for: timing without a timed test.
class FakeRefreshClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;  // Windows' usual counter frequency

    // This clock, with desktop composition answering through `getTimingInfo` (none where empty).
    RefreshTiming Timing(std::function<HRESULT(DWM_TIMING_INFO*)> getTimingInfo);

    void Pass(std::int64_t milliseconds);  // time that passes outside a sleep
    std::int64_t Now() const { return m_now; }
    const std::vector<DWORD>& Sleeps() const { return m_sleeps; }
    // A sleep failed the test: the code under test was stopped in its wait.
    bool Failed() const { return m_failed; }

private:
    void Sleep(DWORD milliseconds);

    std::int64_t m_now = 1'000'000'000;
    std::vector<DWORD> m_sleeps;
    bool m_failed = false;
};

// Desktop composition's answer for a display of `hertz`, as Windows gives it: its period in
// ticks of a counter of `ticksPerSecond` and its rate. A request whose cbSize is not the size
// of the structure is refused, as Windows documents it must be set.
std::function<HRESULT(DWM_TIMING_INFO*)> CompositionAt(UINT32 hertz, HRESULT answer = S_OK,
                                                        std::int64_t ticksPerSecond = FakeRefreshClock::kTicksPerSecond);

// This system's performance counter's ticks a second (QueryPerformanceFrequency).
std::int64_t CounterFrequency();
