// What the tests of the screens reached from the title share: the program
// started on a scratch directory with the generated catalogues, the title
// shown, and a control room that records the game it is handed. Included
// by one source file of each test program (it defines SetControlRoom).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamesetup.h"
#include "mainwnd.h"
#include "plat/headless.h"
#include "seasonenv.h"
#include "shell.h"
#include "teamtest.h"

namespace titletest {
inline GameSetup entered;
inline GameSetup* enteredSetup = nullptr;  // the caller's record
inline int enteredMode = 0;
}  // namespace titletest

int SetControlRoom(GameSetup* setup, HWND, int mode)
{
    if (setup) titletest::entered = *setup;
    titletest::enteredSetup = setup;
    titletest::enteredMode = mode;
    return 1;
}

namespace titletest {

class TitleScreens : public ::testing::Test {
   protected:
    void SetUp() override
    {
        Headless::Reset();
        AddFontResource((std::string(DATA_DIR) + "/fdlg.fon").c_str());
        dir_ = std::filesystem::temp_directory_path() / ("title_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The program registers its skinned dialog class; the controls come after.
        ASSERT_EQ(ShellMain(GetModuleHandle(nullptr), nullptr, ("-D" + dir_.string()).c_str(), 1), 1);
        teamtest::PrepareDialogs();
        SetSeasonDataDir(DATA_DIR);
        SetSeasonMessageSink(teamtest::Record);
        teamtest::Messages().clear();
        enteredMode = 0;
        std::filesystem::create_directories(PICTURE_DIR);
        SendMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, SCREEN_TITLE, SCREEN_PUSH);
    }
    void TearDown() override
    {
        SetSeasonMessageSink(nullptr);
        SetSeasonDataDir(nullptr);
        Headless::Reset();
        TerminateShell();
        for (const char* name :
             {"MAIN_WNDCLASS", "GAME_WNDCLASS", "SCORE_WNDCLASS", "SCOREBOARD_CLASS", "MESSAGE_WNDCLASS"})
            UnregisterClass(name, GetModuleHandle(nullptr));
        std::filesystem::remove_all(dir_);
    }
    static std::vector<int> Stack()
    {
        int screens[SCREEN_STACK_SIZE + 1] = {};
        int n = GetScreenStack(screens, SCREEN_STACK_SIZE);
        return std::vector<int>(screens, screens + n);
    }
    std::filesystem::path dir_;
};

}  // namespace titletest
