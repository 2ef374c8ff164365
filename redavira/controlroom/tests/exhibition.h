// A control-room test with the generated game data: the frame made as at
// start-up and an exhibition of two computer coaches ready to enter, whose
// frames the test runs one at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cammgr.h"
#include "cointoss.h"
#include "crgame.h"
#include "gamedata.h"
#include "gameflow.h"
#include "gameopts.h"
#include "gamesetup.h"
#include "gametask.h"
#include "plat/headless.h"
#include "seasonenv.h"
#include "shell.h"

class Exhibition : public ::testing::Test {
   protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestDataDir().empty());
        // The frame of an earlier test stored its panel choices there.
        ASSERT_TRUE(RestoreTestSettings());
        GetCurrentDirectory(sizeof saved_, saved_);
        // The display reads its animations from the current directory.
        ASSERT_TRUE(SetCurrentDirectory(TestDataDir().c_str()));
        ASSERT_EQ(ParseCommandLine(("-D" + TestDataDir()).c_str()), 1);
        ReadIniSettings();
        SetSeasonDataDir(TestDataDir().c_str());
        FreeGameOpts();
        InitGameTasks();
        ResetGameFlow();
        ResetCoinToss();
        Headless::SetSeed(3);
        ASSERT_TRUE(UseMasterPalette());
        InitCameraManager(0, 0);
        static bool fonts = false;
        if (!fonts) {
            LoadControlLibraries();
            AddShellFonts();
        }
        fonts = true;
        frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        setup = NewComputerGame(0, 1);
        ASSERT_NE(setup, nullptr);
    }
    void TearDown() override
    {
        if (gControlRoomMode) LeaveControlRoom(1);
        DeleteFrame();
        if (setup) GlobalFree(GlobalHandle(setup));
        Headless::ClearSeed();
        if (saved_[0]) SetCurrentDirectory(saved_);
    }
    // Frames of the game in the frame, one at a time ([DEBUG] manual).
    void RunFrames(int frames)
    {
        const GameTaskTable* table = GetGameTaskTable();
        for (int i = 0; i < frames; ++i) {
            DWORD before = table->dwFrameCounter;
            Headless::Advance(30);
            for (int tries = 0; tries < 64 && table->dwFrameCounter == before; ++tries) {
                StepTask(gControlRoomGameWindow);
                PumpGameTask();
            }
            Pump();
        }
    }
    // The exhibition in the room after three frames: its score bar and its
    // rules record (for ASSERT_NO_FATAL_FAILURE).
    void EnterForTheScoreBar(HWND* score, _REFEREE** referee)
    {
        ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
        RunFrames(3);
        *score = GetControlRoomWindow(CRPART_SCORE_BAR);
        *referee = reinterpret_cast<_REFEREE*>(GetGameWindowSlot(gControlRoomGameWindow, GAMESLOT_REFEREE));
        ASSERT_NE(*referee, nullptr);
    }
    // The messages waiting, timers due included.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    // A child button of a panel pressed and let go with the mouse.
    static void ClickButton(HWND panel, UINT id)
    {
        HWND button = GetDlgItem(panel, int(id));
        ASSERT_NE(button, nullptr) << id;
        SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        Pump();
    }
    // The same pressed by a person: the mouse held on it 120 ms, as the
    // platform's input gives it (the room sees where the press went down).
    static void PressButton(HWND panel, UINT id)
    {
        HWND button = GetDlgItem(panel, int(id));
        ASSERT_NE(button, nullptr) << id;
        RECT r;
        GetWindowRect(button, &r);
        const std::string at = std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
        ASSERT_TRUE(Headless::Script("down " + at + "\nafter 120 up " + at));
        MSG msg;
        for (int guard = 0; guard < 100000 && !Headless::ScriptDone(); ++guard)
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        Pump();
    }
    // Frames until the game has judged some plays.
    void RunPlays(int plays)
    {
        GameTask* task = FindGameTask(gControlRoomGameWindow);
        ASSERT_NE(task, nullptr);
        int seen = 0, last = -1;
        for (int frame = 0; frame < 20000 && seen < plays; ++frame) {
            RunFrames(1);
            if (task->nGameState == GAMESTATE_RUNNING_PLAY && last != GAMESTATE_RUNNING_PLAY) ++seen;
            last = task->nGameState;
        }
        EXPECT_GE(seen, plays);
    }
    int GameWindowsInFrame()
    {
        int count = 0;
        for (HWND child = GetWindow(frame->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char name[64] = {};
            GetClassName(child, name, sizeof name);
            if (std::strcmp(name, "GAME_WNDCLASS") == 0) ++count;
        }
        return count;
    }
    ControlRoomFrame* frame = nullptr;
    GameSetup* setup = nullptr;
    char saved_[1024] = {};
};
