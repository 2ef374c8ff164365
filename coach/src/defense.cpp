// Defensive play calling: the defensive list is valued against what the
// offence needs (the rules state's possession and margin are the offence's),
// with a bonus for special-teams plays of the kind that is expected.
#include <algorithm>

#include "coachint.h"

using namespace ombrek;

namespace {

constexpr uint8_t kRunDefence = 1;
constexpr uint8_t kPassDefence = 2;
constexpr uint8_t kSpecialTeams = 8;  // and every type above it

int YardsExpected(const _REFEREE& ref, uint8_t down)
{
    if (down > 2) return ref.nYardsToGo - 2;
    return ref.nYardsToGo / (4 - down);
}

int PanicTerm(const t_playdef& d, const t_coach& coach, int panic)
{
    if (panic > -3 && panic < 3) return 0;
    if (d.bPlayType == kPassDefence) return panic >= 3 ? coach.bDefAggressive - 10 : coach.bIntelligence;
    if (d.bPlayType == kRunDefence) return panic >= 3 ? coach.bIntelligence : -coach.bDefAggressive;
    return 0;
}

}  // namespace

extern "C" int CallDefensivePlay(HGLOBAL hCoach, int nSide, _REFEREE* pRef, int nExpected)
{
    Locked<t_game_coach> gc(hCoach);
    if (!gc || !pRef) return 0;
    const bool home = IsHome(nSide);
    Locked<t_coach> coach(home ? gc->hHomeCoach : gc->hVisitingCoach);
    if (!coach) return 0;

    PBK_REF* pbk = home ? gc->pbkHome : gc->pbkVisiting;
    const int count = pbk && pbk->plList[1] ? std::clamp(pbk->nPlays[1], 0, int{INT16_MAX}) : 0;
    if (count == 0) {
        Trace("No defensive plays to call\r\n");
        return 0;
    }
    const PLAYLIST* list = pbk->plList[1];
    const _REFEREE& ref = *pRef;
    const t_coach& P = *coach;
    const auto down = static_cast<uint8_t>(ref.nDown & 0xFF);
    const auto expected = static_cast<uint8_t>(nExpected & 0xFF);
    int16_t& last = home ? gc->nLastHomeDefPlay : gc->nLastVisitingDefPlay;

    _ADVICE_DATA advice{};
    int goal = YardsExpected(ref, down);
    const int panic = GetPanicLevel(&ref, goal);
    if (panic < 0 || down <= 2) goal += panic;
    goal = std::min(goal, 100 - ref.nBallPosition);
    advice.nPanic = panic;
    advice.nGoal = goal;

    const auto hash = static_cast<uint8_t>(ref.nHashPosition & 0xFF);
    const uint32_t zone = ZoneBit(ref.nBallPosition);

    Ranking& r = DefenseRanking();
    r.play.assign(count, 0);
    r.val.assign(count, 0);
    r.count = count;
    r.owner = hCoach;
    r.side = home ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        const t_playdef& d = list[i].playDef;
        const bool special = d.bPlayType >= kSpecialTeams;
        int v = 0;
        r.play[i] = i;
        if (i == last && !special) v -= 5;
        if (ref.nPlayContext != 0) {
            int w = WeightForDown(d.dwWeight, down);
            v += special ? w : dnRandom(w);
            if (v == 0) v -= 10;
            if (!special) v += ScoreGoal(SaturateByte(AimedYards(d) - goal));
        }
        if (hash & d.bHashMarks) v += P.bHashWeight;
        if (d.dwFieldPosition & zone) v += P.bPositionWeight;
        v += PanicTerm(d, P, panic);
        if (special && d.bPlayType == expected) {
            Trace("Giving a defensive bonus to %.63s\r\n", d.szPlayName);
            v *= 4;
        }
        r.val[i] = v;
    }

    SortRanking(r);
    for (int k = 0; k < 3; ++k) advice.nPlayID[k] = k < count ? r.play[k] : -1;

    const int n = Candidates(P, count);
    for (int k = 0; k < n; ++k)
        Trace("%d) %.63s -- %d\r\n", k + 1, list[r.play[k]].playDef.szPlayName, r.val[r.play[k]]);

    const int called = DrawPlay(r, n, list, false);
    last = static_cast<int16_t>(called);
    Trace("%.63s is the called play\r\n", list[called].playDef.szPlayName);
    Trace("\r\n");

    if (Locked<_ADVICE_DATA> out(gc->hDefAdvice); out) *out = advice;
    return called;
}

extern "C" int CallDefensiveAudible(HGLOBAL hCoach, int nSide, PLAYLIST* pOppEntry)
{
    Locked<t_game_coach> gc(hCoach);
    if (!gc) return 0;
    const bool home = IsHome(nSide);
    const int last = home ? gc->nLastHomeDefPlay : gc->nLastVisitingDefPlay;

    const int formation = GetFormationNum(gc.get(), home ? 0 : COACH_HOME, 0, pOppEntry);
    const int v = GetAIVal(gc.get(), nSide, 1, last, formation);
    Trace("Ai val for the defensive combo of play %d and formation %d is %d\r\n", last, formation, v);
    if (v > -5) return last;

    const Ranking& r = DefenseRanking();
    if (r.owner != hCoach || r.side != (home ? 1 : 0)) return last;
    Locked<t_coach> coach(home ? gc->hHomeCoach : gc->hVisitingCoach);
    if (!coach) return last;
    const int n = Candidates(*coach, r.count);
    for (int k = 0; k <= n + 2 && k < r.count; ++k)
        if (GetAIVal(gc.get(), nSide, 1, r.play[k], formation) > v) return r.play[k];
    return last;
}
