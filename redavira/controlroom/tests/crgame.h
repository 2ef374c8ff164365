// What a control-room game needs outside a full start-up: the program's
// window classes, the master palette of the generated data, a frame like the
// one start-up makes, and the set-up of two computer coaches.
#pragma once

#include <string>

#include "frame.h"
#include "gamesetup.h"

void RegisterProgramClasses();
// The program's colour table and master palette, from its palette chart.
bool UseMasterPalette();
// A hidden frame as gControlRoomFrame, or NULL.
ControlRoomFrame* MakeFrame();
void DeleteFrame();
// Teams by catalogue index, both coached by the computer; NULL when the
// catalogue lacks one. GlobalFree(GlobalHandle(setup)) frees it.
GameSetup* NewComputerGame(int home, int visitor);
