// Bringing the platform layer up and down.
#pragma once

#include "plat/kernel.h"

extern "C" {

// The first call in every main: picks the backend (headless when
// PLATFORM_BACKEND=headless or no display is available), then attaches the
// recorded modules in recording order. Detach runs in reverse at exit.
PLATAPI BOOL PlatInit(void);
PLATAPI BOOL PlatIsHeadless(void);

// For a program that reads messages, called before anything else: SIGTERM,
// SIGINT and SIGHUP from now on end its session through its own windows'
// messages (as at the first message retrieval otherwise), and SIGPIPE is
// ignored. A signal that comes before the first retrieval waits for it.
PLATAPI void PlatEndSessionOnSignals(void);

// For a program that shows a window to a person: FALSE, after saying on
// standard error in two lines why and how to run it without one, when it
// would run headless only because no window could be shown (no X or
// Wayland display reached, and PLATFORM_BACKEND is not "headless"); a person
// would see nothing, and the run would wait for input that can never come.
PLATAPI BOOL PlatHasDisplayFor(const char* program);

}  // extern "C"
