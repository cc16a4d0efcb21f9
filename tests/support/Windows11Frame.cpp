#include "tests/support/Windows11Frame.h"

#include <map>

namespace {

constexpr DWORD kCornerPreference = 33;  // DWMWA_WINDOW_CORNER_PREFERENCE: a DWM_WINDOW_CORNER_PREFERENCE
constexpr DWORD kBorderColor = 34;       // DWMWA_BORDER_COLOR: a COLORREF

std::map<HWND, FrameAttributes> g_asked;

}  // namespace

HRESULT WINAPI SetWindowAttributeAsWindows11(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    if ((attribute != kCornerPreference && attribute != kBorderColor) || size != sizeof(DWORD))
        return E_INVALIDARG;
    FrameAttributes& asked = g_asked[window];
    const DWORD given = *static_cast<const DWORD*>(value);
    if (attribute == kCornerPreference)
        asked.cornerPreference = given;
    else
        asked.borderColor = given;
    asked.askedOnceShown = asked.askedOnceShown || ::IsWindowVisible(window);
    return S_OK;
}

FrameAttributes FrameAttributesOf(HWND window)
{
    const auto found = g_asked.find(window);
    return found == g_asked.end() ? FrameAttributes{} : found->second;
}

void ForgetFrameAttributes()
{
    g_asked.clear();
}
