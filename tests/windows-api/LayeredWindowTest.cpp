#include "overlay/TessaroDlg.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kKey = kColorKey;  // the program's own
constexpr COLORREF kLine = RGB(0, 100, 0);
constexpr COLORREF kBeneath = RGB(30, 60, 200);
// One step away from the key in a single channel: must stay opaque.
constexpr COLORREF kNearKeyRed = RGB(GetRValue(kKey) - 1, GetGValue(kKey), GetBValue(kKey));
constexpr COLORREF kNearKeyBlue = RGB(GetRValue(kKey), GetGValue(kKey), GetBValue(kKey) - 1);

constexpr RECT kBeneathRect{100, 100, 400, 300};
constexpr RECT kOverlayRect{150, 130, 350, 270};

// Like the overlay in frame mode: key colour inside a one-pixel line, plus two patches in
// colours next to the key.
void PaintOverlay(HDC dc, int width, int height)
{
    FillWith(dc, {0, 0, width, height}, kLine);
    FillWith(dc, {1, 1, width - 1, height - 1}, kKey);
    FillWith(dc, {20, 20, 40, 40}, kNearKeyRed);
    FillWith(dc, {60, 20, 80, 40}, kNearKeyBlue);
}

class ColourKeyedWindow : public testing::Test {
protected:
    // Waiting for the overlay to show first opaque, then see-through makes sure the screen
    // shows this test's windows and not an earlier test's.
    void SetUp() override
    {
        ASSERT_EQ(WaitForScreenPixel(Centre(kOverlayRect), kKey), kKey);
        AddColourKey(overlay.Handle(), kKey);
        ASSERT_EQ(WaitForScreenPixel(Centre(kOverlayRect), kBeneath), kBeneath)
            << "nothing shows through the key";
    }

    TestWindow beneath{kBeneathRect, kBeneath};
    TestWindow overlay{kOverlayRect, PaintOverlay};
};

TEST(ColourKey, AddingLayeredStyleKeepsTheOtherExtendedStyles)
{
    TestWindow window(kOverlayRect, kKey, WS_POPUP, WS_EX_TOOLWINDOW);
    const LONG before = GetWindowLongW(window.Handle(), GWL_EXSTYLE);
    ASSERT_EQ(before & WS_EX_LAYERED, 0);

    EXPECT_EQ(SetWindowLongW(window.Handle(), GWL_EXSTYLE, before | WS_EX_LAYERED), before)
        << "hands back the previous style";
    EXPECT_EQ(GetWindowLongW(window.Handle(), GWL_EXSTYLE), before | WS_EX_LAYERED);
    EXPECT_TRUE(SetLayeredWindowAttributes(window.Handle(), kKey, 0, LWA_COLORKEY));
}

TEST(ColourKey, WithoutTheKeyTheKeyColourIsOpaque)
{
    TestWindow beneath(kBeneathRect, kBeneath);
    TestWindow overlay(kOverlayRect, PaintOverlay);
    EXPECT_EQ(WaitForScreenPixel(Centre(kOverlayRect), kKey), kKey);
}

// A place on the overlay: what the screen shows there once the key is set, and whether
// clicks there reach the overlay.
struct PlaceCase {
    const char* name;
    POINT point;
    COLORREF seen;
    bool takesClicks;
};

class ColourKeyedPlace : public ColourKeyedWindow, public testing::WithParamInterface<PlaceCase> {};

TEST_P(ColourKeyedPlace, OnlyPixelsOfExactlyTheKeyShowWhatLiesBeneath)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(WaitForScreenPixel(c.point, c.seen), c.seen);
}

TEST_P(ColourKeyedPlace, ClicksOnKeyPixelsGoToTheWindowBeneath)
{
    const PlaceCase& c = GetParam();
    beneath.ClearMessages();
    overlay.ClearMessages();

    ASSERT_TRUE(ClickAt(c.point));
    WaitUntil([&] { return beneath.Received(WM_LBUTTONUP) || overlay.Received(WM_LBUTTONUP); },
              "the click's release at one of the windows");

    EXPECT_EQ(overlay.Received(WM_LBUTTONDOWN), c.takesClicks) << "overlay got" << overlay.Log();
    EXPECT_EQ(beneath.Received(WM_LBUTTONDOWN), !c.takesClicks) << "beneath got" << beneath.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Places, ColourKeyedPlace,
    testing::Values(PlaceCase{"KeyColouredCentre", Centre(kOverlayRect), kBeneath, false},
                    PlaceCase{"KeyColouredPixelInsideTheLine", Offset(kOverlayRect, 1, 1), kBeneath, false},
                    PlaceCase{"TopLeftCornerOfTheLine", Offset(kOverlayRect, 0, 0), kLine, true},
                    PlaceCase{"LeftEdgeOfTheLine", Offset(kOverlayRect, 0, 60), kLine, true},
                    PlaceCase{"BottomEdgeOfTheLine", Offset(kOverlayRect, 100, 139), kLine, true},
                    PlaceCase{"RedOneBelowTheKey", Offset(kOverlayRect, 30, 30), kNearKeyRed, true},
                    PlaceCase{"BlueOneBelowTheKey", Offset(kOverlayRect, 70, 30), kNearKeyBlue, true}),
    CaseName{});

}  // namespace
