// Situation evaluation shared by the offensive and defensive calls and the
// learning step: the yardage score, panic, the field-goal test, the random
// draw, formation signatures and the learned values.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "coachint.h"
#include "plat/crt.h"

namespace ombrek {

void Trace(const char* format, ...)
{
    // Long enough for the longest line with a 63-character play name.
    char line[256];
    va_list args;
    va_start(args, format);
    // Lines longer than the buffer are cut at 255 characters and still end in a terminator.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OutputDebugString(line);
}

PlayBlock::PlayBlock(PBK_REF* pbk, PLAYLIST* entry) : play_(nullptr), bytes_(0)
{
    if (!pbk || !entry) return;
    play_ = RetrievePlay(pbk, entry);
    // The block's size comes from its handle, so the formation walk can be bounded by memory that
    // really exists.
    if (play_) bytes_ = GlobalSize(GlobalHandle(play_));
}

PlayBlock::~PlayBlock()
{
    if (!play_) return;
    HGLOBAL h = GlobalHandle(play_);
    GlobalUnlock(h);
    GlobalFree(h);
}

int Candidates(const t_coach& coach, int ranked)
{
    // With intelligence 5 and flexibility 5, (10 - 5 + 5) / 2 = 5 candidates. With intelligence 10
    // and flexibility 1, the result is 0.
    int n = (10 - coach.bIntelligence + coach.bFlexibility) / 2;
    return std::clamp(n, 0, std::max(ranked, 0));
}

int8_t ScoreGoal(int8_t diff)
{
    // Aiming short is punished twice over: -10 gives -20. Overshooting lowers the score from 10:
    // +4 gives 8, and +30 gives -5. A result of -256 is held at -128.
    return SaturateByte(diff < 0 ? 2 * diff : 10 - diff / 2);
}

int GetMinutesLevel(uint8_t minutes)
{
    // Minutes left map to levels 1 to 7: 15 or more gives 1, 10–14 gives 2, 7–9 gives 3, 5–6 gives
    // 4, 3–4 gives 5, 2 gives 6, and 0–1 gives 7.
    static constexpr uint8_t kThresholds[] = {15, 10, 7, 5, 3, 2, 0};
    int level = 1;
    for (uint8_t t : kThresholds) {
        if (minutes >= t) break;
        ++level;
    }
    return level;
}

int GetDiffLevel(int margin)
{
    // Margin size maps to levels 1 to 7: 1–3 gives 1, 4–8 gives 2, 9–11 gives 3, 12–16 gives 4,
    // 17–19 gives 5, 20–24 gives 6, and more gives 7. A positive margin (leading) makes the level
    // negative, so -10 gives 3 and +10 gives -3.
    static constexpr int kThresholds[] = {3, 8, 11, 16, 19, 24};
    int size = std::abs(margin);
    int level = 1;
    for (int t : kThresholds) {
        if (t >= size) break;
        ++level;
    }
    return margin > 0 ? -level : level;
}

int GetScoreDiff(const _REFEREE* ref)
{
    return ref->nPossession ? ref->nScore[1] - ref->nScore[0] : ref->nScore[0] - ref->nScore[1];
}

int GetPanicLevel(const _REFEREE* ref, int goal)
{
    // Overtime periods wrap to large values and count as early in the game.
    auto minutes = static_cast<uint8_t>((4 - ref->nQuarter) * 15 + ref->nMinutes);
    auto margin = static_cast<int8_t>(GetScoreDiff(ref));
    if (minutes > 30 || margin == 0) return 0;
    // Trailing by 10 with 3 minutes left gives 3 * 5 = 15. Leading by the same gives -15.
    int panic = GetDiffLevel(margin) * GetMinutesLevel(minutes);
    // Negative panic may lower the goal only to 1. With goal 3 and panic -15, panic becomes -2.
    if (panic + goal < 0) panic = 1 - goal;
    return std::min(panic, 20);
}

int IsFieldGoalPossible(const _REFEREE* ref, int /*panic*/, uint32_t zones, uint32_t bit)
{
    int margin = GetScoreDiff(ref);
    // On fourth down, a team trailing by at most 3, tied or ahead may kick when the ball's zone
    // bit is in the play's zones.
    if (ref->nDown == 4 && margin >= -3 && (zones & bit)) return 1;
    // The last half minute: any down, from midfield on, when a kick ties or wins.
    if (ref->nQuarter == 4 && ref->nMinutes == 0 && ref->nSeconds <= 30 && margin >= -3 && margin <= 0 &&
        bit <= 0x300)
        return 1;
    return 0;
}

int dnRandom(int n)
{
    if (n == 0) return 0;
    // A zero range returns 0 rather than dividing by it.
    return plat_rand() % n;
}

bool MakeFormation(const t_playdef* play, size_t bytes, Signature& out)
{
    // The signature is zeroed first, so a failed read leaves no stale bytes.
    out.fill(0);
    if (!play || bytes < sizeof(t_playdef)) return false;
    // The head's own size claim may lie; never walk past the block.
    size_t end =
        std::min(bytes, sizeof(t_playdef) + static_cast<size_t>(std::max<int16_t>(play->nPlaySize, 0)));
    const auto* base = reinterpret_cast<const uint8_t*>(play);
    size_t at = sizeof(t_playdef);
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        if (at + sizeof(PLAYER_CONTROL_TAG) > end) return false;
        PLAYER_CONTROL_TAG pc;
        std::memcpy(&pc, base + at, sizeof pc);
        if (pc.numcommands < 0) return false;
        // Only the first 8 bytes of each player's control tag enter the signature; the commands
        // after it are stepped over.
        std::memcpy(out.data() + 8 * i, base + at, 8);
        at += sizeof(PLAYER_CONTROL_TAG) + sizeof(PLAYER_COMMAND_TAG) * static_cast<size_t>(pc.numcommands);
    }
    // The last player's commands must also lie inside the bound.
    return at <= end;
}

HGLOBAL GetFormations(PBK_REF* pbk, int list, int16_t* count)
{
    std::vector<Signature> table;
    int plays = pbk && pbk->plList[list] ? std::clamp(pbk->nPlays[list], 0, int{INT16_MAX}) : 0;
    for (int i = 0; i < plays; ++i) {
        PlayBlock play(pbk, &pbk->plList[list][i]);
        Signature sig;
        // A play that cannot be read has no formation; lookups for it find none.
        if (!play || !MakeFormation(play.get(), play.bytes(), sig)) continue;
        // The linear search drops duplicates and keeps the order of first appearance.
        if (std::find(table.begin(), table.end(), sig) == table.end()) table.push_back(sig);
    }
    // A block is never empty, so a list without plays still has a table.
    HGLOBAL h = GlobalAlloc(GHND, std::max<size_t>(1, table.size() * COACH_SIGNATURE_SIZE));
    if (!h) return nullptr;
    if (!table.empty()) {
        Locked<uint8_t> p(h);
        if (!p) {
            GlobalFree(h);
            return nullptr;
        }
        for (size_t i = 0; i < table.size(); ++i)
            std::memcpy(p.get() + i * COACH_SIGNATURE_SIZE, table[i].data(), COACH_SIGNATURE_SIZE);
    }
    *count = static_cast<int16_t>(table.size());
    return h;
}

int FindFormation(const t_game_coach* gc, int side, int defence, const Signature& sig)
{
    // The whole side value is compared here, not only its low byte as IsHome does.
    bool home = side == COACH_HOME;
    HGLOBAL h = home ? (defence ? gc->hHomeDefForms : gc->hHomeOffForms)
                     : (defence ? gc->hVisitingDefForms : gc->hVisitingOffForms);
    int count = home ? (defence ? gc->nNumHomeDefForms : gc->nNumHomeOffForms)
                     : (defence ? gc->nNumVisitingDefForms : gc->nNumVisitingOffForms);
    Locked<uint8_t> table(h);
    if (!table) return -1;
    // The count is cut to the entries the block can really hold.
    count = std::min<int>(count, static_cast<int>(table.bytes() / COACH_SIGNATURE_SIZE));
    for (int i = 0; i < count; ++i)
        if (std::memcmp(table.get() + i * COACH_SIGNATURE_SIZE, sig.data(), COACH_SIGNATURE_SIZE) == 0)
            return i;
    return -1;
}

int GetFormationNum(const t_game_coach* gc, int side, int defence, PLAYLIST* entry)
{
    PlayBlock play(side == COACH_HOME ? gc->pbkHome : gc->pbkVisiting, entry);
    Signature sig;
    if (!play || !MakeFormation(play.get(), play.bytes(), sig)) return -1;
    return FindFormation(gc, side, defence, sig);
}

namespace {
struct Matrix {
    HGLOBAL h;
    int rows;
    int columns;
};

// Rows are the side's own plays of the given kind. Columns are the opposing side's formations of
// the other kind.
Matrix MatrixOf(const t_game_coach* gc, bool home, bool defence)
{
    if (home)
        return defence ? Matrix{gc->hHomeDefAI, gc->nNumHomeDefPlays, gc->nNumVisitingOffForms}
                       : Matrix{gc->hHomeOffAI, gc->nNumHomeOffPlays, gc->nNumVisitingDefForms};
    return defence ? Matrix{gc->hVisitingDefAI, gc->nNumVisitingDefPlays, gc->nNumHomeOffForms}
                   : Matrix{gc->hVisitingOffAI, gc->nNumVisitingOffPlays, gc->nNumHomeDefForms};
}
}  // namespace

int8_t GetAIVal(const t_game_coach* gc, int side, int defence, int row, int column)
{
    Matrix m = MatrixOf(gc, IsHome(side), (defence & 0xFF) != 0);
    // A play or formation outside the matrix reads as a neutral 0.
    if (row < 0 || row >= m.rows || column < 0 || column >= m.columns) return 0;
    Locked<int8_t> cells(m.h);
    // Row-major layout: row 2, column 3 in a 5-column matrix is byte 13.
    size_t at = static_cast<size_t>(row) * m.columns + column;
    if (!cells || at >= cells.bytes()) return 0;
    return cells.get()[at];
}

int ScoreDiff(int expected, int actual, int defence)
{
    int miss = std::abs(actual - expected);
    // Misses beyond 25 yards count as the largest level.
    int level = 0;
    while (level < 5 && level * level < miss) ++level;
    // The level is positive for the defence and negative for the offence.
    return defence ? level : -level;
}

}  // namespace ombrek
