/*
 * Builds the fixtures the coach tests share: raw play blocks, in-memory and on-disk playbooks,
 * personality records, referee situations and temporary files. PlayBytes lays out a play head
 * followed by eleven player tags, each tag followed by its commands. FilePlaybook saves those
 * blocks through the playbook library into a playbook file in its own temporary directory, and
 * deletes both when destroyed. The helpers that touch the coach lock its handle for every read or
 * write.
 */
#include "fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "plat/headless.h"

namespace coachtest {

namespace {
// Position groups of the eleven players: C, G, G, OT, OT, TE, QB, HB, FB, WR, WR.
constexpr int16_t kGroups[PBK_PLAYERS] = {0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 7};

// mkdtemp replaces the six X characters in place. An empty string signals failure.
std::string MakeTempDir(const char* prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    const char* made = mkdtemp(pattern.data());
    return made ? made : "";
}
}  // namespace

// Starts from a zeroed head and copies the name with its last byte kept zero. nPlaySize stays 0
// for PlayBytes to fill in.
t_playdef Head(const PlaySpec& playSpec)
{
    t_playdef d{};
    d.nStructSize = sizeof(t_playdef);
    std::strncpy(d.szPlayName, playSpec.name.c_str(), sizeof d.szPlayName - 1);
    d.dwGoalYardage = playSpec.aim;
    d.dwWeight = playSpec.weight;
    d.dwFieldPosition = playSpec.zones;
    d.bPlayType = playSpec.type;
    d.bHashMarks = playSpec.hash;
    return d;
}

std::vector<uint8_t> PlayBytes(const PlaySpec& playSpec)
{
    std::vector<uint8_t> body;
    // Ordinals count per original group, so swapped groups keep their ordinals. Start x is (i − 5)
    // × 60 + formation × 6; for example, player 0 in formation 1 starts at -294.
    int ordinals[16] = {};
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        int16_t group = kGroups[i];
        if (playSpec.swapGroups && i < 2) group = kGroups[1 - i];
        PLAYER_CONTROL_TAG pc{group, static_cast<int16_t>(++ordinals[kGroups[i]]),
                              static_cast<int16_t>((i - 5) * 60 + playSpec.formation * 6),
                              static_cast<int16_t>(-36 - (i % 3) * 12), static_cast<int16_t>(playSpec.commands)};
        auto* p = reinterpret_cast<const uint8_t*>(&pc);
        body.insert(body.end(), p, p + sizeof pc);
        for (int c = 0; c < playSpec.commands; ++c) {
            // The route depends on the play's name, never on its formation.
            PLAYER_COMMAND_TAG cmd{
                0, 0, static_cast<int16_t>(playSpec.name.size() * 10 + c), static_cast<int16_t>(100 + i), 0, 0};
            auto* q = reinterpret_cast<const uint8_t*>(&cmd);
            body.insert(body.end(), q, q + sizeof cmd);
        }
    }
    t_playdef head = Head(playSpec);
    head.nPlaySize = static_cast<int16_t>(body.size());
    std::vector<uint8_t> bytes(sizeof head + body.size());
    std::memcpy(bytes.data(), &head, sizeof head);
    std::copy(body.begin(), body.end(), bytes.begin() + sizeof head);
    return bytes;
}

void MemoryPlaybook::Add(int side, const PlaySpec& playSpec)
{
    PLAYLIST entry{};
    // The directory index counts entries across both sides, so no two entries share one. Only
    // heads are stored, with no body.
    entry.nDirIndex = static_cast<int32_t>(lists[0].size() + lists[1].size());
    entry.playDef = Head(playSpec);
    lists[side].push_back(entry);
}

// Pointers are refreshed on every call because push_back may have moved a vector. An empty side
// gets null.
PBK_REF* MemoryPlaybook::Ref()
{
    for (int side = 0; side < 2; ++side) {
        ref.plList[side] = lists[side].empty() ? nullptr : lists[side].data();
        ref.nPlays[side] = static_cast<int32_t>(lists[side].size());
    }
    return &ref;
}

FilePlaybook::FilePlaybook() : dir(MakeTempDir("ombrek_pbk"))
{
    ref = NewPlaybook((dir + "/test.pbk").c_str(), "Test");
    EXPECT_NE(ref, nullptr);
}

FilePlaybook::~FilePlaybook()
{
    if (ref) ClosePlaybook(ref);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

int FilePlaybook::Add(int side, const PlaySpec& playSpec)
{
    std::vector<uint8_t> bytes = PlayBytes(playSpec);
    int index = SavePlay(ref, nullptr, side, reinterpret_cast<t_playdef*>(bytes.data()));
    EXPECT_GE(index, 0) << playSpec.name;
    return index;
}

// Passing the existing directory index makes SavePlay write over that play rather than add a new
// one.
int FilePlaybook::Replace(int side, int index, const PlaySpec& playSpec)
{
    std::vector<uint8_t> bytes = PlayBytes(playSpec);
    int32_t dirIndex = ref->plList[side][index].nDirIndex;
    return SavePlay(ref, &dirIndex, side, reinterpret_cast<t_playdef*>(bytes.data()));
}

TempDir::TempDir() : path(MakeTempDir("ombrek_cpf")) {}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void WriteFileBytes(const std::string& path, const void* data, size_t size)
{
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    // A zero size writes nothing and leaves an empty file.
    if (size) _lwrite(f, static_cast<LPCSTR>(data), static_cast<UINT>(size));
    _lclose(f);
}

t_coach Personality(uint8_t all)
{
    t_coach c{};
    std::strcpy(c.szName, "Coach");
    // Every byte from bIntelligence to the end of the record gets the same value.
    std::memset(&c.bIntelligence, all, sizeof c - offsetof(t_coach, bIntelligence));
    return c;
}

void SetCoach(HGLOBAL coach, int side, const t_coach& personality)
{
    ombrek::Locked<t_game_coach> gc(coach);
    ASSERT_TRUE(gc);
    ombrek::Locked<t_coach> p(ombrek::IsHome(side) ? gc->hHomeCoach : gc->hVisitingCoach);
    ASSERT_TRUE(p);
    *p = personality;
}

t_game_coach ReadCoach(HGLOBAL coach)
{
    ombrek::Locked<t_game_coach> gc(coach);
    // Returns a copy of the record, or a zeroed one if the handle cannot be locked.
    return gc ? *gc : t_game_coach{};
}

// First quarter with 15 minutes left, hash position 2, scrimmage context.
_REFEREE Situation(int down, int toGo, int ballPosition)
{
    _REFEREE r{};
    r.nQuarter = 1;
    r.nMinutes = 15;
    r.nDown = down;
    r.nYardsToGo = toGo;
    r.nBallPosition = ballPosition;
    r.nHashPosition = 2;
    r.nPlayContext = PLAYCONTEXT_SCRIMMAGE;
    return r;
}

std::string Debug()
{
    return Headless::DebugText();
}

}  // namespace coachtest
