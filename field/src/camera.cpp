// Cameras and their control modes.
#include "field/camera.h"
#include "internal.h"

namespace {

// Nulling Control makes MakeSpinDemoView and the dialog's orbit lookup see no orbit.
void LeaveSpin(CAMERA* c)
{
    FreeLocked(c->Control);
    c->Control = nullptr;
}

}  // namespace

extern "C" CAMERA* InitCamera(int mode)
{
    auto* c = static_cast<CAMERA*>(AllocLocked(sizeof(CAMERA)));
    if (!c) return nullptr;
    c->Control = nullptr;
    // View starts as idle so ChangeCamera's transition applies. If the orbit cannot be allocated,
    // the camera stays idle.
    c->View = CAMERA_IDLE;
    ChangeCamera(c, mode == CAMERA_IDLE ? CAMERA_SPIN : mode);
    return c;
}

extern "C" void DestroyCamera(CAMERA* c)
{
    if (!c) return;
    if (c->View == CAMERA_SPIN) LeaveSpin(c);
    FreeLocked(c);
}

extern "C" void UpdateCamera(CAMERA* c)
{
    if (c && c->View == CAMERA_SPIN) MakeSpinDemoView(c);
}

extern "C" void UpdateCameraTime(CAMERA* c) { UpdateCamera(c); }

extern "C" void ChangeCamera(CAMERA* c, int mode)
{
    if (!c || mode == c->View) return;
    switch (mode) {
        case CAMERA_IDLE:
        case CAMERA_DOLLY:
            if (c->View == CAMERA_SPIN) LeaveSpin(c);
            // Only the three known modes are moved to the new mode.
            if (c->View == CAMERA_IDLE || c->View == CAMERA_DOLLY || c->View == CAMERA_SPIN) c->View = mode;
            break;
        case CAMERA_SPIN:
            // InitSpinDemoView sets View itself, and only when the camera comes from idle or
            // dolly.
            if (c->View == CAMERA_IDLE || c->View == CAMERA_DOLLY) InitSpinDemoView(c);
            break;
        default:
            break;
    }
}

extern "C" const char* CameraTerm(const CAMERA* c)
{
    if (!c) return "-undefined-";
    switch (c->View) {
        case CAMERA_IDLE:
            return "idle";
        case CAMERA_DOLLY:
            return "dolly";
        case CAMERA_SPIN:
            return "spin";
        default:
            return "-undefined-";
    }
}
