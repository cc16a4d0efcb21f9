#include "tests/support/MouseInput.h"

#include <vector>

namespace {

// A point in the 65536ths of the virtual screen that SendInput takes, rounded up, so that it
// maps back to that very pixel.
LONG Normalised(LONG pixel, LONG origin, LONG extent)
{
    return static_cast<LONG>((static_cast<long long>(pixel - origin) * 65536 + extent - 1) / extent);
}

// The cursor is placed first, and each button event carries the point as well. Under Wine a
// window of another thread (a backdrop) that reads its X crossing event late moves the cursor
// back to where the pointer stood when the event came, between the placing and the buttons;
// a double-click whose two presses land at different points is two single clicks.
void SendButtons(POINT screen, std::initializer_list<DWORD> buttons)
{
    ::SetCursorPos(screen.x, screen.y);
    const LONG dx = Normalised(screen.x, ::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    const LONG dy = Normalised(screen.y, ::GetSystemMetrics(SM_YVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    std::vector<INPUT> inputs;
    for (const DWORD button : buttons) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = dx;
        input.mi.dy = dy;
        input.mi.dwFlags = button | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void SendMouseMoveTo(POINT screen)
{
    SendButtons(screen, {0});
}

void SendLeftPressAt(POINT screen)
{
    SendButtons(screen, {MOUSEEVENTF_LEFTDOWN});
}

void SendLeftReleaseAt(POINT screen)
{
    SendButtons(screen, {MOUSEEVENTF_LEFTUP});
}

void SendLeftClicksAt(POINT screen, int clicks)
{
    for (int i = 0; i < clicks; ++i)
        SendButtons(screen, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
}
