#include "tests/support/BoundedWait.h"

#include "platform/ScreenUpdate.h"
#include "platform/Wine.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

thread_local std::function<ULONGLONG()> standInClock;

}  // namespace

ULONGLONG WaitClockNow()
{
    return standInClock ? standInClock() : ::GetTickCount64();
}

StandInWaitClock::StandInWaitClock(std::function<ULONGLONG()> now)
{
    standInClock = std::move(now);
}

StandInWaitClock::~StandInWaitClock()
{
    standInClock = nullptr;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const ULONGLONG start = WaitClockNow();
    for (;;) {
        PumpMessages();
        if (done())
            return true;
        if (WaitClockNow() - start >= timeoutMs)
            return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

bool WaitUntil(const std::function<bool()>& done, const std::string& what, DWORD timeoutMs)
{
    if (PumpUntil(done, timeoutMs))
        return true;
    FailWaitingFor(what, timeoutMs);
    return false;
}

void FailWaitingFor(const std::string& what, DWORD waitedMs)
{
    ADD_FAILURE() << "waited " << waitedMs << " ms for " << what << ", in vain";
}

void LetWine10sExposuresArrive()
{
    if (WineMajorVersion() < 10)
        return;
    WaitUntilDrawnOnScreen();
    MSG none;
    ::PeekMessageW(&none, nullptr, WM_APP + 1, WM_APP + 1, PM_NOREMOVE);  // matches nothing, reads the events
}
