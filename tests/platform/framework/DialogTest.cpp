#include "tests/platform/framework/ProbeDialog.h"
#include "tests/support/CaseName.h"
#include "tests/support/KeyInput.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM counter)
{
    // The LPARAM carries the address of the caller's int; returning TRUE keeps the enumeration
    // going to the last window.
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// Counts the top-level windows of this thread, without their children, so a dialog left behind by
// a failed DoModal raises the number by one.
int CountThreadWindows()
{
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Global because a hook procedure gets no pointer of the caller's; the test that uses it sets it
// back to 0 first.
int windowsCreated = 0;

LRESULT CALLBACK CountCreations(int code, WPARAM wParam, LPARAM lParam)
{
    // Reached for child windows as well as top-level ones. The result of the next hook is passed
    // on, since a nonzero answer to HCBT_CREATEWND would stop the creation.
    if (code == HCBT_CREATEWND)
        ++windowsCreated;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

struct EndCase {
    const char* name;
    std::function<void(HWND dialog)> input;
    INT_PTR result;
    const char* handler;

    friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

class DoModalEnd : public testing::TestWithParam<EndCase> {};

TEST_P(DoModalEnd, ReturnsTheResultOfTheHandlerThatTheInputReaches)
{
    const EndCase& c = GetParam();
    CProbeDialog dialog;
    HWND window = nullptr;
    ModalScript script(dialog, {[&] {
                           // Kept here because m_hWnd is null again after DoModal, and IsWindow
                           // needs the old handle.
                           window = dialog.m_hWnd;
                           c.input(window);
                       }});

    EXPECT_EQ(dialog.DoModal(), c.result);

    EXPECT_TRUE(script.Finished());
    // Exactly one entry: the input must reach the handler, and must not reach it twice.
    EXPECT_EQ(dialog.Count(c.handler), 1);
    EXPECT_EQ(dialog.Count("OnDestroy"), 1);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// Enter and Escape become IDOK and IDCANCEL in the dialog's keyboard handling. Alt+F4 and SC_CLOSE
// arrive as a close request, which default dialog processing turns into IDCANCEL, so three of the
// four inputs share a handler.
INSTANTIATE_TEST_SUITE_P(
    Input, DoModalEnd,
    testing::Values(EndCase{"Enter", [](HWND) { PressKeys({VK_RETURN}); }, IDOK, "OnOK"},
                    EndCase{"Escape", [](HWND) { PressKeys({VK_ESCAPE}); }, IDCANCEL, "OnCancel"},
                    EndCase{"AltF4", [](HWND) { PressKeys({VK_MENU, VK_F4}); }, IDCANCEL, "OnCancel"},
                    EndCase{"SystemClose",
                            [](HWND dialog) { ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
                            IDCANCEL, "OnCancel"}),
    CaseName{});

struct FailureCase {
    const char* name;
    UINT templateId;

    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class DoModalFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(DoModalFailure, ReturnsMinusOneAndLeavesNoWindow)
{
    CProbeDialog dialog(GetParam().templateId);
    // Counted before DoModal, so windows the thread already had do not matter; only the difference
    // does.
    const int windowsBefore = CountThreadWindows();

    EXPECT_EQ(dialog.DoModal(), -1);

    EXPECT_EQ(CountThreadWindows(), windowsBefore);
    EXPECT_FALSE(dialog.Saw("OnInitDialog"));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// The first case has no template to start from; in the second the template exists but one of its
// controls cannot be created, so the dialog has to be given up partway.
INSTANTIATE_TEST_SUITE_P(Templates, DoModalFailure,
                         testing::Values(FailureCase{"Missing", IDD_MISSING},
                                         FailureCase{"WithAControlThatCannotBeMade", IDD_BROKEN}),
                         CaseName{});

TEST(DoModal, OnAMissingTemplateCreatesNoWindowAtAll)
{
    windowsCreated = 0;
    // The hook sees each creation as it happens. Comparing window counts before and after would
    // miss a window that was made and destroyed again.
    const HHOOK hook = ::SetWindowsHookExW(WH_CBT, &CountCreations, nullptr, ::GetCurrentThreadId());
    CProbeDialog dialog(IDD_MISSING);

    EXPECT_EQ(dialog.DoModal(), -1);

    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(windowsCreated, 0);
}

TEST(DoModal, SendsTheFirstSizeThroughTheMapBeforeOnInitDialog)
{
    CProbeDialog dialog;
    ModalScript script(dialog, {[&] { ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0); }});

    ASSERT_EQ(dialog.DoModal(), IDOK);

    ASSERT_GE(dialog.m_log.size(), 2u);
    // The very first entry must be OnSize, which puts it ahead of OnInitDialog wherever that comes
    // in the log.
    EXPECT_EQ(dialog.m_log[0], "OnSize");
    EXPECT_TRUE(dialog.Saw("OnInitDialog"));
    EXPECT_EQ(dialog.m_firstSize.cx, dialog.m_clientAtInit.cx);
    EXPECT_EQ(dialog.m_firstSize.cy, dialog.m_clientAtInit.cy);
    // Both sizes start at -1, so the comparisons above would also hold if neither had been filled
    // in; this rules that out.
    EXPECT_GT(dialog.m_firstSize.cx, 0);
    EXPECT_GT(dialog.m_firstSize.cy, 0);
}

struct PlacementCase {
    const char* name;
    UINT templateId;
    bool centred;  // else left where the dialog manager put it

    friend void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }
};

class DoModalPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(DoModalPlacement, CentresOnlyADialogWhoseTemplateLeavesPlacementOpen)
{
    const PlacementCase& c = GetParam();
    CProbeDialog dialog(c.templateId);
    RECT shown{};
    ModalScript script(dialog, {[&] {
                           // Read while the dialog runs, after any centring; m_windowAtInit holds
                           // the rectangle from OnInitDialog to compare with.
                           dialog.GetWindowRect(&shown);
                           ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
                       }});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(script.Finished());

    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if (c.centred) {
        // Compares the margins on both sides and allows one pixel for an odd remainder. In a work
        // area from 0 to 1000, a dialog 301 wide at 349 ends at 650, so its margins are 349 and
        // 350.
        EXPECT_LE(std::abs((shown.left - work.left) - (work.right - shown.right)), 1);
        EXPECT_LE(std::abs((shown.top - work.top) - (work.bottom - shown.bottom)), 1);
    } else {
        EXPECT_EQ(shown.left, dialog.m_windowAtInit.left);
        EXPECT_EQ(shown.top, dialog.m_windowAtInit.top);
    }
}

// Centring needs both a template position at the origin and no style that claims that position:
// the second case fails the first condition, the third fails the other.
INSTANTIATE_TEST_SUITE_P(Templates, DoModalPlacement,
                         testing::Values(PlacementCase{"AtOriginWithoutPlacementStyle", IDD_PROBE, true},
                                         PlacementCase{"AtAPositionOfItsOwn", IDD_PLACED, false},
                                         PlacementCase{"AtOriginAskedForAbsolutely", IDD_ABSOLUTE, false}),
                         CaseName{});

struct TaskBarCase {
    const char* name;
    RECT taskBars;  // how far they reach in from the monitor's left, top, right and bottom

    friend void PrintTo(const TaskBarCase& c, std::ostream* out) { *out << c.name; }
};

class DoModalBesideATaskBar : public testing::TestWithParam<TaskBarCase> {};

// Windows leaves the task bar out of the monitor's work area, and a dialog centred on the whole
// monitor would lie off-centre by half the bar. Wine's work area is the whole monitor, so the
// monitor's information is stood in for.
TEST_P(DoModalBesideATaskBar, CentresTheDialogInWhatTheBarsLeaveOfTheMonitor)
{
    const RECT& bars = GetParam().taskBars;
    CProbeDialog dialog;
    dialog.m_taskBars = bars;
    RECT shown{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ModalScript script(dialog, {[&] {
                           dialog.GetWindowRect(&shown);
                           ::GetMonitorInfoW(::MonitorFromWindow(dialog.m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
                           ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
                       }});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(script.Finished());

    const RECT& whole = monitor.rcMonitor;
    const RECT work{whole.left + bars.left, whole.top + bars.top, whole.right - bars.right, whole.bottom - bars.bottom};
    EXPECT_LE(std::abs((shown.left - work.left) - (work.right - shown.right)), 1)
        << "left " << shown.left << ", right " << shown.right;
    EXPECT_LE(std::abs((shown.top - work.top) - (work.bottom - shown.bottom)), 1)
        << "top " << shown.top << ", bottom " << shown.bottom;
}

// Windows 11's task bar is 48 pixels high at 96 DPI; Windows 10's may stand on a side, as wide as the user makes it.
INSTANTIATE_TEST_SUITE_P(Edges, DoModalBesideATaskBar,
                         testing::Values(TaskBarCase{"AtTheBottom", {0, 0, 0, 48}},
                                         TaskBarCase{"AtTheTop", {0, 48, 0, 0}},
                                         TaskBarCase{"AtTheLeft", {62, 0, 0, 0}},
                                         TaskBarCase{"AtTheRight", {0, 0, 62, 0}},
                                         TaskBarCase{"OnTwoEdges", {62, 0, 0, 48}}),
                         CaseName{});

}  // namespace
