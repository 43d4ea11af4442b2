// The stopwatch and the processor load.

#include "imagetransfer/base/CPULoad.h"
#include "imagetransfer/base/QPCTimer.h"

#include <gtest/gtest.h>

// Checks that CQPCTimer's Stop returns 0 when no timing runs, and that CCPULoad turns successive
// cpu counter lines into the busy share since the previous call, with -1 for unreadable text.
TEST(TimersTest, StopwatchStoppedTwiceGivesZero)
{
    CQPCTimer watch;
    EXPECT_EQ(watch.Stop(), 0u);
    watch.Start();
    watch.Stop();
    EXPECT_EQ(watch.Stop(), 0u);
}

TEST(TimersTest, ProcessorLoadFromCounters)
{
    CCPULoad load;
    EXPECT_EQ(load.GetCPULoadFrom("cpu 100 0 100 800 0 0 0 0"), 0);            // primes
    EXPECT_EQ(load.GetCPULoadFrom("cpu 200 0 200 800 0 0 0 0"), 100);          // no idle time passed
    EXPECT_EQ(load.GetCPULoadFrom("cpu 200 0 200 900 0 0 0 0"), 0);            // only idle time passed
    // Busy rises by 50 and idle by 50 since the last line: 50 of 100 ticks, so 50.
    EXPECT_EQ(load.GetCPULoadFrom("cpu 250 0 200 950 0 0 0 0"), 50);
    EXPECT_EQ(load.GetCPULoadFrom("garbage"), -1);
    CCPULoad real;
    // A fresh object's first real call only primes the counters and gives 0.
    EXPECT_EQ(real.GetCPULoad(), 0);
    const int value = real.GetCPULoad();
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 100);
}
