// The team screens as a player sees them, on the generated data directory,
// with the program's skin and master palette: pictures to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "coachedit.h"
#include "custom.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "playedit.h"
#include "quorvex32.h"
#include "seasonenv.h"
#include "teamedit.h"
#include "teamexport.h"
#include "teamtest.h"
#include "windowtest.h"

namespace {

class TeamScreens : public ::testing::Test {
   protected:
    void SetUp() override
    {
        Headless::Reset();
        AddFontResource((std::string(DATA_DIR) + "/fdlg.fon").c_str());
        SetUpSkin();
        UseMasterPalette();
        // Screens drawn over a picture build their palette from the shared table.
        BindProgramPalette(GetColorTable, GetMasterPaletteSlot());
        teamtest::PrepareDialogs();
        SetSeasonDataDir(DATA_DIR);
        SetSeasonMessageSink(teamtest::Record);
        std::filesystem::create_directories(PICTURE_DIR);
    }
    void TearDown() override
    {
        SetSeasonMessageSink(nullptr);
        SetSeasonDataDir(nullptr);
    }
    static void Shot(const char* name)
    {
        teamtest::Pump();
        ASSERT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/" + name + ".png"));
    }
};

TEST_F(TeamScreens, TeamEditorAndCoachEditor)
{
    HWND editor = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEAM_EDITOR), nullptr,
                                    TeamEditorDlgProc, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(GetEditedTeam()->count, 0);
    EXPECT_TRUE(teamtest::Messages().empty());
    Shot("team_editor");
    SendMessage(editor, WM_COMMAND, IDC_TEAM_COACH_EDITOR, 0);
    EXPECT_FALSE(IsWindowVisible(editor));
    Shot("coach_editor");
    HWND coach = FindWindow("CW20DialogClass", nullptr);
    if (coach && coach != editor) SendMessage(coach, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindowVisible(editor));
    DestroyWindow(editor);
}

// The modal player editor, pictured from a timer inside its loop, with the
// colours its first spin edit's arrows show.
std::set<BYTE> gArrowColours;

void CALLBACK ShootPlayer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND dlg = FindWindow(nullptr, "Edit Player");
    if (!dlg) return;
    Headless::Screenshot(std::string(PICTURE_DIR) + "/player_editor.png");
    RECT spin;
    GetWindowRect(GetDlgItem(dlg, IDC_PLAYER_HEIGHT), &spin);
    for (LONG y = spin.top; y < spin.bottom; ++y)
        for (LONG x = spin.right - 8; x < spin.right; ++x) gArrowColours.insert(Headless::ScreenIndex(x, y));
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(TeamScreens, PlayerEditor)
{
    HWND editor = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEAM_EDITOR), nullptr,
                                    TeamEditorDlgProc, 0);
    ASSERT_NE(editor, nullptr);
    SetTimer(nullptr, 0, 200, ShootPlayer);
    HWND grid = GetDlgItem(editor, IDC_TEAM_GRID);
    SendMessage(grid, WM_USER + 3, MAKELONG(1, 0), 0);
    gArrowColours.clear();
    SendMessage(editor, WM_COMMAND, MAKELONG(IDC_TEAM_GRID, 2), LPARAM(grid));
    EXPECT_TRUE(std::filesystem::exists(std::string(PICTURE_DIR) + "/player_editor.png"));
    // The arrows are drawn through the program's palette, not as a black
    // strip.
    EXPECT_GT(gArrowColours.size(), 3u);
    DestroyWindow(editor);
}

// The player editor with the focus put in Name by a click: the Height field
// (a spin edit whose values are formatted, so its field is read-only) is
// drawn as the Weight field is, gold on the dialog's night blue. It showed
// "6-2" on the system's grey, which read as a selection in a second active
// field beside the Name that had the focus.
std::vector<std::string> gLooks;

// The most common screen index of a spin edit's field: its background.
int FieldBackground(HWND dlg, int id)
{
    RECT r;
    GetWindowRect(GetWindow(GetDlgItem(dlg, id), GW_CHILD), &r);
    int counts[256] = {};
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) ++counts[Headless::ScreenIndex(x, y)];
    return int(std::max_element(counts, counts + 256) - counts);
}

void CALLBACK LookAtTheFields(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND dlg = FindWindow(nullptr, "Edit Player");
    if (!dlg) return;
    Headless::Screenshot(std::string(PICTURE_DIR) + "/player_editor_name_focused.png");
    gLooks.push_back(GetFocus() == GetDlgItem(dlg, IDC_PLAYER_NAME) ? "focus in Name" : "focus elsewhere");
    gLooks.push_back("height on " + std::to_string(FieldBackground(dlg, IDC_PLAYER_HEIGHT)) + ", weight on " +
                     std::to_string(FieldBackground(dlg, IDC_PLAYER_HEIGHT + 1)));
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(TeamScreens, PlayerEditorShowsOnlyTheFocusedFieldActive)
{
    HWND editor = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEAM_EDITOR), nullptr,
                                    TeamEditorDlgProc, 0);
    ASSERT_NE(editor, nullptr);
    gLooks.clear();
    ASSERT_TRUE(Headless::Script("at 200 click control 1077 in \"Edit Player\""));
    SetTimer(nullptr, 0, 600, LookAtTheFields);
    HWND grid = GetDlgItem(editor, IDC_TEAM_GRID);
    SendMessage(grid, WM_USER + 3, MAKELONG(1, 0), 0);
    SendMessage(editor, WM_COMMAND, MAKELONG(IDC_TEAM_GRID, 2), LPARAM(grid));
    const int nightBlue = 233;
    EXPECT_EQ(gLooks,
              (std::vector<std::string>{"focus in Name", "height on " + std::to_string(nightBlue) +
                                                             ", weight on " + std::to_string(nightBlue)}));
    DestroyWindow(editor);
}

// Faces by control id belong to the id: 10103 is the set-up's LOAD and 1416
// the team editor's IMPORT. The customisation's Select and Import Art, which
// have those ids, are buttons that show their own words.
TEST_F(TeamScreens, CustomisationButtonsShowTheirOwnWords)
{
    HWND editor = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEAM_EDITOR), nullptr,
                                    TeamEditorDlgProc, 0);
    ASSERT_NE(editor, nullptr);
    SendMessage(editor, WM_COMMAND, IDC_TEAM_CUSTOMIZE, 0);
    HWND custom = GetCustomiseDialog();
    ASSERT_NE(custom, nullptr);
    const struct {
        int id;
        const char* words;
    } buttons[] = {{IDC_CUST_SELECT_SONG, "&Select"}, {IDC_CUST_IMPORT_ART, "&Import Art"}};
    for (const auto& b : buttons) {
        HWND button = GetDlgItem(custom, b.id);
        ASSERT_NE(button, nullptr) << b.words;
        char text[32] = {};
        GetWindowText(button, text, sizeof text);
        EXPECT_STREQ(text, b.words);
        EXPECT_FALSE(GetWindowLong(button, GWL_STYLE) & CCBS_BITMAP) << b.words << " would show the id's face";
        RECT r;
        GetClientRect(button, &r);
        EXPECT_GT(r.right, 70) << b.words;  // room for the words
    }
    Shot("customisation_buttons");
    SendMessage(custom, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    DestroyWindow(editor);
}

// The customisation screen with edited colours: the preview's players wear
// them, through the hardware palette.
TEST_F(TeamScreens, CustomisationWithEditedColours)
{
    HWND editor = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEAM_EDITOR), nullptr,
                                    TeamEditorDlgProc, 0);
    ASSERT_NE(editor, nullptr);
    SendMessage(editor, WM_COMMAND, IDC_TEAM_CUSTOMIZE, 0);
    HWND custom = GetCustomiseDialog();
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(teamtest::Messages().empty());
    auto click = [&](int id) {
        SendMessage(custom, WM_COMMAND, MAKELONG(id, BN_CLICKED), LPARAM(GetDlgItem(custom, id)));
    };
    const struct {
        int side, part;
        const char* colour;
    } edits[] = {
        {IDC_CUST_HOME, UNIFORM_JERSEY, "190 20 40"}, {IDC_CUST_HOME, UNIFORM_PANTS, "235 235 235"},
        {IDC_CUST_HOME, UNIFORM_HELMET, "190 20 40"}, {IDC_CUST_AWAY, UNIFORM_JERSEY, "240 240 240"},
        {IDC_CUST_AWAY, UNIFORM_PANTS, "190 20 40"},
    };
    for (const auto& e : edits) {
        CheckRadioButton(custom, IDC_CUST_HOME, IDC_CUST_AWAY, e.side);
        click(e.side);
        CheckRadioButton(custom, IDC_CUST_FIRST_PART, IDC_CUST_FIRST_PART + UNIFORM_PARTS - 1,
                         IDC_CUST_FIRST_PART + e.part);
        click(IDC_CUST_FIRST_PART + e.part);
        ASSERT_TRUE(Headless::Script(std::string("answer color ") + e.colour));
        click(IDC_CUST_COLOR);
    }
    Headless::Advance(300);
    Shot("customisation");
    // The home jersey's shades fill part of the left half, in the new red.
    int jersey = 0;
    for (int y = 319; y < 439; ++y)
        for (int x = 2; x < 80; ++x) {
            BYTE index = Headless::ScreenIndex(x, y);
            jersey += index >= 70 && index < 80;
        }
    EXPECT_GT(jersey, 200);
    PALETTEENTRY red = Headless::HardwarePalette()[70];
    EXPECT_EQ(red.peRed, 190);
    EXPECT_EQ(red.peGreen, 20);
    EXPECT_EQ(red.peBlue, 40);
    ASSERT_TRUE(Headless::Script("answer box \"Cancel customization*\" IDYES"));
    SendMessage(custom, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(GetCustomiseDialog(), nullptr);
    EXPECT_TRUE(IsWindowVisible(editor));
    DestroyWindow(editor);
}

}  // namespace
