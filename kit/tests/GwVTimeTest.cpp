/*
 * Tests for GwVTime. They build durations and calendar dates and read back their hour, minute,
 * second and millisecond parts, check addition, subtraction and RoundDouble, and check that now()
 * moves with GwTest's manual clock.
 */
#include "kit/GwTest.h"
#include "kit/GwVTime.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(GwVTime, DurationsAndPartsOfTheDay)
{
    // Each case pairs a time with the parts of the day it must report. The pre-epoch date checks
    // that a negative day count still gives a positive time of day.
    struct Case {
        GwVTime t;
        int h, m, s, ms;
    } cases[] = {
        {GwVTime::duration(0, 0, 0, 0, 1), 0, 0, 0, 1},
        {GwVTime::duration(1, 13, 5, 59, 999), 13, 5, 59, 999},
        {GwVTime::duration(0, 0, 0, 4.5, 0), 0, 0, 4, 500},
        {GwVTime::from_date(2024, 2, 29, 23, 59, 59, 999), 23, 59, 59, 999},
        {GwVTime::from_date(1899, 12, 29, 12, 0, 0, 0), 12, 0, 0, 0},  // before the epoch
    };
    for (const Case& c : cases) {
        // Streaming days() into each failure message shows which case failed.
        EXPECT_EQ(c.t.hour(), c.h) << c.t.days();
        EXPECT_EQ(c.t.minute(), c.m) << c.t.days();
        EXPECT_EQ(c.t.second(), c.s) << c.t.days();
        EXPECT_EQ(c.t.millisecond(), c.ms) << c.t.days();
    }
    // One millisecond is 1/86400000 of a day, so days() counts whole days with the time of day as
    // the fraction.
    EXPECT_DOUBLE_EQ(GwVTime::duration(0, 0, 0, 0, 1).days(), 1 / 86400000.0);
    // 1899-12-31 midnight is day 1.0, so day 0 is 1899-12-30 midnight.
    EXPECT_DOUBLE_EQ(GwVTime::from_date(1899, 12, 31, 0, 0, 0, 0).days(), 1.0);
}

TEST(GwVTime, ArithmeticAndRounding)
{
    const GwVTime base = GwVTime::from_date(2026, 12, 12, 10, 0, 0, 0);
    const GwVTime later = base + GwVTime::duration(0, 0, 0, 4, 500);
    EXPECT_EQ(later.second(), 4);
    EXPECT_EQ(later.millisecond(), 500);
    EXPECT_NEAR((later - base).days() * GwVTime::MsPerDay, 4500, 1e-3);
    // At 10:00 the fraction is 10/24 ≈ 0.417. Adding 0.6 gives about 1.017 past the whole day,
    // which rounds up to the next day.
    EXPECT_DOUBLE_EQ(RoundDouble(base.days() + 0.6), std::floor(base.days()) + 1);
    // Halves round away from zero: -2.5 becomes -3.
    EXPECT_DOUBLE_EQ(RoundDouble(-2.5), -3);
    EXPECT_GT(GwVTime::now().days(), base.days() - 1);
    EXPECT_DOUBLE_EQ(GwVTime().days(), 0);
}

TEST(GwVTime, NowFollowsTheManualClock)
{
    // With the manual clock on, now() moves only through GwTest::advance. The 1500 step must then
    // show up as exactly 1500 ms.
    GwTest::enable();
    const GwVTime start = GwVTime::now();
    GwTest::advance(1500);
    EXPECT_NEAR((GwVTime::now() - start).days() * GwVTime::MsPerDay, 1500, 0.01);
    GwTest::disable();
}
