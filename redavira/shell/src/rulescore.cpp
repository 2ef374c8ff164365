// The rules of a finished play, the coach's play results and the lineup of a
// play: plain code over plain records, shared by the game and the benchmark.
#include "rulescore.h"

#include <algorithm>
#include <cstring>

#include "teamdata.h"

namespace {

constexpr int32_t kGoalLine = 1800;
// The end line is 360 units (10 yards) past the goal line.
constexpr int32_t kEndLine = 2160;
// The try is snapped 72 units (2 yards) short of the goal line, matching the try's 2 yards to go.
constexpr int32_t kTrySpotY = 1728;
constexpr int32_t kKickoffSpotY = -540;
// A safety kick comes from -720, BallPosition 30, 5 yards behind the kickoff spot.
constexpr int32_t kSafetyKickSpotY = -720;
// -1080 is BallPosition 20, the own twenty.
constexpr int32_t kOwnTwentyY = -1080;
constexpr int32_t kFirstDownInches = 360;

struct Terminal {
    const RulesEvent* event = nullptr;
    int32_t code = -1;
    int32_t holder = -1;  // slot holding the ball at the end, -1 unknown
    int32_t sx = 0, sy = 0;
};

// The last dead-ball or out-of-bounds event decides, with its value masked to a result code. With
// no such event (including an empty list), the terminal has no event and code -1.
Terminal FindTerminal(const RulesInput& in)
{
    Terminal t;
    for (int32_t i = 0; i < in.count; ++i) {
        const RulesEvent& e = in.events[i];
        if (e.type == EV_DEAD || e.type == EV_OUT_OF_BOUNDS) t.event = &e;
    }
    if (!t.event) return t;
    const RulesEvent& e = *t.event;
    t.code = e.value & RESULT_CODE_MASK;
    t.holder = e.team;
    bool named = e.team == 0 || e.team == 1;
    t.sx = named ? e.px : e.bx;
    t.sy = named ? e.py : e.by;
    // For a loose ball the holder comes from the SLOT1_KEEPS bit rather than the event's team, and
    // the spot is always the ball's.
    if (t.code == RESULT_LOOSE_DEAD) {
        t.holder = (e.value & RESULT_SLOT1_KEEPS) ? 1 : 0;
        t.sx = e.bx;
        t.sy = e.by;
    }
    return t;
}

struct Outcome {
    // Slot 0 is the side in possession for this play, slot 1 the other.
    int32_t scorer = -1;  // slot that scores, -1 none
    int32_t points = 0;
    int32_t message = RULES_MSG_NONE;
    bool change = false;
    bool onDowns = false;
    int32_t context = PLAYCONTEXT_SCRIMMAGE;
    // By default an outcome is a new scrimmage series: first and 10, 360 units to go, no score.
    int32_t down = 1, yards = 10, toGo = kFirstDownInches;
    int32_t x = 0, y = 0;
};

Outcome FreshSeries(bool change, int32_t x, int32_t y)
{
    Outcome o;
    o.change = change;
    o.x = x;
    o.y = y;
    return o;
}

Outcome Kickoff(int32_t scorer, int32_t points, int32_t message, bool change, int32_t spotY)
{
    Outcome o;
    o.scorer = scorer;
    o.points = points;
    o.message = message;
    o.change = change;
    o.context = PLAYCONTEXT_KICKOFF;
    // A kickoff has no downs or distance, and it is always placed at x 0.
    o.down = o.yards = o.toGo = 0;
    o.y = spotY;
    return o;
}

Outcome Try(int32_t scorer, bool change)
{
    Outcome o;
    o.scorer = scorer;
    // Six points, then the try from 1728: 2 yards, 72 units.
    o.points = 6;
    o.message = RULES_MSG_TOUCHDOWN;
    o.change = change;
    o.context = PLAYCONTEXT_TRY;
    o.down = 0;
    o.yards = 2;
    o.toGo = 72;
    o.y = kTrySpotY;
    return o;
}

Outcome Mirrored(int32_t sx, int32_t sy)
{
    // A change of possession negates the spot on both axes after clamping to the hashes: a ball
    // dead at 300, 500 becomes -kHashX... mirrored as -ClampHash(300), -500.
    return FreshSeries(true, -ClampHash(sx), -sy);
}

// Downs and distance of a scrimmage play that ends with the offence holding
// the ball in the field of play (or an incomplete pass at the line).
Outcome ByDowns(const RulesInput& in, int32_t sx, int32_t sy)
{
    // Gain is measured in units along y. Only a gain beyond the distance is a first down: with 360
    // to go, a gain of 360 is the next down with 0 to go and yards held at 1.
    int32_t gain = sy - in.losY;
    if (gain > in.toGo) return FreshSeries(false, ClampHash(sx), sy);
    int32_t down = in.down + 1;
    // Failing on fourth down gives the ball to the other side at the mirrored spot, marked as lost
    // on downs.
    if (down > 4) {
        Outcome o = Mirrored(sx, sy);
        o.onDowns = true;
        return o;
    }
    Outcome o = FreshSeries(false, ClampHash(sx), sy);
    o.down = down;
    o.toGo = in.toGo - gain;
    // Yards to go truncate the gain to whole yards, but never fall below 1: 10 to go with a gain
    // of 100 leaves 260 units and 8 yards.
    o.yards = in.yardsToGo - gain / 36;
    if (o.yards <= 0) o.yards = 1;
    return o;
}

bool IsDowned(int32_t code)
{
    return code == RESULT_DOWNED || code == RESULT_LOOSE_DEAD;
}

// The rows in order; the first that matches decides. Returns the row number.
int32_t Decide(const RulesInput& in, const Terminal& t, Outcome& o)
{
    const int32_t c = in.context;
    const bool play = c == PLAYCONTEXT_KICKOFF || c == PLAYCONTEXT_SCRIMMAGE;
    const int32_t sx = t.sx, sy = t.sy;
    switch (t.code) {
        case RESULT_TOUCHDOWN:
            // The engine scores a holder the moment he is past the other
            // side's goal line; his position comes rounded to the inch, so a
            // score made less than half an inch past it reads the line itself.
            if (play && sy >= kGoalLine) return o = Try(0, false), 1;
            if (play && sy <= -kGoalLine) return o = Try(1, true), 2;
            // A touchdown run on a try is worth 2 points to the side that reaches the goal,
            // followed by a kickoff.
            if (c == PLAYCONTEXT_TRY && sy >= kGoalLine) return o = Kickoff(0, 2, 0, false, kKickoffSpotY), 3;
            if (c == PLAYCONTEXT_TRY && sy <= -kGoalLine) return o = Kickoff(1, 2, 0, false, kKickoffSpotY), 4;
            break;
        case RESULT_SAFETY:
            // A safety scores 2 for the side away from where the ball died. The team scored on
            // kicks from -720, which takes a possession change when the ball died at the defence's
            // end.
            if (play && sy < 0) return o = Kickoff(1, 2, RULES_MSG_SAFETY, false, kSafetyKickSpotY), 5;
            if (play && sy > 0) return o = Kickoff(0, 2, RULES_MSG_SAFETY, true, kSafetyKickSpotY), 6;
            // A safety on a try scores 1, for slot 1 when the ball died below 0 and for slot 0
            // otherwise.
            if (c == PLAYCONTEXT_TRY) return o = Kickoff(sy < 0 ? 1 : 0, 1, 0, false, kKickoffSpotY), 7;
            break;
        case RESULT_KICK_GOOD:
            if (c == PLAYCONTEXT_SCRIMMAGE) return o = Kickoff(0, 3, 0, false, kKickoffSpotY), 8;
            if (c == PLAYCONTEXT_TRY) return o = Kickoff(0, 1, 0, false, kKickoffSpotY), 9;
            break;
        case RESULT_KICK_MISSED:
            // After a missed field goal the other side takes over at the mirrored line of
            // scrimmage, or at its own twenty when the kick was from inside the twenty: losY -200
            // gives 200, losY 1500 gives -1080.
            if (c == PLAYCONTEXT_SCRIMMAGE) return o = FreshSeries(true, 0, -std::min(in.losY, -kOwnTwentyY)), 10;
            break;
        case RESULT_TOUCHBACK:
            // A touchback past +1800's side changes possession; one at the offence's own end keeps
            // the ball. Both put it at the own twenty.
            if (play && sy > 0) return o = FreshSeries(true, 0, kOwnTwentyY), 11;
            if (play && sy < 0) return o = FreshSeries(false, 0, kOwnTwentyY), 12;
            break;
        default:
            break;
    }
    // A try that scored by none of the rows above ends without points and goes to the kickoff.
    if (c == PLAYCONTEXT_TRY) return o = Kickoff(-1, 0, 0, false, kKickoffSpotY), 13;
    if (t.code == RESULT_KICK_DEAD) {
        // A kickoff out of bounds untouched gives the receivers the ball at -540 from their own
        // side.
        if (c == PLAYCONTEXT_KICKOFF && (t.event->value & RESULT_OUT_UNTOUCHED))
            return o = FreshSeries(true, 0, kKickoffSpotY), 14;
        if (play) return o = Mirrored(sx, sy), 15;
    }
    // When slot 1 holds the ball at the end of a kickoff or scrimmage play, it starts a series at
    // the mirrored spot.
    if (IsDowned(t.code) && play && t.holder == 1) return o = Mirrored(sx, sy), 16;
    // The kicking side recovering its own kickoff keeps the ball with a first down where it was
    // downed.
    if (IsDowned(t.code) && c == PLAYCONTEXT_KICKOFF && t.holder == 0)
        return o = FreshSeries(false, ClampHash(sx), sy), 17;
    // An incomplete pass is measured at the line, so the gain is 0 and only the down advances.
    if (c == PLAYCONTEXT_SCRIMMAGE && t.code == RESULT_INCOMPLETE) return o = ByDowns(in, in.losX, in.losY), 18;
    if (c == PLAYCONTEXT_SCRIMMAGE && IsDowned(t.code) && t.holder != 1) return o = ByDowns(in, sx, sy), 18;

    // A dead ball no rule names (a code the engine does not send, or a score
    // beyond the wrong goal line): the ball stays with whoever holds it.
    if (t.holder == 1) return o = Mirrored(sx, sy), 19;
    if (c == PLAYCONTEXT_SCRIMMAGE) return o = ByDowns(in, sx, sy), 19;
    return o = FreshSeries(false, ClampHash(sx), sy), 19;
}

}  // namespace

int32_t ClampHash(int32_t x)
{
    return std::clamp(x, -kHashX, kHashX);
}

int32_t YardsBetween(int32_t a, int32_t b)
{
    // Truncates toward zero and caps at ±99 yards: from -1080 to -900 is 5.
    return std::clamp((b - a) / 36, -99, 99);
}

int PlayClockSeconds(int32_t context, int32_t ticks)
{
    if (context == PLAYCONTEXT_TRY) return 0;
    // Rounds to the nearest second and charges at least 1; a try takes no time. 1.4 seconds' worth
    // of ticks gives 1, 1.5 gives 2.
    return std::max<int32_t>(1, (ticks + kEngineTicksPerSecond / 2) / kEngineTicksPerSecond);
}

int RunoffSeconds(int32_t context, int32_t terminalType, int32_t terminalValue, const RulesDecision& decision)
{
    // Only scrimmage plays run time off between plays, and only when nothing stopped the clock: an
    // out of bounds, an incomplete pass, a score, a change of possession or a non-scrimmage next
    // play.
    if (context != PLAYCONTEXT_SCRIMMAGE) return 0;
    const bool scored = decision.pointsVisitor || decision.pointsHome;
    const bool stops = terminalType == EV_OUT_OF_BOUNDS ||
                       (terminalValue & RESULT_CODE_MASK) == RESULT_INCOMPLETE || scored ||
                       decision.possessionChange || decision.nextContext != PLAYCONTEXT_SCRIMMAGE;
    if (stops) return 0;
    return decision.down == 1 ? kFirstDownRunoff : kInBoundsRunoff;
}

RulesDecision DecidePlayOutcome(const RulesInput& in)
{
    RulesDecision d{};
    Terminal t = FindTerminal(in);
    // With no dead ball yet, the same down, distance and spot repeat, and the decision reports row
    // 0.
    if (!t.event) {
        d.nextGameState = NEXTSTATE_SNAP;
        d.nextContext = in.context;
        d.down = in.down;
        d.yardsToGo = in.yardsToGo;
        d.toGo = in.toGo;
        d.spotX = in.losX;
        d.spotY = in.losY;
        d.row = 0;
        return d;
    }
    Outcome o;
    d.row = Decide(in, t, o);
    if (o.scorer >= 0) {
        // Slot 0 is the team in possession, so its points go to the visitor's total when it holds
        // slot 0 and to the home total otherwise.
        int32_t team = o.scorer == 0 ? in.possession : 1 - in.possession;
        (team == 0 ? d.pointsVisitor : d.pointsHome) += o.points;
    }
    d.message = o.message;
    d.possessionChange = o.change ? 1 : 0;
    // A kept ball goes to the snap. A change is either a turnover on downs or a plain change.
    d.nextGameState = !o.change ? NEXTSTATE_SNAP : o.onDowns ? NEXTSTATE_TURNOVER_ON_DOWNS : NEXTSTATE_CHANGE;
    d.nextContext = o.context;
    d.down = o.down;
    d.yardsToGo = o.yards;
    d.toGo = o.toGo;
    d.spotX = o.x;
    d.spotY = o.y;
    return d;
}

// ---- Play results ------------------------------------------------------------

namespace {

struct PlayScan {
    // Keeps a reference to the input, so a scan must not outlive it.
    const RulesInput& in;
    explicit PlayScan(const RulesInput& input) : in(input) {}

    int32_t First(int32_t type, int32_t from = 0) const
    {
        for (int32_t i = from; i < in.count; ++i)
            if (in.events[i].type == type) return i;
        return -1;
    }
    int32_t Count(int32_t type) const
    {
        return static_cast<int32_t>(
            std::count_if(in.events, in.events + in.count, [type](const RulesEvent& e) { return e.type == type; }));
    }
    // The jersey of the last event of that type whose player is on that slot.
    int32_t LastJersey(int32_t type, int32_t slot) const
    {
        for (int32_t i = in.count - 1; i >= 0; --i)
            if (in.events[i].type == type && in.events[i].team == slot) return in.events[i].jersey;
        return 0;
    }
    const RulesEvent* Last(int32_t type, int32_t slot) const
    {
        for (int32_t i = in.count - 1; i >= 0; --i)
            if (in.events[i].type == type && in.events[i].team == slot) return &in.events[i];
        return nullptr;
    }
    int32_t Jersey(int32_t slot, int32_t index) const
    {
        // An out-of-range slot or index gives jersey 0, just as an empty lineup place does.
        if (slot < 0 || slot > 1 || index < 0 || index > 10) return 0;
        return in.jerseys[slot][index];
    }
};

t_playres Empty(int32_t team)
{
    return t_playres{PC_NONE, PC_NONE, 0, 0, 0, 0, 0, 0, team};
}

}  // namespace

void BuildPlayResults(const RulesInput& in, const RulesDecision& decision, t_playres out[3])
{
    const int32_t team0 = in.possession, team1 = 1 - in.possession;
    // Each entry starts empty and charged to the team in possession; no path here fills out[2].
    for (int k = 0; k < 3; ++k) out[k] = Empty(team0);

    PlayScan scan(in);
    const int32_t placeKick = scan.First(EV_PLACE_KICK);
    // Kickoffs, and tries without a place kick, produce no results.
    if (in.context == PLAYCONTEXT_KICKOFF || (in.context == PLAYCONTEXT_TRY && placeKick < 0)) return;

    Terminal t = FindTerminal(in);
    // Without a dead ball, the ball's end is taken as the line of scrimmage.
    const int32_t terminalBallY = t.event ? t.event->by : in.losY;

    if (placeKick >= 0) {
        const RulesEvent& kick = in.events[placeKick];
        int32_t result = scan.First(EV_KICK_RESULT);
        // The result event's value decides. Without one, a kick is good when the decision took row
        // 8 or 9 (a field goal or a try kick), and short otherwise.
        int32_t code = result >= 0                                 ? in.events[result].value
                       : (decision.row == 8 || decision.row == 9) ? PC_KICK_GOOD
                                                                   : PC_KICK_SHORT;
        int32_t blocker = scan.First(EV_KICK_BLOCKED);
        out[0] = t_playres{code,
                           PC_NONE,
                           std::clamp((kEndLine - kick.by) / 36, -99, 99),
                           0,
                           kick.jersey,
                           in.context == PLAYCONTEXT_TRY ? KICK_KIND_TRY : KICK_KIND_FIELD_GOAL,
                           0,
                           blocker >= 0 ? in.events[blocker].jersey : 0,
                           team0};
        return;
    }
    if (in.context != PLAYCONTEXT_SCRIMMAGE) return;

    const int32_t punt = scan.First(EV_PUNT);
    if (punt >= 0) {
        bool blocked = false;
        for (int32_t i = 0; i < in.count; ++i)
            if (in.events[i].type == EV_KICK_RESULT && in.events[i].value == KICK_PUNT_BLOCKED) blocked = true;
        // The punt's end is the first gain after the punt, else the dead ball's spot.
        int32_t landing = scan.First(EV_GAIN, punt + 1);
        int32_t endY = landing >= 0 ? in.events[landing].by : terminalBallY;
        int32_t blocker = scan.First(EV_KICK_BLOCKED);
        out[0] = t_playres{blocked ? PC_PUNT_BLOCKED : PC_PUNT_NORMAL,
                           PC_NONE,
                           YardsBetween(in.losY, endY),
                           0,
                           in.events[punt].jersey,
                           0,
                           0,
                           blocker >= 0 ? in.events[blocker].jersey : 0,
                           team0};
        return;
    }

    // Where a side's carrying ended: the dead-ball spot when it kept the ball,
    // else the point where it lost the ball.
    auto endOf = [&](int32_t slot, bool scored) {
        // A side that scored or holds the ball at the end is measured to the dead-ball spot.
        // Otherwise it is measured to its last fumble, or to that spot when it never fumbled.
        if (scored || t.holder == slot) return t.sy;
        const RulesEvent* fumble = scan.Last(EV_FUMBLE, slot);
        return fumble ? fumble->py : t.sy;
    };
    // The secondary code, and the carrier a fumble names instead.
    auto secondary = [&](int32_t slot, bool scored, int32_t& carrier) {
        if (scored) return static_cast<int32_t>(PC_TOUCHDOWN);
        const RulesEvent* fumble = scan.Last(EV_FUMBLE, slot);
        if (!fumble) return static_cast<int32_t>(PC_NONE);
        // The fumbling player replaces the carrier named by the caller.
        carrier = fumble->jersey;
        return static_cast<int32_t>(PC_FUMBLE);
    };
    const int32_t tackles = scan.Count(EV_TACKLE);
    // Rows 1 and 2 are the touchdowns of a scrimmage or kickoff play, by the offence and the
    // defence.
    const bool offenceScored = decision.row == 1;
    const bool defenceScored = decision.row == 2;

    const int32_t pass = scan.First(EV_PASS);
    if (pass >= 0) {
        const RulesEvent& throwEvent = in.events[pass];
        int32_t passer = throwEvent.jersey;
        // The pass's value indexes the offence's lineup; its jersey is 0 when the input has no
        // jerseys.
        int32_t intended = scan.Jersey(0, throwEvent.value);
        int32_t catchAt = -1;
        for (int32_t i = pass + 1; i < in.count && catchAt < 0; ++i) {
            const RulesEvent& e = in.events[i];
            // The first offence catch, or any interception, after the throw ends the pass.
            if (e.type == EV_GAIN && ((e.value == GAIN_CATCH && e.team == 0) || e.value == GAIN_INTERCEPTION))
                catchAt = i;
        }
        if (catchAt < 0) {
            out[0] = t_playres{PC_INCOMPLETE, PC_NONE, 0, 0, passer, intended, 0, 0, team0};
            return;
        }
        const RulesEvent& caught = in.events[catchAt];
        if (caught.value == GAIN_CATCH) {
            int32_t carrier = caught.jersey;
            int32_t sec = secondary(0, offenceScored, carrier);
            out[0] = t_playres{PC_PASS_NORMAL, sec,     YardsBetween(in.losY, endOf(0, offenceScored)),
                               0,              passer,  carrier,
                               tackles,        scan.LastJersey(EV_TACKLE, 1), team0};
            return;
        }
        out[0] = t_playres{PC_INTERCEPTION, PC_NONE, 0, 0, passer, intended, 0, caught.jersey, team0};
        int32_t carrier = caught.jersey;
        int32_t sec = secondary(1, defenceScored, carrier);
        out[1] = t_playres{PC_RUN_NORMAL,
                           sec,
                           std::clamp((caught.py - endOf(1, defenceScored)) / 36, -99, 99),
                           0,
                           0,
                           carrier,
                           tackles,
                           scan.LastJersey(EV_TACKLE, 0),
                           team1};
        return;
    }

    int32_t runner = 0;
    // The runner is the last offence player to gain the ball by snap, handoff or lateral; without
    // one the jersey is 0.
    for (int32_t i = 0; i < in.count; ++i) {
        const RulesEvent& e = in.events[i];
        if (e.type == EV_GAIN && e.team == 0 &&
            (e.value == GAIN_SNAP || e.value == GAIN_HANDOFF || e.value == GAIN_LATERAL))
            runner = e.jersey;
    }
    int32_t sec = secondary(0, offenceScored, runner);
    out[0] = t_playres{PC_RUN_NORMAL, sec,    YardsBetween(in.losY, endOf(0, offenceScored)),
                       0,             0,      runner,
                       tackles,       scan.LastJersey(EV_TACKLE, 1), team0};
}

// ---- Lineup ------------------------------------------------------------------

int BuildLineupCore(const uint8_t* body, int32_t bodySize, const int16_t dpth[73], const RosterPlayer* roster,
                    int32_t count, Lineup* out)
{
    if (!out) return 0;
    // The result is zeroed before any check, so every failure leaves an empty lineup.
    std::memset(out, 0, sizeof *out);
    if (!body || bodySize <= 0) return 0;
    Lineup lineup{};
    int32_t at = 0;
    for (int i = 0; i < BRENNIC_PLAY_RECORDS; ++i) {
        // Each record is a control tag followed by 12 bytes per command. A body too short for the
        // tag, for its commands, or with a negative count fails the whole lineup.
        if (bodySize - at < static_cast<int32_t>(sizeof(BrennicControlTag))) return 0;
        BrennicControlTag tag;
        // Copied out, since the tag may sit at any byte of the body.
        std::memcpy(&tag, body + at, sizeof tag);
        if (tag.numcommands < 0) return 0;
        int32_t length = static_cast<int32_t>(sizeof tag) + 12 * tag.numcommands;
        if (bodySize - at < length) return 0;
        at += length;

        int size = DepthGroupSize(tag.position);
        // A record with no depth group, an ordinal outside 1 to the group's size, or no depth
        // chart leaves its entry empty, but parsing goes on so the rest of the body is still
        // checked.
        if (size < 0 || tag.ordinal < 1 || tag.ordinal > size || !dpth) continue;
        // Ordinals are 1-based within the group that starts at DepthGroupStarts for that position.
        int16_t jersey = dpth[DepthGroupStarts[tag.position] + tag.ordinal - 1];
        if (jersey <= 0 || jersey > 99) continue;
        LineupEntry& entry = lineup.Entry[i];
        entry.nJersey = jersey;
        // The first roster player with that number supplies height, weight and ratings; without a
        // match only the jersey is kept.
        for (int32_t k = 0; roster && k < count; ++k) {
            const RosterPlayer& p = roster[k];
            if (p.number != jersey) continue;
            entry.nHeight = p.height;
            entry.nWeight = p.weight;
            const int16_t ratings[RATING_COUNT] = {p.acceleration, p.endurance, p.speed, p.throwing, p.catching,
                                                   p.run,          p.block,     p.tackle, p.kick,     p.presence};
            std::memcpy(entry.nRatings, ratings, sizeof ratings);
            break;
        }
    }
    *out = lineup;
    return 1;
}
