// The 24 camera behaviours (7 position, 9 target, 8 zoom) and the 15
// default cameras registered at start-up.
#include "cambehav.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPlayers = 22;

// Shared by "BestView Target", "Offense Target" and "Defense Target": how
// far above the ball or the ball handler the camera looks.
int gRaise = 0;
// Shared by "BestView Zoom", "Offense Zoom" and "Defense Zoom".
int gZoomCounter = 0;
// "BestView Zoom" alone.
int gBestViewPhase = CAMPHASE_IDLE;

// The game camera's look point rises with a high ball at half its height above
// this, so the grass under the ball stays in the picture while the ball
// itself does too.
constexpr double kLookFullHeight = 120.0;
// The game camera stays at least this high, and this far above its look
// point: it never looks up at a ball against the sky, nor from under the
// field.
constexpr double kMinCameraHeight = 120.0;
constexpr double kAboveLookPoint = 60.0;
// The picture's half height holds this much more than the look point's
// height, so the ground below the look point shows under it.
constexpr double kGroundMargin = 1.25;

void Put(double* x, double* y, double* z, double px, double py, double pz)
{
    *x = px;
    *y = py;
    *z = pz;
}

void PutPlayer(double* x, double* y, double* z, const EnginePlayer* p) { Put(x, y, z, p->nX, p->nY, p->nZ); }

void PutBall(const GameEngineState* s, double* x, double* y, double* z)
{
    if (s->pBall) Put(x, y, z, s->pBall->nX, s->pBall->nY, s->pBall->nZ);
}

double LookHeight(double z) { return z <= kLookFullHeight ? z : (z + kLookFullHeight) / 2; }

// The game camera's look point on a ball: a high ball is followed at a lower
// point (above).
void PutBallLow(const GameEngineState* s, double* x, double* y, double* z)
{
    if (s->pBall) Put(x, y, z, s->pBall->nX, s->pBall->nY, LookHeight(s->pBall->nZ));
}

// A selector names a player 0..21 over both lists; any other value names
// nobody, and the behaviour leaves its point as it was.
const EnginePlayer* Selected(const GameEngineState* s, int selector)
{
    if (selector < 0 || selector >= kPlayers) return nullptr;
    return s->pTeam[selector / 11][selector % 11];
}

void CarrierOrBall(const GameEngineState* s, double* x, double* y, double* z)
{
    if (s->pBallCarrier)
        PutPlayer(x, y, z, s->pBallCarrier);
    else
        PutBall(s, x, y, z);
}

double Guarded(double zoom) { return zoom <= 0 ? 0.0001 - zoom : zoom; }

double ParamX(const CameraParams* p) { return p->nParam[CAMPARAM_X]; }
double ParamY(const CameraParams* p) { return p->nParam[CAMPARAM_Y]; }
double ParamZ(const CameraParams* p) { return p->nParam[CAMPARAM_Z]; }

// The start of a play: the camera rises while it looks at the ball handler
// (keeping its distance along the field) or the ball.
void RisingStart(const GameEngineState* s, double* x, double* y, double* z)
{
    gRaise = gRaise >= 100 ? 100 : gRaise + 2;
    if (s->pBallHandler) {
        *x = s->pBallHandler->nX;
        *z = s->pBallHandler->nZ + gRaise;
    } else if (s->pBall) {
        Put(x, y, z, s->pBall->nX, s->pBall->nY, s->pBall->nZ + gRaise);
    }
}

// ---- Position behaviours -------------------------------------------------------------
// Beside the field and behind the play in the picture's direction of play,
// lower as the look point rises off the ground; a look point high in the
// air lifts the camera above it rather than sinking it under the field.
void BestViewPosition(GameEngineState*, CameraParams* p, double* x, double* y, double* z)
{
    int sx = 0, sy = 0, sz = 0;
    SmoothCameraTarget(&sx, &sy, &sz);
    const double height = std::max({ParamZ(p) - sz, sz + kAboveLookPoint, kMinCameraHeight});
    Put(x, y, z, ParamX(p), (sy - ParamY(p)) * GetCameraDirection(), height);
}

void StaticPosition(GameEngineState*, CameraParams* p, double* x, double* y, double* z)
{
    Put(x, y, z, ParamX(p), ParamY(p), ParamZ(p));
}

void SideLinePosition(GameEngineState* s, CameraParams*, double* x, double* y, double* z)
{
    if (s->pBall) Put(x, y, z, 1032.0, double(s->pBall->nY) * GetCameraDirection(), 360.0);
}

void PlayerPosition(GameEngineState* s, CameraParams* p, double* x, double* y, double* z)
{
    if (const EnginePlayer* pl = Selected(s, p->nSelector[0])) Put(x, y, z, pl->nX, pl->nY, 60.0);
}

void XYardsPosition(GameEngineState* s, CameraParams* p, double* x, double* y, double* z)
{
    const CameraEntry* current = GetGameCamera(GetCurrentCameraIndex());
    if (!current || !current->pfnTarget) return;
    double tx = 0, ty = 0, tz = 0;
    current->pfnTarget(s, p, &tx, &ty, &tz);
    Put(x, y, z, tx - ParamX(p), ty - ParamY(p), tz - ParamZ(p));
}

void OffensePosition(GameEngineState*, CameraParams* p, double* x, double* y, double* z)
{
    int sx = 0, sy = 0, sz = 0;
    SmoothCameraTarget(&sx, &sy, &sz);
    Put(x, y, z, sx, ParamY(p), ParamZ(p));
}

// ---- Target behaviours --------------------------------------------------------------------
void BestViewTarget(GameEngineState* s, CameraParams*, double* x, double* y, double* z)
{
    switch (GetCameraPlayPhase()) {
    case CAMPHASE_START: RisingStart(s, x, y, z); break;
    case CAMPHASE_EXCHANGE: CarrierOrBall(s, x, y, z); break;
    case CAMPHASE_GAIN:
    case CAMPHASE_KICK:
    case CAMPHASE_IDLE: PutBallLow(s, x, y, z); break;
    default: break;
    }
}

void BallTarget(GameEngineState* s, CameraParams*, double* x, double* y, double* z) { PutBall(s, x, y, z); }

void SelectedPlayerTarget(GameEngineState* s, CameraParams* p, double* x, double* y, double* z)
{
    if (const EnginePlayer* pl = Selected(s, p->nSelector[1])) PutPlayer(x, y, z, pl);
}

void BallCarrierTarget(GameEngineState* s, CameraParams*, double* x, double* y, double* z)
{
    CarrierOrBall(s, x, y, z);
}

void BallTargetTarget(GameEngineState* s, CameraParams*, double* x, double* y, double* z)
{
    const EnginePlayer* p = s->pBallCarrier ? s->pBallCarrier : s->pBallTarget ? s->pBallTarget : s->pBallHandler;
    if (p)
        PutPlayer(x, y, z, p);
    else
        PutBall(s, x, y, z);
}

void CenterOfField(GameEngineState*, CameraParams*, double* x, double* y, double* z) { Put(x, y, z, 0, 0, 0); }

void OffenseTarget(GameEngineState* s, CameraParams*, double* x, double* y, double* z)
{
    switch (GetCameraPlayPhase()) {
    case CAMPHASE_START: RisingStart(s, x, y, z); break;
    case CAMPHASE_EXCHANGE: CarrierOrBall(s, x, y, z); break;
    case CAMPHASE_GAIN:
    case CAMPHASE_KICK:
    case CAMPHASE_IDLE:
        gRaise = gRaise <= 0 ? 0 : gRaise - 2;
        if (s->pBall) Put(x, y, z, s->pBall->nX, s->pBall->nY, s->pBall->nZ + gRaise);
        break;
    default: break;
    }
}

// ---- Zoom behaviours ------------------------------------------------------------------------
void BestViewZoom(GameEngineState* s, CameraParams* p, double* zoom)
{
    if (s->nEvents > 0) {
        switch (s->Events[0].nType) {
        case EV_PLAY_START: gBestViewPhase = CAMPHASE_START; break;
        case EV_HANDOFF:
        case EV_PASS: gBestViewPhase = CAMPHASE_EXCHANGE; break;
        case EV_GAIN: gBestViewPhase = CAMPHASE_GAIN; break;
        default: break;
        }
    }
    if (!s->bSnap)
        gZoomCounter = gZoomCounter <= 0 ? 0 : gZoomCounter - 2;
    else if (gBestViewPhase == CAMPHASE_EXCHANGE || gBestViewPhase == CAMPHASE_GAIN)
        gZoomCounter = gZoomCounter <= 0 ? 0 : gZoomCounter - 5;
    else
        gZoomCounter = gZoomCounter >= 100 ? 100 : gZoomCounter + 5;
    *zoom = Guarded(p->dZoom - gZoomCounter * 0.7 / 100);
    // Wide enough for the grass under a high look point.
    const CAMERA* camera = GetManagerCamera();
    double tx = 0, ty = 0, tz = 0;
    GetCameraTarget(&tx, &ty, &tz);
    if (camera && tz > 0) {
        const double halfHeight = (std::abs(camera->RenderRect.bottom - camera->RenderRect.top) + 1) / 2.0;
        *zoom = std::min(*zoom, halfHeight / (kGroundMargin * tz));
    }
}

void VariableZoom(GameEngineState* s, CameraParams*, double* zoom)
{
    if (s->pBall) *zoom = Guarded((s->pBall->nY + 2232) / 4464.0);
}

void VcrZoom(GameEngineState*, CameraParams* p, double* zoom) { *zoom = p->dZoom; }

void PlayerZoom(GameEngineState* s, CameraParams*, double* zoom)
{
    const EnginePlayer* first = s->pTeam[0][0];
    if (!s->pBall || !first) return;
    double d = std::fabs(double(s->pBall->nY) - first->nY);
    if (d <= 360) d = 360;
    *zoom = Guarded(360.0 / d);
}

void ConstantZoom(GameEngineState*, CameraParams* p, double* zoom) { *zoom = p->dZoom <= 0 ? 0.5 : p->dZoom; }

void OffenseZoom(GameEngineState*, CameraParams* p, double* zoom)
{
    switch (GetCameraPlayPhase()) {
    case CAMPHASE_START:
        gZoomCounter = gZoomCounter >= 100 ? 100 : gZoomCounter + (100 - gZoomCounter) * 5 / 10;
        *zoom = p->dZoom - gZoomCounter * 0.5 / 100;
        break;
    case CAMPHASE_EXCHANGE:
    case CAMPHASE_GAIN:
    case CAMPHASE_KICK:
    case CAMPHASE_IDLE:
        gZoomCounter = gZoomCounter <= 0 ? 0 : gZoomCounter - 5;
        *zoom = p->dZoom - gZoomCounter * 0.5 / 100;
        break;
    default: break;
    }
    *zoom = Guarded(*zoom);
}

struct PointBehaviour {
    int kind;
    const char* name;
    CAMERAPOINTPROC proc;
};
const PointBehaviour kPointBehaviours[] = {
    {CAMKIND_POSITION, "BestView Position", BestViewPosition},
    {CAMKIND_POSITION, "Static Position", StaticPosition},
    {CAMKIND_POSITION, "VCR Position", StaticPosition},
    {CAMKIND_POSITION, "SideLine Position", SideLinePosition},
    {CAMKIND_POSITION, "Player Position", PlayerPosition},
    {CAMKIND_POSITION, "X_YARDS Position", XYardsPosition},
    {CAMKIND_POSITION, "Offense Position", OffensePosition},
    {CAMKIND_TARGET, "BestView Target", BestViewTarget},
    {CAMKIND_TARGET, "Ball Target", BallTarget},
    {CAMKIND_TARGET, "QuarterBack Target", SelectedPlayerTarget},
    {CAMKIND_TARGET, "Ball Carrier Target", BallCarrierTarget},
    {CAMKIND_TARGET, "Ball Target Target", BallTargetTarget},
    {CAMKIND_TARGET, "Player Target", SelectedPlayerTarget},
    {CAMKIND_TARGET, "Center of Field", CenterOfField},
    {CAMKIND_TARGET, "Offense Target", OffenseTarget},
    {CAMKIND_TARGET, "Defense Target", OffenseTarget},
};

struct ZoomBehaviour {
    const char* name;
    CAMERAZOOMPROC proc;
};
const ZoomBehaviour kZoomBehaviours[] = {
    {"BestView Zoom", BestViewZoom}, {"Variable Zoom", VariableZoom}, {"VCR Zoom", VcrZoom},
    {"Player Zoom", PlayerZoom},     {"Constant Zoom", ConstantZoom}, {"Fixed Zoom", ConstantZoom},
    {"Offense Zoom", OffenseZoom},   {"Defense Zoom", OffenseZoom},
};

struct DefaultCamera {
    const char* name;
    const char* position;
    const char* target;
    const char* zoom;
    int x, y, z;
};
const DefaultCamera kDefaultCameras[] = {
    {"BESTVIEW", "BestView Position", "BestView Target", "BestView Zoom", 1032, 360, 360},
    {"CAMERA0T", "Static Position", "BestView Target", "Constant Zoom", 36, 2880, 600},
    {"CAMERART", "Static Position", "BestView Target", "Constant Zoom", 2880, 2880, 600},
    {"CAMERAR0", "Static Position", "BestView Target", "Constant Zoom", 2880, -36, 600},
    {"CAMERARB", "Static Position", "BestView Target", "Constant Zoom", 2880, -2880, 600},
    {"CAMERA0B", "Static Position", "BestView Target", "Constant Zoom", 36, -2880, 600},
    {"CAMERALB", "Static Position", "BestView Target", "Constant Zoom", -2880, -2880, 600},
    {"CAMERAL0", "Static Position", "BestView Target", "Constant Zoom", -2880, 36, 600},
    {"CAMERALT", "Static Position", "BestView Target", "Constant Zoom", -2880, 2880, 600},
    {"OFFENSE", "Offense Position", "Offense Target", "Offense Zoom", -36, -2880, 288},
    {"DEFENSE", "Offense Position", "Defense Target", "Defense Zoom", -36, 2880, 288},
    {"USERCAM_1", "Static Position", "BestView Target", "VCR Zoom", -36, 2880, 288},
    {"USERCAM_2", "Static Position", "BestView Target", "VCR Zoom", -36, 2880, 288},
    {"USERCAM_3", "Static Position", "BestView Target", "VCR Zoom", -36, 2880, 288},
    {"VCR", "VCR Position", "Ball Target", "VCR Zoom", -36, 2880, 288},
};
constexpr double kDefaultZoom = 1.5;

}  // namespace

int RegisterCameraBehaviours()
{
    // Registered behaviours start from rest; from then on their state carries
    // over from play to play and from game to game.
    gRaise = 0;
    gZoomCounter = 0;
    gBestViewPhase = CAMPHASE_IDLE;
    int failures = 0;
    for (const PointBehaviour& b : kPointBehaviours)
        if (AddCameraBehaviour(b.kind, b.name, b.proc) != CAMMGR_OK) ++failures;
    for (const ZoomBehaviour& b : kZoomBehaviours)
        if (AddCameraBehaviour(CAMKIND_ZOOM, b.name, b.proc) != CAMMGR_OK) ++failures;
    return failures;
}

int RegisterDefaultCameras()
{
    int failures = 0;
    for (const DefaultCamera& c : kDefaultCameras) {
        CameraParams p;
        InitCameraParams(&p);
        p.nParam[CAMPARAM_X] = c.x;
        p.nParam[CAMPARAM_Y] = c.y;
        p.nParam[CAMPARAM_Z] = c.z;
        p.dZoom = kDefaultZoom;
        if (AddGameCamera(c.name, c.position, c.target, c.zoom, &p) != CAMMGR_OK) ++failures;
    }
    return failures;
}
