#include "platform/framework/CDialog.h"

#include "platform/framework/CException.h"
#include "platform/framework/CWinApp.h"

namespace {

thread_local CDialog* dialogBeingCreated = nullptr;

// The dialog manager places a window itself only when the template asks it to; otherwise a
// newly opened dialog at (0, 0) is centred.
bool TemplateLeavesPlacementToUs(const void* resource)
{
    const auto* words = static_cast<const WORD*>(resource);
    DWORD style;
    const short* position;
    if (words[1] == 0xFFFF) {  // DLGTEMPLATEEX: version, signature, help id, exstyle, style, count, x, y
        style = *reinterpret_cast<const DWORD*>(words + 6);
        position = reinterpret_cast<const short*>(words + 9);
    } else {  // DLGTEMPLATE: style, exstyle, count, x, y
        style = *reinterpret_cast<const DWORD*>(words);
        position = reinterpret_cast<const short*>(words + 5);
    }
    constexpr DWORD kPlacementStyles = DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN;
    return !(style & kPlacementStyles) && position[0] == 0 && position[1] == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE_WITH(WM_INITDIALOG, NoArgumentsWithResult, &ThisClass::OnInitDialogMessage)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

INT_PTR CDialog::DoModal()
{
    const HINSTANCE module = AfxGetResourceHandle();
    const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(m_templateId), MAKEINTRESOURCEW(5));
    const HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    const void* dialogTemplate = loaded ? ::LockResource(loaded) : nullptr;
    if (!dialogTemplate)
        return -1;
    m_centerOnOpen = TemplateLeavesPlacementToUs(dialogTemplate);

    // The hook attaches this object as the window is created, so that even the messages
    // that come before WM_INITDIALOG (the first WM_SIZE) go through the message map.
    dialogBeingCreated = this;
    const HHOOK hook = ::SetWindowsHookExW(WH_CBT, &CDialog::CreationHook, nullptr, ::GetCurrentThreadId());
    const INT_PTR result = ::DialogBoxIndirectParamW(module, static_cast<const DLGTEMPLATE*>(dialogTemplate),
                                                     m_parent ? m_parent->m_hWnd : nullptr,
                                                     &CDialog::DialogProc, 0);
    ::UnhookWindowsHookEx(hook);
    dialogBeingCreated = nullptr;
    return result;
}

LRESULT CALLBACK CDialog::CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && dialogBeingCreated) {
        const auto hwnd = reinterpret_cast<HWND>(wParam);
        wchar_t className[8] = {};
        ::GetClassNameW(hwnd, className, 8);
        if (lstrcmpW(className, L"#32770") == 0) {
            CDialog* dialog = dialogBeingCreated;
            dialogBeingCreated = nullptr;
            // Nothing may unwind through the dialog manager that runs this hook.
            try {
                dialog->SubclassWindow(hwnd);
            } catch (...) {
                TraceAbandoned(L"attaching the dialog to its window");
            }
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Everything is handled through the message map; the dialog manager's own default
// processing does the rest.
INT_PTR CALLBACK CDialog::DialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

LRESULT CDialog::OnInitDialogMessage()
{
    const BOOL result = OnInitDialog();
    if (m_centerOnOpen)
        CenterInWorkArea();
    return result;
}

MONITORINFO CDialog::MonitorInfo(HMONITOR monitor) const
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(monitor, &info);
    return info;
}

void CDialog::CenterInWorkArea()
{
    const MONITORINFO monitor = MonitorInfo(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY));
    RECT window;
    GetWindowRect(&window);
    const RECT& work = monitor.rcWork;
    const int x = work.left + ((work.right - work.left) - (window.right - window.left)) / 2;
    const int y = work.top + ((work.bottom - work.top) - (window.bottom - window.top)) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
