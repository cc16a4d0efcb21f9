#include "tests/support/MouseInput.h"

#include <vector>

namespace {

// The cursor is placed first, so that each button event comes exactly where asked (the
// absolute coordinates of SendInput are in 65536ths of the screen and may round).
void SendButtons(POINT screen, std::initializer_list<DWORD> buttons)
{
    ::SetCursorPos(screen.x, screen.y);
    std::vector<INPUT> inputs;
    for (const DWORD button : buttons) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = button;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void SendMouseMoveTo(POINT screen)
{
    SendButtons(screen, {MOUSEEVENTF_MOVE});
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
