// A stand-in for the control room, for the test programs and benchmarks that
// run the shell's games without it: it answers every call the rest of the
// program makes into the room and records what it was asked.
#pragma once

#include <vector>

#include "controlroom.h"
#include "gamesetup.h"

struct FakeControlRoom {
    HWND gameView = nullptr;              // what GetControlRoomWindow(CRPART_GAME) gives
    std::vector<int> sounds;              // the effects PlaySoundEffect was asked for
    int leaves = 0;                       // LeaveControlRoom calls
    int (*onLeave)(int quiet) = nullptr;  // its answer when set, else 1
    int enters = 0;                       // SetControlRoom calls, the last set-up and mode
    GameSetup setup{};
    GameSetup* handed = nullptr;  // the caller's own record of the last entry
    int mode = 0;
    int enterResult = 1;
};

// The one stand-in; Reset puts it back as it starts.
FakeControlRoom& TheFakeControlRoom();
void ResetFakeControlRoom();
