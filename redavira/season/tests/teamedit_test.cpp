/*
 * Drives the team editor and its customisation dialog with no screen, through a fixture that
 * builds a fresh data folder for each test. The folder holds "teams.inf", "playbook.inf",
 * "coach.inf" and two team files written player by player and chunk by chunk. Helpers send the
 * WM_COMMAND a click or a combo choice would send, and they answer message boxes, file, colour and
 * sound prompts ahead of time through Headless::Script. The results are read back through
 * GetEditedTeam, the recorded message sink, the recorded boxes and the files on disk. The last two
 * tests run each save in a child process through astest::SayAsOwner and compare every file's bytes
 * and mode before and after.
 */
#include "teamedit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "asowner.h"
#include "catalog.h"
#include "coachedit.h"
#include "custom.h"
#include "datachange.h"
#include "gameopts.h"
#include "holmtar.h"
#include "jurvel.h"
#include "plat/headless.h"
#include "plat/headless_commdlg.h"
#include "plat/headless_mm.h"
#include "playedit.h"
#include "season.h"
#include "seasonenv.h"
#include "shell.h"
#include "teamexport.h"
#include "teamtest.h"

namespace fs = std::filesystem;

namespace {

// Returns a moveable block of n bytes with every byte set to fill; the caller owns it and must
// GlobalFree it.
HGLOBAL Block(size_t n, BYTE fill = 0)
{
    HGLOBAL h = GlobalAlloc(GHND, n);
    std::memset(GlobalLock(h), fill, n);
    GlobalUnlock(h);
    return h;
}

// A packed picture of the given size, every pixel one index.
HGLOBAL Picture(int w, int h, BYTE index)
{
    // Rows of 8-bit pixels are rounded up to a multiple of four bytes, so a width of 30 takes 32
    // bytes a row. The fill sets every byte, header included, which is why the header area is
    // cleared again just below before its fields are set.
    HGLOBAL block = Block(PACKED_DIB_HEADER + size_t((w + 3) & ~3) * size_t(h), index);
    auto* info = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    std::memset(info, 0, PACKED_DIB_HEADER);
    info->biSize = 40;
    info->biWidth = w;
    info->biHeight = h;
    info->biPlanes = 1;
    info->biBitCount = 8;
    auto* colours = reinterpret_cast<RGBQUAD*>(info + 1);
    // RGBQUAD holds blue, green, red in that order, so entry i is red 128, green 255-i and blue i.
    // Entry 70 therefore reads 128, 185, 70, and entry 100 reads blue 100 and green 155, as the
    // customisation test expects.
    for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{BYTE(i), BYTE(255 - i), 128, 0};
    GlobalUnlock(block);
    return block;
}

// Fixture for the editor tests: each test has its own data folder in which Gone U is listed but
// its GONE.TDF is never made, and every message the season code raises is recorded.
class TeamEditor : public ::testing::Test {
   protected:
    // The dialogs' controls and class are registered once per process before Headless::Reset
    // clears the recorded boxes, files and script. ResetTeamInfoLookup then makes the team list
    // written below the one that is read.
    void SetUp() override
    {
        teamtest::PrepareDialogs();
        Headless::Reset();
        dir_ = fs::temp_directory_path() / ("teamedit_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetSeasonDataDir(dir_.c_str());
        SetSeasonMessageSink(teamtest::Record);
        ResetTeamInfoLookup();
        teamtest::Messages().clear();
        // The three teams' keys are 0, 1 and 2 in this order; all of them use ALPHA.PBK, and Beta
        // and Gone share BETA.CPF.
        Write("teams.inf",
              "[Teams]\n0=Alpha,Alpha U,ALPHA.TDF,ALPHA.CPF,ALPHA.PBK\n"
              "1=Beta,Beta U,BETA.TDF,BETA.CPF,ALPHA.PBK\n2=Gone,Gone U,GONE.TDF,BETA.CPF,ALPHA.PBK\n");
        Write("playbook.inf", "ALPHA.PBK,Alpha Book");
        Write("coach.inf", "ALPHA.CPF,Alpha Coach\nBETA.CPF,Beta Coach");
        // Alpha gets 40 records and Beta 120, so a count of 40 or 120 shows which team the editor
        // has loaded.
        MakeTeam("ALPHA.TDF", "Alpha University", 40);
        MakeTeam("BETA.TDF", "Beta College", 120);
    }
    void TearDown() override
    {
        // The customisation dialog is closed before the editor, and the edited team's blocks are
        // freed before the sink and the data folder are cleared.
        if (HWND custom = GetCustomiseDialog()) DestroyWindow(custom);
        if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
        FreeEditedTeam();
        SetSeasonMessageSink(nullptr);
        SetSeasonDataDir(nullptr);
        Headless::Reset();  // a folder made read-only can be written again
        fs::remove_all(dir_);
    }
    // Replaces the named file in the data folder with the text as given, with no line end added.
    void Write(const char* name, const std::string& s) const { std::ofstream(dir_ / name) << s; }
    // A folder of its own beside the data folder (made empty), and the
    // export of Beta U ("TEXT" of school name "Beta College") in it under
    // that name: its path.
    std::string ExportBetaBeside(const char* folder, const char* name, TeamTextChunk& text) const
    {
        // The folder sits beside the data folder and carries the process id; anything already
        // there is removed first.
        const fs::path out = dir_.parent_path() / (folder + std::to_string(::getpid()));
        fs::remove_all(out);
        fs::create_directories(out);
        text = {};
        std::strcpy(text.schoolName, "Beta College");
        const std::string ftd = (out / name).string();
        // The export is of Beta U's listed team and must report 1; text is kept by the caller for
        // later exports.
        EXPECT_EQ(ExportTeamFiles(ftd.c_str(), "Beta U", EXPORT_TEAM, &text), 1);
        return ftd;
    }
    // Players 1..n: receivers first (numbers 1-5, depths 1-5), then the
    // rest as linebackers; player n is an empty record.
    void MakeTeam(const char* file, const char* school, int players)
    {
        // Opens or creates the file with mmio, adds each player through TeamModifyPlayer, then
        // adds seven chunks. With 40 players, records 1 to 5 are receivers at depths 1 to 5 of
        // group 7, records 6 to 39 are linebackers, and record 40 is the empty record.
        std::string path = (dir_ / file).string();
        HMMIO h = mmioOpen(path.data(), nullptr, MMIO_CREATE | MMIO_READWRITE);
        ASSERT_NE(h, nullptr);
        DepthChartChunk depth{};
        for (int i = 1; i <= players; ++i) {
            RosterPlayer p{};
            wsprintf(p.name, "P. Player%d", i);
            p.number = int16_t(i);
            p.position = int16_t(i == players ? EMPTY_POSITION : i <= 5 ? 7 : 12);
            p.height = 74;
            p.weight = 200;
            p.speed = 80;
            ASSERT_TRUE(TeamModifyPlayer(h, nullptr, &p));
            if (i <= 5) depth.slot[DepthGroupStarts[7] + i - 1] = int16_t(i);
        }
        // The first linebacker slot holds player 6, the first record of that group.
        depth.slot[DepthGroupStarts[12]] = 6;
        HGLOBAL text = Block(sizeof(TeamTextChunk));
        std::strcpy(static_cast<TeamTextChunk*>(GlobalLock(text))->schoolName, school);
        GlobalUnlock(text);
        HGLOBAL d = Block(sizeof depth);
        std::memcpy(GlobalLock(d), &depth, sizeof depth);
        GlobalUnlock(d);
        // The "STAD" and "STRT" chunks are zeroed blocks of 96 and 32 bytes. The three pictures
        // have pixel index 40, 70 and 50, so a last pixel byte of 50 in "IMAG" shows that the
        // artwork is still the file's own.
        HGLOBAL blocks[] = {text,
                            d,
                            Block(96),
                            Picture(SMLG_WIDTH, SMLG_HEIGHT, 40),
                            Picture(32, 32, 70),
                            Block(32),
                            Picture(IMAG_WIDTH, IMAG_HEIGHT, 50)};
        const char* types[] = {"TEXT", "DPTH", "STAD", "SMLG", "UNIF", "STRT", "IMAG"};
        for (int k = 0; k < 7; ++k) {
            EXPECT_TRUE(TeamModifyResource(h, nullptr, types[k], blocks[k]));
            // Each block is freed right after its write, and the file is closed only once all
            // seven chunks are in.
            GlobalFree(blocks[k]);
        }
        mmioClose(h, 0);
    }
    void Open()
    {
        // The editor is created modeless with no owner; grid_ keeps the player grid so notices can
        // be sent as if from it.
        dialog_ = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEAM_EDITOR), nullptr,
                                    TeamEditorDlgProc, 0);
        ASSERT_NE(dialog_, nullptr);
        grid_ = GetDlgItem(dialog_, IDC_TEAM_GRID);
    }
    std::string Cell(int row, int column)
    {
        EditedTeam* t = GetEditedTeam();
        // The row is taken through the editor's current filter, so row 1 is the second record the
        // filter lets through, not roster record 1.
        int index = FilteredPlayerIndex(row, t->filter);
        if (index < 0) return "<none>";
        // The roster and depth blocks are locked only for the one RosterCellText call and unlocked
        // in reverse order.
        auto* roster = static_cast<RosterPlayer*>(GlobalLock(t->roster));
        auto* depth = static_cast<DepthChartChunk*>(GlobalLock(t->depth));
        char text[128];
        RosterCellText(&roster[index], depth, column, text);
        GlobalUnlock(t->depth);
        GlobalUnlock(t->roster);
        return text;
    }
    void Check(int id, bool on)
    {
        // The check state is set first because the handler reads the box's state when the
        // BN_CLICKED notice arrives.
        CheckDlgButton(dialog_, id, on ? BST_CHECKED : BST_UNCHECKED);
        SendMessage(dialog_, WM_COMMAND, MAKELONG(id, BN_CLICKED), LPARAM(GetDlgItem(dialog_, id)));
    }
    void Choose(int team, int code = CBN_SELCHANGE)
    {
        HWND combo = GetDlgItem(dialog_, IDC_TEAM_TEAMS);
        // Only CBN_SELCHANGE (the default here) is a new choice; tests pass CBN_DROPDOWN or
        // CBN_CLOSEUP to show that those load nothing.
        SendMessage(combo, CB_SETCURSEL, WPARAM(team), 0);
        SendMessage(dialog_, WM_COMMAND, MAKELONG(IDC_TEAM_TEAMS, code), LPARAM(combo));
    }
    // The customisation dialog, opened by the editor's Customize button.
    HWND Customize()
    {
        // The notice code is zero here, as a button's own click would send it.
        SendMessage(dialog_, WM_COMMAND, IDC_TEAM_CUSTOMIZE, 0);
        return GetCustomiseDialog();
    }
    static void Click(HWND d, int id)
    {
        SendMessage(d, WM_COMMAND, MAKELONG(id, BN_CLICKED), LPARAM(GetDlgItem(d, id)));
    }
    static void ChoosePart(HWND d, int part)
    {
        // The part's radio button is made the only checked one in the group before its click is
        // sent.
        CheckRadioButton(d, IDC_CUST_FIRST_PART, IDC_CUST_FIRST_PART + UNIFORM_PARTS - 1,
                         IDC_CUST_FIRST_PART + part);
        Click(d, IDC_CUST_FIRST_PART + part);
    }
    static std::string Text(HWND d, int id)
    {
        char text[600];
        GetDlgItemText(d, id, text, sizeof text);
        return text;
    }
    // Every block the customisation may touch, as bytes.
    std::vector<std::vector<BYTE>> Blocks() const
    {
        // A snapshot of the text, stadium, uniform, logo and artwork blocks as bytes, for
        // comparing before and after a cancelled customisation.
        EditedTeam* t = GetEditedTeam();
        return {teamtest::Contents(t->text), teamtest::Contents(t->stadium), teamtest::Contents(t->uniform),
                teamtest::Contents(t->logo), teamtest::Contents(t->artwork)};
    }
    std::string Put(const char* name, const std::vector<char>& bytes) const
    {
        // The bytes are written as they are and the full path is returned, for use in a scripted
        // file answer.
        std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return (dir_ / name).string();
    }
    // A mono 8-bit wave file of the given length.
    std::string PutWave(const char* name, int ms) const
    {
        // At 11025 samples a second, 1000 ms gives 11025 one-byte samples and a file of 11069
        // bytes. 0x80 is the middle of unsigned 8-bit PCM, so the sound is silence.
        const uint32_t rate = 11025, samples = rate * uint32_t(ms) / 1000;
        std::vector<char> b(44 + samples, char(0x80));
        auto put32 = [&](size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
        auto put16 = [&](size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
        std::memcpy(b.data(), "RIFF", 4);
        // The RIFF size counts everything after its own eight bytes.
        put32(4, uint32_t(b.size() - 8));
        std::memcpy(b.data() + 8, "WAVEfmt ", 8);
        // A 16-byte PCM format chunk (format 1) for one channel; with one byte a sample the byte
        // rate equals the sample rate and the block align is 1.
        put32(16, 16);
        put16(20, 1);
        put16(22, 1);
        put32(24, rate);
        put32(28, rate);
        put16(32, 1);
        put16(34, 8);
        std::memcpy(b.data() + 36, "data", 4);
        // The data chunk's size is the sample count, since each sample is one byte.
        put32(40, samples);
        return Put(name, b);
    }
    fs::path dir_;
    HWND dialog_ = nullptr, grid_ = nullptr;
};

TEST_F(TeamEditor, RowsFollowTheGroupsAndEmptyRecordsShowUnderEvery)
{
    Open();
    // Every position group is checked when the editor opens, so all 40 records show.
    EXPECT_EQ(GetEditedTeam()->count, 40);
    EXPECT_EQ(CountFilteredPlayers(ALL_POSITION_GROUPS), 40);
    // Receivers only: five receivers and the empty record.
    for (int id = IDC_TEAM_GROUP_FIRST; id <= IDC_TEAM_GROUP_LAST; ++id)
        if (id != IDC_TEAM_GROUP_FIRST + 2) Check(id, false);
    // Only the third box is left checked, and it lets through the five receivers and the empty
    // record, which shows under every group.
    EXPECT_EQ(GetEditedTeam()->filter, 32);
    EXPECT_EQ(CountFilteredPlayers(GetEditedTeam()->filter), 6);
    // Row 1 is player 2, a receiver at depth 2 of the group. His height of 74 inches reads "6-2".
    EXPECT_EQ(Cell(1, 1), "2");
    EXPECT_EQ(Cell(1, 2), "P. Player2");
    EXPECT_EQ(Cell(1, 3), "WR");
    EXPECT_EQ(Cell(1, 4), "WR2");
    EXPECT_EQ(Cell(1, 6), "6-2");
    EXPECT_EQ(Cell(1, 7), "200");
    EXPECT_NE(Cell(1, 8), "");
    // Row 5 is record 40, the empty record: its number still shows, and every other column reads
    // "--".
    EXPECT_EQ(Cell(5, 1), "40");
    for (int column = 2; column <= 8; ++column) EXPECT_EQ(Cell(5, column), "--") << column;
    // The last box cannot be unchecked.
    Check(IDC_TEAM_GROUP_FIRST + 2, false);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_TEAM_GROUP_FIRST + 2), UINT(BST_CHECKED));
    EXPECT_EQ(GetEditedTeam()->filter, 32);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Where'd they all go!?");
}

TEST_F(TeamEditor, SaveWritesEveryPlayerAndTheArtworkAndKeepsTheFlagOnFailure)
{
    Open();
    // The choice loads Beta with nothing asked, since nothing has been edited yet.
    Choose(1);  // Beta: 120 records
    ASSERT_EQ(GetEditedTeam()->count, 120);
    EditedTeam* t = GetEditedTeam();
    auto* roster = static_cast<RosterPlayer*>(GlobalLock(t->roster));
    // Record 110 lies well past Alpha's 40 records, so the save has to write the whole of Beta's
    // roster.
    roster[110].weight = 333;
    GlobalUnlock(t->roster);
    // The first 16 pixel bytes after the header become 99, which the save must carry into the
    // file's "IMAG" chunk.
    std::memset(static_cast<BYTE*>(GlobalLock(t->artwork)) + PACKED_DIB_HEADER, 99, 16);
    GlobalUnlock(t->artwork);
    TeamEditorChanged = true;
    // The save asks before it writes; the scripted Yes lets it go on.
    ASSERT_TRUE(Headless::Script("answer box \"Save changes to Beta U?\" IDYES"));
    SendMessage(dialog_, WM_COMMAND, IDC_TEAM_SAVE, 0);
    EXPECT_FALSE(TeamEditorChanged);

    std::string beta = (dir_ / "BETA.TDF").string();
    int count = 0;
    // The roster is read back from the file by path, with no open handle; the block returned must
    // be freed here.
    HGLOBAL saved = TeamGetRoster(nullptr, beta.c_str(), &count);
    ASSERT_EQ(count, 120);
    EXPECT_EQ(static_cast<RosterPlayer*>(GlobalLock(saved))[110].weight, 333);
    GlobalUnlock(saved);
    GlobalFree(saved);
    HGLOBAL art = TeamFetchChunk(nullptr, beta.c_str(), "IMAG");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(static_cast<BYTE*>(GlobalLock(art))[PACKED_DIB_HEADER], 99);
    GlobalUnlock(art);
    GlobalFree(art);

    // The file gone: the failure is told and the edits stay marked.
    fs::remove(beta);
    // A folder of the file's name cannot be opened as a file, so the second save fails to open it.
    fs::create_directories(beta);  // a folder where the file was cannot be opened
    TeamEditorChanged = true;
    teamtest::Messages().clear();
    ASSERT_TRUE(Headless::Script("answer box \"Save changes*\" IDYES"));
    SendMessage(dialog_, WM_COMMAND, IDC_TEAM_SAVE, 0);
    // A failed save leaves TeamEditorChanged set, so the edits can still be saved later, and
    // exactly one message says why.
    EXPECT_TRUE(TeamEditorChanged);
    ASSERT_EQ(teamtest::Messages().size(), 1u);
    EXPECT_NE(teamtest::Messages()[0].find("not saved"), std::string::npos);
}

// A save that fails says why, naming the file: a full disk and a read-only
// folder as the write fails, a file gone as it is opened. The file stays as
// it was and the edits stay marked for a later save.
TEST_F(TeamEditor, ASaveThatFailsSaysWhy)
{
    Open();
    const std::string alpha = (dir_ / "ALPHA.TDF").string();
    // Reads the whole file as bytes, so the file after a failed save can be compared with the file
    // before.
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The folder's names in sorted order; any temporary file a save left behind would change this
    // list.
    auto listing = [this] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string before = bytes(alpha);
    const std::vector<std::string> files = listing();
    bool canMakeReadOnly = true;
    const struct {
        const char* what;
        std::function<void()> cause;
        std::string said;
    } cases[] = {
        {"full disk", [] { Headless::LimitFileSize(50); },
         "Save Team|Could not write the team data file " + alpha +
             ": the disk is full.\nThe changes were not saved."},
        {"file gone", [&] { fs::rename(alpha, dir_ / "ALPHA.OLD"); },
         "Save Team|Could not open the team data file " + alpha +
             ": the file or its folder is missing.\nThe changes were not saved."},
        // Last: the folder stays read-only until the test ends.
        {"read-only folder", [&] { canMakeReadOnly = Headless::MakeReadOnly(dir_.string()); },
         "Save Team|Could not write the team data file " + alpha + ": its folder " + dir_.string() +
             " is read-only.\nThe changes were not saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        teamtest::Messages().clear();
        TeamEditorChanged = true;
        c.cause();
        // canMakeReadOnly is only ever cleared by the read-only case, so this branch skips just
        // that case and sets the flag back.
        if (!canMakeReadOnly) {
            canMakeReadOnly = true;
            std::printf("skipped (no read-only folder can be made here): %s\n", c.what);
            continue;
        }
        ASSERT_TRUE(Headless::Script("answer box \"Save changes to Alpha U?\" IDYES"));
        SendMessage(dialog_, WM_COMMAND, IDC_TEAM_SAVE, 0);
        // The size limit is lifted before the file is read back; otherwise the checks below would
        // run under it too.
        Headless::LimitFileSize(0);
        EXPECT_TRUE(TeamEditorChanged);
        ASSERT_EQ(teamtest::Messages().size(), 1u);
        EXPECT_EQ(teamtest::Messages()[0], c.said);
        // The file gone aside in the second case comes back before the compare, so each case ends
        // with Alpha's file as it was.
        if (fs::exists(dir_ / "ALPHA.OLD")) fs::rename(dir_ / "ALPHA.OLD", alpha);
        EXPECT_EQ(bytes(alpha), before);
        EXPECT_EQ(listing(), files);  // nothing left beside it
    }
}

// With no team to show the editor says why, naming the team list: a folder
// at its name (as a change of it cut short leaves the game with, the start
// having said the game goes on without it), a FIFO, no file, no team.
TEST_F(TeamEditor, WithNoTeamToShowTheEditorSaysWhy)
{
    // The team list's path, which every expected message names.
    const std::string list = (dir_ / "teams.inf").string();
    const struct {
        const char* what;
        std::function<void()> make;
        std::string said;
    } cases[] = {
        {"folder", [&] { fs::create_directories(list); },
         "Team Editor|There is no team to show: the team list " + list +
             " cannot be read: a folder stands at that name."},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(list.c_str(), 0600), 0); },
         "Team Editor|There is no team to show: the team list " + list +
             " cannot be read: what stands at that name is not a file but a FIFO, a socket or a device."},
        {"none", [] {},
         "Team Editor|There is no team to show: the team list " + list +
             " cannot be read: there is no such file."},
        {"empty", [&] { Write("teams.inf", "[Teams]\n"); },
         "Team Editor|There is no team to show: the team list " + list + " lists none."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever the last case left at the list's name, whether a folder, a FIFO or a file, is
        // removed before the next one is made.
        fs::remove_all(list);
        c.make();
        // The lookup is reset so the list is read again as this case left it, and not reused from
        // the case before.
        ResetTeamInfoLookup();
        teamtest::Messages().clear();
        // Opening the editor is what reads the list; exactly one message must come of it.
        Open();
        EXPECT_EQ(teamtest::Messages(), std::vector<std::string>{c.said});
        // Each case gets its own editor window, and dialog_ is cleared so TearDown does not
        // destroy it again.
        DestroyWindow(dialog_);
        dialog_ = nullptr;
    }
}

TEST_F(TeamEditor, OnlyANewTeamChoiceAsksToSaveTheOldTeam)
{
    Open();
    TeamEditorChanged = true;
    // A list shown and then closed is not a new choice: nothing is asked, Alpha stays loaded and
    // its edits stay marked.
    Choose(1, CBN_DROPDOWN);
    Choose(0, CBN_CLOSEUP);
    EXPECT_TRUE(Headless::MessageBoxes().empty());
    EXPECT_TRUE(TeamEditorChanged);
    EXPECT_EQ(GetEditedTeam()->count, 40);

    ASSERT_TRUE(Headless::Script("answer box \"Save changes to Alpha U?\" IDNO"));
    // A new choice asks about the old team; the No given here drops its edits, loads Beta's 120
    // records and clears the flag.
    Choose(1);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Save changes to Alpha U?");
    EXPECT_EQ(GetEditedTeam()->count, 120);
    EXPECT_FALSE(TeamEditorChanged);
}

TEST_F(TeamEditor, DeleteTakesTheTeamOffTheListsWithoutAGapAndShowsTheNext)
{
    // The second team list, one line per team file; Delete must rewrite it as well as "teams.inf".
    Write("teamdata.inf", "ALPHA.TDF,Alpha U\nBETA.TDF,Beta U");
    Open();
    ASSERT_TRUE(Headless::Script("answer box \"Remove Alpha U*\" IDYES"));
    SendMessage(dialog_, WM_COMMAND, IDC_TEAM_DELETE, 0);

    // The entries after it moved down a key: the list still reaches Gone U.
    int count = 0;
    char* names = BuildTeamInfoList(TEAM_FIELD_SETUP_NAME, &count);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(GetListItem(names, 0), "Beta U");
    EXPECT_STREQ(GetListItem(names, 1), "Gone U");
    FreeNameList(names);
    std::ifstream teamdata(dir_ / "teamdata.inf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(teamdata), {}), "BETA.TDF,Beta U");
    // Delete only takes the team off the lists; its data file is kept.
    EXPECT_TRUE(fs::exists(dir_ / "ALPHA.TDF"));  // the file itself stays

    // The editor shows the team that took its place.
    HWND combo = GetDlgItem(dialog_, IDC_TEAM_TEAMS);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
    // Selection 0 is now Beta U, the team that followed Alpha, and it is loaded in full.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_STREQ(GetEditedTeam()->setupName, "Beta U");
    EXPECT_EQ(GetEditedTeam()->count, 120);

    // No answers Yes to nothing; an unknown name leaves the file alone.
    ASSERT_TRUE(Headless::Script("answer box \"Remove Beta U*\" IDNO"));
    SendMessage(dialog_, WM_COMMAND, IDC_TEAM_DELETE, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
    std::string text;
    // Alpha U is no longer listed, so there is no text to build without it, and -1 says so.
    EXPECT_EQ(TeamInfoTextWithout("Alpha U", text), -1);
    char entry[TEAM_INFO_ENTRY];
    ASSERT_TRUE(ReadTeamInfoEntry(1, entry));
    EXPECT_STREQ(entry, "Gone,Gone U,GONE.TDF,BETA.CPF,ALPHA.PBK");
    // Key 2 is past the last entry once the keys have moved down.
    EXPECT_FALSE(ReadTeamInfoEntry(2, entry));
}

// A saved season names its teams by their place in "teams.inf": Alpha U is
// key 0, Beta U key 1, Gone U key 2. An unplayed game holds winner and
// loser 0.
std::vector<char> SavedSeason(int visitor, int home, bool played = true)
{
    // Builds a whole "season.bin" in memory: the three 32-bit values at its head (12 bytes), the
    // visitor's and the home team's records, SEASON_INFO_FILE_SIZE bytes of the info and one game.
    // The teams' keys are their places in "teams.inf".
    const int32_t head[3] = {1, 1, 2};
    SeasonTeam teams[2] = {};
    teams[0].key = visitor;
    teams[1].key = home;
    std::strcpy(teams[0].name, "visitor");
    std::strcpy(teams[1].name, "home");
    SeasonInfo info{1, 0, 2, 0, {}, nullptr};
    SeasonGame game{};
    game.visitor = visitor;
    game.home = home;
    game.visitorController = game.homeController = 2;
    // A result is set only for a played game; an unplayed one keeps the zeros of its
    // value-initialised record.
    if (played) SetSeasonGameResult(&game, 3, 10);
    std::vector<char> bytes;
    auto put = [&bytes](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
    };
    put(head, sizeof head);
    put(teams, sizeof teams);
    // Only the first SEASON_INFO_FILE_SIZE bytes of the info are written, as the file holds them.
    put(&info, SEASON_INFO_FILE_SIZE);
    put(&game, sizeof game);
    return bytes;
}

TEST_F(TeamEditor, DeleteKeepsTheSavedSeasonsTeamsWhereTheyAre)
{
    const struct {
        const char* deleted;
        std::vector<char> before, after;  // "season.bin"; after empty: the team stays
    } kCases[] = {
        {"Alpha U", SavedSeason(1, 2), SavedSeason(0, 1)},  // a team before them: their places move up
        {"Gone U", SavedSeason(0, 1), SavedSeason(0, 1)},   // a team after them: nothing moves
        {"Beta U", SavedSeason(1, 2), {}},                  // a team of the season: refused
        // the first team, in no game of a season not yet played
        {"Alpha U", SavedSeason(1, 2, false), SavedSeason(0, 1, false)},
    };
    const std::string teams =
        "[Teams]\n0=Alpha,Alpha U,ALPHA.TDF,ALPHA.CPF,ALPHA.PBK\n"
        "1=Beta,Beta U,BETA.TDF,BETA.CPF,ALPHA.PBK\n2=Gone,Gone U,GONE.TDF,BETA.CPF,ALPHA.PBK\n";
    for (const auto& c : kCases) {
        Write("teams.inf", teams);
        Put(SEASON_FILE, c.before);
        // Each case opens a fresh editor on the list and season just written.
        Open();
        const int at = int(
            SendDlgItemMessage(dialog_, IDC_TEAM_TEAMS, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(c.deleted)));
        Choose(at);
        const size_t before = Headless::MessageBoxes().size();
        ASSERT_TRUE(Headless::Script(
            "answer box \"Remove *\" IDYES\nanswer box \"* plays in the saved season*\" IDOK"));
        SendMessage(dialog_, WM_COMMAND, IDC_TEAM_DELETE, 0);
        std::ifstream in(dir_ / SEASON_FILE, std::ios::binary);
        const std::vector<char> season{std::istreambuf_iterator<char>(in), {}};
        std::ifstream list(dir_ / "teams.inf");
        const std::string listed{std::istreambuf_iterator<char>(list), {}};
        auto boxes = Headless::MessageBoxes();
        // The boxes shown before the delete (from opening and choosing) are dropped, leaving only
        // the delete's own.
        boxes.erase(boxes.begin(), boxes.begin() + long(before));
        if (c.after.empty()) {
            EXPECT_EQ(season, c.before) << c.deleted;
            EXPECT_EQ(listed, teams) << c.deleted;
            // Refused before "Remove …?" is asked.
            ASSERT_EQ(boxes.size(), 1u) << c.deleted;
            EXPECT_EQ(boxes[0].text,
                      std::string(c.deleted) +
                          " plays in the saved season, so it stays in the team lists.\nBuild and "
                          "save a season without it first.");
        } else {
            EXPECT_EQ(season, c.after) << c.deleted;
            EXPECT_EQ(listed.find(c.deleted), std::string::npos) << c.deleted;
            EXPECT_EQ(boxes.size(), 1u) << c.deleted;
        }
        // In no case may a staged "season.new" be left beside the season.
        EXPECT_FALSE(fs::exists(dir_ / "season.new")) << c.deleted;
        DestroyWindow(dialog_);
    }
}

// An import through the editor's button puts the team into its team list
// and the playbook into its playbook list under the playbook's own name,
// and the editor keeps the team it shows.
TEST_F(TeamEditor, AnImportedTeamJoinsTheEditorsListsWhichKeepTheirChoices)
{
    // Delta is listed only long enough to export it with its playbook; then it leaves the list and
    // its files are removed, so the import brings it in as a new team.
    MakeTeam("DELTA.TDF", "Delta State", 40);
    // A 1536-byte playbook whose first bytes are its name, "Delta Book", the name the import must
    // list it under.
    std::vector<char> book(1536, 0);
    std::strcpy(book.data(), "Delta Book");
    Put("DELTA.PBK", book);
    const std::string teams =
        "[Teams]\n0=Alpha,Alpha U,ALPHA.TDF,ALPHA.CPF,ALPHA.PBK\n"
        "1=Beta,Beta U,BETA.TDF,BETA.CPF,ALPHA.PBK\n";
    Write("teams.inf", teams + "2=Delta,Delta S,DELTA.TDF,BETA.CPF,DELTA.PBK\n");
    TeamTextChunk text{};
    std::strcpy(text.schoolName, "Delta State");
    const std::string ftd = (dir_ / "delta.FTD").string();
    ASSERT_EQ(ExportTeamFiles(ftd.c_str(), "Delta S", EXPORT_TEAM | EXPORT_PLAYBOOK, &text), 1);
    Write("teams.inf", teams);
    fs::remove(dir_ / "DELTA.TDF");
    fs::remove(dir_ / "DELTA.PBK");

    Open();
    Choose(1);
    // The file prompt is answered with the export's path, so the import reads that file.
    ASSERT_TRUE(Headless::Script("answer file \"" + ftd + "\""));
    SendMessage(dialog_, WM_COMMAND, IDC_TEAM_IMPORT, 0);
    // Reads every item of the combo box with the given id, in order.
    auto items = [this](int id) {
        std::vector<std::string> names;
        HWND combo = GetDlgItem(dialog_, id);
        for (int k = 0; k < int(SendMessage(combo, CB_GETCOUNT, 0, 0)); ++k) {
            char name[TEAM_INFO_ENTRY] = "";
            SendMessage(combo, CB_GETLBTEXT, WPARAM(k), LPARAM(name));
            names.push_back(name);
        }
        return names;
    };
    EXPECT_EQ(items(IDC_TEAM_TEAMS), (std::vector<std::string>{"Alpha U", "Beta U", "Delta State"}));
    EXPECT_EQ(items(IDC_TEAM_PLAYBOOKS), (std::vector<std::string>{"Alpha Book", "Delta Book"}));
    // The editor still shows Beta U, the choice made before the import, and no box was shown at
    // all.
    EXPECT_EQ(SendDlgItemMessage(dialog_, IDC_TEAM_TEAMS, CB_GETCURSEL, 0, 0), 1);
    EXPECT_STREQ(GetEditedTeam()->setupName, "Beta U");
    EXPECT_TRUE(Headless::MessageBoxes().empty());
}

TEST_F(TeamEditor, TheChosenCoachAndPlaybookAreSavedWithTheTeam)
{
    // Two playbooks are listed, so index 1 in the playbook box is Beta Book.
    Write("playbook.inf", "ALPHA.PBK,Alpha Book\nBETA.PBK,Beta Book");
    Open();
    HWND coaches = GetDlgItem(dialog_, IDC_TEAM_COACHES), books = GetDlgItem(dialog_, IDC_TEAM_PLAYBOOKS);
    auto shown = [](HWND combo) {
        char text[64] = "";
        SendMessage(combo, CB_GETLBTEXT, WPARAM(SendMessage(combo, CB_GETCURSEL, 0, 0)), LPARAM(text));
        return std::string(text);
    };
    // The editor opens on Alpha with its listed coach and playbook shown.
    EXPECT_EQ(shown(coaches), "Alpha Coach");
    EXPECT_EQ(shown(books), "Alpha Book");
    // Choosing is an edit: Save asks, and Yes writes it.
    for (HWND combo : {coaches, books}) {
        // Index 1 is chosen in each box and a CBN_SELCHANGE notice sent, which marks the team as
        // changed.
        SendMessage(combo, CB_SETCURSEL, 1, 0);
        SendMessage(dialog_, WM_COMMAND, MAKELONG(GetDlgCtrlID(combo), CBN_SELCHANGE), LPARAM(combo));
    }
    EXPECT_TRUE(TeamEditorChanged);
    ASSERT_TRUE(Headless::Script("answer box \"Save changes to Alpha U?\" IDYES"));
    SendMessage(dialog_, WM_COMMAND, IDC_TEAM_SAVE, 0);
    EXPECT_FALSE(TeamEditorChanged);
    ASSERT_EQ(Headless::MessageBoxes().size(), 1u);
    char entry[TEAM_INFO_ENTRY];
    ASSERT_TRUE(ReadTeamInfoEntry(0, entry));
    // Only Alpha's entry takes the new coach and playbook files; Beta's line keeps its own.
    EXPECT_STREQ(entry, "Alpha,Alpha U,ALPHA.TDF,BETA.CPF,BETA.PBK");
    ASSERT_TRUE(ReadTeamInfoEntry(1, entry));
    EXPECT_STREQ(entry, "Beta,Beta U,BETA.TDF,BETA.CPF,ALPHA.PBK");

    // The editor opened again shows them.
    DestroyWindow(dialog_);
    Open();
    EXPECT_EQ(shown(GetDlgItem(dialog_, IDC_TEAM_COACHES)), "Beta Coach");
    EXPECT_EQ(shown(GetDlgItem(dialog_, IDC_TEAM_PLAYBOOKS)), "Beta Book");
    // Opening again reads the choices from the list, with nothing marked as changed.
    EXPECT_FALSE(TeamEditorChanged);
}

// A School Name and Short School Name changed and saved are the team's
// set-up and season names in every list, in one step with the team's
// "teamdata.inf" line and its record in the saved season; names the lists
// cannot take (another team's, empty, or holding the fields' comma) are
// refused before anything is written.
TEST_F(TeamEditor, ASavedRenameReachesEveryListOrIsRefusedWhole)
{
    const std::string teams =
        "[Teams]\n0=Alpha,Alpha University,ALPHA.TDF,ALPHA.CPF,ALPHA.PBK\n"
        "1=Beta,Beta College,BETA.TDF,BETA.CPF,ALPHA.PBK\n";
    const std::string teamdata = "ALPHA.TDF,Alpha University\nBETA.TDF,Beta College";
    const struct {
        // listed holds the new entry for key 0 after a good rename, and said holds words the
        // refusal must contain.
        const char *school, *shortName;
        const char* listed;  // the entry written, NULL when refused
        const char* said;    // the refusal's words
    } kCases[] = {
        {"Alpha Tech", "Alpha T", "0=Alpha T,Alpha Tech,ALPHA.TDF,ALPHA.CPF,ALPHA.PBK", nullptr},
        {"", "Alpha T", nullptr, "empty or holds a comma"},
        {"Alpha, Tech", "Alpha", nullptr, "empty or holds a comma"},
        {"Beta College", "Alpha", nullptr, "Another team in the team lists is named"},
        {"Alpha University", "Beta", nullptr, "Another team in the team lists is named"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.school + std::string(" / ") + c.shortName);
        // Every list, Alpha's team file and the season are written anew, so each case starts from
        // the same files.
        Write("teams.inf", teams);
        Write("teamdata.inf", teamdata);
        MakeTeam("ALPHA.TDF", "Alpha University", 40);
        const std::vector<char> season = SavedSeason(0, 1);
        Put(SEASON_FILE, season);
        Open();
        auto* text = static_cast<TeamTextChunk*>(GlobalLock(GetEditedTeam()->text));
        // The names are set straight in the edited team's "TEXT" block, where the customisation
        // would put them.
        lstrcpyn(text->schoolName, c.school, sizeof text->schoolName);
        lstrcpyn(text->shortSchoolName, c.shortName, sizeof text->shortSchoolName);
        GlobalUnlock(GetEditedTeam()->text);
        TeamEditorChanged = true;
        teamtest::Messages().clear();
        ASSERT_TRUE(Headless::Script("answer box \"Save changes to Alpha University?\" IDYES"));
        SendMessage(dialog_, WM_COMMAND, IDC_TEAM_SAVE, 0);
        std::ifstream in(dir_ / SEASON_FILE, std::ios::binary);
        const std::vector<char> saved{std::istreambuf_iterator<char>(in), {}};
        std::ifstream list(dir_ / "teams.inf"), data(dir_ / "teamdata.inf");
        const std::string listed{std::istreambuf_iterator<char>(list), {}};
        const std::string dataListed{std::istreambuf_iterator<char>(data), {}};
        HGLOBAL stored = TeamFetchChunk(nullptr, (dir_ / "ALPHA.TDF").string().c_str(), "TEXT");
        ASSERT_NE(stored, nullptr);
        const std::string storedSchool = static_cast<const TeamTextChunk*>(GlobalLock(stored))->schoolName;
        GlobalUnlock(stored);
        GlobalFree(stored);
        char shown[64] = "";
        // Item 0 of the team box is Alpha's, so its text shows the name the editor now lists.
        SendDlgItemMessage(dialog_, IDC_TEAM_TEAMS, CB_GETLBTEXT, 0, LPARAM(shown));
        if (c.listed) {
            EXPECT_TRUE(teamtest::Messages().empty());
            std::string wanted = teams;
            const std::string old = "0=Alpha,Alpha University,ALPHA.TDF,ALPHA.CPF,ALPHA.PBK";
            // The expected list is the old one with only Alpha's entry replaced.
            wanted.replace(wanted.find(old), old.size(), c.listed);
            EXPECT_EQ(listed, wanted);
            EXPECT_EQ(dataListed, "ALPHA.TDF,Alpha Tech\nBETA.TDF,Beta College");
            // The saved season's record of the team (key 0, its visitor)
            // shows the new season name; nothing else in it changed.
            std::vector<char> renamed = season;
            // The team records begin 12 bytes into the season, after its three 32-bit head values,
            // and the visitor's record comes first. Its whole name field is cleared before the
            // short name goes in, so the saved field must be zero past the name.
            std::memset(renamed.data() + 12 + offsetof(SeasonTeam, name), 0, sizeof SeasonTeam::name);
            std::strcpy(renamed.data() + 12 + offsetof(SeasonTeam, name), c.shortName);
            EXPECT_EQ(saved, renamed);
            EXPECT_EQ(storedSchool, c.school);
            EXPECT_STREQ(shown, c.school);
            EXPECT_FALSE(TeamEditorChanged);
        } else {
            ASSERT_EQ(teamtest::Messages().size(), 1u);
            EXPECT_NE(teamtest::Messages()[0].find(c.said), std::string::npos) << teamtest::Messages()[0];
            EXPECT_EQ(listed, teams);
            EXPECT_EQ(dataListed, teamdata);
            EXPECT_EQ(saved, season);
            // A refused rename writes nothing at all, not even the team file's own "TEXT".
            EXPECT_EQ(storedSchool, "Alpha University");
            EXPECT_STREQ(shown, "Alpha University");
            EXPECT_TRUE(TeamEditorChanged);
        }
        DestroyWindow(dialog_);
        // The edited team is freed before the next case's MakeTeam rewrites ALPHA.TDF.
        FreeEditedTeam();
    }
}

TEST_F(TeamEditor, ATeamThatDidNotLoadIsNotEdited)
{
    Open();
    // Gone U's file was never made, so the load fails and says why.
    Choose(2);  // its file is missing
    ASSERT_FALSE(teamtest::Messages().empty());
    EXPECT_EQ(teamtest::Messages().back(),
              "No Team Data File!|Unable to open team data file for Gone U (GONE.TDF): there is no such file.");
    EXPECT_EQ(CountFilteredPlayers(ALL_POSITION_GROUPS), 0);
    size_t before = Headless::MessageBoxes().size();
    // Export, Customize and a double click on the grid each meet the same refusal, so at least two
    // boxes must follow.
    for (int id : {IDC_TEAM_EXPORT, IDC_TEAM_CUSTOMIZE}) SendMessage(dialog_, WM_COMMAND, id, 0);
    SendMessage(dialog_, WM_COMMAND, MAKELONG(IDC_TEAM_GRID, JN_DBLCLK), LPARAM(grid_));
    auto boxes = Headless::MessageBoxes();
    boxes.erase(boxes.begin(), boxes.begin() + long(before));
    ASSERT_GE(boxes.size(), 2u);
    for (auto& b : boxes) EXPECT_NE(b.text.find("No team is loaded"), std::string::npos) << b.text;
    // No refused action reaches a file or colour prompt.
    EXPECT_TRUE(Headless::CommonDialogs().empty());
}

TEST_F(TeamEditor, ThePlaybookButtonSaysTheEditorIsNotIncludedAndStartsNothing)
{
    Open();
    // Programs of that name on the search path are not ours; none is run.
    for (const char* name : {"editor", "editor.exe"}) {
        Write(name, "#!/bin/sh\n");
        fs::permissions(dir_ / name, fs::perms::owner_all);
    }
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", dir_.c_str(), 1);
    SendMessage(dialog_, WM_COMMAND, IDC_TEAM_PLAYBOOK_EDITOR, 0);
    // PATH is set back before the checks, so a failed check cannot leave it changed for later
    // tests.
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(Headless::WinExecCommands().empty());
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("does not include"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "Vosklund!");
}

TEST_F(TeamEditor, AChosenColourRampsIntoThePreviewAndThroughApplyAndSaveIntoTheFile)
{
    Open();
    HWND custom = Customize();
    ASSERT_NE(custom, nullptr);
    // The editor is hidden while the customisation dialog is open.
    EXPECT_FALSE(IsWindowVisible(dialog_));
    // The jersey's colour as the team file holds it: entry 70 of "UNIF".
    ChoosePart(custom, UNIFORM_JERSEY);
    // The jersey's red, green and blue controls show entry 70 of the team's "UNIF" table.
    EXPECT_EQ(SendDlgItemMessage(custom, IDC_CUST_RED, CWM_GETVALUE, 0, 0), 128);
    EXPECT_EQ(SendDlgItemMessage(custom, IDC_CUST_GREEN, CWM_GETVALUE, 0, 0), 185);
    EXPECT_EQ(SendDlgItemMessage(custom, IDC_CUST_BLUE, CWM_GETVALUE, 0, 0), 70);

    // The colour prompt is answered with 200 100 50, and the later file prompt with an artwork
    // picture filled with index 9.
    ASSERT_TRUE(Headless::Script("answer color 200 100 50\nanswer file \"" +
                                 Put("ART.BMP",
                                     [] {
                                         teamtest::Bmp art;
                                         art.width = IMAG_WIDTH;
                                         art.height = IMAG_HEIGHT;
                                         art.fill = 9;
                                         return art.Bytes();
                                     }()) +
                                 "\""));
    Click(custom, IDC_CUST_COLOR);
    auto dialogs = Headless::CommonDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, "color");
    // The colour prompt opens on the jersey's current colour.
    EXPECT_EQ(dialogs[0].initial, "128 185 70");
    EXPECT_EQ(dialogs[0].flags, DWORD(CC_FULLOPEN | CC_RGBINIT));
    // Entries 70 to 79 ramp down from the chosen colour by 16 each step, with each channel
    // stopping at zero: green goes 100, 84, …, 4 and then 0, and blue goes 50, 34, 18, 2 and then
    // 0.
    const PALETTEENTRY ramp[10] = {{200, 100, 50, 0}, {184, 84, 34, 0}, {168, 68, 18, 0}, {152, 52, 2, 0},
                                   {136, 36, 0, 0},   {120, 20, 0, 0},  {104, 4, 0, 0},   {88, 0, 0, 0},
                                   {72, 0, 0, 0},     {56, 0, 0, 0}};
    PALETTEENTRY shown[10];
    ASSERT_EQ(GetPaletteEntries(CustomisePalette(), 70, 10, shown), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(shown[k].peRed, ramp[k].peRed) << 70 + k;
        EXPECT_EQ(shown[k].peGreen, ramp[k].peGreen) << 70 + k;
        EXPECT_EQ(shown[k].peBlue, ramp[k].peBlue) << 70 + k;
    }
    Click(custom, IDC_CUST_IMPORT_ART);
    // Nothing reaches the team editor's blocks before Apply.
    EXPECT_EQ(teamtest::Contents(GetEditedTeam()->artwork).back(), 50);
    // The "UNIF" block is read as RGBQUADs, so its 40-byte header takes the first 10 and colour 70
    // sits at index 80; it is still the file's red of 128.
    EXPECT_EQ(static_cast<RGBQUAD*>(GlobalLock(GetEditedTeam()->uniform))[10 + 70].rgbRed, 128);
    GlobalUnlock(GetEditedTeam()->uniform);

    // OK applies the customisation, closes it, shows the editor again and marks the team as
    // changed.
    Click(custom, IDOK);
    EXPECT_EQ(GetCustomiseDialog(), nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog_));
    EXPECT_TRUE(TeamEditorChanged);
    ASSERT_EQ(SaveEditedTeam(), 1);

    std::string alpha = (dir_ / "ALPHA.TDF").string();
    HGLOBAL unif = TeamFetchChunk(nullptr, alpha.c_str(), "UNIF");
    ASSERT_NE(unif, nullptr);
    // The colour table starts 40 bytes into the chunk, after its header.
    auto* table = reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(GlobalLock(unif)) + 40);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(table[70 + k].rgbRed, ramp[k].peRed) << 70 + k;
        EXPECT_EQ(table[70 + k].rgbGreen, ramp[k].peGreen) << 70 + k;
        EXPECT_EQ(table[70 + k].rgbBlue, ramp[k].peBlue) << 70 + k;
    }
    // Entries outside the uniforms keep the file's colours.
    EXPECT_EQ(table[100].rgbBlue, 100);
    EXPECT_EQ(table[100].rgbGreen, 155);
    GlobalUnlock(unif);
    GlobalFree(unif);
    HGLOBAL art = TeamFetchChunk(nullptr, alpha.c_str(), "IMAG");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(teamtest::Contents(art).back(), 9);
    GlobalFree(art);
}

TEST_F(TeamEditor, CancelLeavesTheTeamAsItWas)
{
    Open();
    // A snapshot taken before the customisation opens, to show later that Cancel left every block
    // as it was.
    const auto before = Blocks();
    HWND custom = Customize();
    ASSERT_NE(custom, nullptr);
    SetDlgItemText(custom, IDC_CUST_SCHOOL_NAME, "Renamed University");
    // The question names the team's set-up name, and both Cancel clicks must ask it.
    const std::string question =
        std::string("Cancel customization changes to ") + GetEditedTeam()->setupName + "?";
    ASSERT_TRUE(Headless::Script("answer color 10 20 30\nanswer file \"" +
                                 Put("LOGO.BMP", teamtest::Bmp().Bytes()) +
                                 "\"\nanswer box \"Cancel customization*\" IDNO\nanswer box \"Cancel "
                                 "customization*\" IDYES"));
    // A colour is chosen and a logo imported, so the edits are more than names.
    Click(custom, IDC_CUST_COLOR);
    Click(custom, IDC_CUST_IMPORT_ART);
    // No keeps the dialog and its edits.
    Click(custom, IDCANCEL);
    ASSERT_EQ(GetCustomiseDialog(), custom);
    EXPECT_EQ(Text(custom, IDC_CUST_SCHOOL_NAME), "Renamed University");
    Click(custom, IDCANCEL);
    EXPECT_EQ(GetCustomiseDialog(), nullptr);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (auto& b : boxes) EXPECT_EQ(b.text, question);
    EXPECT_EQ(Blocks(), before);
    EXPECT_FALSE(TeamEditorChanged);
    EXPECT_TRUE(IsWindowVisible(dialog_));

    // Names alone, or only looking at other parts, are cancelled without a question.
    custom = Customize();
    ASSERT_NE(custom, nullptr);
    // Only a name is changed and another part looked at, which needs no question.
    SetDlgItemText(custom, IDC_CUST_CITY, "Elsewhere");
    ChoosePart(custom, UNIFORM_PANTS);
    Headless::Advance(500);  // the spins' change notices come in
    teamtest::Pump();
    Click(custom, IDCANCEL);
    EXPECT_EQ(GetCustomiseDialog(), nullptr);
    // The two boxes are still those of the first part, so this Cancel asked nothing.
    EXPECT_EQ(Headless::MessageBoxes().size(), 2u);
    EXPECT_EQ(Blocks(), before);
}

TEST_F(TeamEditor, TheFightSongIsChosenAndPlayedByItsPathNeverByCommandText)
{
    Open();
    // A name that would read as command words if it were built into text.
    const std::string song = PutWave("close all notify.wav", 1000);
    HWND custom = Customize();
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(Headless::Script("answer file \"" + song + "\""));
    Click(custom, IDC_CUST_SELECT_SONG);
    auto dialogs = Headless::CommonDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Select Fight Song");
    EXPECT_EQ(dialogs[0].filter, "Sound File|*.WAV");
    // The box answers in the program's own spelling of the path.
    const std::string chosen = dialogs[0].result;
    ASSERT_NE(chosen.find("close all notify.wav"), std::string::npos);
    char shown[600];
    // The field shows the chosen path as FormatFightSongName renders it into the same 600-byte
    // size of buffer.
    FormatFightSongName(chosen.c_str(), shown, sizeof shown);
    EXPECT_EQ(Text(custom, IDC_CUST_FIGHT_SONG), shown);

    Click(custom, IDC_CUST_PLAY);
    EXPECT_EQ(Text(custom, IDC_CUST_PLAY), "&Stop");
    // Played to its end: the button reads Play again and the device is closed.
    Headless::Advance(1100);
    teamtest::Pump();
    EXPECT_EQ(Text(custom, IDC_CUST_PLAY), "&Play");
    Click(custom, IDC_CUST_PLAY);
    Headless::Advance(200);
    // The second play is stopped by hand after 200 ms, which must still close the device.
    Click(custom, IDC_CUST_PLAY);  // Stop
    EXPECT_EQ(Text(custom, IDC_CUST_PLAY), "&Play");
    std::vector<std::string> commands;
    for (const auto& r : Headless::MciLog()) {
        // Entries that begin with "notify" are the end notices, not commands, and are left out of
        // the list.
        if (r.text.rfind("notify", 0) == 0) continue;
        commands.push_back(r.text);
        // Every command names the chosen path as its element and succeeds.
        EXPECT_EQ(r.element, chosen) << r.text;
        EXPECT_EQ(r.result, 0u) << r.text;
    }
    const std::vector<std::string> expect = {"MCI_OPEN", "MCI_PLAY notify", "MCI_CLOSE",
                                             "MCI_OPEN", "MCI_PLAY notify", "MCI_CLOSE"};
    EXPECT_EQ(commands, expect);
    EXPECT_TRUE(Headless::MessageBoxes().empty());

    Click(custom, IDOK);
    auto* text = static_cast<TeamTextChunk*>(GlobalLock(GetEditedTeam()->text));
    // OK stores the chosen path in the "TEXT" block's fight song field.
    EXPECT_EQ(std::string(text->fightSong), chosen);
    // A song that cannot be played is told, and nothing is left open.
    std::strcpy(text->fightSong, "MISSING.WAV");
    GlobalUnlock(GetEditedTeam()->text);
    custom = Customize();
    ASSERT_NE(custom, nullptr);
    // The log's size before Play, so exactly the new entries can be counted.
    size_t logged = Headless::MciLog().size();
    Click(custom, IDC_CUST_PLAY);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error playing sound file.");
    EXPECT_EQ(boxes[0].caption, "Vosklund!");
    EXPECT_EQ(Text(custom, IDC_CUST_PLAY), "&Play");
    auto log = Headless::MciLog();
    // A failed open adds only itself to the log: nothing is played or closed after it.
    ASSERT_EQ(log.size(), logged + 1);
    EXPECT_EQ(log.back().text, "MCI_OPEN");
    // The bare name is opened from the data folder.
    EXPECT_EQ(log.back().element, dir_.string() + "/MISSING.WAV");
    EXPECT_NE(log.back().result, 0u);
}

TEST_F(TeamEditor, ThePreviewStepsAFrameEvery50MillisecondsAndGoesRound)
{
    Open();
    HWND custom = Customize();
    ASSERT_NE(custom, nullptr);
    // The message loop waits on the virtual clock for each timer.
    std::vector<int> frames;
    std::vector<uint64_t> times;
    // One frame change more than UNIFORM_FRAMES is collected, so the last frame recorded comes
    // round to the first.
    while (frames.size() <= UNIFORM_FRAMES) {
        MSG msg;
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        const int before = CustomiseFrame();
        DispatchMessage(&msg);
        // Messages that do not step the frame, such as paints, are skipped.
        if (CustomiseFrame() == before) continue;
        frames.push_back(CustomiseFrame());
        times.push_back(Headless::NowMicros());
    }
    for (size_t k = 1; k < frames.size(); ++k) {
        EXPECT_EQ(frames[k], (frames[k - 1] + 1) % UNIFORM_FRAMES) << k;
        // The virtual clock is in microseconds, so each step is UNIFORM_FRAME_MS times 1000 after
        // the one before it.
        EXPECT_EQ(times[k] - times[k - 1], UNIFORM_FRAME_MS * 1000u) << k;
    }
    EXPECT_EQ(frames.back(), frames.front());
    // Nothing was changed in the dialog, so Cancel closes it with no question.
    Click(custom, IDCANCEL);
    EXPECT_EQ(GetCustomiseDialog(), nullptr);
}

// What a folder holds: every entry (names relative to it) with its mode and,
// for a file, its bytes.
std::map<std::string, std::string> Holding(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // symlink_status reads a link's own mode and does not follow it; the mode is kept as a
        // decimal number.
        const auto mode = std::to_string(unsigned(fs::symlink_status(e.path()).permissions()));
        std::ifstream in(e.path(), std::ios::binary);
        // Folders keep their mode alone, while regular files also keep their bytes after a space.
        out[fs::relative(e.path(), folder).string()] =
            mode + (e.is_regular_file() ? " " + std::string(std::istreambuf_iterator<char>(in), {}) : "");
    }
    return out;
}

// A file its owner keeps read-only (chmod 444) is kept as it is by every
// save: the team editor's (a customisation applied too), its coach and
// playbook choices, Delete, an import (a list, or a member Overwrite would
// replace), the preferences, the season, the game options, the coach
// editor, an export over an earlier one, and a journal found at the start.
// Each stops before anything is staged, its box names the file and says it
// is read-only, and every file of the folder keeps its bytes and its mode.
// Each save runs in a child process as the folder's owner, a user who is
// not the superuser (the superuser's child drops to "nobody", the folder
// given to it), and, when the tests run as the superuser, as the superuser
// too: the host lets the superuser write any file, and anyone rename over
// a file in a folder they may write.
TEST_F(TeamEditor, NoSaveReplacesAFileItsOwnerKeepsReadOnly)
{
    // Every expected message names files by this data folder path.
    const std::string d = dir_.string();
    TeamTextChunk text;
    // Beta's export goes into a folder of its own beside the data folder, under the name
    // alpha.FTD; the export case makes that file read-only.
    const std::string ftd = ExportBetaBeside("teamedit_out_", "alpha.FTD", text);
    const fs::path out = fs::path(ftd).parent_path();
    Write("teamdata.inf", "ALPHA.TDF,Alpha U\nGONE.TDF,Gone U");
    Write("season.bin", "a season");
    Write("redavira.ini", "[Options]\nmusic=3\n");
    // The game options file is sizeof(GameOpts) zero bytes.
    Write("gameopt.bin", std::string(sizeof(GameOpts), '\0'));
    // A coach file of 76 bytes in all: the name and 65 filler bytes.
    Write("ALPHA.CPF", "Alpha Coach" + std::string(76 - 11, '\5'));
    // Beta leaves the lists and its file goes, so its export comes in as a
    // new team; a file of its name is there for the Overwrite case.
    Write("teams.inf", "[Teams]\n0=Alpha,Alpha U,ALPHA.TDF,ALPHA.CPF,ALPHA.PBK\n");
    // With Beta gone from both the list and the folder, its export is new to the import.
    fs::remove(dir_ / "BETA.TDF");
    const std::function<void()> nothing = [] {};
    const struct {
        const char* what;
        const char* readOnly;  // the file made read-only: in the data folder, or the export's
        std::function<void()> setUp, save;
        std::string said;  // "caption|text" of the box, or for a journal its fault
    } cases[] = {
        {"team editor save", "ALPHA.TDF", nothing,
         [] {
             ASSERT_TRUE(LoadTeamByName("Alpha U"));
             TeamEditorChanged = true;
             EXPECT_EQ(SaveEditedTeam(), 0);
         },
         "Save Team|Could not open the team data file " + d +
             "/ALPHA.TDF: the file is read-only.\n"
             "The changes were not saved."},
        {"customisation applied, then saved", "ALPHA.TDF", nothing,
         [] {
             ASSERT_TRUE(LoadTeamByName("Alpha U"));
             HWND custom = OpenCustomiseDialog(nullptr, GetEditedTeam(), nullptr);
             ASSERT_NE(custom, nullptr);
             SendMessage(custom, WM_COMMAND, IDOK, 0);
             EXPECT_TRUE(TeamEditorChanged);
             EXPECT_EQ(SaveEditedTeam(), 0);
         },
         "Save Team|Could not open the team data file " + d +
             "/ALPHA.TDF: the file is read-only.\n"
             "The changes were not saved."},
        {"coach and playbook chosen", "teams.inf", nothing,
         [] { EXPECT_EQ(SetTeamInLists("Alpha U", {nullptr, nullptr, "BETA.CPF", "ALPHA.PBK"}), TEAM_NOT_RELISTED); },
         "File Write Error|The team lists could not be rewritten in the folder " + d +
             ": the file teams.inf there is read-only."},
        {"delete, teams.inf", "teams.inf", nothing,
         [] { EXPECT_EQ(RemoveTeamFromLists("Alpha U"), TEAM_NOT_REMOVED); },
         "File Write Error|The team lists could not be rewritten in the folder " + d +
             ": the file teams.inf there is read-only.\nAlpha U stays in them."},
        {"delete, teamdata.inf", "teamdata.inf", nothing,
         [] { EXPECT_EQ(RemoveTeamFromLists("Alpha U"), TEAM_NOT_REMOVED); },
         "File Write Error|The team lists could not be rewritten in the folder " + d +
             ": the file teamdata.inf there is read-only.\nAlpha U stays in them."},
        {"import, teams.inf", "teams.inf", nothing,
         [&ftd] {
             ExportedTeamHeader h;
             EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), -1);
         },
         "Import Team|Could not write the team's files in the folder " + d +
             ": the file teams.inf there is read-only.\nNothing was imported."},
        {"import, a member Overwrite replaces", "BETA.TDF",
         [] {
             // The import finds a BETA.TDF of its own already there, and Overwrite is answered
             // Yes, so the file it would replace is the one made read-only.
             std::ofstream(fs::path(SeasonDataDir()) / "BETA.TDF", std::ios::binary) << "Beta's own";
             EXPECT_TRUE(Headless::Script("answer box \"The BETA.TDF file*\" IDYES"));
         },
         [&ftd] {
             ExportedTeamHeader h;
             EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), -1);
         },
         "Import Team|Could not write the team's files in the folder " + d +
             ": the file BETA.TDF there is read-only.\nNothing was imported.\n"
             "Vosklund!|The BETA.TDF file for this team already exists. Overwrite or Rename?"},
        {"preferences", "redavira.ini", nothing,
         [] {
             ProgramSettings settings{};
             GetOptions(&settings);
             // The settings are pointed at the data folder's "redavira.ini", so WriteIniSettings
             // tries to write the read-only file.
             lstrcpyn(settings.szIniPath, (std::string(SeasonDataDir()) + "/redavira.ini").c_str(),
                      sizeof settings.szIniPath);
             SetOptions(&settings);
             EXPECT_EQ(WriteIniSettings(), 0);
         },
         "|The preferences could not be saved in " + d +
             "/redavira.ini: the file is read-only.\n"
             "The settings saved before are kept."},
        {"season", "season.bin", nothing, [] { EXPECT_EQ(SaveSeason(), 0); },
         "YO! -- File Problem!|Could not open file named " + d +
             "/season.bin: the file is read-only\n"
             "Season was not saved"},
        {"game options", "gameopt.bin", nothing,
         [] {
             ASSERT_NE(GetGameOpts(GAMEOPTS_GAME), nullptr);
             EXPECT_EQ(WriteGameOpts(), 0);
         },
         "YO! -- File Problem!|Could not open file named " + d +
             "/gameopt.bin: the file is read-only\n"
             "Options were not saved"},
        {"coach editor", "ALPHA.CPF", nothing,
         [] {
             const std::string coach = std::string(SeasonDataDir()) + "/ALPHA.CPF";
             HWND editor = OpenCoachEditor(nullptr, coach.c_str(), nullptr);
             ASSERT_NE(editor, nullptr);
             SendMessage(editor, WM_COMMAND, IDC_COACH_SAVE, 0);
             // The coach editor stays open after its save fails; it is closed here.
             EXPECT_TRUE(IsWindow(editor));
             DestroyWindow(editor);
         },
         "Vosklund!|The coaching personality file " + d +
             "/ALPHA.CPF could not be written: the file is read-only.\n"
             "Nothing was saved."},
        {"export over an earlier one", "alpha.FTD", nothing,
         [&ftd, &text] { EXPECT_EQ(ExportTeamFiles(ftd.c_str(), "Alpha U", EXPORT_TEAM, &text), 0); },
         "Export Team|Could not write the file " + ftd +
             ": the file is read-only.\nThe team was not exported."},
        {"journal at the start", "teams.inf",
         [] {
             const fs::path data = SeasonDataDir();
             std::ofstream(data / "~vk0001.tmp") << "[Teams]\n";
             // A journal says to move the staged ~vk0001.tmp onto "teams.inf", the file that is
             // then made read-only.
             std::ofstream(data / DATA_JOURNAL_FILE) << WriteJournalText({{"~vk0001.tmp", "teams.inf"}});
         },
         [] {
             DataChangeFault fault;
             // Finishing the journal makes no change and reports the read-only target instead; the
             // case expects no message or box at all.
             EXPECT_EQ(FinishDataChanges(&fault), UnfinishedChange::NoneMade);
             EXPECT_EQ(fault.kind, DataChangeFault::Kind::TargetIsReadOnly);
             EXPECT_EQ(fault.move.target, "teams.inf");
         },
         ""},
    };
    // The superuser variant of each case runs only when the tests themselves run as the superuser.
    const bool root = ::geteuid() == 0;
    for (const auto& c : cases) {
        for (bool superuser : {false, true}) {
            if (superuser && !root) continue;
            SCOPED_TRACE(std::string(c.what) +
                         (superuser ? ", as the superuser" : ", as the folder's owner"));
            // Each case on a folder as the setting up left it.
            const fs::path keep = out.parent_path() / ("teamedit_keep_" + std::to_string(::getpid()));
            fs::remove_all(keep);
            fs::copy(dir_, keep, fs::copy_options::recursive);
            c.setUp();
            // The read-only file is in the data folder when it exists there; alpha.FTD exists only
            // in the export folder.
            const fs::path target = (fs::exists(dir_ / c.readOnly) ? dir_ : out) / c.readOnly;
            // Mode 444: every class may read and none may write.
            fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            const auto before = Holding(dir_);
            const auto outBefore = Holding(out);
            const std::string said = astest::SayAsOwner(
                {dir_, out},
                [&] {
                    teamtest::Messages().clear();
                    // A check that fails in the child adds a part to the result; comparing the
                    // count afterwards puts a marker into the returned string, so the parent sees
                    // the failure.
                    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
                    const int checked = result->total_part_count();
                    // The expected strings hold no "file call:" line, so any file call traced
                    // during the save fails the case.
                    Headless::TraceFileCalls(true);
                    c.save();
                    // Nothing was staged, written, moved or removed.
                    std::string said;
                    for (const std::string& call : Headless::TracedFileCalls())
                        said += "file call: " + call + "\n";
                    for (const std::string& m : teamtest::Messages()) said += m + "\n";
                    for (const auto& b : Headless::MessageBoxes()) said += b.caption + "|" + b.text + "\n";
                    if (result->total_part_count() != checked) said += "(a check failed: see above)\n";
                    return said;
                },
                superuser);
            // The superuser's own box for the preferences and the coach
            // editor has a caption of the program's strings, which these
            // tests do not carry.
            EXPECT_EQ(said, c.said.empty() ? "" : c.said + "\n");
            // Ownership aside (the child took the folder), nothing changed.
            EXPECT_EQ(Holding(dir_), before);
            EXPECT_EQ(Holding(out), outBefore);
            // Write permission is given back first, so the folder can be removed and its copy
            // renamed into place.
            fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
            fs::remove_all(dir_);
            fs::rename(keep, dir_);
        }
    }
    // The export folder is removed only after all the cases, since each one reads the export in
    // it.
    fs::remove_all(out);
}

}  // namespace

namespace {

// What stands in a file's way is named, in one box a refusal: a folder or
// a FIFO at a file's name, a team line cut short, a read-only team list
// under a coach choice, a folder its owner keeps read-only (said "read-only"
// by every save). Each case runs as the data folder's owner (so folder modes
// stop it) and, where the tests run as the superuser, as the superuser too
// for what the superuser is refused as well.
TEST_F(TeamEditor, WhatStandsInAFilesWayIsNamedInOneBox)
{
    // Every expected message names files by this data folder path.
    const std::string d = dir_.string();
    TeamTextChunk text;
    // Beta's export goes into its own folder beside the data folder, under the name beta.FTD, for
    // the import and export cases.
    const std::string ftd = ExportBetaBeside("teamedit_way_", "beta.FTD", text);
    const fs::path out = fs::path(ftd).parent_path();
    Write("ALPHA.CPF", "Alpha Coach" + std::string(76 - 11, '\5'));
    Write("season.bin", "a season");
    // Returns a step that replaces the named file in the data folder with an empty folder.
    const auto folderAt = [](const char* name) {
        return [name] {
            const fs::path p = fs::path(SeasonDataDir()) / name;
            fs::remove(p);
            fs::create_directory(p);
        };
    };
    // Returns a step that replaces the named file with a FIFO; a mkfifo that fails fails the case.
    const auto fifoAt = [](const char* name) {
        return [name] {
            const fs::path p = fs::path(SeasonDataDir()) / name;
            fs::remove(p);
            ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
        };
    };
    // Returns a step that makes the path readable by all and writable by none. A folder also keeps
    // its search bits, so the files in it can still be reached and only writes are refused.
    const auto keptReadOnly = [](const fs::path& p) {
        return [p] { fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read |
                                            (fs::is_directory(p) ? fs::perms::owner_exec | fs::perms::group_exec |
                                                                        fs::perms::others_exec
                                                                  : fs::perms::none)); };
    };
    const auto openEditor = [this] { Open(); };
    // Index 1 in the coach box is Beta Coach; choosing it and then saving must fail on the
    // read-only team list.
    const auto chooseBetaCoach = [this] {
        Open();
        HWND coaches = GetDlgItem(dialog_, IDC_TEAM_COACHES);
        SendMessage(coaches, CB_SETCURSEL, 1, 0);
        SendMessage(dialog_, WM_COMMAND, MAKELONG(IDC_TEAM_COACHES, CBN_SELCHANGE), LPARAM(coaches));
        EXPECT_EQ(SaveEditedTeam(), 0);
    };
    const struct {
        const char* what;
        std::function<void()> setUp, act;
        std::string boxes;  // "caption|text" of each box, one a line
        // Cases left false are those the superuser could write past; they run only as the folder's
        // owner.
        bool superuserToo;  // the superuser is refused as well
    } cases[] = {
        {"a folder at the team's data file", folderAt("ALPHA.TDF"),
         [] { EXPECT_EQ(LoadTeamByName("Alpha U"), 0); },
         "No Team Data File!|Unable to open team data file for Alpha U (ALPHA.TDF): a folder stands at that "
         "name.",
         true},
        {"a team line cut to two fields",
         [] {
             // The appended line has only two fields, so it names no team data file, and the
             // message shows its empty file name as "()".
             std::ofstream(fs::path(SeasonDataDir()) / "teams.inf", std::ios::app) << "3=Osterby St,Osterby State\n";
         },
         [] { EXPECT_EQ(LoadTeamByName("Osterby State"), 0); },
         "No Team Data File!|Unable to open team data file for Osterby State (): its line in " + d +
             "/teams.inf names no team data file.",
         true},
        {"a folder at the coach's file, then Save", folderAt("ALPHA.CPF"),
         [] {
             HWND editor = OpenCoachEditor(nullptr, (std::string(SeasonDataDir()) + "/ALPHA.CPF").c_str(), nullptr);
             ASSERT_NE(editor, nullptr);
             SendMessage(editor, WM_COMMAND, IDC_COACH_SAVE, 0);
             // The editor may close itself after the failure, so it is destroyed only if it is
             // still a window.
             if (IsWindow(editor)) DestroyWindow(editor);
         },
         "Bad file open|Unable to open coaching personality file " + d +
             "/ALPHA.CPF: a folder stands at that name.\n"
             "Vosklund!|The coaching personality file " + d +
             "/ALPHA.CPF could not be read: a folder stands at that name.\nNothing was saved.",
         true},
        {"a FIFO at the coach list, the editor opened", fifoAt("coach.inf"), openEditor,
         "File Read Error|Could not open INF file " + d +
             "/coach.inf!\nWhat stands at that name is not a file but a FIFO, a socket or a device.",
         true},
        {"a coach chosen, the team list read-only", keptReadOnly(dir_ / "teams.inf"), chooseBetaCoach,
         "Save Team|Could not write the coach and playbook of Alpha U into " + d +
             "/teams.inf: the file is read-only.\nThe changes were not saved.",
         true},
        {"a read-only folder, Delete", keptReadOnly(dir_),
         [] { EXPECT_EQ(RemoveTeamFromLists("Alpha U"), TEAM_NOT_REMOVED); },
         "File Write Error|The team lists could not be rewritten in the folder " + d +
             ": the folder is read-only.\nAlpha U stays in them.",
         false},
        {"a read-only folder, Import",
         [&] {
             // Beta leaves the list and the folder, so its export comes in as a new team, before
             // the folder is made read-only.
             fs::remove(dir_ / "BETA.TDF");
             Write("teams.inf", "[Teams]\n0=Alpha,Alpha U,ALPHA.TDF,ALPHA.CPF,ALPHA.PBK\n");
             keptReadOnly(dir_)();
         },
         [&ftd] {
             ExportedTeamHeader h;
             EXPECT_EQ(ImportTeamFile(ftd.c_str(), &h), -1);
         },
         "Import Team|Could not write the team's files in the folder " + d +
             ": the folder is read-only.\nNothing was imported.",
         false},
        {"a read-only folder, Export", keptReadOnly(out),
         [&out, &text] {
             // Exporting under a new name into the read-only export folder fails on creating the
             // file.
             EXPECT_EQ(ExportTeamFiles((out / "alpha.FTD").c_str(), "Alpha U", EXPORT_TEAM, &text), 0);
         },
         "Export Team|Could not create the file " + out.string() + "/alpha.FTD: its folder " + out.string() +
             " is read-only.\nThe team was not exported.",
         false},
        {"a read-only folder, the season saved", keptReadOnly(dir_), [] { EXPECT_EQ(SaveSeason(), 0); },
         "YO! -- File Problem!|Could not open file named " + d + "/season.bin: its folder " + d +
             " is read-only\nSeason was not saved",
         false},
    };
    const bool root = ::geteuid() == 0;
    for (const auto& c : cases) {
        for (bool superuser : {false, true}) {
            // The superuser variant runs only when the tests run as the superuser and the case is
            // refused to the superuser too.
            if (superuser && (!root || !c.superuserToo)) continue;
            SCOPED_TRACE(std::string(c.what) + (superuser ? ", as the superuser" : ", as the folder's owner"));
            // The data folder is copied before anything changes, so each case can put it back.
            const fs::path keep = out.parent_path() / ("teamedit_waykeep_" + std::to_string(::getpid()));
            fs::remove_all(keep);
            fs::copy(dir_, keep, fs::copy_options::recursive);
            const std::string said = astest::SayAsOwner(
                {dir_, out},
                [&] {
                    teamtest::Messages().clear();
                    // Unlike the test before, the setting up runs in the child, as the same user
                    // as the action.
                    c.setUp();
                    // Only the boxes shown after the setting up belong to the case.
                    const size_t boxesBefore = Headless::MessageBoxes().size();
                    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
                    const int checked = result->total_part_count();
                    c.act();
                    std::string said;
                    for (const std::string& m : teamtest::Messages()) said += m + "\n";
                    const auto boxes = Headless::MessageBoxes();
                    for (size_t k = boxesBefore; k < boxes.size(); ++k)
                        said += boxes[k].caption + "|" + boxes[k].text + "\n";
                    if (result->total_part_count() != checked) said += "(a check failed: see above)\n";
                    return said;
                },
                superuser);
            // Each expected box line ends in a line end, added here to the case's text.
            EXPECT_EQ(said, c.boxes + "\n");
            // Full owner permissions come back on both folders, so the case's own folder can be
            // removed and its copy renamed into place.
            fs::permissions(dir_, fs::perms::owner_all);
            fs::permissions(out, fs::perms::owner_all);
            fs::remove_all(dir_);
            fs::rename(keep, dir_);
        }
    }
    // The export folder is removed once every case is done.
    fs::remove_all(out);
}

}  // namespace
