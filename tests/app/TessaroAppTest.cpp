#include "app/TessaroApp.h"
#include "tests/support/CaseName.h"
#include "tests/support/KeyInput.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The overlay is a local object of InitInstance; this stands for it once its window is made.
CWnd overlay;

LRESULT CALLBACK NoteTheDialog(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const auto window = reinterpret_cast<HWND>(wParam);
        wchar_t className[8] = {};
        ::GetClassNameW(window, className, 8);
        if (lstrcmpW(className, L"#32770") == 0)
            overlay.m_hWnd = window;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

struct KeyCase {
    const char* name;
    WORD key;

    friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class InitInstance : public testing::TestWithParam<KeyCase> {};

TEST_P(InitInstance, RunsTheOverlayAsTheMainWindowUntilItEndsAndReturnsFalse)
{
    const HHOOK hook = ::SetWindowsHookExW(WH_CBT, &NoteTheDialog, nullptr, ::GetCurrentThreadId());
    CWnd* mainWhileOpen = nullptr;
    HWND mainWindowWhileOpen = nullptr;
    ModalScript script(overlay, {[&] {
        mainWhileOpen = g_app.m_pMainWnd;
        mainWindowWhileOpen = mainWhileOpen ? mainWhileOpen->m_hWnd : nullptr;
        PressKeys({GetParam().key});
    }});

    EXPECT_FALSE(g_app.InitInstance());

    ::UnhookWindowsHookEx(hook);
    EXPECT_TRUE(script.Finished());
    EXPECT_NE(mainWhileOpen, nullptr);
    EXPECT_EQ(mainWindowWhileOpen, overlay.m_hWnd) << "the overlay was not the main window";
    EXPECT_EQ(g_app.m_pMainWnd, nullptr);
    EXPECT_FALSE(::IsWindow(overlay.m_hWnd));
    EXPECT_EQ(AfxGetApp(), &g_app);
}

INSTANTIATE_TEST_SUITE_P(Keys, InitInstance,
                         testing::Values(KeyCase{"Enter", VK_RETURN}, KeyCase{"Escape", VK_ESCAPE}),
                         CaseName{});

BOOL CALLBACK NoteWindow(HWND window, LPARAM found)
{
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The program itself: its one window opens, and closing it ends the process.
TEST(Program, EndsWhenItsWindowIsClosedLeavingNothingRunning)
{
    wchar_t self[MAX_PATH];
    std::wstring path(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    path = path.substr(0, path.find_last_of(L'\\') + 1) + TESSARO_EXE_FROM_TESTS;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &process))
        << "cannot start the program";

    HWND window = nullptr;
    for (int i = 0; i < 500 && !(window && ::IsWindowVisible(window)); ++i) {
        ::Sleep(10);
        ::EnumThreadWindows(process.dwThreadId, &NoteWindow, reinterpret_cast<LPARAM>(&window));
    }
    wchar_t title[64] = {};
    ::GetWindowTextW(window, title, 64);
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    const DWORD ended = ::WaitForSingleObject(process.hProcess, 10000);
    if (ended != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);

    EXPECT_NE(window, nullptr) << "no window opened";
    EXPECT_STREQ(title, L"모자이크 처리 프로그램");
    EXPECT_EQ(ended, WAIT_OBJECT_0) << "the process did not end";
}

}  // namespace
