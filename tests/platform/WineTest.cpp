#include "platform/Wine.h"

#include "platform/Windows.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// Wine keeps its own settings under this key of every prefix; Windows has none there.
bool WineSettingsInTheRegistry()
{
    HKEY key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

TEST(RunningUnderWine, IsTrueUnderWineAndFalseOnWindows)
{
    EXPECT_EQ(RunningUnderWine(), WineSettingsInTheRegistry());
}

// Wine 8 is the oldest Wine the tests run under.
TEST(WineMajorVersion, IsZeroOnWindowsAndAtLeastEightUnderWine)
{
    if (RunningUnderWine())
        EXPECT_GE(WineMajorVersion(), 8);
    else
        EXPECT_EQ(WineMajorVersion(), 0);
}

struct RepaintCase {
    const char* name;
    const char* wineVersion;  // as ntdll's wine_get_version answers it; null on Windows
    bool mended;
};

class NarrowRepaints : public testing::TestWithParam<RepaintCase> {};

// The mend is for Wine 10's way of remaking the window's shape, which later Wines may keep;
// Windows and Wine 8 show every pixel drawn and never pay for it.
TEST_P(NarrowRepaints, AreMendedFromWine10OnAndNeverOnWindows)
{
    const RepaintCase& c = GetParam();
    EXPECT_EQ(WineKeepsHolesOfNarrowRepaints(c.wineVersion), c.mended);
}

INSTANTIATE_TEST_SUITE_P(Systems, NarrowRepaints,
                         testing::Values(RepaintCase{"Windows", nullptr, false},
                                         RepaintCase{"Wine8", "8.0", false},
                                         RepaintCase{"Wine8PointRelease", "8.0.2", false},
                                         RepaintCase{"Wine9Development", "9.22", false},
                                         RepaintCase{"Wine10", "10.0", true},
                                         RepaintCase{"Wine10ReleaseCandidate", "10.0-rc1", true},
                                         RepaintCase{"Wine11", "11.0", true}),
                         CaseName{});

// The program's own answer is the one for the system it runs on, found as Windows programs
// tell Wine apart: by the export.
TEST(NarrowRepaints, AreMendedAsTheSystemsOwnVersionAsks)
{
    using WineGetVersion = const char*(CDECL*)();
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    const char* version = found ? reinterpret_cast<WineGetVersion>(reinterpret_cast<void*>(found))() : nullptr;
    EXPECT_EQ(WineKeepsHolesOfNarrowRepaints(), WineKeepsHolesOfNarrowRepaints(version))
        << "under " << (version ? version : "Windows");
}

}  // namespace
