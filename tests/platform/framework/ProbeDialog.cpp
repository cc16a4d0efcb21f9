#include "tests/platform/framework/ProbeDialog.h"

BEGIN_MESSAGE_MAP(CProbeDialog, CDialogEx)
    ON_COMMAND(IDOK, &ThisClass::OnOkCommand)
    ON_COMMAND(IDCANCEL, &ThisClass::OnCancelCommand)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CProbeDialog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_log.push_back("OnInitDialog");
    RECT client;
    GetClientRect(&client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    m_clientAtInit = {client.right, client.bottom};
    GetWindowRect(&m_windowAtInit);
    return TRUE;
}

MONITORINFO CProbeDialog::MonitorInfo(HMONITOR monitor) const
{
    MONITORINFO info = CDialogEx::MonitorInfo(monitor);
    info.rcWork = {info.rcMonitor.left + m_taskBars.left, info.rcMonitor.top + m_taskBars.top,
                   info.rcMonitor.right - m_taskBars.right, info.rcMonitor.bottom - m_taskBars.bottom};
    return info;
}

void CProbeDialog::OnSize(UINT, int cx, int cy)
{
    Default();
    // Negative only until the first size is stored, so later ones do not replace it.
    if (m_firstSize.cx < 0)
        m_firstSize = {cx, cy};
    m_log.push_back("OnSize");
}

void CProbeDialog::OnOkCommand()
{
    m_log.push_back("OnOK");
    OnOK();
}

void CProbeDialog::OnCancelCommand()
{
    m_log.push_back("OnCancel");
    OnCancel();
}

void CProbeDialog::OnDestroy()
{
    CDialogEx::OnDestroy();
    m_log.push_back("OnDestroy");
}
