#include "platform/Wine.h"
#include "tests/support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr RECT kWindowRect{100, 100, 300, 300};
constexpr RECT kNeighbourRect{300, 100, 500, 300};
constexpr POINT kInside{150, 200};
constexpr POINT kOutside{400, 200};
constexpr POINT kFurtherOutside{420, 230};

bool MovedTo(const TestWindow& window, POINT screen)
{
    POINT client = screen;
    ScreenToClient(window.Handle(), &client);
    return std::any_of(window.Messages().begin(), window.Messages().end(), [&](const MSG& m) {
        // Client coordinates are signed: left of or above the window they are negative.
        return m.message == WM_MOUSEMOVE && static_cast<short>(LOWORD(m.lParam)) == client.x &&
               static_cast<short>(HIWORD(m.lParam)) == client.y;
    });
}

// Two windows side by side, and the button let go at the end even when a test fails half
// way through a drag, so that it doesn't stay down for the next test.
class SideBySide : public testing::Test {
protected:
    void TearDown() override
    {
        if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
            ReleaseLeftButton();
    }

    void PressInside()
    {
        ASSERT_TRUE(MoveMouseTo(kInside));
        ASSERT_TRUE(PressLeftButton());
        ASSERT_TRUE(PumpUntil([&] { return window.Received(WM_LBUTTONDOWN); }));
        window.ClearMessages();
        neighbour.ClearMessages();
    }

    TestWindow window{kWindowRect, RGB(0, 120, 0)};
    TestWindow neighbour{kNeighbourRect, RGB(0, 0, 120)};
};

// The left window takes the mouse on a press and lets it go on the release, as the overlay
// does for a drag; the button is down when a test begins.
class Drag : public SideBySide {
protected:
    void SetUp() override
    {
        window.OnMessage([](HWND hwnd, UINT message, WPARAM, LPARAM) {
            if (message == WM_LBUTTONDOWN)
                SetCapture(hwnd);
            else if (message == WM_LBUTTONUP)
                ReleaseCapture();
        });
        PressInside();
    }
};

TEST_F(Drag, DuringCaptureMovesOutsideTheWindowReachIt)
{
    EXPECT_EQ(GetCapture(), window.Handle());

    ASSERT_TRUE(MoveMouseTo(kOutside));
    EXPECT_TRUE(PumpUntil([&] { return MovedTo(window, kOutside); }))
        << "the window got" << window.Log();
    EXPECT_FALSE(neighbour.Received(WM_MOUSEMOVE));

    ASSERT_TRUE(ReleaseLeftButton());
    EXPECT_TRUE(PumpUntil([&] { return window.Received(WM_LBUTTONUP); }));
    EXPECT_FALSE(neighbour.Received(WM_LBUTTONUP));
    EXPECT_TRUE(window.Received(WM_CAPTURECHANGED));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Drag, AfterReleaseCaptureMovesGoToTheWindowUnderTheCursor)
{
    ASSERT_TRUE(MoveMouseTo(kOutside));
    ASSERT_TRUE(ReleaseLeftButton());
    ASSERT_TRUE(PumpUntil([&] { return window.Received(WM_LBUTTONUP); }));
    window.ClearMessages();

    ASSERT_TRUE(MoveMouseTo(kFurtherOutside));
    EXPECT_TRUE(PumpUntil([&] { return MovedTo(neighbour, kFurtherOutside); }))
        << "the neighbour got" << neighbour.Log();
    EXPECT_FALSE(window.Received(WM_MOUSEMOVE));
}

TEST_F(SideBySide, WithoutCaptureMovesOutsideAWindowDoNotReachItWhileTheButtonIsDown)
{
    PressInside();

    ASSERT_TRUE(MoveMouseTo(kOutside));
    // Wine differs: X gives the press's moves to the pressed window, and Wine drops them.
    if (!RunningUnderWine()) {
        EXPECT_TRUE(PumpUntil([&] { return MovedTo(neighbour, kOutside); }));
    }
    PumpMessages();
    EXPECT_FALSE(MovedTo(window, kOutside));
}

}  // namespace
