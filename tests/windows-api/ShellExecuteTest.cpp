#include "platform/Wine.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChromeLog.h"
#include "tests/support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kAddress[] = L"https://example.com/history?tab=1&lang=ko#top";
constexpr wchar_t kAppPathsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\chrome.exe";

std::wstring FolderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring Variable(const wchar_t* name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::wstring CurrentDirectory()
{
    std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
    path.resize(GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data()));
    return path;
}

std::wstring Lower(std::wstring text)
{
    CharLowerW(text.data());
    return text;
}

bool ChromeIsRegistered(HKEY root)
{
    HKEY key;
    if (RegOpenKeyExW(root, kAppPathsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class ShellExecuteChrome : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_plantedFolder = std::wstring(temp) + L"tessaro-cwd-" + std::to_wstring(GetCurrentProcessId());

        wchar_t found[MAX_PATH];
        if (ChromeIsRegistered(HKEY_LOCAL_MACHINE) || ChromeIsRegistered(HKEY_CURRENT_USER) ||
            SearchPathW(nullptr, L"chrome.exe", nullptr, MAX_PATH, found, nullptr))
            GTEST_SKIP() << "a chrome.exe is installed here";
    }

    void TearDown() override
    {
        SetEnvironmentVariableW(L"PATH", m_path.c_str());
        SetCurrentDirectoryW(m_directory.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, kAppPathsKey);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kAppPathsKey);
        const std::wstring planted = m_plantedFolder + L"\\chrome.exe";
        // The stand-in may still be ending and hold its file for a moment.
        WaitUntil(
            [&] {
                return DeleteFileW(planted.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
                       GetLastError() == ERROR_PATH_NOT_FOUND;
            },
            "the planted stand-in to be deleted");
        RemoveDirectoryW(m_plantedFolder.c_str());
    }

public:
    // Ways for the search to find the stand-in.
    void PutStandInOnPath()
    {
        SetEnvironmentVariableW(L"PATH", (FolderOf(ChromeStandIn()) + L";" + m_path).c_str());
    }

    void RegisterInMachineAppPaths() { RegisterInAppPaths(HKEY_LOCAL_MACHINE); }
    void RegisterInUserAppPaths() { RegisterInAppPaths(HKEY_CURRENT_USER); }

    void RegisterInAppPaths(HKEY root)
    {
        const std::wstring path = ChromeStandIn();
        const LSTATUS status =
            RegSetKeyValueW(root, kAppPathsKey, nullptr, REG_SZ, path.c_str(),
                            static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
        if (status == ERROR_ACCESS_DENIED)
            GTEST_SKIP() << "writing the machine's App Paths needs an administrator";
        ASSERT_EQ(status, ERROR_SUCCESS);
    }

protected:
    // Copies the stand-in into a fresh folder and makes that the current directory.
    std::wstring PlantStandInInCurrentDirectory()
    {
        CreateDirectoryW(m_plantedFolder.c_str(), nullptr);
        const std::wstring planted = m_plantedFolder + L"\\chrome.exe";
        EXPECT_TRUE(CopyFileW(ChromeStandIn().c_str(), planted.c_str(), FALSE));
        EXPECT_TRUE(SetCurrentDirectoryW(m_plantedFolder.c_str()));
        return planted;
    }

    static INT_PTR OpenAddressInChrome()
    {
        return reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open", L"chrome.exe", kAddress, nullptr, SW_SHOW));
    }

    // The start is asynchronous: wait for the stand-in's note.
    std::optional<ChromeStart> WaitForStandIn() const
    {
        if (!PumpUntil([&] { return !m_chromeLog.Starts().empty(); }, 10000))
            return std::nullopt;
        return m_chromeLog.Starts().front();
    }

    ChromeLog m_chromeLog;
    std::wstring m_plantedFolder;
    std::wstring m_path = Variable(L"PATH");
    std::wstring m_directory = CurrentDirectory();
};

struct SearchCase {
    const char* name;
    void (ShellExecuteChrome::*place)();
    bool foundUnderWine;
};

class ChromeFoundBy : public ShellExecuteChrome, public testing::WithParamInterface<SearchCase> {};

TEST_P(ChromeFoundBy, BareNameStartsTheProgramWithTheAddress)
{
    const SearchCase& c = GetParam();
    (this->*c.place)();
    if (IsSkipped())
        return;

    const INT_PTR result = OpenAddressInChrome();
    // Wine differs: it looks in the machine's App Paths only, not the user's.
    if (RunningUnderWine() && !c.foundUnderWine) {
        EXPECT_EQ(result, SE_ERR_FNF);
        return;
    }
    EXPECT_GT(result, 32);
    const std::optional<ChromeStart> started = WaitForStandIn();
    ASSERT_TRUE(started) << "the stand-in did not start";
    EXPECT_EQ(Lower(started->program), Lower(ChromeStandIn()));
    EXPECT_EQ(started->Arguments(), std::vector<std::wstring>{kAddress})
        << "the address arrives as the only argument";
}

INSTANTIATE_TEST_SUITE_P(
    Search, ChromeFoundBy,
    testing::Values(SearchCase{"FolderOnPath", &ShellExecuteChrome::PutStandInOnPath, true},
                    SearchCase{"MachineAppPaths", &ShellExecuteChrome::RegisterInMachineAppPaths, true},
                    SearchCase{"UserAppPaths", &ShellExecuteChrome::RegisterInUserAppPaths, false}),
    CaseName{});

TEST_F(ShellExecuteChrome, ReturnsFileNotFoundWhenNoChromeIsFound)
{
    EXPECT_EQ(OpenAddressInChrome(), SE_ERR_FNF);
}

// A caller that opens the browser by its bare name has to keep a chrome.exe that someone
// put into its working directory from being started.
TEST_F(ShellExecuteChrome, BareNameStartsAChromeExeInTheCurrentDirectory)
{
    const std::wstring planted = PlantStandInInCurrentDirectory();

    EXPECT_GT(OpenAddressInChrome(), 32);
    const std::optional<ChromeStart> started = WaitForStandIn();
    ASSERT_TRUE(started) << "the planted stand-in did not start";
    EXPECT_EQ(Lower(started->program), Lower(planted));
}

}  // namespace
