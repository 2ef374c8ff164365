// Sorting a ranking and drawing the called play from its best candidates.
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

}  // namespace ombrek
