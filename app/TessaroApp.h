#pragma once

#include "platform/framework/CWinApp.h"

// The application: one modal run of the overlay, then the end of the process.
class CTessaroApp : public CWinApp {
public:
    ~CTessaroApp() override = default;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CTessaroApp g_app;
