// The custom controls' non-client capture, which the skin takes while a
// caption button is held. Weak until the controls are linked in: without
// them a press simply is not tracked off the button.
#pragma once

#include "plat/windows.h"

extern "C" __attribute__((weak)) int CWSetNCCapture(HWND window);
extern "C" __attribute__((weak)) int CWReleaseNCCapture();
