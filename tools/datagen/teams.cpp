// The 32 team data files, written through holmtar: a 73-player roster with
// one player for every depth slot, and the seven chunks.
#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "datagen.h"
#include "holmtar.h"
#include "seeded.h"
#include "teamdata.h"
#include "teampics.h"
#include "teamtable.h"

namespace {

using namespace datagen;

// Starter means of the ten ratings by position, 8 lower for each step down
// the depth chart.
struct Profile {
    // The ten means in the order MakeRoster's pointer table reads them: acceleration, endurance,
    // speed, throwing, catching, run, block, tackle, kick, presence; reordering either side swaps
    // ratings between fields.
    int ratings[10];  // acceleration .. presence
    // Inches; both bounds go straight to rng.Between for each player.
    int heightLo, heightHi;
    // Pounds; MakeRoster divides both bounds by 5 and scales the draw back up, so every weight is
    // a multiple of 5.
    int weightLo, weightHi;
};
// Indexed by position number in the order of the trailing labels; MakeRoster takes 8 off each mean
// per depth step and adds the team offset and noise.
constexpr Profile kProfiles[NUM_POSITIONS] = {
    {{50, 70, 45, 10, 25, 30, 75, 40, 5, 65}, 74, 77, 285, 310},  // C
    {{50, 70, 45, 10, 25, 30, 75, 40, 5, 65}, 74, 77, 290, 320},  // G
    {{50, 70, 45, 10, 25, 30, 75, 40, 5, 65}, 76, 80, 295, 325},  // OT
    {{60, 70, 60, 15, 65, 55, 65, 40, 5, 65}, 75, 78, 235, 260},  // TE
    {{65, 65, 60, 78, 40, 55, 20, 20, 20, 75}, 73, 77, 200, 230}, // QB
    {{78, 70, 76, 25, 55, 76, 40, 25, 5, 65}, 68, 72, 190, 215},  // HB
    {{65, 75, 60, 15, 50, 65, 65, 35, 5, 65}, 70, 73, 220, 245},  // FB
    {{78, 65, 80, 15, 75, 60, 25, 15, 5, 65}, 69, 75, 175, 205},  // WR
    {{40, 50, 45, 15, 20, 20, 10, 15, 80, 65}, 68, 73, 170, 200}, // K
    {{40, 50, 45, 30, 30, 25, 10, 15, 75, 65}, 70, 75, 185, 215}, // P
    {{55, 65, 50, 5, 15, 20, 30, 75, 5, 65}, 74, 78, 285, 320},   // DT
    {{65, 65, 62, 5, 20, 25, 30, 75, 5, 65}, 75, 79, 250, 280},   // DE
    {{68, 70, 66, 5, 40, 35, 30, 76, 5, 70}, 72, 76, 225, 250},   // LB
    {{80, 65, 80, 5, 60, 45, 15, 60, 5, 68}, 68, 73, 175, 200},   // CB
    {{74, 65, 74, 5, 58, 45, 20, 68, 5, 70}, 70, 74, 190, 215},   // S
};

// Jersey ranges each position prefers, and the order in which positions pick.
struct Range {
    // Both ends inclusive: 50..79 offers 30 numbers.
    int lo, hi;
};
// A position's ranges are tried in listed order, the second only when every number of the first is
// taken; after that comes the lowest free number.
const std::vector<Range> kNumberRanges[NUM_POSITIONS] = {
    {{50, 79}}, {{50, 79}}, {{50, 79}},           // C G OT
    {{80, 89}, {40, 49}},                         // TE
    {{1, 19}},                                    // QB
    {{20, 49}}, {{20, 49}},                       // HB FB
    {{80, 89}, {10, 19}},                         // WR
    {{1, 19}}, {{1, 19}},                         // K P
    {{90, 99}, {50, 79}}, {{90, 99}, {50, 79}},   // DT DE
    {{40, 59}, {90, 99}},                         // LB
    {{20, 49}}, {{20, 49}},                       // CB S
};
// Positions by index, that is QB, K, P, WR, TE, HB, FB, CB, S, LB, C, G, OT, DT, DE; earlier
// positions win shared ranges, so the quarterbacks take numbers in 1..19 before kickers and
// punters.
constexpr int kNumberOrder[NUM_POSITIONS] = {4, 8, 9, 7, 3, 5, 6, 13, 14, 12, 0, 1, 2, 10, 11};

// Drawn by rng.Between(0, 63) together with one of 26 initials, giving 1664 name combinations for
// the 73 players of a team.
constexpr const char* kSurnames[64] = {
    "Abrenny",  "Balcott",  "Brevik",   "Carraway", "Dallin",   "Dorsem",   "Elwick",   "Farrand",
    "Galloran", "Greaves",  "Halvorn",  "Hesket",   "Ingram",   "Jessop",   "Kellerby", "Korrin",
    "Lattimer", "Lowdry",   "Marlowe",  "Merrick",  "Nashby",   "Norwell",  "Oakden",   "Orsini",
    "Pellow",   "Prewitt",  "Quarles",  "Radcliff", "Rennard",  "Sallis",   "Selwood",  "Stroud",
    "Tallow",   "Tennick",  "Ulvers",   "Vance",    "Verlaine", "Waddell",  "Wexley",   "Yarrow",
    "Zelinski", "Ambrose",  "Bixby",    "Colter",   "Dunmore",  "Eskridge", "Fenwick",  "Garside",
    "Holloway", "Ivers",    "Jarrell",  "Kimbrough", "Lindqvist", "Mabry",  "Nettles",  "Orwin",
    "Pendry",   "Quill",    "Rusk",     "Strand",   "Thibodeau", "Upshaw",  "Vickery",  "Whitlock",
};

// Team-wide shift added to every rating: key 0 gets +4, other keys -6..6, e.g. key 1 gives 37 % 13
// - 6 = 5 and key 13 gives 0 - 6 = -6.
int TeamOffset(int key)
{
    return key == 0 ? 4 : (key * 37) % 13 - 6;
}

// Numbers for the 73 slots: positions pick in a fixed order, each player the
// first free number of his position's ranges (starting at a point that
// depends on the team), else the lowest free number.
std::array<int, DEPTH_SLOTS> AssignNumbers(int key)
{
    std::array<int, DEPTH_SLOTS> numbers{};
    // Indexed by jersey number; 0 is never chosen, so pick == 0 means nothing found yet.
    bool used[100] = {};
    for (int position : kNumberOrder) {
        // Each position numbers all its depth slots, starter first, before the next position in
        // kNumberOrder picks.
        for (int d = 0; d < DepthGroupSize(position); ++d) {
            int pick = 0;
            for (const Range& r : kNumberRanges[position]) {
                int len = r.hi - r.lo + 1;
                for (int i = 0; i < len && !pick; ++i) {
                    // The scan starts key % len into the range and wraps: for key 5 in 1..19 it
                    // tries 6, 7, ... 19, then 1..5.
                    int n = r.lo + (key % len + i) % len;
                    if (!used[n]) pick = n;
                }
                if (pick) break;
            }
            // Fallback once every preferred range is full; with 73 players and 99 numbers a free
            // one always remains.
            for (int n = 1; n <= 99 && !pick; ++n)
                if (!used[n]) pick = n;
            used[pick] = true;
            // Stored by depth slot, not by picking order, so numbers[slot] lines up with
            // DepthSlotPosition(slot).
            numbers[size_t(DepthGroupStarts[position] + d)] = pick;
        }
    }
    return numbers;
}

std::vector<RosterPlayer> MakeRoster(int key, const School& school)
{
    // Seeded from the school's file name, so a team draws the same sequence on every run; the
    // draws come in a fixed order per slot (name, year, height, weight, ten ratings), and adding
    // or moving one shifts every later value.
    Seeded rng(SeedOf(school.file));
    std::array<int, DEPTH_SLOTS> numbers = AssignNumbers(key);
    std::set<std::string> names;
    std::vector<RosterPlayer> roster;
    for (int slot = 0; slot < DEPTH_SLOTS; ++slot) {
        int position = DepthSlotPosition(slot);
        int depth = slot - DepthGroupStarts[position] + 1;
        const Profile& prof = kProfiles[position];
        RosterPlayer p{};
        std::string name;
        // Redraws both initial and surname until the name is new within this team; names can
        // repeat across teams.
        do {
            name = std::string(1, char('A' + rng.Between(0, 25))) + ". " + kSurnames[rng.Between(0, 63)];
        } while (!names.insert(name).second);
        // p is zero-initialised and at most size-1 bytes are copied, so the name stays terminated.
        std::strncpy(p.name, name.c_str(), sizeof p.name - 1);
        p.number = int16_t(numbers[size_t(slot)]);
        p.position = int16_t(position);
        p.year = int16_t(rng.Between(0, 3));
        p.height = int16_t(rng.Between(prof.heightLo, prof.heightHi));
        // Example: a WR range 175..205 becomes a draw in 35..41, so weights run 175 to 205 in
        // steps of 5.
        p.weight = int16_t(5 * rng.Between(prof.weightLo / 5, prof.weightHi / 5));
        int16_t* ratings[10] = {&p.acceleration, &p.endurance, &p.speed, &p.throwing, &p.catching,
                                &p.run,          &p.block,     &p.tackle, &p.kick,    &p.presence};
        for (int r = 0; r < 10; ++r) {
            // Example: a third-string QB (depth 3) of key 1, throwing: 78 - 16 + 5 = 67, plus
            // noise of -6..6, then clamped to 20..99.
            int v = prof.ratings[r] - 8 * (depth - 1) + TeamOffset(key) + rng.Between(-6, 6);
            *ratings[r] = int16_t(std::clamp(v, 20, 99));
        }
        roster.push_back(p);
    }
    return roster;
}

// Moveable, zero-filled global block holding a copy of size bytes; returns null when allocation
// fails, and the caller owns and frees the block.
HGLOBAL BlockOf(const void* data, size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!h) return nullptr;
    std::memcpy(GlobalLock(h), data, size);
    GlobalUnlock(h);
    return h;
}

// The block is freed once TeamModifyResource returns, whether or not the write succeeded; a failed
// allocation reports false without writing.
bool PutChunk(HMMIO h, const char* type, const void* data, size_t size)
{
    HGLOBAL block = BlockOf(data, size);
    bool ok = block && TeamModifyResource(h, nullptr, type, block);
    if (block) GlobalFree(block);
    return ok;
}

bool WriteTeam(int key)
{
    const School& s = kSchools[key];
    std::vector<RosterPlayer> roster = MakeRoster(key, s);

    // Zeroed so each strncpy of size-1 bytes leaves a terminator and unused bytes stay zero,
    // keeping the output byte-for-byte repeatable.
    TeamTextChunk text{};
    std::strncpy(text.schoolName, s.schoolName, sizeof text.schoolName - 1);
    std::strncpy(text.shortSchoolName, s.shortName, sizeof text.shortSchoolName - 1);
    std::strncpy(text.initials, s.initials, sizeof text.initials - 1);
    std::strncpy(text.teamName, s.teamName, sizeof text.teamName - 1);
    // Filled from the full team name as well, cut to this field's size.
    std::strncpy(text.shortTeamName, s.teamName, sizeof text.shortTeamName - 1);
    // A song of 3, for instance, gives "FIGHT3.WAV".
    std::string song = "FIGHT" + std::to_string(s.song) + ".WAV";
    std::strncpy(text.fightSong, song.c_str(), sizeof text.fightSong - 1);

    StadiumChunk stadium{};
    std::string stadiumName = std::string(s.shortName) + " Stadium";
    std::string city = s.schoolName;
    // Keeps the first word: "Korvenda University" gives "Korvenda"; with no space, find returns
    // npos and the whole name stays.
    city = city.substr(0, city.find(' '));
    std::strncpy(stadium.name, stadiumName.c_str(), sizeof stadium.name - 1);
    std::strncpy(stadium.city, city.c_str(), sizeof stadium.city - 1);
    std::strncpy(stadium.state, s.state, sizeof stadium.state - 1);
    // Key 0 gives 30000, key 25 gives 30000 + 68750 = 98750, key 26 wraps to 30000 + 1500 = 31500.
    stadium.capacity = 30000 + (key * 2750) % 70000;
    stadium.climateZone = s.climateZone;
    // Surface alternates 0 and 1 by key; orientation cycles 1..4.
    stadium.surface = key % 2;
    stadium.orientation = 1 + key % 4;

    DepthChartChunk depth{};
    // Slots hold jersey numbers, unique within the team, so each maps back to exactly one player.
    for (int slot = 0; slot < DEPTH_SLOTS; ++slot) depth.slot[slot] = roster[size_t(slot)].number;

    std::vector<char> logo = PackedDib(MakeLogo(s), genlib::MasterPalette());
    std::vector<char> uniform = PackedDib(MakeUniformPicture(), UniformColours(s));
    std::vector<char> art = PackedDib(MakeNameArt(s), genlib::MasterPalette());
    const char strt[32] = {};

    std::string file = std::string(s.file) + ".TDF";
    // Created in the current directory; the test fixture switches into the target folder before
    // running the steps.
    HMMIO h = mmioOpen(file.data(), nullptr, MMIO_CREATE | MMIO_READWRITE);
    if (!h) return false;
    bool ok = true;
    // Players first, then the seven chunks in a fixed order; && stops at the first failure, so
    // nothing after it is written.
    for (const RosterPlayer& p : roster) ok = ok && TeamModifyPlayer(h, nullptr, &p);
    ok = ok && PutChunk(h, "TEXT", &text, sizeof text) && PutChunk(h, "STAD", &stadium, sizeof stadium) &&
         PutChunk(h, "DPTH", &depth, sizeof depth) && PutChunk(h, "SMLG", logo.data(), logo.size()) &&
         PutChunk(h, "UNIF", uniform.data(), uniform.size()) && PutChunk(h, "STRT", strt, sizeof strt) &&
         PutChunk(h, "IMAG", art.data(), art.size());
    // The file is closed even after a failed write, and a close error also fails the team.
    ok = mmioClose(h, 0) == 0 && ok;
    return ok;
}

// The directory argument is ignored; files go to the current directory. Stops at the first team
// that fails, leaving earlier teams' files in place.
bool WriteTeams(const std::string&)
{
    for (int key = 0; key < 32; ++key)
        if (!WriteTeam(key)) return false;
    return true;
}

}  // namespace

// Registers WriteTeams as the generator step named teams.
DATAGEN_STEP(teams, WriteTeams);
