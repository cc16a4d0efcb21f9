#include "tests/overlay/MoveCounter.h"
#include "tests/overlay/OverlayProbe.h"
#include "tests/overlay/ScreenPixels.h"
#include "tests/support/CaseName.h"
#include "tests/support/KeyInput.h"
#include "tests/support/ModalScript.h"
#include "tests/support/MouseInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <vector>

namespace {

// A condition: the frame is on the screen, its border line and the label's text too, and
// the window beneath shows through the see-through part.
ModalScript::Step FrameOnScreen(const COverlayProbe& overlay, const Picture& beneath)
{
    // Both arguments are held by reference, so they must outlive the script. The rectangles are
    // asked for inside the lambda because the dialog's window does not exist yet when the steps
    // are built.
    return [&overlay, &beneath] {
        const RECT client = overlay.ClientOnScreen();
        const POINT border = overlay.OnBorder();
        // Screen coordinates, used below as indices into beneath, which therefore has to be a
        // picture of the whole screen and not a crop. With a client area from 100 to 300 across,
        // the middle is at 200.
        const POINT middle{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
        // Reads a single pixel: the right and bottom edges of a RECT are exclusive, so the point
        // (10, 20) needs the rectangle 10, 20, 11, 21.
        const auto at = [](POINT p) { return ReadScreen(RECT{p.x, p.y, p.x + 1, p.y + 1}).At(0, 0); };
        if (overlay.m_mosaicShown || at(border) != OnScreen(kBorderColor) ||
            at(middle) != beneath.At(middle.x, middle.y))
            return false;
        RECT label;
        ::GetWindowRect(overlay.Label(), &label);
        const std::vector<std::uint32_t> text = ReadScreen(label).words;
        // One pixel of exactly the text colour is enough. Smoothed glyph edges can have blended
        // colours, so no particular position or number of pixels is asked for.
        return std::find(text.begin(), text.end(), OnScreen(kLabelTextColor)) != text.end();
    };
}

// Walks down the Z order from upper and reports whether it meets lower. The walk starts at the
// window after upper, so a window is not above itself.
bool IsAbove(HWND upper, HWND lower)
{
    for (HWND window = ::GetWindow(upper, GW_HWNDNEXT); window; window = ::GetWindow(window, GW_HWNDNEXT))
        if (window == lower)
            return true;
    return false;
}

POINT Offset(POINT point, int dx, int dy)
{
    return {point.x + dx, point.y + dy};
}

TEST(Drag, MovesTheWindowByTheCursorsTravelAtEveryMoveAndRaisesIt)
{
    COverlayProbe overlay;
    const MoveCounter moves(overlay.m_hWnd);
    struct Travel {
        int dx;
        int dy;
    };
    // The travels add up to offsets from the start of (25, 10), (25, 10), (-15, 25), (-15, 25) and
    // (-12, -5). The zero entries check that a move that leaves the cursor in place neither shifts
    // the window nor skips raising it.
    const Travel travels[] = {{25, 10}, {0, 0}, {-40, 15}, {0, 0}, {3, -30}};
    // Another window of the program, in front of the overlay before every move.
    HWND other = nullptr;
    RECT start{};
    POINT cursor{};
    int movesBefore = 0;
    std::vector<POINT> offsets;
    std::vector<bool> raised;
    std::vector<WINDOWPOS> asked;
    std::vector<ModalScript::Step> steps{[&] {
        ::GetWindowRect(overlay.m_hWnd, &start);
        other = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP, start.left + 50,
                                  start.top + 50, 60, 40, nullptr, nullptr, nullptr, nullptr);
        ::ShowWindow(other, SW_SHOWNOACTIVATE);
        cursor = overlay.OnBorder();
        SendLeftPressAt(cursor);
    }};
    // The drag must have begun before the first move is sent, or that move could be taken as an
    // ordinary one.
    steps.push_back([&] { return overlay.m_dragging; });
    for (const Travel& travel : travels) {
        steps.push_back([&, travel] {
            ::SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            // Emptied before the move is sent, so that the front entry read afterwards was
            // recorded after this point.
            overlay.m_windowPos.clear();
            movesBefore = moves.Moves();
            cursor = Offset(cursor, travel.dx, travel.dy);
            SendMouseMoveTo(cursor);
        });
        // Input arrives asynchronously. Measuring without this wait could record the position from
        // before the move.
        steps.push_back([&] { return moves.Moves() > movesBefore; });
        steps.push_back([&] {
            RECT now;
            ::GetWindowRect(overlay.m_hWnd, &now);
            offsets.push_back({now.left - start.left, now.top - start.top});
            raised.push_back(IsAbove(overlay.m_hWnd, other));
            asked.push_back(overlay.m_windowPos.empty() ? WINDOWPOS{} : overlay.m_windowPos.front());
        });
    }
    steps.push_back([&] { SendLeftReleaseAt(cursor); });
    steps.push_back([&] { return !overlay.m_dragging; });
    steps.push_back([&] {
        movesBefore = moves.Moves();
        SendMouseMoveTo(Offset(cursor, 0, 12));
    });
    // Proves that a move reached the window after the release; without it, an unchanged position
    // would say nothing.
    steps.push_back([&] { return moves.Moves() > movesBefore; });
    steps.push_back([&] {
        RECT now;
        ::GetWindowRect(overlay.m_hWnd, &now);
        offsets.push_back({now.left - start.left, now.top - start.top});
        ::DestroyWindow(other);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    ModalScript script(overlay, steps);
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    // Leaves the test if the script stopped early, as the vectors would then hold fewer entries
    // than the loop below indexes.
    ASSERT_TRUE(script.Finished());

    POINT expected{0, 0};
    for (std::size_t i = 0; i < std::size(travels); ++i) {
        expected = Offset(expected, travels[i].dx, travels[i].dy);
        EXPECT_EQ(offsets[i].x, expected.x) << "after move " << i;
        EXPECT_EQ(offsets[i].y, expected.y) << "after move " << i;
        EXPECT_TRUE(raised[i]) << "not raised by move " << i;
        // Moved to the top of the Z order and activated: neither left out.
        EXPECT_EQ(asked[i].flags & (SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE), 0u) << "move " << i;
        EXPECT_EQ(asked[i].hwndInsertAfter, HWND_TOP) << "move " << i;
    }
    // The last entry is the sixth, taken after the release and the extra move of 12 down. It must
    // still equal the sum of the five travels, (-12, -5).
    EXPECT_EQ(offsets.back().x, expected.x) << "moved after the release";
    EXPECT_EQ(offsets.back().y, expected.y) << "moved after the release";
}

// On a busy machine the press waits in the queue while the cursor moves on; the window still
// follows the cursor's travel from where the button went down, or it would slip behind it.
TEST(Drag, StartsWhereTheButtonWentDownThoughThePressIsHandledAfterTheCursorMovedOn)
{
    COverlayProbe overlay;
    const MoveCounter moves(overlay.m_hWnd);
    RECT start{};
    RECT after{};
    POINT pressed{};
    POINT end{};
    int movesBefore = 0;
    ModalScript script(overlay, {
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &start);
            pressed = overlay.OnBorder();
            SendLeftPressAt(pressed);
            // In the same step, so before the modal loop takes the press in.
            ::SetCursorPos(pressed.x + 30, pressed.y + 20);
        },
        [&] { return overlay.m_dragging; },
        [&] {
            movesBefore = moves.Moves();
            // Measured from the press and not from where the cursor was put meanwhile. The window
            // must travel (45, -10); a drag that started at the later cursor position would give
            // (15, -30).
            end = Offset(pressed, 45, -10);
            SendMouseMoveTo(end);
        },
        [&] { return moves.Moves() > movesBefore; },
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &after);
            SendLeftReleaseAt(end);
        },
        [&] { return !overlay.m_dragging; },
        [&] { ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0); },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(after.left - start.left, end.x - pressed.x);
    EXPECT_EQ(after.top - start.top, end.y - pressed.y);
}

// On a busy machine the last move of a drag is handled after the button has gone up and the
// cursor has moved on; the window still ends where the button went up, not where the cursor is.
TEST(Drag, EndsWhereTheButtonWentUpThoughTheLastMoveIsHandledAfterTheCursorMovedOn)
{
    COverlayProbe overlay;
    RECT start{};
    RECT after{};
    POINT pressed{};
    POINT released{};
    ModalScript script(overlay, {
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &start);
            pressed = overlay.OnBorder();
            SendLeftPressAt(pressed);
        },
        [&] { return overlay.m_dragging; },
        [&] {
            released = Offset(pressed, 45, -10);
            SendMouseMoveTo(released);
            SendLeftReleaseAt(released);
            // In the same step, so before the modal loop takes the move in.
            ::SetCursorPos(released.x + 80, released.y + 60);
        },
        [&] { return !overlay.m_dragging; },
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &after);
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(after.left - start.left, released.x - pressed.x);
    EXPECT_EQ(after.top - start.top, released.y - pressed.y);
}

// A window of the program's own thread, such as a system dialog would be, takes the mouse
// in the middle of a drag, and the button is released over it; then it lets the mouse go.
TEST(Drag, EndsWhenAnotherWindowTakesTheMouseSoTheWindowNoLongerFollowsTheCursor)
{
    COverlayProbe overlay;
    const MoveCounter moves(overlay.m_hWnd);
    HWND thief = nullptr;
    POINT cursor{};
    RECT before{};
    RECT after{};
    int movesBefore = 0;
    // Starts at the failing value, so that it turns false only if the script saw the drag ended.
    bool draggingAfterTheft = true;
    ModalScript script(overlay, {
        [&] {
            // Never shown, which does not matter: a window need not be visible to hold the
            // capture. It belongs to the same thread as the overlay, so it can take the capture
            // from it.
            thief = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10,
                                      nullptr, nullptr, nullptr, nullptr);
            cursor = overlay.OnBorder();
            SendLeftPressAt(cursor);
        },
        [&] { return overlay.m_dragging; },
        [&] {
            ::SetCapture(thief);
            // With the capture at the other window, the button-up goes there. The overlay has to
            // end its drag because it lost the capture, not because it saw the release.
            SendLeftReleaseAt(cursor);
        },
        [&] {
            // Read before the capture is let go, so it shows the effect of losing it. The release
            // that follows is needed for the next move to reach the overlay, where the counter can
            // see it.
            draggingAfterTheft = overlay.m_dragging;
            ::ReleaseCapture();
            ::GetWindowRect(overlay.m_hWnd, &before);
            movesBefore = moves.Moves();
            // Along the border line, which stays under the cursor if the window follows.
            cursor.y += 15;
            SendMouseMoveTo(cursor);
        },
        [&] { return moves.Moves() > movesBefore; },
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &after);
            ::DestroyWindow(thief);
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_FALSE(draggingAfterTheft);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top) << "the window followed the cursor with no button held";
}

// The dialog's generator and the test's own RandomSource both start from this value, which makes
// the expected scramble computable.
constexpr std::uint32_t kSeed = 20240611;

TEST(DoubleClick, CapturesWhatLiesBeneathScramblesItAndShowsIt)
{
    const Backdrop backdrop(Gradient);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    RECT client{};
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    std::vector<std::uint32_t> shown;
    bool labelVisibleInMosaic = true;
    ModalScript script(overlay, {
        FrameOnScreen(overlay, beneath),
        [&] {
            client = overlay.ClientOnScreen();
            SeedRandom(kSeed);
            SendLeftClicksAt(overlay.OnBorder(0), 2);
        },
        [&] { return overlay.m_mosaicShown; },
        [&] {
            first = overlay.Pixels();
            labelVisibleInMosaic = ::IsWindowVisible(overlay.Label());
        },
        // Judged once the picture has reached the screen, which under load may be a moment later.
        [&] {
            shown = ReadScreen(client).words;
            return shown == first;
        },
        // Far enough from the first, so that its clicks do not pair up with those.
        [&] { SendLeftClicksAt(overlay.OnBorder(4), 2); },
        [&] { return overlay.m_mosaicShown && overlay.Pixels() != first; },
        [&] {
            second = overlay.Pixels();
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    // The scramble is fixed by the picture and the generator's state: the same result means
    // the same picture was scrambled, the screen's pixel at the client area's corner first.
    const Picture under = Crop(beneath, client);
    RandomSource random(kSeed);
    const std::vector<std::uint32_t> expectedFirst = Scrambled(under, random);
    const std::vector<std::uint32_t> expectedSecond = Scrambled(under, random);
    EXPECT_EQ(first.size(), under.words.size());
    EXPECT_TRUE(first == expectedFirst) << "the first picture is not the scrambled screen under the client area";
    EXPECT_TRUE(second == expectedSecond) << "the second picture is not a fresh scramble of the screen";
    EXPECT_FALSE(labelVisibleInMosaic);
    EXPECT_TRUE(overlay.m_sounds.empty()) << "a warning sound after a mosaic that worked";
    EXPECT_TRUE(shown == first) << "the window does not show the scrambled picture";
}

// A backdrop of a single colour makes the check independent of the scramble: moving equal pixels
// about changes nothing, so any other colour in the picture did not come from the backdrop.
COLORREF Uniform(int, int)
{
    return RGB(40, 80, 160);
}

// Whatever lies beneath repaints what the frame uncovered; the picture holds none of the
// overlay. Three times over, since under Wine that depends on when the window beneath repaints.
TEST(DoubleClick, CapturesNeitherTheBorderLineNorTheLabel)
{
    const Backdrop backdrop(Uniform);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    std::vector<int> wrongPixels;
    std::vector<ModalScript::Step> steps;
    for (int round = 0; round < 3; ++round) {
        steps.push_back(FrameOnScreen(overlay, beneath));
        steps.push_back([&overlay, round] { SendLeftClicksAt(overlay.OnBorder(2 * round), 2); });
        steps.push_back([&overlay] { return overlay.m_mosaicShown; });
        steps.push_back([&, round] {
            const std::uint32_t uniform = OnScreen(Uniform(0, 0));
            int wrong = 0;
            for (const std::uint32_t colour : overlay.Pixels())
                wrong += colour != uniform;
            wrongPixels.push_back(wrong);
            SendLeftClicksAt(overlay.OnBorder(2 * round + 1));  // back to frame mode
        });
    }
    steps.push_back([&] { ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
    ModalScript script(overlay, steps);
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(wrongPixels, std::vector<int>(3, 0)) << "pixels of the overlay in each picture";
}

struct BorderCase {
    const char* name;
    UINT hitTest;
    int across;  // where along the width: -1 the left band, 0 the middle, 1 the right band
    int down;    // and along the height: -1 the top band, 0 the middle, 1 the bottom band

    friend void PrintTo(const BorderCase& c, std::ostream* out) { *out << c.name; }
};

class DoubleClickOnTheSizingBorder : public testing::TestWithParam<BorderCase> {};

// The point of the case's part of the sizing border: the middle of its band.
POINT OnSizingBorder(const COverlayProbe& overlay, const BorderCase& c)
{
    RECT window;
    ::GetWindowRect(overlay.m_hWnd, &window);
    const int band = overlay.ClientOnScreen().left - window.left;
    const auto at = [band](int where, LONG low, LONG high) {
        return where < 0 ? low + band / 2 : where > 0 ? high - 1 - band / 2 : (low + high) / 2;
    };
    return {at(c.across, window.left, window.right), at(c.down, window.top, window.bottom)};
}

// A double-click aimed at the line that lands on the sizing border just outside it: a mosaic,
// where the default processing would size the window (vertically maximised, on Windows).
TEST_P(DoubleClickOnTheSizingBorder, TakesAMosaicAsOnTheLineAndLeavesTheWindowAsItWas)
{
    const BorderCase& c = GetParam();
    const Backdrop backdrop(Gradient);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    RECT before{};
    RECT after{};
    LRESULT hit = HTNOWHERE;
    ModalScript script(overlay, {
        FrameOnScreen(overlay, beneath),
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &before);
            const POINT point = OnSizingBorder(overlay, c);
            hit = ::SendMessageW(overlay.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
            SendLeftClicksAt(point, 2);
        },
        [&] { return overlay.m_mosaicShown; },
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &after);
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    const INT_PTR result = overlay.DoModal();
    ASSERT_EQ(hit, static_cast<LRESULT>(c.hitTest)) << "the point is not on that part of the border";
    ASSERT_EQ(result, IDCANCEL) << "no mosaic";
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

// In mosaic mode too it does what a double-click on the line does there: a fresh picture of
// the screen, not a return to the frame.
TEST_P(DoubleClickOnTheSizingBorder, InMosaicModeTakesAFreshMosaicAsOnTheLine)
{
    const BorderCase& c = GetParam();
    const Backdrop backdrop(Gradient);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    int copiesBefore = 0;
    int copiesAfter = 0;
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    bool mosaic = false;
    bool labelVisible = true;
    ModalScript script(overlay, {
        FrameOnScreen(overlay, beneath),
        [&] { SendLeftClicksAt(overlay.OnBorder(), 2); },
        [&] { return overlay.m_mosaicShown; },
        [&] {
            first = overlay.Pixels();
            copiesBefore = overlay.m_copies;
            SendLeftClicksAt(OnSizingBorder(overlay, c), 2);
        },
        // Handled, whichever way: a new copy of the screen, or the frame again.
        [&] { return overlay.m_copies > copiesBefore || !overlay.m_mosaicShown; },
        [&] {
            copiesAfter = overlay.m_copies;
            mosaic = overlay.m_mosaicShown;
            labelVisible = ::IsWindowVisible(overlay.Label());
            second = overlay.Pixels();
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_TRUE(mosaic) << "back in frame mode";
    EXPECT_GT(copiesAfter, copiesBefore) << "no fresh copy of the screen";
    EXPECT_FALSE(labelVisible);
    EXPECT_TRUE(second != first) << "the picture is not a fresh scramble";
    EXPECT_TRUE(overlay.m_sounds.empty()) << "a warning sound after a mosaic that worked";
}

INSTANTIATE_TEST_SUITE_P(
    Places, DoubleClickOnTheSizingBorder,
    testing::Values(BorderCase{"Left", HTLEFT, -1, 0}, BorderCase{"Right", HTRIGHT, 1, 0},
                    BorderCase{"Top", HTTOP, 0, -1}, BorderCase{"Bottom", HTBOTTOM, 0, 1},
                    BorderCase{"TopLeft", HTTOPLEFT, -1, -1}, BorderCase{"TopRight", HTTOPRIGHT, 1, -1},
                    BorderCase{"BottomLeft", HTBOTTOMLEFT, -1, 1}, BorderCase{"BottomRight", HTBOTTOMRIGHT, 1, 1}),
    CaseName{});

struct HitCase {
    const char* name;
    UINT hitTest;
    bool handedOn;  // to the default processing

    friend void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }
};

// What the dialog manager's default processing is handed: it gives every message it gets to
// the dialog procedure first, which the test replaces by one that notes them.
class DefaultProcessing {
public:
    explicit DefaultProcessing(HWND dialog)
        : m_dialog(dialog),
          m_dialogProc(reinterpret_cast<DLGPROC>(
              ::SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&DefaultProcessing::Note))))
    {
        s_noting = this;
    }
    ~DefaultProcessing()
    {
        ::SetWindowLongPtrW(m_dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(m_dialogProc));
        s_noting = nullptr;
    }
    DefaultProcessing(const DefaultProcessing&) = delete;
    DefaultProcessing& operator=(const DefaultProcessing&) = delete;

    // The hit-test codes of the non-client double-clicks it was handed.
    const std::vector<WPARAM>& NonClientDoubleClicks() const { return m_doubleClicks; }

private:
    static INT_PTR CALLBACK Note(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCLBUTTONDBLCLK)
            s_noting->m_doubleClicks.push_back(wParam);
        return s_noting->m_dialogProc(window, message, wParam, lParam);
    }

    static inline DefaultProcessing* s_noting = nullptr;
    HWND m_dialog;
    DLGPROC m_dialogProc;
    std::vector<WPARAM> m_doubleClicks;
};

class NonClientDoubleClick : public testing::TestWithParam<HitCase> {};

// On Windows 7 and later the default processing maximises the window vertically at a
// double-click on the top or bottom sizing border; Wine's does nothing there. What the program
// hands on is what Windows would act on.
TEST_P(NonClientDoubleClick, ReachesTheDefaultProcessingOnlyOffTheSizingBorder)
{
    const HitCase& c = GetParam();
    COverlayProbe overlay;
    std::vector<WPARAM> handedOn;
    ModalScript script(overlay, {[&] {
        RECT window;
        ::GetWindowRect(overlay.m_hWnd, &window);
        {
            const DefaultProcessing defaultProcessing(overlay.m_hWnd);
            ::SendMessageW(overlay.m_hWnd, WM_NCLBUTTONDBLCLK, c.hitTest, MAKELPARAM(window.left, window.top));
            handedOn = defaultProcessing.NonClientDoubleClicks();
        }
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(handedOn, c.handedOn ? std::vector<WPARAM>{c.hitTest} : std::vector<WPARAM>{});
}

INSTANTIATE_TEST_SUITE_P(
    HitTests, NonClientDoubleClick,
    testing::Values(HitCase{"Left", HTLEFT, false}, HitCase{"Right", HTRIGHT, false}, HitCase{"Top", HTTOP, false},
                    HitCase{"Bottom", HTBOTTOM, false}, HitCase{"TopLeft", HTTOPLEFT, false},
                    HitCase{"TopRight", HTTOPRIGHT, false}, HitCase{"BottomLeft", HTBOTTOMLEFT, false},
                    HitCase{"BottomRight", HTBOTTOMRIGHT, false}, HitCase{"BorderThatDoesNotSize", HTBORDER, true},
                    HitCase{"Nowhere", HTNOWHERE, true}),
    CaseName{});

// One way of ending the dialog: the mode to be in, the input to give and the value DoModal must
// return. The input gets the window's handle, which the keyboard cases ignore.
struct EndCase {
    const char* name;
    bool mosaic;
    std::function<void(HWND)> input;
    INT_PTR result;

    friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

class Ending : public testing::TestWithParam<EndCase> {};

TEST_P(Ending, EndsTheModalRunAndReleasesTheFrameSurface)
{
    const EndCase& c = GetParam();
    COverlayProbe overlay;
    HWND window = nullptr;
    HDC frameDC = nullptr;
    HBITMAP frameBitmap = nullptr;
    // Starts as the opposite of what is expected, so the check after the run fails if the last
    // step never ran.
    bool mosaicAtTheEnd = !c.mosaic;
    std::vector<ModalScript::Step> steps;
    if (c.mosaic) {
        steps.push_back([&] { SendLeftClicksAt(overlay.OnBorder(), 2); });
        steps.push_back([&] { return overlay.m_mosaicShown; });
    }
    // The handles are copied while the dialog is alive, since the checks afterwards need the old
    // values. No step posts IDCANCEL here: the input under test has to end the modal run by
    // itself.
    steps.push_back([&] {
        window = overlay.m_hWnd;
        frameDC = overlay.m_frameDC;
        frameBitmap = overlay.m_frameBitmap;
        mosaicAtTheEnd = overlay.m_mosaicShown;
        c.input(window);
    });
    ModalScript script(overlay, steps);

    // An expectation and not an assertion, so a wrong result still lets the checks on the released
    // surface run.
    EXPECT_EQ(overlay.DoModal(), c.result);

    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(mosaicAtTheEnd, c.mosaic);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(overlay.m_hWnd, nullptr);
    // GetObjectType returns 0 for a handle that no longer names a GDI object, which is how a
    // deleted device context or bitmap shows.
    EXPECT_EQ(::GetObjectType(frameDC), 0u) << "the frame's device context is left";
    EXPECT_EQ(::GetObjectType(frameBitmap), 0u) << "the frame bitmap is left";
    EXPECT_EQ(overlay.m_pixels, nullptr);
}

// Dialog keyboard handling turns Enter into a command, here expected to be IDOK, and Escape into
// IDCANCEL.
void Enter(HWND)
{
    PressKeys({VK_RETURN});
}

void Escape(HWND)
{
    PressKeys({VK_ESCAPE});
}

// VK_MENU is the Alt key. The system's default handling turns Alt+F4 into the SC_CLOSE command,
// which the next function posts directly.
void AltF4(HWND)
{
    PressKeys({VK_MENU, VK_F4});
}

// Posted and not sent, so the script's step returns before the modal loop handles the close.
void CloseFromTheSystem(HWND window)
{
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Four inputs, each in both modes, make eight cases. Enter is the one that must give IDOK; the
// mode must not change the result.
INSTANTIATE_TEST_SUITE_P(
    Input, Ending,
    testing::Values(EndCase{"EnterInFrameMode", false, Enter, IDOK}, EndCase{"EnterInMosaicMode", true, Enter, IDOK},
                    EndCase{"EscapeInFrameMode", false, Escape, IDCANCEL},
                    EndCase{"EscapeInMosaicMode", true, Escape, IDCANCEL},
                    EndCase{"AltF4InFrameMode", false, AltF4, IDCANCEL},
                    EndCase{"AltF4InMosaicMode", true, AltF4, IDCANCEL},
                    EndCase{"SystemCloseInFrameMode", false, CloseFromTheSystem, IDCANCEL},
                    EndCase{"SystemCloseInMosaicMode", true, CloseFromTheSystem, IDCANCEL}),
    CaseName{});

}  // namespace
