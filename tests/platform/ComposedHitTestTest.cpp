#include "platform/ComposedHitTest.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Keys whose pixels were reported to let clicks through on composed desktops, or to show the
// desktop but keep the clicks.
struct ReportedKey {
    const char* name;
    COLORREF key;
    bool passesInput;

    friend void PrintTo(const ReportedKey& c, std::ostream* out) { *out << c.name; }
};

class ComposedDesktopKey : public testing::TestWithParam<ReportedKey> {};

TEST_P(ComposedDesktopKey, PassesInputOnItsOwnPixelsAsReported)
{
    const ReportedKey& c = GetParam();
    EXPECT_EQ(ComposedDesktopPassesInput(c.key, c.key), c.passesInput);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ComposedDesktopKey,
    testing::Values(ReportedKey{"Green", RGB(0, 255, 0), true}, ReportedKey{"Red", RGB(255, 0, 0), false},
                    ReportedKey{"Magenta", RGB(255, 0, 255), true}, ReportedKey{"Cyan", RGB(0, 255, 255), false},
                    ReportedKey{"Black", RGB(0, 0, 0), true}, ReportedKey{"White", RGB(255, 255, 255), true},
                    ReportedKey{"NearMagenta", RGB(0xFE, 0, 0xFE), true}),
    CaseName{});

}  // namespace
