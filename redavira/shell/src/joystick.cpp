// Joystick input: the stick's position as a 32-way direction and a
// strength for the steered player.
#include "joystick.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dispfeed.h"

namespace {

// Device capabilities kept as the raw bytes of a JOYCAPS and read back by field offset; known is
// set only after both the position and the capability queries succeeded.
struct Capabilities {
    bool known = false;
    BYTE bytes[JOYSTICK_CAPS_BYTES] = {};
    UINT Get(size_t offset) const
    {
        UINT v;
        // Copying out of the byte array avoids any alignment assumption about where the field
        // sits.
        std::memcpy(&v, bytes + offset, sizeof v);
        return v;
    }
};

// One entry per probed id, filled by DetectJoysticks; until then every entry is unknown, so
// ReadJoystick reports zero on every axis.
std::array<Capabilities, JOYSTICK_PROBED> gCaps;
UINT gDevices = 0;

// 256 x tan(90 - 5.625 x (2k + 1)) degrees: the slopes between the eight
// sectors of a quadrant.
constexpr int kSlopes[] = {2599, 843, 478, 311, 210, 136, 77, 25};

int Axis(const Capabilities& c, UINT position, size_t minOffset, size_t maxOffset)
{
    if (!c.known) return 0;
    // Values above 0x7FFFFFFF are capped so the conversion to int cannot turn negative.
    return NormalizeJoystickAxis(int(std::min<UINT>(position, 0x7FFFFFFF)), int(std::min<UINT>(c.Get(minOffset), 0x7FFFFFFF)),
                                 int(std::min<UINT>(c.Get(maxOffset), 0x7FFFFFFF)));
}

}  // namespace

int DetectJoysticks()
{
    // The driver's device count is returned as is; it need not equal how many ids answered.
    gDevices = joyGetNumDevs();
    for (UINT id = 0; id < JOYSTICK_PROBED; ++id) {
        Capabilities& c = gCaps[id];
        // Reset first so a stick that fails now does not keep capabilities from an earlier
        // detection.
        c = Capabilities{};
        JOYINFO info{};
        if (joyGetPos(id, &info) != JOYERR_NOERROR) continue;
        JOYCAPS caps{};
        if (joyGetDevCaps(id, &caps, sizeof caps) != JOYERR_NOERROR) continue;
        std::memcpy(c.bytes, &caps, JOYSTICK_CAPS_BYTES);
        c.known = true;
    }
    return int(gDevices);
}

int ReadJoystick(int joystick, JoystickReading* reading)
{
    if (!reading) return 0;
    *reading = JoystickReading{};
    if (joystick < 0 || joystick >= JOYSTICK_PROBED) return 0;
    JOYINFO info{};
    // An unplugged or failing stick reads centred with no button down.
    if (joyGetPos(UINT(joystick), &info) != JOYERR_NOERROR) return 0;
    const Capabilities& c = gCaps[size_t(joystick)];
    reading->x = Axis(c, info.wXpos, offsetof(JOYCAPS, wXmin), offsetof(JOYCAPS, wXmax));
    reading->y = Axis(c, info.wYpos, offsetof(JOYCAPS, wYmin), offsetof(JOYCAPS, wYmax));
    reading->z = Axis(c, info.wZpos, offsetof(JOYCAPS, wZmin), offsetof(JOYCAPS, wZmax));
    reading->buttons = info.wButtons;
    if (reading->x == 0 && reading->y == 0 && reading->buttons == 0) return 0;
    // Both axes must lie inside the dead zone to be zeroed; one axis past it keeps both values.
    if (std::abs(reading->x) < JOYSTICK_DEAD_ZONE && std::abs(reading->y) < JOYSTICK_DEAD_ZONE) {
        reading->x = reading->y = 0;
        if (reading->buttons == 0) return 0;
    }
    // Returns 1 only when the button mask equals JOY_BUTTON2 alone; any other combination returns
    // 0.
    return reading->buttons == JOY_BUTTON2 ? 1 : 0;
}

int SteerControlledPlayer(DisplayMarkerSlot* slot, const JoystickReading* reading)
{
    if (!slot || !slot->pPlayer) return 0;
    const JoystickReading centred{};
    // A null reading steers as a centred stick: direction -1 and strength 0.
    const JoystickReading& r = reading ? *reading : centred;
    EnginePlayer* p = slot->pPlayer;
    p->bMarked = 1;
    p->nSteerDirection = JoystickDirection(r.x, r.y);
    p->nSteerStrength = JoystickMagnitude(r.x, r.y);
    return 1;
}

int NormalizeJoystickAxis(int position, int minimum, int maximum)
{
    if (minimum == maximum) return 0;
    // Wide arithmetic keeps position times 200 from overflowing. Example: 32767 on 0..65535 gives
    // 6553400 / 65535 = 99, minus 100 = -1.
    const long long v = ((long long)position - minimum) * 200 / ((long long)maximum - minimum) - 100;
    return int(std::clamp<long long>(v, -100, 100));
}

int JoystickDirection(int x, int y)
{
    if (x == 0 && y == 0) return -1;
    // On an axis the quadrant rule is continued, so the four axes give the
    // four quarter turns the engine's steering expects.
    if (x == 0) return y > 0 ? 16 : 0;
    if (y == 0) return x > 0 ? 8 : 24;
    // i counts the slopes larger than s, from 0 to 8. Example: x=100, y=-100 gives s=256; 2599,
    // 843, 478 and 311 exceed it, so i=4, and y<0 with x>0 gives direction 4.
    const long long s = std::llabs(256LL * y / x);
    int i = 0;
    while (i < int(std::size(kSlopes)) && kSlopes[i] > s) ++i;
    int direction;
    if (y > 0)
        direction = x > 0 ? 16 - i : 16 + i;
    else
        direction = x > 0 ? i : 32 - i;
    // Only the x<0, y<0 case with i=0 reaches 32, which wraps to 0.
    return direction % 32;
}

int JoystickMagnitude(int x, int y)
{
    const double m = std::sqrt(double(x) * x + double(y) * y);
    // Diagonals can exceed 100 (100,100 gives about 141), so the length is capped at 100 and
    // truncated.
    return int(std::min(m, 100.0));
}
