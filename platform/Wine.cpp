#include "platform/Wine.h"

#include "platform/Windows.h"

#include <cstdlib>

namespace {

const char* WineVersion()
{
    using WineGetVersion = const char*(CDECL*)();
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    return found ? reinterpret_cast<WineGetVersion>(reinterpret_cast<void*>(found))() : nullptr;
}

}  // namespace

bool RunningUnderWine()
{
    static const bool underWine = WineVersion() != nullptr;
    return underWine;
}

int WineMajorVersion()
{
    static const int major = [] {
        const char* version = WineVersion();
        return version ? std::atoi(version) : 0;
    }();
    return major;
}

bool WineKeepsHolesOfNarrowRepaints()
{
    return WineMajorVersion() == 10;
}
