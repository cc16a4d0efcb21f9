#include "tests/support/CaseName.h"
#include "tests/support/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBackground = RGB(90, 90, 90);
constexpr COLORREF kLower = RGB(200, 0, 0);
constexpr COLORREF kUpper = RGB(0, 0, 200);
constexpr RECT kBackgroundRect{50, 50, 600, 450};

RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

TEST(SetWindowPos, NoSizeMovesTheWindowAndRaisesItAboveTheOthers)
{
    TestWindow background(kBackgroundRect, kBackground);
    TestWindow lower(RECT{100, 100, 260, 220}, kLower);
    TestWindow upper(RECT{200, 150, 360, 270}, kUpper);
    const POINT overlap{240, 200};
    ASSERT_EQ(WaitForScreenPixel(overlap, kUpper), kUpper);

    EXPECT_TRUE(SetWindowPos(lower.Handle(), nullptr, 180, 130, 0, 0, SWP_NOSIZE));

    EXPECT_EQ(WindowRect(lower.Handle()), (RECT{180, 130, 340, 250})) << "moved, size kept";
    EXPECT_EQ(WaitForScreenPixel(overlap, kLower), kLower) << "now above the other window";
    EXPECT_EQ(WaitForScreenPixel({110, 110}, kBackground), kBackground) << "gone from the old place";
    EXPECT_EQ(WaitForScreenPixel({339, 249}, kLower), kLower) << "whole at the new place";
}

struct FrameCase {
    const char* name;
    DWORD style;
};

class WindowCoordinates : public testing::TestWithParam<FrameCase> {};

TEST_P(WindowCoordinates, ClientPointsMapToWhereTheClientAreaShowsOnTheScreen)
{
    const RECT windowRect{150, 120, 350, 270};
    TestWindow window(windowRect, PaintPattern, GetParam().style);
    EXPECT_EQ(WindowRect(window.Handle()), windowRect) << "screen coordinates";

    RECT client{};
    GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);

    POINT origin{0, 0};
    ClientToScreen(window.Handle(), &origin);
    POINT end{client.right, client.bottom};
    ClientToScreen(window.Handle(), &end);
    EXPECT_EQ(origin.x - windowRect.left, windowRect.right - end.x) << "frames left and right alike";
    EXPECT_EQ(origin.y - windowRect.top, windowRect.bottom - end.y) << "frames top and bottom alike";

    const POINT corners[] = {{0, 0}, {client.right - 1, 0}, {0, client.bottom - 1},
                             {client.right - 1, client.bottom - 1}};
    for (const POINT& corner : corners) {
        const POINT screen{origin.x + corner.x, origin.y + corner.y};
        EXPECT_EQ(WaitForScreenPixel(screen, PatternColour(corner.x, corner.y)),
                  PatternColour(corner.x, corner.y))
            << "client pixel " << corner.x << "," << corner.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, WindowCoordinates,
                         testing::Values(FrameCase{"Borderless", WS_POPUP},
                                         FrameCase{"SizingBorder", WS_POPUP | WS_THICKFRAME}),
                         CaseName{});

TEST(IsIconic, HoldsWhileTheWindowIsMinimised)
{
    const RECT rect{150, 120, 350, 270};
    TestWindow window(rect, kUpper);
    EXPECT_FALSE(IsIconic(window.Handle()));

    ShowWindow(window.Handle(), SW_MINIMIZE);
    PumpMessages();
    EXPECT_TRUE(IsIconic(window.Handle()));

    ShowWindow(window.Handle(), SW_RESTORE);
    PumpMessages();
    EXPECT_FALSE(IsIconic(window.Handle()));
    EXPECT_EQ(WindowRect(window.Handle()), rect);
}

struct InvalidateCase {
    const char* name;
    BOOL erase;
};

class InvalidateRect : public testing::TestWithParam<InvalidateCase> {};

TEST_P(InvalidateRect, WholeClientAreaBringsAPaintAndAnEraseOnlyWhenAsked)
{
    TestWindow window(RECT{150, 120, 350, 270}, kUpper);
    PumpMessages();
    window.ClearMessages();

    ::InvalidateRect(window.Handle(), nullptr, GetParam().erase);
    PumpMessages();

    EXPECT_TRUE(window.Received(WM_PAINT));
    EXPECT_EQ(window.Received(WM_ERASEBKGND), GetParam().erase != FALSE);
}

INSTANTIATE_TEST_SUITE_P(Erase, InvalidateRect,
                         testing::Values(InvalidateCase{"Erase", TRUE}, InvalidateCase{"NoErase", FALSE}),
                         CaseName{});

}  // namespace
