// Joysticks as the backend last reported them (SDL2 devices or the script's
// "joy" lines). Axes span 0..65535 with the centre at 32767.
#include <cstdio>
#include <cstring>

#include "backend/backend.h"
#include "plat/mmsystem.h"

namespace {

constexpr UINT kAxisMax = 65535;
constexpr UINT kButtons = 4;

bool ValidId(UINT_PTR id)
{
    return id < UINT_PTR(plat::kMaxJoysticks);
}

}  // namespace

extern "C" {

UINT joyGetNumDevs(void)
{
    return UINT(plat::kMaxJoysticks);
}

MMRESULT joyGetPos(UINT id, LPJOYINFO info)
{
    if (!info) return MMSYSERR_INVALPARAM;
    if (!ValidId(id)) return JOYERR_PARMS;
    plat::JoystickState s = plat::GetJoystick(int(id));
    if (!s.plugged) return JOYERR_UNPLUGGED;
    info->wXpos = s.x > kAxisMax ? kAxisMax : s.x;
    info->wYpos = s.y > kAxisMax ? kAxisMax : s.y;
    info->wZpos = s.z > kAxisMax ? kAxisMax : s.z;
    info->wButtons = s.buttons & ((1u << kButtons) - 1);
    return JOYERR_NOERROR;
}

MMRESULT joyGetDevCaps(UINT_PTR id, LPJOYCAPS caps, UINT size)
{
    if (!caps || size == 0) return MMSYSERR_INVALPARAM;
    if (!ValidId(id)) return JOYERR_PARMS;
    if (!plat::GetJoystick(int(id)).plugged) return JOYERR_UNPLUGGED;
    JOYCAPS c{};
    c.wMid = 1;
    c.wPid = 1;
    std::snprintf(c.szPname, sizeof c.szPname, "Joystick %u", unsigned(id) + 1);
    c.wXmax = c.wYmax = c.wZmax = kAxisMax;
    c.wNumButtons = kButtons;
    c.wPeriodMin = 10;
    c.wPeriodMax = 1000;
    c.wMaxAxes = 3;
    c.wNumAxes = 3;
    c.wMaxButtons = kButtons;
    // Callers hand in shorter records (the leading 72 bytes): never more.
    std::memcpy(caps, &c, size < sizeof c ? size : sizeof c);
    return JOYERR_NOERROR;
}

}  // extern "C"
