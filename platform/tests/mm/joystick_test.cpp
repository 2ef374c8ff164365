/*
 * Drives the headless joystick from script text and checks that joyGetPos and joyGetDevCaps report
 * scripted positions, unplugged devices and bad arguments, and that a capability call writes no
 * more bytes than the caller asked for.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plat/headless.h"
#include "plat/mmsystem.h"
#include "plat/user.h"

namespace {

TEST(Joystick, PositionsComeFromTheScript)
{
    ASSERT_TRUE(Headless::Script("joy 0 100 65535 32767 5\nat 50 joy 0 unplugged\njoy 3 0 0 0 2"));
    EXPECT_EQ(joyGetNumDevs(), 16u);
    JOYINFO info{};
    // The script's lines are carried out as the clock reaches them.
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    ASSERT_EQ(joyGetPos(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wXpos, 100u);
    EXPECT_EQ(info.wYpos, 65535u);
    EXPECT_EQ(info.wZpos, 32767u);
    // The scripted button value 5 is bit 1 plus bit 4, that is JOY_BUTTON1 | JOY_BUTTON3.
    EXPECT_EQ(info.wButtons, UINT(JOY_BUTTON1 | JOY_BUTTON3));
    EXPECT_EQ(joyGetPos(1, &info), JOYERR_UNPLUGGED);

    // Advancing past 50 reaches the "at 50" line, which unplugs device 0.
    Headless::Advance(60);
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(joyGetPos(0, &info), JOYERR_UNPLUGGED);
    ASSERT_EQ(joyGetPos(3, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, UINT(JOY_BUTTON2));

    // joyGetNumDevs reported 16 devices, numbered 0 to 15, so 16 is out of range.
    EXPECT_EQ(joyGetPos(16, &info), JOYERR_PARMS);
    EXPECT_EQ(joyGetPos(0, nullptr), MMSYSERR_INVALPARAM);
}

TEST(Joystick, CapabilitiesFillOnlyTheBytesAskedFor)
{
    ASSERT_TRUE(Headless::Script("joy 1 1 2 3 0"));
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    BYTE bytes[sizeof(JOYCAPS)];
    std::memset(bytes, 0xEE, sizeof bytes);
    auto* caps = reinterpret_cast<LPJOYCAPS>(bytes);
    // Only 72 bytes are asked for, and the loop below checks that every byte after them still
    // holds the 0xEE fill.
    ASSERT_EQ(joyGetDevCaps(1, caps, 72), JOYERR_NOERROR);
    EXPECT_EQ(caps->wXmin, 0u);
    EXPECT_EQ(caps->wXmax, 65535u);
    EXPECT_EQ(caps->wZmax, 65535u);
    EXPECT_EQ(caps->wNumButtons, 4u);
    EXPECT_NE(std::strlen(caps->szPname), 0u);
    for (size_t i = 72; i < sizeof bytes; ++i) ASSERT_EQ(bytes[i], 0xEE) << i;

    EXPECT_EQ(joyGetDevCaps(0, caps, sizeof(JOYCAPS)), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetDevCaps(99, caps, sizeof(JOYCAPS)), JOYERR_PARMS);
    EXPECT_EQ(joyGetDevCaps(1, caps, 0), MMSYSERR_INVALPARAM);
}

}  // namespace
