#include "platform/Wine.h"

#include "platform/Windows.h"

bool RunningUnderWine()
{
    static const bool underWine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return underWine;
}
