// The coach's shared evaluation routines and helpers, used by the calling,
// statistics and set-up modules (and by the library's own tests).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ombrek.h"
#include "plat/kernel.h"

#define OMBREK_INTERNAL __attribute__((visibility("default")))

namespace ombrek {

using Signature = std::array<uint8_t, COACH_SIGNATURE_SIZE>;

// A global block locked for the life of the object.
template <class T>
class Locked {
   public:
    explicit Locked(HGLOBAL h) : h_(h), p_(h ? static_cast<T*>(GlobalLock(h)) : nullptr) {}
    ~Locked()
    {
        if (p_) GlobalUnlock(h_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    explicit operator bool() const { return p_ != nullptr; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    size_t bytes() const { return p_ ? GlobalSize(h_) : 0; }

   private:
    HGLOBAL h_;
    T* p_;
};

// A play block fetched from a playbook; unlocked and freed on scope exit.
class PlayBlock {
   public:
    PlayBlock(PBK_REF* pbk, PLAYLIST* entry);
    ~PlayBlock();
    PlayBlock(const PlayBlock&) = delete;
    PlayBlock& operator=(const PlayBlock&) = delete;
    explicit operator bool() const { return play_ != nullptr; }
    const t_playdef* get() const { return play_; }
    const t_playdef* operator->() const { return play_; }
    size_t bytes() const { return bytes_; }

   private:
    t_playdef* play_;
    size_t bytes_;
};

inline bool IsHome(int side)
{
    return (side & 0xFF) == COACH_HOME;
}

// The ball's field zone: bit 19 - position / 5, the shift taken modulo 32.
inline uint32_t ZoneBit(int ballPosition)
{
    return 1u << ((19 - ballPosition / 5) & 31);
}

// The play's preference byte for the down; down 0 (kickoffs and tries) reads
// the fourth-down byte.
inline int WeightForDown(uint32_t weight, uint8_t down)
{
    return (weight >> (((4 - down) * 8) & 31)) & 0xFF;
}

// A yardage difference or score term held in a signed byte: values beyond
// its range stay at its ends instead of wrapping to the other sign.
inline int8_t SaturateByte(int v)
{
    return static_cast<int8_t>(v < -128 ? -128 : v > 127 ? 127 : v);
}

// The yards a play aims at, a signed byte.
inline int AimedYards(const t_playdef& d)
{
    return static_cast<int8_t>(d.dwGoalYardage & 0xFF);
}

// How many of the best-ranked plays a coach draws from, never more than were
// ranked and never negative, whatever bytes its personality file held.
OMBREK_INTERNAL int Candidates(const t_coach& coach, int ranked);

OMBREK_INTERNAL int8_t ScoreGoal(int8_t diff);
OMBREK_INTERNAL int GetMinutesLevel(uint8_t minutes);
OMBREK_INTERNAL int GetDiffLevel(int margin);
OMBREK_INTERNAL int GetScoreDiff(const _REFEREE* ref);
OMBREK_INTERNAL int GetPanicLevel(const _REFEREE* ref, int goal);
OMBREK_INTERNAL int IsFieldGoalPossible(const _REFEREE* ref, int panic, uint32_t zones, uint32_t bit);
OMBREK_INTERNAL int dnRandom(int n);

// The formation signature of a play block of `bytes` bytes; false when the
// block is too short for its eleven player records.
OMBREK_INTERNAL bool MakeFormation(const t_playdef* play, size_t bytes, Signature& out);

// The distinct signatures of one play list (0 offence, 1 defence) in order of
// first appearance, as a new global block; NULL when memory fails.
OMBREK_INTERNAL HGLOBAL GetFormations(PBK_REF* pbk, int list, int16_t* count);

// Index of a signature in one of the coach's formation tables, or -1.
OMBREK_INTERNAL int FindFormation(const t_game_coach* gc, int side, int defence, const Signature& sig);

// Index of the entry's play formation in the side's offensive (defence 0) or
// defensive table; -1 when the play cannot be fetched or matches no entry.
OMBREK_INTERNAL int GetFormationNum(const t_game_coach* gc, int side, int defence, PLAYLIST* entry);

// The learned value of a play against a formation; 0 outside the matrix.
OMBREK_INTERNAL int8_t GetAIVal(const t_game_coach* gc, int side, int defence, int row, int column);

OMBREK_INTERNAL int ScoreDiff(int expected, int actual, int defence);

// The ranking of the last call of one kind, kept for its audible.
struct Ranking {
    std::vector<int> play;  // play indices, best first after the sort
    std::vector<int> val;   // values by play index
    HGLOBAL owner = nullptr;
    int side = -1;
    int count = 0;
};

// The offensive and the defensive ranking, process-wide: both sides' calls of
// one kind share one.
Ranking& OffenseRanking();
Ranking& DefenseRanking();

// Drops the rankings a coach made, so that a later coach never reads them.
void ForgetRankings(HGLOBAL owner);

// Ranks plays[0..count) by value, best first; plays of equal value keep
// their list order.
void SortRanking(Ranking& r);

// Draws among the first n of the ranking until a play is accepted: the best
// one, or one worth at least two thirds of it. `refuse` may rule plays out
// (the offence's punt rule); when every candidate is ruled out, the
// best-ranked play that is not ruled out is taken, so the draw always ends.
int DrawPlay(const Ranking& r, int n, const PLAYLIST* list, bool dontPunt);

// Empties a ranking for `count` plays of the given coach and side, each play
// still at its own index.
void StartRanking(Ranking& r, int count, HGLOBAL owner, bool home);

// Sorts a filled ranking, notes its three best plays in the advice, lists the
// coach's candidates for the debugger and draws the called play from them.
int CallFromRanking(Ranking& r, const t_coach& coach, const PLAYLIST* list, bool dontPunt,
                    _ADVICE_DATA& advice);

// The audible of one kind (0 offence, 1 defence): the last called play, or,
// when the learned value of it against the opponent's formation is poor, the
// first of the side's ranked plays that fares better.
int CallAudible(HGLOBAL hCoach, int nSide, int defence, PLAYLIST* pOppEntry);

// Formats one line for the debugger.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ombrek
