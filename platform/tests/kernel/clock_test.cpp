/*
 * Checks that the headless clock moves only by explicit advances and by a fixed cost per clock
 * read or sleep, never on its own.
 */
#include <gtest/gtest.h>

#include "plat/headless.h"
#include "plat/mmsystem.h"

TEST(VirtualClock, AdvancesOnlyWhenAsked)
{
    DWORD start = timeGetTime();
    Headless::Advance(125);
    EXPECT_EQ(timeGetTime() - start, 125u);
}

TEST(VirtualClock, BusyWaitOnTheClockEnds)
{
    DWORD start = timeGetTime();
    // Each clock read advances the virtual clock by 10 microseconds, as the next test shows, so 25
    // milliseconds take about 2500 reads.
    int reads = 0;
    while (timeGetTime() - start < 25) ++reads;
    EXPECT_NEAR(reads, 2500, 5);
}

TEST(VirtualClock, SleepAndClockReadsAdvanceByFixedSteps)
{
    uint64_t start = Headless::NowMicros();
    Sleep(40);
    EXPECT_EQ(Headless::NowMicros() - start, 40000u);
    GetTickCount();
    timeGetTime();
    EXPECT_EQ(Headless::NowMicros() - start, 40020u);
}

TEST(VirtualClock, ResetRestartsAtZeroAndMillisecondsWrap)
{
    Headless::Advance(5000);
    Headless::Reset();
    EXPECT_EQ(Headless::NowMicros(), 0u);
    // 2^32 milliseconds plus 7, given in microseconds: the 32-bit millisecond count wraps around
    // to 7.
    Headless::AdvanceMicros((uint64_t(1) << 32) * 1000 + 7000);
    EXPECT_EQ(timeGetTime(), 7u);
}
