// The generated default playbooks: each opens, lists and retrieves every
// play, and holds what the coach and the engine rely on.
#include <map>
#include <set>

#include "brennic/playcodes.h"
#include "datagen.h"
#include "pbk_fixture.h"

using namespace pbktest;

namespace datagen {
// This is defined by the data generator. It writes the default playbook files into dir and returns
// whether it succeeded.
bool WritePlaybooks(const std::string& dir);
// The generator's step table is the data generator's own; here the step is
// called directly.
StepRegistration::StepRegistration(const char*, StepFn) {}
}  // namespace datagen

namespace {

// Depth slots the generated depth charts fill, by position group.
constexpr int kDepthFill[15] = {2, 3, 3, 3, 2, 3, 2, 5, 1, 1, 3, 3, 4, 4, 3};

// These are the command codes each side's plays may use: side 0 is checked against kOffenceCodes
// and side 1 against kDefenceCodes.
const std::set<int> kOffenceCodes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 19, 20, 21, 35, 36, 37, 38, 39};
const std::set<int> kDefenceCodes = {0, 16, 21, 28, 29, 30, 31, 32, 33, 34, 40, 42, 43, 44, 45};

// Each entry gives a file, its playbook name, and per-side counts of plays and formations, with
// index 0 for offence and 1 for defence.
struct Book {
    const char* file;
    const char* name;
    int plays[2];
    int forms[2];
};
const Book kBooks[] = {
    {"Korvenda.PBK", "Korvenda Pro Set", {48, 20}, {9, 8}},
    {"OPTION.PBK", "Triple Option", {40, 20}, {8, 8}},
    {"SPREAD.PBK", "Spread Air", {42, 20}, {8, 8}},
};

class PlaybooksTest : public ::testing::Test {
protected:
    // The playbooks are generated once for the whole suite. They go into a directory held by a
    // static pointer, since the suite hooks are static.
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        ASSERT_TRUE(datagen::WritePlaybooks(dir_->path));
    }
    static void TearDownTestSuite() { delete dir_; }
    static std::string File(const char* name) { return dir_->File(name); }
    static TempDir* dir_;
};
TempDir* PlaybooksTest::dir_ = nullptr;

TEST_F(PlaybooksTest, GenerationIsReproducible)
{
    TempDir again;
    // A second generation into a fresh directory must produce byte-identical files.
    ASSERT_TRUE(datagen::WritePlaybooks(again.path));
    for (const Book& b : kBooks) {
        const Bytes first = ReadBytes(File(b.file));
        // Two empty files would compare equal, so each file must hold something.
        ASSERT_FALSE(first.empty()) << b.file;
        EXPECT_EQ(first, ReadBytes(again.File(b.file))) << b.file;
    }
}

TEST_F(PlaybooksTest, EveryBookOpensListsAndRetrievesEveryPlay)
{
    for (const Book& b : kBooks) {
        SCOPED_TRACE(b.file);
        const Bytes file = ReadBytes(File(b.file));
        const PBK_HEADER hdr = HeaderOf(file);
        // The directory is the last thing in each file, so its offset plus 12 bytes per entry
        // gives the file size.
        EXPECT_EQ(file.size(), hdr.uDirOffset + 12u * uint32_t(hdr.nDirectories));
        PBK_REF* ref = OpenPlaybook(File(b.file).c_str(), nullptr);
        ASSERT_NE(ref, nullptr);
        EXPECT_STREQ(PlaybookNameFromRef(ref), b.name);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(ref->nPlays[side], b.plays[side]);
            EXPECT_EQ(ref->nForms[side], b.forms[side]);
            // The header counts agree with the lists that were built from the directory.
            EXPECT_EQ(hdr.nPlays[side], b.plays[side]);
            EXPECT_EQ(hdr.nFormations[side], b.forms[side]);
        }

        // Formations from both sides are keyed by id, so each play's bFormation can be found
        // whichever side holds it.
        std::map<int, const _FORMATION*> formations;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < ref->nForms[side]; ++i)
                formations[ref->flList[side][i].formation.bId] = &ref->flList[side][i].formation;

        for (int side = 0; side < 2; ++side) {
            std::set<std::string> names;
            for (int i = 0; i < ref->nPlays[side]; ++i) {
                const t_playdef& head = ref->plList[side][i].playDef;
                SCOPED_TRACE(head.szPlayName);
                // Play names are unique within a side, since a lookup by name returns only the
                // first match.
                EXPECT_TRUE(names.insert(head.szPlayName).second) << "name repeated";
                t_playdef* play = RetrievePlay(ref, &ref->plList[side][i]);
                ASSERT_NE(play, nullptr);
                // Each retrieved block must pass ValidatePlay at its allocated size.
                EXPECT_EQ(ValidatePlay(play, uint32_t(GlobalSize(GlobalHandle(play)))), PBK_OK);
                EXPECT_GE(head.dwGoalYardage, 1u);
                EXPECT_LE(head.dwGoalYardage, 255u);
                ASSERT_EQ(formations.count(head.bFormation), 1u);
                const _FORMATION& form = *formations[head.bFormation];

                // PBK_PLAYERS records follow the head, each a PLAYER_CONTROL_TAG followed by its
                // numcommands PLAYER_COMMAND_TAGs. memcpy reads them without assuming any
                // alignment.
                const BYTE* at = reinterpret_cast<const BYTE*>(play) + sizeof(t_playdef);
                for (int r = 0; r < PBK_PLAYERS; ++r) {
                    PLAYER_CONTROL_TAG pc;
                    std::memcpy(&pc, at, sizeof pc);
                    // The coach knows a formation by these start records.
                    EXPECT_EQ(std::memcmp(&pc, &form.pc[r], 8), 0) << "record " << r;
                    // A record's ordinal may not exceed the depth slots filled for its position
                    // group.
                    EXPECT_LE(pc.ordinal, kDepthFill[pc.position]) << "record " << r;
                    EXPECT_LE(pc.numcommands, BRENNIC_MAX_PLAY_COMMANDS);
                    // Offensive players start at y of -6 or below, and defensive players at 6 or
                    // above.
                    EXPECT_TRUE(side == 0 ? pc.init_y <= -6 : pc.init_y >= 6) << "record " << r;
                    at += sizeof pc;
                    for (int c = 0; c < pc.numcommands; ++c) {
                        PLAYER_COMMAND_TAG cmd;
                        std::memcpy(&cmd, at, sizeof cmd);
                        // Each command code must be in the allowed set for its side.
                        EXPECT_EQ((side == 0 ? kOffenceCodes : kDefenceCodes).count(cmd.command), 1u)
                            << "record " << r << " code " << cmd.command;
                        at += sizeof cmd;
                    }
                }
                FreeRetrieved(play);
            }
        }
        ClosePlaybook(ref);
    }
}

TEST_F(PlaybooksTest, HeadFieldsSteerTheCoach)
{
    PBK_REF* ref = OpenPlaybook(File("Korvenda.PBK").c_str(), nullptr);
    ASSERT_NE(ref, nullptr);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < ref->nPlays[side]; ++i) {
            const t_playdef& h = ref->plList[side][i].playDef;
            SCOPED_TRACE(h.szPlayName);
            const std::string name = h.szPlayName;
            // Plays of type 8 keep their weight in the low byte only. All other plays leave the
            // 0x3000 bits of dwFieldPosition clear.
            const bool special = h.bPlayType == 8;
            if (special)
                EXPECT_EQ(h.dwWeight & 0xFFFFFF00u, 0u) << "special teams on downs 1-3";
            else
                EXPECT_EQ(h.dwFieldPosition & 0x3000u, 0u) << "free-kick zones";
            // Only "Kickoff Deep" and "Kick Return" use hash-mark value 0x2, and every other play
            // uses 0x5.
            const bool middle = name == "Kickoff Deep" || name == "Kick Return";
            EXPECT_EQ(h.bHashMarks, middle ? 0x2 : 0x5);
        }
    }
    // These are the exact head values the generator writes for a sample of plays.
    const struct {
        int side;
        const char* name;
        uint32_t aim, weight, zones;
        uint8_t type;
    } cases[] = {
        {0, "I-Form Dive Right", 4, 0x28281900, 0xFFFFCFFF, 1},
        {0, "Wishbone Triple Option Left", 4, 0x2D280F00, 0xFFFFCFFF, 4},
        {0, "Punt", 8, 0x0000000C, 0xFFFC0, 8},
        {0, "Field Goal", 131, 0x0000000C, 0x1F, 8},
        {0, "PAT", 8, 0x0000000A, 0x1, 8},
        {0, "Kickoff Deep", 8, 0, 0x3000, 8},
        {1, "4-3 Base", 3, 0x2D230F05, 0xFFFFCFFF, 1},
        {1, "Punt Return", 8, 0x00000028, 0xFFFC0, 8},
        {1, "Kick Return", 8, 0, 0x3000, 8},
    };
    for (const auto& c : cases) {
        const int id = GetPlayId(ref, c.side, c.name);
        ASSERT_GE(id, 0) << c.name;
        const t_playdef& h = ref->plList[c.side][id].playDef;
        EXPECT_EQ(h.dwGoalYardage, c.aim) << c.name;
        EXPECT_EQ(h.dwWeight, c.weight) << c.name;
        EXPECT_EQ(h.dwFieldPosition, c.zones) << c.name;
        EXPECT_EQ(h.bPlayType, c.type) << c.name;
    }
    ClosePlaybook(ref);
}

TEST_F(PlaybooksTest, StyledBooksFavourTheirFormation)
{
    PBK_REF* base = OpenPlaybook(File("Korvenda.PBK").c_str(), nullptr);
    PBK_REF* option = OpenPlaybook(File("OPTION.PBK").c_str(), nullptr);
    PBK_REF* spread = OpenPlaybook(File("SPREAD.PBK").c_str(), nullptr);
    ASSERT_TRUE(base && option && spread);
    const struct {
        PBK_REF* book;
        const char* favoured;
        const char* absent;
    } cases[] = {{option, "Wishbone Triple Option Right", "Shotgun Verticals"},
                 {spread, "Shotgun Verticals", "Wishbone Triple Option Right"}};
    // A styled book drops the other style's play. It raises each byte of its favoured play's
    // weight to half again, capped at 255: a base byte of 40 becomes 60, and a byte of 200 would
    // give 300 and is capped to 255.
    for (const auto& c : cases) {
        EXPECT_EQ(GetPlayId(c.book, 0, c.absent), -1);
        const int mine = GetPlayId(c.book, 0, c.favoured), theirs = GetPlayId(base, 0, c.favoured);
        ASSERT_GE(mine, 0);
        const uint32_t w = c.book->plList[0][mine].playDef.dwWeight;
        const uint32_t v = base->plList[0][theirs].playDef.dwWeight;
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_EQ((w >> shift) & 0xFF, std::min(255u, ((v >> shift) & 0xFF) * 3 / 2)) << c.favoured;
        // Plays of other formations keep their weights.
        const int dive = GetPlayId(c.book, 0, "I-Form Dive Right");
        // 0x28281900 is the base book's weight for this play in the table above.
        EXPECT_EQ(c.book->plList[0][dive].playDef.dwWeight, 0x28281900u);
    }
    ClosePlaybook(base);
    ClosePlaybook(option);
    ClosePlaybook(spread);
}

}  // namespace
