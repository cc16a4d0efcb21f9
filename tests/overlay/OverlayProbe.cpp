// COverlayProbe: the overlay with its state in reach and notes of what its window was asked.
#include "tests/overlay/OverlayProbe.h"

#include "res/resource.h"
#include "tests/support/FakeRefreshClock.h"
#include "tests/support/PixelColors.h"

// The messages go on to the overlay's own handling, so the dialog behaves as it would.
BEGIN_MESSAGE_MAP(COverlayProbe, CTessaroDlg)
    {WM_ERASEBKGND, 0, 0, &COverlayProbe::NoteErasure},
    {WM_ICONERASEBKGND, 0, 0, &COverlayProbe::NoteIconErasure},
    {WM_WINDOWPOSCHANGING, 0, 0, &COverlayProbe::NoteWindowPos},
END_MESSAGE_MAP()

COverlayProbe::COverlayProbe()
{
    // A miscounted wait fails the test at once, instead of holding it until CTest's limit.
    m_refreshTiming.sleep = [](DWORD milliseconds) {
        CheckRefreshSleep(milliseconds);
        ::Sleep(milliseconds);
    };
}

BOOL COverlayProbe::OnInitDialog()
{
    if (m_layeredBeforeSetUp)
        ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    if (m_beforeSetUp)
        m_beforeSetUp();
    return CTessaroDlg::OnInitDialog();
}

bool COverlayProbe::CopyScreen(HDC target, int width, int height, const RECT& source)
{
    ++m_copies;
    m_copyTimes.push_back(m_refreshTiming.now());
    const bool copied = m_copyInstead ? m_copyInstead() : CTessaroDlg::CopyScreen(target, width, height, source);
    if (m_staleCopiesLeft > 0) {
        --m_staleCopiesLeft;
        m_paneStillShown(target, width, height);
    }
    return copied;
}

void COverlayProbe::WaitUntilDrawnOnScreen()
{
    ++m_waits;
    if (m_waitInstead)
        m_waitInstead();
    else
        CTessaroDlg::WaitUntilDrawnOnScreen();
}

// "If the function fails, the return value is NULL."
HBITMAP COverlayProbe::CreateFrameBitmap(int width, int height)
{
    if (m_bitmapsToRefuse > 0) {
        --m_bitmapsToRefuse;
        return nullptr;
    }
    return CTessaroDlg::CreateFrameBitmap(width, height);
}

// Heard, not played: a test run makes no noise.
void COverlayProbe::PlaySystemSound(UINT type)
{
    m_sounds.push_back(type);
}

HWND COverlayProbe::Label() const
{
    return ::GetDlgItem(m_hWnd, IDC_LABEL);
}

std::vector<std::uint32_t> COverlayProbe::Pixels() const
{
    return ColorsOf({m_pixels.get(), m_pixels.get() + static_cast<std::size_t>(m_bufferWidth) * m_bufferHeight});
}

bool COverlayProbe::SetClientSize(int width, int height)
{
    RECT outer;
    RECT client;
    ::GetWindowRect(m_hWnd, &outer);
    ::GetClientRect(m_hWnd, &client);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width + (outer.right - outer.left) - client.right,
                   height + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetClientRect(m_hWnd, &client);
    return client.right == width && client.bottom == height;
}

RECT COverlayProbe::ClientOnScreen() const
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

POINT COverlayProbe::OnBorder(int n) const
{
    POINT point{0, 20 + 9 * n};
    ::ClientToScreen(m_hWnd, &point);
    return point;
}

LRESULT COverlayProbe::NoteErasure(CCmdTarget& target, UINT, WPARAM wParam, LPARAM)
{
    auto& probe = static_cast<COverlayProbe&>(target);
    ++probe.m_erasures;
    CDC dc(reinterpret_cast<HDC>(wParam));
    return probe.OnEraseBkgnd(&dc);
}

LRESULT COverlayProbe::NoteIconErasure(CCmdTarget& target, UINT, WPARAM wParam, LPARAM)
{
    auto& probe = static_cast<COverlayProbe&>(target);
    probe.m_iconErasures.push_back(reinterpret_cast<HDC>(wParam));
    return probe.Default();
}

LRESULT COverlayProbe::NoteWindowPos(CCmdTarget& target, UINT, WPARAM, LPARAM lParam)
{
    auto& probe = static_cast<COverlayProbe&>(target);
    probe.m_windowPos.push_back(*reinterpret_cast<const WINDOWPOS*>(lParam));
    return probe.Default();
}
