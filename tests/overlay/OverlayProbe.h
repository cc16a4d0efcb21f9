#pragma once

#include "overlay/TessaroDlg.h"

#include <cstdint>
#include <functional>
#include <vector>

// The overlay as the program runs it, with its state and operations in reach of the tests
// and a note of what its window was asked to do that a user would not see directly.
class COverlayProbe : public CTessaroDlg {
public:
    using CTessaroDlg::DrawFrame;
    using CTessaroDlg::ResizeFrameSurface;

    // The handlers, for the message-map test.
    using CTessaroDlg::OnCancelCommand;
    using CTessaroDlg::OnCaptureChanged;
    using CTessaroDlg::OnCtlColor;
    using CTessaroDlg::OnDestroy;
    using CTessaroDlg::OnDpiChanged;
    using CTessaroDlg::OnEraseBkgnd;
    using CTessaroDlg::OnGetDpiScaledSize;
    using CTessaroDlg::OnInitMenuPopup;
    using CTessaroDlg::OnLabelClicked;
    using CTessaroDlg::OnLButtonDblClk;
    using CTessaroDlg::OnLButtonDown;
    using CTessaroDlg::OnLButtonUp;
    using CTessaroDlg::OnMouseMove;
    using CTessaroDlg::OnMove;
    using CTessaroDlg::OnNcLButtonDblClk;
    using CTessaroDlg::OnOkCommand;
    using CTessaroDlg::OnPaint;
    using CTessaroDlg::OnQueryDragIcon;
    using CTessaroDlg::OnSize;
    using CTessaroDlg::OnSysCommand;

    using CTessaroDlg::m_appIcon;
    using CTessaroDlg::m_bufferHeight;
    using CTessaroDlg::m_bufferWidth;
    using CTessaroDlg::m_clientHeight;
    using CTessaroDlg::m_clientWidth;
    using CTessaroDlg::m_composition;
    using CTessaroDlg::m_dragging;
    using CTessaroDlg::m_frameBitmap;
    using CTessaroDlg::m_frameDC;
    using CTessaroDlg::m_labelFont;
    using CTessaroDlg::m_labelInset;
    using CTessaroDlg::m_labelPending;
    using CTessaroDlg::m_lastCursor;
    using CTessaroDlg::m_mosaicShown;
    using CTessaroDlg::m_pixels;
    using CTessaroDlg::m_refreshTiming;

    COverlayProbe();

    static const MessageMap* OverlayMessageMap() { return CTessaroDlg::GetThisMessageMap(); }
    static auto DialogExMessageMapAccessor() { return &CDialogEx::GetThisMessageMap; }

    HWND Label() const;
    // The colours of the frame surface's pixel buffer, copied.
    std::vector<std::uint32_t> Pixels() const;
    // Resizes the window to a client area of this size, its corner staying; false if the
    // window won't take the size.
    bool SetClientSize(int width, int height);
    // The client area in screen coordinates.
    RECT ClientOnScreen() const;
    // A point of the border line (client column 0), in screen coordinates; each `n` gives
    // another point, far enough from the others that clicks there do not pair up.
    POINT OnBorder(int n = 0) const;

    // A screen that still shows the pane, as desktop composition may hand it to a copy: drawn
    // over each of the capture's next m_staleCopiesLeft copies of the screen.
    std::function<void(HDC target, int width, int height)> m_paneStillShown;
    int m_staleCopiesLeft = 0;
    // Made in place of the copy of the screen when set: the copy's result, or what it throws.
    std::function<bool()> m_copyInstead;
    // Made in place of the wait for drawing to reach the screen when set.
    std::function<void()> m_waitInstead;
    int m_copies = 0;  // copies of the screen the capture made
    std::vector<std::int64_t> m_copyTimes;  // when each began, by m_refreshTiming's clock
    int m_waits = 0;   // waits for drawing to reach the screen
    // The next frame bitmaps asked for are refused, as the system refuses one it cannot make.
    int m_bitmapsToRefuse = 0;
    std::vector<UINT> m_sounds;  // the system sounds asked for, by type

    bool m_layeredBeforeSetUp = false;  // made layered just before OnInitDialog runs
    std::function<void()> m_beforeSetUp;  // run just before OnInitDialog, when set
    int m_erasures = 0;                  // background erasures of the dialog
    std::vector<HDC> m_iconErasures;     // WM_ICONERASEBKGND, with the DC it came with
    std::vector<WINDOWPOS> m_windowPos;  // the dialog's WM_WINDOWPOSCHANGING, in order

protected:
    BOOL OnInitDialog() override;
    bool CopyScreen(HDC target, int width, int height, const RECT& source) override;
    void WaitUntilDrawnOnScreen() override;
    HBITMAP CreateFrameBitmap(int width, int height) override;
    void PlaySystemSound(UINT type) override;

    DECLARE_MESSAGE_MAP()

private:
    static LRESULT NoteErasure(CCmdTarget& target, UINT, WPARAM wParam, LPARAM);
    static LRESULT NoteIconErasure(CCmdTarget& target, UINT, WPARAM wParam, LPARAM);
    static LRESULT NoteWindowPos(CCmdTarget& target, UINT, WPARAM, LPARAM lParam);
};
