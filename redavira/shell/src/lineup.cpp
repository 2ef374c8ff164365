// The lineup a play takes from its side's depth chart and roster, the jersey
// numbers on the display objects, and a player's grade.
#include "lineup.h"

#include <algorithm>
#include <cstring>

#include "dispfeed.h"
#include "display/display.h"
#include "playcall.h"
#include "rulescore.h"
#include "teamdata.h"

namespace {

constexpr int kGradeWeights[NUM_POSITIONS][RATING_COUNT] = {
    {0, 0, 1, 0, 0, 1, 3, 1, 0, 3},  // C
    {2, 2, 1, 0, 0, 1, 3, 1, 0, 1},  // G
    {2, 2, 1, 0, 0, 1, 4, 1, 0, 1},  // OT
    {0, 0, 1, 0, 3, 2, 3, 1, 0, 2},  // TE
    {0, 1, 2, 5, 0, 3, 0, 0, 0, 5},  // QB
    {2, 3, 4, 1, 2, 5, 1, 0, 0, 2},  // HB
    {3, 2, 1, 0, 1, 4, 3, 1, 0, 2},  // FB
    {4, 1, 5, 0, 5, 2, 0, 0, 0, 2},  // WR
    {0, 0, 0, 0, 0, 0, 0, 0, 5, 3},  // K
    {0, 0, 0, 1, 0, 0, 0, 0, 5, 3},  // P
    {1, 2, 1, 0, 0, 0, 0, 5, 0, 5},  // DT
    {1, 3, 3, 0, 0, 0, 0, 5, 0, 5},  // DE
    {0, 2, 4, 0, 0, 1, 0, 4, 0, 7},  // LB
    {4, 1, 4, 0, 0, 1, 0, 3, 0, 7},  // CB
    {2, 1, 5, 0, 0, 1, 0, 3, 0, 7},  // S
};

struct GradeWord {
    int from;
    const char* text;
};
constexpr GradeWord kGradeWords[] = {{95, "Legendary!"}, {90, "All-American"}, {80, "Good"}, {70, "Average"},
                                     {60, "Fair"},       {40, "Poor"},         {0, "Worthless"}};

// The lineup of the side's current roster and depth chart for the play.
bool FillLineup(t_playdef* play, PlayCallSide* side, Lineup* out)
{
    std::memset(out, 0, sizeof *out);
    if (!play || !side) return false;
    auto* roster = side->hRoster ? static_cast<const RosterPlayer*>(GlobalLock(side->hRoster)) : nullptr;
    auto* depth = side->hDepthChart ? static_cast<const DepthChartChunk*>(GlobalLock(side->hDepthChart)) : nullptr;
    const auto* body = reinterpret_cast<const uint8_t*>(play) + play->nStructSize;
    int ok = BuildLineupCore(body, play->nPlaySize, depth ? depth->slot : nullptr, roster, side->rosterCount, out);
    if (depth) GlobalUnlock(side->hDepthChart);
    if (roster) GlobalUnlock(side->hRoster);
    return ok != 0;
}

}  // namespace

HGLOBAL BuildLineup(t_playdef* play, PlayCallSide* side)
{
    if (!side) return nullptr;
    if (!side->hLineup) side->hLineup = GlobalAlloc(GHND, sizeof(Lineup));
    auto* lineup = side->hLineup ? static_cast<Lineup*>(GlobalLock(side->hLineup)) : nullptr;
    if (!lineup) return nullptr;
    // A play the lineup cannot be read from leaves every entry zero, which the
    // engine fills with its own defaults.
    FillLineup(play, side, lineup);
    GlobalUnlock(side->hLineup);
    return side->hLineup;
}

void SetJerseyNumbers(PlayCallSide* side, int sideNumber, void* display)
{
    if (!side || !side->playBlock || !display) return;
    Lineup lineup;
    FillLineup(side->playBlock, side, &lineup);
    // The home team always wears objects 0-10 and the visitor 11-21, whoever
    // has the ball.
    int object = side->sideNumber == 1 ? 0 : 11;
    for (const LineupEntry& entry : lineup.Entry) {
        int number = std::clamp<int>(entry.nJersey, 0, 99);
        SetDispObjectNumOnJersey(static_cast<DISPLAY*>(display), object++, number, 1);
    }
}

int GetPlayerGrade(const RosterPlayer* player, int position, LPSTR text)
{
    if (!player || position < 0 || position >= NUM_POSITIONS) {
        if (text) std::strcpy(text, "");
        return 0;
    }
    const int16_t ratings[RATING_COUNT] = {player->acceleration, player->endurance, player->speed, player->throwing,
                                           player->catching,     player->run,       player->block, player->tackle,
                                           player->kick,         player->presence};
    int sum = 0, weights = 0;
    for (int k = 0; k < RATING_COUNT; ++k) {
        sum += kGradeWeights[position][k] * ratings[k];
        weights += kGradeWeights[position][k];
    }
    int grade = weights ? std::clamp(sum / weights, 0, 100) : 0;
    if (text)
        for (const GradeWord& word : kGradeWords)
            if (grade >= word.from) {
                std::strcpy(text, word.text);
                break;
            }
    return grade;
}
