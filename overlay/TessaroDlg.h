#pragma once

#include "imaging/PixelBuffer.h"
#include "platform/ComposedHitTest.h"
#include "platform/DesktopComposition.h"
#include "platform/RefreshPeriod.h"
#include "platform/framework/CDialog.h"

#include <cstdint>
#include <memory>
#include <optional>

// See-through: the layered window's colour key. Its red equals its blue, or composed desktops
// would show the desktop through the frame but keep every press inside it; a display of 16 bits
// a pixel shows it exactly.
constexpr COLORREF kColorKey = RGB(255, 0, 255);
static_assert(ComposedDesktopPassesInput(kColorKey, kColorKey), "presses on the see-through inside must pass");
constexpr COLORREF kBorderColor = RGB(0, 100, 0);       // the one-pixel line in frame mode
constexpr COLORREF kLabelTextColor = RGB(0, 188, 188);  // "History"
constexpr int kLabelInset = 15;  // the label's inset from the left and bottom edges at 96 DPI

// The label's inset at a DPI: kLabelInset at 96 DPI, growing with the DPI as the label itself
// does.
int LabelInsetAt(int dpi);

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
    void OnMove(int x, int y);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    void OnLabelClicked();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    void OnCaptureChanged(CWnd* newCapture);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    BOOL OnGetDpiScaledSize(UINT dpi, SIZE* size);

    void DrawFrame(CDC* dc);
    // For a system that keeps the holes of a repaint within one column of the window's shape.
    void WidenRepaintPastOneShapeColumn(const RECT& repaint);
    void SetUpLabel();
    void FitLabelToDpi(int dpi);  // the label's font and inset made again for a DPI
    void SwitchMode();            // what a double-click does: a fresh mosaic, or the frame again
    void LeaveMosaicMode();       // label shown, frame painted over the picture, as a press does
    void ToggleAlwaysOnTop();
    void ShowAlwaysOnTopState(CMenu* systemMenu);  // the check mark as the window's topmost state is

    // The double-click's steps on either side of its wait for the screen, members of their
    // own so that the latency benchmark times the handler's own code.
    void ClearFrameForCapture();  // enters mosaic mode and draws the frame all in the key colour
    void TakeMosaic();            // capture, scramble, label hidden; frame mode and a warning on failure

    // The frame surface: m_frameDC with m_frameBitmap selected, and m_pixels, all of
    // m_bufferWidth × m_bufferHeight pixels. Made by OnInitDialog, made again at the client
    // size when mosaic mode is entered after a resize, released by OnDestroy.
    void CreateFrameSurface();
    void ResizeFrameSurface();
    // A bitmap for the frame surface, compatible with the window; null where the system
    // refuses it. Virtual so that tests can have one refused at a size whose memory is there.
    virtual HBITMAP CreateFrameBitmap(int width, int height);
    // False when the screen could not be copied or the picture not written back.
    bool CaptureAndScramble();
    void ReleaseFrameSurface();

    // The copy of the screen under the client area and the wait for what this thread drew to
    // reach the screen, virtual so that tests can hand the capture copies that still show the
    // pane and count the waits.
    virtual bool CopyScreen(HDC target, int width, int height, const RECT& source);
    virtual void WaitUntilDrawnOnScreen();
    // The clock, the sleep and desktop composition's timing that a copy made again waits by,
    // replaceable so that tests stand in for displays of other rates and see the sleeps.
    RefreshTiming m_refreshTiming = RefreshTiming::OfThisSystem();
    // Desktop composition's calls that the set-up asks of the window, replaceable so that
    // tests can stand in for Windows 11's frame, which no Wine draws.
    DesktopComposition m_composition = DesktopComposition::OfThisSystem();
    // Windows' standard sound of a message box of this type (MessageBeep), virtual so that
    // tests hear it.
    virtual void PlaySystemSound(UINT type);

    HBITMAP m_frameBitmap = nullptr;
    HDC m_frameDC = nullptr;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_bufferWidth = 0;
    int m_bufferHeight = 0;
    std::unique_ptr<std::uint32_t[]> m_pixels;
    bool m_dragging = false;
    POINT m_lastCursor = {0, 0};  // in screen coordinates, at the last step of a drag
    bool m_mosaicShown = false;   // mosaic mode; frame mode when false
    // The label is to be placed and shown at the next DrawFrame: set by a change of size,
    // which may have left it outside the client area, and cleared when it is shown.
    bool m_labelPending = false;
    HICON m_appIcon = nullptr;
    HFONT m_labelFont = nullptr;  // the dialog's font without smoothing, for the label
    int m_labelInset = 0;         // the label's inset from the left and bottom edges, in pixels
    LOGFONTW m_dialogFont{};      // the dialog's font as it was made, at m_dialogFontDpi
    int m_dialogFontDpi = 0;
    // Where the client area's corner stood on the screen when the mosaic was taken.
    POINT m_mosaicOrigin = {0, 0};
    // The last press left mosaic mode: a double-click that follows may find the picture, still
    // in m_pixels, on the screen yet.
    bool m_mosaicMayStillShow = false;

    DECLARE_MESSAGE_MAP()

private:
    template <class Copy>
    bool CopyUntilFresh(const PixelBuffer& buffer, std::optional<std::uint64_t> mosaic, Copy copy);
};
