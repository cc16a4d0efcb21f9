#include "tests/overlay/MixedScaleDesk.h"

#include "platform/PerMonitorDpi.h"

#include <algorithm>

namespace {

constexpr int kDeepestMove = 3;

}  // namespace

CMixedScaleDesk::CMixedScaleDesk(const HWND& window, int boundary, int leftDpi, int rightDpi, Suggest suggest)
    : m_window(window), m_boundary(boundary), m_leftDpi(leftDpi), m_rightDpi(rightDpi), m_suggest(suggest)
{
    s_desk = this;
    m_hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &CMixedScaleDesk::AfterMessage, nullptr, ::GetCurrentThreadId());
}

CMixedScaleDesk::~CMixedScaleDesk()
{
    ::UnhookWindowsHookEx(m_hook);
    s_desk = nullptr;
}

void CMixedScaleDesk::PlaceWindow()
{
    m_dpi = DpiOfWindow(m_window);
    FollowWindow();
}

// The window has moved when it has handled WM_WINDOWPOSCHANGED; the move is still under way.
LRESULT CALLBACK CMixedScaleDesk::AfterMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const auto& message = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && s_desk && s_desk->m_dpi && message.hwnd == s_desk->m_window &&
        message.message == WM_WINDOWPOSCHANGED)
        s_desk->FollowWindow();
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A window belongs to the monitor that holds the larger part of it; on a tie it stays.
void CMixedScaleDesk::FollowWindow()
{
    RECT window;
    ::GetWindowRect(m_window, &window);
    const int split = std::clamp<int>(m_boundary, window.left, window.right);
    const int onLeft = split - window.left;
    const int onRight = window.right - split;
    const int dpi = onLeft > onRight ? m_leftDpi : onRight > onLeft ? m_rightDpi : m_dpi;
    if (dpi == m_dpi)
        return;
    if (m_depth == kDeepestMove) {
        m_bounced = true;
        return;
    }
    ++m_depth;
    ChangeDpi(dpi);
    --m_depth;
}

void CMixedScaleDesk::ChangeDpi(int dpi)
{
    RECT window;
    ::GetWindowRect(m_window, &window);
    SIZE size{window.right - window.left, window.bottom - window.top};
    if (!::SendMessageW(m_window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)))
        size = {::MulDiv(size.cx, dpi, m_dpi), ::MulDiv(size.cy, dpi, m_dpi)};
    POINT corner{window.left, window.top};
    if (m_suggest == Suggest::KeepingTheMiddle)
        corner = {(window.left + window.right - size.cx) / 2, (window.top + window.bottom - size.cy) / 2};
    else if (m_suggest == Suggest::WhollyOnTheNewMonitor)
        corner.x = dpi == m_rightDpi ? m_boundary : m_boundary - size.cx;
    RECT suggested{corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
    // A window's DPI is the last one WM_DPICHANGED gave it, from the time it is sent.
    m_dpi = dpi;
    m_changes.push_back(dpi);
    ::SendMessageW(m_window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}
