#include "overlay/TessaroDlg.h"
#include "platform/ScreenUpdate.h"
#include "platform/Wine.h"
#include "tests/support/CaseName.h"
#include "tests/support/PixelColors.h"
#include "tests/support/ScreenTestSupport.h"

#include <gtest/gtest.h>
#include <versionhelpers.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr COLORREF kBackground = RGB(90, 90, 90);
constexpr COLORREF kKey = kColorKey;
constexpr COLORREF kLine = RGB(0, 100, 0);
constexpr RECT kBackgroundRect{150, 100, 450, 350};
constexpr RECT kPatternRect{200, 150, 264, 198};
constexpr RECT kOverlayRect{208, 158, 256, 190};

// What the screen shows at a point: the pattern inside its window, the background around it.
COLORREF ExpectedAt(POINT screen)
{
    if (PtInRect(&kPatternRect, screen))
        return PatternColour(screen.x - kPatternRect.left, screen.y - kPatternRect.top);
    return kBackground;
}

// Copies a block of the screen the way the overlay captures it: BitBlt with SRCCOPY from the
// screen's device context into a display bitmap, read out with GetBitmapBits; gives the
// pixels' colours.
std::vector<std::uint32_t> CopyScreen(POINT origin, int width, int height)
{
    HDC screen = GetWindowDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ original = SelectObject(memory, bitmap);

    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    std::vector<std::uint32_t> words(width * height);
    GetBitmapBits(bitmap, width * height * 4, words.data());

    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    SelectObject(memory, original);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return ColorsOf(words);
}

// The pattern window in front of a plain background, each waited for on the screen so
// that an earlier test's windows at the same place can't pass for them.
class ScreenCopy : public testing::Test {
protected:
    void SetUp() override
    {
        const POINT lastPixel{kPatternRect.right - 1, kPatternRect.bottom - 1};
        background.emplace(kBackgroundRect, kBackground);
        ASSERT_EQ(WaitForScreenPixel(lastPixel, kBackground), kBackground);
        pattern.emplace(kPatternRect, PaintPattern);
        ASSERT_EQ(WaitForScreenPixel(lastPixel, ExpectedAt(lastPixel)), ExpectedAt(lastPixel));
    }

    std::optional<TestWindow> background;
    std::optional<TestWindow> pattern;
};

struct BlockCase {
    const char* name;
    POINT origin;
};

class ScreenBlock : public ScreenCopy, public testing::WithParamInterface<BlockCase> {};

TEST_P(ScreenBlock, BitBltFromTheScreenDcCopiesWhatIsOnTheScreenAtThePoint)
{
    constexpr int kWidth = 16;
    constexpr int kHeight = 8;
    const POINT origin = GetParam().origin;

    const std::vector<std::uint32_t> words = CopyScreen(origin, kWidth, kHeight);

    std::vector<std::uint32_t> expected;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            expected.push_back(RgbWord(ExpectedAt({origin.x + x, origin.y + y})));
    EXPECT_EQ(words, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ScreenBlock,
    testing::Values(BlockCase{"InsideAWindow", Offset(kPatternRect, 10, 7)},
                    BlockCase{"AcrossAWindowsTopLeftCorner", Offset(kPatternRect, -4, -3)},
                    BlockCase{"AcrossAWindowsBottomRightCorner", Offset(kPatternRect, 60, 44)}),
    CaseName{});

// A plain copy (SRCCOPY, no CAPTUREBLT) left layered windows out only while Windows drew the
// desktop without composition. Windows 8 and later always compose it and are reported to hand
// the copy the composed picture, layered windows' own pixels included; Wine does the same. So
// nothing of the overlay may be on the screen when it copies: it clears the frame first.
TEST_F(ScreenCopy, TakesInTheOpaquePixelsOfLayeredWindowsWhereTheDesktopIsComposed)
{
    TestWindow overlay(kOverlayRect, [](HDC dc, int width, int height) {
        FillWith(dc, {0, 0, width, height}, kLine);
        FillWith(dc, {1, 1, width - 1, height - 1}, kKey);
    });
    const POINT corner{kOverlayRect.left, kOverlayRect.top};
    const POINT inside{kOverlayRect.left + 1, kOverlayRect.top + 1};
    ASSERT_EQ(WaitForScreenPixel(inside, kKey), kKey);
    AddColourKey(overlay.Handle(), kKey);
    ASSERT_EQ(WaitForScreenPixel(inside, ExpectedAt(inside)), ExpectedAt(inside));
    ASSERT_EQ(WaitForScreenPixel(corner, kLine), kLine) << "the user sees the line";

    const std::vector<std::uint32_t> words = CopyScreen(corner, 2, 2);

    // Wine reports Windows 7, and copies as Windows 8 does.
    const COLORREF onTheLine = RunningUnderWine() || IsWindows8OrGreater() ? kLine : ExpectedAt(corner);
    EXPECT_EQ(words[0], RgbWord(onTheLine));
    EXPECT_EQ(words[3], RgbWord(ExpectedAt(inside))) << "key-coloured pixels show what lies beneath";
}

// What the program waits for before it copies: its own drawing on the screen. Where the
// desktop is composed, the composition under way when the drawing was flushed may already have
// taken its picture, so a copy right after the wait can still show what was there before; the
// capture then waits and copies again, a few times at most, as this test does.
TEST_F(ScreenCopy, DrawingIsOnTheScreenAfterTheProgramsWaitAtMostAFewCompositionsLater)
{
    const POINT point{kPatternRect.left + 5, kPatternRect.top + 5};
    // A message still waiting, as in a handler of a double-click.
    PostMessageW(pattern->Handle(), WM_NULL, 0, 0);
    HDC dc = GetDC(pattern->Handle());
    HBRUSH brush = CreateSolidBrush(kKey);
    const RECT all{0, 0, kPatternRect.right - kPatternRect.left, kPatternRect.bottom - kPatternRect.top};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(pattern->Handle(), dc);

    // Wine differs: what a thread draws reaches the screen only when it looks at its queue.
    if (RunningUnderWine()) {
        EXPECT_EQ(CopyScreen(point, 1, 1)[0], RgbWord(ExpectedAt(point)));
    }
    WaitUntilDrawnOnScreen();
    std::uint32_t copied = CopyScreen(point, 1, 1)[0];
    int waitsAgain = 0;
    for (; copied != RgbWord(kKey) && waitsAgain < kStaleCopyRetries; ++waitsAgain) {
        WaitUntilDrawnOnScreen();
        copied = CopyScreen(point, 1, 1)[0];
    }
    EXPECT_EQ(copied, RgbWord(kKey));
    if (RunningUnderWine()) {
        EXPECT_EQ(waitsAgain, 0) << "under Wine the drawing is on the screen after the first wait";
    }
}

}  // namespace
