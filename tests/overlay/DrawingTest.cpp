#include "tests/overlay/OverlayProbe.h"
#include "tests/overlay/ScreenPixels.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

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
                         CaseName{});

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
    CaseName{});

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

// What the screen shows over the client area, judged against what lies beneath: the line
// along the edges, what lies beneath inside, and on the label's rectangle only the text's
// own colour or what lies beneath (no smoothed edge blended with the colour key).
struct FrameOnScreen {
    std::vector<std::string> wrong;  // the first few wrong pixels, described
    int wrongCount = 0;
    bool textSeen = false;

    static FrameOnScreen Of(const COverlayProbe& overlay, const Picture& beneath)
    {
        const RECT client = overlay.ClientOnScreen();
        RECT label;
        ::GetWindowRect(overlay.Label(), &label);
        const Picture shown = ReadScreen(client);
        const Picture under = Crop(beneath, client);
        const std::uint32_t line = OnScreen(kBorderColor);
        const std::uint32_t text = OnScreen(kLabelTextColor);
        FrameOnScreen result;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const POINT onScreen{client.left + x, client.top + y};
                const bool edge = x == 0 || y == 0 || x == shown.width - 1 || y == shown.height - 1;
                const std::uint32_t pixel = shown.At(x, y);
                bool right;
                if (edge) {
                    right = pixel == line;
                } else if (::PtInRect(&label, onScreen)) {
                    result.textSeen = result.textSeen || pixel == text;
                    right = pixel == text || pixel == under.At(x, y);
                } else {
                    right = pixel == under.At(x, y);
                }
                if (!right && result.wrongCount++ < 5) {
                    std::ostringstream note;
                    note << "(" << x << ", " << y << "): " << std::hex << pixel << ", beneath " << under.At(x, y);
                    result.wrong.push_back(note.str());
                }
            }
        }
        return result;
    }

    bool Right() const { return wrongCount == 0 && textSeen; }
};

std::ostream& operator<<(std::ostream& out, const FrameOnScreen& frame)
{
    out << frame.wrongCount << " wrong pixels";
    for (const std::string& note : frame.wrong)
        out << "; " << note;
    return out << (frame.textSeen ? "" : "; no pixel of the label's text colour");
}

// The window and its label reach the X server some time after Windows shows them (under
// load, on a cold first run, well after the see-through inside does): the test waits for
// the whole picture, then judges it.
TEST(FrameMode, ShowsTheBorderLineAndTheLabelOverWhatLiesBeneath)
{
    const Backdrop backdrop(Checks);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    RECT client{};
    RECT label{};
    FrameOnScreen shown;
    RECT rightOfText{};
    Picture shownRightOfText;
    // Each picture judged is one that showed it: under Wine 10 an exposure that comes later has
    // the window erase and repaint, and a read in between sees black.
    ModalScript script(overlay, {
        [&] {
            shown = FrameOnScreen::Of(overlay, beneath);
            return shown.Right();
        },
        [&] {
            client = overlay.ClientOnScreen();
            ::GetWindowRect(overlay.Label(), &label);
            rightOfText = {label.right - 20, label.top, label.right, label.bottom};
        },
        [&] {
            shownRightOfText = ReadScreen(rightOfText);
            return shownRightOfText.words == Crop(beneath, rightOfText).words;
        },
        [&] { ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0); },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Finished()) << FrameOnScreen::Of(overlay, beneath);

    const int height = client.bottom - client.top;
    EXPECT_EQ(label.left - client.left, 15);
    EXPECT_EQ(label.top - client.top, height - 15);
    EXPECT_TRUE(shown.Right()) << shown;
    // The label paints no background: right of its text, what lies beneath shows. Read while
    // the window shows: once it is gone, the area is the backdrop's to repaint, whenever.
    EXPECT_EQ(shownRightOfText.words, Crop(beneath, rightOfText).words);
}

// "All pixels painted by the window in this color will be transparent"
// (SetLayeredWindowAttributes), and only those. An erase and its paint may reach the screen
// apart, as they do for an expose under load: here a strip three pixels wide across the bottom
// line, at the window's columns 8 to 10 (within one of the eight-pixel columns in which Wine 10
// remakes the shape), is erased and pushed to the screen before it is painted again.
TEST(FrameMode, ShowsTheLineWholeAgainAfterANarrowStripIsErasedAndPaintedApart)
{
    const Backdrop backdrop(Checks);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    FrameOnScreen shown;
    ModalScript script(overlay, {
        [&] { return FrameOnScreen::Of(overlay, beneath).Right(); },
        [&] {
            RECT window;
            ::GetWindowRect(overlay.m_hWnd, &window);
            const int left = 8 - (overlay.ClientOnScreen().left - window.left);
            const RECT strip{left, 0, left + 3, overlay.m_clientHeight};
            ::RedrawWindow(overlay.m_hWnd, &strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);  // the erase, on its own
        },
        [&] { return (shown = FrameOnScreen::Of(overlay, beneath)).Right(); },
        [&] { ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0); },
    });
    EXPECT_EQ(overlay.DoModal(), IDCANCEL) << shown;
    EXPECT_TRUE(script.Finished());
}

TEST(TestDisplay, SmoothsTextAsWindowsDoesByDefault)
{
    BOOL smoothing = FALSE;
    UINT type = 0;
    ::SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    ::SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0);
    EXPECT_TRUE(smoothing) << "the test prefix has font smoothing off";
    EXPECT_EQ(type, static_cast<UINT>(FE_FONTSMOOTHINGCLEARTYPE));
}

struct LabelCase {
    const char* name;
    std::function<void(COverlayProbe&)> change;  // what happens to the window before the label is judged

    friend void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }
};

class LabelText : public testing::TestWithParam<LabelCase> {};

// With smoothing on, text drawn with no background blends its edges with the key colour
// beneath: such pixels are neither the text nor see-through, and every repaint of the label
// alone, over its old text, thickens them.
TEST_P(LabelText, IsOnlyTheTextColourOrSeeThrough)
{
    const Backdrop backdrop(Checks);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    FrameOnScreen shown;
    ModalScript script(overlay, {
        [&] { return FrameOnScreen::Of(overlay, beneath).textSeen; },
        [&] { GetParam().change(overlay); },
        // Judged once the change has reached the screen; a fringe never goes away. The picture
        // judged is the one that showed it: under Wine 10 an exposure that comes later has the
        // window erase and repaint, and a read in between sees black.
        [&] {
            shown = FrameOnScreen::Of(overlay, beneath);
            return shown.Right();
        },
        [&] { ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0); },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Finished()) << FrameOnScreen::Of(overlay, beneath);
    EXPECT_TRUE(shown.Right()) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LabelText,
    testing::Values(LabelCase{"InFrameMode", [](COverlayProbe&) {}},
                    LabelCase{"AfterAMove",
                              [](COverlayProbe& o) {
                                  RECT window;
                                  ::GetWindowRect(o.m_hWnd, &window);
                                  ::SetWindowPos(o.m_hWnd, nullptr, window.left + 37, window.top + 23, 0, 0,
                                                 SWP_NOSIZE | SWP_NOZORDER);
                              }},
                    LabelCase{"AfterAResize",
                              [](COverlayProbe& o) { o.SetClientSize(o.m_clientWidth - 50, o.m_clientHeight + 30); }},
                    LabelCase{"AfterManyRepaintsOfTheLabelAlone",
                              [](COverlayProbe& o) {
                                  for (int i = 0; i < 40; ++i)
                                      ::RedrawWindow(o.Label(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                              }}),
    CaseName{});

struct InsetCase {
    const char* name;
    int dpi;
    int inset;

    friend void PrintTo(const InsetCase& c, std::ostream* out) { *out << c.name; }
};

class LabelInset : public testing::TestWithParam<InsetCase> {};

// The label is 8 dialog units high, as high as a line of the dialog's font, which grows
// with the system DPI; a fixed 15-pixel inset would let its text run under the line.
TEST_P(LabelInset, GrowsWithTheSystemDpiSoThatTheLabelStandsWholeInsideTheLine)
{
    const InsetCase& c = GetParam();
    EXPECT_EQ(LabelInsetAt(c.dpi), c.inset);

    // The label's height at that DPI: one line of the dialog's font made at that DPI.
    COverlayProbe overlay;
    LOGFONTW font{};
    ModalScript script(overlay, {[&] {
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(overlay.m_hWnd, WM_GETFONT, 0, 0)), sizeof font, &font);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    const HDC screen = ::GetDC(nullptr);
    font.lfHeight = ::MulDiv(font.lfHeight, c.dpi, ::GetDeviceCaps(screen, LOGPIXELSY));
    const HFONT scaled = ::CreateFontIndirectW(&font);
    const HGDIOBJ previous = ::SelectObject(screen, scaled);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    ::SelectObject(screen, previous);
    ::DeleteObject(scaled);
    ::ReleaseDC(nullptr, screen);

    // Its bottom row stays above the line, the client area's last row.
    EXPECT_LE(metrics.tmHeight, LabelInsetAt(c.dpi) - 1) << "a label " << metrics.tmHeight << " px high";
}

INSTANTIATE_TEST_SUITE_P(Dpis, LabelInset,
                         testing::Values(InsetCase{"Percent100", 96, 15}, InsetCase{"Percent125", 120, 19},
                                         InsetCase{"Percent150", 144, 23}, InsetCase{"Percent200", 192, 30}),
                         CaseName{});

// The inset of the running system: on this display, the label within the line.
TEST(LabelInset, IsTheOneOfTheRunningSystemDpi)
{
    COverlayProbe overlay;
    RECT client{};
    RECT label{};
    ModalScript script(overlay, {[&] {
        client = overlay.ClientOnScreen();
        ::GetWindowRect(overlay.Label(), &label);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);

    EXPECT_EQ(overlay.m_labelInset, LabelInsetAt(dpi));
    EXPECT_EQ(label.left - client.left, LabelInsetAt(dpi));
    EXPECT_EQ(client.bottom - label.top, LabelInsetAt(dpi));
    EXPECT_LE(label.bottom, client.bottom - 1) << "the label runs under the line";
}

template <class Function>
Function User32Function(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// A window's DPI may differ from the screen's: on a monitor of another scale than the
// system's, or, as here, when the window was made while its thread was not aware of DPI, so
// that Windows draws it at 96 DPI and stretches it. Its procedure runs in its own awareness;
// the set-up runs here in the program's, as it does in the program's window on such a
// monitor. The two DPIs differ only where the system's is not 96 (a session made with
// scripts/wine-session --dpi 144).
TEST(LabelInset, IsTheOneOfTheWindowsDpiWhereTheScreensDiffers)
{
    using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using DpiOf = UINT(WINAPI*)(HWND);
    const auto setContext = User32Function<SetContext>("SetThreadDpiAwarenessContext");
    const auto dpiOf = User32Function<DpiOf>("GetDpiForWindow");
    if (!setContext || !dpiOf)
        GTEST_SKIP() << "this system has no DPI awareness contexts (before Windows 10 1607)";

    COverlayProbe overlay;
    const DPI_AWARENESS_CONTEXT own = setContext(DPI_AWARENESS_CONTEXT_UNAWARE);
    overlay.m_beforeSetUp = [&] { setContext(own); };
    UINT windowDpi = 0;
    RECT client{};
    RECT label{};
    ModalScript script(overlay, {[&] {
        // Measured as the window sees itself.
        const DPI_AWARENESS_CONTEXT measuring = setContext(DPI_AWARENESS_CONTEXT_UNAWARE);
        windowDpi = dpiOf(overlay.m_hWnd);
        client = overlay.ClientOnScreen();
        ::GetWindowRect(overlay.Label(), &label);
        setContext(measuring);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    const INT_PTR result = overlay.DoModal();
    setContext(own);
    ASSERT_EQ(result, IDCANCEL);
    ASSERT_TRUE(script.Finished());
    ASSERT_EQ(windowDpi, 96u) << "the window is aware of DPI";

    EXPECT_EQ(overlay.m_labelInset, LabelInsetAt(96));
    EXPECT_EQ(label.left - client.left, LabelInsetAt(96));
    EXPECT_EQ(client.bottom - label.top, LabelInsetAt(96));
}

struct EraseCase {
    const char* name;
    bool mosaic;

    friend void PrintTo(const EraseCase& c, std::ostream* out) { *out << c.name; }
};

class BackgroundErase : public testing::TestWithParam<EraseCase> {};

// Windows erases before it paints, and during a live resize the erase can reach the screen
// on its own: it must never show the dialog's opaque grey.
TEST_P(BackgroundErase, LeavesTheFrameKeyColouredAndTheMosaicAsItIs)
{
    const EraseCase& c = GetParam();
    const Backdrop backdrop(Gradient);
    COverlayProbe overlay;
    Picture before;
    Picture erased;
    int erasures = 0;
    ModalScript script(overlay, {[&] {
        const HWND window = overlay.m_hWnd;
        if (c.mosaic)
            ::SendMessageW(window, WM_LBUTTONDBLCLK, 0, 0);
        ::UpdateWindow(window);
        const RECT inside{1, 1, overlay.m_clientWidth - 1, overlay.m_clientHeight / 2};
        const HDC dc = ::GetDC(window);
        before = ReadPixels(dc, inside);
        overlay.m_erasures = 0;
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
        erasures = overlay.m_erasures;
        erased = ReadPixels(dc, inside);
        ::ReleaseDC(window, dc);
        ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());
    ASSERT_EQ(erasures, 1);

    if (c.mosaic) {
        EXPECT_EQ(erased.words, before.words);
    } else {
        const auto notKey = std::count_if(erased.words.begin(), erased.words.end(),
                                          [](std::uint32_t word) { return word != WordOf(kColorKey); });
        EXPECT_EQ(notKey, 0) << "first pixel " << std::hex << erased.words.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundErase,
                         testing::Values(EraseCase{"InFrameMode", false}, EraseCase{"InMosaicMode", true}),
                         CaseName{});

}  // namespace
