#pragma once

#include "platform/Windows.h"

#include <functional>
#include <string>

// Waits of the Windows-target tests. Every wait ends well within CTest's limit for a case, and
// pumps this thread's messages meanwhile: another thread's window may send one of this
// thread's a message and wait for the answer, as Wine's does when activation passes to it.

// Generous: only a test that has already failed waits this long.
constexpr DWORD kPatienceMs = 10000;

// The time, in milliseconds, that the waits count their deadlines on: the system's tick count,
// unless a stand-in clock lives on this thread.
ULONGLONG WaitClockNow();

// While it lives, the waits on this thread read their time from `now`: for a test of the
// waits themselves, on a clock that the test moves and reads.
class StandInWaitClock {
public:
    explicit StandInWaitClock(std::function<ULONGLONG()> now);
    ~StandInWaitClock();
    StandInWaitClock(const StandInWaitClock&) = delete;
    StandInWaitClock& operator=(const StandInWaitClock&) = delete;
};

// Dispatches every waiting message, then lets the system push this thread's drawing to the
// screen: Wine does that only when the thread finds its queue empty.
void PumpMessages();

// Pumps messages until done() holds or timeoutMs have passed; returns done()'s last answer.
// What happens on the screen and input from outside arrive asynchronously.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// PumpUntil, for something that must come: when it does not come in time, the test fails
// saying what it waited for.
bool WaitUntil(const std::function<bool()>& done, const std::string& what, DWORD timeoutMs = kPatienceMs);

// Fails the test: it waited `waitedMs` for `what`, which did not come.
void FailWaitingFor(const std::string& what, DWORD waitedMs);

// Windows keeps the picture of a layered window: "because the system stores the image of a
// layered window, the system will not ask the window to paint if parts of it are revealed"
// (Layered Windows), and folds what a new window needs into its first paint. Wine 10 asks all
// the same: pixels that the X server exposes anew are invalidated, background and frame with
// them, when Wine next reads the server's events, which may be after the first paint. So under
// Wine 10 this thread's drawing is pushed to the screen and those events are read, before a
// test counts what it paints.
void LetWine10sExposuresArrive();
