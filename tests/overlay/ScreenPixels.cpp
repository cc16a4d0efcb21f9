// Pictures read from the screen and from device contexts, the scramble the overlay should
// show for one, and backdrop windows of known pictures.
#include "tests/overlay/ScreenPixels.h"

#include "imaging/ColorKey.h"
#include "imaging/ScramblePixels.h"
#include "overlay/TessaroDlg.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/PixelColors.h"

#include <cstdio>

namespace {

constexpr const wchar_t* kBackdropClass = L"TessaroTestBackdrop";

BITMAPINFO TopDown32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

Picture Crop(const Picture& picture, const RECT& area)
{
    Picture part;
    part.width = area.right - area.left;
    part.height = area.bottom - area.top;
    part.words.reserve(static_cast<std::size_t>(part.width) * part.height);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            part.words.push_back(picture.At(x, y));
    return part;
}

std::uint32_t OnScreen(COLORREF colour)
{
    const HDC screen = ::GetDC(nullptr);
    const COLORREF nearest = ::GetNearestColor(screen, colour);
    ::ReleaseDC(nullptr, screen);
    return WordOf(nearest);
}

Picture ReadPixels(HDC dc, const RECT& area)
{
    Picture picture;
    picture.width = area.right - area.left;
    picture.height = area.bottom - area.top;
    picture.words.resize(static_cast<std::size_t>(picture.width) * picture.height);
    BITMAPINFO info = TopDown32(picture.width, picture.height);
    void* bits = nullptr;
    const HBITMAP dib = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(memory, dib);
    ::BitBlt(memory, 0, 0, picture.width, picture.height, dc, area.left, area.top, SRCCOPY);
    ::GdiFlush();
    const auto* words = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < picture.words.size(); ++i)
        picture.words[i] = ColorOf(words[i]);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::DeleteObject(dib);
    return picture;
}

void DrawPixels(HDC dc, const Picture& picture)
{
    const BITMAPINFO info = TopDown32(picture.width, picture.height);
    ::SetDIBitsToDevice(dc, 0, 0, picture.width, picture.height, 0, 0, 0, picture.height, picture.words.data(),
                        &info, DIB_RGB_COLORS);
}

Picture ReadScreen(const RECT& area)
{
    const HDC screen = ::GetDC(nullptr);
    Picture picture = ReadPixels(screen, area);
    ::ReleaseDC(nullptr, screen);
    return picture;
}

Picture ReadWholeScreen()
{
    return ReadScreen(RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)});
}

std::vector<std::uint32_t> Scrambled(const Picture& picture, RandomSource& random)
{
    std::vector<std::uint32_t> words = picture.words;
    PixelBuffer buffer{words.data(), picture.width, picture.height};
    ScramblePixels(buffer, random);
    StepOffColorKey(buffer, WordOf(kColorKey));
    return ColorsOf(words);
}

COLORREF Gradient(int x, int y)
{
    return RGB((x * 5) & 0xFF, (y * 3) & 0xFF, ((2 * x + y) * 11) & 0xFF);
}

Backdrop::Backdrop(std::function<COLORREF(int, int)> colourAt)
    : m_colourAt(std::move(colourAt)), m_ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    m_thread = ::CreateThread(nullptr, 0, &Backdrop::ThreadProc, this, 0, nullptr);
    AwaitThread(m_ready, "the backdrop window to be on the screen");
}

Backdrop::~Backdrop()
{
    ::PostMessageW(m_window, WM_CLOSE, 0, 0);
    AwaitThread(m_thread, "the backdrop's thread to end");
    ::CloseHandle(m_thread);
    ::CloseHandle(m_ready);
}

// The wait pumps this thread's messages: once the backdrop window had taken the activation from
// a closed dialog of this thread, Wine 10's 32-bit side kept the backdrop's thread from getting
// its WM_CLOSE for as long as this thread looked at none of its own messages.
void Backdrop::AwaitThread(HANDLE signalled, const char* what) const
{
    if (WaitUntil([signalled] { return ::WaitForSingleObject(signalled, 0) == WAIT_OBJECT_0; }, what))
        return;
    // The thread may still use this object, which is not to outlive the test: the program
    // ends here, its failure written out.
    std::fflush(nullptr);
    ::TerminateProcess(::GetCurrentProcess(), 1);
}

DWORD WINAPI Backdrop::ThreadProc(void* backdrop)
{
    static_cast<Backdrop*>(backdrop)->Run();
    return 0;
}

void Backdrop::Run()
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    m_words.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m_words[static_cast<std::size_t>(y) * width + x] = WordOf(m_colourAt(x, y));

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Backdrop::WindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kBackdropClass;
    ::RegisterClassW(&windowClass);
    m_window = ::CreateWindowExW(WS_EX_NOACTIVATE, kBackdropClass, L"", WS_POPUP, 0, 0, width, height, nullptr,
                                 nullptr, windowClass.hInstance, nullptr);
    ::SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(m_window);
    // Once the queue is empty, what was painted has reached the screen.
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&message);
    ::SetEvent(m_ready);
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&message);
}

LRESULT CALLBACK Backdrop::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* backdrop = reinterpret_cast<Backdrop*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_PAINT && backdrop) {
        backdrop->Paint();
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_DESTROY)
        ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void Backdrop::Paint()
{
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_window, &paint);
    RECT client;
    ::GetClientRect(m_window, &client);
    BITMAPINFO info = TopDown32(client.right, client.bottom);
    ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(client.right), static_cast<DWORD>(client.bottom), 0, 0, 0,
                        static_cast<UINT>(client.bottom), m_words.data(), &info, DIB_RGB_COLORS);
    ::EndPaint(m_window, &paint);
}
