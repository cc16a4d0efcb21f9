#pragma once

#include "platform/framework/CWnd.h"

// The application object: exactly one, global, registered with the framework when it is
// constructed; the framework's entry point finds it and runs it.
class CWinApp : public CCmdTarget {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    ~CWinApp() override;

    // False ends the program without the message loop of Run.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int Run();
    virtual int ExitInstance() { return 0; }

    // The standard help command's handler. The program ships no help file, so there is
    // nothing to open.
    void OnHelp() {}

    CWnd* m_pMainWnd = nullptr;  // cleared when that window is destroyed
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetResourceHandle();

// The framework's standard help command.
constexpr UINT ID_HELP = 0xE146;

// The framework's entry point, called by wWinMain.
int AfxWinMain();
