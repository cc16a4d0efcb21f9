// OpenInChrome on its own: which registration of Chrome it trusts, and that it starts nothing
// it was not sure of. Where Chrome may lie at all is also checked through the label's click.
#include "platform/Browser.h"

#include "platform/Windows.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChromeLog.h"
#include "tests/support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t kAddress[] = L"https://tessaro.example.com/blog/history";
constexpr wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\chrome.exe";
constexpr DWORD kNoStartMs = 2000;  // how long a start that should not come is waited for

using Starts = std::vector<std::vector<std::wstring>>;

struct RegistrationCase {
    const char* name;
    DWORD type;
    // The registered value, made from the copy's folder; "%s" stands for it.
    const wchar_t* value;
    bool started;
};

class ChromeRegisteredForTheUser : public testing::TestWithParam<RegistrationCase> {
protected:
    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kAppPaths); }
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kAppPaths);
        ::SetEnvironmentVariableW(L"TESSARO_CHROME_FOLDER", nullptr);
        ::SetCurrentDirectoryW(m_directory.c_str());
    }

    static void Register(DWORD type, const std::wstring& value)
    {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kAppPaths, nullptr, type, value.c_str(),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    std::wstring m_directory = [] {
        wchar_t directory[MAX_PATH];
        return std::wstring(directory, ::GetCurrentDirectoryW(MAX_PATH, directory));
    }();
};

TEST_P(ChromeRegisteredForTheUser, IsStartedWithTheAddressOnlyWhenItNamesAnExistingFileByAnAbsolutePath)
{
    const RegistrationCase& c = GetParam();
    const ChromeLog log;
    const ChromeCopy chrome(L"registered");
    // The copy's folder is also the current directory, where a relative name would be found.
    ::SetCurrentDirectoryW(chrome.Folder().c_str());
    ::SetEnvironmentVariableW(L"TESSARO_CHROME_FOLDER", chrome.Folder().c_str());
    std::wstring value = c.value;
    if (const std::size_t at = value.find(L"%s"); at != std::wstring::npos)
        value.replace(at, 2, chrome.Folder());
    Register(c.type, value);

    OpenInChrome(kAddress);

    if (c.started) {
        ASSERT_TRUE(PumpUntil([&] { return !log.ArgumentsOfStarts(chrome).empty(); }, 10000));
        EXPECT_EQ(log.ArgumentsOfStarts(chrome), Starts{std::vector<std::wstring>{kAddress}});
    } else {
        PumpUntil([&] { return !log.Starts().empty(); }, kNoStartMs);
        EXPECT_EQ(log.ArgumentsOfStarts(chrome), Starts{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ChromeRegisteredForTheUser,
    testing::Values(RegistrationCase{"Plain", REG_SZ, L"%s\\chrome.exe", true},
                    RegistrationCase{"Quoted", REG_SZ, L"\"%s\\chrome.exe\"", true},
                    RegistrationCase{"WithAVariable", REG_EXPAND_SZ, L"%TESSARO_CHROME_FOLDER%\\chrome.exe", true},
                    RegistrationCase{"Relative", REG_SZ, L"chrome.exe", false},
                    RegistrationCase{"OfAMissingFile", REG_SZ, L"%s\\missing\\chrome.exe", false},
                    RegistrationCase{"OfAFolder", REG_SZ, L"%s", false}),
    CaseName{});

}  // namespace
