#include "platform/PerMonitorDpi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct BehaviourCall {
    HWND control;
    DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS mask;
    DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS values;
};

std::vector<BehaviourCall> g_calls;

BOOL WINAPI NoteBehaviour(HWND control, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS mask,
                          DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS values)
{
    g_calls.push_back({control, mask, values});
    return TRUE;
}

// Windows 10 1703 and later have the setting; Wine 8 does not, so the system's own call is
// stood in for here.
TEST(KeepControlFontAcrossDpiChanges, TurnsOffTheDialogManagersFontUpdateAloneForTheControl)
{
    g_calls.clear();
    const HWND control = reinterpret_cast<HWND>(0x1234);

    EXPECT_TRUE(KeepControlFontAcrossDpiChanges(control, &NoteBehaviour));

    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].control, control);
    EXPECT_EQ(g_calls[0].mask, DCDC_DISABLE_FONT_UPDATE) << "the relayout is the dialog manager's to keep";
    EXPECT_EQ(g_calls[0].values, DCDC_DISABLE_FONT_UPDATE);
}

TEST(KeepControlFontAcrossDpiChanges, DoesNothingWhereWindowsHasNoSuchSetting)
{
    EXPECT_FALSE(KeepControlFontAcrossDpiChanges(reinterpret_cast<HWND>(0x1234), nullptr));
}

}  // namespace
