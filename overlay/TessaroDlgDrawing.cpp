// What CTessaroDlg shows: the frame, the mosaic, the icon while minimised, the background,
// and the label's font, colours and place.
#include "overlay/TessaroDlg.h"

#include "platform/PerMonitorDpi.h"
#include "platform/Wine.h"
#include "res/resource.h"

namespace {

constexpr int kDefaultDpi = 96;
// The width of the columns in which Wine 10 remakes a colour-keyed window's shape.
constexpr int kShapeColumnWidth = 8;

void PlaceLabel(CWnd* label, int inset, int clientHeight)
{
    label->SetWindowPos(nullptr, inset, clientHeight - inset, 0, 0, SWP_NOSIZE);
}

}  // namespace

int LabelInsetAt(int dpi)
{
    return ::MulDiv(kLabelInset, dpi, kDefaultDpi);
}

// The label's text is drawn with no background over key-coloured pixels: smoothed edges
// would blend with the key into colours that are neither the text nor see-through. Its
// font, and with it its height, follows the window's DPI; so does its inset.
void CTessaroDlg::SetUpLabel()
{
    ::GetObjectW(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)), sizeof m_dialogFont, &m_dialogFont);
    m_dialogFontDpi = DpiOfWindow(m_hWnd);
    // Else the dialog manager gives the label a smoothed font of its own at each change of DPI.
    KeepControlFontAcrossDpiChanges(GetDlgItem(IDC_LABEL)->m_hWnd);
    FitLabelToDpi(m_dialogFontDpi);
}

// Made from the dialog's first font each time, so that moves between monitors add up no
// rounding.
void CTessaroDlg::FitLabelToDpi(int dpi)
{
    LOGFONTW font = m_dialogFont;
    font.lfHeight = ::MulDiv(font.lfHeight, dpi, m_dialogFontDpi);
    font.lfQuality = NONANTIALIASED_QUALITY;
    const HFONT previous = m_labelFont;
    m_labelFont = ::CreateFontIndirectW(&font);
    GetDlgItem(IDC_LABEL)->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_labelFont), FALSE);
    if (previous)
        ::DeleteObject(previous);  // no longer the label's, which holds the new one
    m_labelInset = LabelInsetAt(dpi);
}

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
        PlaceLabel(label, m_labelInset, m_clientHeight);
        label->ShowWindow(SW_SHOW);
        m_labelPending = false;
    }
}

// Draws one pixel a shape column to the side of the repaint again in its own colour, so that
// the repaint reaches the screen with it and the system remakes the shape over two columns or
// more: that puts back the pixels of the line that an erase pushed on its own (as an expose
// under load does) had cut out.
void CTessaroDlg::WidenRepaintPastOneShapeColumn(const RECT& repaint)
{
    const int step = repaint.left >= kShapeColumnWidth ? -kShapeColumnWidth : kShapeColumnWidth;
    const int x = repaint.left + step;
    if (x >= m_clientWidth)
        return;  // a pane this narrow lies within two columns at most
    CClientDC dc(this);
    ::SetPixelV(dc.m_hDC, x, repaint.top, ::GetPixel(dc.m_hDC, x, repaint.top));
}

void CTessaroDlg::OnPaint()
{
    CPaintDC dc(this);
    if (WineKeepsHolesOfNarrowRepaints())
        WidenRepaintPastOneShapeColumn(dc.m_ps.rcPaint);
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
        PlaceLabel(control, m_labelInset, m_clientHeight);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// In frame mode the background is the colour key, never the dialog's grey, which would flash
// opaque during a live resize; in mosaic mode the paint that follows covers it all.
BOOL CTessaroDlg::OnEraseBkgnd(CDC* dc)
{
    if (!m_mosaicShown) {
        RECT client;
        GetClientRect(&client);
        ::SetDCBrushColor(dc->m_hDC, kColorKey);
        ::FillRect(dc->m_hDC, &client, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    }
    return TRUE;
}
