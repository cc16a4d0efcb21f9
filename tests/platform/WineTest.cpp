#include "platform/Wine.h"

#include "platform/Windows.h"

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

}  // namespace
