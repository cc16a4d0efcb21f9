#include "overlay/TessaroDlg.h"

#include "res/resource.h"

namespace {

constexpr int kLabelInset = 15;  // from the left and the bottom edge of the client area

void PlaceLabel(CWnd* label, int clientHeight)
{
    label->SetWindowPos(nullptr, kLabelInset, clientHeight - kLabelInset, 0, 0, SWP_NOSIZE);
}

}  // namespace

void CTessaroDlg::DrawFrame(CDC* dc)
{
    dc->SelectStockObject(DC_BRUSH);
    dc->SelectStockObject(DC_PEN);
    ::SetDCBrushColor(dc->m_hDC, kColorKey);
    // On the way into mosaic mode the line goes too, so nothing of the overlay is captured.
    ::SetDCPenColor(dc->m_hDC, m_mosaicShown ? kColorKey : kBorderColor);
    ::Rectangle(dc->m_hDC, 0, 0, m_clientWidth, m_clientHeight);

    if (m_labelPending) {
        // After the window shrank the label may stand outside the client area, where it never
        // paints and so never asks for its place: put it there before showing it.
        CWnd* label = GetDlgItem(IDC_LABEL);
        PlaceLabel(label, m_clientHeight);
        label->ShowWindow(SW_SHOW);
        m_labelPending = false;
    }
}

void CTessaroDlg::OnPaint()
{
    CPaintDC dc(this);
    if (IsIconic()) {
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
        const int iconWidth = ::GetSystemMetrics(SM_CXICON);
        const int iconHeight = ::GetSystemMetrics(SM_CYICON);
        RECT client;
        GetClientRect(&client);
        const int x = (client.right - client.left - iconWidth + 1) / 2;
        const int y = (client.bottom - client.top - iconHeight + 1) / 2;
        ::DrawIcon(dc.m_hDC, x, y, m_appIcon);
    } else if (m_mosaicShown) {
        ::BitBlt(dc.m_hDC, 0, 0, m_clientWidth, m_clientHeight, m_frameDC, 0, 0, SRCCOPY);
    } else {
        DrawFrame(&dc);
    }
}

HCURSOR CTessaroDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_appIcon);
}

HBRUSH CTessaroDlg::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType)
{
    const HBRUSH baseAnswer = CDialogEx::OnCtlColor(dc, control, ctlType);
    if (!control || control->GetDlgCtrlID() != IDC_LABEL)
        return baseAnswer;

    dc->SetTextColor(kLabelTextColor);
    dc->SetBkMode(TRANSPARENT);
    // The label follows the bottom edge: every paint of it in frame mode puts it back in place.
    if (!m_mosaicShown)
        PlaceLabel(control, m_clientHeight);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
