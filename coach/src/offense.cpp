// Offensive play calling: every play of the side's offensive list is valued
// for the down, distance, field position, hash, score and clock and for the
// coach's personality; the call is drawn from the best of them.
#include <algorithm>

#include "coachint.h"

using namespace ombrek;

namespace {

constexpr uint8_t kRun = 1;
constexpr uint8_t kPass = 2;
constexpr uint8_t kKick = 8;
constexpr uint8_t kFieldGoalKind = 131;
constexpr uint8_t kPuntKind = 8;

// On third down or later the goal is the distance plus 2. On earlier downs the distance is split
// over the downs left before fourth, then a third of the coach's aggressiveness is added. For
// example, 1st and 10 with aggressiveness 6 gives 10/3 + 6/3 = 5, and a try (down 0) of 3 with
// aggressiveness 9 gives 3/4 + 3 = 3.
int YardsSought(const _REFEREE& ref, const t_coach& coach, uint8_t down)
{
    if (down > 2) return ref.nYardsToGo + 2;
    return ref.nYardsToGo / (4 - down) + coach.bOffAggressive / 3;
}

// A panic of 3 or more favours passing by aggressiveness less 10 and running by intelligence. A
// panic of -3 or less does the reverse. In between, the run/pass slider splits 10 points between
// the two types. Plays of any other type get 0.
int OffensePanicTerm(const t_playdef& d, const t_coach& coach, int panic)
{
    if (d.bPlayType == kPass) {
        if (panic >= 3) return coach.bOffAggressive - 10;
        if (panic <= -3) return coach.bIntelligence;
        return coach.bRunVsPass;
    }
    if (d.bPlayType == kRun) {
        if (panic >= 3) return coach.bIntelligence;
        if (panic <= -3) return -coach.bOffAggressive;
        return 10 - coach.bRunVsPass;
    }
    return 0;
}

}  // namespace

// Returns the index of the called play in the side's offensive list. It returns 0 when the coach,
// referee, personality or list is missing, so 0 is also the failure value.
extern "C" int CallOffensivePlay(HGLOBAL hCoach, int nSide, _REFEREE* pRef)
{
    Locked<t_game_coach> gc(hCoach);
    if (!gc || !pRef) return 0;
    const bool home = IsHome(nSide);
    Locked<t_coach> coach(home ? gc->hHomeCoach : gc->hVisitingCoach);
    if (!coach) return 0;

    PBK_REF* pbk = home ? gc->pbkHome : gc->pbkVisiting;
    const int count = pbk && pbk->plList[0] ? std::clamp(pbk->nPlays[0], 0, int{INT16_MAX}) : 0;
    if (count == 0) {
        Trace("No offensive plays to call\r\n");
        return 0;
    }
    const PLAYLIST* list = pbk->plList[0];
    const _REFEREE& ref = *pRef;
    const t_coach& P = *coach;
    const auto down = static_cast<uint8_t>(ref.nDown & 0xFF);
    // A reference to the coach's own field, so the assignment after the draw records the call for
    // the repeat penalty, for CallAudible and for UpdateAI.
    int16_t& last = home ? gc->nLastHomeOffPlay : gc->nLastVisitingOffPlay;

    _ADVICE_DATA advice{};
    int goal = YardsSought(ref, P, down);
    const int panic = GetPanicLevel(&ref, goal);
    advice.nDontPunt = panic >= 3 ? 1 : 0;
    // Panic raises the goal when it is positive, or on any early down. The cap of 102 less the
    // ball position keeps the goal from reaching past the end zone: 3rd and 8 at the 95 gives
    // min(10, 7) = 7.
    if (panic > 0 || down <= 2) goal += panic;
    goal = std::min(goal, 102 - ref.nBallPosition);
    advice.nPanic = panic;
    advice.nGoal = goal;

    const auto hash = static_cast<uint8_t>(ref.nHashPosition & 0xFF);
    const uint32_t zone = ZoneBit(ref.nBallPosition);

    Ranking& r = OffenseRanking();
    // This records this coach and side as the ranking's owner; CallAudible relies on that to trust
    // the ranking later.
    StartRanking(r, count, hCoach, home);
    for (int i = 0; i < count; ++i) {
        const t_playdef& d = list[i].playDef;
        const bool kick = d.bPlayType == kKick;
        int v = 0;
        r.play[i] = i;
        // Calling the same non-kicking play twice in a row costs 5.
        if (i == last && !kick) v -= 5;
        // A zero play context skips both the down weight and the yardage score, leaving only the
        // hash, zone and panic terms.
        if (ref.nPlayContext != 0) {
            int w = WeightForDown(d.dwWeight, down);
            // Kicks take their down weight whole, while other plays take dnRandom of it. A weight
            // of 0 costs a further 10.
            v += kick ? w : dnRandom(w);
            if (w == 0) v -= 10;
            if (!kick) v += ScoreGoal(SaturateByte(AimedYards(d) - goal));
        }
        if (hash & d.bHashMarks) v += P.bHashWeight;
        if (d.dwFieldPosition & zone) v += P.bPositionWeight;
        v += OffensePanicTerm(d, P, panic);
        // nFieldGoal is reset for each kick in the list, so the last kicking play examined decides
        // it. A possible field goal is doubled. A punt in its zone is doubled only when punting is
        // still allowed, that is when panic is below 3.
        if (kick) {
            const auto kind = static_cast<uint8_t>(d.dwGoalYardage & 0xFF);
            advice.nFieldGoal = 0;
            if (IsFieldGoalPossible(&ref, panic, d.dwFieldPosition, zone) && kind == kFieldGoalKind) {
                advice.nFieldGoal = 1;
                v *= 2;
            } else if (panic < 3 && kind == kPuntKind && (d.dwFieldPosition & zone)) {
                v *= 2;
            }
        }
        r.val[i] = v;
    }

    // The drawn index is stored as the last call even when it is a kick.
    const int called = CallFromRanking(r, P, list, advice.nDontPunt != 0, advice);
    last = static_cast<int16_t>(called);

    // The advice block is written only if it can be locked; the called play is returned either
    // way.
    if (Locked<_ADVICE_DATA> out(gc->hOffAdvice); out) *out = advice;
    return called;
}

extern "C" int CallOffensiveAudible(HGLOBAL hCoach, int nSide, PLAYLIST* pOppEntry)
{
    return CallAudible(hCoach, nSide, 0, pOppEntry);
}
