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

// On downs 3 and 4 the offence is expected to try for nearly the whole distance, two yards short
// of it; on earlier downs it needs only an even share over the downs left. With 10 to go: down 0
// gives 10/4 = 2, down 1 gives 3, down 2 gives 5, and downs 3 and 4 give 8.
int YardsExpected(const _REFEREE& ref, uint8_t down)
{
    if (down > 2) return ref.nYardsToGo - 2;
    return ref.nYardsToGo / (4 - down);
}

// Panic from -2 to 2 adds nothing. At 3 or more, a pass defence gets bDefAggressive - 10, which is
// at most 0 on the editor's 1–10 scale, and a run defence gets bIntelligence. At -3 or less, a
// pass defence gets bIntelligence and a run defence loses bDefAggressive. Other play types get 0.
int DefensePanicTerm(const t_playdef& d, const t_coach& coach, int panic)
{
    if (panic > -3 && panic < 3) return 0;
    if (d.bPlayType == kPassDefence) return panic >= 3 ? coach.bDefAggressive - 10 : coach.bIntelligence;
    if (d.bPlayType == kRunDefence) return panic >= 3 ? coach.bIntelligence : -coach.bDefAggressive;
    return 0;
}

}  // namespace

// Returns the called play's index in the side's defensive list, or 0 when the coach, the referee
// state, the personality or the list is missing.
extern "C" int CallDefensivePlay(HGLOBAL hCoach, int nSide, _REFEREE* pRef, int nExpected)
{
    Locked<t_game_coach> gc(hCoach);
    if (!gc || !pRef) return 0;
    const bool home = IsHome(nSide);
    Locked<t_coach> coach(home ? gc->hHomeCoach : gc->hVisitingCoach);
    if (!coach) return 0;

    PBK_REF* pbk = home ? gc->pbkHome : gc->pbkVisiting;
    // A missing list or a negative count gives no plays. The cap keeps every index within the
    // int16_t last-play field.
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
    // Panic is added to the goal when it is negative, or on downs 0 to 2. The goal is then capped
    // at the distance to the goal line, so with the ball at 95 the goal is at most 5.
    int goal = YardsExpected(ref, down);
    const int panic = GetPanicLevel(&ref, goal);
    if (panic < 0 || down <= 2) goal += panic;
    goal = std::min(goal, 100 - ref.nBallPosition);
    advice.nPanic = panic;
    advice.nGoal = goal;

    const auto hash = static_cast<uint8_t>(ref.nHashPosition & 0xFF);
    const uint32_t zone = ZoneBit(ref.nBallPosition);

    Ranking& r = DefenseRanking();
    StartRanking(r, count, hCoach, home);
    for (int i = 0; i < count; ++i) {
        const t_playdef& d = list[i].playDef;
        const bool special = d.bPlayType >= kSpecialTeams;
        int v = 0;
        r.play[i] = i;
        // Repeating the last defensive play costs 5, but special-teams plays are exempt.
        if (i == last && !special) v -= 5;
        // With no play context, only the hash, zone and panic terms and the expected-kind bonus
        // set a play's value.
        if (ref.nPlayContext != 0) {
            int w = WeightForDown(d.dwWeight, down);
            // A special-teams play takes its whole down weight; any other play draws at random
            // below its weight.
            v += special ? w : dnRandom(w);
            // A value that has come to exactly 0 here drops to -10, so a weight of 0 with no other
            // term gives -10.
            if (v == 0) v -= 10;
            if (!special) v += ScoreGoal(SaturateByte(AimedYards(d) - goal));
        }
        if (hash & d.bHashMarks) v += P.bHashWeight;
        if (d.dwFieldPosition & zone) v += P.bPositionWeight;
        v += DefensePanicTerm(d, P, panic);
        // The bonus multiplies the whole value, so a negative value becomes four times worse.
        if (special && d.bPlayType == expected) {
            Trace("Giving a defensive bonus to %.63s\r\n", d.szPlayName);
            v *= 4;
        }
        r.val[i] = v;
    }

    // The defence never has plays ruled out, so the draw has nothing to refuse.
    const int called = CallFromRanking(r, P, list, false, advice);
    // The stored index feeds the repeat penalty of this side's next defensive call.
    last = static_cast<int16_t>(called);

    // The advice block is written only when it can be locked.
    if (Locked<_ADVICE_DATA> out(gc->hDefAdvice); out) *out = advice;
    return called;
}

extern "C" int CallDefensiveAudible(HGLOBAL hCoach, int nSide, PLAYLIST* pOppEntry)
{
    return CallAudible(hCoach, nSide, 1, pOppEntry);
}
