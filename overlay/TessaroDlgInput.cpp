// CTessaroDlg's answers to the user: the drag, the double-click into and out of mosaic mode,
// the label's click, Enter and Escape, and "Always on top" in the system menu.
#include "overlay/TessaroDlg.h"

#include "platform/Browser.h"
#include "res/resource.h"

namespace {

constexpr const wchar_t* kHistoryUrl = L"https://tessaro.example.com/blog/history";

bool IsTopmost(HWND window)
{
    return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Where the cursor was when the message being handled was posted, in screen coordinates;
// signed, as it is negative on a monitor left of or above the primary one.
POINT CursorOfTheMessage()
{
    const DWORD at = ::GetMessagePos();
    return {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}

}  // namespace

// Positions come from the cursor in screen coordinates; the point of a mouse message is
// relative to a window that moves under it during a drag. They are those recorded with each
// message: on a busy machine a press or a move is handled after the cursor has moved on, and
// the cursor's position by then would leave the window behind it by that distance, or send it
// after a cursor whose button has already gone up.

void CTessaroDlg::OnLButtonDown(UINT, CPoint)
{
    if (!m_dragging) {
        m_dragging = true;
        m_mosaicMayStillShow = m_mosaicShown;
        if (m_mosaicShown)
            LeaveMosaicMode();
        m_lastCursor = CursorOfTheMessage();
        SetCapture();
    }
    Default();
}

void CTessaroDlg::OnMouseMove(UINT, CPoint)
{
    if (m_dragging) {
        RECT window;
        GetWindowRect(&window);
        const POINT cursor = CursorOfTheMessage();
        SetWindowPos(nullptr, window.left + cursor.x - m_lastCursor.x, window.top + cursor.y - m_lastCursor.y,
                     0, 0, SWP_NOSIZE);
        m_lastCursor = cursor;
    }
    Default();
}

void CTessaroDlg::OnLButtonUp(UINT, CPoint)
{
    if (m_dragging) {
        m_dragging = false;
        ::ReleaseCapture();
    }
    Default();
}

// Another window took the mouse (a system dialog, a task switch) before the release came:
// the drag is over, or the window would follow a cursor with no button held.
void CTessaroDlg::OnCaptureChanged(CWnd* newCapture)
{
    if (newCapture != this)
        m_dragging = false;
    Default();
}

void CTessaroDlg::OnLButtonDblClk(UINT, CPoint)
{
    SwitchMode();
    Default();
}

// The line is one pixel wide, and a double-click aimed at it often lands on the sizing border
// just outside, where Windows would maximise the window vertically (top and bottom edges). It
// does what a double-click on the line does; a press there still sizes the window.
void CTessaroDlg::OnNcLButtonDblClk(UINT hitTest, CPoint)
{
    if (hitTest < HTSIZEFIRST || hitTest > HTSIZELAST) {
        Default();
        return;
    }
    // The press before it went to the sizing loop, which leaves mosaic mode as it was: leave
    // it here, as a press on the line does.
    m_mosaicMayStillShow = m_mosaicShown;
    if (m_mosaicShown)
        LeaveMosaicMode();
    SwitchMode();
}

void CTessaroDlg::SwitchMode()
{
    if (m_mosaicShown) {
        m_mosaicShown = false;
    } else {
        // Fitted before mosaic mode is entered: when no surface can be made at the new size,
        // the handler ends here and the window stays in frame mode with the surface it had,
        // with the warning of every failed capture.
        try {
            ResizeFrameSurface();
        } catch (...) {
            PlaySystemSound(MB_ICONWARNING);
            throw;  // the dispatch abandons the handler and notes why
        }
        ClearFrameForCapture();
        WaitUntilDrawnOnScreen();
        TakeMosaic();
    }
    InvalidateRect(nullptr, TRUE);
}

void CTessaroDlg::LeaveMosaicMode()
{
    m_mosaicShown = false;
    GetDlgItem(IDC_LABEL)->ShowWindow(SW_SHOW);
    InvalidateRect(nullptr, FALSE);
}

// Mosaic mode is set before the frame is drawn, so the line takes the key colour too and
// nothing of the overlay is left on the screen for the capture to copy.
void CTessaroDlg::ClearFrameForCapture()
{
    m_mosaicShown = true;
    CClientDC dc(this);
    DrawFrame(&dc);
}

// A failed copy is never shown as a mosaic. Whether the capture returns its failure or throws
// (no memory, no bitmap), the frame and its label come back, or the pane would stay wholly
// see-through, and Windows' warning sound says that the double-click was not ignored.
void CTessaroDlg::TakeMosaic()
{
    const auto backToFrameMode = [this] {
        LeaveMosaicMode();
        PlaySystemSound(MB_ICONWARNING);
    };
    bool taken = false;
    try {
        taken = CaptureAndScramble();
    } catch (...) {
        backToFrameMode();
        throw;  // the dispatch abandons the handler and notes why
    }
    if (taken)
        GetDlgItem(IDC_LABEL)->ShowWindow(SW_HIDE);
    else
        backToFrameMode();
}

void CTessaroDlg::PlaySystemSound(UINT type)
{
    ::MessageBeep(type);
}

void CTessaroDlg::OnOkCommand()
{
    OnOK();
}

void CTessaroDlg::OnCancelCommand()
{
    OnCancel();
}

static_assert(IDM_ALWAYS_ON_TOP < 0xF000 && (IDM_ALWAYS_ON_TOP & 0xF) == 0, "not a command of the system menu's own");

// The system uses the low four bits of the command; the system's own commands, Move, Size
// and Close among them, go to the default processing.
void CTessaroDlg::OnSysCommand(UINT id, LPARAM)
{
    if ((id & 0xFFF0) == IDM_ALWAYS_ON_TOP)
        ToggleAlwaysOnTop();
    else
        Default();
}

// The window's own topmost state is the setting, and the check mark shows it as it came out.
void CTessaroDlg::ToggleAlwaysOnTop()
{
    ::SetWindowPos(m_hWnd, IsTopmost(m_hWnd) ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CMenu systemMenu(::GetSystemMenu(m_hWnd, FALSE));
    ShowAlwaysOnTopState(&systemMenu);
}

// Another program can make the window topmost or ordinary: the check mark is brought in line
// each time the system menu opens.
void CTessaroDlg::OnInitMenuPopup(CMenu* popup, UINT, BOOL systemMenu)
{
    if (systemMenu)
        ShowAlwaysOnTopState(popup);
    Default();
}

void CTessaroDlg::ShowAlwaysOnTopState(CMenu* systemMenu)
{
    systemMenu->CheckMenuItem(IDM_ALWAYS_ON_TOP, MF_BYCOMMAND | (IsTopmost(m_hWnd) ? MF_CHECKED : MF_UNCHECKED));
}

void CTessaroDlg::OnLabelClicked()
{
    OpenInChrome(kHistoryUrl);
}
