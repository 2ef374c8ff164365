// Coach fixtures: plays built in the test, playbooks held in memory (for the
// calls, which read only the list heads) or written through the playbook
// library (for formations and learning), coaches and rules states.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "coachint.h"
#include "ombrek.h"
#include "zorbel.h"

namespace coachtest {

constexpr uint32_t kAllZones = 0xFFFFFFFFu;

// The sides as the coach's calls number them.
constexpr int kHome = 1;
constexpr int kVisiting = 0;

struct PlaySpec {
    std::string name;
    uint8_t type = 1;     // 1 run, 2 pass, 8 kick
    uint8_t aim = 5;      // low byte of dwGoalYardage
    uint32_t weight = 0;  // one byte per down, first down highest
    uint32_t zones = kAllZones;
    uint8_t hash = 0x2;
    int formation = 0;        // start points of the eleven players
    int commands = 1;         // commands per player: the same formation either way
    bool swapGroups = false;  // the first two players trade position groups
};

// Weights for downs 1-4 packed as a play head holds them.
constexpr uint32_t Weights(uint8_t first, uint8_t second, uint8_t third, uint8_t fourth)
{
    return (uint32_t{first} << 24) | (uint32_t{second} << 16) | (uint32_t{third} << 8) | fourth;
}

t_playdef Head(const PlaySpec& playSpec);

// A whole play block: head and eleven player records.
std::vector<uint8_t> PlayBytes(const PlaySpec& playSpec);

// A playbook handle over lists held by the test; it has no file, so plays
// cannot be fetched from it and it has no formations.
struct MemoryPlaybook {
    std::vector<PLAYLIST> lists[2];
    PBK_REF ref{};

    void Add(int side, const PlaySpec& playSpec);
    PBK_REF* Ref();
};

// A playbook written to a temporary file through the playbook library.
struct FilePlaybook {
    FilePlaybook();
    ~FilePlaybook();
    FilePlaybook(const FilePlaybook&) = delete;
    FilePlaybook& operator=(const FilePlaybook&) = delete;

    int Add(int side, const PlaySpec& playSpec);  // the play's list index
    int Replace(int side, int index, const PlaySpec& playSpec);
    PBK_REF* Ref() const { return ref; }

    std::string dir;
    PBK_REF* ref = nullptr;
};

// A temporary directory for personality files.
struct TempDir {
    TempDir();
    ~TempDir();
    std::string File(const char* name) const { return path + "/" + name; }
    std::string path;
};

void WriteFileBytes(const std::string& path, const void* data, size_t size);

t_coach Personality(uint8_t all);

// Copies a personality into a coach side's record.
void SetCoach(HGLOBAL coach, int side, const t_coach& personality);

// A copy of one block of the coach, read through the handle.
template <class T>
T ReadBlock(HGLOBAL coach, HGLOBAL t_game_coach::*field, size_t index = 0)
{
    ombrek::Locked<t_game_coach> gc(coach);
    ombrek::Locked<T> block(gc.get()->*field);
    return block.get()[index];
}

t_game_coach ReadCoach(HGLOBAL coach);

// First quarter, 15 minutes left, no score, scrimmage, middle hash.
_REFEREE Situation(int down, int toGo, int ballPosition);

// Debugger text written since the last clear.
std::string Debug();

}  // namespace coachtest
