// Does for the overlay window what the task bar and the Task Manager do on a Windows desktop,
// which the virtual display lacks:
//   task-manager minimize | restore   as the task bar's button does (the overlay's system
//                                     menu offers no Minimize)
//   task-manager gdi-objects          prints how many GDI objects the overlay's process holds;
//                                     ends with status 3 when the system does not tell
//   task-manager layout               prints what the system reports of the overlay and the
//                                     screen: the system DPI, the virtual screen and the monitors,
//                                     the client area and the label, in screen coordinates
//   task-manager answer               waits until each overlay's thread has answered a message
//   task-manager move                 starts a keyboard Move, as the system menu's Move does
//   task-manager moving               prints 1 while the overlay's thread runs a Move or a
//                                     change of size, else 0
#include "platform/Windows.h"
#include "res/resource.h"

#include <cstdio>
#include <cwchar>

namespace {

constexpr const wchar_t* kOverlayTitle = L"모자이크 처리 프로그램";

int PrintGdiObjects(HWND window)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (!process) {
        std::fwprintf(stderr, L"task-manager: cannot open process %lu\n", processId);
        return 1;
    }
    const DWORD objects = ::GetGuiResources(process, GR_GDIOBJECTS);
    ::CloseHandle(process);
    // A process with a window holds GDI objects: none means the count is not kept.
    if (objects == 0)
        return 3;
    std::printf("%lu\n", objects);
    return 0;
}

void PrintRect(const char* name, const RECT& rect)
{
    std::printf("%s %ld %ld %ld %ld\n", name, rect.left, rect.top, rect.right, rect.bottom);
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, RECT*, LPARAM)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(monitor, &info);
    PrintRect(info.dwFlags & MONITORINFOF_PRIMARY ? "primary-monitor" : "monitor", info.rcMonitor);
    return TRUE;
}

// A sent message is handled between the messages of a window's thread: once it is answered, the
// message the thread was handling when it came has been handled. With two overlays open, each
// answers.
int AnswerEach()
{
    for (HWND overlay = nullptr; (overlay = ::FindWindowExW(nullptr, overlay, nullptr, kOverlayTitle));) {
        DWORD_PTR result = 0;
        if (!::SendMessageTimeoutW(overlay, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) {
            std::fwprintf(stderr, L"task-manager: the overlay's window did not answer in 10 s\n");
            return 1;
        }
    }
    return 0;
}

int PrintLayout(HWND window)
{
    // Aware of the system DPI, as the overlay is, so both see the same coordinates.
    ::SetProcessDPIAware();
    const HDC screen = ::GetDC(nullptr);
    std::printf("dpi %d\n", ::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    PrintRect("virtual-screen", RECT{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                     top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)});
    ::EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);

    RECT client{};
    ::GetClientRect(window, &client);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    PrintRect("client", client);
    RECT label{};
    ::GetWindowRect(::GetDlgItem(window, IDC_LABEL), &label);
    PrintRect("label", label);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const auto is = [&](const wchar_t* command) { return argc == 2 && std::wcscmp(argv[1], command) == 0; };
    if (!is(L"minimize") && !is(L"restore") && !is(L"gdi-objects") && !is(L"layout") && !is(L"answer") &&
        !is(L"move") && !is(L"moving")) {
        std::fwprintf(stderr, L"usage: task-manager minimize|restore|gdi-objects|layout|answer|move|moving\n");
        return 2;
    }
    const HWND window = ::FindWindowW(nullptr, kOverlayTitle);
    if (!window) {
        std::fwprintf(stderr, L"task-manager: the overlay's window is not open\n");
        return 1;
    }
    if (is(L"gdi-objects"))
        return PrintGdiObjects(window);
    if (is(L"layout"))
        return PrintLayout(window);
    if (is(L"answer"))
        return AnswerEach();
    if (is(L"moving")) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
        std::printf("%d\n", (info.flags & GUI_INMOVESIZE) != 0);
        return 0;
    }
    // The button, or the menu's item, sends the window the command its system menu would, so
    // the window's own handling of it runs.
    const WPARAM command = is(L"move") ? SC_MOVE : is(L"minimize") ? SC_MINIMIZE : SC_RESTORE;
    ::PostMessageW(window, WM_SYSCOMMAND, command, 0);
    return 0;
}
