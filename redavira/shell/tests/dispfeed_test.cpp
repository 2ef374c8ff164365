// The display feed: the mapping and direction of play, the objects handed
// to the display each frame, the status written back, the controlled
// player and the receiver markers, under the one possession rule.
#include <gtest/gtest.h>

#include "cammgr.h"
#include "dispfeed.h"
#include "display/display.h"
#include "fakeengine.h"
#include "referee.h"

namespace {

// Each test gets a fresh camera manager, a 640x480 counting display whose DISPLAY_OBJECT_COUNT
// objects start with the show and shadow-on requests, and a new display state; TearDown frees the
// state before the display.
class Feed : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCameraManager(0, 0);
        display = InitDisp(640, 480, DISPBG_FIELD, DISPMODE_COUNTING);
        ASSERT_NE(display, nullptr);
        ASSERT_EQ(InitDispObjects(display, DISPLAY_OBJECT_COUNT, DREQ_DISP_SHOW | DREQ_DISP_SHADOW_ON), 1);
        state = NewDisplayState();
        ASSERT_NE(state, nullptr);
    }
    void TearDown() override
    {
        FreeDisplayState(state);
        DestroyDisp(display);
    }
    // Only the quarter and possession are set; every other referee field is zero.
    void Map(int quarter, int possession)
    {
        _REFEREE r{};
        r.nQuarter = quarter;
        r.nPossession = possession;
        ASSERT_EQ(SetDisplayMapping(&r, state), 1);
    }
    // The marker and controlled-player tests read their result from an object's shadow type.
    int Shadow(int object) const { return display->pObjects[object].nShadowType; }

    FakeEngine e;
    DISPLAY* display = nullptr;
    DisplayState* state = nullptr;
};

TEST_F(Feed, DirectionAndMappingByQuarterAndPossession)
{
    struct Case {
        // firstListAt is the object where list 0 begins: 0 whenever possession is 1 and 11
        // whenever it is 0, whatever the quarter. The direction depends on both: in quarter 1
        // possession 1 gives 1 and possession 0 gives -1, while quarter 2 reverses both.
        int quarter, possession, direction, firstListAt;
    } cases[] = {{1, 1, 1, 0}, {1, 0, -1, 11}, {3, 1, 1, 0},  {2, 1, -1, 0},
                 {2, 0, 1, 11}, {4, 0, 1, 11}, {5, 1, 1, 0}, {0, 0, 1, 11}};  // overtime keeps the sign
    for (const Case& c : cases) {
        Map(c.quarter, c.possession);
        EXPECT_EQ(state->nDirection, c.direction) << c.quarter << " " << c.possession;
        // Quarter 1, possession 0: list 0's player 3 is object 11 + 3 = 14, and list 1's is 11 -
        // 11 + 3 = 3.
        EXPECT_EQ(GetPlayerDisplayIndex(state, 0, 3), c.firstListAt + 3);
        EXPECT_EQ(GetPlayerDisplayIndex(state, 1, 3), 11 - c.firstListAt + 3);
        EXPECT_EQ(state->nPlayerObject[3], c.firstListAt + 3);
    }
    // Index 11 is past a team's 0-10, so the lookup reports -1.
    EXPECT_EQ(GetPlayerDisplayIndex(state, 0, 11), -1);
}

TEST_F(Feed, PictureTurnedWithTheDirectionOfPlay)
{
    // List 0's player 2 is therefore drawn as object 11 + 2 = 13.
    Map(1, 0);  // the visitor has the ball: first list in 11-21, picture turned
    EnginePlayer& p = e.players[0][2];
    p.nX = 100, p.nY = -300, p.nZ = 5, p.nFacing = 20, p.nAnimation = 2;
    e.ball.nX = 7, e.ball.nY = 8, e.ball.nZ = 40, e.ball.nFacing = 3;
    UpdateGameView(&e.s, display, state, 0);
    const DISPLAYOBJECT& o = display->pObjects[13];
    // Under direction -1, x and y change sign while z and the animation pass through unchanged;
    // facing 20 comes out as 4, which is 20 + 16 wrapped at 32.
    EXPECT_EQ(o.x, -100);
    EXPECT_EQ(o.y, 300);
    EXPECT_EQ(o.z, 5);
    EXPECT_EQ(o.nFacing, 4);
    EXPECT_EQ(o.nAnimation, 2);
    const DISPLAYOBJECT& b = display->pObjects[DISPLAY_BALL_OBJECT];
    // The ball's x and y are turned like a player's.
    EXPECT_EQ(b.x, -7);
    EXPECT_EQ(b.y, -8);
    EXPECT_EQ(b.nFacing, 3) << "the ball's facing is not turned";
}

TEST_F(Feed, BeforeAnyMappingThePlayersAreNotFoldedOntoOnePoint)
{
    // Without SetDisplayMapping, team 1's player 0 is object 11 and its coordinates pass through
    // unchanged.
    e.players[1][0].nX = 250;
    e.players[1][0].nY = 400;
    UpdateGameView(&e.s, display, state, 0);
    EXPECT_EQ(display->pObjects[11].x, 250);
    EXPECT_EQ(display->pObjects[11].y, 400);
}

TEST_F(Feed, StatusReachesThePlayerWhoseAnimationEnded)
{
    Map(1, 1);
    EnginePlayer& home = e.players[0][4];
    // With stop-at-last set, seven updates take the 7-frame animation to its end, so status 1 is
    // written back, while the 18-frame one is still running and keeps 0.
    home.nAnimation = 4;  // 7 frames, played once
    home.dwDisplayRequests = DREQ_DISP_STOP_AT_LAST_ON;
    e.players[1][4].nAnimation = 2;  // 18 frames
    for (int i = 0; i < 7; ++i) UpdateGameView(&e.s, display, state, 0);
    EXPECT_EQ(home.dwDisplayStatus, 1u);
    EXPECT_EQ(e.players[1][4].dwDisplayStatus, 0u);

    // After the change of possession the home team, now the second list,
    // stays in objects 0-10 and keeps its own status.
    Map(1, 0);
    home.nAnimation = 2;
    // Under this mapping, engine team 1's player 4 is object 4, per the index table above, and now
    // plays the 7-frame animation.
    e.players[1][4].nAnimation = 4;
    e.players[1][4].dwDisplayRequests = DREQ_DISP_STOP_AT_LAST_ON;
    for (int i = 0; i < 7; ++i) UpdateGameView(&e.s, display, state, 0);
    EXPECT_EQ(e.players[1][4].dwDisplayStatus, 1u);
    // Status 1 lands on the engine player whose animation ended, and object 4 shows that player's
    // animation.
    EXPECT_EQ(display->pObjects[4].nAnimation, 4);
}

TEST_F(Feed, ViewFacingFromTheCamera)
{
    struct Case {
        double fx, fy;
        int direction, want;
    } cases[] = {{0, 1, 1, 16}, {0, -1, 1, 0}, {1, 0, 1, 8}, {-1, 0, 1, 24}, {0, 1, -1, 0}, {0, 0, 1, -1}};
    for (const Case& c : cases) EXPECT_EQ(CameraViewFacing(c.fx, c.fy, c.direction), c.want) << c.fx << "," << c.fy;
    // The camera is attached with no window.
    AttachCameraToDisp(display, nullptr, 640, 480);
    SelectGameCamera("CAMERA0B");  // from the -y end zone
    Map(1, 1);
    UpdateGameView(&e.s, display, state, 0);
    // The result matches the (0,1), direction 1 case in the table.
    EXPECT_EQ(e.s.nViewFacing, 16);
}

TEST_F(Feed, MarkersOnThePlayersOwnObjects)
{
    Map(1, 0);  // the first list is drawn in 11-21
    // The slot had no object before, hence -1. The shadow is the marker base plus the slot number,
    // and the engine player is flagged as marked.
    EXPECT_EQ(SetMarker(state, 1, &e.s, display, 0, 2), -1);
    EXPECT_EQ(state->Slots[1].nObject, 13);
    EXPECT_EQ(Shadow(13), FEED_SHADOW_MARKER_BASE + 1);
    EXPECT_EQ(e.players[0][2].bMarked, 1);
    // Moving slot 1 to player 5 returns its old object 13, sets that object back to plain, and
    // marks object 11 + 5 = 16.
    EXPECT_EQ(SetMarker(state, 1, &e.s, display, 0, 5), 13);
    EXPECT_EQ(Shadow(13), FEED_SHADOW_PLAIN);
    EXPECT_EQ(Shadow(16), FEED_SHADOW_MARKER_BASE + 1);

    // The call returns the object that is now shown as controlled. Choosing object 1 returns 1 and
    // sets object 9 back to plain.
    EXPECT_EQ(SelectControlledPlayer(display, state, 1, 9), 9);
    EXPECT_EQ(Shadow(9), FEED_SHADOW_CONTROLLED);
    EXPECT_EQ(SelectControlledPlayer(display, state, 1, 1), 1);
    EXPECT_EQ(Shadow(9), FEED_SHADOW_PLAIN);

    // Clearing unmarks the engine players, drops the controlled object to -1 and sets objects 0-21
    // to plain.
    ClearPlayerShadows(display, state);
    EXPECT_EQ(e.players[0][5].bMarked, 0);
    EXPECT_EQ(state->nControlled, -1);
    for (int i = 0; i < 22; ++i) EXPECT_EQ(Shadow(i), FEED_SHADOW_PLAIN) << i;
}

TEST_F(Feed, ReceiverMarkerCyclesWithinItsTeam)
{
    Map(1, 1);
    ResetDisplaySelection(state, 0);
    // Starting from the reset with nothing before it, slot 0 returns -1 and lands on object 0,
    // which is team 0's player 0.
    EXPECT_EQ(NextReceiverMarker(state, 0, &e.s, display), -1);
    EXPECT_EQ(state->Slots[0].nObject, 0);
    EXPECT_EQ(state->Slots[0].pPlayer, &e.players[0][0]);
    EXPECT_EQ(Shadow(0), FEED_SHADOW_MARKER_BASE);

    SetMarker(state, 0, &e.s, display, 0, 10);
    // The return value is the object the slot left. Slot 0 was on object 10, the end of team 0's
    // 0-10, so it wraps to 0.
    EXPECT_EQ(NextReceiverMarker(state, 0, &e.s, display), 10);
    EXPECT_EQ(state->Slots[0].nObject, 0) << "from 10 back to 0";

    SetMarker(state, 2, &e.s, display, 0, 1);
    // From object 0, the next candidate, object 1, already belongs to slot 2, so slot 0 moves on
    // to object 2.
    EXPECT_EQ(NextReceiverMarker(state, 0, &e.s, display), 0);
    EXPECT_EQ(state->Slots[0].nObject, 2) << "object 1 is held by another slot";
    EXPECT_EQ(state->Slots[0].pPlayer, &e.players[0][2]);

    SetMarker(state, 3, &e.s, display, 1, 10);
    // Team 1 sits in 11-21 here, so slot 3 wraps from 21 to 11 and never enters team 0's objects.
    EXPECT_EQ(NextReceiverMarker(state, 3, &e.s, display), 21);
    EXPECT_EQ(state->Slots[3].nObject, 11) << "from 21 back to 11";
    EXPECT_EQ(state->Slots[3].pPlayer, &e.players[1][0]);
    EXPECT_EQ(Shadow(11), FEED_SHADOW_MARKER_BASE + 3);
}

TEST_F(Feed, EnginePlayerSlotSaysNotFound)
{
    EnginePlayer stranger{};
    EnginePlayer* none = nullptr;
    struct Case {
        EnginePlayer* p;
        int want;
    } cases[] = {{&e.players[1][7], 7}, {&e.players[0][0], 0}, {&e.players[0][10], 10}, {&stranger, -1}, {none, -1}};
    // The lookup takes the address of a pointer. A player found in s.pTeam gives its index in the
    // team. A player outside the state, a null player pointer, or a null pointer-to-pointer gives
    // -1.
    for (const Case& c : cases) EXPECT_EQ(GetEnginePlayerSlot(&e.s, &c.p), c.want);
    EXPECT_EQ(GetEnginePlayerSlot(&e.s, nullptr), -1);
}

// The engine sends the display's own request bits.
TEST(FeedRequests, EngineBitsAreTheDisplays)
{
    // Each engine request or status constant has the same value as its display counterpart, so the
    // engine's words can go to the display unconverted.
    const unsigned pairs[][2] = {
        {DREQ_SHOW, DREQ_DISP_SHOW},
        {DREQ_HIDE, DREQ_DISP_HIDE},
        {DREQ_NUMBER_ON, DREQ_DISP_NUMBER_ON},
        {DREQ_NUMBER_OFF, DREQ_DISP_NUMBER_OFF},
        {DREQ_SHADOW_ON, DREQ_DISP_SHADOW_ON},
        {DREQ_SHADOW_OFF, DREQ_DISP_SHADOW_OFF},
        {DREQ_HOLD_OFF, DREQ_DISP_HOLD_OFF},
        {DREQ_HOLD_ON, DREQ_DISP_HOLD_ON},
        {DREQ_STOP_AT_LAST_OFF, DREQ_DISP_STOP_AT_LAST_OFF},
        {DREQ_STOP_AT_LAST_ON, DREQ_DISP_STOP_AT_LAST_ON},
        {DREQ_FRAME_FEWER_ON, DREQ_DISP_FRAME_FEWER_ON},
        {DREQ_FRAME_FEWER_OFF, DREQ_DISP_FRAME_FEWER_OFF},
        {DSTAT_LAST_FRAME, DRES_LAST_FRAME},
    };
    for (const auto& p : pairs) EXPECT_EQ(p[0], p[1]);
}

}  // namespace
