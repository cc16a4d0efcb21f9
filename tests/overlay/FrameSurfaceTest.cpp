#include "platform/DesktopComposition.h"
#include "platform/RefreshPeriod.h"
#include "platform/framework/CException.h"
#include "tests/overlay/OverlayProbe.h"
#include "tests/overlay/ScreenPixels.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeRefreshClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/MouseInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace {

constexpr std::uint32_t kSeed = 77;

std::vector<std::uint32_t> ScrambledFromSeed(const Picture& picture)
{
    RandomSource random(kSeed);
    return Scrambled(picture, random);
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP header{};
    ::GetObjectW(bitmap, sizeof header, &header);
    return {header.bmWidth, header.bmHeight};
}

// A point of the border line at the given height of the client area, on the screen.
POINT OnBorderAt(const COverlayProbe& overlay, int y)
{
    POINT point{0, y};
    ::ClientToScreen(overlay.m_hWnd, &point);
    return point;
}

// What the frame surface is at one moment.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    const std::uint32_t* pixels = nullptr;
    SIZE buffer{};

    static Surface Of(const COverlayProbe& overlay)
    {
        return {overlay.m_frameDC, overlay.m_frameBitmap, overlay.m_pixels.get(),
                {overlay.m_bufferWidth, overlay.m_bufferHeight}};
    }
};

TEST(FrameSurface, IsUsedAgainWhenMosaicModeIsEnteredAgainAtTheSameSize)
{
    const Backdrop backdrop(Gradient);
    COverlayProbe overlay;
    Surface made;
    std::vector<Surface> used;
    std::vector<std::uint32_t> firstPicture;
    ModalScript script(overlay, {
        [&] {
            made = Surface::Of(overlay);
            SendLeftClicksAt(overlay.OnBorder(0), 2);
        },
        [&] { return overlay.m_mosaicShown; },
        [&] {
            used.push_back(Surface::Of(overlay));
            firstPicture = overlay.Pixels();
            SendLeftClicksAt(overlay.OnBorder(3), 2);  // leaves mosaic mode and enters it again
        },
        [&] { return overlay.m_mosaicShown && overlay.Pixels() != firstPicture; },
        [&] {
            used.push_back(Surface::Of(overlay));
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    ASSERT_EQ(used.size(), 2u);
    for (const Surface& surface : used) {
        EXPECT_EQ(surface.dc, made.dc);
        EXPECT_EQ(surface.bitmap, made.bitmap);
        EXPECT_EQ(surface.pixels, made.pixels);
        EXPECT_EQ(surface.buffer.cx, made.buffer.cx);
        EXPECT_EQ(surface.buffer.cy, made.buffer.cy);
    }
}

constexpr int kAsMade = -1;  // the side keeps the size the window was made at

struct SizeCase {
    const char* name;
    int width;
    int height;

    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
};

class ResizedSurface : public testing::TestWithParam<SizeCase> {};

// The capture fills the whole buffer with the scrambled screen: a byte count smaller than
// the allocation would leave part of it unwritten, a larger one would write beyond it.
TEST_P(ResizedSurface, IsMadeAgainAtTheNewSizeAndTheCaptureFillsItExactly)
{
    const SizeCase& c = GetParam();
    const Backdrop backdrop(Gradient);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    Surface made;
    Surface resized;
    SIZE bitmap{};
    bool sized = false;
    HGDIOBJ selected = nullptr;
    RECT client{};
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    ModalScript script(overlay, {
        [&] {
            made = Surface::Of(overlay);
            width = c.width == kAsMade ? made.buffer.cx : c.width;
            height = c.height == kAsMade ? made.buffer.cy : c.height;
            sized = overlay.SetClientSize(width, height);
        },
        [&] {
            client = overlay.ClientOnScreen();
            SeedRandom(kSeed);
            SendLeftClicksAt(OnBorderAt(overlay, height / 2), 2);
        },
        [&] { return overlay.m_mosaicShown; },
        [&] {
            resized = Surface::Of(overlay);
            bitmap = BitmapSize(overlay.m_frameBitmap);
            selected = ::GetCurrentObject(overlay.m_frameDC, OBJ_BITMAP);
            pixels = overlay.Pixels();
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());
    ASSERT_TRUE(sized);

    EXPECT_EQ(resized.dc, made.dc) << "the device context is kept";
    EXPECT_NE(resized.bitmap, made.bitmap);
    EXPECT_EQ(::GetObjectType(made.bitmap), 0u) << "the previous bitmap still exists";
    EXPECT_EQ(selected, resized.bitmap);
    EXPECT_EQ(bitmap.cx, width);
    EXPECT_EQ(bitmap.cy, height);
    EXPECT_EQ(resized.buffer.cx, width);
    EXPECT_EQ(resized.buffer.cy, height);
    EXPECT_TRUE(pixels == ScrambledFromSeed(Crop(beneath, client)))
        << "the buffer does not hold the scrambled screen under the client area";
}

INSTANTIATE_TEST_SUITE_P(ClientSizes, ResizedSurface,
                         testing::Values(SizeCase{"Tiny", 5, 3}, SizeCase{"OddWidth", 37, 23},
                                         SizeCase{"Wide", 301, 40}, SizeCase{"Tall", 40, 301},
                                         // A change of one side alone is a change of size.
                                         SizeCase{"WidthAlone", 301, kAsMade},
                                         SizeCase{"HeightAlone", kAsMade, 301}),
                         CaseName{});

// The display here runs at 32 bits a pixel; a frame bitmap of 16 bits a pixel, as one made
// compatible with a 16-bit display would be, stands for another depth.
TEST(FrameSurface, ThatIsNotThirtyTwoBitsAPixelStillGivesTheScreensColoursAndTakesThePicture)
{
    const Backdrop backdrop(Gradient);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    RECT client{};
    int bitsPerPixel = 0;
    std::vector<std::uint32_t> pixels;
    Picture written;
    ModalScript script(overlay, {
        [&] {
            const HBITMAP sixteen = ::CreateBitmap(overlay.m_bufferWidth, overlay.m_bufferHeight, 1, 16, nullptr);
            ::DeleteObject(::SelectObject(overlay.m_frameDC, sixteen));
            overlay.m_frameBitmap = sixteen;
            BITMAP header{};
            ::GetObjectW(sixteen, sizeof header, &header);
            bitsPerPixel = header.bmBitsPixel;
            client = overlay.ClientOnScreen();
            SeedRandom(kSeed);
            SendLeftClicksAt(overlay.OnBorder(), 2);
        },
        [&] { return overlay.m_mosaicShown; },
        [&] {
            pixels = overlay.Pixels();
            written = ReadPixels(overlay.m_frameDC, RECT{0, 0, overlay.m_bufferWidth, overlay.m_bufferHeight});
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());
    ASSERT_EQ(bitsPerPixel, 16);

    const std::vector<std::uint32_t> expected = ScrambledFromSeed(Crop(beneath, client));
    EXPECT_TRUE(pixels == expected) << "the buffer does not hold the scrambled screen under the client area";
    // Written back at the bitmap's own depth: five or six bits a channel.
    ASSERT_EQ(written.words.size(), expected.size());
    int wrong = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto channel = [](std::uint32_t word, int shift) { return static_cast<int>((word >> shift) & 0xFF); };
        const std::uint32_t want = expected[i];
        const std::uint32_t got = written.words[i];
        const bool close = std::abs(channel(want, 16) - channel(got, 16)) < 8 &&
                           std::abs(channel(want, 8) - channel(got, 8)) < 4 &&
                           std::abs(channel(want, 0) - channel(got, 0)) < 8;
        if (!close && wrong++ < 5)
            ADD_FAILURE() << "pixel " << i << ": " << std::hex << got << " written for " << want;
    }
}

struct NoSurfaceCase {
    const char* name;
    int width;
    int height;
    bool bitmapRefused;  // else the memory of the picture is what is missing

    friend void PrintTo(const NoSurfaceCase& c, std::ostream* out) { *out << c.name; }
};

// Client sizes that get no surface: the byte count is over LONG_MAX, the most that the
// bitmap-bits calls take, or the system refuses the bitmap. Notified through WM_SIZE, which
// carries up to 65535 a side.
class SizeWithoutSurface : public testing::TestWithParam<NoSurfaceCase> {};

void ExpectUnchanged(const Surface& before, const Surface& after)
{
    EXPECT_EQ(after.dc, before.dc);
    EXPECT_EQ(after.bitmap, before.bitmap);
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_EQ(after.buffer.cx, before.buffer.cx);
    EXPECT_EQ(after.buffer.cy, before.buffer.cy);
}

TEST_P(SizeWithoutSurface, RaisesWhatIsMissingAndKeepsTheSurfaceItHad)
{
    const NoSurfaceCase& c = GetParam();
    COverlayProbe overlay;
    Surface before;
    Surface after;
    SIZE bitmap{};
    HGDIOBJ selected = nullptr;
    ModalScript script(overlay, {[&] {
        before = Surface::Of(overlay);
        ::SendMessageW(overlay.m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.width, c.height));
        EXPECT_EQ(overlay.m_clientWidth, c.width);
        EXPECT_EQ(overlay.m_clientHeight, c.height);
        if (c.bitmapRefused) {
            overlay.m_bitmapsToRefuse = 1;
            EXPECT_THROW(overlay.ResizeFrameSurface(), CResourceException);
        } else {
            EXPECT_THROW(overlay.ResizeFrameSurface(), CMemoryException);
        }
        after = Surface::Of(overlay);
        bitmap = BitmapSize(overlay.m_frameBitmap);
        selected = ::GetCurrentObject(overlay.m_frameDC, OBJ_BITMAP);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    ExpectUnchanged(before, after);
    EXPECT_EQ(bitmap.cx, before.buffer.cx);
    EXPECT_EQ(bitmap.cy, before.buffer.cy);
    EXPECT_EQ(selected, before.bitmap);
}

TEST_P(SizeWithoutSurface, DoubleClickStaysInFrameModeAndOneAtASizeThatFitsWorksAfter)
{
    const NoSurfaceCase& c = GetParam();
    const Backdrop backdrop(Gradient);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    Surface before;
    Surface afterFailure;
    SIZE bitmapAfterFailure{};
    bool mosaicAfterFailure = true;
    std::uint32_t borderShown = 0;
    bool resized = false;
    RECT client{};
    Surface later;
    std::vector<std::uint32_t> pixels;
    ModalScript script(overlay, {
        [&] {
            before = Surface::Of(overlay);
            ::SendMessageW(overlay.m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.width, c.height));
            overlay.m_bitmapsToRefuse = c.bitmapRefused ? 1 : 0;
            SendLeftClicksAt(overlay.OnBorder(0), 2);
        },
        // The clicks have been handled; the double-click's handler was abandoned.
        [&] {
            afterFailure = Surface::Of(overlay);
            bitmapAfterFailure = BitmapSize(overlay.m_frameBitmap);
            mosaicAfterFailure = overlay.m_mosaicShown;
            const POINT border = overlay.OnBorder(1);
            borderShown = ReadScreen(RECT{border.x, border.y, border.x + 1, border.y + 1}).At(0, 0);
            resized = overlay.SetClientSize(before.buffer.cx + 12, before.buffer.cy + 8);
        },
        [&] {
            client = overlay.ClientOnScreen();
            SeedRandom(kSeed);
            SendLeftClicksAt(overlay.OnBorder(3), 2);
        },
        [&] { return overlay.m_mosaicShown; },
        [&] {
            later = Surface::Of(overlay);
            pixels = overlay.Pixels();
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_FALSE(mosaicAfterFailure);
    // Heard once, for the failure: the mosaic that worked after it makes no sound.
    EXPECT_EQ(overlay.m_sounds, std::vector<UINT>{MB_ICONWARNING}) << "a warning as at any failed capture";
    ExpectUnchanged(before, afterFailure);
    EXPECT_EQ(bitmapAfterFailure.cx, before.buffer.cx);
    EXPECT_EQ(bitmapAfterFailure.cy, before.buffer.cy);
    EXPECT_EQ(borderShown, OnScreen(kBorderColor)) << "the frame is not what the window shows";

    ASSERT_TRUE(resized);
    EXPECT_EQ(later.buffer.cx, before.buffer.cx + 12);
    EXPECT_EQ(later.buffer.cy, before.buffer.cy + 8);
    EXPECT_TRUE(pixels == ScrambledFromSeed(Crop(beneath, client)))
        << "the buffer does not hold the scrambled screen under the client area";
}

INSTANTIATE_TEST_SUITE_P(
    ClientSizes, SizeWithoutSurface,
    testing::Values(NoSurfaceCase{"CountJustOverLongMax", 23171, 23171, false},
                    NoSurfaceCase{"CountThatWrapsToAFewPagesIn32Bits", 32768, 32769, false},
                    NoSurfaceCase{"AreaOverIntMax", 46341, 46341, false},
                    NoSurfaceCase{"LargestNotified", 65535, 65535, false},
                    // The picture's memory is there, the bitmap not: as when the process has used up its GDI objects.
                    NoSurfaceCase{"BitmapRefused", 301, 40, true}),
    CaseName{});

// A pane sized down to its sizing border alone, as a drag of the border can make it.
class PaneWithNoInside : public testing::TestWithParam<SizeCase> {};

// Nothing lies beneath it to copy: a double-click on its border takes no mosaic and warns, as
// at any failed capture, and the window goes on, so that once it has an inside again a
// double-click takes the mosaic of what lies beneath.
TEST_P(PaneWithNoInside, DoubleClickOnItsBorderWarnsAndKeepsTheFrameAndOneWithAnInsideAfterTakesTheMosaic)
{
    const SizeCase& c = GetParam();
    const Backdrop backdrop(Gradient);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    SIZE made{};
    SIZE wanted{};
    bool sized = false;
    std::optional<bool> mosaic;
    bool labelShown = false;
    bool resized = false;
    RECT client{};
    std::vector<std::uint32_t> pixels;
    ModalScript script(overlay, {
        [&] {
            made = {overlay.m_bufferWidth, overlay.m_bufferHeight};
            wanted = {c.width == kAsMade ? made.cx : c.width, c.height == kAsMade ? made.cy : c.height};
            sized = overlay.SetClientSize(wanted.cx, wanted.cy);
            // The lower-right corner of the sizing border: a move to the press's own point, which
            // Wine's sizing loop may get before the release, sizes nothing there. At the upper or
            // left edge of a window at its smallest, Wine's loop takes it a pixel further.
            RECT window;
            ::GetWindowRect(overlay.m_hWnd, &window);
            SendLeftClicksAt({window.right - 1, window.bottom - 1}, 2);
        },
        [&] { return !overlay.m_sounds.empty(); },
        [&] {
            mosaic = overlay.m_mosaicShown;
            labelShown = ::IsWindowVisible(overlay.Label());
            resized = overlay.SetClientSize(made.cx, made.cy);
        },
        [&] {
            client = overlay.ClientOnScreen();
            SeedRandom(kSeed);
            SendLeftClicksAt(overlay.OnBorder(3), 2);
        },
        [&] { return overlay.m_mosaicShown; },
        [&] {
            pixels = overlay.Pixels();
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(sized) << "the window does not take a client area of " << wanted.cx << " x " << wanted.cy;
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(mosaic, false);
    EXPECT_TRUE(labelShown);
    EXPECT_EQ(overlay.m_sounds, std::vector<UINT>{MB_ICONWARNING}) << "a warning as at any failed capture";
    ASSERT_TRUE(resized);
    EXPECT_TRUE(pixels == ScrambledFromSeed(Crop(beneath, client)))
        << "the buffer does not hold the scrambled screen under the client area";
}

INSTANTIATE_TEST_SUITE_P(ClientSizes, PaneWithNoInside,
                         testing::Values(SizeCase{"NoWidth", 0, kAsMade}, SizeCase{"NoHeight", kAsMade, 0},
                                         SizeCase{"Neither", 0, 0}),
                         CaseName{});

struct FailureCase {
    const char* name;
    // Breaks one step of the capture by swapping a handle of the frame surface for one that
    // fails; gives back what it took, to be put back before the window closes.
    std::function<HGDIOBJ(COverlayProbe&)> breakIt;
    std::function<void(COverlayProbe&, HGDIOBJ)> mend;

    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class FailedCapture : public testing::TestWithParam<FailureCase> {};

// An unscrambled or stale picture must never be shown as the mosaic, nor a pane left wholly
// see-through: whatever step fails, the frame comes back and the user hears a warning.
TEST_P(FailedCapture, LeavesTheWindowInFrameModeWithItsLineAndLabelAndSoundsAWarning)
{
    const FailureCase& c = GetParam();
    const Backdrop backdrop(Gradient);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    HGDIOBJ taken = nullptr;
    std::optional<bool> mosaic;
    bool labelShown = false;
    RECT client{};
    const auto lineAndInsideShown = [&] {
        client = overlay.ClientOnScreen();
        const int middleY = (client.top + client.bottom) / 2;
        const Picture row = ReadScreen(RECT{client.left, middleY, client.right, middleY + 1});
        RECT label;
        ::GetWindowRect(overlay.Label(), &label);
        const std::vector<std::uint32_t> text = ReadScreen(label).words;
        return row.At(0, 0) == OnScreen(kBorderColor) && row.At(row.width - 1, 0) == OnScreen(kBorderColor) &&
               row.At(row.width / 2, 0) == beneath.At((client.left + client.right) / 2, middleY) &&
               std::find(text.begin(), text.end(), OnScreen(kLabelTextColor)) != text.end();
    };
    ModalScript script(overlay, {
        lineAndInsideShown,
        [&] {
            taken = c.breakIt(overlay);
            ::SendMessageW(overlay.m_hWnd, WM_LBUTTONDBLCLK, 0, 0);
            mosaic = overlay.m_mosaicShown;
            labelShown = ::IsWindowVisible(overlay.Label());
        },
        lineAndInsideShown,
        [&] {
            c.mend(overlay, taken);
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    if (!script.Finished())
        c.mend(overlay, taken);
    EXPECT_TRUE(script.Finished()) << "the line, the label and the see-through inside did not come back";
    EXPECT_EQ(mosaic, false);
    EXPECT_TRUE(labelShown);
    EXPECT_EQ(overlay.m_sounds, std::vector<UINT>{MB_ICONWARNING});
}

// The copy of the screen replaced by one that fails in the given way.
FailureCase CopyThat(const char* name, std::function<bool()> copy)
{
    return {name,
            [copy](COverlayProbe& o) -> HGDIOBJ {
                o.m_copyInstead = copy;
                return nullptr;
            },
            [](COverlayProbe& o, HGDIOBJ) { o.m_copyInstead = nullptr; }};
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedCapture,
    testing::Values(
        FailureCase{"ScreenCopy",
                    [](COverlayProbe& o) -> HGDIOBJ {
                        const HDC kept = o.m_frameDC;
                        const HDC gone = ::CreateCompatibleDC(nullptr);
                        ::DeleteDC(gone);
                        o.m_frameDC = gone;
                        return kept;
                    },
                    [](COverlayProbe& o, HGDIOBJ kept) { o.m_frameDC = static_cast<HDC>(kept); }},
        // A bitmap of one pixel, which gives back fewer bytes than the picture has.
        FailureCase{"ReadingTheCopyBack",
                    [](COverlayProbe& o) -> HGDIOBJ {
                        const HBITMAP kept = o.m_frameBitmap;
                        o.m_frameBitmap = ::CreateBitmap(1, 1, 1, 32, nullptr);
                        return kept;
                    },
                    [](COverlayProbe& o, HGDIOBJ kept) {
                        ::DeleteObject(o.m_frameBitmap);
                        o.m_frameBitmap = static_cast<HBITMAP>(kept);
                    }},
        CopyThat("CopyThatFails", [] { return false; }),
        // As a DIB section that cannot be made for a large pane at another depth does.
        CopyThat("CopyThatThrows", []() -> bool { throw CResourceException(); })),
    CaseName{});

// What a copy of the screen shows when desktop composition has not yet shown what the
// double-click drew: the frame's line all round, or the mosaic shown before.
enum class StillShown { Frame, Mosaic };
constexpr int kEveryTime = 100;

struct StaleCase {
    const char* name;
    bool inMosaicMode;  // the double-click comes in mosaic mode, after a first one
    StillShown shown;
    int staleCopies;  // how many copies in a row still show it
    // The copies the capture makes: a composition that lags by up to three compositions still
    // gives a fresh picture, and one that never catches up costs no more than four copies.
    int copiesMade;

    friend void PrintTo(const StaleCase& c, std::ostream* out) { *out << c.name; }
};

void DrawLine(HDC target, int width, int height)
{
    const HBRUSH line = ::CreateSolidBrush(kBorderColor);
    const RECT all{0, 0, width, height};
    ::FrameRect(target, &all, line);
    ::DeleteObject(line);
}

Picture WithLine(Picture picture)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1)
                picture.words[static_cast<std::size_t>(y) * picture.width + x] = OnScreen(kBorderColor);
    return picture;
}

class StaleCopy : public testing::TestWithParam<StaleCase> {};

TEST_P(StaleCopy, IsMadeAgainAfterAWaitAtMostThreeTimesAndTheLastCopyMadeIsScrambled)
{
    const StaleCase& c = GetParam();
    const Backdrop backdrop(Gradient);
    const Picture beneath = ReadWholeScreen();
    COverlayProbe overlay;
    RECT client{};
    Picture previous;
    std::vector<std::uint32_t> pixels;
    int copies = 0;
    int waits = 0;
    std::vector<ModalScript::Step> steps{[&] {
        client = overlay.ClientOnScreen();
        SeedRandom(kSeed);
    }};
    if (c.inMosaicMode) {
        steps.push_back([&] { SendLeftClicksAt(overlay.OnBorder(0), 2); });
        steps.push_back([&] { return overlay.m_mosaicShown; });
    }
    steps.push_back([&] {
        if (c.inMosaicMode)
            previous = {overlay.m_bufferWidth, overlay.m_bufferHeight, overlay.Pixels()};
        if (c.shown == StillShown::Frame)
            overlay.m_paneStillShown = DrawLine;
        else
            overlay.m_paneStillShown = [&](HDC target, int, int) { DrawPixels(target, previous); };
        overlay.m_staleCopiesLeft = c.staleCopies;
        overlay.m_copies = overlay.m_waits = 0;
        SendLeftClicksAt(overlay.OnBorder(4), 2);
    });
    steps.push_back([&] { return overlay.m_mosaicShown && overlay.m_copies > 0; });
    steps.push_back([&] {
        copies = overlay.m_copies;
        waits = overlay.m_waits;
        pixels = overlay.Pixels();
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    ModalScript script(overlay, steps);
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(copies, c.copiesMade);
    EXPECT_EQ(waits, c.copiesMade) << "one wait before the first copy and one before each copy made again";
    const Picture under = Crop(beneath, client);
    const Picture taken = c.staleCopies < c.copiesMade   ? under
                          : c.shown == StillShown::Frame ? WithLine(under)
                                                         : previous;
    RandomSource random(kSeed);
    if (c.inMosaicMode)
        Scrambled(under, random);  // the first mosaic
    EXPECT_TRUE(pixels == Scrambled(taken, random)) << "the mosaic is not the scramble of the last copy made";
}

INSTANTIATE_TEST_SUITE_P(
    Copies, StaleCopy,
    testing::Values(StaleCase{"FreshAtOnce", false, StillShown::Frame, 0, 1},
                    StaleCase{"FrameStillShownOnce", false, StillShown::Frame, 1, 2},
                    StaleCase{"FrameStillShownTwice", false, StillShown::Frame, 2, 3},
                    StaleCase{"FrameStillShownThrice", false, StillShown::Frame, 3, 4},
                    StaleCase{"FrameStillShownEveryTime", false, StillShown::Frame, kEveryTime, 4},
                    StaleCase{"FreshAtOnceInMosaicMode", true, StillShown::Mosaic, 0, 1},
                    StaleCase{"OldMosaicStillShownOnce", true, StillShown::Mosaic, 1, 2},
                    StaleCase{"OldMosaicStillShownThrice", true, StillShown::Mosaic, 3, 4},
                    StaleCase{"OldMosaicStillShownEveryTime", true, StillShown::Mosaic, kEveryTime, 4}),
    CaseName{});

struct QuickWaitCase {
    const char* name;
    std::function<void()> wait;  // the wait for drawing to reach the screen

    friend void PrintTo(const QuickWaitCase& c, std::ostream* out) { *out << c.name; }
};

class StaleCopyAfterAQuickWait : public testing::TestWithParam<QuickWaitCase> {};

// DwmFlush waits for DirectX work, not for GDI drawing, and older systems have none: a copy
// made again at once would find the same composed picture. The system's own clock and sleep
// time the copies; composition stands in for a display of 50 Hz, whose period is 20 ms.
TEST_P(StaleCopyAfterAQuickWait, IsMadeAgainNoSoonerThanOneRefreshPeriodLaterAndTheCopyIsTaken)
{
    const Backdrop backdrop(Gradient);
    COverlayProbe overlay;
    const std::int64_t perSecond = CounterFrequency();
    std::vector<std::int64_t> copyTimes;
    std::optional<bool> labelShown;
    ModalScript script(overlay, {
        [&] {
            overlay.m_refreshTiming.getTimingInfo = CompositionAt(50, S_OK, perSecond);
            overlay.m_paneStillShown = DrawLine;
            overlay.m_staleCopiesLeft = kEveryTime;
            overlay.m_waitInstead = GetParam().wait;
            SendLeftClicksAt(overlay.OnBorder(), 2);
        },
        [&] { return overlay.m_mosaicShown && overlay.m_copies > 0; },
        [&] {
            copyTimes = overlay.m_copyTimes;
            labelShown = ::IsWindowVisible(overlay.Label()) != FALSE;
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished()) << "no mosaic was taken";

    EXPECT_EQ(labelShown, false);
    ASSERT_EQ(copyTimes.size(), 4u) << "a copy and three made again";
    const std::int64_t period = perSecond * 20 / 1000;  // 20 ms, in whole ticks
    for (std::size_t i = 1; i < copyTimes.size(); ++i) {
        const std::int64_t gap = copyTimes[i] - copyTimes[i - 1];
        EXPECT_GE(gap, period) << "copy " << i << " came " << gap * 1'000'000 / perSecond
                               << " microseconds after the one before, sooner than a refresh period of 20 ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, StaleCopyAfterAQuickWait,
                         testing::Values(QuickWaitCase{"ThatReturnsAtOnce", [] {}},
                                         QuickWaitCase{"OfASystemWithoutDwmFlush",
                                                       [] { DesktopComposition{}.FlushDrawing(); }}),
                         CaseName{});

struct DisplayCase {
    const char* name;
    UINT32 hertz;               // what desktop composition answers
    std::int64_t screenWaitMs;  // what the wait for the screen takes

    friend void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }
};

class StaleCopyOnADisplay : public testing::TestWithParam<DisplayCase> {};

// A copy made again follows the stale one by one refresh period of the display it is on, the
// wait for the screen counted in it (or by that wait alone, where it lasts longer): not by the
// wait and a whole period after it. The clock moves only when the capture sleeps or the wait
// for the screen says so, so this times nothing.
TEST_P(StaleCopyOnADisplay, IsMadeAgainOneRefreshPeriodOfThatDisplayAfterTheStaleOne)
{
    const DisplayCase& c = GetParam();
    const Backdrop backdrop(Gradient);
    COverlayProbe overlay;
    FakeRefreshClock clock;
    std::vector<std::int64_t> copyTimes;
    ModalScript script(overlay, {
        [&] {
            overlay.m_refreshTiming = clock.Timing(CompositionAt(c.hertz));
            overlay.m_waitInstead = [&] { clock.Pass(c.screenWaitMs); };
            overlay.m_paneStillShown = DrawLine;
            overlay.m_staleCopiesLeft = kEveryTime;
            SendLeftClicksAt(overlay.OnBorder(), 2);
        },
        [&] { return (overlay.m_mosaicShown && overlay.m_copies > 0) || clock.Failed(); },
        [&] {
            copyTimes = overlay.m_copyTimes;
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished()) << "no mosaic was taken";

    ASSERT_EQ(copyTimes.size(), 4u) << "a copy and three made again";
    const std::int64_t period = FakeRefreshClock::kTicksPerSecond / c.hertz;
    const std::int64_t longest = std::max(period, c.screenWaitMs * FakeRefreshClock::kTicksPerSecond / 1000) +
                                 FakeRefreshClock::kTicksPerSecond / 1000;  // a sleep is whole milliseconds
    for (std::size_t i = 1; i < copyTimes.size(); ++i) {
        const std::int64_t gap = copyTimes[i] - copyTimes[i - 1];
        EXPECT_GE(gap, period) << "copy " << i << " came sooner than a refresh period of " << period << " ticks";
        EXPECT_LE(gap, longest) << "copy " << i << " came " << gap << " ticks after the one before: more than "
                                << "the longer of the period and the wait for the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, StaleCopyOnADisplay,
                         testing::Values(DisplayCase{"FiftyHertz", 50, 5}, DisplayCase{"SixtyHertz", 60, 5},
                                         DisplayCase{"HundredFortyFourHertz", 144, 3},
                                         // As long as Wine's wait for the screen.
                                         DisplayCase{"ScreenWaitLongerThanAPeriod", 60, 50}),
                         CaseName{});

// A uniform area of the key colour comes through the scramble unchanged: shown as it is, it
// would be see-through in mosaic mode, showing the live screen and passing clicks through.
TEST(Mosaic, OverAnAreaOfTheKeyColourHasNoSeeThroughHoles)
{
    const Backdrop backdrop([](int, int) { return kColorKey; });
    COverlayProbe overlay;
    const std::uint32_t offKey = OnScreen(kColorKey ^ RGB(0, 0, 1));  // its lowest blue bit flipped
    RECT client{};
    Picture shown;
    std::optional<bool> mosaicAfterClick;
    const auto middle = [&] {
        client = overlay.ClientOnScreen();
        return POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    };
    ModalScript script(overlay, {
        [&] { SendLeftClicksAt(overlay.OnBorder(), 2); },
        [&] { return overlay.m_mosaicShown; },
        [&] {
            const POINT m = middle();
            return ReadScreen(RECT{m.x, m.y, m.x + 1, m.y + 1}).At(0, 0) == offKey;
        },
        [&] {
            shown = ReadScreen(client);
            SendLeftClicksAt(middle());  // reaches the overlay only where it is not see-through
        },
        [&] { return !overlay.m_mosaicShown; },
        [&] {
            mosaicAfterClick = overlay.m_mosaicShown;
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Finished()) << "the mosaic did not show one step off the key, or a click went through it";
    EXPECT_EQ(std::count(shown.words.begin(), shown.words.end(), offKey),
              static_cast<long>(shown.words.size()));
    EXPECT_EQ(mosaicAfterClick, false);
}

}  // namespace
