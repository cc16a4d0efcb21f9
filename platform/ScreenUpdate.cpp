#include "platform/ScreenUpdate.h"

#include "platform/Windows.h"
#include "platform/Wine.h"

namespace {

constexpr DWORD kWineUncoveredRepaintMs = 50;

using DwmFlushFunction = HRESULT(WINAPI*)();

// Looked up at run time: without desktop composition there is none to wait for.
DwmFlushFunction DwmFlush()
{
    static const DwmFlushFunction flush = [] {
        const HMODULE dwm = ::LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const FARPROC found = dwm ? ::GetProcAddress(dwm, "DwmFlush") : nullptr;
        return reinterpret_cast<DwmFlushFunction>(reinterpret_cast<void*>(found));
    }();
    return flush;
}

}  // namespace

void WaitUntilDrawnOnScreen()
{
    if (RunningUnderWine()) {
        // Wine pushes a thread's drawing to X only once the thread looks at its queue (this
        // look waits for nothing); the windows it uncovers then repaint on their own threads.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        ::Sleep(kWineUncoveredRepaintMs);
        return;
    }
    ::GdiFlush();
    if (const DwmFlushFunction flush = DwmFlush())
        flush();
}
