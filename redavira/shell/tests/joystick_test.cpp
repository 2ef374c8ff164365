// Joystick input: normalisation, the 32-way direction, the dead zone, the
// second button and steering, read through the platform's scripted stick.
#include <gtest/gtest.h>

#include "dispfeed.h"
#include "joystick.h"
#include "plat/headless.h"
#include "plat/windows.h"

namespace {

// Directions run clockwise from up (0) through right (8), down (16) and left (24), with y growing
// downward; a near-vertical reading on either side of up rounds to 0, so 32 wraps back to 0, and a
// centred stick gives -1.
TEST(Joystick, DirectionOf32)
{
    struct Case {
        int x, y, want;
    } cases[] = {
        {100, 100, 12},   // lower right
        {0, 0, -1},       // centred
        {0, -50, 0},      // up
        {50, 0, 8},       // right
        {0, 50, 16},      // down
        {-50, 0, 24},     // left
        {100, -100, 4},   // upper right
        {-100, 100, 20},  // lower left
        {-100, -100, 28}, // upper left
        {-1, -100, 0},    // just left of up folds to 0
        {1, -100, 0},
        {100, 1, 8},
        {3, 100, 16},
    };
    for (const Case& c : cases) EXPECT_EQ(JoystickDirection(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(Joystick, MagnitudeAndAxes)
{
    EXPECT_EQ(JoystickMagnitude(100, 100), 100);
    // Magnitude is the Euclidean length (a 3-4-5 triangle gives 50) but is capped at 100, as (100,
    // 100) shows.
    EXPECT_EQ(JoystickMagnitude(30, -40), 50);
    EXPECT_EQ(JoystickMagnitude(0, 0), 0);
    struct Case {
        int position, minimum, maximum, want;
    } cases[] = {{0, 0, 65535, -100}, {65535, 0, 65535, 100}, {5, 5, 5, 0}, {70000, 0, 65535, 100},
                 {34406, 0, 65535, 5}, {100, 0, 200, 0}, {-10, 0, 200, -100}};
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeJoystickAxis(c.position, c.minimum, c.maximum), c.want) << c.position;
}

class Stick : public ::testing::Test {
protected:
    JoystickReading Read(const char* line, int* result)
    {
        EXPECT_TRUE(Headless::Script(line));
        Headless::Advance(1);
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        DetectJoysticks();
        // Every field starts as a value the read must overwrite, so a field it leaves alone fails
        // the test.
        JoystickReading r{-1, -1, -1, 0xFFFF};
        *result = ReadJoystick(0, &r);
        return r;
    }
};

TEST_F(Stick, ReadingsThroughThePlatform)
{
    struct Case {
        const char* line;
        int x, y;
        UINT buttons;
        int result;
    } cases[] = {
        {"joy 0 65535 65535 32767 0", 100, 100, 0, 0},
        {"joy 0 34406 35717 32767 0", 0, 0, 0, 0},  // (5, 9): the dead zone
        {"joy 0 34406 35717 32767 2", 0, 0, 2, 1},  // button 2 alone moves the marker
        {"joy 0 65535 32767 32767 3", 100, -1, 3, 0},
        {"joy 0 unplugged", 0, 0, 0, 0},            // reads centred
    };
    for (const Case& c : cases) {
        int result = -1;
        const JoystickReading r = Read(c.line, &result);
        EXPECT_EQ(r.x, c.x) << c.line;
        EXPECT_EQ(r.y, c.y) << c.line;
        EXPECT_EQ(r.buttons, c.buttons) << c.line;
        EXPECT_EQ(result, c.result) << c.line;
    }
    JoystickReading r{};
    // An out-of-range stick and a null reading both return 0.
    EXPECT_EQ(ReadJoystick(7, &r), 0);
    EXPECT_EQ(ReadJoystick(0, nullptr), 0);
}

TEST(Joystick, SteersTheMarkedPlayer)
{
    DisplayMarkerSlot slot{};
    const JoystickReading full{100, 100, 0, 0};
    // With no player in the slot nothing is steered and the call returns 0; with one, the full
    // reading marks it and steers it at direction 12 and strength 100.
    EXPECT_EQ(SteerControlledPlayer(&slot, &full), 0);
    EnginePlayer p{};
    slot.pPlayer = &p;
    EXPECT_EQ(SteerControlledPlayer(&slot, &full), 1);
    EXPECT_EQ(p.bMarked, 1);
    EXPECT_EQ(p.nSteerDirection, 12);
    EXPECT_EQ(p.nSteerStrength, 100);
    const JoystickReading centred{};
    SteerControlledPlayer(&slot, &centred);
    EXPECT_EQ(p.nSteerDirection, -1);
    EXPECT_EQ(p.nSteerStrength, 0);
}

}  // namespace
