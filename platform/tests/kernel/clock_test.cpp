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
    int reads = 0;
    while (timeGetTime() - start < 25) ++reads;
    EXPECT_NEAR(reads, 2500, 5);
}
