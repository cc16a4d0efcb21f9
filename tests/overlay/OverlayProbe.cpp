#include "tests/overlay/OverlayProbe.h"

#include "res/resource.h"

// Both messages go on to their default processing, so the dialog behaves as it would.
BEGIN_MESSAGE_MAP(COverlayProbe, CTessaroDlg)
    {WM_ERASEBKGND, 0, 0, &COverlayProbe::NoteErasure},
    {WM_WINDOWPOSCHANGING, 0, 0, &COverlayProbe::NoteWindowPos},
END_MESSAGE_MAP()

HWND COverlayProbe::Label() const
{
    return ::GetDlgItem(m_hWnd, IDC_LABEL);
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

LRESULT COverlayProbe::NoteErasure(CCmdTarget& target, UINT, WPARAM, LPARAM)
{
    auto& probe = static_cast<COverlayProbe&>(target);
    ++probe.m_erasures;
    return probe.Default();
}

LRESULT COverlayProbe::NoteWindowPos(CCmdTarget& target, UINT, WPARAM, LPARAM lParam)
{
    auto& probe = static_cast<COverlayProbe&>(target);
    probe.m_windowPos.push_back(*reinterpret_cast<const WINDOWPOS*>(lParam));
    return probe.Default();
}
