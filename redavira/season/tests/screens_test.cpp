// The team screens as a player sees them, on the generated data directory,
// with the program's skin and master palette: pictures to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "coachedit.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "playedit.h"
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

// The modal player editor, pictured from a timer inside its loop.
void CALLBACK ShootPlayer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND dlg = FindWindow(nullptr, "Edit Player");
    if (!dlg) return;
    Headless::Screenshot(std::string(PICTURE_DIR) + "/player_editor.png");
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
    SendMessage(editor, WM_COMMAND, MAKELONG(IDC_TEAM_GRID, 2), LPARAM(grid));
    EXPECT_TRUE(std::filesystem::exists(std::string(PICTURE_DIR) + "/player_editor.png"));
    DestroyWindow(editor);
}

}  // namespace
