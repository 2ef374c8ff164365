// The season screen, which the screen stack opens, is still being written:
// until it lands the call is weak and the title's Season button opens
// nothing.
#pragma once

#include "plat/windows.h"

__attribute__((weak)) HWND OpenSeasonScreen();
