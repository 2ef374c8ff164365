// The camera behaviours the manager registers at start-up, and its fifteen
// default cameras.
#pragma once

#include "cammgr.h"

// Play phases the behaviours look at (from the first event of a frame).
enum { CAMPHASE_START = 0, CAMPHASE_EXCHANGE = 1, CAMPHASE_GAIN = 6, CAMPHASE_KICK = 9, CAMPHASE_IDLE = 16 };

int RegisterCameraBehaviours();
int RegisterDefaultCameras();
