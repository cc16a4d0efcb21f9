/*
 * Checks CPaintDC, CClientDC and the CDC of a colour query by asking Windows about the raw handles
 * behind them. The dialog tests hand their steps to a ModalScript and then call DoModal; the steps
 * act on the live dialog and copy what they find into locals, which are checked once DoModal has
 * returned. The other tests use bare STATIC windows, since no message map is involved. Whether a
 * context was given back is read from a second ReleaseDC, which gives 0 for one already released.
 */
#include "platform/framework/CException.h"
#include "tests/platform/framework/ProbeDialog.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kTextColour = RGB(0, 188, 188);

// Paints through CPaintDC and colours its label through the CDC of the colour query, as
// the program's dialog does, noting the device contexts it was given.
class CPaintingDialog : public CProbeDialog {
public:
    // Counts paintings so that a script can tell the one it caused from those before it.
    int m_paints = 0;
    HDC m_paintDC = nullptr;
    HWND m_paintDCWindow = nullptr;
    RECT m_paintRect{};

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        ++m_paints;
        m_paintDC = dc.GetSafeHdc();
        // Asked while dc is alive: once its destructor has ended the painting, the handle no
        // longer leads to the window.
        m_paintDCWindow = ::WindowFromDC(dc.GetSafeHdc());
        m_paintRect = dc.m_ps.rcPaint;
    }

    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType)
    {
        // The base goes first, so nothing it sets in the device context can replace the label's
        // colours set below.
        const HBRUSH base = CDialogEx::OnCtlColor(dc, control, ctlType);
        // Queries without a control, or for another one, keep the base's brush and colours.
        if (!control || control->GetDlgCtrlID() != IDC_PROBE_LABEL)
            return base;
        dc->SetTextColor(kTextColour);
        dc->SetBkMode(TRANSPARENT);
        // A stock brush belongs to the system, so it can be returned on each query and nobody has
        // to delete it.
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingDialog, CProbeDialog)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(DeviceContext, PaintDCPaintsTheInvalidPartAndGivesItsDCBack)
{
    CPaintingDialog dialog;
    HWND window = nullptr;
    int paintsBefore = 0;
    BOOL stillToPaint = TRUE;
    int releasedAgain = -1;
    ModalScript script(dialog, {
        [&] {
            window = dialog.m_hWnd;
            paintsBefore = dialog.m_paints;
            // Four different edges, 20 by 10 pixels in all, so that a mixed-up coordinate or a
            // full repaint shows in rcPaint.
            const RECT part{5, 6, 25, 16};
            ::InvalidateRect(window, &part, TRUE);
        },
        [&] { return dialog.m_paints > paintsBefore; },
        [&] {
            stillToPaint = ::GetUpdateRect(window, nullptr, FALSE);
            // The painting is over by now, so a release that succeeded here would mean the handle
            // had been left open.
            releasedAgain = ::ReleaseDC(window, dialog.m_paintDC);
            ::PostMessageW(window, WM_COMMAND, IDOK, 0);
        },
    });

    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(script.Finished());

    EXPECT_NE(dialog.m_paintDC, nullptr);
    EXPECT_EQ(dialog.m_paintDCWindow, window);
    EXPECT_EQ(dialog.m_paintRect.left, 5);
    EXPECT_EQ(dialog.m_paintRect.top, 6);
    EXPECT_EQ(dialog.m_paintRect.right, 25);
    EXPECT_EQ(dialog.m_paintRect.bottom, 16);
    EXPECT_FALSE(stillToPaint);
    EXPECT_EQ(releasedAgain, 0) << "EndPaint did not give the device context back";
}

TEST(DeviceContext, ColourQueryDCIsUsedAndLeftToItsOwner)
{
    CPaintingDialog dialog;
    COLORREF textColour = 0;
    int backgroundMode = 0;
    HBRUSH answer = nullptr;
    int releasedByOwner = 0;
    ModalScript script(dialog, {[&] {
        const HWND label = ::GetDlgItem(dialog.m_hWnd, IDC_PROBE_LABEL);
        const HDC dc = ::GetDC(label);
        // The query is sent by hand with a device context the test owns. SendMessage returns only
        // after the handler has run, so its colour and mode can be read back from dc.
        answer = reinterpret_cast<HBRUSH>(dialog.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(label)));
        textColour = ::GetTextColor(dc);
        backgroundMode = ::GetBkMode(dc);
        // Gives 1 only if the context is still held; had the temporary CDC released it on the way
        // out, this would be 0.
        releasedByOwner = ::ReleaseDC(label, dc);
        ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
    }});

    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(script.Finished());

    EXPECT_EQ(answer, ::GetStockObject(NULL_BRUSH));
    EXPECT_EQ(textColour, kTextColour);
    EXPECT_EQ(backgroundMode, TRANSPARENT);
    EXPECT_EQ(releasedByOwner, 1) << "the wrapper of the colour query gave away a DC it did not own";
}

// A plain top-level window for the wrappers that need no dialog.
class PlainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        m_window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 120, 80, nullptr, nullptr,
                                     nullptr, nullptr);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a
        // valid window.
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override { ::DestroyWindow(m_window); }

    HWND m_window = nullptr;
};

TEST_F(PlainWindow, ClientDCIsTheWindowsOwnAndIsGivenBackWhenItGoes)
{
    HDC taken = nullptr;
    {
        // The inner scope ends the wrapper before the release below is tried; the raw handle
        // outlives it in taken.
        CClientDC dc(CWnd::FromHandle(m_window));
        taken = dc.GetSafeHdc();
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(::WindowFromDC(taken), m_window);
    }
    // Wine's ReleaseDC ignores its window argument: only the release itself shows here.
    EXPECT_EQ(::ReleaseDC(m_window, taken), 0) << "the device context was not given back";
}

struct NoDCCase {
    const char* name;
    // Builds the wrapper inside a call, because it is the constructor that has to throw and the
    // wrappers differ in type.
    std::function<void(CWnd*)> makeWrapper;

    friend void PrintTo(const NoDCCase& c, std::ostream* out) { *out << c.name; }
};

class WrapperWithoutDC : public testing::TestWithParam<NoDCCase> {};

TEST_P(WrapperWithoutDC, RaisesResourceExceptionForAWindowThatIsGone)
{
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                          nullptr);
    ASSERT_NE(window, nullptr);
    // Taken while the window exists and used after it is destroyed, so the constructor gets a CWnd
    // whose window can no longer supply a device context.
    CWnd* wrapper = CWnd::FromHandle(window);
    ::DestroyWindow(window);

    EXPECT_THROW(GetParam().makeWrapper(wrapper), CResourceException);
}

INSTANTIATE_TEST_SUITE_P(
    Wrappers, WrapperWithoutDC,
    testing::Values(NoDCCase{"PaintDC", [](CWnd* window) { CPaintDC dc(window); }},
                    NoDCCase{"ClientDC", [](CWnd* window) { CClientDC dc(window); }}),
    CaseName{});

}  // namespace
