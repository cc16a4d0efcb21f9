#include "platform/framework/CWinApp.h"
#include "tests/platform/framework/ProbeDialog.h"
#include "tests/support/CaseName.h"
#include "tests/support/KeyInput.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(Application, RegistersItselfWhileItLives)
{
    {
        CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

class CScriptedApp : public CWinApp {
public:
    explicit CScriptedApp(BOOL initResult) : m_initResult(initResult) {}

    BOOL InitInstance() override
    {
        m_calls.push_back("InitInstance");
        return m_initResult;
    }
    int Run() override
    {
        m_calls.push_back("Run");
        return 7;
    }
    int ExitInstance() override
    {
        m_calls.push_back("ExitInstance");
        return 3;
    }

    const BOOL m_initResult;
    std::vector<std::string> m_calls;
};

TEST(Application, EntryPointSkipsRunWhenInitInstanceFails)
{
    CScriptedApp app(FALSE);

    EXPECT_EQ(AfxWinMain(), 3);
    EXPECT_EQ(app.m_calls, (std::vector<std::string>{"InitInstance", "ExitInstance"}));
}

TEST(Application, EntryPointRunsTheApplicationWhenInitInstanceSucceeds)
{
    CScriptedApp app(TRUE);

    EXPECT_EQ(AfxWinMain(), 7);
    EXPECT_EQ(app.m_calls, (std::vector<std::string>{"InitInstance", "Run"}));
}

TEST(Application, MainWindowPointerIsClearedWhenThatWindowIsDestroyed)
{
    CWinApp app;
    CProbeDialog dialog;
    app.m_pMainWnd = &dialog;
    CWnd* mainWhileOpen = nullptr;
    ModalScript script(dialog, {[&] {
        mainWhileOpen = app.m_pMainWnd;
        PressKeys({VK_ESCAPE});
    }});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    EXPECT_EQ(mainWhileOpen, &dialog);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(Application, MainWindowPointerOutlivesOtherWindows)
{
    CWinApp app;
    CProbeDialog mainDialog;
    CProbeDialog otherDialog;
    app.m_pMainWnd = &mainDialog;
    ModalScript script(otherDialog, {[] { PressKeys({VK_ESCAPE}); }});

    EXPECT_EQ(otherDialog.DoModal(), IDCANCEL);

    EXPECT_EQ(app.m_pMainWnd, &mainDialog);
}

class CHelpApp : public CWinApp {
public:
    int m_helpCommands = 0;

protected:
    void OnHelpCommand() { ++m_helpCommands; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
    ON_COMMAND(ID_HELP, &CHelpApp::OnHelpCommand)
END_MESSAGE_MAP()

class CHelpDialog : public CProbeDialog {
protected:
    void OnHelpCommand() { m_log.push_back("help"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpDialog, CProbeDialog)
    ON_COMMAND(ID_HELP, &ThisClass::OnHelpCommand)
END_MESSAGE_MAP()

struct HelpCase {
    const char* name;
    bool dialogHandlesHelp;
    bool dialogIsMainWindow;
    int dialogHelps;
    int applicationHelps;

    friend void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }
};

class HelpRouting : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpRouting, F1BecomesTheHelpCommandOfTheMainWindowOrElseOfTheApplication)
{
    const HelpCase& c = GetParam();
    CHelpApp app;
    const std::unique_ptr<CProbeDialog> dialog =
        c.dialogHandlesHelp ? std::make_unique<CHelpDialog>() : std::make_unique<CProbeDialog>();
    if (c.dialogIsMainWindow)
        app.m_pMainWnd = dialog.get();
    // Input is taken in order, so the F1 is dealt with before the Enter.
    ModalScript script(*dialog, {
        [] { PressKeys({VK_F1}); },
        [] { PressKeys({VK_RETURN}); },
    });

    EXPECT_EQ(dialog->DoModal(), IDOK);

    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(dialog->Count("help"), c.dialogHelps);
    EXPECT_EQ(app.m_helpCommands, c.applicationHelps);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HelpRouting,
    testing::Values(HelpCase{"MainWindowHandlesIt", true, true, 1, 0},
                    HelpCase{"MainWindowLeavesItToTheApplication", false, true, 0, 1},
                    HelpCase{"NoMainWindow", false, false, 0, 0}),
    CaseName{});

}  // namespace
