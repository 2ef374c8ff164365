/*
 * Implements the Win32 millisecond clock and sleep on the backend's microsecond clock; the
 * timer-period calls change nothing and only reject a zero period.
 */
#include "backend/backend.h"
#include "plat/mmsystem.h"

extern "C" {

DWORD timeGetTime(void)
{
    // Whole milliseconds, truncated; the cast to DWORD wraps the count every 2^32 ms.
    return DWORD(plat::CurrentBackend().ReadClockMicros() / 1000);
}

DWORD GetTickCount(void)
{
    return timeGetTime();
}

void Sleep(DWORD ms)
{
    plat::CurrentBackend().SleepMicros(uint64_t(ms) * 1000);
}

MMRESULT timeBeginPeriod(UINT period)
{
    return period ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT period)
{
    return period ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

}  // extern "C"
