// The program as a player starts it, on the generated data directory with
// its skin, showing the title screen: the fixture of the tests that walk from
// the title into the season's screens.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "gameopts.h"
#include "mainwnd.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "seasonenv.h"
#include "shell.h"
#include "teamtest.h"

// Ends the program a test started: the season's hooks, the shell and the
// window classes it registered, so the next test starts it afresh.
inline void EndProgram()
{
    SetSeasonMessageSink(nullptr);
    SetSeasonDataDir(nullptr);
    Headless::Reset();
    TerminateShell();
    for (const char* name :
         {"MAIN_WNDCLASS", "GAME_WNDCLASS", "SCORE_WNDCLASS", "SCOREBOARD_CLASS", "MESSAGE_WNDCLASS"})
        UnregisterClass(name, GetModuleHandle(nullptr));
}

class ProgramScreens : public ::testing::Test {
   protected:
    void SetUp() override
    {
        Headless::Reset();
        AddFontResource((std::string(DATA_DIR) + "/fdlg.fon").c_str());
        dir_ = std::filesystem::temp_directory_path() / ("setup_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The program registers its skinned dialog class; the controls come after.
        ASSERT_EQ(ShellMain(GetModuleHandle(nullptr), nullptr, ("-D" + dir_.string()).c_str(), 1), 1);
        teamtest::PrepareDialogs();
        // The program holds its data directory, shared with nobody; the
        // season's changes there go through its handle once it is set again.
        SetSeasonDataDir(DATA_DIR);
        SetSeasonMessageSink(teamtest::Record);
        teamtest::Messages().clear();
        std::filesystem::create_directories(PICTURE_DIR);
        SendMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, SCREEN_TITLE, SCREEN_PUSH);
    }
    void TearDown() override
    {
        FreeGameOpts();
        EndProgram();
        std::filesystem::remove_all(dir_);
    }
    static std::vector<int> Stack()
    {
        int screens[SCREEN_STACK_SIZE + 1] = {};
        int n = GetScreenStack(screens, SCREEN_STACK_SIZE);
        return std::vector<int>(screens, screens + n);
    }
    // A data directory of count teams, the rest as generated.
    void UseTeams(int count)
    {
        std::ofstream inf(dir_ / TEAM_INFO_FILE);
        inf << "[Teams]\n";
        for (int k = 0; k < count; ++k) inf << k << "=Alpha,Alpha,alpha.tdf,alpha.cpf,alpha.pbk\n";
        inf.close();
        SetSeasonDataDir(dir_.string().c_str());
    }
    // Leaves the title for the exhibition set-up and answers it.
    HWND OpenExhibition()
    {
        if (TitleCommand(GetScreenDialog(), IDC_TITLE_GAME) != 1) return nullptr;
        teamtest::Pump();
        return GetScreenDialog();
    }
    static void Shot(const char* name)
    {
        teamtest::Pump();
        ASSERT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/" + name + ".png"));
    }
    std::filesystem::path dir_;
};
