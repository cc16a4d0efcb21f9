// The script that drives these dialogs ends one that waits for ever, at its deadline, and says
// what it waited for. Told on a stand-in clock that moves only while the script's condition
// is asked.
#include "tests/platform/framework/ProbeDialog.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr ULONGLONG kStepMs = 1000;  // the time that passes each time the condition is asked

TEST(ModalScript, AbandonsTheDialogAtItsDeadlineWhenAConditionNeverHolds)
{
    ULONGLONG now = 0x1'0000'0000ULL;  // past 32 bits, as on a machine that has run for 50 days
    const StandInWaitClock clock([&] { return now; });
    const ULONGLONG start = now;
    CProbeDialog dialog;
    // The condition holds only long after the deadline, and the dialog then ends by the last
    // step: a script that would wait for ever ends all the same, and the case fails.
    ModalScript script(dialog, {
        [&] {
            now += kStepMs;
            return now - start > 10 * kPatienceMs;
        },
        [&] { ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0); },
    });
    INT_PTR result = 0;
    std::string said = "waited ";
    said += std::to_string(kPatienceMs);
    said += " ms for the condition of step 1 of 2, in vain";

    EXPECT_NONFATAL_FAILURE(result = dialog.DoModal(), said);

    EXPECT_EQ(result, ModalScript::kAbandoned);
    EXPECT_TRUE(script.Abandoned());
    EXPECT_LE(now - start, kPatienceMs + 2 * kStepMs) << "went on past its deadline";
}

}  // namespace
