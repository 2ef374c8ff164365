/*
 * Builds play bodies as little-endian 16-bit records, derives starter lineups from those same
 * bytes, and drives a GameEngineState in the shell's call order. PlayBuilder gathers records and
 * commands and flattens them in Bytes. LineupFor walks that layout back, so both must agree on a
 * 10-byte record header followed by 12 bytes per command. FakeShell owns one engine state from
 * GameInit to GameDestroy, and each Command writes its fields into the state and then runs one
 * GameFrame. RunPlay chains the pre-snap, lineup, snap and running phases and reduces the
 * collected events to a terminal result; every ready-made play in plays builds exactly 11 records.
 */
#include "brennic/testkit.h"

#include <algorithm>
#include <cstring>

namespace brennic::testkit {

// ---- Play bodies ----------------------------------------------------------

PlayBuilder& PlayBuilder::Player(int position, int ordinal, int x, int y)
{
    // Records are not capped here, but LineupFor reads only the first 11, so any further record
    // gets no lineup entry.
    recs_.push_back(Rec{position, ordinal, x, y, {}});
    return *this;
}

PlayBuilder& PlayBuilder::Cmd(int code, int sub, int d1, int d2, int d3, int d4)
{
    // A command given before any Player is dropped silently. Every value is truncated to 16 bits,
    // so 40000 would be stored as -25536.
    if (!recs_.empty())
        recs_.back().cmds.push_back(BrennicCommandTag{static_cast<int16_t>(code), static_cast<int16_t>(sub),
                                                      static_cast<int16_t>(d1), static_cast<int16_t>(d2),
                                                      static_cast<int16_t>(d3), static_cast<int16_t>(d4)});
    return *this;
}

namespace {
// The low byte goes first. A negative value keeps its two's-complement bits, so -6 becomes 0xFA
// and then 0xFF.
void Put16(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// Reading through int16_t restores the sign: the bytes 0xFA, 0xFF give -6, not 65530.
int Get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
}  // namespace

// Each record is position, ordinal, x, y and its command count (10 bytes), then six values per
// command (12 bytes each); a record with three commands takes 46 bytes. There is no overall header
// or record count, so a reader can find record boundaries only through these per-record counts.
std::vector<uint8_t> PlayBuilder::Bytes() const
{
    std::vector<uint8_t> out;
    for (const Rec& r : recs_) {
        Put16(out, r.position);
        Put16(out, r.ordinal);
        Put16(out, r.x);
        Put16(out, r.y);
        // LineupFor reads this count at byte 8 of the record to skip over its commands.
        Put16(out, static_cast<int>(r.cmds.size()));
        for (const BrennicCommandTag& c : r.cmds) {
            Put16(out, c.command);
            Put16(out, c.subcommand);
            Put16(out, c.data1);
            Put16(out, c.data2);
            Put16(out, c.data3);
            Put16(out, c.data4);
        }
    }
    return out;
}

// ---- Lineups ----------------------------------------------------------------

LineupEntry ProfileEntry(int position, int jersey, int offset)
{
    // Starter means: acc, end, spd, thr, cat, run, blk, tck, kck, pre; height, weight.
    static const int kProfile[15][12] = {
        {50, 70, 45, 10, 25, 30, 75, 40, 5, 65, 76, 285},  // C
        {50, 70, 45, 10, 25, 30, 75, 40, 5, 65, 76, 285},  // G
        {50, 70, 45, 10, 25, 30, 75, 40, 5, 65, 76, 285},  // OT
        {60, 70, 60, 15, 65, 55, 65, 40, 5, 65, 76, 245},  // TE
        {65, 65, 60, 78, 40, 55, 20, 20, 20, 75, 74, 210}, // QB
        {78, 70, 76, 25, 55, 76, 40, 25, 5, 65, 71, 200},  // HB
        {65, 75, 60, 15, 50, 65, 65, 35, 5, 65, 72, 230},  // FB
        {78, 65, 80, 15, 75, 60, 25, 15, 5, 65, 72, 185},  // WR
        {40, 50, 45, 15, 20, 20, 10, 15, 80, 65, 71, 185}, // K
        {40, 50, 45, 30, 30, 25, 10, 15, 75, 65, 73, 195}, // P
        {55, 65, 50, 5, 15, 20, 30, 75, 5, 65, 75, 280},   // DT
        {65, 65, 62, 5, 20, 25, 30, 75, 5, 65, 76, 255},   // DE
        {68, 70, 66, 5, 40, 35, 30, 76, 5, 70, 74, 230},   // LB
        {80, 65, 80, 5, 60, 45, 15, 60, 5, 68, 71, 185},   // CB
        {74, 65, 74, 5, 58, 45, 20, 68, 5, 70, 73, 200},   // S
    };
    // A position outside 0..14 is clamped to the first or last row, not rejected; position 20
    // takes the last row.
    const int* p = kProfile[std::clamp(position, 0, 14)];
    LineupEntry e{};
    e.nJersey = static_cast<int16_t>(jersey);
    // Height and weight come from the last two columns and are not shifted by the offset.
    e.nHeight = static_cast<int16_t>(p[10]);
    e.nWeight = static_cast<int16_t>(p[11]);
    // Each rating is shifted by the offset and then held to 1..99: with offset 30 a 75 becomes 99,
    // and with offset -60 a 10 becomes 1.
    for (int k = 0; k < RATING_COUNT; ++k) e.nRatings[k] = static_cast<int16_t>(std::clamp(p[k] + offset, 1, 99));
    return e;
}

Lineup LineupFor(const std::vector<uint8_t>& body, int jerseyBase, int offset)
{
    // Entries that no record reaches stay zero-initialised, for instance when the body holds fewer
    // than 11 records.
    Lineup l{};
    size_t off = 0;
    // The loop stops after 11 records, or when fewer than 10 header bytes remain, so a short body
    // yields a partial lineup rather than a read past its end.
    for (int i = 0; i < 11 && off + 10 <= body.size(); ++i) {
        int pos = Get16(&body[off]);
        int n = Get16(&body[off + 8]);
        // Jerseys follow record order from jerseyBase and wrap at 100: base 95 gives 95 through 99
        // and then 0 through 5.
        l.Entry[i] = ProfileEntry(pos, (jerseyBase + i) % 100, offset);
        // A negative count skips no command bytes. With two commands, the next record starts 34
        // bytes further on.
        off += 10 + 12 * static_cast<size_t>(std::max(n, 0));
    }
    return l;
}

// ---- The shell's call order ---------------------------------------------------

FakeShell::FakeShell(uint64_t seed, int framesPerSecond)
{
    // The order is seed, init, frame rate, then one frame. The constructor therefore leaves
    // FrameCount at 1, and that first frame calls no hook because onFrame is still empty.
    BrennicSetNextSeed(seed);
    state_ = GameInit();
    state_->nFramesPerSecond = framesPerSecond;
    Frame();
}

// The state is released only here. Copying is deleted, so two shells never destroy the same state.
FakeShell::~FakeShell() { GameDestroy(state_); }

void FakeShell::Frame()
{
    GameFrame(state_);
    ++frame_;
    // The hook receives the count after the increment, so the first Frame after construction
    // reports 2.
    if (onFrame) onFrame(state_, frame_);
}

void FakeShell::Command(int code, void* data, int size)
{
    // Only the pointer to the caller's data is stored, so the buffer must outlive the frame run
    // below. RunPlay passes members of the setup object it was given.
    state_->nCommand = code;
    state_->pCommandData = data;
    state_->nCommandSize = size;
    Frame();
}

namespace {

void CollectFrame(GameEngineState* s, int frame, std::vector<Collected>& out)
{
    // The event count is capped at ENGINE_MAX_EVENTS, so the loop never indexes past the end of
    // Events.
    int n = std::min(s->nEvents, static_cast<int32_t>(ENGINE_MAX_EVENTS));
    for (int i = 0; i < n; ++i) {
        const EngineEvent& e = s->Events[i];
        Collected c;
        c.type = e.nType;
        c.value = e.nValue;
        // An event that names nobody is attributed to the ball carrier for team, index and jersey.
        // It stays unnamed and gets no player position.
        const EnginePlayer* p = e.pPlayer ? e.pPlayer : s->pBallCarrier;
        // With neither a named player nor a carrier, team and index stay -1 and jersey stays 0.
        if (p) {
            c.team = p->nTeam;
            c.index = p->nIndex;
            c.jersey = p->nJersey;
            if (e.pPlayer) {
                c.named = true;
                c.px = p->nX;
                c.py = p->nY;
            }
        }
        // The ball's position is recorded for every event, so pBall must be set whenever a frame
        // is collected.
        c.bx = s->pBall->nX;
        c.by = s->pBall->nY;
        c.frame = frame;
        out.push_back(c);
    }
}

}  // namespace

PlayResult FakeShell::RunPlay(PlaySetup& setup)
{
    PlayResult rec;
    GameEngineState* s = state_;
    // State 7: the context, down and distance, then command 1.
    s->bPlayOver = 0;
    s->nSpotX = setup.spotX;
    s->nSpotY = setup.spotY;
    // A negative context leaves the next context, down and distance unwritten.
    if (setup.context >= 0) {
        s->nNextPlayContext = setup.context;
        s->nNextDown = setup.down;
        s->nNextToGo = setup.toGo;
    }
    Command(ENGINE_CMD_NEXT_SNAP);
    // Both sides must report ready. After 600 frames the play goes on regardless, and nothing
    // records that the wait ran out.
    for (int guard = 0; guard < 600 && !(s->bTeamReady[0] && s->bTeamReady[1]); ++guard) Frame();
    // State 3: both sides' lineups and plays.
    if (setup.sendLineups) Command(ENGINE_CMD_LINEUP0, &setup.lineup[0], ENGINE_LINEUP_SIZE);
    Command(ENGINE_CMD_PLAY0, setup.play[0].data(), static_cast<int>(setup.play[0].size()));
    if (setup.sendLineups) Command(ENGINE_CMD_LINEUP1, &setup.lineup[1], ENGINE_LINEUP_SIZE);
    Command(ENGINE_CMD_PLAY1, setup.play[1].data(), static_cast<int>(setup.play[1].size()));
    // State 4: wait for the snap; only the snap frame is collected.
    for (int guard = 0; guard < 900 && !s->bSnap; ++guard) Frame();
    // If no snap comes within 900 frames, the result returns with snapped false and its frame and
    // terminal fields at their defaults of -1 or 0.
    if (!s->bSnap) return rec;
    rec.snapped = true;
    rec.snapFrame = frame_;
    // The events of the snap frame are kept. Frames before the snap are never collected.
    CollectFrame(s, frame_, rec.events);
    // State 5: a frame, the frame limit, then the collect.
    int counter = 0;
    for (int guard = 0; guard < 5000; ++guard) {
        Frame();
        ++rec.frames;
        int old = counter++;
        // The limit test uses the count from before the increment, so with the default 900 the
        // play is cut on its 902nd running frame. A play also ends when the engine sets bPlayOver,
        // when the ball is no longer in play, or when the ball's height is 0.
        bool end = old > maxFrames_ || s->bPlayOver || s->pBall->bInPlay == 0 || s->pBall->nZ == 0;
        if (end) {
            // forced marks a play that the harness ended rather than the engine.
            if (!s->bPlayOver) rec.forced = true;
            // END_PLAY runs one more frame, and only that frame's events are collected here. That
            // frame is not counted in frames.
            Command(ENGINE_CMD_END_PLAY);
            s->bPlayOver = 1;
            CollectFrame(s, frame_, rec.events);
            break;
        }
        CollectFrame(s, frame_, rec.events);
        // A dead-ball event in first place pulls the counter up to 30 below the limit, which
        // leaves the play about 32 more frames: with 900, the counter restarts at 870 and the cut
        // comes when its old value passes 900. Only the frame's first event is checked, and a
        // counter already past that mark is left alone.
        if (s->nEvents > 0 && s->Events[0].nType == EV_DEAD && counter < maxFrames_ - 30) counter = maxFrames_ - 30;
    }
    // Each dead or out-of-bounds event overwrites the previous one, so the last such event of the
    // play sets the terminal fields.
    for (const Collected& c : rec.events) {
        if (c.type != EV_DEAD && c.type != EV_OUT_OF_BOUNDS) continue;
        rec.terminalType = c.type;
        rec.terminalValue = c.value;
        rec.terminalFrame = c.frame;
        // The terminal's player, or the ball when it names nobody.
        rec.spotX = c.named ? c.px : c.bx;
        rec.spotY = c.named ? c.py : c.by;
    }
    // This includes the END_PLAY frame, so overFrame is at or after the frame of every collected
    // event.
    rec.overFrame = frame_;
    return rec;
}

// ---- Ready-made plays --------------------------------------------------------

namespace plays {
namespace {

// Short aliases keep the record tables readable; each one is simply the engine's position
// constant.
enum { C = BRENNIC_POS_C, G = BRENNIC_POS_G, OT = BRENNIC_POS_OT, TE = BRENNIC_POS_TE, QB = BRENNIC_POS_QB,
       HB = BRENNIC_POS_HB, FB = BRENNIC_POS_FB, WR = BRENNIC_POS_WR, K = BRENNIC_POS_K, P = BRENNIC_POS_P,
       DT = BRENNIC_POS_DT, DE = BRENNIC_POS_DE, LB = BRENNIC_POS_LB, CB = BRENNIC_POS_CB, S = BRENNIC_POS_S };

// I-Form line and receivers for a run: C, G, G, OT, OT, TE, WR, WR.
void IFormRunFront(PlayBuilder& b, int side)
{
    // These are eight line and receiver records in a fixed order, told apart within a group by
    // ordinal. Each caller adds QB, FB and HB to reach the 11 records that LineupFor expects.
    b.Player(C, 1, 0, -6).Cmd(BRENNIC_CMD_SNAP, BRENNIC_SNAP_HAND, 8).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, 0, 30, -1);
    b.Player(G, 1, -27, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_ALIGNMENT, -1, 1, -1);
    b.Player(G, 2, 27, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_ALIGNMENT, 1, 1, -1);
    b.Player(OT, 1, -54, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_ALIGNMENT, -1, 2, -1);
    b.Player(OT, 2, 54, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_ALIGNMENT, 1, 2, -1);
    b.Player(TE, 1, 81, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_ALIGNMENT, 1, 3, -1);
    b.Player(WR, 1, -300, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, -300, 150, -1);
    b.Player(WR, 2, 300, -27).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, 300, 150, -1);
    (void)side;
}

void PassSetLine(PlayBuilder& b, int snapTo, int snapStyle)
{
    // snapTo and snapStyle go straight into the center's snap command, which is the only line
    // record that differs between callers.
    b.Player(C, 1, 0, -6).Cmd(BRENNIC_CMD_SNAP, snapStyle, snapTo).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 0, -18);
    b.Player(G, 1, -27, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, -27, -21);
    b.Player(G, 2, 27, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 27, -21);
    b.Player(OT, 1, -54, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, -54, -21);
    b.Player(OT, 2, 54, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 54, -21);
}

}  // namespace

std::vector<uint8_t> IFormDive(int side)
{
    PlayBuilder b;
    IFormRunFront(b, side);
    b.Player(QB, 1, 0, -24).Cmd(BRENNIC_CMD_HANDOFF, 0, 10, 30);
    b.Player(FB, 1, 0, -81).Cmd(BRENNIC_CMD_LEAD, 0, 10, 36);
    // side multiplies only the x values of the path, so side -1 mirrors the run and sends the
    // points to x -27 instead of 27.
    b.Player(HB, 1, 0, -135)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 27 * side, -60)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 27 * side, 60)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 27 * side, 360);
    return b.Bytes();
}

std::vector<uint8_t> IFormToss(int side)
{
    PlayBuilder b;
    IFormRunFront(b, side);
    b.Player(QB, 1, 0, -24).Cmd(BRENNIC_CMD_PITCH, 0, 10, 6);
    b.Player(FB, 1, 0, -81).Cmd(BRENNIC_CMD_LEAD, 0, 10, 36);
    b.Player(HB, 1, 0, -135)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 210 * side, -90)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 330 * side, 0)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 330 * side, 360);
    return b.Bytes();
}

std::vector<uint8_t> IFormSlant(int side)
{
    PlayBuilder b;
    PassSetLine(b, 8, BRENNIC_SNAP_HAND);
    int s = side;
    b.Player(TE, 1, 81, -9).Cmd(BRENNIC_CMD_ROUTE, 0, 81, 60).Cmd(BRENNIC_CMD_ROUTE, 0, 60, 120, 3, BRENNIC_ROUTE_SIT);
    // With the default side of -1, this receiver, aligned at x -300, breaks to -300 and then -210
    // on his own side. Side 1 sends him across to 300 and 210.
    b.Player(WR, 1, -300, -9).Cmd(BRENNIC_CMD_ROUTE, 0, 300 * s, 27, 1).Cmd(BRENNIC_CMD_ROUTE, 0, 210 * s, 90, 1, BRENNIC_ROUTE_KEEP_RUNNING);
    b.Player(WR, 2, 300, -27).Cmd(BRENNIC_CMD_ROUTE, 0, -300 * s, 150, 2).Cmd(BRENNIC_CMD_ROUTE, 0, -300 * s, 400, 2, BRENNIC_ROUTE_KEEP_RUNNING);
    b.Player(QB, 1, 0, -24)
        .Cmd(BRENNIC_CMD_DROP, 0, 0, -54)
        .Cmd(BRENNIC_CMD_PASS, 6, 210 * s, 60, 15, 45)
        .Cmd(BRENNIC_CMD_PASS, 5, 60, 120, 20, 60)
        .Cmd(BRENNIC_CMD_PASS, 10, 150, 30, 30, 80);
    b.Player(FB, 1, 0, -81).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 0, -60, 30, 0);
    b.Player(HB, 1, 0, -135)
        .Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 0, -80, 0, 30)
        .Cmd(BRENNIC_CMD_ROUTE, 0, 150, 0, 4)
        .Cmd(BRENNIC_CMD_ROUTE, 0, 200, 30, 4, BRENNIC_ROUTE_SIT);
    return b.Bytes();
}

std::vector<uint8_t> ShotgunVerticals()
{
    PlayBuilder b;
    // This call differs from IFormSlant's only in the snap values: 9 with a shotgun snap instead
    // of 8 with a hand snap.
    PassSetLine(b, 9, BRENNIC_SNAP_SHOTGUN);
    b.Player(TE, 1, 81, -9).Cmd(BRENNIC_CMD_ROUTE, 0, 81, 400, 4, BRENNIC_ROUTE_KEEP_RUNNING);
    b.Player(WR, 1, -300, -9).Cmd(BRENNIC_CMD_ROUTE, 0, -300, 600, 1, BRENNIC_ROUTE_KEEP_RUNNING);
    b.Player(WR, 2, 300, -27).Cmd(BRENNIC_CMD_ROUTE, 0, 300, 600, 2, BRENNIC_ROUTE_KEEP_RUNNING);
    b.Player(WR, 3, -180, -27).Cmd(BRENNIC_CMD_ROUTE, 0, -180, 300, 3).Cmd(BRENNIC_CMD_ROUTE, 0, -120, 500, 3, BRENNIC_ROUTE_KEEP_RUNNING);
    b.Player(QB, 1, 0, -90).Cmd(BRENNIC_CMD_DROP, 0, 0, -126).Cmd(BRENNIC_CMD_PASS, 6, -300, 500, 30, 90).Cmd(BRENNIC_CMD_PASS, 7, 300, 500, 30, 90);
    b.Player(HB, 1, 48, -90).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 48, -90, 0, 30).Cmd(BRENNIC_CMD_ROUTE, 0, 150, 30, 5, BRENNIC_ROUTE_SIT);
    return b.Bytes();
}

std::vector<uint8_t> Punt()
{
    PlayBuilder b;
    // The center here has ordinal 2. The other linemen follow in mirrored pairs.
    b.Player(C, 2, 0, -6).Cmd(BRENNIC_CMD_SNAP, BRENNIC_SNAP_LONG, 10).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 0, -18, 0, 45).Cmd(BRENNIC_CMD_COVER_LANE, 0, 0);
    const int xs[6] = {-27, 27, -54, 54, 81, -81};
    const int grp[6] = {G, G, OT, OT, TE, TE};
    const int ord[6] = {1, 2, 1, 2, 1, 2};
    // The outermost pair at x ±81 gets the contain variant and the others a lane. Each lane's x is
    // three times the blocker's, so the man at -27 covers -81.
    for (int i = 0; i < 6; ++i)
        b.Player(grp[i], ord[i], xs[i], -9)
            .Cmd(BRENNIC_CMD_BLOCK_AREA, 0, xs[i], -21, 0, 45)
            .Cmd(BRENNIC_CMD_COVER_LANE, std::abs(xs[i]) == 81 ? BRENNIC_COVER_CONTAIN : BRENNIC_COVER_LANE, xs[i] * 3);
    b.Player(WR, 3, -300, -9).Cmd(BRENNIC_CMD_MOVE, 0, -300, 600).Cmd(BRENNIC_CMD_COVER_LANE, 0, -200);
    b.Player(WR, 4, 300, -9).Cmd(BRENNIC_CMD_MOVE, 0, 300, 600).Cmd(BRENNIC_CMD_COVER_LANE, 0, 200);
    b.Player(FB, 1, -15, -108).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 0, -100, 48, 45).Cmd(BRENNIC_CMD_COVER_LANE, BRENNIC_COVER_SAFETY, 0);
    b.Player(P, 1, 0, -270).Cmd(BRENNIC_CMD_PUNT, 0, 0, 900);
    return b.Bytes();
}

std::vector<uint8_t> FieldGoal(bool pat)
{
    PlayBuilder b;
    b.Player(C, 2, 0, -6).Cmd(BRENNIC_CMD_SNAP, BRENNIC_SNAP_LONG, 9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 0, -18);
    b.Player(G, 1, -27, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, -27, -21);
    b.Player(G, 2, 27, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 27, -21);
    b.Player(OT, 1, -54, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, -54, -21);
    b.Player(OT, 2, 54, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 54, -21);
    b.Player(TE, 1, 81, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 81, -21);
    b.Player(TE, 2, -81, -9).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, -81, -21);
    b.Player(TE, 3, 105, -27).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, 105, -33);
    b.Player(FB, 1, -105, -27).Cmd(BRENNIC_CMD_BLOCK_AREA, 0, -105, -33);
    b.Player(P, 1, 0, -126).Cmd(BRENNIC_CMD_HOLD, 0, 10);
    // pat changes only the kicker's command; the rest of the formation is the same either way.
    b.Player(K, 1, -27, -165).Cmd(pat ? BRENNIC_CMD_TRY_KICK : BRENNIC_CMD_FIELD_GOAL, 0, 0, 1000);
    return b.Bytes();
}

std::vector<uint8_t> Kickoff(int kind)
{
    PlayBuilder b;
    // kind becomes the kick command's fifth value.
    b.Player(K, 1, -15, -120).Cmd(BRENNIC_CMD_KICKOFF, 0, 0, 1170, kind);
    const int grp[10] = {LB, LB, S, S, CB, CB, DE, WR, WR, TE};
    const int ord[10] = {2, 3, 2, 3, 3, 4, 3, 4, 5, 3};
    const int xs[10] = {-60, 60, -150, 150, -240, 240, -330, 330, -420, 420};
    for (int i = 0; i < 10; ++i) {
        // The pair at x ±420 contains, the two safeties take the safety variant, and everyone else
        // takes a lane.
        int sub = std::abs(xs[i]) == 420 ? BRENNIC_COVER_CONTAIN : (grp[i] == S ? BRENNIC_COVER_SAFETY : BRENNIC_COVER_LANE);
        b.Player(grp[i], ord[i], xs[i], -12).Cmd(BRENNIC_CMD_MOVE, 100, xs[i], 600, 25).Cmd(BRENNIC_CMD_COVER_LANE, sub, xs[i]);
    }
    return b.Bytes();
}

std::vector<uint8_t> Onside()
{
    PlayBuilder b;
    b.Player(K, 1, -6, -60).Cmd(BRENNIC_CMD_ONSIDE, 0, 60, 200);
    const int grp[10] = {DE, WR, LB, LB, S, S, CB, CB, WR, TE};
    const int ord[10] = {3, 4, 2, 3, 2, 3, 3, 4, 5, 3};
    const int xs[10] = {-60, -120, 30, 60, 90, 120, 150, 180, 210, 240};
    for (int i = 0; i < 10; ++i)
        b.Player(grp[i], ord[i], xs[i], -12).Cmd(BRENNIC_CMD_MOVE, 0, xs[i] + 30, 200).Cmd(BRENNIC_CMD_PURSUE);
    return b.Bytes();
}

std::vector<uint8_t> Kneel()
{
    PlayBuilder b;
    b.Player(C, 1, 0, -6).Cmd(BRENNIC_CMD_SNAP, BRENNIC_SNAP_HAND, 8);
    const int grp[7] = {G, G, OT, OT, TE, WR, WR};
    const int xs[7] = {-27, 27, -54, 54, 81, -300, 300};
    // Ordinals alternate as i % 2 + 1, so the WR at x -300 gets ordinal 2 and the WR at 300 gets
    // ordinal 1.
    for (int i = 0; i < 7; ++i) b.Player(grp[i], i % 2 + 1, xs[i], -9).Cmd(BRENNIC_CMD_WAIT, 0, 30);
    b.Player(QB, 1, 0, -24).Cmd(BRENNIC_CMD_KNEEL);
    b.Player(FB, 1, 0, -81).Cmd(BRENNIC_CMD_WAIT, 0, 30);
    b.Player(HB, 1, 0, -135).Cmd(BRENNIC_CMD_WAIT, 0, 30);
    return b.Bytes();
}

std::vector<uint8_t> Option(int side)
{
    PlayBuilder b;
    const int s = side;
    b.Player(C, 1, 0, -6).Cmd(BRENNIC_CMD_SNAP, BRENNIC_SNAP_HAND, 7).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, 0, 40, -1);
    b.Player(G, 1, -27, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_ALIGNMENT, -1, 1, -1);
    b.Player(G, 2, 27, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_ALIGNMENT, 1, 1, -1);
    b.Player(OT, 1, -54, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_ALIGNMENT, -1, 2, -1);
    // The play-side end is left unblocked as the key.
    b.Player(OT, 2, 54, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, 60 * s, 70, -1);
    b.Player(TE, 1, 81, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, 150 * s, 120, -1);
    b.Player(WR, 1, -300, -9).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, -300, 150, -1);
    b.Player(QB, 1, 0, -24)
        .Cmd(BRENNIC_CMD_OPTION, 0, 10, 8, 45)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 90 * s, -10)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 180 * s, 60)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 240 * s, 300);
    b.Player(FB, 1, 0, -72).Cmd(BRENNIC_CMD_CARRY_PATH, 0, 27 * s, -30).Cmd(BRENNIC_CMD_CARRY_PATH, 0, 27 * s, 300);
    b.Player(HB, 1, -66 * s, -120).Cmd(BRENNIC_CMD_LEAD, 0, 10, 36);
    // There are two HB records: ordinal 1 leads and ordinal 2 runs a path mirrored by side.
    // LineupFor gives both of them the HB profile.
    b.Player(HB, 2, 66 * s, -120)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 150 * s, -110)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 300 * s, -40)
        .Cmd(BRENNIC_CMD_CARRY_PATH, 0, 330 * s, 300);
    return b.Bytes();
}

namespace {
// This adds the four front records as DT 1, DT 2, DE 1, DE 2 through i % 2 + 1. Without rush they
// carry no command, and each shown caller passes true.
void FourThreeFront(PlayBuilder& b, bool rush)
{
    const int xs[4] = {-15, 15, -60, 60};
    const int grp[4] = {DT, DT, DE, DE};
    for (int i = 0; i < 4; ++i) {
        b.Player(grp[i], i % 2 + 1, xs[i], 9);
        if (rush) b.Cmd(BRENNIC_CMD_RUSH, 0, xs[i], -20);
    }
}
}  // namespace

std::vector<uint8_t> Base43()
{
    PlayBuilder b;
    FourThreeFront(b, true);
    b.Player(LB, 1, 0, 72).Cmd(BRENNIC_CMD_READ, 0, 0, 20).Cmd(BRENNIC_CMD_ZONE, 0, -90, 60, 90, 240);
    b.Player(LB, 2, -66, 66).Cmd(BRENNIC_CMD_READ, 0, -30, 20).Cmd(BRENNIC_CMD_ZONE, 0, -150, 60, -30, 240);
    b.Player(LB, 3, 66, 66).Cmd(BRENNIC_CMD_READ, 0, 30, 20).Cmd(BRENNIC_CMD_ZONE, 0, 30, 60, 150, 240);
    b.Player(CB, 1, -300, 36).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, -1, 1);
    b.Player(CB, 2, 300, 36).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, 1, 1);
    b.Player(S, 1, -120, 216).Cmd(BRENNIC_CMD_READ, 1, -120, 120).Cmd(BRENNIC_CMD_ZONE, 0, 0, 240, -480, 720);
    b.Player(S, 2, 120, 216).Cmd(BRENNIC_CMD_READ, 1, 120, 120).Cmd(BRENNIC_CMD_ZONE, 0, 0, 240, 480, 720);
    return b.Bytes();
}

std::vector<uint8_t> Cover2()
{
    PlayBuilder b;
    FourThreeFront(b, true);
    b.Player(LB, 1, 0, 72).Cmd(BRENNIC_CMD_ZONE, 0, -60, 90, 60, 270);
    b.Player(LB, 2, -66, 66).Cmd(BRENNIC_CMD_ZONE, 0, -240, 60, -60, 240);
    b.Player(LB, 3, 66, 66).Cmd(BRENNIC_CMD_ZONE, 0, 60, 60, 240, 240);
    b.Player(CB, 1, -300, 36).Cmd(BRENNIC_CMD_ZONE, 0, -480, 0, -240, 240);
    b.Player(CB, 2, 300, 36).Cmd(BRENNIC_CMD_ZONE, 0, 240, 0, 480, 240);
    b.Player(S, 1, -120, 216).Cmd(BRENNIC_CMD_ZONE, 0, 0, 240, -480, 720);
    b.Player(S, 2, 120, 216).Cmd(BRENNIC_CMD_ZONE, 0, 0, 240, 480, 720);
    return b.Bytes();
}

std::vector<uint8_t> ManBlitz()
{
    PlayBuilder b;
    FourThreeFront(b, true);
    b.Player(LB, 1, 0, 72).Cmd(BRENNIC_CMD_BLITZ, 0, 10, -20, 6);
    // These linebackers pick their men by position and ordinal, the HB and the FB, instead of by
    // alignment as the corners do.
    b.Player(LB, 2, -66, 66).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_POSITION, HB, 1);
    b.Player(LB, 3, 66, 66).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_POSITION, FB, 1);
    b.Player(CB, 1, -300, 36).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, -1, 1);
    b.Player(CB, 2, 300, 36).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, 1, 1);
    b.Player(S, 1, -120, 216).Cmd(BRENNIC_CMD_ZONE, 0, -240, 300, 240, 800);
    b.Player(S, 2, 120, 216).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_POSITION, TE, 1);
    return b.Bytes();
}

std::vector<uint8_t> PuntReturn()
{
    PlayBuilder b;
    const int xs[4] = {-15, 15, -60, 60};
    const int grp[4] = {DT, DT, DE, DE};
    // Four linemen and two linebackers go for the kick, and the HB with ordinal 2 is the returner.
    for (int i = 0; i < 4; ++i) b.Player(grp[i], i % 2 + 1, xs[i], 9).Cmd(BRENNIC_CMD_BLOCK_KICK, 0, xs[i], -60);
    b.Player(LB, 1, -36, 54).Cmd(BRENNIC_CMD_BLOCK_KICK, 0, -36, -60);
    b.Player(LB, 2, 36, 54).Cmd(BRENNIC_CMD_BLOCK_KICK, 0, 36, -60);
    b.Player(LB, 3, 0, 120).Cmd(BRENNIC_CMD_ZONE, 0, -120, 60, 120, 240);
    b.Player(CB, 1, -300, 18).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, -1, 1);
    b.Player(CB, 2, 300, 18).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, 1, 1);
    b.Player(S, 1, 0, 300).Cmd(BRENNIC_CMD_ZONE, 0, -240, 200, 240, 500);
    b.Player(HB, 2, 0, 780).Cmd(BRENNIC_CMD_RETURN, 0, 0, 0, 0);
    return b.Bytes();
}

std::vector<uint8_t> FieldGoalBlock()
{
    PlayBuilder b;
    const int xs[4] = {-15, 15, -60, 60};
    const int grp[4] = {DT, DT, DE, DE};
    // Compared with PuntReturn, all seven front men go for the kick here, and their targets lie 20
    // further back (-80 against -60).
    for (int i = 0; i < 4; ++i) b.Player(grp[i], i % 2 + 1, xs[i], 9).Cmd(BRENNIC_CMD_BLOCK_KICK, 0, xs[i], -80);
    b.Player(LB, 1, -36, 54).Cmd(BRENNIC_CMD_BLOCK_KICK, 0, -40, -80);
    b.Player(LB, 2, 36, 54).Cmd(BRENNIC_CMD_BLOCK_KICK, 0, 40, -80);
    b.Player(LB, 3, 0, 120).Cmd(BRENNIC_CMD_BLOCK_KICK, 0, 0, -80);
    b.Player(CB, 1, -300, 18).Cmd(BRENNIC_CMD_CONTAIN, 0, -150, -60);
    b.Player(CB, 2, 300, 18).Cmd(BRENNIC_CMD_CONTAIN, 0, 150, -60);
    b.Player(S, 1, 0, 300).Cmd(BRENNIC_CMD_ZONE, 0, -240, 0, 240, 300);
    b.Player(HB, 2, 0, 780).Cmd(BRENNIC_CMD_RETURN, 0, 0, 0, 0);
    return b.Bytes();
}

std::vector<uint8_t> KickReturn()
{
    PlayBuilder b;
    const int fg[5] = {TE, LB, LB, DE, FB};
    const int fo[5] = {3, 2, 3, 3, 2};
    const int fx[5] = {-320, -160, 0, 160, 320};
    for (int i = 0; i < 5; ++i) b.Player(fg[i], fo[i], fx[i], 200).Cmd(BRENNIC_CMD_MOVE, 0, fx[i], 500).Cmd(BRENNIC_CMD_WALL);
    const int mg[4] = {S, LB, WR, CB};
    const int mo[4] = {3, 4, 4, 4};
    const int mx[4] = {-200, -70, 70, 200};
    // The middle men move to half their starting x, drawing them toward the centre (-200 goes to
    // -100), and then join the wall.
    for (int i = 0; i < 4; ++i) b.Player(mg[i], mo[i], mx[i], 450).Cmd(BRENNIC_CMD_MOVE, 0, mx[i] / 2, 700).Cmd(BRENNIC_CMD_WALL);
    // The two returners differ only in the last RETURN value, 0 and 1.
    b.Player(HB, 2, -60, 960).Cmd(BRENNIC_CMD_RETURN, 0, 0, 0, 0);
    b.Player(WR, 3, 60, 990).Cmd(BRENNIC_CMD_RETURN, 0, 0, 0, 1);
    return b.Bytes();
}

}  // namespace plays

}  // namespace brennic::testkit
