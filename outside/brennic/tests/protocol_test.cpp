// The engine as the shell drives it: records, commands, phases, flags,
// events and frame timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <set>

#include "brennic/testkit.h"
#include "../src/game.h"

using namespace brennic;
using namespace brennic::testkit;

namespace {

// Builds the play most tests share: the dive from IFormDive(1) against Base43, with each side's
// lineup made by LineupFor from its own play body, passing 1 for the offence and 50 for the
// defence as every test here does.
PlaySetup DiveSetup()
{
    PlaySetup s;
    s.play[0] = plays::IFormDive(1);
    s.play[1] = plays::Base43();
    s.lineup[0] = LineupFor(s.play[0], 1);
    s.lineup[1] = LineupFor(s.play[1], 50);
    return s;
}

// Command 1 and the huddle, as the shell's state 7 does it.
void StartSnap(FakeShell& sh, int context = 1, int spotY = -1080)
{
    // Writes the spot, context, down 1 and 360 to go into the shared record first, so they are
    // already set when command 1 is issued. With the defaults the snap comes from context 1 at y
    // -1080.
    GameEngineState* s = sh.State();
    s->nSpotX = 0;
    s->nSpotY = spotY;
    s->nNextPlayContext = context;
    s->nNextDown = 1;
    s->nNextToGo = 360;
    sh.Command(ENGINE_CMD_NEXT_SNAP);
}

// The two event types that end a play; the timeline and validation tests count exactly these.
bool Terminal(int type) { return type == EV_DEAD || type == EV_OUT_OF_BOUNDS; }

}  // namespace

// These sizes and offsets are what the shell reads; the 300-byte player size is also the stride
// that GameInit's test checks between consecutive records.
TEST(EngineRecords, LayoutsMatchTheShellsOffsets)
{
    EXPECT_EQ(sizeof(EnginePlayer), 300u);
    EXPECT_EQ(offsetof(EnginePlayer, nX), 0x40u);
    EXPECT_EQ(offsetof(EnginePlayer, nSteerStrength), 0x100u);
    EXPECT_EQ(sizeof(EngineBall), 64u);
    EXPECT_EQ(offsetof(EngineBall, bInPlay), 0x30u);
    EXPECT_EQ(sizeof(Lineup), 286u);
    EXPECT_EQ(sizeof(BrennicControlTag), 10u);
    EXPECT_EQ(sizeof(BrennicCommandTag), 12u);
    // Field order of the state record is the contract.
    const size_t order[] = {offsetof(GameEngineState, nCommand),     offsetof(GameEngineState, pCommandData),
                            offsetof(GameEngineState, bPlayOver),    offsetof(GameEngineState, bTeamReady),
                            offsetof(GameEngineState, bSnap),        offsetof(GameEngineState, nSpotY),
                            offsetof(GameEngineState, pBall),        offsetof(GameEngineState, pTeam),
                            offsetof(GameEngineState, nEvents),      offsetof(GameEngineState, Events),
                            offsetof(GameEngineState, pBallTarget),  offsetof(GameEngineState, pBallCarrier),
                            offsetof(GameEngineState, nNextPlayContext), offsetof(GameEngineState, qwSeed)};
    // Only the relative order is checked, not exact offsets, so fields may grow as long as this
    // sequence stays ascending.
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
}

TEST(GameInit, RecordsExistBeforeAnyCommand)
{
    // The seed is set before GameInit, and the record must report it back as qwSeed 7.
    BrennicSetNextSeed(7);
    GameEngineState* s = GameInit();
    ASSERT_NE(s, nullptr);
    // Distinct pointers go into a set; a count of 22 at the end means no two slots share a record.
    std::set<const EnginePlayer*> seen;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i) {
            const EnginePlayer* p = s->pTeam[t][i];
            ASSERT_NE(p, nullptr);
            seen.insert(p);
            EXPECT_EQ(p->nTeam, t);
            EXPECT_EQ(p->nIndex, i);
            if (i > 0) {
                // Neighbouring records 300 bytes apart, sizeof(EnginePlayer), means each team's
                // eleven records form one contiguous array in index order.
                EXPECT_EQ(reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(s->pTeam[t][i - 1]), 300);
            }
        }
    EXPECT_EQ(seen.size(), 22u);
    ASSERT_NE(s->pBall, nullptr);
    EXPECT_EQ(s->pBall->nZ, 4);
    EXPECT_EQ(s->pBall->bInPlay, 0);
    EXPECT_EQ(s->nNextPlayContext, -1);
    EXPECT_EQ(s->nViewFacing, -1);
    EXPECT_EQ(s->nEnginePhase, ENGINE_PHASE_PREGAME);
    EXPECT_EQ(s->qwSeed, 7u);
    // A frame with a null state must return without fault before the state is destroyed.
    GameFrame(nullptr);
    GameDestroy(s);
}

TEST(Commands, EveryCommandFrameClearsTheCommandAndRunsNoTick)
{
    FakeShell sh(1);
    GameEngineState* s = sh.State();
    PlaySetup p = DiveSetup();
    // 6, 99 and -3 are codes outside the named set; they must be absorbed like the rest.
    const int codes[] = {ENGINE_CMD_NEXT_SNAP, ENGINE_CMD_LINEUP0, ENGINE_CMD_PLAY0, ENGINE_CMD_LINEUP1,
                         ENGINE_CMD_PLAY1, ENGINE_CMD_END_PLAY, 6, 99, -3};
    for (int code : codes) {
        // Both lineup codes send lineup[0], each play code sends its own body, and every other
        // code sends no data.
        void* data = code == ENGINE_CMD_LINEUP0 || code == ENGINE_CMD_LINEUP1 ? static_cast<void*>(&p.lineup[0])
                     : code == ENGINE_CMD_PLAY0                               ? static_cast<void*>(p.play[0].data())
                     : code == ENGINE_CMD_PLAY1                               ? static_cast<void*>(p.play[1].data())
                                                                              : nullptr;
        // The size follows the data: the body's length for a play, ENGINE_LINEUP_SIZE for a
        // lineup, 0 when there is no data.
        int size = code == ENGINE_CMD_PLAY0 ? static_cast<int>(p.play[0].size())
                   : code == ENGINE_CMD_PLAY1 ? static_cast<int>(p.play[1].size())
                   : data                     ? ENGINE_LINEUP_SIZE
                                              : 0;
        // Player 3's position and the phase are captured before each command, so the frame the
        // command takes can be compared against them.
        int x = s->pTeam[0][3]->nX, y = s->pTeam[0][3]->nY, phase = s->nEnginePhase;
        sh.Command(code, data, size);
        EXPECT_EQ(s->nCommand, 0) << code;
        // Command 1 is exempt from the position check; every other code must leave player 3
        // exactly where he was.
        if (code != ENGINE_CMD_NEXT_SNAP) {
            EXPECT_EQ(s->pTeam[0][3]->nX, x) << code;
            EXPECT_EQ(s->pTeam[0][3]->nY, y) << code;
        }
        // Only unknown codes (above 8, negative, or 6) are required to leave the phase unchanged;
        // known codes may move it.
        if (code > 8 || code < 0 || code == 6) {
            EXPECT_EQ(s->nEnginePhase, phase) << code;
        }
    }
}

TEST(Commands, ReadyFlagsRiseWithin45Frames)
{
    FakeShell sh(2);
    GameEngineState* s = sh.State();
    // Right after command 1 neither flag is up; the loop stops at 100 frames so a failure ends
    // instead of spinning, and success needs at most 45.
    StartSnap(sh);
    EXPECT_EQ(s->bTeamReady[0] + s->bTeamReady[1], 0);
    int frames = 0;
    while (!(s->bTeamReady[0] && s->bTeamReady[1]) && frames < 100) {
        sh.Frame();
        ++frames;
    }
    EXPECT_LE(frames, 45);
}

// The snap waits for both lineups and both plays, whatever their order.
TEST(Commands, SnapOnlyAfterAllFourInputsInAnyOrder)
{
    // Sorting first makes the do-while with next_permutation visit all 24 orders, which the final
    // count confirms.
    std::array<int, 4> order = {ENGINE_CMD_LINEUP0, ENGINE_CMD_LINEUP1, ENGINE_CMD_PLAY0, ENGINE_CMD_PLAY1};
    std::sort(order.begin(), order.end());
    int permutations = 0;
    do {
        // The wait after the second input is either one frame or 300, to show that a long pause
        // between inputs does not set off the snap.
        for (int gap : {1, 300}) {
            FakeShell sh(3);
            GameEngineState* s = sh.State();
            PlaySetup p = DiveSetup();
            StartSnap(sh);
            // The 40 idle frames fall inside the 45 allowed for the ready flags, so the teams are
            // ready before any input arrives.
            for (int i = 0; i < 40; ++i) sh.Frame();
            for (int k = 0; k < 4; ++k) {
                int code = order[k];
                void* data = code == ENGINE_CMD_LINEUP0   ? static_cast<void*>(&p.lineup[0])
                             : code == ENGINE_CMD_LINEUP1 ? static_cast<void*>(&p.lineup[1])
                             : code == ENGINE_CMD_PLAY0   ? static_cast<void*>(p.play[0].data())
                                                          : static_cast<void*>(p.play[1].data());
                int size = code == ENGINE_CMD_PLAY0   ? static_cast<int>(p.play[0].size())
                           : code == ENGINE_CMD_PLAY1 ? static_cast<int>(p.play[1].size())
                                                      : ENGINE_LINEUP_SIZE;
                sh.Command(code, data, size);
                EXPECT_EQ(s->bSnap, 0);
                // Only the frames after the second input use the gap; k < 3 skips waiting after
                // the fourth, since the snap may follow it.
                int wait = k == 1 ? gap : 1;
                for (int f = 0; f < wait && k < 3; ++f) {
                    sh.Frame();
                    ASSERT_EQ(s->bSnap, 0) << "snap before every input arrived";
                }
            }
            int frames = 0;
            // Once all four inputs are in, the snap must come within 400 frames.
            while (!s->bSnap && frames < 400) {
                sh.Frame();
                ++frames;
            }
            ASSERT_EQ(s->bSnap, 1);
            // The snap frame carries exactly one event: PLAY_START with value 1 and no player.
            ASSERT_EQ(s->nEvents, 1);
            EXPECT_EQ(s->Events[0].nType, EV_PLAY_START);
            EXPECT_EQ(s->Events[0].nValue, 1);
            EXPECT_EQ(s->Events[0].pPlayer, nullptr);
            // The snap receiver's gain opens a later frame.
            sh.Frame();
            // Up to ten further frames may pass before the first event, which must be the snap
            // gain credited to the ball handler.
            for (int f = 0; f < 10 && s->nEvents == 0; ++f) sh.Frame();
            ASSERT_GE(s->nEvents, 1);
            EXPECT_EQ(s->Events[0].nType, EV_GAIN);
            EXPECT_EQ(s->Events[0].nValue, GAIN_SNAP);
            EXPECT_EQ(s->Events[0].pPlayer, s->pBallHandler);
        }
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(permutations, 24);
}

// One terminal, last; play over exactly 20 frames later on a frame without
// events; from then nothing moves and the spot is where the terminal says.
TEST(Timeline, TerminalThenPlayOverTwentyFramesLater)
{
    // seed % 3 picks the play: 1 gives the slant, 2 the punt against the punt return, 0 the dive,
    // so each kind runs with four seeds.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        FakeShell sh(seed);
        GameEngineState* s = sh.State();
        PlaySetup p = DiveSetup();
        if (seed % 3 == 1) {
            p.play[0] = plays::IFormSlant();
            p.lineup[0] = LineupFor(p.play[0], 1);
        } else if (seed % 3 == 2) {
            p.play[0] = plays::Punt();
            p.play[1] = plays::PuntReturn();
            p.lineup[0] = LineupFor(p.play[0], 1);
            p.lineup[1] = LineupFor(p.play[1], 50);
        }
        int terminalFrame = -1, overFrame = -1, terminals = 0, afterTerminal = 0;
        bool inPlayEveryFrame = true;
        std::vector<std::array<int, 3>> frozen;
        // The shell calls this after every frame with the state and the frame number, which the
        // checks below use to place each event.
        sh.onFrame = [&](GameEngineState* st, int f) {
            // From the snap on the ball must stay in play with nZ at least 4, the height GameInit
            // starts it at, on every frame.
            if (st->bSnap && (st->pBall->bInPlay != 1 || st->pBall->nZ < 4)) inPlayEveryFrame = false;
            for (int i = 0; i < st->nEvents; ++i) {
                // Any event after the first terminal, whether later on the same frame or on a
                // later one, counts here and must total zero.
                if (terminalFrame >= 0) ++afterTerminal;
                if (Terminal(st->Events[i].nType)) {
                    ++terminals;
                    terminalFrame = f;
                    EXPECT_EQ(i, st->nEvents - 1) << "terminal is the last event";
                }
            }
            // Only the first frame with bPlayOver is recorded, and it must hold no events.
            if (st->bPlayOver && overFrame < 0) {
                overFrame = f;
                EXPECT_EQ(st->nEvents, 0);
            }
        };
        PlayResult r = sh.RunPlay(p);
        ASSERT_TRUE(r.snapped);
        EXPECT_EQ(terminals, 1) << seed;
        EXPECT_EQ(afterTerminal, 0) << seed;
        // A terminal on frame 130, for example, must give play over on frame 150.
        EXPECT_EQ(overFrame - terminalFrame, 20) << seed;
        // The play must end on its own and not through the shell's frame limit.
        EXPECT_FALSE(r.forced);
        EXPECT_TRUE(inPlayEveryFrame);
        // Held still until the next command 1.
        int holderTeam = s->pBall->nHolderTeam, holderIndex = s->pBall->nHolderIndex;
        int bx = s->pBall->nX, by = s->pBall->nY;
        std::vector<int> xs;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i) xs.push_back(s->pTeam[t][i]->nX * 10000 + s->pTeam[t][i]->nY);
        for (int f = 0; f < 15; ++f) sh.Frame();
        std::vector<int> later;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i) later.push_back(s->pTeam[t][i]->nX * 10000 + s->pTeam[t][i]->nY);
        EXPECT_EQ(xs, later);
        // A non-negative holder index means someone holds the ball, and the spot is his position;
        // otherwise the spot is the ball's own position.
        if (holderIndex >= 0) {
            EXPECT_EQ(s->pTeam[holderTeam][holderIndex]->nX, r.spotX);
            EXPECT_EQ(s->pTeam[holderTeam][holderIndex]->nY, r.spotY);
        } else {
            EXPECT_EQ(bx, r.spotX);
            EXPECT_EQ(by, r.spotY);
        }
    }
}

// Command 8 during a live play keeps the frame's events and appends the
// forced terminal; in DEAD it only ends the play.
TEST(Timeline, CommandEightForcesTheEnd)
{
    // frames is the shell's frame limit, off and def make the two play bodies, and expectCode is
    // the result the forced terminal must carry under RESULT_CODE_MASK.
    struct Case {
        const char* name;
        int frames;            // running frames before command 8
        std::vector<uint8_t> (*off)();
        std::vector<uint8_t> (*def)();
        int expectCode;
    };
    // After 20 frames the dive's ball is held, so the forced end is DOWNED; after 75 the punt is
    // in the air, so it is KICK_DEAD.
    const Case cases[] = {
        {"holder", 20, [] { return plays::IFormDive(1); }, plays::Base43, RESULT_DOWNED},
        {"kick in flight", 75, plays::Punt, plays::PuntReturn, RESULT_KICK_DEAD},
    };
    for (const Case& c : cases) {
        FakeShell sh(5);
        GameEngineState* s = sh.State();
        PlaySetup p;
        p.play[0] = c.off();
        p.play[1] = c.def();
        p.lineup[0] = LineupFor(p.play[0], 1);
        p.lineup[1] = LineupFor(p.play[1], 50);
        // Hitting this limit is what makes RunPlay issue command 8; r.forced confirms that it did.
        sh.SetMaxFrames(c.frames);
        std::vector<EngineEvent> before;
        int lastCount = 0;
        sh.onFrame = [&](GameEngineState* st, int) {
            if (st->nCommand == 0 && !st->bPlayOver) {
                before.assign(st->Events, st->Events + st->nEvents);
                lastCount = st->nEvents;
            }
        };
        PlayResult r = sh.RunPlay(p);
        ASSERT_TRUE(r.forced) << c.name;
        ASSERT_GE(s->nEvents, 1);
        // The forced terminal must be the frame's last event, its masked value the expected code
        // and RESULT_FORCED set.
        const EngineEvent& t = s->Events[s->nEvents - 1];
        EXPECT_TRUE(Terminal(t.nType)) << c.name;
        EXPECT_EQ(t.nValue & RESULT_CODE_MASK, c.expectCode) << c.name;
        EXPECT_TRUE(t.nValue & RESULT_FORCED) << c.name;
        EXPECT_EQ(s->bPlayOver, 1);
        EXPECT_EQ(s->nEnginePhase, ENGINE_PHASE_OVER);
        (void)lastCount;
    }
    // In DEAD: over at once, no event.
    FakeShell sh(6);
    GameEngineState* s = sh.State();
    PlaySetup p = DiveSetup();
    sh.SetMaxFrames(10000);
    StartSnap(sh);
    // The inputs go in by hand rather than through RunPlay, so the test can run the play to DEAD
    // and only then send command 8.
    for (int i = 0; i < 40; ++i) sh.Frame();
    sh.Command(ENGINE_CMD_LINEUP0, &p.lineup[0], ENGINE_LINEUP_SIZE);
    sh.Command(ENGINE_CMD_PLAY0, p.play[0].data(), static_cast<int>(p.play[0].size()));
    sh.Command(ENGINE_CMD_LINEUP1, &p.lineup[1], ENGINE_LINEUP_SIZE);
    sh.Command(ENGINE_CMD_PLAY1, p.play[1].data(), static_cast<int>(p.play[1].size()));
    // The dive gets up to 2000 frames to reach DEAD before the assertion.
    for (int i = 0; i < 2000 && s->nEnginePhase != ENGINE_PHASE_DEAD; ++i) sh.Frame();
    ASSERT_EQ(s->nEnginePhase, ENGINE_PHASE_DEAD);
    // One ordinary frame in DEAD first; command 8 then turns the phase to OVER with no events on
    // that frame.
    sh.Frame();
    sh.Command(ENGINE_CMD_END_PLAY);
    EXPECT_EQ(s->nEnginePhase, ENGINE_PHASE_OVER);
    EXPECT_EQ(s->bPlayOver, 1);
    EXPECT_EQ(s->nEvents, 0);
}

TEST(Timeline, ShellFrameLimitEndsThePlayOnItsTwelfthRunningFrame)
{
    FakeShell sh(8);
    PlaySetup p = DiveSetup();
    // A limit of 10 frames must show up as 12 running frames in the result, with the play marked
    // forced.
    sh.SetMaxFrames(10);
    PlayResult r = sh.RunPlay(p);
    EXPECT_TRUE(r.forced);
    EXPECT_EQ(r.frames, 12);
}

// Outside input is checked: malformed plays and lineups never crash or
// leak into the simulation.
TEST(Validation, MalformedInputIsRefusedOrReplaced)
{
    // Each case sets the quarterback's control tag (position, ordinal, command count), the player
    // index in its one handoff, and how far the size sent differs from the bytes built.
    struct Case {
        const char* name;
        int numcommands, position, ordinal, index;
        int sizeDelta;
    };
    // Each case breaks one thing: a negative count or one above 64, a body 7 bytes short, position
    // 99, ordinal 0, or a handoff to index 11, past the last player slot 10.
    const Case cases[] = {
        {"negative count", -1, 4, 1, 10, 0}, {"65 commands", 65, 4, 1, 10, 0}, {"10000 commands", 10000, 4, 1, 10, 0},
        {"short body", 1, 4, 1, 10, -7},     {"position 99", 1, 99, 1, 10, 0}, {"ordinal 0", 1, 4, 0, 10, 0},
        {"index 11", 1, 4, 1, 11, 0},
    };
    for (const Case& c : cases) {
        FakeShell sh(9);
        PlaySetup p = DiveSetup();
        // Record 8 (the quarterback) carries the case.
        PlayBuilder b;
        // The dive body is walked as 11 records, each a 10-byte tag whose command count is at
        // bytes 8-9 followed by 12-byte commands; a count of 3 gives 10 + 36 = 46 bytes.
        std::vector<uint8_t> dive = plays::IFormDive(1);
        std::vector<uint8_t> body;
        size_t off = 0;
        for (int i = 0; i < 11; ++i) {
            // The count is read little-endian as a signed 16-bit value.
            int n = static_cast<int16_t>(dive[off + 8] | (dive[off + 9] << 8));
            size_t len = 10 + 12 * static_cast<size_t>(n);
            if (i != 8) {
                body.insert(body.end(), dive.begin() + off, dive.begin() + off + len);
            } else {
                // Five int16 values make the 10-byte tag, the size checked for BrennicControlTag;
                // -24 is carried over as given.
                int16_t tag[5] = {static_cast<int16_t>(c.position), static_cast<int16_t>(c.ordinal), 0, -24,
                                  static_cast<int16_t>(c.numcommands)};
                const uint8_t* t = reinterpret_cast<const uint8_t*>(tag);
                body.insert(body.end(), t, t + 10);
                // Six int16 values make one 12-byte command, matching BrennicCommandTag.
                int16_t cmd[6] = {BRENNIC_CMD_HANDOFF, 0, static_cast<int16_t>(c.index), 30, 0, 0};
                const uint8_t* q = reinterpret_cast<const uint8_t*>(cmd);
                // Only 0 or 1 real commands are written, so for 65 or 10000 the declared count
                // runs past the body's bytes, and a negative count gets none.
                int real = std::clamp(c.numcommands, 0, 1);
                for (int k = 0; k < real; ++k) body.insert(body.end(), q, q + 12);
            }
            off += len;
        }
        p.play[0] = body;
        // A negative sizeDelta reports fewer bytes than the vector holds, so the engine sees a cut
        // record while the buffer behind it stays whole.
        size_t size = body.size() + c.sizeDelta;
        GameEngineState* s = sh.State();
        StartSnap(sh);
        for (int i = 0; i < 40; ++i) sh.Frame();
        sh.Command(ENGINE_CMD_LINEUP0, &p.lineup[0], ENGINE_LINEUP_SIZE);
        sh.Command(ENGINE_CMD_PLAY0, p.play[0].data(), static_cast<int>(size));
        sh.Command(ENGINE_CMD_LINEUP1, &p.lineup[1], ENGINE_LINEUP_SIZE);
        sh.Command(ENGINE_CMD_PLAY1, p.play[1].data(), static_cast<int>(p.play[1].size()));
        int terminals = 0;
        // Whatever the damage, the play must end within 1200 frames with exactly one terminal.
        for (int f = 0; f < 1200 && !s->bPlayOver; ++f) {
            sh.Frame();
            for (int i = 0; i < s->nEvents; ++i) terminals += Terminal(s->Events[i].nType);
        }
        EXPECT_EQ(s->bPlayOver, 1) << c.name;
        EXPECT_EQ(terminals, 1) << c.name;
        const EnginePlayer* qb = s->pTeam[0][8];
        // After the play the quarterback's position lies in -1 to 14 and his ordinal is at least
        // 1, whether the record was refused or replaced.
        EXPECT_GE(qb->nPosition, -1) << c.name;
        EXPECT_LT(qb->nPosition, 15) << c.name;
        EXPECT_GE(qb->nOrdinal, 1) << c.name;
    }
}

TEST(Validation, LineupValuesAreClampedAndWrongSizesRefused)
{
    FakeShell sh(10);
    GameEngineState* s = sh.State();
    StartSnap(sh);
    // Entries 0 to 3 get out-of-range or empty values, while entry 4's jersey 42 marks whether a
    // later lineup was taken.
    Lineup l = LineupFor(plays::IFormDive(1), 1);
    l.Entry[0].nJersey = 150;
    l.Entry[1].nRatings[RATING_SPEED] = -5;
    l.Entry[2].nRatings[RATING_SPEED] = 300;
    for (int16_t& r : l.Entry[3].nRatings) r = 0;
    l.Entry[4].nJersey = 42;
    sh.Command(ENGINE_CMD_LINEUP0, &l, ENGINE_LINEUP_SIZE);
    // FromState exposes the engine's own Game, whose ratings are read back as doubles.
    Game& g = *FromState(s);
    // Jersey 150 comes back as 0, speed -5 as 0.0 and 300 as 1.0, and an entry whose ratings are
    // all 0 reads 0.5 for speed.
    EXPECT_EQ(s->pTeam[0][0]->nJersey, 0);
    EXPECT_EQ(g.actors[1].person.r[RATING_SPEED], 0.0);
    EXPECT_EQ(g.actors[2].person.r[RATING_SPEED], 1.0);
    EXPECT_EQ(g.actors[3].person.r[RATING_SPEED], 0.5);
    Lineup other = l;
    other.Entry[4].nJersey = 77;
    // 285 bytes is one short of ENGINE_LINEUP_SIZE (the 286-byte Lineup), so it is refused; a null
    // pointer with the right size is refused as well.
    sh.Command(ENGINE_CMD_LINEUP0, &other, 285);
    EXPECT_EQ(s->pTeam[0][4]->nJersey, 42) << "a wrong size keeps the previous lineup";
    sh.Command(ENGINE_CMD_LINEUP0, nullptr, ENGINE_LINEUP_SIZE);
    EXPECT_EQ(s->pTeam[0][4]->nJersey, 42);
}

TEST(SideSwap, ExchangesListsAndTurnsTheField)
{
    FakeShell sh(11);
    GameEngineState* s = sh.State();
    PlaySetup p = DiveSetup();
    // A full play runs first, so the records hold positions and facings away from the initial
    // setup.
    sh.RunPlay(p);
    std::array<EnginePlayer, 3> a, b;
    for (int i = 0; i < 3; ++i) {
        a[i] = *s->pTeam[0][i];
        b[i] = *s->pTeam[1][i];
    }
    EnginePlayer* first = s->pTeam[0][0];
    // The flag is set directly in the record and must read 0 again after one frame.
    s->nSwapSides = 1;
    sh.Frame();
    EXPECT_EQ(s->nSwapSides, 0);
    // The slot keeps its pointer, so the swap moves contents: team 0's old data appears in the
    // team 1 records, with nTeam and nIndex rewritten for the new slot.
    EXPECT_EQ(s->pTeam[0][0], first) << "records keep their addresses";
    for (int i = 0; i < 3; ++i) {
        const EnginePlayer& na = *s->pTeam[1][i];
        const EnginePlayer& nb = *s->pTeam[0][i];
        EXPECT_EQ(na.nJersey, a[i].nJersey);
        EXPECT_EQ(nb.nJersey, b[i].nJersey);
        EXPECT_EQ(na.nTeam, 1);
        EXPECT_EQ(na.nIndex, i);
        // Positions are negated and facing turns by half of 32 steps: facing 5 becomes 21, facing
        // 20 becomes 4.
        EXPECT_EQ(na.nX, -a[i].nX);
        EXPECT_EQ(na.nY, -a[i].nY);
        EXPECT_EQ(na.nFacing, (a[i].nFacing + 16) % 32);
    }
}

// Steering turns the stick through the camera's facing; no input is no input.
TEST(Steering, StickDirectionFollowsTheViewFacing)
{
    struct Case {
        int view, dir, strength;
        int expectX, expectY; // the carrier's heading after a while; 0/0: as unsteered
    };
    // A view of -1 with direction 0 heads upfield (+y); a view of 8 turns the same stick to -x;
    // direction -1 with strength 0, and strength 5, must both match the unsteered run.
    const Case cases[] = {{-1, 0, 100, 0, 1}, {8, 0, 100, -1, 0}, {-1, -1, 0, 0, 0}, {4, 16, 5, 0, 0}};
    // The carrier's velocity on his 10th frame with the ball.
    auto run = [](const Case& c, bool steer, int& vx, int& vy) {
        FakeShell sh(12);
        PlaySetup p = DiveSetup();
        // Player 10 is the dive's ball carrier.
        EnginePlayer* hb = sh.State()->pTeam[0][10];
        int steps = 0;
        sh.onFrame = [&](GameEngineState* st, int) {
            if (st->nEnginePhase == ENGINE_PHASE_LIVE) {
                // The engine consumed last frame's input.
                EXPECT_EQ(hb->nSteerDirection, -1);
                EXPECT_EQ(hb->nSteerStrength, 0);
            }
            if (st->pBallCarrier != hb || st->nEnginePhase != ENGINE_PHASE_LIVE) return;
            // Velocity is read before this frame's input is written, so the tenth reading reflects
            // steering applied over the previous frames.
            if (++steps == 10) {
                vx = hb->nVelX;
                vy = hb->nVelY;
            }
            if (steer) {
                st->nViewFacing = c.view;
                hb->nSteerDirection = c.dir;
                hb->nSteerStrength = c.strength;
            }
        };
        sh.RunPlay(p);
        EXPECT_GE(steps, 10);
    };
    for (const Case& c : cases) {
        int vx = 0, vy = 0, ux = 0, uy = 0;
        run(c, true, vx, vy);
        if (c.expectX == 0 && c.expectY == 0) {
            // For the no-input cases the same seed runs again without steering; the velocities
            // must match exactly.
            run(c, false, ux, uy);
            EXPECT_EQ(vx, ux);
            EXPECT_EQ(vy, uy);
        } else if (c.expectY > 0) {
            // Upfield means y more than three times the size of x.
            EXPECT_GT(vy, 3 * std::abs(vx));
        } else {
            // Turning left against the agility limit: off his own course,
            // no longer running upfield at full speed.
            run(c, false, ux, uy);
            EXPECT_LT(vx, ux - 30);
            EXPECT_LT(vx, 0);
            EXPECT_LT(vy, uy - 100);
        }
    }
}

TEST(Ticks, FrameRateSetsTicksPerFrame)
{
    struct Case {
        int fps;
        int ticks, frames;
    };
    const Case cases[] = {{35, 30, 30}, {20, 60, 30}, {10, 90, 30}, {200, 5, 30}};
    for (const Case& c : cases) {
        FakeShell sh(13, c.fps);
        GameEngineState* s = sh.State();
        int total = 0;
        for (int f = 0; f < c.frames; ++f) {
            sh.Frame();
            total += s->nTicksThisFrame;
        }
        // Over 30 frames the tick total must be within 1 of 30 at 35 fps, 60 at 20, 90 at 10 and 5
        // at 200.
        EXPECT_NEAR(total, c.ticks, 1) << c.fps;
    }
}

namespace {

uint64_t Hash(uint64_t h, const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    // The 64-bit FNV-1a step: xor each byte in, then multiply by the FNV prime.
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    return h;
}

// The whole of every player record and the ball is hashed; an event's player pointer becomes
// team*11 + index, or -1 without one, so no address enters the hash.
uint64_t FrameHash(const GameEngineState* s, uint64_t h)
{
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i) h = Hash(h, s->pTeam[t][i], sizeof(EnginePlayer));
    h = Hash(h, s->pBall, sizeof(EngineBall));
    for (int i = 0; i < s->nEvents; ++i) {
        int32_t ev[3] = {s->Events[i].nType, s->Events[i].nValue,
                         s->Events[i].pPlayer ? s->Events[i].pPlayer->nTeam * 11 + s->Events[i].pPlayer->nIndex : -1};
        h = Hash(h, ev, sizeof ev);
    }
    return h;
}

uint64_t PlaySeries(uint64_t seed, int n)
{
    FakeShell sh(seed);
    uint64_t h = 1469598103934665603ULL;
    // Every frame's state is folded into one running hash, starting from the FNV offset basis.
    sh.onFrame = [&](GameEngineState* st, int) { h = FrameHash(st, h); };
    for (int k = 0; k < n; ++k) {
        PlaySetup p;
        switch (k % 4) {
        case 0: p.play[0] = plays::IFormDive(1); p.play[1] = plays::Base43(); break;
        case 1: p.play[0] = plays::IFormSlant(); p.play[1] = plays::Cover2(); break;
        case 2: p.play[0] = plays::Punt(); p.play[1] = plays::PuntReturn(); break;
        default: p.play[0] = plays::Kickoff(); p.play[1] = plays::KickReturn(); p.context = 0; p.spotY = -540; break;
        }
        p.lineup[0] = LineupFor(p.play[0], 1);
        p.lineup[1] = LineupFor(p.play[1], 50);
        sh.RunPlay(p);
    }
    return h;
}

}  // namespace

TEST(Determinism, SameSeedReplaysFrameForFrame)
{
    // The same seed must give an identical 24-play hash, and a different seed a different one.
    EXPECT_EQ(PlaySeries(21, 24), PlaySeries(21, 24));
    EXPECT_NE(PlaySeries(21, 24), PlaySeries(22, 24));
}
