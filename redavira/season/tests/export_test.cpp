#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "catalog.h"
#include "datachange.h"
#include "holmtar.h"
#include "plat/headless.h"
#include "plat/headless_commdlg.h"
#include "season.h"
#include "seasonenv.h"
#include "teamexport.h"
#include "teamtest.h"

namespace fs = std::filesystem;

namespace {

using teamtest::messages;
using teamtest::Record;

using Bytes = std::vector<char>;

class TeamFiles : public ::testing::Test {
   protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("teamexport_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        dir_ = root_ / "data";
        fs::create_directories(dir_);
        SetSeasonDataDir(dir_.c_str());
        SetSeasonMessageSink(Record);
        ResetTeamInfoLookup();
        messages.clear();
        Headless::Reset();
        std::strcpy(text_.schoolName, "Testing University");
        std::strcpy(text_.fightSong, "FIGHT3.WAV");
        Write("teams.inf", "[Teams]\n0=Testing,Testing U,TEST.TDF,TEST.CPF,TEST.PBK\n");
        files_ = {{"TEST.TDF", Bytes(3000, 't')},
                  {"TEST.PBK", Bytes(1536, 'p')},
                  {"TEST.CPF", Bytes(76, 'c')},
                  {"FIGHT3.WAV", Bytes(70000, 'w')}};
        for (auto& [name, bytes] : files_) Write(name.c_str(), bytes);
    }
    void TearDown() override
    {
        SetSeasonMessageSink(nullptr);
        SetSeasonDataDir(nullptr);
        fs::remove_all(root_);
        EXPECT_TRUE(Headless::LiveBlocks().empty());
    }
    void Write(const char* name, const std::string& s) const { Write(name, Bytes(s.begin(), s.end())); }
    void Write(const char* name, const Bytes& b) const
    {
        std::ofstream(dir_ / name, std::ios::binary).write(b.data(), std::streamsize(b.size()));
    }
    static Bytes Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string Text(const fs::path& p)
    {
        Bytes b = Read(p);
        return {b.begin(), b.end()};
    }
    std::vector<std::string> Listing(const fs::path& d) const
    {
        std::vector<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(d))
            names.push_back(fs::relative(e.path(), root_).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Export(int members)
    {
        std::string path = (root_ / "team.FTD").string();
        EXPECT_EQ(ExportTeamFiles(path.c_str(), "Testing U", members, &text_), 1);
        return path;
    }
    // Moves the data directory's members away so an import recreates them.
    void EmptyDataDir()
    {
        for (auto& [name, bytes] : files_) fs::remove(dir_ / name);
    }
    // An exported file built by hand: the header, then the bytes.
    std::string Forge(const ExportedTeamHeader& h, const Bytes& body, uint16_t sizeWord = FTD_HEADER_SIZE)
    {
        ExportedTeamHeader copy = h;
        copy.headerSize = sizeWord;
        Bytes b(reinterpret_cast<const char*>(&copy), reinterpret_cast<const char*>(&copy) + sizeof copy);
        b.insert(b.end(), body.begin(), body.end());
        fs::path p = root_ / "forged.FTD";
        std::ofstream(p, std::ios::binary).write(b.data(), std::streamsize(b.size()));
        return p.string();
    }
    // TEST.TDF as a team file holding the "TEXT" the export uses: its path.
    std::string WriteTeamText()
    {
        const std::string team = (dir_ / "TEST.TDF").string();
        fs::remove(team);
        HMMIO h = mmioOpen(const_cast<char*>(team.c_str()), nullptr, MMIO_CREATE | MMIO_READWRITE);
        EXPECT_NE(h, nullptr);
        HGLOBAL block = GlobalAlloc(GHND, sizeof(TeamTextChunk));
        std::memcpy(GlobalLock(block), &text_, sizeof text_);
        GlobalUnlock(block);
        EXPECT_TRUE(TeamModifyResource(h, nullptr, "TEXT", block));
        GlobalFree(block);
        mmioClose(h, 0);
        return team;
    }
    fs::path root_, dir_;
    TeamTextChunk text_{};
    std::vector<std::pair<std::string, Bytes>> files_;
};

TEST_F(TeamFiles, AnExportOfTheTeamAloneHoldsTheHeaderAndTheTeamFile)
{
    Bytes ftd = Read(Export(EXPORT_TEAM));
    ASSERT_EQ(ftd.size(), FTD_HEADER_SIZE + 3000u);
    ExportedTeamHeader h;
    std::memcpy(&h, ftd.data(), sizeof h);
    EXPECT_EQ(h.headerSize, FTD_HEADER_SIZE);
    EXPECT_STREQ(h.teamName, "Testing University");
    EXPECT_STREQ(h.teamFile, "TEST.TDF");
    EXPECT_EQ(h.teamSize, 3000u);
    EXPECT_EQ(h.playbookSize, 0u);
    EXPECT_EQ(h.coachSize, 0u);
    EXPECT_EQ(h.fightSongSize, 0u);
    EXPECT_EQ(Bytes(ftd.begin() + FTD_HEADER_SIZE, ftd.end()), files_[0].second);
}

TEST_F(TeamFiles, AllFourMembersTravelAndComeBackWithTheirOwnBytes)
{
    std::string ftd = Export(EXPORT_TEAM | EXPORT_PLAYBOOK | EXPORT_COACH | EXPORT_FIGHT_SONG);
    EmptyDataDir();
    ExportedTeamHeader h;
    EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), 4);
    for (auto& [name, bytes] : files_) EXPECT_EQ(Read(dir_ / name), bytes) << name;
    EXPECT_EQ(Listing(dir_).size(), 5u);  // the four and teams.inf: no temporary left
    EXPECT_TRUE(Headless::MessageBoxes().empty());
    // and the team is listed after the one there was.
    EXPECT_EQ(FindTeamInfoKey("Testing University"), 1);
}

// Each answer to the box does what it says: Overwrite puts the imported
// bytes in place of the file, Rename unpacks them under a free name, which
// the catalogues then list; the other members unpack either way.
TEST_F(TeamFiles, AnExistingMemberIsOverwrittenOrRenamedAsAnswered)
{
    std::string ftd = Export(EXPORT_TEAM | EXPORT_PLAYBOOK | EXPORT_COACH | EXPORT_FIGHT_SONG);
    // The box's buttons read Overwrite and Rename: their letters press them.
    const struct {
        const char* answer;
        const char* landed;  // where the imported playbook lands
        const char* entry;   // the team's "teams.inf" entry
        const char* playbooks;
    } kCases[] = {
        {"IDYES", "TEST.PBK", "Testing University,Testing University,TEST.TDF,TEST.CPF,TEST.PBK",
         "TEST.PBK,Test Book"},
        {"IDNO", "TEST1.PBK", "Testing University,Testing University,TEST.TDF,TEST.CPF,TEST1.PBK",
         "TEST.PBK,Test Book\nTEST1.PBK,TEST1.PBK"},
        {"key O", "TEST.PBK", "Testing University,Testing University,TEST.TDF,TEST.CPF,TEST.PBK",
         "TEST.PBK,Test Book"},
        {"key R", "TEST1.PBK", "Testing University,Testing University,TEST.TDF,TEST.CPF,TEST1.PBK",
         "TEST.PBK,Test Book\nTEST1.PBK,TEST1.PBK"},
    };
    for (const auto& c : kCases) {
        EmptyDataDir();
        fs::remove(dir_ / "TEST1.PBK");
        Write("teams.inf", "[Teams]\n0=Other,Other U,OTHER.TDF,TEST.CPF,TEST.PBK\n");
        Write("playbook.inf", "TEST.PBK,Test Book");
        Write("coach.inf", "TEST.CPF,Test Coach");
        Write("teamdata.inf", "OTHER.TDF,Other U");
        Write("TEST.PBK", std::string("mine"));
        Headless::Reset();
        const std::string answer = c.answer;
        ASSERT_TRUE(Headless::Script(answer.rfind("key", 0) == 0
                                         ? "on \"Vosklund!\" " + answer +
                                               "\nafter 600000 answer box \"The TEST.PBK file*\" IDCANCEL"
                                         : "answer box \"The TEST.PBK file*\" " + answer));
        ExportedTeamHeader h;
        EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), 4) << c.answer;
        EXPECT_EQ(Read(dir_ / c.landed), files_[1].second) << c.answer;
        if (std::string(c.landed) != "TEST.PBK") {
            EXPECT_EQ(Read(dir_ / "TEST.PBK"), Bytes({'m', 'i', 'n', 'e'}));
        }
        EXPECT_EQ(Read(dir_ / "TEST.CPF"), files_[2].second);
        EXPECT_EQ(Read(dir_ / "FIGHT3.WAV"), files_[3].second);
        auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "The TEST.PBK file for this team already exists. Overwrite or Rename?");
        EXPECT_EQ(boxes[0].caption, "Vosklund!");
        // The team is in the team lists again, after the teams there were.
        char entry[TEAM_INFO_ENTRY];
        ASSERT_TRUE(ReadTeamInfoEntry(1, entry)) << c.answer;
        EXPECT_STREQ(entry, c.entry);
        EXPECT_EQ(Text(dir_ / "teamdata.inf"), "OTHER.TDF,Other U\nTEST.TDF,Testing University");
        EXPECT_EQ(Text(dir_ / "playbook.inf"), c.playbooks) << c.answer;
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

// A member unpacked under another name is the one its team uses: the team
// file's song names the renamed song, the team list the renamed playbook and
// coach; and the lists show each by the name the file gives itself, with
// its file's name when another already shows that name.
TEST_F(TeamFiles, RenamedMembersAreTheOnesTheTeamUsesAndListedByTheirOwnNames)
{
    const std::string team = WriteTeamText();
    Bytes book(1536, 0), coach(76, 5);
    std::strcpy(book.data(), "Test Book");
    std::strcpy(coach.data(), "Coach Tester");
    Write("TEST.PBK", book);
    Write("TEST.CPF", coach);
    const std::string ftd = Export(EXPORT_TEAM | EXPORT_PLAYBOOK | EXPORT_COACH | EXPORT_FIGHT_SONG);

    fs::remove(team);
    Write("teams.inf", "[Teams]\n0=Other,Other U,OTHER.TDF,TEST.CPF,TEST.PBK\n");
    Write("playbook.inf", "TEST.PBK,Test Book");
    Write("coach.inf", "TEST.CPF,Test Coach");
    for (const char* mine : {"TEST.PBK", "TEST.CPF", "FIGHT3.WAV"}) Write(mine, std::string("mine"));
    Headless::Reset();
    for (const char* member : {"TEST.PBK", "TEST.CPF", "FIGHT3.WAV"})
        ASSERT_TRUE(Headless::Script(std::string("answer box \"The ") + member + " file*\" IDNO"));
    ExportedTeamHeader header;
    EXPECT_EQ(ImportTeamFile(ftd.c_str(), &header), 4);
    EXPECT_EQ(Headless::MessageBoxes().size(), 3u);

    EXPECT_TRUE(Read(dir_ / "FIGHT31.WAV") == files_[3].second);
    HGLOBAL chunk = TeamFetchChunk(nullptr, team.c_str(), "TEXT");
    ASSERT_NE(chunk, nullptr);
    EXPECT_STREQ(static_cast<const TeamTextChunk*>(GlobalLock(chunk))->fightSong, "FIGHT31.WAV");
    GlobalUnlock(chunk);
    GlobalFree(chunk);
    char entry[TEAM_INFO_ENTRY];
    ASSERT_TRUE(ReadTeamInfoEntry(1, entry));
    EXPECT_STREQ(entry, "Testing University,Testing University,TEST.TDF,TEST1.CPF,TEST1.PBK");
    EXPECT_EQ(Text(dir_ / "playbook.inf"), "TEST.PBK,Test Book\nTEST1.PBK,Test Book (TEST1.PBK)");
    EXPECT_EQ(Text(dir_ / "coach.inf"), "TEST.CPF,Test Coach\nTEST1.CPF,Coach Tester");
    for (const char* mine : {"TEST.PBK", "TEST.CPF", "FIGHT3.WAV"})
        EXPECT_EQ(Text(dir_ / mine), "mine") << mine;
}

// While a box of the import waits for its answer, the data directory is as
// it was; and when the box refuses the team, it stays so.
fs::path gLookedAt;
std::map<std::string, Bytes> Look()
{
    std::map<std::string, Bytes> state;
    for (auto& e : fs::directory_iterator(gLookedAt)) {
        std::ifstream in(e.path(), std::ios::binary);
        state[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return state;
}
std::vector<std::map<std::string, Bytes>> gSeenWhileWaiting;
void CALLBACK LookWhileWaiting(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    gSeenWhileWaiting.push_back(Look());
}

TEST_F(TeamFiles, NothingChangesWhileAnImportsBoxWaitsOrWhenItRefuses)
{
    std::strcpy(text_.shortSchoolName, "Testing");
    WriteTeamText();
    const std::string ftd = Export(EXPORT_TEAM | EXPORT_PLAYBOOK | EXPORT_COACH | EXPORT_FIGHT_SONG);
    gLookedAt = dir_;
    const struct {
        const char* why;
        const char* teams;  // "teams.inf"
        const char* box;    // answered half a second after it shows
        bool imported;
    } kCases[] = {
        {"a member exists", "[Teams]\n0=Other,Other U,O.TDF,O.CPF,O.PBK\n", "The FIGHT3.WAV file*\" IDNO",
         true},
        {"the team is listed", "[Teams]\n0=Other,Testing University,O.TDF,O.CPF,O.PBK\n",
         "The Testing University name*\" IDOK", false},
        {"its season name is listed", "[Teams]\n0=Testing,Other U,O.TDF,O.CPF,O.PBK\n",
         "The Testing name*\" IDOK", false},
    };
    for (const auto& c : kCases) {
        Write("teams.inf", std::string(c.teams));
        ResetTeamInfoLookup();
        Headless::Reset();
        const auto before = Look();
        gSeenWhileWaiting.clear();
        SetTimer(nullptr, 0, 100, LookWhileWaiting);
        std::string script = std::string("after 500 answer box \"") + c.box;
        // The other members' boxes (they all exist) are answered at once.
        for (const char* member : {"TEST.TDF", "TEST.PBK", "TEST.CPF", "FIGHT3.WAV"})
            if (std::strstr(c.box, member) == nullptr)
                script += std::string("\nanswer box \"The ") + member + " file*\" IDNO";
        ASSERT_TRUE(Headless::Script(script));
        ExportedTeamHeader h;
        const int written = ImportTeamFile(ftd.c_str(), &h);
        ASSERT_EQ(gSeenWhileWaiting.size(), 1u) << c.why;
        EXPECT_TRUE(gSeenWhileWaiting[0] == before) << c.why;
        EXPECT_EQ(written, c.imported ? 4 : -1) << c.why;
        EXPECT_EQ(Look() == before, !c.imported) << c.why;
        for (const char* renamed : {"TEST1.TDF", "TEST1.PBK", "TEST1.CPF", "FIGHT31.WAV"})
            fs::remove(dir_ / renamed);
    }
}

// The session ends (the window's close, a signal) at an Overwrite or Rename
// box: nobody answered it, so nothing is imported and nothing more is said.
// (The box stood for its default, Yes: the player's own file was
// overwritten and the team listed.)
TEST_F(TeamFiles, AnImportWhoseBoxTheSessionsEndClosedWritesNothing)
{
    const std::string ftd = Export(EXPORT_TEAM | EXPORT_PLAYBOOK | EXPORT_COACH | EXPORT_FIGHT_SONG);
    Write("teams.inf", "[Teams]\n0=Other,Other U,OTHER.TDF,TEST.CPF,TEST.PBK\n");
    Write("TEST.PBK", std::string("mine"));
    fs::remove(dir_ / "TEST.TDF");
    ResetTeamInfoLookup();
    Headless::Reset();
    gLookedAt = dir_;
    const auto before = Look();
    ASSERT_TRUE(Headless::Script("on \"Vosklund!\" quit\nafter 600000 answer box \"*\" IDYES"));
    ExportedTeamHeader h;
    EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), -1);
    EXPECT_TRUE(Look() == before);
    const auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The TEST.PBK file for this team already exists. Overwrite or Rename?");
    EXPECT_EQ(boxes[0].answer, 0);
    EXPECT_TRUE(messages.empty()) << messages.front();
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_QUIT);
}

// A team whose name is listed already is not imported: the box says it must
// be renamed first, and nothing is unpacked.
TEST_F(TeamFiles, ATeamWhoseNameIsListedIsRefusedWholeWithTheBox)
{
    std::string ftd = Export(EXPORT_TEAM | EXPORT_PLAYBOOK);
    EmptyDataDir();
    Write("teams.inf", "[Teams]\n0=Testing,Testing University,TEST.TDF,TEST.CPF,TEST.PBK\n");
    const auto before = Listing(dir_);
    ASSERT_TRUE(Headless::Script("answer box \"The Testing University name*\" IDOK"));
    ExportedTeamHeader h;
    EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), -1);
    EXPECT_EQ(Listing(dir_), before);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The Testing University name for this team already exists. You must rename it for it to be "
              "imported into Vosklund.");
}

TEST_F(TeamFiles, ExportFailuresAreReportedAndLeaveNoFile)
{
    struct Case {
        const char* what;
        const char* missing;  // a member removed before the export
        std::string ftd;
    } cases[] = {
        {"member missing", "TEST.CPF", (root_ / "a.FTD").string()},
        {"song missing", "FIGHT3.WAV", (root_ / "b.FTD").string()},
        {"no folder", nullptr, (root_ / "nowhere" / "c.FTD").string()},
    };
    for (auto& c : cases) {
        SetUp();
        if (c.missing) fs::remove(dir_ / c.missing);
        messages.clear();
        EXPECT_EQ(ExportTeamFiles(c.ftd.c_str(), "Testing U", EXPORT_TEAM | EXPORT_COACH | EXPORT_FIGHT_SONG,
                                  &text_),
                  0)
            << c.what;
        EXPECT_FALSE(fs::exists(c.ftd)) << c.what;
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_NE(messages[0].find(c.missing ? c.missing : c.ftd.c_str()), std::string::npos) << messages[0];
    }
    // A team the catalogue does not know has no team file to export.
    EXPECT_EQ(ExportTeamFiles((root_ / "d.FTD").c_str(), "Nobody", EXPORT_TEAM, &text_), 0);
    EXPECT_FALSE(fs::exists(root_ / "d.FTD"));
}

// An export over an earlier one, on a disk that fills at every point of it
// (the header, a member, the header again): the earlier export stays whole,
// nothing is left beside it, and the message says a write failed, naming
// the export, never a member that was read.
TEST_F(TeamFiles, AnExportThatFailsKeepsTheEarlierOneWhole)
{
    const std::string ftd = Export(EXPORT_TEAM);
    const Bytes earlier = Read(ftd);
    const int all = EXPORT_TEAM | EXPORT_PLAYBOOK | EXPORT_COACH | EXPORT_FIGHT_SONG;
    for (size_t limit : {size_t(1), size_t(100), size_t(FTD_HEADER_SIZE + 10), size_t(FTD_HEADER_SIZE + 4000),
                         size_t(FTD_HEADER_SIZE + 4700), size_t(60000)}) {
        messages.clear();
        Headless::LimitFileSize(limit);
        EXPECT_EQ(ExportTeamFiles(ftd.c_str(), "Testing U", all, &text_), 0) << limit;
        Headless::LimitFileSize(0);
        EXPECT_EQ(Read(ftd), earlier) << limit;
        EXPECT_EQ(Listing(root_).size(), 1u + 5u + 1u) << limit;  // data, its five files, the export
        ASSERT_EQ(messages.size(), 1u) << limit;
        EXPECT_EQ(messages[0], "Export Team|Could not write the file " + ftd +
                                   ": the disk is full.\nThe team was not exported.")
            << limit;
    }
    // With room, the new export replaces the earlier one; a person's own
    // file of the export's name with ".tmp" is none of its business.
    std::ofstream(ftd + ".tmp") << "mine";
    EXPECT_EQ(ExportTeamFiles(ftd.c_str(), "Testing U", all, &text_), 1);
    EXPECT_EQ(Read(ftd).size(), FTD_HEADER_SIZE + 3000u + 1536u + 76u + 70000u);
    EXPECT_EQ(Text(ftd + ".tmp"), "mine");
    EXPECT_EQ(Listing(root_).size(), 8u);
}

// A save, an export or an import that fails says why (a full disk, a
// read-only folder, a missing file) and names the file or folder at fault
// as the player knows it: the export's path whole, with the folder's own
// separator; the data directory when the import could not write there, the
// ".FTD" only when it is the one that failed.
TEST_F(TeamFiles, AFailedSaveExportOrImportSaysWhy)
{
    const std::string ftd = Export(EXPORT_TEAM | EXPORT_COACH);
    const fs::path out = root_ / "out";
    fs::create_directories(out);
    const std::string data = dir_.string(), newFtd = (out / "x.FTD").string();
    auto full = [] { Headless::LimitFileSize(50); };
    bool canMakeReadOnly = true;
    auto readOnly = [&canMakeReadOnly](const fs::path& folder) {
        return [&canMakeReadOnly, folder] { canMakeReadOnly = Headless::MakeReadOnly(folder.string()); };
    };
    auto exportIt = [&] { ExportTeamFiles(newFtd.c_str(), "Testing U", EXPORT_TEAM | EXPORT_COACH, &text_); };
    auto import = [](const std::string& path) {
        return [path] {
            ExportedTeamHeader h;
            EXPECT_EQ(ImportTeamFile(path.c_str(), &h), -1);
        };
    };
    auto inRoot = [this](std::function<void()> run) {
        return [this, run] {
            char was[1024] = "";
            GetCurrentDirectory(sizeof was, was);
            SetCurrentDirectory(root_.c_str());
            run();
            SetCurrentDirectory(was);
        };
    };
    auto save = [] { EXPECT_EQ(SaveSeason(), 0); };
    const struct {
        const char* what;
        std::function<void()> cause, run;
        std::string said;
    } cases[] = {
        {"export, full disk", full, exportIt,
         "Export Team|Could not write the file " + newFtd +
             ": the disk is full.\nThe team was not exported."},
        {"export, read-only folder", readOnly(out), exportIt,
         "Export Team|Could not create the file " + newFtd + ": its folder " + out.string() +
             " is read-only.\nThe team was not exported."},
        {"import, full disk", full, import(ftd),
         "Import Team|Could not write the team's files in the folder " + data +
             ": the disk is full.\nNothing was imported."},
        {"import, read-only folder", readOnly(dir_), import(ftd),
         "Import Team|Could not write the team's files in the folder " + data +
             ": the folder is read-only.\nNothing was imported."},
        {"import, no file", [] {}, inRoot(import("sub\\none.FTD")),
         "Import Team|Could not open the file " + (root_ / "sub" / "none.FTD").string() +
             ": there is no such file."},
        {"season, full disk", full, save,
         "YO! -- File Problem!|Could not write file named " + data +
             "/season.bin: the disk is full\n"
             "Season was not saved"},
        {"delete, read-only folder", readOnly(dir_),
         [] { EXPECT_EQ(RemoveTeamFromLists("Testing U"), TEAM_NOT_REMOVED); },
         "File Write Error|The team lists could not be rewritten in the folder " + data +
             ": the folder is read-only.\nTesting U stays in them."},
        {"season, read-only folder", readOnly(dir_), save,
         "YO! -- File Problem!|Could not open file named " + data + "/season.bin: its folder " + data +
             " is read-only\nSeason was not saved"},
    };
    for (const auto& c : cases) {
        EmptyDataDir();
        const std::vector<std::string> before = Listing(root_);
        messages.clear();
        c.cause();
        if (!canMakeReadOnly) {
            canMakeReadOnly = true;
            std::printf("skipped (no read-only folder can be made here): %s\n", c.what);
            continue;
        }
        c.run();
        Headless::LimitFileSize(0);
        Headless::Reset();
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0], c.said) << c.what;
        EXPECT_EQ(Listing(root_), before) << c.what;  // nothing left, nothing changed
    }
}

// An export killed at any of its file calls leaves no file behind in the
// export folder where there was no export before, and an earlier export as
// it was; only a kill between naming the new export and moving it over an
// earlier one leaves it under a name of the program's own, which the next
// export to that folder takes away. A person's file of such a name that is
// no export stays.
TEST_F(TeamFiles, AKilledExportLeavesNoFileBehind)
{
    const std::string ftd = (root_ / "team.FTD").string();
    std::ofstream(root_ / "~vk0001.tmp") << "mine";
    auto left = [this] {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const bool earlier : {false, true}) {
        fs::remove(ftd);
        if (earlier) std::ofstream(ftd) << "earlier export";
        const std::vector<std::string> before = left();
        bool killed = true;
        int staged = 0;
        for (unsigned n = 1; killed; ++n) {
            ASSERT_LT(n, 20u) << "the export makes no end";
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Headless::KillAtFileCall(n);
                _exit(ExportTeamFiles(ftd.c_str(), "Testing U", EXPORT_TEAM, &text_) == 1 ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            if (!killed) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << n;
                break;
            }
            const std::vector<std::string> after = left();
            if (after != before) {
                // Named, not yet moved over the earlier export: a whole one.
                ++staged;
                EXPECT_TRUE(earlier) << n;
                EXPECT_EQ(after.size(), before.size() + 1) << n;
            }
            if (earlier) {
                EXPECT_EQ(Text(ftd), "earlier export") << n;
            }
            EXPECT_EQ(fs::exists(ftd), earlier) << n;
            // The next export takes what the kill left.
            EXPECT_EQ(ExportTeamFiles(ftd.c_str(), "Testing U", EXPORT_TEAM, &text_), 1) << n;
            EXPECT_EQ(Read(ftd).size(), FTD_HEADER_SIZE + 3000u) << n;
            EXPECT_EQ(Text(root_ / "~vk0001.tmp"), "mine") << n;
            fs::remove(ftd);
            if (earlier) std::ofstream(ftd) << "earlier export";
            EXPECT_EQ(left(), before) << n;
        }
        EXPECT_LE(staged, 1) << earlier;
        EXPECT_EQ(Read(ftd).size(), FTD_HEADER_SIZE + 3000u) << earlier;
    }
}

// Every staged file, and the data directory, is flushed before the journal
// that names them arrives: a power cut just after it could otherwise leave
// the journal moving empty files over the lists and the saved season. The
// program holds its data directory shared with nobody, so the folder cannot
// be opened again for its flush: that goes through the handle the season is
// given with the directory.
TEST_F(TeamFiles, EveryStagedFileIsOnTheDiskBeforeTheJournal)
{
    const std::string ftd = Export(EXPORT_TEAM | EXPORT_PLAYBOOK | EXPORT_COACH | EXPORT_FIGHT_SONG);
    const std::string data = dir_.string(), journal = (dir_ / DATA_JOURNAL_FILE).string();
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"import",
         [&ftd] {
             ExportedTeamHeader h;
             EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), 4);
         }},
        {"delete", [] { EXPECT_EQ(RemoveTeamFromLists("Testing University"), TEAM_REMOVED); }},
        {"season save", [] { EXPECT_EQ(SaveSeason(), 1); }},
    };
    for (bool held : {false, true}) {
        EmptyDataDir();
        Write("teamdata.inf", "OTHER.TDF,Other U");
        Write("playbook.inf", "O.PBK,Other Book");
        Write("coach.inf", "O.CPF,Other Coach\n");
        ASSERT_TRUE(!held || HoldDataDir(data.c_str()));
        SetSeasonDataDir(data.c_str());
        ASSERT_EQ(SeasonDataDirHandle() != INVALID_HANDLE_VALUE, held);
        for (const auto& c : changes) {
            const std::string what = std::string(c.what) + (held ? " (held)" : "");
            Headless::TraceFileCalls(true);
            c.change();
            const std::vector<std::string> calls = Headless::TracedFileCalls();
            Headless::TraceFileCalls(false);
            // The journal's arrival, and the staged files it moves after it.
            size_t arrival = calls.size();
            std::vector<std::string> staged;
            for (size_t i = 0; i < calls.size(); ++i) {
                const std::string& call = calls[i];
                const size_t arrow = call.find(" -> ");
                if (call.rfind("move ", 0) != 0 || arrow == std::string::npos) continue;
                if (call.compare(arrow + 4, std::string::npos, journal) == 0)
                    arrival = i;
                else if (i > arrival)
                    staged.push_back(call.substr(5, arrow - 5));
            }
            ASSERT_LT(arrival, calls.size()) << what;
            ASSERT_FALSE(staged.empty()) << what;
            auto flushed = [&](const std::string& path) {
                size_t last = calls.size();
                for (size_t i = 0; i < arrival; ++i)
                    if (calls[i] == "flush " + path) last = i;
                return last;
            };
            size_t lastStaged = 0;
            for (const std::string& temp : staged) {
                const size_t at = flushed(temp);
                EXPECT_LT(at, arrival) << what << ": " << temp << " is not flushed before the journal";
                if (at < arrival) lastStaged = std::max(lastStaged, at);
            }
            const size_t folder = flushed(data);
            EXPECT_LT(folder, arrival) << what << ": the folder is not flushed before the journal";
            EXPECT_GT(folder, lastStaged) << what;
        }
        if (held) HoldDataDir(nullptr);
    }
}

TEST_F(TeamFiles, StoredNamesLandInTheDataDirectoryUnderTheirBaseNames)
{
    ExportedTeamHeader h{};
    std::strcpy(h.teamFile, "..\\..\\escape.TDF");
    h.teamSize = 4;
    std::strcpy(h.playbookFile, "/tmp/absolute.PBK");
    h.playbookSize = 4;
    std::strcpy(h.coachFile, "C:coach.CPF");
    h.coachSize = 4;
    std::memset(h.fightSong, 'x', sizeof h.fightSong);  // no NUL in the field: its last byte becomes one
    std::memcpy(h.fightSong + sizeof h.fightSong - 10, "\\LONG.WAVE", 10);
    h.fightSongSize = 4;
    std::string ftd = Forge(h, Bytes(16, 'z'));
    EmptyDataDir();
    ExportedTeamHeader read;
    EXPECT_EQ(ImportTeamFile(ftd.c_str(), &read), 4);
    EXPECT_TRUE(fs::exists(dir_ / "escape.TDF"));
    EXPECT_TRUE(fs::exists(dir_ / "absolute.PBK"));
    EXPECT_TRUE(fs::exists(dir_ / "coach.CPF"));
    EXPECT_EQ(read.fightSong[sizeof read.fightSong - 1], 0);
    EXPECT_TRUE(fs::exists(dir_ / "LONG.WAV"));
    EXPECT_FALSE(fs::exists(root_ / "escape.TDF"));
    EXPECT_EQ(Listing(root_).size(), 7u);  // data, teams.inf, the four, forged.FTD
}

TEST_F(TeamFiles, AFileThatIsNotAWholeExportedTeamWritesNothing)
{
    ExportedTeamHeader good{};
    std::strcpy(good.teamFile, "NEW.TDF");
    good.teamSize = 10;
    std::strcpy(good.coachFile, "NEW.CPF");
    good.coachSize = 10;
    ExportedTeamHeader dots = good;
    std::strcpy(dots.coachFile, "dir\\..");
    ExportedTeamHeader huge = good;
    huge.coachSize = 0xFFFFFFF8u;  // wraps a 32-bit sum back under the length
    struct Case {
        const char* what;
        ExportedTeamHeader header;
        size_t body;
        uint16_t sizeWord;
    } cases[] = {
        {"size word", good, 20, 2131},
        {"short by one", good, 19, FTD_HEADER_SIZE},
        {"dot name", dots, 20, FTD_HEADER_SIZE},
        {"huge size", huge, 20, FTD_HEADER_SIZE},
    };
    for (auto& c : cases) {
        Headless::Reset();
        std::string ftd = Forge(c.header, Bytes(c.body, 'n'), c.sizeWord);
        ExportedTeamHeader h;
        EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), -1) << c.what;
        EXPECT_FALSE(fs::exists(dir_ / "NEW.TDF")) << c.what;
        EXPECT_EQ(Listing(dir_).size(), 5u) << c.what;
        auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].caption, "Invalid File");
        EXPECT_EQ(boxes[0].text, "This file is not a valid Vosklund Team Data File");
        EXPECT_EQ(boxes[0].flags & MB_ICONWARNING, UINT(MB_ICONWARNING));
    }
    // Shorter than a header.
    std::ofstream(root_ / "tiny.FTD", std::ios::binary).write("\x54\x08", 2);
    ExportedTeamHeader h;
    EXPECT_EQ(ImportTeamFile((root_ / "tiny.FTD").c_str(), &h), -1);
}

TEST_F(TeamFiles, TheImportBoxInsistsOnTheFtdExtension)
{
    std::string ftd = Export(EXPORT_COACH);
    fs::remove(dir_ / "TEST.CPF");
    fs::copy_file(ftd, dir_ / "team.txt");
    ASSERT_TRUE(Headless::Script("answer file \"" + (dir_ / "team.txt").string() + "\"\nanswer file \"" +
                                 ftd + "\"\nanswer cancel"));
    EXPECT_EQ(ImportTeam(nullptr), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Invalid Extension");
    EXPECT_EQ(boxes[0].text, "The file name for this exported team must have the .FTD extension.");
    auto dialogs = Headless::CommonDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].kind, "open");
    EXPECT_EQ(dialogs[1].initial, "*.FTD");
    EXPECT_EQ(dialogs[1].filter, "Vosklund Team Data File (*.FTD)|*.FTD");
    EXPECT_EQ(Read(dir_ / "TEST.CPF"), files_[2].second);
    // Cancel ends the import without a word.
    ASSERT_TRUE(Headless::Script("answer cancel"));
    EXPECT_EQ(ImportTeam(nullptr), 0);
    EXPECT_EQ(Headless::MessageBoxes().size(), 1u);
}

// The export dialog, driven by its own check boxes and the save box.
void CALLBACK ExportAll(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND dlg = FindWindow(nullptr, "Export Team");
    if (!dlg) return;
    for (int box : {IDC_EXPORT_PLAYBOOK, IDC_EXPORT_COACH}) CheckDlgButton(dlg, box, BST_CHECKED);
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

TEST_F(TeamFiles, TheExportDialogWritesTheCheckedMembers)
{
    std::string ftd = (root_ / "out.FTD").string();
    ASSERT_TRUE(Headless::Script("answer file \"" + (root_ / "out.txt").string() + "\"\nanswer file \"" +
                                 ftd + "\""));
    SetTimer(nullptr, 0, 100, ExportAll);
    ExportRequest request{"Testing U", &text_};
    DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_EXPORT_TEAM), nullptr, ExportDlgProc,
                   LPARAM(&request));
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Invalid Extension");
    auto dialogs = Headless::CommonDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].kind, "save");
    EXPECT_NE(dialogs[1].flags & OFN_OVERWRITEPROMPT, 0u);
    Bytes bytes = Read(ftd);
    ASSERT_EQ(bytes.size(), FTD_HEADER_SIZE + 3000u + 1536u + 76u);
    ExportedTeamHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    EXPECT_EQ(h.teamSize, 3000u);
    EXPECT_EQ(h.playbookSize, 1536u);
    EXPECT_EQ(h.coachSize, 76u);
    EXPECT_EQ(h.fightSongSize, 0u);
}

// Interruptions: a change run in a child process that is killed at its nth
// file call, for n = 1, 2, ... until one runs whole. After each, the next
// start (FinishDataChanges) must find the data directory exactly as it was
// before the change or exactly as the change leaves it: no file half
// changed, none left over, and nothing asked of the player.
class Interrupted : public TeamFiles {
   protected:
    using State = std::map<std::string, Bytes>;
    State Now() const
    {
        State state;
        for (auto& e : fs::directory_iterator(dir_)) state[e.path().filename().string()] = Read(e.path());
        return state;
    }
    static std::string Differing(const State& a, const State& b)
    {
        std::string names;
        for (const State* s : {&a, &b})
            for (auto& [name, bytes] : *s)
                if (!a.count(name) || !b.count(name) || a.at(name) != b.at(name)) names += " " + name;
        return names;
    }
    // The starting files, afresh.
    void Lay(const std::map<std::string, std::string>& files)
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (auto& [name, bytes] : files) Write(name.c_str(), bytes);
    }
    void KillAtEveryFileCall(const std::map<std::string, std::string>& start,
                             const std::function<void()>& change)
    {
        Lay(start);
        const State before = Now();
        change();
        const State after = Now();
        ASSERT_NE(before, after);
        int kills = 0;
        for (unsigned n = 1;; ++n) {
            ASSERT_LT(n, 500u) << "the change never ran whole";
            Lay(start);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Headless::KillAtFileCall(n);
                change();
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << n;
            FinishDataChanges();
            const State state = Now();
            EXPECT_TRUE(state == before || state == after)
                << "killed at file call " << n << ", against before:" << Differing(state, before)
                << ", against after:" << Differing(state, after);
            if (!killed) {
                EXPECT_EQ(state, after) << n;
                break;
            }
            ++kills;
        }
        EXPECT_GT(kills, 3);
        EXPECT_TRUE(Headless::MessageBoxes().empty());
    }
};

// A saved season of Beta and Gamma (keys 1 and 2) over two weeks: the first
// game played, the second not (its winner and loser 0). Taking Alpha (key 0)
// away moves every key of it.
std::string SeasonOfLaterTeams()
{
    const int32_t head[3] = {1, 2, 2};
    SeasonTeam teams[2] = {};
    teams[0].key = 1;
    teams[1].key = 2;
    SeasonInfo info{2, 0, 2, 0, {}, nullptr};
    SeasonGame games[2] = {};
    games[0].visitor = games[1].home = 1;
    games[0].home = games[1].visitor = 2;
    games[1].week = 1;
    SetSeasonGameResult(&games[0], 3, 10);
    std::string bytes;
    auto put = [&bytes](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    put(head, sizeof head);
    put(teams, sizeof teams);
    put(&info, SEASON_INFO_FILE_SIZE);
    put(games, sizeof games);
    return bytes;
}

TEST_F(Interrupted, ADeleteLeavesTheListsAndTheSavedSeasonOldOrNew)
{
    const std::map<std::string, std::string> start = {
        {"teams.inf",
         "[Teams]\r\n0=Alpha,Alpha U,A.TDF,C.CPF,P.PBK\r\n1=Beta,Beta U,B.TDF,C.CPF,P.PBK\r\n"
         "2=Gamma,Gamma U,G.TDF,C.CPF,P.PBK\r\n3=Delta,Delta U,D.TDF,C.CPF,P.PBK\r\n"},
        {"teamdata.inf", "A.TDF,Alpha U\nB.TDF,Beta U\nG.TDF,Gamma U\nD.TDF,Delta U"},
        {SEASON_FILE, SeasonOfLaterTeams()},
        {"A.TDF", "alpha"}};
    KillAtEveryFileCall(start, [] { EXPECT_EQ(RemoveTeamFromLists("Alpha U"), TEAM_REMOVED); });
    // The change itself: Alpha's entry gone, the others one key down, and the
    // season's keys with them.
    EXPECT_EQ(Text(dir_ / "teams.inf"),
              "[Teams]\r\n0=Beta,Beta U,B.TDF,C.CPF,P.PBK\r\n1=Gamma,Gamma U,G.TDF,C.CPF,P.PBK\r\n"
              "2=Delta,Delta U,D.TDF,C.CPF,P.PBK\r\n");
    EXPECT_EQ(Text(dir_ / "teamdata.inf"), "B.TDF,Beta U\nG.TDF,Gamma U\nD.TDF,Delta U");
    std::vector<char> season(start.at(SEASON_FILE).begin(), start.at(SEASON_FILE).end());
    ASSERT_EQ(RenumberSeasonBytes(season, 0), SEASON_KEYS_MOVED);
    EXPECT_EQ(Read(dir_ / SEASON_FILE), season);
}

TEST_F(Interrupted, AnImportLeavesTheTeamUnpackedAndListedOrNotAtAll)
{
    Write("playbook.inf", "TEST.PBK,Test Book");
    Write("coach.inf", "TEST.CPF,Test Coach");
    const std::string ftd = Export(EXPORT_TEAM | EXPORT_PLAYBOOK | EXPORT_COACH | EXPORT_FIGHT_SONG);
    const std::map<std::string, std::string> start = {
        {"teams.inf", "[Teams]\n0=Other,Other U,OTHER.TDF,O.CPF,O.PBK\n"},
        {"teamdata.inf", "OTHER.TDF,Other U"},
        {"playbook.inf", "O.PBK,Other Book"},
        {"coach.inf", "O.CPF,Other Coach\n"}};
    KillAtEveryFileCall(start, [&ftd] {
        ExportedTeamHeader h;
        EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), 4);
    });
    const State after = Now();
    EXPECT_EQ(after.size(), 8u);  // the four members and the four catalogues
    EXPECT_EQ(Text(dir_ / "teams.inf"),
              "[Teams]\n0=Other,Other U,OTHER.TDF,O.CPF,O.PBK\n"
              "1=Testing University,Testing University,TEST.TDF,TEST.CPF,TEST.PBK\n");
    EXPECT_EQ(Text(dir_ / "teamdata.inf"), "OTHER.TDF,Other U\nTEST.TDF,Testing University");
}

}  // namespace
