#include "platform/ScreenUpdate.h"

#include "platform/DesktopComposition.h"
#include "platform/Windows.h"
#include "platform/Wine.h"

namespace {

constexpr DWORD kWineUncoveredRepaintMs = 50;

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
    DesktopComposition::OfThisSystem().FlushDrawing();
}
