#pragma once

#include "platform/Windows.h"

#include <dwmapi.h>

// Desktop composition's calls, looked up at run time in dwmapi.dll: without composition there
// is nothing to wait for. Each is null where this Windows has none.
struct DesktopComposition {
    HRESULT(WINAPI* flush)() = nullptr;
    HRESULT(WINAPI* getTimingInfo)(HWND, DWM_TIMING_INFO*) = nullptr;

    // This Windows' calls, looked up once in dwmapi.dll from the system folder.
    static const DesktopComposition& OfThisSystem();

    // Hands what this thread drew with GDI on, then waits for DwmFlush where there is one.
    // DwmFlush waits for the program's queued DirectX work, not for GDI drawing, and may
    // return at once.
    void FlushDrawing() const;
};
