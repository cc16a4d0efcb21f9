// OpenInChrome on its own: which registration of Chrome it trusts, that it starts nothing it
// was not sure of, what it does to COM on the calling thread, and that nothing is shown when
// the start fails. Where Chrome may lie at all is also checked through the label's click.
#include "platform/Browser.h"

#include "platform/Windows.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChromeLog.h"
#include "tests/support/ScreenTestSupport.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kAddress[] = L"https://tessaro.example.com/blog/history";
constexpr wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\chrome.exe";
constexpr DWORD kNoStartMs = 2000;  // how long a start that should not come is waited for

using Starts = std::vector<std::vector<std::wstring>>;

struct RegistrationCase {
    const char* name;
    DWORD type;
    // The registered value, made from the copy's folder: "%s" stands for it, "%d" for its drive
    // alone ("C:") and "%p" for the rest of it, rooted without the drive ("\\users\\...").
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
    const std::wstring& folder = chrome.Folder();
    std::wstring value = c.value;
    const std::pair<const wchar_t*, std::wstring> marks[] = {
        {L"%s", folder}, {L"%d", folder.substr(0, 2)}, {L"%p", folder.substr(2)}};
    for (const auto& [mark, text] : marks) {
        if (const std::size_t at = value.find(mark); at != std::wstring::npos)
            value.replace(at, 2, text);
    }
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
                    // Both are found from the current directory: of that drive, or on its drive.
                    RegistrationCase{"RelativeToADrive", REG_SZ, L"%dchrome.exe", false},
                    RegistrationCase{"RootedWithoutADrive", REG_SZ, L"%p\\chrome.exe", false},
                    RegistrationCase{"OfAMissingFile", REG_SZ, L"%s\\missing\\chrome.exe", false},
                    RegistrationCase{"OfAFolder", REG_SZ, L"%s", false}),
    CaseName{});

// Notes, in order, what CoInitializeEx and CoUninitialize do on the thread it is registered on.
class ComSpy : public IInitializeSpy {
public:
    std::vector<std::string> m_calls;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IInitializeSpy ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE PreInitialize(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostInitialize(HRESULT result, DWORD model, DWORD) override
    {
        m_calls.push_back(std::string(model & COINIT_APARTMENTTHREADED ? "apartment-threaded" : "multithreaded") +
                          ": " + ResultName(result));
        return result;
    }
    HRESULT STDMETHODCALLTYPE PreUninitialize(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostUninitialize(DWORD) override
    {
        m_calls.push_back("undone");
        return S_OK;
    }

private:
    static std::string ResultName(HRESULT result)
    {
        switch (result) {
        case S_OK:
            return "S_OK";
        case S_FALSE:
            return "S_FALSE";
        case RPC_E_CHANGED_MODE:
            return "RPC_E_CHANGED_MODE";
        default:
            return std::to_string(result);
        }
    }
};

enum class Apartment { None, ApartmentThreaded, Multithreaded };

void PrintTo(Apartment apartment, std::ostream* out)
{
    *out << (apartment == Apartment::None ? "none" : apartment == Apartment::Multithreaded ? "multithreaded"
                                                                                           : "apartment-threaded");
}

Apartment ApartmentOfThisThread()
{
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    if (FAILED(::CoGetApartmentType(&type, &qualifier)))
        return Apartment::None;
    return type == APTTYPE_MTA ? Apartment::Multithreaded : Apartment::ApartmentThreaded;
}

struct ComCase {
    const char* name;
    Apartment before;  // what the thread has when it opens the page
    std::vector<std::string> calls;

    friend void PrintTo(const ComCase& c, std::ostream* out) { *out << c.name; }
};

class ChromeStartedFromAThread : public testing::TestWithParam<ComCase> {
protected:
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kAppPaths); }
};

// The shell may start the browser through extensions that need COM: it is made ready for the
// call, apartment-threaded, and undone after it only as far as the call did it.
TEST_P(ChromeStartedFromAThread, HasComReadyForTheStartAndKeepsTheThreadsOwn)
{
    const ComCase& c = GetParam();
    const ChromeLog log;
    const ChromeCopy chrome(L"com");
    const std::wstring program = chrome.Program();
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kAppPaths, nullptr, REG_SZ, program.c_str(),
                      static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t)));
    ComSpy spy;
    Apartment after = Apartment::None;
    // A thread of its own, so that nothing of COM is there before the case puts it there.
    std::atomic<bool> opened = false;
    std::thread opener([&] {
        if (c.before != Apartment::None)
            ::CoInitializeEx(nullptr, c.before == Apartment::Multithreaded ? COINIT_MULTITHREADED
                                                                           : COINIT_APARTMENTTHREADED);
        ULARGE_INTEGER cookie{};
        ::CoRegisterInitializeSpy(&spy, &cookie);
        OpenInChrome(kAddress);
        ::CoRevokeInitializeSpy(cookie);
        after = ApartmentOfThisThread();
        if (c.before != Apartment::None)
            ::CoUninitialize();
        opened = true;
    });
    // The shell returns once the browser has started; a box of its own would hold it there.
    if (!WaitUntil([&] { return opened.load(); }, "the page to be opened")) {
        std::fflush(stdout);
        ::ExitProcess(1);  // the thread still uses this frame, so nothing here may go on
    }
    opener.join();

    EXPECT_EQ(spy.m_calls, c.calls);
    EXPECT_EQ(after, c.before) << "the thread's own COM changed";
    ASSERT_TRUE(PumpUntil([&] { return !log.ArgumentsOfStarts(chrome).empty(); }, 10000));
    EXPECT_EQ(log.ArgumentsOfStarts(chrome), Starts{std::vector<std::wstring>{kAddress}});
}

INSTANTIATE_TEST_SUITE_P(
    Apartments, ChromeStartedFromAThread,
    testing::Values(ComCase{"WithoutCom", Apartment::None, {"apartment-threaded: S_OK", "undone"}},
                    ComCase{"ApartmentThreaded", Apartment::ApartmentThreaded,
                            {"apartment-threaded: S_FALSE", "undone"}},
                    ComCase{"Multithreaded", Apartment::Multithreaded,
                            {"apartment-threaded: RPC_E_CHANGED_MODE"}}),
    CaseName{});

// Notes every window made on this thread while it lives, and lets none be made, so that a
// message box could neither hide from the test nor hold it. COM's hidden window for the
// thread's apartment is no window a user sees, and goes through.
class WindowsRefused {
public:
    WindowsRefused()
    {
        s_classes = &m_classes;
        m_hook = ::SetWindowsHookExW(WH_CBT, &WindowsRefused::Hook, nullptr, ::GetCurrentThreadId());
    }
    ~WindowsRefused()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_classes = nullptr;
    }
    WindowsRefused(const WindowsRefused&) = delete;
    WindowsRefused& operator=(const WindowsRefused&) = delete;

    const std::vector<std::wstring>& Classes() const { return m_classes; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code != HCBT_CREATEWND)
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        wchar_t name[64] = {};
        ::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
        if (std::wstring(name) == L"OleMainThreadWndClass")
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        s_classes->push_back(name);
        return 1;
    }

    static inline std::vector<std::wstring>* s_classes = nullptr;
    std::vector<std::wstring> m_classes;
    HHOOK m_hook = nullptr;
};

BOOL CALLBACK NoteWindowOfThisProcess(HWND window, LPARAM found)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process == ::GetCurrentProcessId())
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

std::vector<HWND> WindowsOfThisProcess()
{
    std::vector<HWND> windows;
    ::EnumWindows(&NoteWindowOfThisProcess, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// A chrome.exe that the system will not run (here a file that is no program; on Windows a
// policy can block one too): the shell's own message box would stand over the pane and hold
// the thread until someone closed it.
TEST(ChromeThatCannotBeStarted, ShowsNoWindowOfAnyKind)
{
    const ChromeLog log;
    const ChromeCopy folder(L"not-a-program");
    const std::wstring program = folder.Folder() + L"\\not-a-program.exe";
    std::ofstream(program.c_str()) << "not a program\n";
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kAppPaths, nullptr, REG_SZ, program.c_str(),
                      static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t)));
    const std::vector<HWND> before = WindowsOfThisProcess();
    std::vector<std::wstring> made;
    {
        const WindowsRefused refused;
        OpenInChrome(kAddress);
        made = refused.Classes();
    }
    PumpUntil([&] { return WindowsOfThisProcess() != before; }, kNoStartMs);
    const std::vector<HWND> after = WindowsOfThisProcess();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kAppPaths);
    ::DeleteFileW(program.c_str());

    EXPECT_EQ(made, std::vector<std::wstring>{}) << "windows made while the start failed";
    EXPECT_EQ(after, before);
    EXPECT_EQ(log.Starts().size(), 0u);
}

}  // namespace
