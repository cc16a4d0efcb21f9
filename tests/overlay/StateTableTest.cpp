#include "platform/Wine.h"
#include "tests/overlay/OverlayProbe.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModalScript.h"
#include "tests/support/MouseInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// Each row sends its event as the window's own message, with the cursor placed first where
// the handlers read it, so that every effect can be looked at the moment the handler returns.
// A press or a move during a drag carries the position it happened at, which a sent message
// has not: it is given as real input and taken from the queue and handed to the window at once
// instead.

enum class Invalidated { No, WithErase, WithoutErase };
enum class Capture { Unchanged, Overlay, Nobody, Other };

struct Effects {
    std::optional<bool> mosaicShown = {};  // empty: unchanged
    std::optional<bool> labelPending = {};
    std::optional<bool> dragging = {};
    std::optional<bool> labelVisible = {};
    Invalidated invalidated = Invalidated::No;
    Capture capture = Capture::Unchanged;
    POINT moved{0, 0};
    bool cursorRecorded = false;  // else m_lastCursor unchanged
    bool sizeRecorded = false;    // else the recorded client size unchanged
};

// What a row's event runs on: the overlay, and a window of the test that can take the mouse.
struct Scene {
    COverlayProbe& overlay;
    HWND other;
    SIZE client;  // the recorded client size before the row's condition was set up
};

using Action = std::function<void(Scene&)>;

struct StateRow {
    const char* name;
    Action condition;  // brings the condition about through the handlers themselves
    Action event;
    Effects effects;

    friend void PrintTo(const StateRow& row, std::ostream* out) { *out << row.name; }
};

void Send(Scene& s, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    ::SendMessageW(s.overlay.m_hWnd, message, wParam, lParam);
}

void SendSize(Scene& s, int width, int height, WPARAM type = SIZE_RESTORED)
{
    Send(s, WM_SIZE, type, MAKELPARAM(width, height));
}

void PressAt(Scene& s, POINT at)
{
    SendLeftPressAt(at);
    MSG press;
    if (::PeekMessageW(&press, s.overlay.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE))
        ::DispatchMessageW(&press);
    else
        ADD_FAILURE() << "the press did not reach the overlay";
}

void Press(Scene& s)
{
    PressAt(s, s.overlay.OnBorder());
}

// The window holds the mouse during a drag, so the move is its own wherever the cursor goes.
void DragBy(Scene& s, int dx, int dy)
{
    const POINT pressed = s.overlay.OnBorder();
    SendMouseMoveTo({pressed.x + dx, pressed.y + dy});
    MSG move;
    bool handed = false;
    while (::PeekMessageW(&move, s.overlay.m_hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
        ::DispatchMessageW(&move);
        handed = true;
    }
    if (!handed)
        ADD_FAILURE() << "the move did not reach the overlay";
}

void MoveCursorBy(int dx, int dy)
{
    POINT cursor;
    ::GetCursorPos(&cursor);
    ::SetCursorPos(cursor.x + dx, cursor.y + dy);
}

void EnterMosaic(Scene& s)
{
    Send(s, WM_LBUTTONDBLCLK);
}

void Paint(Scene& s)
{
    ::InvalidateRect(s.overlay.m_hWnd, nullptr, FALSE);
    ::UpdateWindow(s.overlay.m_hWnd);
}

// Moved as the system menu's Move or a key moves it: no press, size kept.
void MoveWindowBy(Scene& s, int dx, int dy)
{
    RECT window;
    ::GetWindowRect(s.overlay.m_hWnd, &window);
    ::SetWindowPos(s.overlay.m_hWnd, nullptr, window.left + dx, window.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Nothing(Scene&) {}

// Nothing left to paint: "RDW_NOERASE Suppresses any pending WM_ERASEBKGND messages" and
// "RDW_NOFRAME Suppresses any pending WM_NCPAINT messages" (RedrawWindow). ValidateRect alone
// validates the client area and promises nothing of either; under Wine 10 a pending frame
// paint keeps GetUpdateRect true with an empty rectangle.
void Validate(HWND window)
{
    LetWine10sExposuresArrive();
    ::RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME);
}

// Whether showing the hidden label marks the window beneath it for erasing, as Wine 10 does
// and Wine 8 does not; Windows documents neither. "If the bErase parameter is TRUE for any part
// of the update region, the background is erased in the entire region" (InvalidateRect), so an
// event that shows the label is seen to erase wherever this holds, whatever it asked itself.
bool ShowingTheLabelErasesBeneathIt(COverlayProbe& overlay)
{
    const HWND label = overlay.Label();
    ::ShowWindow(label, SW_HIDE);
    ::UpdateWindow(overlay.m_hWnd);
    Validate(overlay.m_hWnd);
    overlay.m_erasures = 0;
    ::ShowWindow(label, SW_SHOW);
    ::UpdateWindow(overlay.m_hWnd);
    return overlay.m_erasures > 0;
}

class StateTable : public testing::TestWithParam<StateRow> {};

TEST_P(StateTable, EventUnderConditionChangesTheFlagsAndHasItsEffects)
{
    const StateRow& row = GetParam();
    COverlayProbe overlay;
    Effects seen;
    COverlayProbe before;  // never opened: holds the values from before the event
    HWND label = nullptr;
    bool labelWasVisible = false;
    HWND captureBefore = nullptr;
    RECT windowBefore{};
    RECT updated{};
    RECT client{};
    HWND other = nullptr;
    bool labelShowErases = false;

    ModalScript script(overlay, {[&] {
        labelShowErases = ShowingTheLabelErasesBeneathIt(overlay);
        other = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
        Scene scene{overlay, other, {overlay.m_clientWidth, overlay.m_clientHeight}};
        label = overlay.Label();
        ::GetClientRect(overlay.m_hWnd, &client);

        row.condition(scene);

        Validate(overlay.m_hWnd);
        overlay.m_erasures = 0;
        before.m_mosaicShown = overlay.m_mosaicShown;
        before.m_labelPending = overlay.m_labelPending;
        before.m_dragging = overlay.m_dragging;
        before.m_lastCursor = overlay.m_lastCursor;
        before.m_clientWidth = overlay.m_clientWidth;
        before.m_clientHeight = overlay.m_clientHeight;
        labelWasVisible = ::IsWindowVisible(label);
        captureBefore = ::GetCapture();
        ::GetWindowRect(overlay.m_hWnd, &windowBefore);

        row.event(scene);

        const HWND capture = ::GetCapture();
        seen.capture = capture == captureBefore       ? Capture::Unchanged
                       : capture == overlay.m_hWnd     ? Capture::Overlay
                       : capture == nullptr            ? Capture::Nobody
                       : capture == other              ? Capture::Other
                                                       : Capture::Unchanged;
        RECT window;
        ::GetWindowRect(overlay.m_hWnd, &window);
        seen.moved = {window.left - windowBefore.left, window.top - windowBefore.top};
        POINT cursor;
        ::GetCursorPos(&cursor);
        seen.cursorRecorded = overlay.m_lastCursor.x == cursor.x && overlay.m_lastCursor.y == cursor.y &&
                              (before.m_lastCursor.x != cursor.x || before.m_lastCursor.y != cursor.y);
        seen.sizeRecorded = overlay.m_clientWidth != before.m_clientWidth ||
                            overlay.m_clientHeight != before.m_clientHeight;
        seen.mosaicShown = overlay.m_mosaicShown;
        seen.labelPending = overlay.m_labelPending;
        seen.dragging = overlay.m_dragging;
        seen.labelVisible = ::IsWindowVisible(label) != FALSE;
        // Last, since the paint that shows whether the background is erased draws the frame.
        const bool invalid = ::GetUpdateRect(overlay.m_hWnd, &updated, FALSE);
        ::UpdateWindow(overlay.m_hWnd);
        seen.invalidated = !invalid ? Invalidated::No
                           : overlay.m_erasures > 0 ? Invalidated::WithErase
                                                    : Invalidated::WithoutErase;

        ::ReleaseCapture();
        SendLeftReleaseAt(cursor);  // a row's press is let go, so the next case starts with the button up
        ::DestroyWindow(other);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});

    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    const Effects& expected = row.effects;
    EXPECT_EQ(*seen.mosaicShown, expected.mosaicShown.value_or(before.m_mosaicShown)) << "m_mosaicShown";
    EXPECT_EQ(*seen.labelPending, expected.labelPending.value_or(before.m_labelPending)) << "m_labelPending";
    EXPECT_EQ(*seen.dragging, expected.dragging.value_or(before.m_dragging)) << "m_dragging";
    EXPECT_EQ(*seen.labelVisible, expected.labelVisible.value_or(labelWasVisible)) << "label visible";
    const bool labelShown = !labelWasVisible && *seen.labelVisible;
    const Invalidated expectedInvalidated = expected.invalidated == Invalidated::WithoutErase && labelShown &&
                                                    labelShowErases
                                                ? Invalidated::WithErase
                                                : expected.invalidated;
    EXPECT_EQ(seen.invalidated, expectedInvalidated) << "client area invalidated";
    if (expected.invalidated != Invalidated::No) {
        EXPECT_TRUE(::EqualRect(&updated, &client)) << "the whole client area is invalidated";
    }
    EXPECT_EQ(seen.capture, expected.capture) << "mouse capture";
    EXPECT_EQ(seen.moved.x, expected.moved.x) << "window moved";
    EXPECT_EQ(seen.moved.y, expected.moved.y) << "window moved";
    EXPECT_EQ(seen.cursorRecorded, expected.cursorRecorded) << "cursor recorded in m_lastCursor";
    EXPECT_EQ(seen.sizeRecorded, expected.sizeRecorded) << "client size recorded";
}

// The size sent: one side, the other or both differ from the recorded size by these.
constexpr int kWider = 24;
constexpr int kTaller = 11;

INSTANTIATE_TEST_SUITE_P(
    Rows, StateTable,
    testing::Values(
        // client size notified (OnSize)
        StateRow{"SizeWithBothSidesChangedLeavesMosaicModeWithTheLabelPending", EnterMosaic,
                 [](Scene& s) { SendSize(s, s.client.cx + kWider, s.client.cy + kTaller); },
                 {.mosaicShown = false, .labelPending = true, .invalidated = Invalidated::WithErase,
                  .sizeRecorded = true}},
        StateRow{"SizeWithTheWidthAloneChangedCountsAsAChange", EnterMosaic,
                 [](Scene& s) { SendSize(s, s.client.cx + kWider, s.client.cy); },
                 {.mosaicShown = false, .labelPending = true, .invalidated = Invalidated::WithErase,
                  .sizeRecorded = true}},
        StateRow{"SizeWithTheHeightAloneChangedCountsAsAChange", EnterMosaic,
                 [](Scene& s) { SendSize(s, s.client.cx, s.client.cy + kTaller); },
                 {.mosaicShown = false, .labelPending = true, .invalidated = Invalidated::WithErase,
                  .sizeRecorded = true}},
        StateRow{"MinimisedSizeOfZeroWidthChangesNothing", EnterMosaic,
                 [](Scene& s) { SendSize(s, 0, s.client.cy, SIZE_MINIMIZED); }, {}},
        StateRow{"SizeOfZeroHeightChangesNothing", EnterMosaic,
                 [](Scene& s) { SendSize(s, s.client.cx, 0); }, {}},
        StateRow{"SizeEqualToTheRecordedOneChangesNothing", EnterMosaic,
                 [](Scene& s) { SendSize(s, s.client.cx, s.client.cy); }, {}},
        // frame drawn (DrawFrame, through a paint in frame mode)
        StateRow{"FrameDrawnWithTheLabelPendingShowsTheLabel",
                 [](Scene& s) {
                     EnterMosaic(s);  // hides the label
                     SendSize(s, s.client.cx + kWider, s.client.cy);
                 },
                 Paint, {.labelPending = false, .labelVisible = true}},
        StateRow{"FrameDrawnWithNothingPendingLeavesTheLabelAlone",
                 [](Scene& s) {
                     EnterMosaic(s);  // hides the label
                     Send(s, WM_LBUTTONDBLCLK);  // back to frame mode, label still hidden
                 },
                 Paint, {}},
        // left button pressed (OnLButtonDown)
        StateRow{"PressInFrameModeStartsADrag", Nothing, Press,
                 {.dragging = true, .capture = Capture::Overlay, .cursorRecorded = true}},
        StateRow{"PressInMosaicModeStartsADragAndReturnsToFrameMode", EnterMosaic, Press,
                 {.mosaicShown = false, .dragging = true, .labelVisible = true,
                  .invalidated = Invalidated::WithoutErase, .capture = Capture::Overlay, .cursorRecorded = true}},
        StateRow{"PressDuringADragChangesNothing", Press,
                 [](Scene& s) {
                     const POINT border = s.overlay.OnBorder();
                     PressAt(s, {border.x + 7, border.y + 5});  // too far off to make a double-click
                 },
                 {}},
        // left button released (OnLButtonUp)
        StateRow{"ReleaseDuringADragEndsItAndGivesUpTheMouse", Press,
                 [](Scene& s) { Send(s, WM_LBUTTONUP); }, {.dragging = false, .capture = Capture::Nobody}},
        StateRow{"ReleaseWithoutADragLeavesTheMouseWithWhoeverHasIt",
                 [](Scene& s) { ::SetCapture(s.other); }, [](Scene& s) { Send(s, WM_LBUTTONUP); }, {}},
        // mouse moved (OnMouseMove)
        StateRow{"MoveDuringADragMovesTheWindowByTheCursorsTravel", Press, [](Scene& s) { DragBy(s, 13, -7); },
                 {.moved = {13, -7}, .cursorRecorded = true}},
        StateRow{"MoveWithoutADragLeavesTheWindowWhereItIs", Nothing,
                 [](Scene& s) {
                     MoveCursorBy(13, -7);
                     Send(s, WM_MOUSEMOVE);
                 },
                 {}},
        // window moved (OnMove)
        StateRow{"MoveInMosaicModeReturnsToFrameModeAsAPressDoes", EnterMosaic,
                 [](Scene& s) { MoveWindowBy(s, 17, 9); },
                 {.mosaicShown = false, .labelVisible = true, .invalidated = Invalidated::WithoutErase,
                  .moved = {17, 9}}},
        StateRow{"MoveOfOneSideAloneInMosaicModeCountsAsAMove", EnterMosaic,
                 [](Scene& s) { MoveWindowBy(s, 0, -6); },
                 {.mosaicShown = false, .labelVisible = true, .invalidated = Invalidated::WithoutErase,
                  .moved = {0, -6}}},
        StateRow{"MoveInFrameModeChangesNothing", Nothing, [](Scene& s) { MoveWindowBy(s, 17, 9); },
                 {.moved = {17, 9}}},
        // double-click (OnLButtonDblClk)
        StateRow{"DoubleClickInFrameModeEntersMosaicModeAndHidesTheLabel", Nothing, EnterMosaic,
                 {.mosaicShown = true, .labelVisible = false, .invalidated = Invalidated::WithErase}},
        StateRow{"DoubleClickInMosaicModeReturnsToFrameModeLeavingTheLabelHidden", EnterMosaic,
                 [](Scene& s) { Send(s, WM_LBUTTONDBLCLK); },
                 {.mosaicShown = false, .invalidated = Invalidated::WithErase}},
        // mouse capture taken by another window (OnCaptureChanged)
        StateRow{"CaptureTakenByAnotherWindowEndsADrag", Press, [](Scene& s) { ::SetCapture(s.other); },
                 {.dragging = false, .capture = Capture::Other}},
        StateRow{"CaptureTakenByAnotherWindowWithoutADragChangesNothing", Nothing,
                 [](Scene& s) { ::SetCapture(s.other); }, {.capture = Capture::Other}}),
    CaseName{});

struct PlaceCase {
    const char* name;
    // Where the client area's corner is put on the screen; empty: where the window opened.
    std::optional<POINT> clientCorner;

    friend void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }
};

class MinimiseAndRestore : public testing::TestWithParam<PlaceCase> {};

// Minimising moves the window too; it comes back where it was, and so does the picture. Left
// of or above the primary monitor the corner that WM_MOVE reports is negative.
TEST_P(MinimiseAndRestore, InMosaicModeKeepTheMosaic)
{
    const PlaceCase& c = GetParam();
    COverlayProbe overlay;
    RECT placed{};
    RECT before{};
    RECT minimised{};
    RECT restored{};
    std::vector<std::uint32_t> picture;
    std::vector<std::uint32_t> pictureAfter;
    bool mosaic = false;
    bool mosaicBefore = false;
    bool labelVisible = true;
    ModalScript script(overlay, {[&] {
        if (c.clientCorner) {
            const RECT client = overlay.ClientOnScreen();
            RECT window;
            ::GetWindowRect(overlay.m_hWnd, &window);
            ::SetWindowPos(overlay.m_hWnd, nullptr, window.left + c.clientCorner->x - client.left,
                           window.top + c.clientCorner->y - client.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        placed = overlay.ClientOnScreen();
        ::SendMessageW(overlay.m_hWnd, WM_LBUTTONDBLCLK, 0, 0);
        mosaicBefore = overlay.m_mosaicShown;
        picture = overlay.Pixels();
        ::GetWindowRect(overlay.m_hWnd, &before);
        ::ShowWindow(overlay.m_hWnd, SW_MINIMIZE);
        ::GetWindowRect(overlay.m_hWnd, &minimised);
        ::ShowWindow(overlay.m_hWnd, SW_RESTORE);
        ::GetWindowRect(overlay.m_hWnd, &restored);
        mosaic = overlay.m_mosaicShown;
        labelVisible = ::IsWindowVisible(overlay.Label());
        pictureAfter = overlay.Pixels();
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    if (c.clientCorner) {
        ASSERT_EQ(placed.left, c.clientCorner->x) << "the window was not put there";
        ASSERT_EQ(placed.top, c.clientCorner->y) << "the window was not put there";
    }
    ASSERT_TRUE(mosaicBefore);
    EXPECT_NE(minimised.left, before.left) << "minimising did not move the window";
    EXPECT_TRUE(::EqualRect(&restored, &before));
    EXPECT_TRUE(mosaic);
    EXPECT_FALSE(labelVisible);
    EXPECT_TRUE(pictureAfter == picture);
}

// Partly off the left or the top edge of the primary monitor, as on a monitor left of or
// above it; each side alone, so that each coordinate is seen negative.
INSTANTIATE_TEST_SUITE_P(Places, MinimiseAndRestore,
                         testing::Values(PlaceCase{"WhereTheWindowOpens", std::nullopt},
                                         PlaceCase{"PartlyOffTheLeftEdge", POINT{-150, 40}},
                                         PlaceCase{"PartlyOffTheTopEdge", POINT{40, -120}}),
                         CaseName{});

TEST(StateTable, ConstructionStartsInFrameModeWithNothingPendingAndNoDrag)
{
    const COverlayProbe overlay;

    EXPECT_FALSE(overlay.m_mosaicShown);
    EXPECT_FALSE(overlay.m_labelPending);
    EXPECT_FALSE(overlay.m_dragging);
    EXPECT_EQ(overlay.m_lastCursor.x, 0);
    EXPECT_EQ(overlay.m_lastCursor.y, 0);
    EXPECT_EQ(overlay.m_frameBitmap, nullptr);
    EXPECT_EQ(overlay.m_frameDC, nullptr);
    EXPECT_EQ(overlay.m_pixels, nullptr);
    EXPECT_EQ(overlay.m_clientWidth, 0);
    EXPECT_EQ(overlay.m_clientHeight, 0);
    EXPECT_EQ(overlay.m_bufferWidth, 0);
    EXPECT_EQ(overlay.m_bufferHeight, 0);
    EXPECT_NE(overlay.m_appIcon, nullptr);
}

}  // namespace
