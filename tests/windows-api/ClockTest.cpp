#include "platform/Windows.h"

#include <gtest/gtest.h>

namespace {

TEST(GetTickCount, CountsMillisecondsSinceTheSystemStarted)
{
    const DWORD before = GetTickCount();
    EXPECT_LE(static_cast<DWORD>(GetTickCount64()) - before, 100u) << "the same count, cut to 32 bits";
    Sleep(200);
    const DWORD slept = GetTickCount() - before;
    // The count may step by the timer's resolution, 16 ms at most.
    EXPECT_GE(slept, 184u);
    EXPECT_LT(slept, 10000u) << "not a finer unit than milliseconds";
}

}  // namespace
