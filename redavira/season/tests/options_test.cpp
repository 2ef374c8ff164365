// The game options dialog of both kinds: what its controls read back into
// the record, Save, Defaults, Apply and Cancel, and its way in and out of the
// exhibition set-up.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "optionsdlg.h"
#include "programscreens.h"
#include "quorvex32.h"
#include "seasonscreens.h"
#include "setupdlg.h"

namespace {

class OptionsDialog : public ProgramScreens {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramScreens::SetUp());
        // The options files land in a scratch data directory.
        SetSeasonDataDir(dir_.string().c_str());
    }
    static HWND Open(int kind)
    {
        OpenOptionsDialog(GetMainWindow(), kind);
        return GetOptionsDialog();
    }
    static void SetSpin(HWND dialog, int id, int value)
    {
        SendDlgItemMessage(dialog, id, CWM_SETVALUE, WPARAM(value), 0);
    }
    static int Spin(HWND dialog, int id) { return int(SendDlgItemMessage(dialog, id, CWM_GETVALUE, 0, 0)); }
    std::filesystem::path File(int kind) const
    {
        return dir_ / (kind == GAMEOPTS_GAME ? "gameopt.bin" : "seasopt.bin");
    }
};

// Each kind reads back what its template carries: spins, switches (a switch
// the template lacks reads as off) and, for the game, the log file name; what
// the kind does not show keeps its value.
TEST_F(OptionsDialog, ApplyReadsEachControlKindIntoTheRecord)
{
    const struct {
        int kind;
        int missingSwitch;  // no control: reads as off
    } kCases[] = {{GAMEOPTS_GAME, IDC_OPTIONS_OF(weatherPatterns)},
                  {GAMEOPTS_SEASON, IDC_OPTIONS_OF(nationalAnthem)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        GameOpts* opts = GetGameOpts(c.kind);
        ASSERT_NE(opts, nullptr);
        lstrcpy(opts->logFileName, "Before.LOG");
        opts->longGainDistance = 33;
        HWND dialog = Open(c.kind);
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_EQ(GetDlgItem(dialog, c.missingSwitch), nullptr);
        EXPECT_EQ(Spin(dialog, IDC_OPTIONS_OF(quarterLength)), 15);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_OPTIONS_OF(holding)), BST_CHECKED);

        SetSpin(dialog, IDC_OPTIONS_OF(quarterLength), 7);
        SetSpin(dialog, IDC_OPTIONS_OF(timeOuts), 2);
        SetSpin(dialog, IDC_OPTIONS_OF(playClock), 25);
        SetSpin(dialog, IDC_OPTIONS_OF(longGainDistance), 22);
        for (int id :
             {IDC_OPTIONS_OF(autoSubstitutions), IDC_OPTIONS_OF(holding), IDC_OPTIONS_OF(highlightSacks)})
            CheckDlgButton(dialog, id, BST_UNCHECKED);
        SetDlgItemText(dialog, IDC_OPTIONS_OF(logFileName), "Mine.LOG");
        SendMessage(dialog, WM_COMMAND, IDC_OPTIONS_APPLY, 0);
        EXPECT_FALSE(IsWindow(dialog));

        EXPECT_EQ(opts->quarterLength, 7);
        EXPECT_EQ(opts->timeOuts, 2);
        EXPECT_EQ(opts->playClock, 25);
        EXPECT_EQ(opts->autoSubstitutions, 0);
        EXPECT_EQ(opts->holding, 0);
        EXPECT_EQ(opts->injuries, 1);
        EXPECT_EQ(opts->strictRules, 1);
        int32_t missing;
        std::memcpy(&missing, reinterpret_cast<char*>(opts) + (c.missingSwitch - IDC_OPTIONS_BASE) * 4, 4);
        EXPECT_EQ(missing, 0);
        if (c.kind == GAMEOPTS_GAME) {
            EXPECT_STREQ(opts->logFileName, "Mine.LOG");
            EXPECT_EQ(opts->highlightSacks, 1);  // not on this template: kept
            EXPECT_EQ(opts->longGainDistance, 33);
        } else {
            EXPECT_STREQ(opts->logFileName, "Before.LOG");
            EXPECT_EQ(opts->highlightSacks, 0);
            EXPECT_EQ(opts->highlightKickoffs, 1);
            EXPECT_EQ(opts->longGainDistance, 22);
        }
        // Apply does not write the file.
        EXPECT_FALSE(std::filesystem::exists(File(c.kind)));
    }
}

// The log file name keeps to its field however long the text typed.
TEST_F(OptionsDialog, LogFileNameIsCutToItsField)
{
    GameOpts* opts = GetGameOpts(GAMEOPTS_GAME);
    std::memset(opts->logFileName, 'x', sizeof opts->logFileName);
    HWND dialog = Open(GAMEOPTS_GAME);
    std::string longName(200, 'L');
    SetDlgItemText(dialog, IDC_OPTIONS_OF(logFileName), longName.c_str());
    SendMessage(dialog, WM_COMMAND, IDC_OPTIONS_APPLY, 0);
    EXPECT_EQ(std::strlen(opts->logFileName), sizeof opts->logFileName - 1);
    EXPECT_EQ(std::string(opts->logFileName), std::string(sizeof opts->logFileName - 1, 'L'));
}

// Save writes the record and stays; Defaults shows the file's values without
// taking them into the record; Cancel leaves the record as it was, also after
// Defaults.
TEST_F(OptionsDialog, SaveDefaultsAndCancel)
{
    GameOpts* opts = GetGameOpts(GAMEOPTS_GAME);
    HWND dialog = Open(GAMEOPTS_GAME);
    // No file yet: Defaults shows the table's defaults.
    SetSpin(dialog, IDC_OPTIONS_OF(quarterLength), 9);
    SendMessage(dialog, WM_COMMAND, IDC_OPTIONS_DEFAULTS, 0);
    EXPECT_EQ(Spin(dialog, IDC_OPTIONS_OF(quarterLength)), 15);

    SetSpin(dialog, IDC_OPTIONS_OF(quarterLength), 5);
    CheckDlgButton(dialog, IDC_OPTIONS_OF(clipping), BST_UNCHECKED);
    SendMessage(dialog, WM_COMMAND, IDC_OPTIONS_SAVE, 0);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(opts->quarterLength, 5);
    std::ifstream in(File(GAMEOPTS_GAME), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), sizeof(GameOpts));
    EXPECT_EQ(std::memcmp(bytes.data(), opts, sizeof(GameOpts)), 0);

    // Defaults after Save shows the saved values.
    SetSpin(dialog, IDC_OPTIONS_OF(quarterLength), 12);
    CheckDlgButton(dialog, IDC_OPTIONS_OF(clipping), BST_CHECKED);
    SendMessage(dialog, WM_COMMAND, IDC_OPTIONS_DEFAULTS, 0);
    EXPECT_EQ(Spin(dialog, IDC_OPTIONS_OF(quarterLength)), 5);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_OPTIONS_OF(clipping)), BST_UNCHECKED);
    SetSpin(dialog, IDC_OPTIONS_OF(quarterLength), 3);
    SendMessage(dialog, WM_COMMAND, IDC_OPTIONS_APPLY, 0);
    ASSERT_EQ(opts->quarterLength, 3);  // applied, not saved

    // Cancel, after edits and after Defaults, leaves the record whole.
    GameOpts before = *opts;
    dialog = Open(GAMEOPTS_GAME);
    SetSpin(dialog, IDC_OPTIONS_OF(quarterLength), 11);
    CheckDlgButton(dialog, IDC_OPTIONS_OF(faceMask), BST_UNCHECKED);
    SendMessage(dialog, WM_COMMAND, IDC_OPTIONS_DEFAULTS, 0);
    EXPECT_EQ(Spin(dialog, IDC_OPTIONS_OF(quarterLength)), 5);
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(std::memcmp(&before, opts, sizeof before), 0);
    EXPECT_TRUE(teamtest::Messages().empty());
}

// From the title: Game, then Options, shows the game options over a hidden
// set-up under its own caption; closing it, either way, brings the set-up
// and its caption back.
TEST_F(OptionsDialog, TitleGameOptionsAndBack)
{
    SetSeasonDataDir(DATA_DIR);
    HWND setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    SetSeasonDataDir(dir_.string().c_str());
    for (int close : {IDCANCEL, IDC_OPTIONS_APPLY}) {
        SendMessage(setup, WM_COMMAND, IDC_SETUP_OPTIONS, 0);
        HWND options = GetOptionsDialog();
        ASSERT_TRUE(IsWindow(options));
        EXPECT_TRUE(GetDlgItem(options, IDC_OPTIONS_OF(nationalAnthem)));  // the game's template
        EXPECT_EQ(GetScreenCaption(), IDB_CAPTION_GAME_OPTIONS);
        EXPECT_FALSE(IsWindowVisible(setup));
        EXPECT_TRUE(IsWindowVisible(options));
        if (close == IDCANCEL) Shot("game_options");
        SendMessage(options, WM_COMMAND, close, 0);
        teamtest::Pump();
        EXPECT_FALSE(IsWindow(options));
        EXPECT_EQ(GetOptionsDialog(), nullptr);
        EXPECT_TRUE(IsWindowVisible(setup));
        EXPECT_EQ(GetScreenDialog(), setup);
        EXPECT_EQ(GetScreenCaption(), IDB_CAPTION_EXHIBITION);
        EXPECT_EQ(Stack(), (std::vector<int>{SCREEN_TITLE, SCREEN_EXHIBITION}));
    }
    // The season's options over the same screen, for its picture.
    SetScreenCaption(13009);
    OpenOptionsDialog(GetMainWindow(), GAMEOPTS_SEASON);
    HWND season = GetOptionsDialog();
    ASSERT_TRUE(IsWindow(season));
    EXPECT_TRUE(GetDlgItem(season, IDC_OPTIONS_OF(longGainDistance)));
    Shot("season_options");
    SendMessage(season, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(GetScreenCaption(), IDB_CAPTION_SEASON);
    EXPECT_TRUE(IsWindowVisible(setup));
    EXPECT_TRUE(teamtest::Messages().empty());
}

}  // namespace
