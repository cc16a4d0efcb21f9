// A move to a monitor of another DPI, as Windows reports it to a per-monitor-aware window:
// WM_DPICHANGED with the new DPI and the rectangle Windows suggests. Wine has one DPI for all
// monitors and never sends it; the message is sent here as Windows would.
#include "platform/Wine.h"
#include "res/resource.h"
#include "tests/overlay/MixedScaleDesk.h"
#include "tests/overlay/MoveCounter.h"
#include "tests/overlay/OverlayProbe.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModalScript.h"
#include "tests/support/MouseInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct DpiCase {
    const char* name;
    int dpi;
    bool mosaic;  // in mosaic mode when the message comes

    friend void PrintTo(const DpiCase& c, std::ostream* out) { *out << c.name; }
};

int SystemDpi()
{
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

LOGFONTW FontOf(HWND window)
{
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// The manifest's setting as the system read it: the awareness this test program, which carries
// the program's resources, runs with. Wine 10 reads it as Windows 10 1703 and later do. Wine 8
// does not read the newer setting: it takes the older one, `dpiAware` true, for per-monitor
// awareness of version 1, with or without it.
TEST(DpiAwareness, IsPerMonitorV2AsTheManifestAsks)
{
    if (WineMajorVersion() == 8)
        GTEST_SKIP() << "Wine 8 reads only dpiAware, as per-monitor awareness version 1";
    using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
    using ContextsEqual = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
    using AwarenessOf = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    const auto getContext = reinterpret_cast<GetContext>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto equal = reinterpret_cast<ContextsEqual>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "AreDpiAwarenessContextsEqual")));
    const auto awarenessOf = reinterpret_cast<AwarenessOf>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (!getContext || !equal || !awarenessOf)
        GTEST_SKIP() << "this system has no DPI awareness contexts (before Windows 10 1607)";

    const DPI_AWARENESS_CONTEXT context = getContext();
    EXPECT_EQ(awarenessOf(context), DPI_AWARENESS_PER_MONITOR_AWARE);
    EXPECT_TRUE(equal(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) << "per-monitor, but version 1";
}

class DpiChange : public testing::TestWithParam<DpiCase> {};

TEST_P(DpiChange, TakesTheSuggestedRectangleInFrameModeWithTheLabelsInsetAndSharpFontForTheNewDpi)
{
    const DpiCase& c = GetParam();
    COverlayProbe overlay;
    RECT suggested{};
    RECT after{};
    LOGFONTW dialogFont{};
    LOGFONTW labelFont{};
    bool mosaicBefore = false;
    bool mosaicAfter = true;
    bool labelVisible = false;
    RECT client{};
    RECT label{};
    ModalScript script(overlay, {
        [&] { overlay.SetClientSize(300, 200); },
        [&] {
            if (c.mosaic)
                ::SendMessageW(overlay.m_hWnd, WM_LBUTTONDBLCLK, 0, 0);
            mosaicBefore = overlay.m_mosaicShown;
            dialogFont = FontOf(overlay.m_hWnd);
            // Windows scales the window about where it stands on the new monitor, which is
            // larger than this screen: the window is made small enough to fit at twice its size.
            RECT window;
            ::GetWindowRect(overlay.m_hWnd, &window);
            suggested = {window.left + 31, window.top + 17,
                         window.left + 31 + ::MulDiv(window.right - window.left, c.dpi, SystemDpi()),
                         window.top + 17 + ::MulDiv(window.bottom - window.top, c.dpi, SystemDpi())};
            ::SendMessageW(overlay.m_hWnd, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                           reinterpret_cast<LPARAM>(&suggested));
        },
        [&] { return !overlay.m_labelPending; },  // the frame is drawn and the label placed
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &after);
            mosaicAfter = overlay.m_mosaicShown;
            labelFont = FontOf(overlay.Label());
            labelVisible = ::IsWindowVisible(overlay.Label());
            client = overlay.ClientOnScreen();
            ::GetWindowRect(overlay.Label(), &label);
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());
    ASSERT_EQ(mosaicBefore, c.mosaic);

    EXPECT_EQ(after.left, suggested.left);
    EXPECT_EQ(after.top, suggested.top);
    EXPECT_EQ(after.right, suggested.right);
    EXPECT_EQ(after.bottom, suggested.bottom);
    EXPECT_FALSE(mosaicAfter);
    EXPECT_TRUE(labelVisible);
    EXPECT_EQ(overlay.m_labelInset, LabelInsetAt(c.dpi));
    EXPECT_EQ(label.left - client.left, LabelInsetAt(c.dpi));
    EXPECT_EQ(client.bottom - label.top, LabelInsetAt(c.dpi));
    EXPECT_EQ(labelFont.lfHeight, ::MulDiv(dialogFont.lfHeight, c.dpi, SystemDpi()));
    EXPECT_EQ(labelFont.lfQuality, NONANTIALIASED_QUALITY);
    EXPECT_EQ(std::wstring(labelFont.lfFaceName), std::wstring(dialogFont.lfFaceName));
}

INSTANTIATE_TEST_SUITE_P(Dpis, DpiChange,
                         testing::Values(DpiCase{"Percent150InFrameMode", 144, false},
                                         DpiCase{"Percent150InMosaicMode", 144, true},
                                         DpiCase{"Percent200InFrameMode", 192, false},
                                         DpiCase{"Percent200InMosaicMode", 192, true}),
                         CaseName{});

// Each change of DPI gives the label a font of its own: the one it had goes, or the process
// would hold one more GDI object each time the window moved between monitors of different
// scales. Wine keeps no count of a process's GDI objects (GetGuiResources answers 0): there
// the fonts left behind show it alone.
TEST(DpiChange, DeletesTheLabelsPreviousFontSoTheProcesssGdiObjectsStayFlat)
{
    COverlayProbe overlay;
    std::vector<HFONT> fontsLeft;
    DWORD objectsBefore = 0;
    DWORD objectsAfter = 0;
    ModalScript script(overlay, {[&] {
        const auto changeTo = [&](int dpi) {
            const auto previous = reinterpret_cast<HFONT>(::SendMessageW(overlay.Label(), WM_GETFONT, 0, 0));
            RECT suggested;
            ::GetWindowRect(overlay.m_hWnd, &suggested);
            ::SendMessageW(overlay.m_hWnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            if (::GetObjectType(previous) != 0)
                fontsLeft.push_back(previous);
        };
        objectsBefore = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
        for (int move = 0; move < 10; ++move) {
            changeTo(144);
            changeTo(SystemDpi());
        }
        objectsAfter = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_TRUE(fontsLeft.empty()) << fontsLeft.size() << " of the label's fonts left after 20 changes";
    EXPECT_EQ(objectsAfter, objectsBefore);
}

// A window can go through several scales in a row; its font at each is made from the dialog's
// first one, or the rounding of each step would add up: from a system of 96 DPI, the dialog's
// 12 pixels become 13.5 at 108 DPI, rounded to 14, and 14 scaled to 144 DPI give 19, not 18.
TEST(DpiChange, OneAfterAnotherGivesTheLabelTheFontAndInsetOfEachDpiAsAtTheFirst)
{
    const int dpis[] = {108, 144, 168, 120, SystemDpi()};
    COverlayProbe overlay;
    LOGFONTW dialogFont{};
    std::vector<LONG> heights;
    std::vector<int> insets;
    ModalScript script(overlay, {[&] {
        dialogFont = FontOf(overlay.m_hWnd);
        for (const int dpi : dpis) {
            RECT suggested;
            ::GetWindowRect(overlay.m_hWnd, &suggested);
            ::SendMessageW(overlay.m_hWnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            heights.push_back(FontOf(overlay.Label()).lfHeight);
            insets.push_back(overlay.m_labelInset);
        }
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    std::vector<LONG> expectedHeights;
    std::vector<int> expectedInsets;
    for (const int dpi : dpis) {
        expectedHeights.push_back(::MulDiv(dialogFont.lfHeight, dpi, SystemDpi()));
        expectedInsets.push_back(LabelInsetAt(dpi));
    }
    EXPECT_EQ(heights, expectedHeights) << "the label's font height at each DPI in turn";
    EXPECT_EQ(insets, expectedInsets) << "the label's inset at each DPI in turn";
}

// The pane drags itself, so a change of DPI reaches it from inside its own move, where the
// rectangle Windows suggests is not known to keep it under the cursor. Programs that take that
// rectangle there were seen to jump away from the cursor, or to be carried back over the
// boundary and change DPI back and forth, growing at every crossing. Here the desk stands in
// for Windows, and the pane is dragged across the boundary and back by real mouse input.
struct CrossingCase {
    const char* name;
    int leftDpi;
    int rightDpi;
    CMixedScaleDesk::Suggest suggest;

    friend void PrintTo(const CrossingCase& c, std::ostream* out) { *out << c.name; }
};

class DragAcrossMonitors : public testing::TestWithParam<CrossingCase> {};

TEST_P(DragAcrossMonitors, ChangesDpiOncePerCrossingAndKeepsThePressedPointUnderTheCursorAndThePanesSize)
{
    constexpr int kStep = 20;
    constexpr int kSteps = 16;
    // Right of the pane at its start, grown to half as large again as it may be on the left.
    constexpr int kBoundary = 440;
    const CrossingCase& c = GetParam();
    COverlayProbe overlay;
    const MoveCounter moves(overlay.m_hWnd);
    std::optional<CMixedScaleDesk> desk;
    RECT start{};
    std::size_t placingChanges = 0;
    POINT pressed{};
    POINT cursor{};
    int movesBefore = 0;
    struct Seen {
        POINT cursor;
        RECT window;
        int labelInset;
    };
    std::vector<Seen> seen;
    std::vector<ModalScript::Step> steps{
        [&] {
            overlay.SetClientSize(200, 150);
            ::SetWindowPos(overlay.m_hWnd, nullptr, 100, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            desk.emplace(overlay.m_hWnd, kBoundary, c.leftDpi, c.rightDpi, c.suggest);
            desk->PlaceWindow();
        },
        [&] { return !overlay.m_labelPending; },
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &start);
            placingChanges = desk->Changes().size();
            pressed = cursor = overlay.OnBorder();
            SendLeftPressAt(pressed);
        },
        [&] { return overlay.m_dragging; },
    };
    for (const int dx : {kStep, -kStep}) {
        for (int i = 0; i < kSteps; ++i) {
            steps.push_back([&, dx] {
                movesBefore = moves.Moves();
                cursor.x += dx;
                SendMouseMoveTo(cursor);
            });
            steps.push_back([&] { return moves.Moves() > movesBefore; });
            steps.push_back([&] {
                RECT window;
                ::GetWindowRect(overlay.m_hWnd, &window);
                seen.push_back({cursor, window, overlay.m_labelInset});
            });
        }
    }
    steps.push_back([&] { SendLeftReleaseAt(cursor); });
    steps.push_back([&] { return !overlay.m_dragging; });
    steps.push_back([&] { ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
    ModalScript script(overlay, steps);
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());
    ASSERT_LE(start.right, kBoundary) << "the pane did not start on the left monitor";

    EXPECT_FALSE(desk->Bounced()) << "the pane was carried back over the boundary from inside a change";
    const std::vector<int> changes(desk->Changes().begin() + placingChanges, desk->Changes().end());
    EXPECT_EQ(changes, (std::vector<int>{c.rightDpi, c.leftDpi})) << "one change at each crossing";
    const POINT grip{pressed.x - start.left, pressed.y - start.top};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        EXPECT_EQ(s.window.left + grip.x, s.cursor.x) << "the pressed point left the cursor at move " << i;
        EXPECT_EQ(s.window.top + grip.y, s.cursor.y) << "the pressed point left the cursor at move " << i;
        EXPECT_EQ(s.window.right - s.window.left, start.right - start.left) << "the pane's width at move " << i;
        EXPECT_EQ(s.window.bottom - s.window.top, start.bottom - start.top) << "the pane's height at move " << i;
    }
    const Seen& farthest = seen[kSteps - 1];
    EXPECT_GT((farthest.window.left + farthest.window.right) / 2, kBoundary) << "the drag did not take the pane across";
    EXPECT_EQ(farthest.labelInset, LabelInsetAt(c.rightDpi));
    EXPECT_EQ(seen.back().labelInset, LabelInsetAt(c.leftDpi));
}

INSTANTIATE_TEST_SUITE_P(
    Desks, DragAcrossMonitors,
    testing::Values(CrossingCase{"OntoALargerScaleSuggestedAtTheCorner", 96, 144, CMixedScaleDesk::Suggest::KeepingTheCorner},
                    CrossingCase{"OntoALargerScaleSuggestedAboutTheMiddle", 96, 144,
                                 CMixedScaleDesk::Suggest::KeepingTheMiddle},
                    CrossingCase{"OntoALargerScaleSuggestedOnTheNewMonitor", 96, 144,
                                 CMixedScaleDesk::Suggest::WhollyOnTheNewMonitor},
                    CrossingCase{"OntoASmallerScaleSuggestedAtTheCorner", 144, 96, CMixedScaleDesk::Suggest::KeepingTheCorner},
                    CrossingCase{"OntoASmallerScaleSuggestedAboutTheMiddle", 144, 96,
                                 CMixedScaleDesk::Suggest::KeepingTheMiddle},
                    CrossingCase{"OntoASmallerScaleSuggestedOnTheNewMonitor", 144, 96,
                                 CMixedScaleDesk::Suggest::WhollyOnTheNewMonitor}),
    CaseName{});

}  // namespace
