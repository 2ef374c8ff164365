// The display's cameras: its own camera at one of nine places, aimed at the
// ball's average position over the last eight frames, or a camera lent by
// the caller.
#include <array>

#include "dispint.h"

namespace {

constexpr char kCamLogicSource[] = "CAMLOGIC";

struct Location {
    double x, y, z;
};
constexpr std::array<Location, 9> kLocations = {{
    {0, -500, 300},
    {500, -500, 360},
    {500, 0, 360},
    {500, 500, 360},
    {0, 500, 240},
    {-500, 500, 360},
    {-500, 0, 360},
    {-500, -500, 360},
    {0, 0, 12000},  // straight down on the centre of the field
}};

constexpr int kRing = 8;
constexpr double kTargetHeight = 12.0;

// One following state for the whole library: only displays that draw
// nothing follow the ball in this program, so mixing is harmless.
struct Following {
    bool started = false;
    std::array<int, kRing> x{}, y{};
    int sumX = 0, sumY = 0;
    int index = 0;
} gFollow;

const DISPLAYOBJECT* FirstBall(const DISPLAY* display)
{
    for (int i = 0; display->pObjects && i < display->nObjects; ++i)
        if (display->pObjects[i].nClass == DOBJ_BALL) return &display->pObjects[i];
    return nullptr;
}

void FollowStep(DISPLAY* display)
{
    const DISPLAYOBJECT* ball = FirstBall(display);
    if (!ball) return;
    CAMERA& cam = display->Camera;
    // The field's x axis runs opposite to the game's.
    const int x = -ball->x, y = ball->y;
    Following& f = gFollow;
    if (!f.started) {
        f.x.fill(x);
        f.y.fill(y);
        f.sumX = kRing * x;
        f.sumY = kRing * y;
        f.index = 0;
        f.started = true;
        cam.Xtarget = x;
        cam.Ytarget = y;
    } else {
        f.sumX += x - f.x[size_t(f.index)];
        f.sumY += y - f.y[size_t(f.index)];
        f.x[size_t(f.index)] = x;
        f.y[size_t(f.index)] = y;
        f.index = (f.index + 1) % kRing;
        cam.Xtarget = f.sumX / kRing;
        cam.Ytarget = f.sumY / kRing;
    }
    cam.Ztarget = kTargetHeight;
}

}  // namespace

extern "C" {

void ResetBallFollowing(void)
{
    gFollow.started = false;
}

void DispSetCameraLocation(DISPLAY* display, int location)
{
    if (!display) return;
    if (location < 0 || location >= int(kLocations.size())) {
        DispContractBroken(kCamLogicSource, 258);
        return;
    }
    display->pCamera = &display->Camera;
    display->bFollowBall = 1;
    ResetBallFollowing();
    const Location& at = kLocations[size_t(location)];
    display->Camera.Xcamera = at.x;
    display->Camera.Ycamera = at.y;
    display->Camera.Zcamera = at.z;
    SetView(display->pCamera, &display->Vantage);
}

int DispSetCamera(DISPLAY* display, CAMERA* camera)
{
    // A display without a camera could place nothing; the lender keeps
    // whatever camera the display had.
    if (!display || !camera) {
        DispContractBroken(kCamLogicSource, 279);
        return 0;
    }
    display->pCamera = camera;
    display->bFollowBall = 0;
    SetView(camera, &display->Vantage);
    return 1;
}

void DispUpdateCamera(DISPLAY* display)
{
    if (!display || !display->pCamera) return;
    if (display->bFollowBall) FollowStep(display);
    SetView(display->pCamera, &display->Vantage);
}

}  // extern "C"
