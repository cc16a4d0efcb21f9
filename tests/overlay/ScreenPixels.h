#pragma once

// Pictures read from the screen and from device contexts, the scramble the overlay should
// show for one, and backdrop windows of known pictures.

#include "imaging/RandomSource.h"
#include "platform/Windows.h"

#include <cstdint>
#include <functional>
#include <vector>

// A picture read back as 0x00RRGGBB words, row 0 at the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> words;

    std::uint32_t At(int x, int y) const { return words[static_cast<std::size_t>(y) * width + x]; }
};

// The part of a picture inside the rectangle (in the picture's coordinates).
Picture Crop(const Picture& picture, const RECT& area);

// What a device context holds in the rectangle, read through a 32-bit DIB.
Picture ReadPixels(HDC dc, const RECT& area);
// Draws the picture into a device context at (0, 0).
void DrawPixels(HDC dc, const Picture& picture);
// What is on the screen in the rectangle (screen coordinates), or on all of it.
Picture ReadScreen(const RECT& area);
Picture ReadWholeScreen();

// The words of a COLORREF (0x00BBGGRR) as a picture holds them (0x00RRGGBB).
constexpr std::uint32_t WordOf(COLORREF colour)
{
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// The colours of the picture scrambled with numbers from `random`, as the overlay scrambles its
// capture and shows it: no pixel of the colour key.
std::vector<std::uint32_t> Scrambled(const Picture& picture, RandomSource& random);

// A picture that differs from pixel to pixel, for a window beneath the overlay.
COLORREF Gradient(int x, int y);

// The word the screen shows for a colour, at the display's depth.
std::uint32_t OnScreen(COLORREF colour);

// A plain window that covers the screen beneath the overlay and shows a known picture:
// the colour of each screen pixel is given by `colourAt`. It lives on a thread of its own,
// as another program's window would, and is on the screen when the constructor returns.
class Backdrop {
public:
    explicit Backdrop(std::function<COLORREF(int x, int y)> colourAt);
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

private:
    static DWORD WINAPI ThreadProc(void* backdrop);
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    void Run();
    void Paint();
    // Waits for the handle of the backdrop's thread, or of its event, to be signalled.
    void AwaitThread(HANDLE signalled, const char* what) const;

    std::function<COLORREF(int, int)> m_colourAt;
    std::vector<std::uint32_t> m_words;
    HWND m_window = nullptr;
    HANDLE m_ready = nullptr;  // set once the window is on the screen
    HANDLE m_thread = nullptr;
};
