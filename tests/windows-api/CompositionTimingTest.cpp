#include "platform/Windows.h"

#include <dwmapi.h>

#include <gtest/gtest.h>

namespace {

// "The cbSize member of this structure must be set before this function is called": a request
// of any other size is refused, and one of the structure's size answered. The whole desktop is
// asked for, as Windows 8.1 and later require.
TEST(DwmGetCompositionTimingInfo, AnswersOnlyARequestWhoseSizeIsTheStructures)
{
    for (const UINT32 size : {0u, static_cast<UINT32>(sizeof(DWM_TIMING_INFO) - 1),
                              static_cast<UINT32>(sizeof(DWM_TIMING_INFO) + 1)}) {
        DWM_TIMING_INFO timing{};
        timing.cbSize = size;
        EXPECT_TRUE(FAILED(::DwmGetCompositionTimingInfo(nullptr, &timing))) << "a request of " << size << " bytes";
    }
    DWM_TIMING_INFO timing{};
    timing.cbSize = sizeof timing;
    ASSERT_EQ(::DwmGetCompositionTimingInfo(nullptr, &timing), S_OK);
    EXPECT_GT(timing.rateRefresh.uiNumerator, 0u);
    EXPECT_GT(timing.qpcRefreshPeriod, 0u);
}

}  // namespace
