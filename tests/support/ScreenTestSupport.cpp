#include "tests/support/ScreenTestSupport.h"

#include "platform/Wine.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

constexpr wchar_t kClassName[] = L"TessaroTestWindow";

void RegisterTestWindowClass(WNDPROC windowProc)
{
    static const ATOM atom = [windowProc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = windowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc);
    }();
    if (!atom)
        throw std::runtime_error("cannot register the test window class");
}

// Windows takes input through SendInput. Under Wine it goes through the X display, as a
// real mouse's would: Wine routes SendInput by window rectangles and ignores the colour key
// of a layered window, which X (through the window's shape) honours.
void SendMouse(DWORD flags, POINT point = {})
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    // Absolute coordinates run from 0 to 65535 across the primary screen; round up so that
    // the conversion back lands on the pixel asked for.
    const auto normalised = [](LONG pixel, int screenSize) {
        return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + screenSize - 1) / screenSize);
    };
    input.mi.dx = normalised(point.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = normalised(point.y, GetSystemMetrics(SM_CYSCREEN));
    SendInput(1, &input, sizeof(input));
}

// Starts xdotool on the X display Wine runs on; Wine starts a Unix program but gives no
// handle to wait on, so callers wait for the input's effect instead.
void RunXdotool(const std::wstring& arguments)
{
    std::wstring commandLine = L"Z:\\usr\\bin\\xdotool " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        if (process.hThread)
            CloseHandle(process.hThread);
        if (process.hProcess)
            CloseHandle(process.hProcess);
    }
}

bool LeftButtonDown()
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

}  // namespace

TestWindow::TestWindow(const RECT& screenRect, COLORREF fill, DWORD style, DWORD exStyle)
    : TestWindow(
          screenRect,
          [fill](HDC dc, int width, int height) { FillWith(dc, {0, 0, width, height}, fill); },
          style, exStyle)
{
}

TestWindow::TestWindow(const RECT& screenRect, Painter painter, DWORD style, DWORD exStyle)
    : m_painter(std::move(painter))
{
    RegisterTestWindowClass(WindowProc);
    m_window = CreateWindowExW(exStyle, kClassName, L"test", style, screenRect.left,
                               screenRect.top, screenRect.right - screenRect.left,
                               screenRect.bottom - screenRect.top, nullptr, nullptr,
                               GetModuleHandleW(nullptr), this);
    if (!m_window)
        throw std::runtime_error("cannot create a test window");
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
    PumpMessages();
}

TestWindow::~TestWindow()
{
    DestroyWindow(m_window);
    PumpMessages();
}

bool TestWindow::Received(UINT message) const
{
    return std::any_of(m_messages.begin(), m_messages.end(),
                       [message](const MSG& m) { return m.message == message; });
}

std::string TestWindow::Log() const
{
    std::ostringstream log;
    log << std::hex;
    for (const MSG& m : m_messages)
        log << " " << m.message;
    return log.str();
}

LRESULT CALLBACK TestWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TestWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);

    self->m_messages.push_back(MSG{window, message, wParam, lParam, 0, {}});
    if (self->m_handler)
        self->m_handler(window, message, wParam, lParam);

    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        self->m_painter(dc, client.right, client.bottom);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void FillWith(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void AddColourKey(HWND window, COLORREF key)
{
    const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    SetWindowLongW(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, key, 0, LWA_COLORKEY);
}

COLORREF PatternColour(int x, int y)
{
    return RGB(x & 0xFF, y & 0xFF, 0x80);
}

void PaintPattern(HDC dc, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixelV(dc, x, y, PatternColour(x, y));
}

std::uint32_t RgbWord(COLORREF colour)
{
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

COLORREF ScreenPixel(POINT point)
{
    // CAPTUREBLT takes layered windows in, as the user sees them.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP pixel = CreateCompatibleBitmap(screen, 1, 1);
    HGDIOBJ original = SelectObject(memory, pixel);
    BitBlt(memory, 0, 0, 1, 1, screen, point.x, point.y, SRCCOPY | CAPTUREBLT);
    const COLORREF colour = GetPixel(memory, 0, 0);
    SelectObject(memory, original);
    DeleteObject(pixel);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return colour;
}

COLORREF WaitForScreenPixel(POINT point, COLORREF expected)
{
    COLORREF seen = CLR_INVALID;
    PumpUntil([&] { return (seen = ScreenPixel(point)) == expected; });
    return seen;
}

bool MoveMouseTo(POINT point)
{
    if (RunningUnderWine())
        RunXdotool(L"mousemove " + std::to_wstring(point.x) + L" " + std::to_wstring(point.y));
    else
        SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, point);
    return PumpUntil([point] {
        POINT cursor{};
        return GetCursorPos(&cursor) && cursor.x == point.x && cursor.y == point.y;
    });
}

bool PressLeftButton()
{
    if (RunningUnderWine())
        RunXdotool(L"mousedown 1");
    else
        SendMouse(MOUSEEVENTF_LEFTDOWN);
    return PumpUntil(LeftButtonDown);
}

bool ReleaseLeftButton()
{
    if (RunningUnderWine())
        RunXdotool(L"mouseup 1");
    else
        SendMouse(MOUSEEVENTF_LEFTUP);
    return PumpUntil([] { return !LeftButtonDown(); });
}

bool ClickAt(POINT point)
{
    return MoveMouseTo(point) && PressLeftButton() && ReleaseLeftButton();
}

bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

void PrintTo(const RECT& rect, std::ostream* out)
{
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

POINT Centre(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT Offset(const RECT& rect, int dx, int dy)
{
    return {rect.left + dx, rect.top + dy};
}
