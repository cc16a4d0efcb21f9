#pragma once

#include "platform/Windows.h"

#include <vector>

// Windows on a desk of two monitors side by side at different scales, meeting at the column
// `boundary`, for a window of this thread: when a move leaves the larger part of the window
// on the other monitor, that monitor's DPI reaches it from inside the move, as Windows sends it
// to a window aware of each monitor's DPI. First WM_GETDPISCALEDSIZE asks for its size at the
// new DPI (scaled linearly when it declines), then WM_DPICHANGED suggests a rectangle of that
// size. Where that rectangle stands is the system's choice outside its own move loop, and not
// known to keep the window under the cursor: this desk puts it where `Suggest` says.
// Wine has one DPI for every monitor and sends neither message.
class CMixedScaleDesk {
public:
    enum class Suggest { KeepingTheCorner, KeepingTheMiddle, WhollyOnTheNewMonitor };

    CMixedScaleDesk(const HWND& window, int boundary, int leftDpi, int rightDpi, Suggest suggest);
    ~CMixedScaleDesk();
    CMixedScaleDesk(const CMixedScaleDesk&) = delete;
    CMixedScaleDesk& operator=(const CMixedScaleDesk&) = delete;

    // Gives the window the DPI of the monitor it stands on now, as the system does when a
    // window opens there.
    void PlaceWindow();
    // The DPIs the window was sent, in order.
    const std::vector<int>& Changes() const { return m_changes; }
    // A change came from inside the move that an earlier change made, and so on, deeper than
    // any window that takes its changes in one step would go.
    bool Bounced() const { return m_bounced; }

private:
    static LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam);
    void FollowWindow();
    void ChangeDpi(int dpi);

    const HWND& m_window;
    int m_boundary;
    int m_leftDpi;
    int m_rightDpi;
    Suggest m_suggest;
    int m_dpi = 0;  // the DPI the window was last sent
    int m_depth = 0;
    bool m_bounced = false;
    std::vector<int> m_changes;
    HHOOK m_hook = nullptr;
    static inline CMixedScaleDesk* s_desk = nullptr;
};
