// The two command inputs, lineups and play bodies: checked as outside input
// and copied at once, so the engine never reads the shell's memory later.
#include <cstdio>
#include <cstring>

#include "game.h"

namespace brennic {
namespace {

// Slot 0 may send the offence and kicking-team commands, slot 1 the defence and return commands,
// and MOVE, WAIT and PURSUE are open to both. An unknown or reserved code returns false, so
// ParsePlay skips that command and keeps the rest of the record.
bool LegalForSlot(int code, int slot)
{
    switch (code) {
    case BRENNIC_CMD_MOVE:
    case BRENNIC_CMD_WAIT:
    case BRENNIC_CMD_PURSUE:
        return true;
    case BRENNIC_CMD_ROUTE:
    case BRENNIC_CMD_MOTION:
    case BRENNIC_CMD_SNAP:
    case BRENNIC_CMD_DROP:
    case BRENNIC_CMD_HANDOFF:
    case BRENNIC_CMD_PITCH:
    case BRENNIC_CMD_KEEP:
    case BRENNIC_CMD_OPTION:
    case BRENNIC_CMD_KNEEL:
    case BRENNIC_CMD_CARRY_PATH:
    case BRENNIC_CMD_BLOCK_AREA:
    case BRENNIC_CMD_BLOCK_MAN:
    case BRENNIC_CMD_LEAD:
    case BRENNIC_CMD_PASS:
    case BRENNIC_CMD_HOLD:
    case BRENNIC_CMD_COVER_LANE:
    case BRENNIC_CMD_KICKOFF:
    case BRENNIC_CMD_ONSIDE:
    case BRENNIC_CMD_PUNT:
    case BRENNIC_CMD_FIELD_GOAL:
    case BRENNIC_CMD_TRY_KICK:
        return slot == 0;
    case BRENNIC_CMD_RUSH:
    case BRENNIC_CMD_CONTAIN:
    case BRENNIC_CMD_BLITZ:
    case BRENNIC_CMD_STUNT:
    case BRENNIC_CMD_READ:
    case BRENNIC_CMD_ZONE:
    case BRENNIC_CMD_MAN:
    case BRENNIC_CMD_SPY:
    case BRENNIC_CMD_RETURN:
    case BRENNIC_CMD_WALL:
    case BRENNIC_CMD_BLOCK_KICK:
    case BRENNIC_CMD_HANDS:
        return slot == 1;
    default:
        return false; // reserved or unknown
    }
}

bool ValidIndex(int v) { return v >= 0 && v < kPlayers; }

// Indices a command names; false when one lies outside the 11 records.
bool IndicesValid(const PlayCmd& c)
{
    // PASS keeps its target in sub, and -1 there is allowed. OPTION accepts -1 in d2. Every other
    // code names no index, so it passes here.
    switch (c.code) {
    case BRENNIC_CMD_SNAP:
    case BRENNIC_CMD_HANDOFF:
    case BRENNIC_CMD_PITCH:
    case BRENNIC_CMD_LEAD:
    case BRENNIC_CMD_HOLD:
        return ValidIndex(c.d1);
    case BRENNIC_CMD_OPTION:
        return ValidIndex(c.d1) && (c.d2 == -1 || ValidIndex(c.d2));
    case BRENNIC_CMD_PASS:
        return c.sub == -1 || ValidIndex(c.sub);
    default:
        return true;
    }
}

int ClampTicks(int v) { return ClampInt(v, 0, BRENNIC_MAX_TICK_COUNT); }

// Clamp a point (play units) so that its engine point stays on the field.
void ClampPoint(const Game& g, int& px, int& py)
{
    // An engine point is the spot plus twice the play offset, so each bound is found by halving
    // the room left on that side of the truncated spot with integer division. For example, a room
    // of -8 on the low side gives (-8+1)/2 = -3, and 2 × -3 = -6 stays inside the limit.
    const int sx = static_cast<int>(g.ps.spotX), sy = static_cast<int>(g.ps.spotY);
    int lox = (-BRENNIC_MAX_ENGINE_X - sx + 1) / 2, hix = (BRENNIC_MAX_ENGINE_X - sx) / 2;
    int loy = (-BRENNIC_MAX_ENGINE_Y - sy + 1) / 2, hiy = (BRENNIC_MAX_ENGINE_Y - sy) / 2;
    px = ClampInt(px, lox, hix);
    py = ClampInt(py, loy, hiy);
}

// Points are clamped to the field, tick counts to 0..BRENNIC_MAX_TICK_COUNT, and distance fields
// to 0..900. Once a command has passed through here, the code that runs the play can use its
// fields without checking them again.
void NormaliseCommand(const Game& g, PlayCmd& c)
{
    switch (c.code) {
    case BRENNIC_CMD_MOVE:
        ClampPoint(g, c.d1, c.d2);
        c.d3 = ClampTicks(c.d3);
        break;
    case BRENNIC_CMD_ROUTE:
    case BRENNIC_CMD_MOTION:
    case BRENNIC_CMD_DROP:
    case BRENNIC_CMD_CARRY_PATH:
    case BRENNIC_CMD_RUSH:
    case BRENNIC_CMD_CONTAIN:
    case BRENNIC_CMD_READ:
    case BRENNIC_CMD_KICKOFF:
    case BRENNIC_CMD_ONSIDE:
    case BRENNIC_CMD_PUNT:
    case BRENNIC_CMD_FIELD_GOAL:
    case BRENNIC_CMD_TRY_KICK:
    case BRENNIC_CMD_BLOCK_KICK:
    case BRENNIC_CMD_HANDS:
        ClampPoint(g, c.d1, c.d2);
        break;
    case BRENNIC_CMD_BLITZ:
    case BRENNIC_CMD_STUNT:
        ClampPoint(g, c.d1, c.d2);
        c.d3 = ClampTicks(c.d3);
        break;
    case BRENNIC_CMD_BLOCK_AREA:
        ClampPoint(g, c.d1, c.d2);
        c.d3 = ClampInt(c.d3, 0, 900);
        c.d4 = ClampTicks(c.d4);
        break;
    case BRENNIC_CMD_BLOCK_MAN:
    case BRENNIC_CMD_MAN:
        if (c.sub == BRENNIC_SEL_AREA) ClampPoint(g, c.d1, c.d2);
        if (c.code == BRENNIC_CMD_BLOCK_MAN) c.d4 = ClampTicks(c.d4);
        if (c.code == BRENNIC_CMD_MAN) c.d3 = ClampInt(c.d3, 0, 900);
        break;
    case BRENNIC_CMD_HANDOFF:
    case BRENNIC_CMD_PITCH:
        c.d2 = ClampTicks(c.d2);
        break;
    case BRENNIC_CMD_LEAD:
        c.d2 = ClampInt(c.d2, 0, 900);
        c.d4 = ClampTicks(c.d4);
        break;
    case BRENNIC_CMD_WAIT:
        c.d1 = ClampTicks(c.d1);
        break;
    case BRENNIC_CMD_PASS:
        ClampPoint(g, c.d1, c.d2);
        c.d3 = ClampTicks(c.d3);
        c.d4 = ClampTicks(c.d4);
        break;
    case BRENNIC_CMD_OPTION:
        c.d3 = ClampInt(c.d3, 0, 900);
        break;
    case BRENNIC_CMD_ZONE: {
        ClampPoint(g, c.d1, c.d2);
        ClampPoint(g, c.d3, c.d4);
        break;
    }
    case BRENNIC_CMD_COVER_LANE: {
        // Only the x of a lane is clamped. The y goes into a scratch variable, so d2 is left as it
        // was sent.
        int y = 0;
        ClampPoint(g, c.d1, y);
        break;
    }
    case BRENNIC_CMD_SPY:
        c.d1 = ClampInt(c.d1, -900, 900);
        break;
    case BRENNIC_CMD_RETURN:
        c.d3 = ClampInt(c.d3, -1, 1);
        break;
    default:
        break;
    }
}

// Reads a little-endian signed 16-bit value. For example, bytes FE FF give -2.
int16_t Read16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// Walk and copy one play body. False when it is malformed as a whole.
bool ParsePlay(const Game& g, int slot, const uint8_t* data, int32_t bound, PlayInput& out)
{
    // The layout is eleven records. Each has a 10-byte header (position, ordinal, initX, initY,
    // command count) followed by that many 12-byte commands of six 16-bit fields. A record with 3
    // commands takes 10 + 36 = 46 bytes. The bound is checked before each read. out is filled in
    // place, so a false return leaves earlier records written, and ReadPlay then replaces them
    // with a default play.
    int32_t off = 0;
    for (int i = 0; i < kPlayers; ++i) {
        if (off + 10 > bound) return false;
        const uint8_t* p = data + off;
        PlayRecord& r = out.rec[i];
        r = PlayRecord{};
        int position = Read16(p), ordinal = Read16(p + 2);
        r.initX = Read16(p + 4);
        r.initY = Read16(p + 6);
        int n = Read16(p + 8);
        // A count outside 0..kMaxCmds rejects the whole body. A single bad command is only
        // skipped, so ncmd can end up below n.
        if (n < 0 || n > kMaxCmds) return false;
        off += 10;
        if (off + 12 * n > bound) return false;
        // A position out of range falls back to generic, and an ordinal below 1 becomes 1.
        r.position = (position >= 0 && position < BRENNIC_POS_COUNT) ? position : BRENNIC_POS_GENERIC;
        r.ordinal = ordinal < 1 ? 1 : ordinal;
        for (int k = 0; k < n; ++k) {
            const uint8_t* q = data + off + 12 * k;
            PlayCmd c{Read16(q), Read16(q + 2), Read16(q + 4), Read16(q + 6), Read16(q + 8), Read16(q + 10)};
            if (!LegalForSlot(c.code, slot) || !IndicesValid(c)) continue;
            NormaliseCommand(g, c);
            r.cmd[r.ncmd++] = c;
        }
        off += 12 * n;
    }
    return true;
}

// In a free kick, the handler is the first record that holds a kick command. Otherwise it is the
// player that the first SNAP command names in d1. The break only leaves the inner loop; the outer
// loop's test on handler ends the search.
void FindBallHandler(Game& g)
{
    GameEngineState& s = g.st();
    const PlayInput& p = g.slot[0].play;
    int handler = kNone;
    for (int i = 0; i < kPlayers && handler == kNone; ++i)
        for (int k = 0; k < p.rec[i].ncmd; ++k) {
            const PlayCmd& c = p.rec[i].cmd[k];
            if (g.ps.context == BRENNIC_CONTEXT_FREE_KICK) {
                if (c.code >= BRENNIC_CMD_KICKOFF && c.code <= BRENNIC_CMD_TRY_KICK) {
                    handler = i;
                    break;
                }
            } else if (c.code == BRENNIC_CMD_SNAP) {
                handler = c.d1;
                break;
            }
        }
    if (handler == kNone) {
        // No snap or kick named: the record standing nearest behind the ball.
        double best = 1e18;
        // Only records at initY of -12 or less count. The score is 2|x| + |y + 24|, lowered by
        // 1000 for a QB and by 2000 for a kicker in a free kick. For example, a QB at (0, -30)
        // scores 6 - 1000 = -994 and beats a back at (4, -60), who scores 44. When no record
        // qualifies, pBallHandler becomes null.
        for (int i = 0; i < kPlayers; ++i) {
            const PlayRecord& r = p.rec[i];
            if (r.initY > -12) continue;
            double d = std::abs(r.initX) * 2.0 + std::abs(r.initY + 24);
            if (r.position == BRENNIC_POS_QB) d -= 1000;
            if (g.ps.context == BRENNIC_CONTEXT_FREE_KICK && r.position == BRENNIC_POS_K) d -= 2000;
            if (d < best) {
                best = d;
                handler = i;
            }
        }
    }
    s.pBallHandler = handler == kNone ? nullptr : s.pTeam[0][handler];
}

}  // namespace

// Agility is driven by the acceleration rating, like acc. The weight factor m maps 150..350 lb
// onto 0..1, so 250 lb gives 0.5. The pb and pd weights add up to 1, so both stay in 0..1. A
// 76-inch player gets a reach of 28 + 2 = 30.
void DeriveAttributes(Actor& a)
{
    const Person& p = a.person;
    const double* r = p.r;
    a.vmaxBase = (sim::kSpeedBase + sim::kSpeedPerRating * r[RATING_SPEED]) * sim::kSpeedScale;
    a.acc = sim::kAccelBase + sim::kAccelPerRating * r[RATING_ACCELERATION];
    a.agility = sim::kAgilityBase + sim::kAgilityPerRating * r[RATING_ACCELERATION];
    // Reaction ticks and read noise both shrink as presence rises. Full presence leaves kReactBase
    // and no noise.
    a.react = static_cast<int>(sim::kReactBase + std::lround(sim::kReactPerRating * (1.0 - r[RATING_PRESENCE])));
    a.sigmaRead = sim::kReadNoise * (1.0 - r[RATING_PRESENCE]);
    double m = Clamp((p.weight - 150.0) / 200.0, 0.0, 1.0);
    a.pb = 0.55 * r[RATING_BLOCK] + 0.25 * r[RATING_ACCELERATION] + 0.20 * m;
    a.pd = 0.55 * r[RATING_TACKLE] + 0.25 * r[RATING_ACCELERATION] + 0.20 * m;
    a.reach = 28.0 + (p.height - 72) / 2.0;
}

bool ReadLineup(Game& g, int slot, const void* data, int32_t size)
{
    if (!data) return false;
    // Each of the 11 entries takes 26 bytes: jersey, height and weight, then one 16-bit value per
    // rating. A size of 0 is accepted as well as the exact lineup size.
    if (size != 0 && size != ENGINE_LINEUP_SIZE) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (int i = 0; i < kPlayers; ++i) {
        const uint8_t* e = bytes + 26 * i;
        Person p;
        int jersey = Read16(e);
        // A jersey outside 0..99 becomes 0. Height is clamped to 60..90 and weight to 120..400.
        p.jersey = (jersey >= 0 && jersey <= 99) ? jersey : 0;
        p.height = ClampInt(Read16(e + 2), 60, 90);
        p.weight = ClampInt(Read16(e + 4), 120, 400);
        bool allZero = true;
        int ratings[RATING_COUNT];
        for (int k = 0; k < RATING_COUNT; ++k) {
            ratings[k] = Read16(e + 6 + 2 * k);
            if (ratings[k] != 0) allZero = false;
        }
        if (allZero) {
            // A depth-chart number missing from the roster: an average body.
            p.height = 72;
            p.weight = 220;
            for (double& v : p.r) v = 0.5;
        } else {
            // Ratings are clamped to 0..100 and scaled, so 73 becomes 0.73.
            for (int k = 0; k < RATING_COUNT; ++k) p.r[k] = ClampInt(ratings[k], 0, 100) / 100.0;
        }
        Actor& a = g.actors[Gid(slot, i)];
        a.person = p;
        a.pub->nJersey = p.jersey;
        DeriveAttributes(a);
    }
    g.slot[slot].hasLineup = true;
    return true;
}

bool ReadPlay(Game& g, int slot, const void* data, int32_t size)
{
    SlotState& ss = g.slot[slot];
    // A size of 0 falls back to ENGINE_MAX_PLAY_BODY as the bound, while a negative size fails the
    // check below.
    int32_t bound = size > 0 ? size : ENGINE_MAX_PLAY_BODY;
    bool ok = data && size >= 0 && ParsePlay(g, slot, static_cast<const uint8_t*>(data), bound, ss.play);
    // A failed parse installs the default play for the slot's side and the context (kickoff or
    // return in a free kick, otherwise run or defence). The return value still reports false, so
    // the caller learns that the play was replaced.
    if (!ok) {
        std::fprintf(stderr, "brennic: invalid play for slot %d, using the default play\n", slot);
        int which;
        if (slot == 0)
            which = g.ps.context == BRENNIC_CONTEXT_FREE_KICK ? DEFAULT_KICKOFF : DEFAULT_RUN;
        else
            which = g.ps.context == BRENNIC_CONTEXT_FREE_KICK ? DEFAULT_KICK_RETURN : DEFAULT_DEFENCE;
        BuildDefaultPlay(g, slot, which, ss.play);
    }
    ss.playValid = ok;
    // SubstituteForContext runs only on a parsed play. A default play is used as it was built.
    if (ok) SubstituteForContext(g, slot, ss.play);
    ss.hasPlay = true;
    ss.arrived = false;
    for (int i = 0; i < kPlayers; ++i) {
        EnginePlayer* p = g.st().pTeam[slot][i];
        p->nPosition = ss.play.rec[i].position;
        p->nOrdinal = ss.play.rec[i].ordinal;
    }
    // Only slot 0's play decides the ball handler, so it is looked up again each time that play
    // changes.
    if (slot == 0) FindBallHandler(g);
    return ok;
}

}  // namespace brennic
