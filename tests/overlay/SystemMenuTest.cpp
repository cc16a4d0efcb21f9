// "Always on top" in the window's system menu: off at start, a check item that makes the
// window topmost and ordinary again, and every other command of the menu as before.
#include "platform/Wine.h"
#include "res/resource.h"
#include "tests/overlay/OverlayProbe.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModalScript.h"
#include "tests/support/MouseInput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// What the window and its system menu say of the setting.
struct AlwaysOnTopState {
    bool topmost = false;
    bool checked = false;

    static AlwaysOnTopState Of(HWND window)
    {
        const UINT state = ::GetMenuState(::GetSystemMenu(window, FALSE), IDM_ALWAYS_ON_TOP, MF_BYCOMMAND);
        return {(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0,
                state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0};
    }
    bool operator==(const AlwaysOnTopState& other) const
    {
        return topmost == other.topmost && checked == other.checked;
    }
    friend void PrintTo(const AlwaysOnTopState& s, std::ostream* out)
    {
        *out << (s.topmost ? "topmost" : "ordinary") << ", " << (s.checked ? "checked" : "unchecked");
    }
};

constexpr AlwaysOnTopState kOff{false, false};
constexpr AlwaysOnTopState kOn{true, true};

void ChooseAlwaysOnTop(HWND window, UINT lowBits = 0)
{
    ::SendMessageW(window, WM_SYSCOMMAND, IDM_ALWAYS_ON_TOP | lowBits, 0);
}

TEST(AlwaysOnTop, IsTheSystemMenusLastItemAfterASeparatorBesideTheSystemsOwnAndOffAtStart)
{
    for (int run = 0; run < 2; ++run) {
        COverlayProbe overlay;
        std::wstring text;
        UINT separator = 0;
        UINT last = 0;
        std::vector<UINT> systemItems;
        AlwaysOnTopState state;
        ModalScript script(overlay, {[&] {
            const HMENU menu = ::GetSystemMenu(overlay.m_hWnd, FALSE);
            const int count = ::GetMenuItemCount(menu);
            last = ::GetMenuItemID(menu, count - 1);
            separator = ::GetMenuState(menu, count - 2, MF_BYPOSITION);
            wchar_t item[64] = {};
            ::GetMenuStringW(menu, IDM_ALWAYS_ON_TOP, item, 64, MF_BYCOMMAND);
            text = item;
            for (const UINT command : {SC_MOVE, SC_SIZE, SC_CLOSE})
                systemItems.push_back(::GetMenuState(menu, command, MF_BYCOMMAND));
            state = AlwaysOnTopState::Of(overlay.m_hWnd);
            ChooseAlwaysOnTop(overlay.m_hWnd);  // on when this run ends: the next starts off all the same
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        }});
        ASSERT_EQ(overlay.DoModal(), IDCANCEL);
        ASSERT_TRUE(script.Finished());

        EXPECT_EQ(last, static_cast<UINT>(IDM_ALWAYS_ON_TOP)) << "run " << run;
        EXPECT_EQ(text, L"Always on top");
        EXPECT_TRUE(separator & MF_SEPARATOR);
        for (const UINT itemState : systemItems)
            EXPECT_NE(itemState, static_cast<UINT>(-1)) << "one of Move, Size and Close is gone";
        EXPECT_EQ(state, kOff) << "run " << run;
    }
}

struct ChoiceCase {
    const char* name;
    UINT lowBits;  // the system may set the low four bits of a command

    friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }
};

class AlwaysOnTopChosen : public testing::TestWithParam<ChoiceCase> {};

TEST_P(AlwaysOnTopChosen, MakesTheWindowTopmostAndChecksTheItemAndChosenAgainUndoesBoth)
{
    const ChoiceCase& c = GetParam();
    COverlayProbe overlay;
    std::vector<AlwaysOnTopState> states;
    HWND other = nullptr;
    bool aboveAnotherRaised = false;
    ModalScript script(overlay, {[&] {
        other = ::CreateWindowExW(WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
        ChooseAlwaysOnTop(overlay.m_hWnd, c.lowBits);
        states.push_back(AlwaysOnTopState::Of(overlay.m_hWnd));
        // Another program's window brought to the top stays beneath.
        ::SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        for (HWND below = ::GetWindow(overlay.m_hWnd, GW_HWNDNEXT); below; below = ::GetWindow(below, GW_HWNDNEXT))
            aboveAnotherRaised = aboveAnotherRaised || below == other;
        ChooseAlwaysOnTop(overlay.m_hWnd, c.lowBits);
        states.push_back(AlwaysOnTopState::Of(overlay.m_hWnd));
        ::DestroyWindow(other);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(states, (std::vector<AlwaysOnTopState>{kOn, kOff}));
    EXPECT_TRUE(aboveAnotherRaised);
}

INSTANTIATE_TEST_SUITE_P(Commands, AlwaysOnTopChosen,
                         testing::Values(ChoiceCase{"AsTheMenuSendsIt", 0}, ChoiceCase{"WithTheLowBitsSet", 0x3}),
                         CaseName{});

struct OtherPartyCase {
    const char* name;
    bool chosenBefore;      // "Always on top" chosen in the menu first
    HWND insertAfter;       // what another program makes of the window
    AlwaysOnTopState opened;  // the window and its menu when the menu opens next

    friend void PrintTo(const OtherPartyCase& c, std::ostream* out) { *out << c.name; }
};

class AlwaysOnTopChangedElsewhere : public testing::TestWithParam<OtherPartyCase> {};

// Another program can make the window topmost or ordinary with SetWindowPos: the check mark
// shows the window's state each time the system menu opens, not the last choice made in it.
TEST_P(AlwaysOnTopChangedElsewhere, ShowsInTheCheckMarkWhenTheSystemMenuOpens)
{
    const OtherPartyCase& c = GetParam();
    COverlayProbe overlay;
    AlwaysOnTopState opened;
    ModalScript script(overlay, {[&] {
        if (c.chosenBefore)
            ChooseAlwaysOnTop(overlay.m_hWnd);
        ::SetWindowPos(overlay.m_hWnd, c.insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const HMENU menu = ::GetSystemMenu(overlay.m_hWnd, FALSE);
        ::SendMessageW(overlay.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
        opened = AlwaysOnTopState::Of(overlay.m_hWnd);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(opened, c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    SetWindowPos, AlwaysOnTopChangedElsewhere,
    testing::Values(OtherPartyCase{"MadeTopmost", false, HWND_TOPMOST, kOn},
                    OtherPartyCase{"MadeOrdinaryAfterTheChoice", true, HWND_NOTOPMOST, kOff},
                    OtherPartyCase{"LeftTopmostAfterTheChoice", true, HWND_TOPMOST, kOn}),
    CaseName{});

// Each move of a drag puts the window at the top of the Z order (HWND_TOP), which keeps a
// topmost window topmost.
TEST(AlwaysOnTop, StaysOnThroughADrag)
{
    COverlayProbe overlay;
    POINT cursor{};
    RECT before{};
    RECT after{};
    AlwaysOnTopState state;
    ModalScript script(overlay, {
        [&] {
            ChooseAlwaysOnTop(overlay.m_hWnd);
            ::GetWindowRect(overlay.m_hWnd, &before);
            cursor = overlay.OnBorder();
            SendLeftPressAt(cursor);
        },
        [&] { return overlay.m_dragging; },
        [&] {
            cursor.x += 30;
            cursor.y += 12;
            SendMouseMoveTo(cursor);
        },
        [&] {
            ::GetWindowRect(overlay.m_hWnd, &after);
            return after.left != before.left;
        },
        [&] { SendLeftReleaseAt(cursor); },
        [&] { return !overlay.m_dragging; },
        [&] {
            state = AlwaysOnTopState::Of(overlay.m_hWnd);
            ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(state, kOn);
}

// A keyboard move as the menu's Move starts it, driven from the timer messages that its loop
// takes in: Right until the window has left its place, then Enter. An arrow moves the cursor,
// and the window follows with the mouse move that comes of it, as late as the display sends it.
struct KeyboardMove {
    RECT start{};
    int presses = 0;
};
thread_local KeyboardMove keyboardMove;
constexpr int kMostPresses = 50;  // a Move that never moves the window still ends

void CALLBACK PressRightUntilMovedThenEnter(HWND window, UINT, UINT_PTR timer, DWORD)
{
    RECT now;
    ::GetWindowRect(window, &now);
    const bool moved = now.left != keyboardMove.start.left || now.top != keyboardMove.start.top;
    if (moved || ++keyboardMove.presses > kMostPresses) {
        ::KillTimer(window, timer);
        ::PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        ::PostMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
    }
}

// Wine 10 ends a Move at the first message its loop dispatches while no mouse button is down,
// as if that message had taken the button's release: a keyboard Move ends at the first timer
// or paint, and the window never moves. A keyboard Move on Windows goes on until Enter or
// Escape ends it. Under Wine 10 a hook on the loop's messages dispatches them itself, which
// that end does not follow; the keys and the moves still go to the loop. It is there only
// while the Move runs, the one loop that calls it.
class WineTenMoveLoopDispatch {
public:
    WineTenMoveLoopDispatch()
    {
        if (WineMajorVersion() >= 10)
            m_hook = ::SetWindowsHookExW(WH_MSGFILTER, &Dispatch, nullptr, ::GetCurrentThreadId());
    }
    ~WineTenMoveLoopDispatch()
    {
        if (m_hook)
            ::UnhookWindowsHookEx(m_hook);
    }
    WineTenMoveLoopDispatch(const WineTenMoveLoopDispatch&) = delete;
    WineTenMoveLoopDispatch& operator=(const WineTenMoveLoopDispatch&) = delete;

private:
    static LRESULT CALLBACK Dispatch(int code, WPARAM wParam, LPARAM lParam)
    {
        MSG* message = reinterpret_cast<MSG*>(lParam);
        const bool theLoopsOwn = message->message == WM_KEYDOWN || message->message == WM_MOUSEMOVE ||
                                 message->message == WM_LBUTTONUP;
        if (code < 0 || theLoopsOwn)
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        ::TranslateMessage(message);
        ::DispatchMessageW(message);
        return TRUE;  // handled: the loop goes on to its next message
    }

    HHOOK m_hook = nullptr;
};

// The system's own commands still reach the default processing: Close is tried among the
// ways the program ends; here the window is minimised and restored from the menu's commands,
// and moved with Move as the keyboard moves it, with arrow keys and then Enter.
TEST(SystemCommands, OtherThanAlwaysOnTopGetTheDefaultProcessing)
{
    COverlayProbe overlay;
    bool minimised = false;
    bool restored = false;
    RECT before{};
    RECT moved{};
    AlwaysOnTopState state;
    ModalScript script(overlay, {[&] {
        ::SendMessageW(overlay.m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        minimised = ::IsIconic(overlay.m_hWnd);
        ::SendMessageW(overlay.m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        restored = !::IsIconic(overlay.m_hWnd);
        ::GetWindowRect(overlay.m_hWnd, &before);
        keyboardMove = {before};
        const UINT_PTR timer = ::SetTimer(overlay.m_hWnd, 0, USER_TIMER_MINIMUM, PressRightUntilMovedThenEnter);
        {
            const WineTenMoveLoopDispatch dispatch;
            ::SendMessageW(overlay.m_hWnd, WM_SYSCOMMAND, SC_MOVE, 0);
        }
        ::KillTimer(overlay.m_hWnd, timer);  // a swallowed Move leaves it running
        ::GetWindowRect(overlay.m_hWnd, &moved);
        // A command of the program's own range that is not "Always on top".
        ::SendMessageW(overlay.m_hWnd, WM_SYSCOMMAND, IDM_ALWAYS_ON_TOP + 0x10, 0);
        state = AlwaysOnTopState::Of(overlay.m_hWnd);
        ::PostMessageW(overlay.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    ASSERT_EQ(overlay.DoModal(), IDCANCEL);
    ASSERT_TRUE(script.Finished());

    EXPECT_TRUE(minimised);
    EXPECT_TRUE(restored);
    EXPECT_GT(moved.left, before.left) << "Move did not move the window right";
    EXPECT_EQ(moved.top, before.top);
    EXPECT_EQ(state, kOff);
}

}  // namespace
