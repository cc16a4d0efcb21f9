#pragma once

#include "platform/Windows.h"

#include <dwmapi.h>

// Windows 11's window attributes, with Windows' documented values: mingw-w64 10's dwmapi.h
// (Debian 12) lacks them, 12's (Debian 13) has them.
#ifndef DWMWA_COLOR_NONE
constexpr DWORD DWMWA_WINDOW_CORNER_PREFERENCE = 33;
constexpr DWORD DWMWA_BORDER_COLOR = 34;
constexpr DWORD DWMWCP_DONOTROUND = 1;
constexpr COLORREF DWMWA_COLOR_NONE = 0xFFFFFFFE;
#endif

// Desktop composition's calls, looked up at run time in dwmapi.dll: without composition there
// is nothing to wait for and no frame of its own to ask about. Each is null where this Windows
// has none.
struct DesktopComposition {
    HRESULT(WINAPI* flush)() = nullptr;
    HRESULT(WINAPI* getTimingInfo)(HWND, DWM_TIMING_INFO*) = nullptr;
    HRESULT(WINAPI* setWindowAttribute)(HWND, DWORD, LPCVOID, DWORD) = nullptr;
    // GDI's own, which every Windows has; replaceable so that a test sees when the batch goes.
    BOOL(WINAPI* gdiFlush)() = &::GdiFlush;

    // This Windows' calls, looked up once in dwmapi.dll from the system folder.
    static const DesktopComposition& OfThisSystem();

    // Hands what this thread drew with GDI on, then waits for DwmFlush where there is one.
    // DwmFlush waits for the program's queued DirectX work, not for GDI drawing, and may
    // return at once: drawing still in GDI's batch would reach the screen after the wait.
    void FlushDrawing() const;

    // Asks Windows 11 not to round the window's corners nor draw its own border around it:
    // it does both for a window with a sizing border, and the line of the window's own
    // drawing is its edge. Earlier Windows refuse both attributes, which is as good.
    void KeepSquareCornersWithoutBorder(HWND window) const;
};
