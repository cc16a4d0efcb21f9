// The tests' own waits: each ends at its deadline, whatever it waits for, and a wait for
// something that must come says what did not. Told on a stand-in clock, which the test reads.
#include "tests/support/BoundedWait.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr DWORD kDeadlineMs = 200;
constexpr ULONGLONG kStepMs = 20;

// Moves on a step at each reading, so that each pass of a wait takes time on it however fast
// the machine is; it starts past 32 bits, as on a machine that has run for 50 days.
class SteppingClock {
public:
    ULONGLONG Read() { return m_now += kStepMs; }
    ULONGLONG Now() const { return m_now; }

private:
    ULONGLONG m_now = 0x1'0000'0000ULL;
};

class Waits : public testing::Test {
protected:
    // Holds only long after the deadline, so that a wait that would go on for ever ends all
    // the same and the case fails instead of holding the run up.
    bool HeldOnlyLongPastTheDeadline() const { return Waited() > 10 * kDeadlineMs; }
    ULONGLONG Waited() const { return m_clock.Now() - m_start; }

    SteppingClock m_clock;
    const ULONGLONG m_start = m_clock.Now();
    const StandInWaitClock m_standIn{[this] { return m_clock.Read(); }};
};

TEST_F(Waits, PumpUntilGivesUpAtItsDeadlineOnAConditionThatNeverHolds)
{
    const bool held = PumpUntil([this] { return HeldOnlyLongPastTheDeadline(); }, kDeadlineMs);

    EXPECT_FALSE(held) << "still waiting " << Waited() << " ms into a wait of " << kDeadlineMs << " ms";
    EXPECT_GE(Waited(), kDeadlineMs) << "gave up before its deadline";
    EXPECT_LE(Waited(), kDeadlineMs + 2 * kStepMs) << "went on past its deadline";
}

TEST_F(Waits, WaitUntilFailsAtItsDeadlineSayingWhatItWaitedFor)
{
    bool held = true;
    EXPECT_NONFATAL_FAILURE(
        held = WaitUntil([this] { return HeldOnlyLongPastTheDeadline(); }, "a door that stays shut", kDeadlineMs),
        "waited " + std::to_string(kDeadlineMs) + " ms for a door that stays shut, in vain");

    EXPECT_FALSE(held);
    EXPECT_LE(Waited(), kDeadlineMs + 2 * kStepMs) << "went on past its deadline";
}

TEST_F(Waits, PumpUntilEndsAsSoonAsTheConditionHolds)
{
    int passes = 0;
    EXPECT_TRUE(PumpUntil([&] { return ++passes == 3; }, kDeadlineMs));
    EXPECT_EQ(passes, 3);
}

}  // namespace
