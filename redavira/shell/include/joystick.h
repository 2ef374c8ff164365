// Joystick input: during a running play the user steers the player of the
// first receiver-marker slot with joystick 0; the second button moves the
// marker to the next receiver instead.
#pragma once

#include "brennic/brennic.h"
#include "plat/windows.h"

struct DisplayMarkerSlot;

#define JOYSTICK_PROBED 4
// Bytes of the platform's capability record kept per joystick.
#define JOYSTICK_CAPS_BYTES 72
#define JOYSTICK_DEAD_ZONE 10

// Axes -100..100 (x right, y down), and the platform's button bits.
struct JoystickReading {
    int x, y, z;
    UINT buttons;
};

int DetectJoysticks();
// 1 when button 2 alone is down. A stick that cannot be read reads centred.
int ReadJoystick(int joystick, JoystickReading* reading);
int SteerControlledPlayer(DisplayMarkerSlot* slot, const JoystickReading* reading);
int NormalizeJoystickAxis(int position, int minimum, int maximum);
// 0 up, 8 right, 16 down, 24 left (clockwise); -1 for a centred stick.
int JoystickDirection(int x, int y);
int JoystickMagnitude(int x, int y);
