#include "tests/support/FakeRefreshClock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Far more than one wait needs, even where Sleep ends early every time.
constexpr std::size_t kMostSleepsInATest = 1000;

// What Wine answers a timing request of the wrong size (both Wine 8 and Wine 10): Windows'
// documentation names no code.
constexpr HRESULT kRequestOfTheWrongSize = static_cast<HRESULT>(0x88980090);

[[noreturn]] void StopTheWait(const std::string& why)
{
    ADD_FAILURE() << why;
    throw std::runtime_error(why);
}

}  // namespace

void CheckRefreshSleep(DWORD milliseconds)
{
    if (milliseconds > kLongestRefreshSleepMs)
        StopTheWait("waiting out a refresh period asked to sleep " + std::to_string(milliseconds) +
                    " ms, longer than the slowest display's period of " + std::to_string(kLongestRefreshSleepMs) +
                    " ms");
}

RefreshTiming FakeRefreshClock::Timing(std::function<HRESULT(DWM_TIMING_INFO*)> getTimingInfo)
{
    RefreshTiming timing;
    timing.getTimingInfo = std::move(getTimingInfo);
    timing.now = [this] { return m_now; };
    timing.ticksPerSecond = kTicksPerSecond;
    timing.sleep = [this](DWORD milliseconds) { Sleep(milliseconds); };
    return timing;
}

void FakeRefreshClock::Pass(std::int64_t milliseconds)
{
    m_now += milliseconds * kTicksPerSecond / 1000;
}

void FakeRefreshClock::Sleep(DWORD milliseconds)
{
    m_sleeps.push_back(milliseconds);
    try {
        CheckRefreshSleep(milliseconds);
        if (m_sleeps.size() > kMostSleepsInATest)
            StopTheWait("waiting out refresh periods asked for more than " + std::to_string(kMostSleepsInATest) +
                        " sleeps");
    } catch (...) {
        m_failed = true;
        throw;
    }
    Pass(milliseconds);
}

std::function<HRESULT(DWM_TIMING_INFO*)> CompositionAt(UINT32 hertz, HRESULT answer, std::int64_t ticksPerSecond)
{
    return [hertz, answer, ticksPerSecond](DWM_TIMING_INFO* timing) {
        // "The cbSize member of this structure must be set before this function is called."
        if (timing->cbSize != sizeof *timing)
            return kRequestOfTheWrongSize;
        timing->qpcRefreshPeriod = static_cast<ULONGLONG>(ticksPerSecond / hertz);
        timing->rateRefresh = {hertz, 1};
        return answer;
    };
}

std::int64_t CounterFrequency()
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}
