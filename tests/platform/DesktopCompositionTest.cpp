#include "platform/DesktopComposition.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct AttributeCall {
    HWND window;
    DWORD attribute;
    DWORD value;
    DWORD size;
};

std::vector<AttributeCall> g_calls;
HRESULT g_answer = S_OK;

HRESULT WINAPI NoteAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    g_calls.push_back({window, attribute, *static_cast<const DWORD*>(value), size});
    return g_answer;
}

struct WindowsCase {
    const char* name;
    HRESULT answer;  // what this Windows answers to each attribute

    friend void PrintTo(const WindowsCase& c, std::ostream* out) { *out << c.name; }
};

class SquareCornersWithoutBorder : public testing::TestWithParam<WindowsCase> {};

// Windows 11 rounds the corners of a window with a sizing border and draws a border of its own
// around it; Windows 10 knows neither attribute. No Wine does either, so the system's own call
// is stood in for here.
TEST_P(SquareCornersWithoutBorder, AsksForBothWhateverTheFirstAnswerIs)
{
    g_calls.clear();
    g_answer = GetParam().answer;
    DesktopComposition composition;
    composition.setWindowAttribute = &NoteAttribute;
    const HWND window = reinterpret_cast<HWND>(0x1234);

    composition.KeepSquareCornersWithoutBorder(window);

    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].window, window);
    EXPECT_EQ(g_calls[0].attribute, 33u) << "DWMWA_WINDOW_CORNER_PREFERENCE";
    EXPECT_EQ(g_calls[0].value, 1u) << "DWMWCP_DONOTROUND";
    EXPECT_EQ(g_calls[0].size, 4u);
    EXPECT_EQ(g_calls[1].window, window);
    EXPECT_EQ(g_calls[1].attribute, 34u) << "DWMWA_BORDER_COLOR";
    EXPECT_EQ(g_calls[1].value, 0xFFFFFFFEu) << "DWMWA_COLOR_NONE";
    EXPECT_EQ(g_calls[1].size, 4u);
}

INSTANTIATE_TEST_SUITE_P(Windows, SquareCornersWithoutBorder,
                         testing::Values(WindowsCase{"Windows11", S_OK}, WindowsCase{"Windows10", E_INVALIDARG}),
                         CaseName{});

TEST(SquareCornersWithoutBorder, AsksNothingWhereThereIsNoDesktopComposition)
{
    DesktopComposition{}.KeepSquareCornersWithoutBorder(reinterpret_cast<HWND>(0x1234));
}

std::vector<std::string> g_flushes;

BOOL WINAPI NoteGdiFlush()
{
    g_flushes.push_back("GdiFlush");
    return TRUE;
}

HRESULT WINAPI NoteDwmFlush()
{
    g_flushes.push_back("DwmFlush");
    return S_OK;
}

// A double-click's cleared frame may still sit in GDI's batch when the wait for the screen
// begins; DwmFlush does not look there, so the composition it waits for would miss it. Wine
// never takes this path (it has no such batch to see), so the calls are stood in for.
TEST(FlushDrawing, EmptiesGdisBatchBeforeWaitingForComposition)
{
    g_flushes.clear();
    DesktopComposition composition;
    composition.gdiFlush = &NoteGdiFlush;
    composition.flush = &NoteDwmFlush;

    composition.FlushDrawing();

    EXPECT_EQ(g_flushes, (std::vector<std::string>{"GdiFlush", "DwmFlush"}));
}

TEST(FlushDrawing, EmptiesGdisBatchWhereThereIsNoDesktopComposition)
{
    g_flushes.clear();
    DesktopComposition composition;
    composition.gdiFlush = &NoteGdiFlush;

    composition.FlushDrawing();

    EXPECT_EQ(g_flushes, std::vector<std::string>{"GdiFlush"});
}

// Every Windows since Vista has the call, and so has Wine.
TEST(DesktopComposition, FindsTheCallThatSetsAWindowsAttribute)
{
    EXPECT_NE(DesktopComposition::OfThisSystem().setWindowAttribute, nullptr);
}

}  // namespace
