#include "platform/SystemLibrary.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const HMODULE kLoaded = reinterpret_cast<HMODULE>(0x10000);

// A Windows of one of the kinds below, as the loader's two calls see it.
struct SystemCase {
    const char* name;
    DWORD errorOfTheFlag;      // 0 where the search flag is taken
    const wchar_t* folder;     // the system folder; null where it cannot be told
    bool libraryInTheFolder;   // a load by full path finds it
    std::vector<std::pair<std::wstring, DWORD>> loads;  // the loads expected, name and flags
    bool loaded;

    friend void PrintTo(const SystemCase& c, std::ostream* out) { *out << c.name; }
};

const SystemCase* g_system = nullptr;
std::vector<std::pair<std::wstring, DWORD>> g_loads;

HMODULE WINAPI Load(LPCWSTR name, HANDLE, DWORD flags)
{
    g_loads.emplace_back(name, flags);
    if (flags & LOAD_LIBRARY_SEARCH_SYSTEM32) {
        ::SetLastError(g_system->errorOfTheFlag);
        return g_system->errorOfTheFlag ? nullptr : kLoaded;
    }
    ::SetLastError(g_system->libraryInTheFolder ? 0 : ERROR_MOD_NOT_FOUND);
    return g_system->libraryInTheFolder ? kLoaded : nullptr;
}

UINT WINAPI SystemDirectory(LPWSTR buffer, UINT size)
{
    if (!g_system->folder)
        return 0;
    const std::wstring folder = g_system->folder;
    if (folder.size() >= size)
        return static_cast<UINT>(folder.size() + 1);
    folder.copy(buffer, folder.size());
    buffer[folder.size()] = L'\0';
    return static_cast<UINT>(folder.size());
}

class SystemLibrary : public testing::TestWithParam<SystemCase> {};

TEST_P(SystemLibrary, IsLoadedFromTheSystemFolderOnlyAndByFullPathWhereTheSearchFlagIsRefused)
{
    const SystemCase& c = GetParam();
    g_system = &c;
    g_loads.clear();
    LibraryCalls calls;
    calls.loadLibraryEx = &Load;
    calls.getSystemDirectory = &SystemDirectory;

    const HMODULE library = LoadSystemLibrary(L"dwmapi.dll", calls);

    EXPECT_EQ(library, c.loaded ? kLoaded : nullptr);
    ASSERT_EQ(g_loads.size(), c.loads.size());
    for (std::size_t i = 0; i < c.loads.size(); ++i) {
        EXPECT_EQ(g_loads[i].first, c.loads[i].first) << "load " << i;
        EXPECT_EQ(g_loads[i].second, c.loads[i].second) << "load " << i;
    }
}

const std::pair<std::wstring, DWORD> kSearchingTheSystemFolder{L"dwmapi.dll", LOAD_LIBRARY_SEARCH_SYSTEM32};
const std::pair<std::wstring, DWORD> kByFullPath{L"C:\\Windows\\system32\\dwmapi.dll", LOAD_WITH_ALTERED_SEARCH_PATH};
const wchar_t* const kFolder = L"C:\\Windows\\system32";

INSTANTIATE_TEST_SUITE_P(
    Systems, SystemLibrary,
    testing::Values(
        SystemCase{"TakesTheFlag", 0, kFolder, true, {kSearchingTheSystemFolder}, true},
        // Windows 7 without update KB2533623.
        SystemCase{"RefusesTheFlag", ERROR_INVALID_PARAMETER, kFolder, true, {kSearchingTheSystemFolder, kByFullPath},
                   true},
        SystemCase{"RefusesTheFlagAndHasNoSuchLibrary", ERROR_INVALID_PARAMETER, kFolder, false,
                   {kSearchingTheSystemFolder, kByFullPath}, false},
        SystemCase{"RefusesTheFlagAndCannotTellItsFolder", ERROR_INVALID_PARAMETER, nullptr, true,
                   {kSearchingTheSystemFolder}, false},
        SystemCase{"RefusesTheFlagWithAFolderLongerThanAPath", ERROR_INVALID_PARAMETER,
                   L"C:\\Windows\\a-folder-name-that-goes-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-"
                   L"and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-"
                   L"and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on",
                   true, {kSearchingTheSystemFolder}, false},
        // Takes the flag and has no such library: nothing else is tried, least of all the
        // program's own folder.
        SystemCase{"HasNoSuchLibrary", ERROR_MOD_NOT_FOUND, kFolder, true, {kSearchingTheSystemFolder}, false}),
    CaseName{});

TEST(SystemLibrary, IsTheOneThatTheProcessThenHasLoaded)
{
    const HMODULE library = LoadSystemLibrary(L"dwmapi.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library, ::GetModuleHandleW(L"dwmapi.dll"));
}

}  // namespace
