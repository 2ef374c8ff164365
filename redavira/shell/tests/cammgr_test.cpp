// The camera manager: registries and return codes, selection and
// smoothing, the behaviours and the default cameras, lending the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cambehav.h"
#include "cammgr.h"
#include "display/display.h"
#include "fakeengine.h"

namespace {

// Fixture for the camera manager tests. The manager is restarted before every test, and `e` is the
// fake game the cameras read: its state `e.s`, the ball, the players and the event list.
class CameraManager : public ::testing::Test {
protected:
    // Restarting the manager puts the registries back to the 15 default cameras and 24 behaviours
    // with camera 0 current. Tests count on this, for example when they expect the first added
    // camera at index 15.
    void SetUp() override { ASSERT_EQ(InitCameraManager(0, 0), 0); }
    // One frame of the current camera; the camera's target afterwards.
    CAMERA& Frame(int direction = 1)
    {
        // `UpdateGameCamera` returns 1 when it moved the current camera. A direction of -1 is the
        // mirrored picture. The manager's `CAMERA` is returned by reference, so a caller holding
        // it sees later frames too.
        EXPECT_EQ(UpdateGameCamera(&e.s, nullptr, direction), 1);
        return *GetManagerCamera();
    }
    // Behaviour names are unique only within a kind, so a lookup needs both the name and the kind
    // before the point callback can be taken.
    CAMERAPOINTPROC Point(const char* name, int kind) { return GetCameraBehaviour(FindCameraBehaviour(name, kind))->pfnPoint; }
    // Same lookup as `Point`, fixed to the zoom kind, and it takes the zoom callback instead.
    CAMERAZOOMPROC Zoom(const char* name) { return GetCameraBehaviour(FindCameraBehaviour(name, CAMKIND_ZOOM))->pfnZoom; }
    FakeEngine e;
};

TEST_F(CameraManager, DefaultCamerasInOrder)
{
    const char* names[] = {"BESTVIEW", "CAMERA0T", "CAMERART", "CAMERAR0",  "CAMERARB",  "CAMERA0B",  "CAMERALB", "CAMERAL0",
                           "CAMERALT", "OFFENSE",  "DEFENSE",  "USERCAM_1", "USERCAM_2", "USERCAM_3", "VCR"};
    // The defaults sit at indices 0 to 14 in the order of `names`.
    ASSERT_EQ(GetGameCameraCount(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_STREQ(GetGameCamera(i)->szName, names[i]);
    EXPECT_EQ(GetCameraBehaviourCount(), 24);
    EXPECT_EQ(GetCurrentCameraIndex(), 0);
    EXPECT_EQ(FindGameCamera("VCR"), 14);
    // Camera lookup is case-sensitive: "vcr" does not find "VCR".
    EXPECT_EQ(FindGameCamera("vcr"), CAMMGR_NOT_FOUND);
    // A duplicate camera name is refused with `CAMMGR_EXISTS` even though all three behaviours
    // named exist.
    EXPECT_EQ(AddGameCamera("VCR", "VCR Position", "Ball Target", "VCR Zoom", nullptr), CAMMGR_EXISTS);
    const CameraParams& vcr = GetGameCamera(14)->Params;
    EXPECT_EQ(vcr.nParam[CAMPARAM_X], -36);
    EXPECT_EQ(vcr.nParam[CAMPARAM_Y], 2880);
    EXPECT_EQ(vcr.nParam[CAMPARAM_Z], 288);
    EXPECT_EQ(vcr.dZoom, 1.5);
    EXPECT_EQ(vcr.nSelector[0], 0);
}

TEST_F(CameraManager, VcrSmoothsTheBallAlongTheField)
{
    // The ball moves 36 per frame along y. The first frame takes the ball as it is, and later
    // frames lag behind it through the smoothing: 0, then 1, then 54.
    ASSERT_EQ(SelectGameCamera("VCR"), 0);
    const int ys[] = {0, 36, 72}, want[] = {0, 1, 54};
    for (int k = 0; k < 3; ++k) {
        e.ball.nY = ys[k];
        EXPECT_EQ(Frame().Ytarget, want[k]) << k;
    }
    CAMERA& cam = *GetManagerCamera();
    // The VCR camera's own place and zoom come straight from its parameters (-36, 2880, zoom 1.5)
    // and do not follow the ball.
    EXPECT_EQ(cam.Xcamera, -36.0);
    EXPECT_EQ(cam.Ycamera, 2880.0);
    EXPECT_EQ(cam.Magnification, 1.5);
}

TEST_F(CameraManager, FirstFrameAfterSelectionIsUnsmoothedAndMirrored)
{
    SelectGameCamera("VCR");
    e.ball.nX = 100, e.ball.nY = 500, e.ball.nZ = 40;
    // Direction -1 mirrors the picture, so y comes out as -500 while x, negated and turned back,
    // stays 100.
    CAMERA& cam = Frame(-1);
    EXPECT_EQ(cam.Xtarget, 100.0) << "x negated, then turned with the picture";
    EXPECT_EQ(cam.Ytarget, -500.0);
    EXPECT_EQ(cam.Ztarget, 40.0);
    // A target standing still keeps the plain mean.
    for (int k = 0; k < 5; ++k) Frame(-1);
    EXPECT_EQ(cam.Ytarget, -500.0);
}

TEST_F(CameraManager, ReturnCodes)
{
    // `InitCameraParams` gives valid defaults, so only the call under test can fail.
    CameraParams p;
    InitCameraParams(&p);
    // Every call runs while `cases` is built, in table order, and the loop below only compares the
    // codes. "Ball Target" exists only as a target, so using it as a position fails like an
    // unknown name.
    struct Case {
        const char* what;
        int got, want;
    } cases[] = {
        {"NULL name", AddGameCamera(nullptr, "Static Position", "Ball Target", "VCR Zoom", nullptr), CAMMGR_NULL},
        {"empty name", AddGameCamera("", "Static Position", "Ball Target", "VCR Zoom", nullptr), CAMMGR_EMPTY_NAME},
        {"unknown behaviour", AddGameCamera("X", "Static Position", "Nowhere", "VCR Zoom", nullptr), CAMMGR_NO_BEHAVIOUR},
        {"behaviour of another kind", AddGameCamera("Y", "Ball Target", "Ball Target", "VCR Zoom", nullptr),
         CAMMGR_NO_BEHAVIOUR},
        {"select unknown", SelectGameCamera("nope"), CAMMGR_NO_CAMERA},
        {"select by index past the end", SelectGameCameraIndex(15), CAMMGR_BAD_SELECTION},
        {"select by negative index", SelectGameCameraIndex(-1), CAMMGR_BAD_SELECTION},
        {"behaviour NULL name", FindCameraBehaviour(nullptr, 0), CAMMGR_NULL},
        {"params of unknown camera", SetNamedCameraParams("nope", &p), CAMMGR_NOT_FOUND},
        {"params by bad index", SetIndexedCameraParams(99, &p), CAMMGR_BAD_INDEX},
        {"NULL params", SetCurrentCameraParams(nullptr), CAMMGR_NULL},
        {"behaviours of unknown camera", SetCameraBehaviours("nope", "Static Position", nullptr, nullptr),
         CAMMGR_NOT_FOUND},
        {"NULL behaviour callback", AddCameraBehaviour(CAMKIND_ZOOM, "Z", CAMERAZOOMPROC(nullptr)), CAMMGR_NULL},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // None of the failed `AddGameCamera` calls above grew the list: it still holds 15, and index
    // 15 gives null.
    EXPECT_EQ(GetGameCameraCount(), 15) << "failed additions leave the list as it was";
    EXPECT_EQ(GetGameCamera(15), nullptr);
}

TEST_F(CameraManager, LongNamesAreCutTo23)
{
    // The name has 30 characters. It is stored cut to its first 23, and the full name no longer
    // matches because lookups compare against the stored text.
    const std::string name = "A_VERY_LONG_CAMERA_NAME_INDEED";
    ASSERT_EQ(AddGameCamera(name.c_str(), "Static Position", "Ball Target", "VCR Zoom", nullptr), 0);
    EXPECT_EQ(std::string(GetGameCamera(15)->szName), name.substr(0, 23));
    EXPECT_EQ(FindGameCamera(name.c_str()), CAMMGR_NOT_FOUND);
    EXPECT_EQ(FindGameCamera(name.substr(0, 23).c_str()), 15);
}

TEST_F(CameraManager, BehaviourNamesPerKind)
{
    auto zoom = Zoom("VCR Zoom");
    auto point = Point("Ball Target", CAMKIND_TARGET);
    // Position and target behaviours share the `CAMERAPOINTPROC` type, so one point callback can
    // be registered under both kinds.
    EXPECT_EQ(AddCameraBehaviour(CAMKIND_POSITION, "Shared", point), 0);
    EXPECT_EQ(AddCameraBehaviour(CAMKIND_TARGET, "Shared", point), 0);
    // Only a second "Shared" of the same kind is refused. The zoom after it is accepted.
    EXPECT_EQ(AddCameraBehaviour(CAMKIND_TARGET, "Shared", point), CAMMGR_EXISTS);
    EXPECT_EQ(AddCameraBehaviour(CAMKIND_ZOOM, "Shared", zoom), 0);
}

TEST_F(CameraManager, ListsGrowBy50)
{
    // 15 defaults plus 36 added gives 51 cameras, one past 50, and the last one is still found at
    // index 50. The behaviours go from 24 plus 27 to 51 the same way.
    for (int i = 0; i < 36; ++i) {
        const std::string name = "EXTRA" + std::to_string(i);
        ASSERT_EQ(AddGameCamera(name.c_str(), "Static Position", "Ball Target", "VCR Zoom", nullptr), 0) << i;
    }
    EXPECT_EQ(GetGameCameraCount(), 51);
    EXPECT_EQ(FindGameCamera("EXTRA35"), 50);
    for (int i = 0; i < 27; ++i) {
        const std::string name = "B" + std::to_string(i);
        ASSERT_EQ(AddCameraBehaviour(CAMKIND_ZOOM, name.c_str(), Zoom("VCR Zoom")), 0) << i;
    }
    EXPECT_EQ(GetCameraBehaviourCount(), 51);
}

TEST_F(CameraManager, ParameterRulesKeepWhatIsNotGiven)
{
    CameraParams p;
    InitCameraParams(&p);
    // A zoom of 0 counts as not given and becomes 1.0, while y = 99 is kept and the zero x and
    // selectors stay 0.
    p.dZoom = 0;
    p.nParam[CAMPARAM_Y] = 99;
    ASSERT_EQ(AddGameCamera("NEW", "Static Position", "Ball Target", "VCR Zoom", &p), 0);
    const CameraParams& got = GetGameCamera(FindGameCamera("NEW"))->Params;
    EXPECT_EQ(got.dZoom, 1.0);
    EXPECT_EQ(got.nSelector[0], 0);
    EXPECT_EQ(got.nSelector[1], 0);
    EXPECT_EQ(got.nParam[CAMPARAM_X], 0);
    EXPECT_EQ(got.nParam[CAMPARAM_Y], 99);

    // With ends set to 1, OFFENSE looks from y = -2880 and DEFENSE from +2880, still at height
    // 288.
    SetOffenseDefenseEnds(1);
    EXPECT_EQ(GetGameCamera(FindGameCamera("OFFENSE"))->Params.nParam[CAMPARAM_Y], -2880);
    EXPECT_EQ(GetGameCamera(FindGameCamera("DEFENSE"))->Params.nParam[CAMPARAM_Y], 2880);
    EXPECT_EQ(GetGameCamera(FindGameCamera("DEFENSE"))->Params.nParam[CAMPARAM_Z], 288);
}

TEST_F(CameraManager, PlayPhaseFromTheFirstEvent)
{
    struct Case {
        int snap, over, event, want;
    } cases[] = {
        {1, 0, EV_PLAY_START, 0}, {1, 0, EV_PASS, 1},  {1, 0, EV_HANDOFF, 1}, {1, 0, EV_GAIN, 6},
        {1, 0, EV_PUNT, 9},       {1, 0, EV_PITCH, 9}, {1, 0, 4, 9},          // other types keep it
        {0, 0, -1, 16},           {1, 0, -1, 16},      {1, 1, EV_GAIN, 6},    {1, 1, -1, 16},
    };
    for (const Case& c : cases) {
        e.s.bSnap = c.snap;
        e.s.bPlayOver = c.over;
        // The event list is emptied so that each case has at most its own event.
        e.s.nEvents = 0;
        if (c.event >= 0) e.Event(c.event);
        Frame();
        EXPECT_EQ(GetCameraPlayPhase(), c.want) << c.snap << c.over << " " << c.event;
    }
}

TEST_F(CameraManager, RaiseClimbsAndHoldsAndOnlyOffenseLowersIt)
{
    auto best = Point("BestView Target", CAMKIND_TARGET);
    auto offense = Point("Offense Target", CAMKIND_TARGET);
    CameraParams p{};
    double x = 0, y = 0, z = 0;
    // The VCR camera uses none of the behaviours tested here, so `Frame` only sets the play phase.
    SelectGameCamera("VCR");  // frames that set the phase and touch no shared state
    e.s.bSnap = 0;
    Frame();  // phase 16
    // At phase 16 the offense target lowers the shared raise. Sixty calls bring it to 0 whatever
    // it was before.
    for (int i = 0; i < 60; ++i) offense(&e.s, &p, &x, &y, &z);
    EXPECT_EQ(z, 0.0) << "lowered to nothing";
    e.s.bSnap = 1;
    e.Event(EV_PLAY_START);
    Frame();  // phase 0
    // At phase 0 the best-view target raises by 2 per call (2, 4, 6). After 63 calls it would be
    // 126, but it stops at 100.
    for (int i = 1; i <= 3; ++i) {
        best(&e.s, &p, &x, &y, &z);
        EXPECT_EQ(z, 2.0 * i);
    }
    for (int i = 0; i < 60; ++i) best(&e.s, &p, &x, &y, &z);
    EXPECT_EQ(z, 100.0);
    // With a ball handler, x and z follow him while y stays.
    e.players[0][4].nX = 77, e.players[0][4].nY = 999, e.players[0][4].nZ = 0;
    // With a ball handler, x comes from him (77) and the given y is left alone. z stays at the
    // raise of 100, not at his nZ of 0.
    e.s.pBallHandler = &e.players[0][4];
    y = -123;
    best(&e.s, &p, &x, &y, &z);
    EXPECT_EQ(x, 77.0);
    EXPECT_EQ(y, -123.0);
    EXPECT_EQ(z, 100.0);
}

// The behaviours' shared raise and zoom counter and the smoothing rings
// carry over from play to play; a start-up of the manager begins them from
// rest, so what the game camera shows after it does not depend on the frames
// before it.
TEST_F(CameraManager, AStartUpForgetsTheFramesBeforeIt)
{
    // The first frames of a play from start-up: the game camera, a snap, the
    // ball carried upfield.
    auto play = [this] {
        // Restarting here is the start-up under test. Each of the 30 frames records 7 values, so
        // the two runs compare 210 doubles exactly.
        EXPECT_EQ(InitCameraManager(0, 0), 0);
        std::vector<double> seen;
        e.s.bSnap = 1;
        e.Event(EV_PLAY_START);
        for (int i = 0; i < 30; ++i) {
            // The ball moves 10 along x and 30 along y per frame at a fixed height of 40.
            e.ball.nX = 10 * i, e.ball.nY = -200 + 30 * i, e.ball.nZ = 40;
            const CAMERA& cam = Frame();
            seen.insert(seen.end(), {cam.Xcamera, cam.Ycamera, cam.Zcamera, cam.Xtarget, cam.Ytarget,
                                     cam.Ztarget, cam.Magnification});
        }
        return seen;
    };
    // Before it, one time a long play on the game camera (raise and zoom
    // counter up to 100), the other time a wait before the snap on the
    // offense camera (both back to 0), each with the ball elsewhere.
    auto before = [this](const char* camera, int snap, int ballY) {
        EXPECT_EQ(InitCameraManager(0, 0), 0);
        ASSERT_EQ(SelectGameCamera(camera), 0);
        e.s.bSnap = snap;
        e.s.nEvents = 0;
        if (snap) e.Event(EV_PLAY_START);
        e.ball.nX = 500, e.ball.nY = ballY, e.ball.nZ = 0;
        // Eighty frames are enough to push the raise and the zoom counter to one end: 80 × 2 is
        // past 100 for the long play, and the wait brings both to 0.
        for (int i = 0; i < 80; ++i) Frame();
    };
    before("BESTVIEW", 1, 2000);
    const std::vector<double> afterALongPlay = play();
    before("OFFENSE", 0, -2000);
    const std::vector<double> afterAWait = play();
    EXPECT_EQ(afterALongPlay, afterAWait);
}

TEST_F(CameraManager, OffenseZoomHalvesTheRemainingDistance)
{
    auto zoom = Zoom("Offense Zoom");
    CameraParams p{};
    p.dZoom = 1.5;
    double z = 0;
    SelectGameCamera("VCR");
    e.s.bSnap = 0;
    Frame();
    // Thirty calls with no snap bring the shared counter to 0.
    for (int i = 0; i < 30; ++i) zoom(&e.s, &p, &z);  // the counter back to 0
    e.s.bSnap = 1;
    e.Event(EV_PLAY_START);
    Frame();
    // Each call adds half of the distance left to 100, in whole numbers: 0+50, 50+25, 75+12, 87+6,
    // 93+3, 96+2, 98+1, then 99+0 stays. The zoom is `dZoom` minus counter × 0.5 / 100, so at 50
    // it is 1.5 − 0.25 = 1.25.
    const int counters[] = {50, 75, 87, 93, 96, 98, 99, 99};
    for (int c : counters) {
        zoom(&e.s, &p, &z);
        EXPECT_DOUBLE_EQ(z, 1.5 - c * 0.5 / 100) << c;
    }
}

TEST_F(CameraManager, ZoomsByTheBall)
{
    double z = 0;
    CameraParams p{};
    struct Case {
        int ballY;
        double want;
    } variable[] = {{0, 0.5}, {2232, 1.0}, {-2232, 0.0001}, {-4464, 0.0001 + 0.5}};
    for (const Case& c : variable) {
        e.ball.nY = c.ballY;
        Zoom("Variable Zoom")(&e.s, &p, &z);
        EXPECT_DOUBLE_EQ(z, c.want) << c.ballY;
    }
    struct PlayerCase {
        int ballY, playerY;
        double want;
    } player[] = {{0, 100, 1.0}, {0, 720, 0.5}, {-720, 0, 0.5}};
    for (const PlayerCase& c : player) {
        e.ball.nY = c.ballY;
        e.players[0][0].nY = c.playerY;
        Zoom("Player Zoom")(&e.s, &p, &z);
        EXPECT_DOUBLE_EQ(z, c.want) << c.ballY << " " << c.playerY;
    }
}

TEST_F(CameraManager, SelectorsPastThePlayersNameNobody)
{
    CameraParams p;
    InitCameraParams(&p);
    // Selectors 22 and 1000 name no player, so the frame leaves the camera where it was put (5, 6,
    // 7).
    p.nSelector[0] = 22;
    p.nSelector[1] = 1000;
    ASSERT_EQ(AddGameCamera("PLAYERCAM", "Player Position", "Player Target", "VCR Zoom", &p), 0);
    ASSERT_EQ(SelectGameCamera("PLAYERCAM"), 0);
    CAMERA& cam = *GetManagerCamera();
    cam.Xcamera = 5, cam.Ycamera = 6, cam.Zcamera = 7;
    Frame();
    EXPECT_EQ(cam.Xcamera, 5.0);
    EXPECT_EQ(cam.Zcamera, 7.0);
    InitCameraParams(&p);
    // Selector 21 names `players[1][10]`, so the camera moves to that player's x of 40. z comes
    // out at 60.
    p.nSelector[0] = 21;
    p.nSelector[1] = 21;
    // This changes the current camera's selectors in place, without selecting the camera again.
    SetCurrentCameraParams(&p);
    e.players[1][10].nX = 40, e.players[1][10].nY = 50;
    Frame();
    EXPECT_EQ(cam.Xcamera, 40.0);
    EXPECT_EQ(cam.Zcamera, 60.0);
}

TEST_F(CameraManager, LendsOnlyARealCamera)
{
    // With no display there is nothing to lend, so the call returns 0.
    EXPECT_EQ(AttachCameraToDisp(nullptr, nullptr, 640, 480), 0);
    DISPLAY* d = InitDisp(320, 200, DISPBG_FIELD, DISPMODE_COUNTING);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(AttachCameraToDisp(d, nullptr, 320, 200), 1);
    EXPECT_EQ(d->pCamera, GetManagerCamera());
    // The render rectangle is inclusive: a 320 × 200 display gives right 319 and bottom 199.
    // Attaching also turns the display's own ball following off.
    EXPECT_EQ(GetManagerCamera()->RenderRect.right, 319);
    EXPECT_EQ(GetManagerCamera()->RenderRect.bottom, 199);
    EXPECT_EQ(d->bFollowBall, 0);
    DestroyDisp(d);
}

TEST_F(CameraManager, NoCurrentCameraOrStateMovesNothing)
{
    // With neither a game state nor a camera, `UpdateGameCamera` reports that it moved nothing.
    EXPECT_EQ(UpdateGameCamera(nullptr, nullptr, 1), 0);
}

}  // namespace
