#pragma once

#include "platform/framework/CDialog.h"

#include <cstdint>
#include <memory>

constexpr COLORREF kColorKey = RGB(255, 1, 7);          // see-through: the layered window's colour key
constexpr COLORREF kBorderColor = RGB(0, 100, 0);       // the one-pixel line in frame mode
constexpr COLORREF kLabelTextColor = RGB(0, 188, 188);  // "History"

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

    void DrawFrame(CDC* dc);

    // The frame surface: m_frameDC with m_frameBitmap selected, and m_pixels, all of
    // m_bufferWidth × m_bufferHeight pixels.
    void CreateFrameSurface();
    void ResizeFrameSurface();
    void CaptureAndScramble();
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

    DECLARE_MESSAGE_MAP()
};
