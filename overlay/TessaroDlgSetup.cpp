// CTessaroDlg's message map, its set-up (OnInitDialog), its answers to a change of size or of
// place, and its tear-down.
#include "overlay/TessaroDlg.h"

#include "imaging/RandomSource.h"
#include "platform/framework/CWinApp.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CTessaroDlg, CDialogEx)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_COMMAND(IDOK, &CTessaroDlg::OnOkCommand)
    ON_COMMAND(IDCANCEL, &CTessaroDlg::OnCancelCommand)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDBLCLK()
    ON_STN_CLICKED(IDC_LABEL, &CTessaroDlg::OnLabelClicked)
    ON_WM_CTLCOLOR()
    ON_WM_CAPTURECHANGED()
    ON_WM_ERASEBKGND()
    ON_WM_MOVE()
    ON_WM_SYSCOMMAND()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_INITMENUPOPUP()
    ON_WM_DPICHANGED()
    ON_WM_GETDPISCALEDSIZE()
END_MESSAGE_MAP()

CTessaroDlg::CTessaroDlg()
    : CDialogEx(IDD_OVERLAY), m_appIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_APP)))
{
}

BOOL CTessaroDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();

    SetIcon(m_appIcon, TRUE);
    SetIcon(m_appIcon, FALSE);

    SeedRandom(::GetTickCount());

    const LONG exStyle = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_LAYERED)) {
        ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, kColorKey, 0, LWA_COLORKEY);
    }
    m_composition.KeepSquareCornersWithoutBorder(m_hWnd);

    CreateFrameSurface();
    SetUpLabel();

    // Off: an ordinary window, unless the user asks for more each time.
    const HMENU systemMenu = ::GetSystemMenu(m_hWnd, FALSE);
    ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(systemMenu, MF_STRING | MF_UNCHECKED, IDM_ALWAYS_ON_TOP, L"Always on top");

    SetWindowText(L"모자이크 처리 프로그램");
    GetDlgItem(IDC_LABEL)->SetWindowText(L"History");
    return TRUE;
}

void CTessaroDlg::OnSize(UINT, int cx, int cy)
{
    Default();
    // Minimising reports a zero size; a restore to the recorded size changes nothing either.
    if (cx == 0 || cy == 0)
        return;
    if (cx == m_clientWidth && cy == m_clientHeight)
        return;
    m_clientWidth = cx;
    m_clientHeight = cy;
    m_mosaicShown = false;
    m_labelPending = true;
    InvalidateRect(nullptr, TRUE);
}

// A move without a press (the system menu's Move, a key, a monitor taken away) would carry the
// picture to where it shows what it does not hide. Minimising, and restoring to the same place,
// keep it.
void CTessaroDlg::OnMove(int x, int y)
{
    Default();
    if (m_mosaicShown && !IsIconic() && (x != m_mosaicOrigin.x || y != m_mosaicOrigin.y))
        LeaveMosaicMode();
}

// The window went to a monitor of another DPI (per-monitor awareness; Windows 10 1703 and
// later). The dialog manager scales the dialog and the label's place; the window takes the
// size Windows suggests, the label a font and an inset made for the new DPI, and the picture,
// taken at the old scale, goes as it does at any change of size. Windows' suggested place
// keeps a window under the cursor only in the system's own move loop: in the pane's own drag,
// whose move brought this change, the pane stays where that move put it.
LRESULT CTessaroDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    RECT placed = *reinterpret_cast<const RECT*>(lParam);
    if (m_dragging) {
        RECT window;
        GetWindowRect(&window);
        ::OffsetRect(&placed, window.left - placed.left, window.top - placed.top);
    }
    Default();
    FitLabelToDpi(HIWORD(wParam));
    SetWindowPos(nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    m_mosaicShown = false;
    m_labelPending = true;
    InvalidateRect(nullptr, TRUE);
    return 0;
}

// In the pane's own drag the pane keeps the size it has (the pending size of the move), so the
// point the press took stays under the cursor: grown or shrunk about that point, the pane's
// middle would move with it, and a pane just over the boundary could be carried back across
// it, into another change of DPI and back again. Elsewhere (a change of the monitor's scale,
// the system's own move loop) Windows scales it as it scales every window.
BOOL CTessaroDlg::OnGetDpiScaledSize(UINT, SIZE*)
{
    return m_dragging ? TRUE : static_cast<BOOL>(Default());
}

void CTessaroDlg::OnDestroy()
{
    CDialogEx::OnDestroy();
    ReleaseFrameSurface();
    // The label, destroyed after this, gets the dialog's font back before its own is deleted.
    GetDlgItem(IDC_LABEL)->SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    ::DeleteObject(m_labelFont);
}
