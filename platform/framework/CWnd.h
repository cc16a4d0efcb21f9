#pragma once

// CWnd, the window wrapper, with the crackers and map macros of the window messages
// (ON_WM_PAINT, ON_WM_SIZE, ...).

#include "platform/Windows.h"
#include "platform/framework/CCmdTarget.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CMenu.h"

struct CPoint : POINT {
    CPoint() : POINT{0, 0} {}
    CPoint(LONG x, LONG y) : POINT{x, y} {}
};

// A window handle with the operations the program calls on it. A window that the
// framework made (a dialog) is attached for its whole life and its messages go through its
// message map; any other handle is wrapped by a temporary object that lasts until the
// outermost message dispatch of the thread returns.
class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    static CWnd* FromHandle(HWND hwnd);

    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    void SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    HICON SetIcon(HICON icon, BOOL big);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }

    // Hands the message being dispatched to this window to its default processing.
    LRESULT Default();

    HWND m_hWnd = nullptr;

protected:
    // Default handlers that derived classes call as their base's.
    void OnDestroy() { Default(); }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

    // Attaches the object to a window that is being created and routes the window's
    // messages through the message map; detached again when the window is destroyed.
    void SubclassWindow(HWND hwnd);

    DECLARE_MESSAGE_MAP()

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void OnHelpRequest();

    WNDPROC m_superProc = nullptr;
};

namespace MessageCrackers {

// The member takes nothing; what it returns (a handle, a BOOL) is the result.
template <auto member>
LRESULT NoArgumentsWithResult(CCmdTarget& target, UINT, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>((static_cast<ClassOf<member>&>(target).*member)());
}

template <auto member>
LRESULT Size(CCmdTarget& target, UINT, WPARAM wParam, LPARAM lParam)
{
    (static_cast<ClassOf<member>&>(target).*member)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

// WM_MOVE: the client area's new corner in screen coordinates, negative left of or above the
// primary monitor.
template <auto member>
LRESULT Position(CCmdTarget& target, UINT, WPARAM, LPARAM lParam)
{
    (static_cast<ClassOf<member>&>(target).*member)(static_cast<short>(LOWORD(lParam)),
                                                    static_cast<short>(HIWORD(lParam)));
    return 0;
}

// WM_SYSCOMMAND: the command and, for one chosen with the mouse, the cursor's position.
template <auto member>
LRESULT SystemCommand(CCmdTarget& target, UINT, WPARAM wParam, LPARAM lParam)
{
    (static_cast<ClassOf<member>&>(target).*member)(static_cast<UINT>(wParam), lParam);
    return 0;
}

template <auto member>
LRESULT Mouse(CCmdTarget& target, UINT, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    (static_cast<ClassOf<member>&>(target).*member)(static_cast<UINT>(wParam), point);
    return 0;
}

template <auto member>
LRESULT CtlColor(CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam)
{
    CDC dc(reinterpret_cast<HDC>(wParam));
    CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    const UINT ctlType = message - WM_CTLCOLORMSGBOX;  // CTLCOLOR_MSGBOX .. CTLCOLOR_STATIC
    return reinterpret_cast<LRESULT>((static_cast<ClassOf<member>&>(target).*member)(&dc, control, ctlType));
}

template <auto member>
LRESULT EraseBkgnd(CCmdTarget& target, UINT, WPARAM wParam, LPARAM)
{
    CDC dc(reinterpret_cast<HDC>(wParam));
    return (static_cast<ClassOf<member>&>(target).*member)(&dc);
}

// WM_INITMENUPOPUP: the menu about to open, its place in the menu above it, and whether it is
// the window's system menu.
template <auto member>
LRESULT InitMenuPopup(CCmdTarget& target, UINT, WPARAM wParam, LPARAM lParam)
{
    CMenu menu(reinterpret_cast<HMENU>(wParam));
    (static_cast<ClassOf<member>&>(target).*member)(&menu, LOWORD(lParam), HIWORD(lParam));
    return 0;
}

// The member takes the message's parameters as they come and gives its result
// (WM_DPICHANGED: the new DPI and the rectangle Windows suggests).
template <auto member>
LRESULT Parameters(CCmdTarget& target, UINT, WPARAM wParam, LPARAM lParam)
{
    return (static_cast<ClassOf<member>&>(target).*member)(wParam, lParam);
}

// WM_GETDPISCALEDSIZE: the DPI the window is about to take, and the size it would have there,
// in and out; TRUE when the member has set the size, FALSE for the system's own scaling.
template <auto member>
LRESULT DpiScaledSize(CCmdTarget& target, UINT, WPARAM wParam, LPARAM lParam)
{
    return (static_cast<ClassOf<member>&>(target).*member)(static_cast<UINT>(wParam), reinterpret_cast<SIZE*>(lParam));
}

// The member takes the window whose handle comes in lParam (WM_CAPTURECHANGED).
template <auto member>
LRESULT WindowFromLParam(CCmdTarget& target, UINT, WPARAM, LPARAM lParam)
{
    (static_cast<ClassOf<member>&>(target).*member)(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
    return 0;
}

}  // namespace MessageCrackers

#define ON_MESSAGE_WITH(message, cracker, memberFxn) {(message), 0, 0, &MessageCrackers::cracker<memberFxn>},
#define ON_WM_PAINT() ON_MESSAGE_WITH(WM_PAINT, NoArguments, &ThisClass::OnPaint)
#define ON_WM_DESTROY() ON_MESSAGE_WITH(WM_DESTROY, NoArguments, &ThisClass::OnDestroy)
#define ON_WM_QUERYDRAGICON() ON_MESSAGE_WITH(WM_QUERYDRAGICON, NoArgumentsWithResult, &ThisClass::OnQueryDragIcon)
#define ON_WM_SIZE() ON_MESSAGE_WITH(WM_SIZE, Size, &ThisClass::OnSize)
#define ON_WM_MOVE() ON_MESSAGE_WITH(WM_MOVE, Position, &ThisClass::OnMove)
#define ON_WM_SYSCOMMAND() ON_MESSAGE_WITH(WM_SYSCOMMAND, SystemCommand, &ThisClass::OnSysCommand)
#define ON_WM_LBUTTONDOWN() ON_MESSAGE_WITH(WM_LBUTTONDOWN, Mouse, &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() ON_MESSAGE_WITH(WM_LBUTTONUP, Mouse, &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ON_MESSAGE_WITH(WM_LBUTTONDBLCLK, Mouse, &ThisClass::OnLButtonDblClk)
#define ON_WM_MOUSEMOVE() ON_MESSAGE_WITH(WM_MOUSEMOVE, Mouse, &ThisClass::OnMouseMove)
// The hit-test code comes where the flags do, and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDBLCLK() ON_MESSAGE_WITH(WM_NCLBUTTONDBLCLK, Mouse, &ThisClass::OnNcLButtonDblClk)
#define ON_WM_INITMENUPOPUP() ON_MESSAGE_WITH(WM_INITMENUPOPUP, InitMenuPopup, &ThisClass::OnInitMenuPopup)
#define ON_WM_DPICHANGED() ON_MESSAGE_WITH(WM_DPICHANGED, Parameters, &ThisClass::OnDpiChanged)
#define ON_WM_GETDPISCALEDSIZE() ON_MESSAGE_WITH(WM_GETDPISCALEDSIZE, DpiScaledSize, &ThisClass::OnGetDpiScaledSize)
#define ON_WM_CTLCOLOR() ON_MESSAGE_WITH(WM_CTLCOLOR, CtlColor, &ThisClass::OnCtlColor)
#define ON_WM_ERASEBKGND() ON_MESSAGE_WITH(WM_ERASEBKGND, EraseBkgnd, &ThisClass::OnEraseBkgnd)
#define ON_WM_CAPTURECHANGED() ON_MESSAGE_WITH(WM_CAPTURECHANGED, WindowFromLParam, &ThisClass::OnCaptureChanged)
