#include "platform/framework/CException.h"
#include "tests/platform/framework/DebugOutput.h"
#include "tests/platform/framework/ProbeDialog.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/CaseName.h"
#include "tests/support/KeyInput.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One id for each overlap: in both maps, in the base's alone, and twice within the derived one.
constexpr UINT kCmdInBoth = 2001;
constexpr UINT kCmdInBaseOnly = 2002;
constexpr UINT kCmdTwiceInDerived = 2003;

// Two classes whose maps overlap, to show which entry a message reaches.
class CBaseMapDialog : public CProbeDialog {
protected:
    void OnInBothInBase() { m_log.push_back("base: in both"); }
    void OnInBaseOnly() { m_log.push_back("base: in base only"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseMapDialog, CProbeDialog)
    ON_COMMAND(kCmdInBoth, &ThisClass::OnInBothInBase)
    ON_COMMAND(kCmdInBaseOnly, &ThisClass::OnInBaseOnly)
END_MESSAGE_MAP()

struct CtlColorQuery {
    UINT ctlType;
    HWND control;
    // Kept only to compare addresses. It may point to a temporary wrapper that is dropped after
    // the dispatch, so it must not be dereferenced later.
    CWnd* controlObject;
    HBRUSH baseAnswer;
};

// Overrides one of the base map's commands, repeats another id within its own map, and adds
// entries for notifications, colour queries and WM_GETTEXT, so that one class covers the lookup
// cases.
class CDerivedMapDialog : public CBaseMapDialog {
public:
    std::vector<CtlColorQuery> m_colourQueries;

    // Lets a script step hold off until a query of the given kind has been logged.
    bool Queried(UINT ctlType) const
    {
        for (const CtlColorQuery& query : m_colourQueries)
            if (query.ctlType == ctlType)
                return true;
        return false;
    }

protected:
    void OnInBothInDerived() { m_log.push_back("derived: in both"); }
    void OnTwiceFirst() { m_log.push_back("derived: twice, first"); }
    void OnTwiceSecond() { m_log.push_back("derived: twice, second"); }
    void OnLabelClicked() { m_log.push_back("label clicked"); }
    void OnLabelDoubleClicked() { m_log.push_back("label double-clicked"); }

    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType)
    {
        const HBRUSH base = CDialogEx::OnCtlColor(dc, control, ctlType);
        // The handle is copied now, while the wrapper is valid; control is checked for null before
        // it is read.
        m_colourQueries.push_back({ctlType, control ? control->m_hWnd : nullptr, control, base});
        return base;
    }

    // Asks the window something else first, so that Default must still hand over the
    // message being handled, not the one handled in between.
    LRESULT OnGetText()
    {
        // Logged once per pass through the map. If Default came back here instead of going on to
        // the default processing, there would be more than one entry.
        m_log.push_back("OnGetText");
        SendMessage(DM_GETDEFID);
        return Default();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedMapDialog, CBaseMapDialog)
    ON_COMMAND(kCmdInBoth, &ThisClass::OnInBothInDerived)
    ON_COMMAND(kCmdTwiceInDerived, &ThisClass::OnTwiceFirst)
    ON_COMMAND(kCmdTwiceInDerived, &ThisClass::OnTwiceSecond)
    ON_STN_CLICKED(IDC_PROBE_LABEL, &ThisClass::OnLabelClicked)
    ON_CONTROL(STN_DBLCLK, IDC_PROBE_LABEL, &ThisClass::OnLabelDoubleClicked)
    ON_WM_CTLCOLOR()
    ON_MESSAGE_WITH(WM_GETTEXT, NoArgumentsWithResult, &ThisClass::OnGetText)
END_MESSAGE_MAP()

struct CommandCase {
    const char* name;
    UINT id;
    UINT code;
    const char* handler;  // null: no entry matches

    friend void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }
};

class CommandDispatch : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandDispatch, ReachesTheFirstMatchingEntryOfTheMostDerivedMap)
{
    const CommandCase& c = GetParam();
    CDerivedMapDialog dialog;
    std::vector<std::string> logged;
    ModalScript script(dialog, {
        [&] {
            // Drops what opening the dialog logged, such as OnSize and OnInitDialog, so that only
            // the command's own entry can remain.
            dialog.m_log.clear();
            ::PostMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(c.id, c.code), 0);
        },
        [&] {
            // Copied before IDOK is posted, since OnOkCommand and OnDestroy add entries of their
            // own.
            logged = dialog.m_log;
            ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
        },
    });

    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(script.Finished());

    // The whole log is compared, so a second handler running after the right one fails the test
    // too.
    if (c.handler)
        EXPECT_EQ(logged, std::vector<std::string>{c.handler});
    else
        EXPECT_EQ(logged, std::vector<std::string>{});
}

// The notification code travels in the high word of WPARAM and the id in the low word. The last
// case sends 2001 with code 1, that is 0x000107D1, and must find nothing, because a plain command
// entry answers code 0 only. The label cases vary the code for one id, and the case after them
// varies the id for one code.
INSTANTIATE_TEST_SUITE_P(
    Entries, CommandDispatch,
    testing::Values(CommandCase{"InBothMapsGoesToTheDerived", kCmdInBoth, 0, "derived: in both"},
                    CommandCase{"InTheBaseOnlyGoesToTheBase", kCmdInBaseOnly, 0, "base: in base only"},
                    CommandCase{"TwiceInOneMapGoesToTheFirst", kCmdTwiceInDerived, 0, "derived: twice, first"},
                    CommandCase{"LabelClick", IDC_PROBE_LABEL, STN_CLICKED, "label clicked"},
                    CommandCase{"LabelDoubleClick", IDC_PROBE_LABEL, STN_DBLCLK, "label double-clicked"},
                    CommandCase{"LabelWithAnotherCode", IDC_PROBE_LABEL, STN_ENABLE, nullptr},
                    CommandCase{"AnotherControlWithTheClickCode", IDC_PROBE_LABEL + 1, STN_CLICKED, nullptr},
                    CommandCase{"KnownIdWithANotificationCode", kCmdInBoth, 1, nullptr}),
    CaseName{});

TEST(MessageMap, OneCtlColorEntryAnswersTheLabelAndTheDialogWithTheirKinds)
{
    CDerivedMapDialog dialog;
    HWND label = nullptr;
    HBRUSH managerAnswerForStatic = nullptr;
    HBRUSH managerAnswerForDialog = nullptr;
    ModalScript script(dialog, {
        // Both queries come from the dialog's first painting: its background and the label.
        [&] { return dialog.Queried(CTLCOLOR_STATIC) && dialog.Queried(CTLCOLOR_DLG); },
        [&] {
            label = ::GetDlgItem(dialog.m_hWnd, IDC_PROBE_LABEL);
            const HDC dc = ::GetDC(dialog.m_hWnd);
            // Calls the dialog manager's procedure directly, past the message map, to get the
            // brush that the base handler should have answered with.
            managerAnswerForStatic = reinterpret_cast<HBRUSH>(::DefDlgProcW(
                dialog.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
            managerAnswerForDialog = reinterpret_cast<HBRUSH>(::DefDlgProcW(
                dialog.m_hWnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog.m_hWnd)));
            ::ReleaseDC(dialog.m_hWnd, dc);
            ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
        },
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(script.Finished());

    // Cannot pass by being empty: the script's first step asks for a query of each kind before the
    // dialog is ended.
    for (const CtlColorQuery& query : dialog.m_colourQueries) {
        if (query.ctlType == CTLCOLOR_STATIC) {
            EXPECT_EQ(query.control, label);
            EXPECT_EQ(query.baseAnswer, managerAnswerForStatic);
        } else {
            // Anything that is not a static query must be the dialog's own, so an unexpected kind
            // of query fails here.
            EXPECT_EQ(query.ctlType, static_cast<UINT>(CTLCOLOR_DLG));
            // For its own background the dialog must be handed its own C++ object, not a temporary
            // wrapper around the same handle.
            EXPECT_EQ(query.controlObject, &dialog);
            EXPECT_EQ(query.baseAnswer, managerAnswerForDialog);
        }
    }
    // Without this, a null from both sides would count as agreement.
    EXPECT_NE(managerAnswerForDialog, nullptr);
}

TEST(MessageMap, MessagesWithoutAnEntryGetTheDialogManagersDefaultProcessing)
{
    CProbeDialog dialog;
    LRESULT defaultId = 0;
    wchar_t text[32] = {};
    ModalScript script(dialog, {[&] {
        // CProbeDialog's own map lists neither this message nor WM_SETTEXT, so the answers show
        // the processing behind it.
        defaultId = dialog.SendMessage(DM_GETDEFID);
        // Korean text survives only if it stays in wide characters all the way; a narrow
        // conversion on the way could lose it.
        dialog.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"모자이크"));
        ::GetWindowTextW(dialog.m_hWnd, text, 32);
        ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
    }});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(script.Finished());

    // The low word is the default button's id and the high word is the flag that says there is
    // one.
    EXPECT_EQ(defaultId, MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_STREQ(text, L"모자이크");
}

TEST(MessageMap, DefaultInsideAHandlerProcessesTheMessageBeingHandled)
{
    CDerivedMapDialog dialog;
    LRESULT length = 0;
    wchar_t text[32] = {};
    ModalScript script(dialog, {[&] {
        ::SetWindowTextW(dialog.m_hWnd, L"창 제목");
        // Goes through OnGetText, which sends DM_GETDEFID before it calls Default. Had Default
        // used that inner message, neither the buffer nor the length would be the title's.
        length = dialog.SendMessage(WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
        ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
    }});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(dialog.Count("OnGetText"), 1);
    // The title has three Hangul syllables and one space; WM_GETTEXT does not count the
    // terminating null.
    EXPECT_EQ(length, 4);
    EXPECT_STREQ(text, L"창 제목");
}

// Messages from WM_APP up are left to applications, so these two do not collide with those of the
// system or its controls.
constexpr UINT kOuterMessage = WM_APP + 1;
constexpr UINT kInnerMessage = WM_APP + 2;

// Marks the wrapper it gets while handling a message, so that a fresh wrapper can be told
// from it later.
const HWND kMarked = reinterpret_cast<HWND>(static_cast<INT_PTR>(-2));

// Handles one message inside another and notes which wrapper of the label each level is given, and
// which handle that wrapper held at that moment.
class CWrapperDialog : public CProbeDialog {
public:
    // These are for comparing addresses only; the wrappers themselves are gone by the time the
    // test reads the pointers.
    CWnd* m_outer = nullptr;
    CWnd* m_inner = nullptr;
    CWnd* m_afterInner = nullptr;
    // Handles are copied inside the handlers, because the wrappers cannot be read after the
    // dispatch.
    HWND m_innerSaw = nullptr;
    HWND m_afterInnerSaw = nullptr;

protected:
    void OnOuter()
    {
        m_outer = GetDlgItem(IDC_PROBE_LABEL);
        m_outer->m_hWnd = kMarked;
        // Sent to a window of the same thread, so OnInner runs as a nested dispatch and is
        // finished before the next line.
        SendMessage(kInnerMessage);
        // If the end of the nested dispatch had already dropped the temporary wrappers, this would
        // yield a new one holding the label's real handle instead of kMarked.
        m_afterInner = GetDlgItem(IDC_PROBE_LABEL);
        m_afterInnerSaw = m_afterInner->m_hWnd;
    }
    void OnInner()
    {
        m_inner = GetDlgItem(IDC_PROBE_LABEL);
        m_innerSaw = m_inner->m_hWnd;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWrapperDialog, CProbeDialog)
    ON_MESSAGE_WITH(kOuterMessage, NoArguments, &ThisClass::OnOuter)
    ON_MESSAGE_WITH(kInnerMessage, NoArguments, &ThisClass::OnInner)
END_MESSAGE_MAP()

TEST(MessageMap, WrappersOfOtherWindowsLastThroughNestedDispatchAndAreDroppedAfter)
{
    CWrapperDialog dialog;
    HWND label = nullptr;
    CWnd* wrapperOfItself = nullptr;
    HWND laterWrapperHolds = nullptr;
    ModalScript script(dialog, {
        [&] {
            label = ::GetDlgItem(dialog.m_hWnd, IDC_PROBE_LABEL);
            // A window with a permanent object must give that object back, not a temporary
            // wrapper.
            wrapperOfItself = CWnd::FromHandle(dialog.m_hWnd);
            ::PostMessageW(dialog.m_hWnd, kOuterMessage, 0, 0);
        },
        [&] {
            // Runs after the outer message was handled. A wrapper kept from then would still hold
            // kMarked; a new one holds the label's handle.
            laterWrapperHolds = CWnd::FromHandle(label)->m_hWnd;
            ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
        },
    });

    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(wrapperOfItself, &dialog);
    ASSERT_NE(dialog.m_outer, nullptr);
    // Equal addresses alone could come from memory being reused, so the marker is checked along
    // with them.
    EXPECT_EQ(dialog.m_inner, dialog.m_outer);
    EXPECT_EQ(dialog.m_innerSaw, kMarked);
    EXPECT_EQ(dialog.m_afterInner, dialog.m_outer);
    EXPECT_EQ(dialog.m_afterInnerSaw, kMarked);
    EXPECT_EQ(laterWrapperHolds, label) << "the marked wrapper outlived the dispatch";
}

// One command for each kind of exception, so that a ThrowCase can pick its handler by id.
constexpr UINT kCmdAllocateTooMuch = 2101;
constexpr UINT kCmdResourceMissing = 2102;
constexpr UINT kCmdStandardError = 2103;
constexpr UINT kCmdStandardOutOfMemory = 2104;
constexpr UINT kCmdNotAnException = 2105;

// Each handler logs before it throws, which proves that it was entered and lets the script count
// the attempts.
class CThrowingDialog : public CProbeDialog {
protected:
    void OnAllocateTooMuch()
    {
        m_log.push_back("throwing");
        // Half the largest size_t, times 4 bytes, cannot be expressed: with 64 bits that is 2^63 -
        // 1 elements, or 2^65 - 4 bytes. Even cut down to 64 bits the product would be 2^64 - 4,
        // still far beyond what can be allocated.
        const auto pixels = AllocateArray<std::uint32_t>(std::numeric_limits<std::size_t>::max() / 2);
        // Must never be reached; the test looks for this entry to see whether the handler ran on
        // after the failure.
        m_log.push_back("allocated");
    }
    void OnResourceMissing()
    {
        m_log.push_back("throwing");
        throw CResourceException();
    }
    void OnStandardError()
    {
        m_log.push_back("throwing");
        throw std::runtime_error("the handler's own error");
    }
    void OnStandardOutOfMemory()
    {
        m_log.push_back("throwing");
        // The standard exception itself, as opposed to the CMemoryException that AllocateArray
        // raises; the trace must tell the two apart.
        throw std::bad_alloc();
    }
    void OnNotAnException()
    {
        m_log.push_back("throwing");
        // An int has no common base class with the other exceptions and carries no text, so the
        // trace can only call it unknown.
        throw 42;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingDialog, CProbeDialog)
    ON_COMMAND(kCmdAllocateTooMuch, &ThisClass::OnAllocateTooMuch)
    ON_COMMAND(kCmdResourceMissing, &ThisClass::OnResourceMissing)
    ON_COMMAND(kCmdStandardError, &ThisClass::OnStandardError)
    ON_COMMAND(kCmdStandardOutOfMemory, &ThisClass::OnStandardOutOfMemory)
    ON_COMMAND(kCmdNotAnException, &ThisClass::OnNotAnException)
END_MESSAGE_MAP()

struct ThrowCase {
    const char* name;
    UINT command;
    const char* named;  // how the trace names the exception

    friend void PrintTo(const ThrowCase& c, std::ostream* out) { *out << c.name; }
};

class ExceptionInHandler : public testing::TestWithParam<ThrowCase> {};

// Whatever a handler throws stops at the dispatch, never unwinding through user32 (which
// ends the program at once on i686), and leaves a trace in the debugger's output.
TEST_P(ExceptionInHandler, AbandonsTheHandlerLeavesATraceAndTheDialogRunsOn)
{
    const ThrowCase& c = GetParam();
    // Made before the dialog, so it is listening from the first message and is removed only after
    // the dialog is gone.
    const DebugOutput debugOutput;
    CThrowingDialog dialog;
    // Used for two steps: the second throw shows that the first left the dispatch in working
    // order.
    const auto post = [&] { ::PostMessageW(dialog.m_hWnd, WM_COMMAND, c.command, 0); };
    ModalScript script(dialog, {
        post,
        post,
        [&] { return dialog.Count("throwing") == 2; },
        [&] { PressKeys({VK_RETURN}); },
    });

    // The Enter key ends the dialog in the normal way, which shows that it still takes input after
    // both exceptions.
    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(dialog.Saw("allocated"));
    EXPECT_EQ(dialog.Count("OnOK"), 1);
    EXPECT_EQ(dialog.Count("OnDestroy"), 1);
    // 0x0111 is WM_COMMAND, the message that carried the command. The closing newline is part of
    // the text, since DebugOutput keeps each line as it was written.
    const std::string trace =
        std::string("Tessaro: the handler of message 0x0111 was abandoned: ") + c.named + "\n";
    const std::vector<std::string> lines = debugOutput.Lines();
    // One line for each post. DebugOutput leaves out the narrow repeat of a wide line, so a single
    // write counts once, whether the system raises one exception for it or two.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), trace), 2) << "expected twice: " << trace;
}

// The expected names follow the kind of exception: the class name for the framework's own, the
// message text for the standard error, and a fixed phrase for a thrown int.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, ExceptionInHandler,
    testing::Values(ThrowCase{"OutOfMemory", kCmdAllocateTooMuch, "CMemoryException"},
                    ThrowCase{"ResourceMissing", kCmdResourceMissing, "CResourceException"},
                    ThrowCase{"StandardError", kCmdStandardError, "the handler's own error"},
                    ThrowCase{"StandardOutOfMemory", kCmdStandardOutOfMemory, "std::bad_alloc"},
                    ThrowCase{"NotAnException", kCmdNotAnException, "an exception of unknown type"}),
    CaseName{});

// Painting that cannot begin: the handler raises before it has painted anything.
class CFailingPaintDialog : public CProbeDialog {
public:
    // Paintings 1 to 49 throw; the 50th makes a CPaintDC, which validates the window and so ends
    // the repetition.
    static constexpr int kGiveUpAfter = 50;  // so that a spinning dialog still ends
    int m_paints = 0;

protected:
    void OnPaint()
    {
        // Throws before BeginPaint is called, so the handler itself leaves the update region as it
        // was. Windows goes on producing WM_PAINT for as long as that region is not empty.
        if (++m_paints < kGiveUpAfter)
            throw CResourceException();
        CPaintDC dc(this);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFailingPaintDialog, CProbeDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(MessageMap, PaintThatCannotBeginIsNotAskedForAgain)
{
    CFailingPaintDialog dialog;
    int paintsSeen = 0;
    BOOL stillToPaint = TRUE;
    int ticks = 0;
    ModalScript script(dialog, {
        [&] { return dialog.m_paints > 0; },
        // Counted from a paint asked for here, once the system's own requests have come.
        [&] {
            LetWine10sExposuresArrive();
            dialog.m_paints = 0;
            ::InvalidateRect(dialog.m_hWnd, nullptr, FALSE);
        },
        [&] { return dialog.m_paints > 0; },
        [&] { return ++ticks == 10; },
        [&] {
            paintsSeen = dialog.m_paints;
            stillToPaint = ::GetUpdateRect(dialog.m_hWnd, nullptr, FALSE);
            PressKeys({VK_RETURN});
        },
    });

    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(paintsSeen, 1);
    EXPECT_FALSE(stillToPaint);
}

}  // namespace
