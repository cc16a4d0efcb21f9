#include "overlay/TessaroDlg.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr COLORREF kUntouched = RGB(10, 20, 30);
constexpr COLORREF kLine = RGB(0, 100, 0);
constexpr COLORREF kFill = kColorKey;

// A display bitmap in a memory device context, filled with one colour, whose pixels can be
// read back as words.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background) : m_width(width), m_height(height)
    {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_original = SelectObject(m_dc, m_bitmap);
        FillWith(m_dc, {0, 0, width, height}, background);
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_original);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }

    std::vector<std::uint32_t> Words() const
    {
        std::vector<std::uint32_t> words(m_width * m_height);
        GetBitmapBits(m_bitmap, m_width * m_height * 4, words.data());
        return words;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_original;
};

// The frame as the overlay draws it: the stock DC brush and pen, coloured after they are
// selected, and one rectangle over the whole area.
void DrawOutline(HDC dc, int width, int height, COLORREF line, COLORREF fill)
{
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SelectObject(dc, GetStockObject(DC_PEN));
    SetDCBrushColor(dc, fill);
    SetDCPenColor(dc, line);
    Rectangle(dc, 0, 0, width, height);
}

struct SizeCase {
    const char* name;
    int width;
    int height;
};

class RectangleOutline : public testing::TestWithParam<SizeCase> {};

TEST_P(RectangleOutline, OnePixelLineOnTheOuterRowsAndColumnsAroundAFilledInside)
{
    const auto [name, width, height] = GetParam();
    // Two spare columns and rows show that nothing is drawn beyond the rectangle.
    const int canvasWidth = width + 2;
    Canvas canvas(canvasWidth, height + 2, kUntouched);

    DrawOutline(canvas.Dc(), width, height, kLine, kFill);

    const std::vector<std::uint32_t> words = canvas.Words();
    for (int y = 0; y < height + 2; ++y)
        for (int x = 0; x < canvasWidth; ++x) {
            COLORREF expected = kUntouched;
            if (x < width && y < height)
                expected = x == 0 || y == 0 || x == width - 1 || y == height - 1 ? kLine : kFill;
            ASSERT_EQ(words[y * canvasWidth + x], RgbWord(expected)) << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RectangleOutline,
                         testing::Values(SizeCase{"TwoByTwo", 2, 2}, SizeCase{"ThreeByThree", 3, 3},
                                         SizeCase{"Wide", 40, 5}, SizeCase{"Tall", 4, 30},
                                         SizeCase{"Window", 200, 140}),
                         CaseName{});

TEST(DcBrushAndPen, OutlineDrawnInAWindowShowsOnTheScreen)
{
    const RECT rect{150, 120, 350, 260};
    TestWindow window(rect, [](HDC dc, int width, int height) {
        DrawOutline(dc, width, height, kLine, kFill);
    });
    const struct {
        POINT point;
        COLORREF colour;
    } expected[] = {{Offset(rect, 0, 0), kLine},     {Offset(rect, 199, 0), kLine},
                    {Offset(rect, 0, 139), kLine},   {Offset(rect, 199, 139), kLine},
                    {Offset(rect, 100, 0), kLine},   {Offset(rect, 1, 1), kFill},
                    {Offset(rect, 198, 138), kFill}, {Centre(rect), kFill}};
    for (const auto& [point, colour] : expected)
        EXPECT_EQ(WaitForScreenPixel(point, colour), colour) << point.x << "," << point.y;
}

struct TextCase {
    const char* name;
    int mode;
    bool backgroundShows;
};

class TextBackground : public testing::TestWithParam<TextCase> {};

TEST_P(TextBackground, TransparentModeDrawsTheTextWithoutItsBackground)
{
    constexpr COLORREF kPaper = RGB(200, 200, 200);
    constexpr COLORREF kText = RGB(0, 188, 188);
    constexpr COLORREF kTextBackground = RGB(0, 0, 255);
    Canvas canvas(120, 40, kPaper);
    SetTextColor(canvas.Dc(), kText);
    SetBkColor(canvas.Dc(), kTextBackground);
    SetBkMode(canvas.Dc(), GetParam().mode);

    TextOutW(canvas.Dc(), 4, 4, L"History", 7);

    const std::vector<std::uint32_t> words = canvas.Words();
    EXPECT_GT(std::count(words.begin(), words.end(), RgbWord(kText)), 0) << "the text shows";
    EXPECT_EQ(std::count(words.begin(), words.end(), RgbWord(kTextBackground)) > 0,
              GetParam().backgroundShows);
}

INSTANTIATE_TEST_SUITE_P(Modes, TextBackground,
                         testing::Values(TextCase{"Transparent", TRANSPARENT, false},
                                         TextCase{"Opaque", OPAQUE, true}),
                         CaseName{});

TEST(DrawIcon, DrawsAnIconAtTheSystemIconSize)
{
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    ASSERT_GT(iconWidth, 0);
    ASSERT_GT(iconHeight, 0);
    constexpr int kAt = 10;
    const int size = iconWidth + iconHeight + 2 * kAt;
    Canvas canvas(size, size, kUntouched);

    EXPECT_TRUE(DrawIcon(canvas.Dc(), kAt, kAt, LoadIconW(nullptr, IDI_APPLICATION)));

    const std::vector<std::uint32_t> words = canvas.Words();
    RECT drawn{size, size, 0, 0};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (words[y * size + x] != RgbWord(kUntouched))
                drawn = {std::min<LONG>(drawn.left, x), std::min<LONG>(drawn.top, y),
                         std::max<LONG>(drawn.right, x + 1), std::max<LONG>(drawn.bottom, y + 1)};
    ASSERT_FALSE(IsRectEmpty(&drawn)) << "the icon shows";
    RECT allowed{kAt, kAt, kAt + iconWidth, kAt + iconHeight};
    RECT outside;
    EXPECT_FALSE(SubtractRect(&outside, &drawn, &allowed)) << "drawn beyond the icon size";
    EXPECT_GT(drawn.right - drawn.left, iconWidth / 2) << "drawn much smaller than the icon size";
}

}  // namespace
