// CTessaroDlg's message map, its set-up (OnInitDialog), its answers to a change of size or of
// place, and its tear-down.
#include "overlay/TessaroDlg.h"

#include "imaging/RandomSource.h"
#include "platform/DesktopComposition.h"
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
    DesktopComposition::OfThisSystem().KeepSquareCornersWithoutBorder(m_hWnd);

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
// place and size Windows suggests, the label a font and an inset made for the new DPI, and
// the picture, taken at the old scale, goes as it does at any change of size.
LRESULT CTessaroDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    Default();
    FitLabelToDpi(HIWORD(wParam));
    const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    m_mosaicShown = false;
    m_labelPending = true;
    InvalidateRect(nullptr, TRUE);
    return 0;
}

void CTessaroDlg::OnDestroy()
{
    CDialogEx::OnDestroy();
    ReleaseFrameSurface();
    // The label, destroyed after this, gets the dialog's font back before its own is deleted.
    GetDlgItem(IDC_LABEL)->SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    ::DeleteObject(m_labelFont);
}
