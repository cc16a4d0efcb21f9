#include "platform/PhysicalPixels.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A made-up monitor whose physical pixels are `scale` percent of the logical ones, measured
// from its top-left corner, which both coordinate systems share.
struct Monitor {
    POINT origin;
    int scale;

    POINT ToPhysical(POINT logical) const
    {
        return POINT{origin.x + ::MulDiv(logical.x - origin.x, scale, 100),
                     origin.y + ::MulDiv(logical.y - origin.y, scale, 100)};
    }
};

struct MappingCase {
    const char* name;
    Monitor monitor;
    RECT logical;
    RECT physical;

    friend void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }
};

class PhysicalScreenRectangle : public testing::TestWithParam<MappingCase> {};

// Windows (not Wine, which has one DPI) gives a system-DPI-aware window on such a monitor
// scaled coordinates; the copy must read the physical area, of its own size.
TEST_P(PhysicalScreenRectangle, MapsBothCornersSoThatTheSizeFollowsTheScale)
{
    const MappingCase& c = GetParam();
    const RECT mapped = PhysicalScreenRect(c.logical, [&](POINT p) { return c.monitor.ToPhysical(p); });
    EXPECT_EQ(mapped.left, c.physical.left);
    EXPECT_EQ(mapped.top, c.physical.top);
    EXPECT_EQ(mapped.right, c.physical.right);
    EXPECT_EQ(mapped.bottom, c.physical.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, PhysicalScreenRectangle,
    testing::Values(
        MappingCase{"ScalesAgree", {{0, 0}, 100}, {100, 50, 660, 402}, {100, 50, 660, 402}},
        MappingCase{"SecondMonitorAt150Percent", {{1920, 0}, 150}, {2000, 100, 2560, 452}, {2040, 150, 2880, 678}},
        MappingCase{"SecondMonitorAt200PercentLeftOfThePrimary",
                    {{-1280, -200}, 200}, {-1000, -100, -440, 252}, {-720, 0, 400, 704}},
        MappingCase{"MonitorAt75Percent", {{0, 0}, 75}, {40, 40, 600, 392}, {30, 30, 450, 294}}),
    CaseName{});

TEST(PhysicalScreenRectangle, IsTheLogicalOneWhereTheSystemHasOneScale)
{
    // Wine has one DPI for every monitor, or no per-monitor conversion at all.
    const HWND desktop = ::GetDesktopWindow();
    const RECT logical{10, 20, 570, 372};
    const RECT mapped = PhysicalScreenRect(desktop, logical);
    EXPECT_EQ(mapped.left, logical.left);
    EXPECT_EQ(mapped.top, logical.top);
    EXPECT_EQ(mapped.right, logical.right);
    EXPECT_EQ(mapped.bottom, logical.bottom);
}

}  // namespace
