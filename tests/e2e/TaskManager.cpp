// Does for the overlay window what the task bar and the Task Manager do on a Windows desktop,
// which the virtual display lacks:
//   task-manager minimize | restore   as the task bar's button does (the overlay's system
//                                     menu offers no Minimize)
//   task-manager gdi-objects          prints how many GDI objects the overlay's process holds;
//                                     ends with status 3 when the system does not tell
#include "platform/Windows.h"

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

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const auto is = [&](const wchar_t* command) { return argc == 2 && std::wcscmp(argv[1], command) == 0; };
    if (!is(L"minimize") && !is(L"restore") && !is(L"gdi-objects")) {
        std::fwprintf(stderr, L"usage: task-manager minimize|restore|gdi-objects\n");
        return 2;
    }
    const HWND window = ::FindWindowW(nullptr, kOverlayTitle);
    if (!window) {
        std::fwprintf(stderr, L"task-manager: the overlay's window is not open\n");
        return 1;
    }
    if (is(L"gdi-objects"))
        return PrintGdiObjects(window);
    // The button sends the window the command its system menu would, so the window's own
    // handling of it runs.
    ::PostMessageW(window, WM_SYSCOMMAND, is(L"minimize") ? SC_MINIMIZE : SC_RESTORE, 0);
    return 0;
}
