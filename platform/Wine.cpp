#include "platform/Wine.h"

#include "platform/Windows.h"

#include <cstdlib>

namespace {

// What ntdll's wine_get_version answers, null on Windows.
const char* WineVersion()
{
    using WineGetVersion = const char*(CDECL*)();
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    return found ? reinterpret_cast<WineGetVersion>(reinterpret_cast<void*>(found))() : nullptr;
}

int MajorOf(const char* wineVersion)
{
    return wineVersion ? std::atoi(wineVersion) : 0;
}

}  // namespace

bool RunningUnderWine()
{
    static const bool underWine = WineVersion() != nullptr;
    return underWine;
}

int WineMajorVersion()
{
    static const int major = MajorOf(WineVersion());
    return major;
}

bool WineKeepsHolesOfNarrowRepaints()
{
    static const bool keeps = WineKeepsHolesOfNarrowRepaints(WineVersion());
    return keeps;
}

bool WineKeepsHolesOfNarrowRepaints(const char* wineVersion)
{
    return MajorOf(wineVersion) >= 10;
}
