// realism KICKS SEED --onside [--check]: onside kicks from the kickoff spot
// between catalogue teams, one fresh game a kick, each kick twice: against the
// receivers' own kickoff call (a surprise) and against the "Hands Team" (an
// onside kick they expect). Prints who kept the ball, how far it went before
// anyone had it, and what each side's computer coach calls at a kickoff.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "brennic/testkit.h"
#include "catalog.h"
#include "figures.h"
#include "judged.h"
#include "ombrek.h"
#include "plat/crt.h"
#include "realism.h"
#include "rulescore.h"
#include "seasonenv.h"
#include "teams.h"
#include "zorbel.h"

using namespace brennic;
using namespace brennic::testkit;

namespace realism {
namespace {

constexpr int kKickoffSpotY = -540;
constexpr int kTenYards = 360;

// The kicking team's share of kept balls each case must land in, and the
// share of kicks that may come to rest or go out short of ten yards with
// nobody having touched them (the receivers' ball where it lies).
constexpr double kSurpriseLow = 0.40, kSurpriseHigh = 0.60;
constexpr double kExpectedLow = 0.10, kExpectedHigh = 0.25;
constexpr double kShortAtMost = 0.25;

struct Tally {
    int kicks = 0, kept = 0, tenYards = 0, shortUntouched = 0;
    std::map<std::string, int> ends;  // how each kick ended
    TouchdownCount touchdowns;        // returns run in, and whether they scored
};

std::string PlayName(const Team& t, int list, int index)
{
    if (!t.pbk || index < 0 || index >= t.pbk->nPlays[list]) return "(none)";
    return t.pbk->plList[list][index].playDef.szPlayName;
}

// Who first had the kicked ball, or how it died untouched.
std::string EndOf(const PlayResult& r)
{
    for (const Collected& e : r.events)
        if (e.type == EV_GAIN) {
            if (e.value == GAIN_KICK_SLOT0) return "kicking team recovered";
            if (e.value == GAIN_KICK_SLOT1) return "receivers recovered";
            return "other gain";
        }
    const int code = r.terminalValue & RESULT_CODE_MASK;
    if (r.terminalType == EV_OUT_OF_BOUNDS) return "out of bounds untouched";
    if (code == RESULT_KICK_DEAD) return "dead untouched";
    return "other end";
}

// One kick: the rules decide who has the ball next, as in a game.
void Kick(uint64_t seed, Team& kicker, Team& receiver, const std::vector<uint8_t>& kick,
          const std::vector<uint8_t>& answer, Tally& t)
{
    FakeShell sh(seed);
    // The farthest the ball went before anyone had it.
    int farthest = kKickoffSpotY;
    bool held = false;
    sh.onFrame = [&](GameEngineState* s, int) {
        if (!s->pBall->bInPlay || held) return;
        held = s->pBallCarrier != nullptr;
        if (!held) farthest = std::max(farthest, s->pBall->nY);
    };
    PlaySetup p;
    p.spotY = kKickoffSpotY;
    p.context = PLAYCONTEXT_KICKOFF;
    p.down = 0;
    p.toGo = 0;
    p.play[0] = kick;
    p.play[1] = answer;
    p.lineup[0] = kicker.LineupOf(p.play[0]);
    p.lineup[1] = receiver.LineupOf(p.play[1]);
    const PlayResult r = sh.RunPlay(p);
    std::vector<RulesEvent> events;
    const RulesInput in = RulesInputOf(p, r, 0, 0, events);
    const RulesDecision d = DecidePlayOutcome(in);
    t.touchdowns.Add(in, d);

    const std::string end = EndOf(r);
    const bool ten = farthest - kKickoffSpotY >= kTenYards;
    const bool kept = d.row > 0 && !d.possessionChange;
    ++t.kicks;
    t.kept += kept;
    t.tenYards += ten;
    t.shortUntouched += !ten && end.find("untouched") != std::string::npos;
    ++t.ends[end + (ten ? ", 10 yards or more" : ", short of 10 yards")];
}

double Share(int n, int of)
{
    return of ? static_cast<double>(n) / of : 0.0;
}

bool Print(const char* name, const Tally& t, double low, double high, bool check)
{
    const double kept = Share(t.kept, t.kicks), ten = Share(t.tenYards, t.kicks),
                 shortDead = Share(t.shortUntouched, t.kicks);
    std::printf("onside_%s_kicks: %d\n", name, t.kicks);
    std::printf("onside_%s_kicker_keeps: %.1f %%%s\n", name, 100 * kept,
                kept < low || kept > high ? "  (out of range)" : "");
    std::printf("onside_%s_ten_yards_before_held: %.1f %%\n", name, 100 * ten);
    std::printf("onside_%s_short_untouched: %.1f %%%s\n", name, 100 * shortDead,
                shortDead > kShortAtMost ? "  (too many)" : "");
    for (const auto& [end, n] : t.ends) std::printf("  %s: %d\n", end.c_str(), n);
    t.touchdowns.Print((std::string("onside_") + name + "_").c_str());
    const bool allScored = t.touchdowns.scored == t.touchdowns.made;
    if (!allScored) std::fprintf(stderr, "realism: %s: a touchdown the rules did not score\n", name);
    return !check || (kept >= low && kept <= high && shortDead <= kShortAtMost && allScored);
}

}  // namespace

int RunOnside(const RunOptions& o)
{
    SetSeasonDataDir(o.dataDir.c_str());
    const int teams = CountTeams();
    if (teams < 2) {
        std::fprintf(stderr, "realism: %s/teams.inf lists fewer than two teams\n", o.dataDir.c_str());
        return 1;
    }
    Tally surprise, expected;
    std::map<std::string, int> kickCalls, returnCalls;
    for (long k = 0; k < o.games; ++k) {
        const uint64_t seed = o.seed + static_cast<uint64_t>(k);
        Team kicker, receiver;
        std::string error;
        if (!kicker.Load(o.dataDir, static_cast<int>((2 * k) % teams), error) ||
            !receiver.Load(o.dataDir, static_cast<int>((2 * k + 1) % teams), error)) {
            std::fprintf(stderr, "realism: %s\n", error.c_str());
            return 1;
        }
        const int onside = GetPlayId(kicker.pbk, 0, "Onside Kick");
        const int hands = GetPlayId(receiver.pbk, 1, "Hands Team");
        if (onside < 0 || hands < 0) {
            std::fprintf(stderr, "realism: a playbook holds no Onside Kick or no Hands Team\n");
            return 1;
        }

        // What the coaches call at a kickoff: the kicker (the visitor) its
        // kick, the receiver (the home side) the answer the surprise meets.
        HGLOBAL coach = InitGameCoach(receiver.pbk, kicker.pbk);
        if (!coach) return 1;
        SetPersonality(coach, 1, receiver.coachFile.c_str());
        SetPersonality(coach, 0, kicker.coachFile.c_str());
        plat_srand(static_cast<unsigned>(seed));
        _REFEREE ref{};
        ref.nPossession = 0;
        ref.nQuarter = 1;
        ref.nMinutes = 15;
        ref.nHashPosition = 2;
        ref.nBallPosition = 50 + kKickoffSpotY / 36;
        ref.ptLOS = POINT{0, kKickoffSpotY};
        ref.nPlayContext = PLAYCONTEXT_KICKOFF;
        const int kickCall = CallOffensivePlay(coach, 0, &ref);
        const int returnCall = CallDefensivePlay(coach, 1, &ref, 0);
        ShutdownGameCoach(coach);
        ++kickCalls[PlayName(kicker, 0, kickCall)];
        ++returnCalls[PlayName(receiver, 1, returnCall)];

        const std::vector<uint8_t> kick = kicker.PlayBody(0, onside);
        Kick(seed, kicker, receiver, kick, receiver.PlayBody(1, returnCall), surprise);
        Kick(seed, kicker, receiver, kick, receiver.PlayBody(1, hands), expected);
    }
    for (const auto& [name, n] : kickCalls) std::printf("coach_kickoff_call %s: %d\n", name.c_str(), n);
    for (const auto& [name, n] : returnCalls) std::printf("coach_kick_return_call %s: %d\n", name.c_str(), n);
    const bool a = Print("surprise", surprise, kSurpriseLow, kSurpriseHigh, o.check);
    const bool b = Print("expected", expected, kExpectedLow, kExpectedHigh, o.check);
    return a && b ? 0 : 1;
}

}  // namespace realism
