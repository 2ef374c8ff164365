// Bringing the platform layer up and down.
#pragma once

#include "plat/kernel.h"

extern "C" {

// The first call in every main: picks the backend (headless when
// PLATFORM_BACKEND=headless or no display is available), then attaches the
// recorded modules in recording order. Detach runs in reverse at exit.
PLATAPI BOOL PlatInit(void);
PLATAPI BOOL PlatIsHeadless(void);

}  // extern "C"
