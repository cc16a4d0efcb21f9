#include "platform/framework/CWinApp.h"

// The process entry point belongs to the framework: it runs the application object.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return AfxWinMain();
}
