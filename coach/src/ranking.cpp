// Sorting a ranking, drawing the called play from its best candidates, and
// the audible that may replace it.
#include <algorithm>

#include "coachint.h"

namespace ombrek {

namespace {
constexpr uint8_t kKickingPlay = 8;

// The draw redraws after each refusal; past this many draws it gives up and
// takes the fallback, so no generator can keep it going for ever.
constexpr int kMaxDraws = 100000;
}  // namespace

Ranking& OffenseRanking()
{
    static Ranking ranking;
    return ranking;
}

Ranking& DefenseRanking()
{
    static Ranking ranking;
    return ranking;
}

void ForgetRankings(HGLOBAL owner)
{
    for (Ranking* r : {&OffenseRanking(), &DefenseRanking()})
        if (r->owner == owner) *r = Ranking{};
}

void SortRanking(Ranking& r)
{
    std::stable_sort(r.play.begin(), r.play.begin() + r.count,
                     [&](int a, int b) { return r.val[a] > r.val[b]; });
}

int DrawPlay(const Ranking& r, int n, const PLAYLIST* list, bool dontPunt)
{
    const int first = r.play[0];
    const int floor = (2 * r.val[first]) / 3;
    auto refusedKick = [&](int p) { return dontPunt && list[p].playDef.bPlayType == kKickingPlay; };
    auto acceptable = [&](int p) { return !refusedKick(p) && (p == first || r.val[p] >= floor); };

    // dnRandom(0) always gives the best play, so with no candidates it is the one drawn.
    bool drawable = false;
    for (int k = 0; k < std::max(n, 1) && !drawable; ++k) drawable = acceptable(r.play[k]);

    if (drawable) {
        for (int tries = 0; tries < kMaxDraws; ++tries) {
            int p = r.play[dnRandom(n)];
            if (refusedKick(p)) {
                Trace("Deciding not to punt!\r\n");
                continue;
            }
            if (acceptable(p)) return p;
            Trace("Choosing another play instead of %.63s\r\n", list[p].playDef.szPlayName);
        }
    }

    // Every candidate would be refused: the best is a kick while punting is
    // ruled out and nothing else comes near it. Take the best play that is not
    // a kick, or the best play when the list holds nothing else.
    if (refusedKick(first)) Trace("Deciding not to punt!\r\n");
    for (int k = 0; k < r.count; ++k)
        if (!refusedKick(r.play[k])) return r.play[k];
    return first;
}

void StartRanking(Ranking& r, int count, HGLOBAL owner, bool home)
{
    r.play.assign(count, 0);
    r.val.assign(count, 0);
    r.count = count;
    r.owner = owner;
    r.side = home ? 1 : 0;
}

int CallFromRanking(Ranking& r, const t_coach& coach, const PLAYLIST* list, bool dontPunt,
                    _ADVICE_DATA& advice)
{
    SortRanking(r);
    for (int k = 0; k < 3; ++k) advice.nPlayID[k] = k < r.count ? r.play[k] : -1;

    const int n = Candidates(coach, r.count);
    for (int k = 0; k < n; ++k)
        Trace("%d) %.63s -- %d\r\n", k + 1, list[r.play[k]].playDef.szPlayName, r.val[r.play[k]]);

    const int called = DrawPlay(r, n, list, dontPunt);
    Trace("%.63s is the called play\r\n", list[called].playDef.szPlayName);
    Trace("\r\n");
    return called;
}

int CallAudible(HGLOBAL hCoach, int nSide, int defence, PLAYLIST* pOppEntry)
{
    Locked<t_game_coach> gc(hCoach);
    if (!gc) return 0;
    const bool home = IsHome(nSide);
    const int last = defence ? (home ? gc->nLastHomeDefPlay : gc->nLastVisitingDefPlay)
                             : (home ? gc->nLastHomeOffPlay : gc->nLastVisitingOffPlay);

    // The opponent's play is looked up in the other kind's formation table.
    const int formation = GetFormationNum(gc.get(), home ? 0 : COACH_HOME, defence ? 0 : 1, pOppEntry);
    const int v = GetAIVal(gc.get(), nSide, defence, last, formation);
    Trace("Ai val for the %s combo of play %d and formation %d is %d\r\n",
          defence ? "defensive" : "offensive", last, formation, v);
    if (v > -5) return last;

    // The ranking is only this side's when its own call made it last.
    const Ranking& r = defence ? DefenseRanking() : OffenseRanking();
    if (r.owner != hCoach || r.side != (home ? 1 : 0)) return last;
    Locked<t_coach> coach(home ? gc->hHomeCoach : gc->hVisitingCoach);
    if (!coach) return last;
    const int n = Candidates(*coach, r.count);
    for (int k = 0; k <= n + 2 && k < r.count; ++k)
        if (GetAIVal(gc.get(), nSide, defence, r.play[k], formation) > v) return r.play[k];
    return last;
}

}  // namespace ombrek
