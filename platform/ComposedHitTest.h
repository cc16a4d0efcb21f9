#pragma once

#include "platform/Windows.h"

// Whether a press on a pixel of colour `pixel` in a window with the colour key `key` passes
// through to the window beneath, as desktop composition decides it (Windows 7 with Aero, and
// every Windows from 8 on). Its documentation says every pixel of the key lets the mouse
// through, but reports from those systems agree that only a key whose red equals its blue
// does, and Microsoft's support has reproduced it: every case fits a test that compares the
// pixel, read as 0x00RRGGBB, with the key as a COLORREF, 0x00BBGGRR. Wine follows the
// documentation, so no test here can show it.
constexpr bool ComposedDesktopPassesInput(COLORREF key, COLORREF pixel)
{
    return RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel)) == key;
}
