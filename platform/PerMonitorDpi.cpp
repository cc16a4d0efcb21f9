/*
 * Finds newer user32 calls by name, once each, and falls back where they are absent: the DPI query
 * to the screen's device context, the font setting to false.
 */
#include "platform/PerMonitorDpi.h"

#include "platform/framework/ScopedGdi.h"

namespace {

template <class Function>
Function User32Function(const char* name)
{
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

}  // namespace

int DpiOfWindow(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow) {
        // Zero means the call failed, as for an invalid window, and falls through to the screen's
        // DPI.
        if (const UINT dpi = getDpiForWindow(window))
            return static_cast<int>(dpi);
    }
    return ::GetDeviceCaps(ScopedGetDC(nullptr), LOGPIXELSY);
}

bool KeepControlFontAcrossDpiChanges(HWND control)
{
    static const auto set = User32Function<SetControlDpiChangeBehavior>("SetDialogControlDpiChangeBehavior");
    return KeepControlFontAcrossDpiChanges(control, set);
}

bool KeepControlFontAcrossDpiChanges(HWND control, SetControlDpiChangeBehavior set)
{
    // The first flag is the mask and the second the value, so the control's other DPI behaviours
    // stay unchanged.
    return set && set(control, DCDC_DISABLE_FONT_UPDATE, DCDC_DISABLE_FONT_UPDATE);
}
