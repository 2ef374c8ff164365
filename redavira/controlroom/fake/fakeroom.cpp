/*
 * Answers the control-room calls from one static FakeControlRoom: window lookup, sounds, entering
 * and leaving read or record its fields, while the other calls return 0 or do nothing.
 */
#include "fakeroom.h"

namespace {
FakeControlRoom gRoom;
}  // namespace

FakeControlRoom& TheFakeControlRoom()
{
    return gRoom;
}

void ResetFakeControlRoom()
{
    // Assigning a fresh object puts every counter and setting back to its default.
    gRoom = FakeControlRoom();
}

int gControlRoomMode = 0;
HWND gControlRoomGameWindow = nullptr;

HWND GetControlRoomWindow(int part)
{
    return part == CRPART_GAME ? gRoom.gameView : nullptr;
}

int TranslateControlRoomKey(MSG*)
{
    return 0;
}

int ControlRoomCommand(int, int, WPARAM, LPARAM)
{
    return 0;
}

void UpdateRadarPanels(GameEngineState*) {}

void DrawGameViewKeys(HWND, HDC) {}

int PlaySoundEffect(int key)
{
    gRoom.sounds.push_back(key);
    return 1;
}

int SwitchCameraByCommand(int)
{
    return 0;
}

int SetControlRoom(GameSetup* setup, HWND, int mode)
{
    ++gRoom.enters;
    // A null setup leaves the last copied set-up in place, but handed still becomes null.
    if (setup) gRoom.setup = *setup;
    gRoom.handed = setup;
    gRoom.mode = mode;
    return gRoom.enterResult;
}

int LeaveControlRoom(int quiet)
{
    ++gRoom.leaves;
    return gRoom.onLeave ? gRoom.onLeave(quiet) : 1;
}
