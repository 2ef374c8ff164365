// Creating and ending the coach of one game, and the library's entry point.
#include <algorithm>

#include "coachint.h"
#include "plat/crt.h"

using namespace ombrek;

namespace {

// Returns 0 when the list pointer is null, whatever nPlays says. Otherwise nPlays is clamped into
// 0..32767 so it fits the coach's int16_t counters: a negative count gives 0 and 40000 gives
// 32767.
int16_t PlayCount(const PBK_REF* pbk, int list)
{
    if (!pbk->plList[list]) return 0;
    return static_cast<int16_t>(std::clamp(pbk->nPlays[list], 0, int{INT16_MAX}));
}

// Blocks are never empty: a side without plays gets a 1-byte matrix.
HGLOBAL AllocZeroed(size_t bytes)
{
    // The minimum of one byte keeps a zero-cell matrix, such as 0 plays against 3 formations, from
    // coming back as a null handle, which the completeness check in InitGameCoach would take for a
    // failed allocation.
    return GlobalAlloc(GHND, std::max<size_t>(bytes, 1));
}

// Every block the coach owns; the playbooks are borrowed.
constexpr HGLOBAL t_game_coach::*kOwnedBlocks[] = {
    &t_game_coach::hHomeTeam,         &t_game_coach::hVisitingTeam,  &t_game_coach::hHomeStat,
    &t_game_coach::hVisitingStat,     &t_game_coach::hHomeCoach,     &t_game_coach::hVisitingCoach,
    &t_game_coach::hHomeOffForms,     &t_game_coach::hHomeDefForms,  &t_game_coach::hVisitingOffForms,
    &t_game_coach::hVisitingDefForms, &t_game_coach::hHomeOffAI,     &t_game_coach::hHomeDefAI,
    &t_game_coach::hVisitingOffAI,    &t_game_coach::hVisitingDefAI, &t_game_coach::hOffAdvice,
    &t_game_coach::hDefAdvice,
};

}  // namespace

// Seeds the C runtime generator from the current time and always reports success; the instance,
// reason and reserved arguments are not read.
extern "C" BOOL OmbrekEntry(HINSTANCE, DWORD, LPVOID)
{
    plat_srand(static_cast<unsigned>(plat_time(nullptr)));
    return TRUE;
}

// Tears down a coach, including one that InitGameCoach left half built. Only non-null owned
// handles are freed, and the playbooks are left to their owner. ForgetRankings then clears any
// shared ranking that names this handle, so a later coach given the same handle value cannot pass
// CallAudible's owner check with stale data.
extern "C" void ShutdownGameCoach(HGLOBAL hCoach)
{
    if (!hCoach) return;
    if (auto* gc = static_cast<t_game_coach*>(GlobalLock(hCoach))) {
        for (auto block : kOwnedBlocks)
            if (gc->*block) GlobalFree(gc->*block);
        GlobalUnlock(hCoach);
    }
    ForgetRankings(hCoach);
    GlobalFree(hCoach);
}

extern "C" HGLOBAL InitGameCoach(PBK_REF* pbkHome, PBK_REF* pbkVisiting)
{
    if (!pbkHome || !pbkVisiting) return nullptr;
    // GHND zero-fills the block, so every handle field starts null. This is what lets
    // ShutdownGameCoach free only the blocks that were actually allocated.
    HGLOBAL hCoach = GlobalAlloc(GHND, sizeof(t_game_coach));
    if (!hCoach) return nullptr;
    bool complete = false;
    {
        // The lock lives only inside this scope, so the block is unlocked again before
        // ShutdownGameCoach locks and frees it on failure.
        Locked<t_game_coach> gc(hCoach);
        if (gc) {
            gc->hHomeTeam = AllocZeroed(COACH_PLAYERS * sizeof(t_player_stat));
            gc->hVisitingTeam = AllocZeroed(COACH_PLAYERS * sizeof(t_player_stat));
            gc->hHomeStat = AllocZeroed(sizeof(t_team_stat));
            gc->hVisitingStat = AllocZeroed(sizeof(t_team_stat));
            gc->hHomeCoach = AllocZeroed(sizeof(t_coach));
            gc->hVisitingCoach = AllocZeroed(sizeof(t_coach));

            gc->pbkHome = pbkHome;
            gc->pbkVisiting = pbkVisiting;
            // List 0 of a playbook is the offensive list and list 1 the defensive one.
            gc->nNumHomeOffPlays = PlayCount(pbkHome, 0);
            gc->nNumHomeDefPlays = PlayCount(pbkHome, 1);
            gc->nNumVisitingOffPlays = PlayCount(pbkVisiting, 0);
            gc->nNumVisitingDefPlays = PlayCount(pbkVisiting, 1);

            // GetFormations returns the formation block and writes its count through the pointer.
            // These counts become the column counts of the matrices below.
            gc->hHomeOffForms = GetFormations(pbkHome, 0, &gc->nNumHomeOffForms);
            gc->hHomeDefForms = GetFormations(pbkHome, 1, &gc->nNumHomeDefForms);
            gc->hVisitingOffForms = GetFormations(pbkVisiting, 0, &gc->nNumVisitingOffForms);
            gc->hVisitingDefForms = GetFormations(pbkVisiting, 1, &gc->nNumVisitingDefForms);

            // Each learned matrix has one row per play of a side and one column per formation of
            // the opponent's opposite kind, one byte per cell. The product is taken in size_t, so
            // 300 plays times 200 formations gives 60000 instead of overflowing int16_t.
            auto cells = [](int16_t rows, int16_t columns) { return static_cast<size_t>(rows) * columns; };
            gc->hHomeOffAI = AllocZeroed(cells(gc->nNumHomeOffPlays, gc->nNumVisitingDefForms));
            gc->hHomeDefAI = AllocZeroed(cells(gc->nNumHomeDefPlays, gc->nNumVisitingOffForms));
            gc->hVisitingOffAI = AllocZeroed(cells(gc->nNumVisitingOffPlays, gc->nNumHomeDefForms));
            gc->hVisitingDefAI = AllocZeroed(cells(gc->nNumVisitingDefPlays, gc->nNumHomeOffForms));

            gc->hOffAdvice = AllocZeroed(sizeof(_ADVICE_DATA));
            gc->hDefAdvice = AllocZeroed(sizeof(_ADVICE_DATA));

            // The coach is complete only if every owned block, including the four formation
            // handles, is non-null.
            complete = std::all_of(std::begin(kOwnedBlocks), std::end(kOwnedBlocks),
                                   [&](auto block) { return gc.get()->*block != nullptr; });
        }
    }
    if (!complete) {
        ShutdownGameCoach(hCoach);
        return nullptr;
    }
    return hCoach;
}
