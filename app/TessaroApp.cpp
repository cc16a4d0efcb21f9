#include "app/TessaroApp.h"

#include "overlay/TessaroDlg.h"

BEGIN_MESSAGE_MAP(CTessaroApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CTessaroApp g_app;

BOOL CTessaroApp::InitInstance()
{
    CWinApp::InitInstance();

    CTessaroDlg dialog;
    m_pMainWnd = &dialog;
    // Ending with Enter, Escape or the close command, or failing to open at all, are alike.
    dialog.DoModal();
    return FALSE;
}
