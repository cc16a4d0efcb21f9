#pragma once

#include "platform/framework/CDialog.h"

#include <cstdint>
#include <memory>

constexpr COLORREF kColorKey = RGB(255, 1, 7);          // see-through: the layered window's colour key
constexpr COLORREF kBorderColor = RGB(0, 100, 0);       // the one-pixel line in frame mode
constexpr COLORREF kLabelTextColor = RGB(0, 188, 188);  // "History"

// The label's inset from the left and the bottom edge of the client area at a system DPI:
// 15 pixels at 96 DPI, growing with the DPI as the label itself does.
int LabelInsetAt(int systemDpi);

// The overlay: a see-through frame (frame mode) that a double-click turns into a scrambled
// copy of what lies beneath it (mosaic mode).
class CTessaroDlg : public CDialogEx {
public:
    CTessaroDlg();
    ~CTessaroDlg() override = default;

protected:
    BOOL OnInitDialog() override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnOkCommand();
    void OnCancelCommand();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLabelClicked();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    void OnCaptureChanged(CWnd* newCapture);
    BOOL OnEraseBkgnd(CDC* dc);

    void DrawFrame(CDC* dc);
    void SetUpLabel();

    // The frame surface: m_frameDC with m_frameBitmap selected, and m_pixels, all of
    // m_bufferWidth × m_bufferHeight pixels.
    void CreateFrameSurface();
    void ResizeFrameSurface();
    // False when the screen could not be copied or the picture not written back.
    bool CaptureAndScramble();
    void ReleaseFrameSurface();

    HBITMAP m_frameBitmap = nullptr;
    HDC m_frameDC = nullptr;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_bufferWidth = 0;
    int m_bufferHeight = 0;
    std::unique_ptr<std::uint32_t[]> m_pixels;
    bool m_dragging = false;
    POINT m_lastCursor = {0, 0};
    bool m_mosaicShown = false;
    bool m_labelPending = false;
    HICON m_appIcon = nullptr;
    HFONT m_labelFont = nullptr;  // the dialog's font without smoothing, for the label
    int m_labelInset = 0;         // the label's inset from the left and bottom edges, in pixels

    DECLARE_MESSAGE_MAP()
};
