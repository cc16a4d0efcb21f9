#pragma once

#include "platform/framework/CWnd.h"

// A modal dialog made from a template resource of the program. DoModal makes the window,
// runs the dialog manager's modal loop (Enter becomes IDOK, Escape and the system's close
// command IDCANCEL) and returns the end code once the window is gone, or -1 when the
// window could not be made.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    INT_PTR DoModal();
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }

    // Runs once the window and its controls exist, before the window is first shown.
    // True lets the dialog manager choose the initial keyboard focus.
    virtual BOOL OnInitDialog() { return TRUE; }

    void OnOK() { EndDialog(IDOK); }
    void OnCancel() { EndDialog(IDCANCEL); }

protected:
    // GetMonitorInfoW's answer for `monitor`, virtual so that tests can stand in for a monitor
    // whose work area a task bar makes smaller than the monitor, which no Wine has.
    virtual MONITORINFO MonitorInfo(HMONITOR monitor) const;

    DECLARE_MESSAGE_MAP()

private:
    static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnInitDialogMessage();
    void CenterInWorkArea();

    UINT m_templateId;
    CWnd* m_parent;
    bool m_centerOnOpen = false;
};

// The extended dialog; the program uses none of its extras.
class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;
};
