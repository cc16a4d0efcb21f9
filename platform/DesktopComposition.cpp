#include "platform/DesktopComposition.h"

#include "platform/SystemLibrary.h"

namespace {

template <class Function>
Function Find(HMODULE library, const char* name)
{
    const FARPROC found = library ? ::GetProcAddress(library, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

}  // namespace

const DesktopComposition& DesktopComposition::OfThisSystem()
{
    static const DesktopComposition calls = [] {
        const HMODULE dwmapi = LoadSystemLibrary(L"dwmapi.dll");
        DesktopComposition found;
        found.flush = Find<decltype(found.flush)>(dwmapi, "DwmFlush");
        found.getTimingInfo = Find<decltype(found.getTimingInfo)>(dwmapi, "DwmGetCompositionTimingInfo");
        found.setWindowAttribute = Find<decltype(found.setWindowAttribute)>(dwmapi, "DwmSetWindowAttribute");
        return found;
    }();
    return calls;
}

void DesktopComposition::FlushDrawing() const
{
    gdiFlush();
    if (flush)
        flush();
}

void DesktopComposition::KeepSquareCornersWithoutBorder(HWND window) const
{
    if (!setWindowAttribute)
        return;
    const DWORD corners = DWMWCP_DONOTROUND;
    setWindowAttribute(window, DWMWA_WINDOW_CORNER_PREFERENCE, &corners, sizeof corners);
    const COLORREF border = DWMWA_COLOR_NONE;
    setWindowAttribute(window, DWMWA_BORDER_COLOR, &border, sizeof border);
}
