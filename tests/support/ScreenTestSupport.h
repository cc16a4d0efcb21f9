#pragma once

#include "platform/Windows.h"
#include "tests/support/BoundedWait.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Helpers for Windows-target tests that put real windows on the screen and look at it.

// A top-level window (borderless unless a style says otherwise) at a given place on the
// screen, its client area painted by a function or in one colour, that keeps a log of the
// messages it received.
class TestWindow {
public:
    using Painter = std::function<void(HDC dc, int width, int height)>;
    using Handler = std::function<void(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

    TestWindow(const RECT& screenRect, COLORREF fill, DWORD style = WS_POPUP, DWORD exStyle = 0);
    TestWindow(const RECT& screenRect, Painter painter, DWORD style = WS_POPUP, DWORD exStyle = 0);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return m_window; }

    // Runs on every message, before the window's default processing.
    void OnMessage(Handler handler) { m_handler = std::move(handler); }

    // The messages received so far, in order (hwnd, message, wParam, lParam; time and pt unset).
    const std::vector<MSG>& Messages() const { return m_messages; }
    bool Received(UINT message) const;
    // The received messages as hexadecimal numbers, for failure messages.
    std::string Log() const;
    void ClearMessages() { m_messages.clear(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    Painter m_painter;
    Handler m_handler;
    std::vector<MSG> m_messages;
};

// Fills a rectangle of a device context with one colour.
void FillWith(HDC dc, const RECT& rect, COLORREF colour);

// Makes a window layered, with every pixel of exactly the colour `key` see-through.
void AddColourKey(HWND window, COLORREF key);

// A picture in which every pixel of a 256 × 256 tile has a colour of its own, so that a
// copy shifted by one pixel shows; its blue is always 0x80, so it never holds the colour key.
COLORREF PatternColour(int x, int y);
void PaintPattern(HDC dc, int width, int height);

// A colour as a 32-bit pixel word of a display bitmap: 0x00RRGGBB.
std::uint32_t RgbWord(COLORREF colour);

// The colour the user sees at a screen point, layered windows included.
COLORREF ScreenPixel(POINT point);

// Pumps until the screen shows `expected` at `point`; returns the colour seen last.
COLORREF WaitForScreenPixel(POINT point, COLORREF expected);

// Real mouse input, as a user's mouse gives it. Each call pumps messages until the system
// has taken the input in (the cursor stands at the point, the button is down or up) and
// returns false if it never did.
bool MoveMouseTo(POINT point);
bool PressLeftButton();
bool ReleaseLeftButton();
bool ClickAt(POINT point);

// Rectangles compare and print by their four sides.
bool operator==(const RECT& a, const RECT& b);
void PrintTo(const RECT& rect, std::ostream* out);

// The centre of a rectangle, and a point offset from its top-left corner.
POINT Centre(const RECT& rect);
POINT Offset(const RECT& rect, int dx, int dy);

