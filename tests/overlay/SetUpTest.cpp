#include "tests/overlay/OverlayProbe.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Windows11Frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring TextOf(HWND window)
{
    wchar_t text[64] = {};
    ::GetWindowTextW(window, text, 64);
    return text;
}

TEST(SetUp, MakesTheWindowSeeThroughGivesItItsIconsTextsAndAFrameSurfaceOfTheClientSize)
{
    COverlayProbe overlay;
    HICON big = nullptr;
    HICON small = nullptr;
    LONG_PTR exStyle = 0;
    BOOL keyed = FALSE;
    COLORREF key = 0;
    BYTE alpha = 0xFF;
    DWORD flags = 0;
    std::wstring title;
    std::wstring label;
    bool labelVisible = false;
    bool labelPending = true;
    bool hasPixels = false;
    RECT client{};
    SIZE bitmap{};
    HGDIOBJ selected = nullptr;
    ModalScript script(overlay, {[&] {
        const HWND window = overlay.m_hWnd;
        big = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0));
        small = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
        exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
        keyed = ::GetLayeredWindowAttributes(window, &key, &alpha, &flags);
        title = TextOf(window);
        label = TextOf(overlay.Label());
        labelVisible = ::IsWindowVisible(overlay.Label());
        labelPending = overlay.m_labelPending;
        ::GetClientRect(window, &client);
        BITMAP header{};
        ::GetObjectW(overlay.m_frameBitmap, sizeof header, &header);
        bitmap = {header.bmWidth, header.bmHeight};
        selected = ::GetCurrentObject(overlay.m_frameDC, OBJ_BITMAP);
        hasPixels = overlay.m_pixels != nullptr;
        ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(big, overlay.m_appIcon);
    EXPECT_EQ(small, overlay.m_appIcon);
    EXPECT_TRUE(exStyle & WS_EX_LAYERED);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(key, kColorKey);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
    EXPECT_EQ(title, L"모자이크 처리 프로그램");
    EXPECT_EQ(label, L"History");
    EXPECT_TRUE(labelVisible);
    EXPECT_FALSE(labelPending) << "the first frame drawn shows the label";
    EXPECT_EQ(overlay.m_clientWidth, client.right);
    EXPECT_EQ(overlay.m_clientHeight, client.bottom);
    EXPECT_EQ(overlay.m_bufferWidth, client.right);
    EXPECT_EQ(overlay.m_bufferHeight, client.bottom);
    EXPECT_EQ(bitmap.cx, client.right);
    EXPECT_EQ(bitmap.cy, client.bottom);
    EXPECT_EQ(selected, overlay.m_frameBitmap);
    EXPECT_TRUE(hasPixels);
}

// Windows documents that every pixel of the key lets the mouse through; on the desktops users
// have, desktop composition lets presses through only a key whose red equals its blue. A frame
// in any other key would show what lies beneath and still take every press inside it, so
// nothing beneath could be used while the pane stands over it.
TEST(SetUp, GivesTheWindowAKeyThatLetsPressesThroughOnComposedDesktops)
{
    EXPECT_EQ(GetRValue(kColorKey), GetBValue(kColorKey));
    EXPECT_TRUE(ComposedDesktopPassesInput(kColorKey, kColorKey));
}

// The line the window draws is its edge: on Windows 11 rounded corners would cut it, and a
// border of the system's own would lie around it.
TEST(SetUp, AsksWindows11ForSquareCornersAndNoBorderBeforeTheWindowShows)
{
    ForgetFrameAttributes();
    COverlayProbe overlay;
    overlay.m_composition.setWindowAttribute = &SetWindowAttributeAsWindows11;
    HWND window = nullptr;
    ModalScript script(overlay, {[&] {
        window = overlay.m_hWnd;
        ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    const FrameAttributes asked = FrameAttributesOf(window);
    EXPECT_EQ(asked.cornerPreference, 1u) << "DWMWCP_DONOTROUND";
    EXPECT_EQ(asked.borderColor, 0xFFFFFFFEu) << "DWMWA_COLOR_NONE";
    EXPECT_FALSE(asked.askedOnceShown) << "the window showed with the system's corners and border first";
}

TEST(SetUp, LeavesAWindowThatIsLayeredAlreadyWithoutAColourKey)
{
    COverlayProbe overlay;
    overlay.m_layeredBeforeSetUp = true;
    LONG_PTR exStyle = 0;
    BOOL attributesSet = TRUE;
    ModalScript script(overlay, {[&] {
        exStyle = ::GetWindowLongPtrW(overlay.m_hWnd, GWL_EXSTYLE);
        attributesSet = ::GetLayeredWindowAttributes(overlay.m_hWnd, nullptr, nullptr, nullptr);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);

    EXPECT_TRUE(exStyle & WS_EX_LAYERED);
    EXPECT_FALSE(attributesSet) << "a colour key was set";
}

}  // namespace
