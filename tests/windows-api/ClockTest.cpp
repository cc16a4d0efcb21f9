#include "platform/Windows.h"

#include <gtest/gtest.h>

namespace {

// The count just after it steps, when it is as fresh as it gets: Wine's server keeps the count
// that programs read, and on a busy machine it can be more than a step behind.
DWORD FreshTickCount()
{
    const DWORD stale = GetTickCount();
    DWORD count = stale;
    for (int i = 0; i < 1000 && count == stale; ++i) {
        Sleep(1);
        count = GetTickCount();
    }
    return count;
}

TEST(GetTickCount, CountsMillisecondsSinceTheSystemStarted)
{
    const DWORD before = FreshTickCount();
    EXPECT_LE(static_cast<DWORD>(GetTickCount64()) - before, 100u) << "the same count, cut to 32 bits";
    Sleep(200);
    const DWORD slept = FreshTickCount() - before;
    // The count may step by the timer's resolution, 16 ms at most.
    EXPECT_GE(slept, 184u);
    EXPECT_LT(slept, 10000u) << "not a finer unit than milliseconds";
}

}  // namespace
