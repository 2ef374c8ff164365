// Multimedia services: the multimedia timer (more arrives with the sound layer).
#pragma once

#include "plat/kernel.h"

extern "C" {

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

PLATAPI DWORD timeGetTime(void);
PLATAPI MMRESULT timeBeginPeriod(UINT period);
PLATAPI MMRESULT timeEndPeriod(UINT period);

}  // extern "C"
