#include "tests/framework/CaseName.h"
#include "tests/overlay/OverlayProbe.h"
#include "tests/overlay/ScreenPixels.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

constexpr std::uint32_t kSentinel = 0x00123456;

// What DrawFrame paints on a memory DC a little larger than the client area recorded for
// the window, so that a stroke outside that area would show too.
Picture DrawFrameOnMemory(COverlayProbe& overlay, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width + 2;
    info.bmiHeader.biHeight = -(height + 2);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP target = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::fill_n(static_cast<std::uint32_t*>(bits), (width + 2) * (height + 2), kSentinel);
    const HDC memory = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(memory, target);

    CDC dc(memory);
    overlay.DrawFrame(&dc);

    const Picture picture = ReadPixels(memory, RECT{0, 0, width + 2, height + 2});
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::DeleteObject(target);
    return picture;
}

struct FrameCase {
    const char* name;
    int width;
    int height;

    friend void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }
};

class DrawFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(DrawFrame, OutlinesTheClientAreaInFrameModeAndKeysItAllInMosaicMode)
{
    const FrameCase& c = GetParam();
    COverlayProbe overlay;
    Picture frame;
    Picture mosaic;
    ModalScript script(overlay, {[&] {
        ::SendMessageW(overlay.m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.width, c.height));
        frame = DrawFrameOnMemory(overlay, c.width, c.height);
        overlay.m_mosaicShown = true;
        mosaic = DrawFrameOnMemory(overlay, c.width, c.height);
        overlay.m_mosaicShown = false;
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    int wrongInFrame = 0;
    int wrongInMosaic = 0;
    for (int y = 0; y < c.height + 2; ++y) {
        for (int x = 0; x < c.width + 2; ++x) {
            const bool outside = x >= c.width || y >= c.height;
            const bool edge = x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1;
            const std::uint32_t inFrame = outside ? kSentinel : WordOf(edge ? kBorderColor : kColorKey);
            const std::uint32_t inMosaic = outside ? kSentinel : WordOf(kColorKey);
            if (frame.At(x, y) != inFrame && wrongInFrame++ < 5)
                ADD_FAILURE() << "frame mode (" << x << ", " << y << "): " << std::hex << frame.At(x, y)
                              << " instead of " << inFrame;
            if (mosaic.At(x, y) != inMosaic && wrongInMosaic++ < 5)
                ADD_FAILURE() << "mosaic mode (" << x << ", " << y << "): " << std::hex << mosaic.At(x, y)
                              << " instead of " << inMosaic;
        }
    }
}

// No 1 × 1 case: Wine's Rectangle paints nothing for a rectangle of a single pixel.
INSTANTIATE_TEST_SUITE_P(ClientSizes, DrawFrame,
                         testing::Values(FrameCase{"OneWide", 1, 5}, FrameCase{"OneHigh", 5, 1},
                                         FrameCase{"TwoByTwo", 2, 2}, FrameCase{"ThreeByTwo", 3, 2},
                                         FrameCase{"Odd", 17, 9}, FrameCase{"Wide", 100, 50}),
                         NameOf<FrameCase>);

struct IconCase {
    const char* name;
    int clientWidth;
    int clientHeight;
    int iconX;  // where the icon's top-left corner lands
    int iconY;

    friend void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }
};

class MinimisedPaint : public testing::TestWithParam<IconCase> {};

// Wine gives a minimised window a 0 × 0 client area (and restores it by itself when it is
// the active window). So the window is made borderless, its client area then the whole
// window as a minimised window's is, of the size the case needs, and minimised by its
// WS_MINIMIZE style alone.
TEST_P(MinimisedPaint, DrawsTheIconCentredWithHalvesTruncatedTowardZero)
{
    const IconCase& c = GetParam();
    COverlayProbe overlay;
    bool sized = false;
    Picture painted;
    ModalScript script(overlay, {[&] {
        const HWND window = overlay.m_hWnd;
        const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
        ::SetWindowLongPtrW(window, GWL_STYLE, style & ~WS_THICKFRAME);
        ::SetWindowPos(window, nullptr, 0, 0, c.clientWidth, c.clientHeight,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        RECT client;
        ::GetClientRect(window, &client);
        sized = client.right == c.clientWidth && client.bottom == c.clientHeight;
        ::SetWindowLongPtrW(window, GWL_STYLE, (style & ~WS_THICKFRAME) | WS_MINIMIZE);
        overlay.m_iconErasures.clear();
        ::InvalidateRect(window, nullptr, TRUE);
        ::UpdateWindow(window);
        const HDC dc = ::GetWindowDC(window);
        painted = ReadPixels(dc, RECT{0, 0, c.clientWidth, c.clientHeight});
        ::ReleaseDC(window, dc);
        ::SetWindowLongPtrW(window, GWL_STYLE, style);
        ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());
    ASSERT_TRUE(sized);
    ASSERT_EQ(::GetSystemMetrics(SM_CXICON), 32);
    ASSERT_EQ(::GetSystemMetrics(SM_CYICON), 32);

    ASSERT_EQ(overlay.m_iconErasures.size(), 1u) << "WM_ICONERASEBKGND sent once";
    EXPECT_NE(overlay.m_iconErasures[0], nullptr) << "with the paint's device context";

    // The icon itself, drawn where the case says, as the reference.
    const int width = c.clientWidth;
    const int height = c.clientHeight;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP target = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(memory, target);
    ::DrawIcon(memory, c.iconX, c.iconY, overlay.m_appIcon);
    const Picture reference = ReadPixels(memory, RECT{0, 0, width, height});
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::DeleteObject(target);

    // Inside its rounded corners the icon is opaque, whatever lies under it.
    constexpr int kInset = 4;
    int compared = 0;
    int wrong = 0;
    for (int y = std::max(0, c.iconY + kInset); y < std::min(height, c.iconY + 32 - kInset); ++y) {
        for (int x = std::max(0, c.iconX + kInset); x < std::min(width, c.iconX + 32 - kInset); ++x) {
            ++compared;
            if (painted.At(x, y) != reference.At(x, y) && wrong++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << painted.At(x, y) << " instead of "
                              << reference.At(x, y);
        }
    }
    EXPECT_GT(compared, 100);
}

INSTANTIATE_TEST_SUITE_P(
    ClientSizes, MinimisedPaint,
    testing::Values(IconCase{"HundredByFifty", 100, 50, 34, 9},
                    IconCase{"NarrowerThanTheIcon", 20, 50, -5, 9},
                    IconCase{"LowerThanTheIcon", 100, 20, 34, -5},
                    IconCase{"OneNarrowerThanTheIconRoundsUpToZero", 31, 31, 0, 0},
                    IconCase{"TwoNarrowerThanTheIconTruncatesToZero", 30, 30, 0, 0},
                    IconCase{"OneWiderThanTheIcon", 33, 33, 1, 1}),
    NameOf<IconCase>);

TEST(MinimisedDrag, ShowsTheApplicationIcon)
{
    COverlayProbe overlay;
    LRESULT dragIcon = 0;
    ModalScript script(overlay, {[&] {
        dragIcon = ::SendMessageW(overlay.m_hWnd, WM_QUERYDRAGICON, 0, 0);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);

    EXPECT_NE(overlay.m_appIcon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(dragIcon), overlay.m_appIcon);
}

COLORREF Checks(int x, int y)
{
    return ((x / 7 + y / 5) % 2) ? RGB(30, 60, 200) : RGB(220, 200, 40);
}

TEST(FrameMode, ShowsTheBorderLineAndTheLabelOverWhatLiesBeneath)
{
    const Backdrop backdrop(Checks);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    RECT client{};
    RECT label{};
    Picture shown;
    ModalScript script(overlay, {
        // Once the window beneath has repainted what the see-through area uncovered.
        [&] {
            client = overlay.ClientOnScreen();
            const int middleX = (client.left + client.right) / 2;
            const int middleY = (client.top + client.bottom) / 2;
            return ReadScreen(RECT{middleX, middleY, middleX + 1, middleY + 1}).At(0, 0) ==
                   beneath.At(middleX, middleY);
        },
        [&] {
            ::GetWindowRect(overlay.Label(), &label);
            shown = ReadScreen(client);
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    EXPECT_EQ(label.left - client.left, 15);
    EXPECT_EQ(label.top - client.top, height - 15);
    const Picture under = Crop(beneath, client);
    int wrong = 0;
    bool textSeen = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const POINT onScreen{client.left + x, client.top + y};
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            if (::PtInRect(&label, onScreen)) {
                textSeen = textSeen || shown.At(x, y) == OnScreen(kLabelTextColor);
                continue;  // the text, with its edges blended into the key colour, or what lies beneath
            }
            const std::uint32_t expected = edge ? OnScreen(kBorderColor) : under.At(x, y);
            if (shown.At(x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << shown.At(x, y) << " instead of "
                              << expected;
        }
    }
    EXPECT_TRUE(textSeen) << "no pixel of the label's text colour";
    // The label paints no background: right of its text, what lies beneath shows.
    const RECT rightOfText{label.right - 20, label.top, label.right, label.bottom};
    EXPECT_EQ(ReadScreen(rightOfText).words, Crop(beneath, rightOfText).words);
}

}  // namespace
