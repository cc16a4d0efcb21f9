#include "platform/framework/CWnd.h"

#include "platform/framework/CException.h"
#include "platform/framework/CWinApp.h"

#include <memory>
#include <unordered_map>

namespace {

struct ThreadWindows {
    std::unordered_map<HWND, CWnd*> attached;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    MSG current{};  // the message being dispatched, for Default
    int dispatchDepth = 0;
};

ThreadWindows& Windows()
{
    thread_local ThreadWindows windows;
    return windows;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_MESSAGE_WITH(WM_HELP, Void, &ThisClass::OnHelpRequest)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    if (m_superProc && m_hWnd) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
        Windows().attached.erase(m_hWnd);
    }
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    ThreadWindows& windows = Windows();
    if (auto found = windows.attached.find(hwnd); found != windows.attached.end())
        return found->second;
    std::unique_ptr<CWnd>& temporary = windows.temporary[hwnd];
    if (!temporary) {
        temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = hwnd;
    }
    return temporary.get();
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                                               reinterpret_cast<LPARAM>(icon)));
}

LRESULT CWnd::Default()
{
    const MSG& current = Windows().current;
    return ::CallWindowProcW(m_superProc, m_hWnd, current.message, current.wParam, current.lParam);
}

void CWnd::SubclassWindow(HWND hwnd)
{
    m_hWnd = hwnd;
    Windows().attached[hwnd] = this;
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WindowProc)));
}

LRESULT CALLBACK CWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ThreadWindows& windows = Windows();
    CWnd* wnd = windows.attached.at(hwnd);

    const MSG outer = windows.current;
    windows.current = MSG{hwnd, message, wParam, lParam, 0, {}};
    ++windows.dispatchDepth;

    const LRESULT result = wnd->Dispatch(message, wParam, lParam);

    if (message == WM_NCDESTROY) {
        windows.attached.erase(hwnd);
        wnd->m_hWnd = nullptr;
        wnd->m_superProc = nullptr;
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == wnd)
            app->m_pMainWnd = nullptr;
    }

    windows.current = outer;
    // Wrappers handed out while handling a message live until the outermost handler returns.
    if (--windows.dispatchDepth == 0)
        windows.temporary.clear();
    return result;
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    try {
        if (DispatchToMessageMap(message, wParam, lParam, result))
            return result;
        // A command the main window does not handle goes on to the application object.
        CWinApp* app = AfxGetApp();
        if (message == WM_COMMAND && app && app->m_pMainWnd == this &&
            app->DispatchToMessageMap(message, wParam, lParam, result))
            return result;
        return Default();
    } catch (...) {
        // The handler is abandoned and the program goes on: an exception that unwound through
        // user32 would end the program at once on i686. A paint that could not be done is not
        // asked for again, or the window would spin on it.
        wchar_t handler[48];
        ::wsprintfW(handler, L"the handler of message 0x%04X", message);
        TraceAbandoned(handler);
        if (message == WM_PAINT)
            ::ValidateRect(m_hWnd, nullptr);
        return 0;
    }
}

void CWnd::OnHelpRequest()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        app->m_pMainWnd->SendMessage(WM_COMMAND, ID_HELP);
}
