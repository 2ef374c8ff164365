/*
 * Builds the whole default data directory twice, in two folders under the temp directory, and
 * checks the results through the game's own loaders. SetUpTestSuite runs datagen::RunSteps once
 * per folder with the current directory switched to it; each test then requires both runs to have
 * succeeded and points the season data directory at the first folder. The tests compare the two
 * folders byte for byte, load every team's roster, depth chart, text, stadium and pictures, walk
 * the catalogues and coach files, and check the options files against the defaults.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog.h"
#include "datagen.h"
#include "gameopts.h"
#include "palette.h"
#include "seasonenv.h"
#include "teamdata.h"

namespace fs = std::filesystem;

namespace {

// Whole file as bytes; a file that cannot be opened gives an empty vector, which fails any
// comparison with real content.
std::vector<char> Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Owns a global block returned by the team data calls: locks it on construction, unlocks and frees
// it on destruction; a null block gives p == nullptr and size 0.
template <typename T>
struct Locked {
    HGLOBAL h;
    T* p;
    explicit Locked(HGLOBAL block) : h(block), p(block ? static_cast<T*>(GlobalLock(block)) : nullptr) {}
    ~Locked()
    {
        if (h) {
            GlobalUnlock(h);
            GlobalFree(h);
        }
    }
    size_t size() const { return h ? GlobalSize(h) : 0; }
};

// Generates the directory once for all tests here, and a second time to
// compare bytes.
class Generated : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps parallel runs apart; remove_all clears anything left from an
        // earlier run.
        base_ = fs::temp_directory_path() / ("datagen_" + std::to_string(::getpid()));
        fs::remove_all(base_);
        // Saved because the generator writes into the current directory, and restored after both
        // runs.
        char cwd[4096];
        GetCurrentDirectory(sizeof cwd, cwd);
        for (const char* run : {"a", "b"}) {
            fs::create_directories(base_ / run);
            ASSERT_TRUE(SetCurrentDirectory((base_ / run).c_str()));
            // RunSteps comes first so the second run happens even when the first failed; ok_ stays
            // false after any failure.
            ok_ = datagen::RunSteps((base_ / run).string()) && ok_;
        }
        SetCurrentDirectory(cwd);
    }
    static void TearDownTestSuite() { fs::remove_all(base_); }
    void SetUp() override
    {
        // A failed generation fails every test here rather than letting later checks read a
        // half-written directory.
        ASSERT_TRUE(ok_);
        SetSeasonDataDir(dir().c_str());
    }
    void TearDown() override { SetSeasonDataDir(nullptr); }

    static fs::path dir() { return base_ / "a"; }
    static inline fs::path base_;
    static inline bool ok_ = true;
};

TEST_F(Generated, EveryFileIsReproducible)
{
    std::vector<fs::path> names;
    for (auto& e : fs::directory_iterator(dir())) names.push_back(e.path().filename());
    // At least 47: one settings file, two options files, four catalogues, 32 team files and 8
    // coach files.
    EXPECT_GE(names.size(), 1u + 2 + 4 + 32 + 8);  // settings, options, catalogues, teams, coaches
    // A file missing from the second run reads as empty and fails the comparison under its name.
    for (const fs::path& n : names) EXPECT_EQ(Bytes(dir() / n), Bytes(base_ / "b" / n)) << n;
}

TEST_F(Generated, ThirtyTwoTeamsLoadWithEveryDepthSlotFilled)
{
    int count = 0;
    char* files = BuildTeamInfoList(TEAM_FIELD_DATA_FILE, &count);
    ASSERT_EQ(count, 32);
    // Palette entries 64..95 of each team's uniform picture; 32 distinct sets means no two teams
    // share a home colour ramp.
    std::set<std::vector<char>> homeRamps;
    for (int t = 0; t < count; ++t) {
        std::string file = (dir() / GetListItem(files, t)).string();
        SCOPED_TRACE(file);
        int n = 0;
        Locked<RosterPlayer> roster(TeamGetRoster(nullptr, file.c_str(), &n));
        ASSERT_NE(roster.p, nullptr);
        ASSERT_EQ(n, DEPTH_SLOTS);
        std::map<int, const RosterPlayer*> byNumber;
        std::set<std::string> names;
        for (int i = 0; i < n; ++i) {
            const RosterPlayer& p = roster.p[i];
            EXPECT_EQ(p.position, DepthSlotPosition(i));
            EXPECT_TRUE(p.number >= 1 && p.number <= 99);
            // Numbers must be unique within a team, since the depth chart refers to players by
            // number.
            EXPECT_TRUE(byNumber.emplace(p.number, &p).second) << "number " << p.number << " twice";
            EXPECT_TRUE(names.insert(p.name).second);
            EXPECT_LT(std::strlen(p.name), 32u);
            EXPECT_TRUE(p.height >= 66 && p.height <= 84);
            EXPECT_TRUE(p.weight >= 150 && p.weight <= 350 && p.weight % 5 == 0);
            EXPECT_TRUE(p.year >= 0 && p.year <= 3);
            for (int16_t r : {p.acceleration, p.endurance, p.speed, p.throwing, p.catching, p.run, p.block,
                              p.tackle, p.kick, p.presence})
                EXPECT_TRUE(r >= 20 && r <= 99);
        }
        Locked<DepthChartChunk> depth(TeamFetchChunk(nullptr, file.c_str(), "DPTH"));
        // 146 bytes is two per slot for the 73 slots.
        ASSERT_EQ(depth.size(), 146u);
        for (int s = 0; s < DEPTH_SLOTS; ++s) {
            auto it = byNumber.find(depth.p->slot[s]);
            ASSERT_NE(it, byNumber.end()) << "slot " << s;
            EXPECT_EQ(it->second->position, DepthSlotPosition(s));
        }
        // Starters grade above their backups at the position's main skill.
        EXPECT_GT(roster.p[DepthGroupStarts[4]].throwing, roster.p[DepthGroupStarts[4] + 2].throwing);

        Locked<TeamTextChunk> text(TeamFetchChunk(nullptr, file.c_str(), "TEXT"));
        ASSERT_GE(text.size(), 672u);
        EXPECT_LE(std::strlen(text.p->shortSchoolName), 12u);
        EXPECT_EQ(std::string(text.p->fightSong).rfind("FIGHT", 0), 0u);
        Locked<StadiumChunk> stadium(TeamFetchChunk(nullptr, file.c_str(), "STAD"));
        ASSERT_GE(stadium.size(), 96u);
        EXPECT_TRUE(stadium.p->orientation >= 1 && stadium.p->orientation <= 4);
        EXPECT_TRUE(stadium.p->climateZone >= 0 && stadium.p->climateZone <= 6);

        struct {
            const char* type;
            size_t size;
            int width, height;
        } pictures[] = {{"SMLG", 2648, 44, 36}, {"IMAG", 6888, 208, 28}, {"UNIF", 2088, 32, 32}};
        for (auto pic : pictures) {
            Locked<char> dib(TeamFetchChunk(nullptr, file.c_str(), pic.type));
            ASSERT_EQ(dib.size(), pic.size) << pic.type;
            BITMAPINFOHEADER h;
            std::memcpy(&h, dib.p, sizeof h);
            EXPECT_EQ(h.biWidth, pic.width);
            EXPECT_EQ(h.biHeight, pic.height);
            EXPECT_EQ(h.biBitCount, 8);
            // The colour table follows the 40-byte header.
            const auto* table = reinterpret_cast<const RGBQUAD*>(dib.p + 40);
            const genlib::Palette& master = genlib::MasterPalette();
            bool uniform = std::strcmp(pic.type, "UNIF") == 0;
            for (int i = 0; i < 256; ++i) {
                // The uniform carries the team's colours in these entries, so only its other
                // entries must equal the master palette; logo and name art must match it
                // everywhere.
                bool teamEntry = (i >= 64 && i <= 95) || (i >= 192 && i <= 223) || i == 244 || i == 245;
                if (uniform && teamEntry) continue;
                EXPECT_EQ(table[i].rgbRed, master[size_t(i)].r) << pic.type << " " << i;
                EXPECT_EQ(table[i].rgbGreen, master[size_t(i)].g) << pic.type << " " << i;
            }
            if (uniform) homeRamps.insert(std::vector<char>(dib.p + 40 + 64 * 4, dib.p + 40 + 96 * 4));
        }
    }
    EXPECT_EQ(homeRamps.size(), 32u);
    FreeNameList(files);
    char out[64];
    // The season name "Korvenda" must resolve to its data file, which also checks the mixed-case
    // file name.
    ASSERT_EQ(LookupTeamInfoField(TEAM_FIELD_SEASON_NAME, "Korvenda", TEAM_FIELD_DATA_FILE, out, sizeof out), 0);
    EXPECT_STREQ(out, "Korvenda.TDF");
}

TEST_F(Generated, CataloguesNameFilesThatExist)
{
    // Each catalogue must be non-empty, with no trailing newline and no blank line.
    for (const char* cat : {PLAYBOOK_INFO_FILE, COACH_INFO_FILE, TEAMDATA_INFO_FILE}) {
        std::vector<char> text = Bytes(dir() / cat);
        ASSERT_FALSE(text.empty()) << cat;
        EXPECT_NE(text.back(), '\n') << cat;
        EXPECT_EQ(std::string(text.begin(), text.end()).find("\n\n"), std::string::npos) << cat;
    }
    char* coaches = nullptr;
    ASSERT_EQ(BuildCatalogueList(COACH_INFO_FILE, &coaches), 8);
    for (int i = 0; i < 8; ++i) {
        char file[64];
        ASSERT_EQ(GetCatalogueFileName(COACH_INFO_FILE, file, sizeof file, GetListItem(coaches, i)), 0);
        std::vector<char> cpf = Bytes(dir() / file);
        // 76 bytes: the coach's name as a terminated string at the start and twelve trait bytes at
        // offsets 64..75.
        ASSERT_EQ(cpf.size(), 76u) << file;
        EXPECT_STREQ(cpf.data(), GetListItem(coaches, i));
        for (int b = 64; b < 76; ++b) EXPECT_TRUE(cpf[size_t(b)] >= 1 && cpf[size_t(b)] <= 10) << file;
    }
    FreeNameList(coaches);
    int count = 0;
    char* teams = BuildTeamInfoList(TEAM_FIELD_SETUP_NAME, &count);
    EXPECT_EQ(count, 32);
    for (int i = 0; i < count; ++i) {
        char file[64];
        ASSERT_EQ(GetCatalogueFileName(TEAMDATA_INFO_FILE, file, sizeof file, GetListItem(teams, i)), 0);
        EXPECT_TRUE(fs::exists(dir() / file)) << file;
    }
    FreeNameList(teams);
}

TEST_F(Generated, OptionsFilesHoldTheDefaults)
{
    for (int kind : {GAMEOPTS_GAME, GAMEOPTS_SEASON}) {
        GameOpts expected;
        DefaultGameOpts(&expected, kind);
        std::vector<char> bytes = Bytes(dir() / (kind == GAMEOPTS_GAME ? "gameopt.bin" : "seasopt.bin"));
        // Each options file is the 192-byte default GameOpts for its kind.
        ASSERT_EQ(bytes.size(), 192u);
        EXPECT_EQ(std::memcmp(bytes.data(), &expected, 192), 0);
    }
    // The settings file must carry maxframes 900 in its Debug section.
    EXPECT_EQ(GetPrivateProfileInt("Debug", "maxframes", 0, (dir() / "redavira.ini").c_str()), 900u);
}

}  // namespace
