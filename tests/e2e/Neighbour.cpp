// A window of another program beside the overlay, and what the system says of the overlay,
// for the tests that drive Tessaro through its own window. It reads one command a line on its
// standard input and answers each with one line ("ok ..." or "error ..."):
//   open X Y W H R G B [activating]
//                        shows a borderless window of one colour, above every other window,
//                        without taking the focus (a click on it does not either); with
//                        `activating`, an ordinary window that a click activates and raises
//   move X Y             moves it
//   over | under         puts it just above or just below the overlay
//   close                closes it
//   topmost              whether the overlay is a topmost window (1 or 0)
//   foreground           the window rectangle of the overlay that is the foreground window, the
//                        one that keys go to; nothing where no overlay is (with two overlays
//                        open, the rectangle tells which)
//   above                whether the overlay stands above the window in the system's Z order,
//                        which may differ from what the X display shows (1 or 0)
//   overlay              the overlay's window rectangle, its label's rectangle (screen
//                        coordinates, left top right bottom), whether the label shows and
//                        whether the overlay holds the mouse capture
//   screen               the size of the screen as the system reports it, then the width of
//                        the corners of the sizing border and the largest size a window is
//                        sized to
//   quit                 ends the program
#include "platform/Windows.h"

#include <cstdio>
#include <cwchar>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr const wchar_t* kOverlayTitle = L"모자이크 처리 프로그램";
constexpr int kLabelId = 1000;
constexpr UINT kCommandMessage = WM_APP;

HWND g_window = nullptr;
bool g_activating = false;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEACTIVATE && !g_activating)
        return MA_NOACTIVATE;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void Answer(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string RectText(const RECT& rect)
{
    std::ostringstream text;
    text << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom;
    return text.str();
}

std::string Open(std::istringstream& in)
{
    int x, y, width, height, red, green, blue;
    if (!(in >> x >> y >> width >> height >> red >> green >> blue))
        return "error: open X Y W H R G B [activating]";
    std::string kind;
    in >> kind;
    g_activating = kind == "activating";
    if (g_window)
        ::DestroyWindow(g_window);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = ::CreateSolidBrush(RGB(red, green, blue));
    windowClass.lpszClassName = L"TessaroNeighbour";
    ::UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    ::RegisterClassW(&windowClass);
    g_window = ::CreateWindowExW(g_activating ? 0 : WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, windowClass.lpszClassName,
                                 L"Neighbour", WS_POPUP, x, y, width, height, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
    if (!g_window)
        return "error: no window";
    ::ShowWindow(g_window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(g_window);
    return "ok";
}

std::string Restack(HWND after)
{
    if (!g_window)
        return "error: no window open";
    ::SetWindowPos(g_window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return "ok";
}

std::string OverlayAbove()
{
    const HWND overlay = ::FindWindowW(nullptr, kOverlayTitle);
    if (!overlay || !g_window)
        return "error: the overlay's window and this one must both be open";
    for (HWND below = ::GetWindow(overlay, GW_HWNDNEXT); below; below = ::GetWindow(below, GW_HWNDNEXT)) {
        if (below == g_window)
            return "ok 1";
    }
    return "ok 0";
}

std::string Overlay()
{
    const HWND overlay = ::FindWindowW(nullptr, kOverlayTitle);
    if (!overlay)
        return "error: the overlay's window is not open";
    RECT window{}, label{};
    ::GetWindowRect(overlay, &window);
    const HWND labelWindow = ::GetDlgItem(overlay, kLabelId);
    ::GetWindowRect(labelWindow, &label);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(overlay, nullptr), &thread);
    return "ok " + RectText(window) + ' ' + RectText(label) + ' ' + (::IsWindowVisible(labelWindow) ? "1" : "0") +
           ' ' + (thread.hwndCapture == overlay ? "1" : "0");
}

// One command, run on the thread that owns the window.
std::string Run(const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "open")
        return Open(in);
    if (command == "move") {
        int x, y;
        if (!(in >> x >> y) || !g_window)
            return "error: move X Y, with a window open";
        ::SetWindowPos(g_window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return "ok";
    }
    if (command == "over")
        return Restack(HWND_TOP);
    if (command == "under") {
        const HWND overlay = ::FindWindowW(nullptr, kOverlayTitle);
        if (!overlay)
            return "error: the overlay's window is not open";
        // Wine lowers no window on the X display, it only raises: the overlay goes up instead.
        ::SetWindowPos(overlay, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return Restack(overlay);
    }
    if (command == "close") {
        if (g_window)
            ::DestroyWindow(g_window);
        g_window = nullptr;
        return "ok";
    }
    if (command == "overlay")
        return Overlay();
    if (command == "above")
        return OverlayAbove();
    if (command == "topmost") {
        const HWND overlay = ::FindWindowW(nullptr, kOverlayTitle);
        if (!overlay)
            return "error: the overlay's window is not open";
        return ::GetWindowLongW(overlay, GWL_EXSTYLE) & WS_EX_TOPMOST ? "ok 1" : "ok 0";
    }
    if (command == "foreground") {
        const HWND foreground = ::GetForegroundWindow();
        wchar_t title[64]{};  // left empty where there is no foreground window
        ::GetWindowTextW(foreground, title, static_cast<int>(std::size(title)));
        if (std::wcscmp(title, kOverlayTitle) != 0)
            return "ok";
        RECT window{};
        ::GetWindowRect(foreground, &window);
        return "ok " + RectText(window);
    }
    if (command == "screen") {
        std::string answer = "ok";
        for (const int metric : {SM_CXSCREEN, SM_CYSCREEN, SM_CXSIZE, SM_CYSIZE, SM_CXMAXTRACK, SM_CYMAXTRACK})
            answer += ' ' + std::to_string(::GetSystemMetrics(metric));
        return answer;
    }
    return "error: unknown command " + command;
}

}  // namespace

int wmain()
{
    // The tests give places in the screen's pixels. A program that does not declare itself
    // aware of the DPI has its coordinates scaled by the system at any scaling but 100 %, as
    // Windows does and Wine 10 does too (Wine 8 takes every program as aware).
    ::SetProcessDPIAware();
    // Commands come from a thread of their own, so that the window's thread keeps
    // answering its messages while no command comes.
    const DWORD mainThread = ::GetCurrentThreadId();
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
    std::thread reader([mainThread] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line == "quit")
                break;
            ::PostThreadMessageW(mainThread, kCommandMessage, 0,
                                 reinterpret_cast<LPARAM>(std::make_unique<std::string>(line).release()));
        }
        ::PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!message.hwnd && message.message == kCommandMessage) {
            const std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(message.lParam));
            Answer(Run(*line));
            continue;
        }
        ::DispatchMessageW(&message);
    }
    reader.join();
    if (g_window)
        ::DestroyWindow(g_window);
    return 0;
}
