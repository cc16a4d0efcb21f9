#pragma once

#include "platform/Windows.h"

#include <optional>

// What desktop composition was asked of one window's frame, as Windows 11 keeps it: Windows 11
// rounds the corners of a window with a sizing border and draws a border of its own around it,
// and no Wine does either, so only what the program asks can be seen.
struct FrameAttributes {
    std::optional<DWORD> cornerPreference;  // DWMWA_WINDOW_CORNER_PREFERENCE
    std::optional<COLORREF> borderColor;    // DWMWA_BORDER_COLOR
    bool askedOnceShown = false;            // one of them came once the window was visible
};

// DwmSetWindowAttribute as Windows 11 answers these two attributes, with Windows' documented
// numbers: S_OK for a value of its type's size, noted for the window; E_INVALIDARG for any
// other size or attribute, of which the program asks none.
HRESULT WINAPI SetWindowAttributeAsWindows11(HWND window, DWORD attribute, LPCVOID value, DWORD size);

// What the stand-in was asked for `window` since it last forgot.
FrameAttributes FrameAttributesOf(HWND window);
void ForgetFrameAttributes();
