/*
 * Tests the play-calling panes against the headless platform, once with two human coaches
 * (parameter 0) and once with a computer coach (parameter 1). The fixture builds a play calling
 * from a game setup naming two catalogue teams and two playbooks. It then tears down each side's
 * panes, makes both coaches human with computerPlays taken from the parameter, and rebuilds only
 * the home side's panes. Each test drives those panes with WM_COMMAND and WM_TIMER messages and
 * checks visibility, captions, message boxes and the side's fields. TearDown closes every side's
 * playbook before the calling is freed.
 */
#include "playpane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "depthchart.h"
#include "gamedata.h"
#include "gamesetup.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "playcall.h"
#include "playsel.h"
#include "shell.h"
#include "shelltest.h"
#include "teamdata.h"
#include "windowtest.h"

namespace {

// The play calling of two catalogue teams, with the skin, the master palette,
// the controls, the grid and the dialog font loaded as the program loads them.
class PlayPanes : public ::testing::TestWithParam<int> {
   protected:
    void SetUp() override
    {
        // Every data file below is found through this directory, so an empty one stops the test
        // here instead of failing later on missing files.
        ASSERT_FALSE(TestDataDir().empty());
        ASSERT_EQ(LoadControlLibraries(), 1);
        AddFontResource(TestDataFile("fdlg.fon").c_str());
        SetUpSkin();
        UseMasterPalette();
        GameSetup setup{};
        // Copies at most 511 characters into the fixed field, which starts zeroed because setup is
        // value-initialized.
        auto put = [](char* field, const std::string& path) { std::strncpy(field, path.c_str(), 511); };
        put(setup.szHomeTeamFile, TestDataFile("ARROWMER.TDF"));
        put(setup.szVisitorTeamFile, TestDataFile("QUENNICK.TDF"));
        put(setup.szHomePlaybook, TestDataFile("SPREAD.PBK"));
        put(setup.szVisitorPlaybook, TestDataFile("OPTION.PBK"));
        setup.nHomeCoachKind = setup.nVisitorCoachKind = COACH_KIND_COMPUTER;
        calling_ = NewPlayCalling(&setup);
        ASSERT_NE(calling_, nullptr);
        // Parameter 0: two human coaches; 1: a computer coach plays.
        for (PlayCallSide& side : calling_->side) {
            // The panes are torn down so they can be rebuilt at the end of SetUp after
            // computerPlays and coachKind change; only the home side's panes are rebuilt.
            DestroyPlayCallPanes(&side);
            side.computerPlays = GetParam();
            side.coachKind = COACH_KIND_HUMAN;
        }
        home_ = &calling_->side[SIDE_HOME];
        ASSERT_EQ(CreatePlayCallPanes(home_), 1);
    }
    void TearDown() override
    {
        // SetUp can stop on a failed assertion before calling_ is set.
        if (!calling_) return;
        for (PlayCallSide& side : calling_->side) {
            // Each playbook is closed and nulled here, so FreePlayCalling meets no open playbook.
            if (side.playbook) ClosePlaybook(side.playbook);
            side.playbook = nullptr;
        }
        FreePlayCalling(calling_);
    }
    int ClientWidth(HWND window)
    {
        RECT r{};
        GetClientRect(window, &r);
        return r.right - r.left;
    }
    void Picture(const char* name)
    {
        UpdateWindow(home_->hFrame);
        std::filesystem::create_directories(PICTURE_DIR);
        // The parameter is part of the name, so "callplay" becomes callplay0.png or callplay1.png
        // and the two runs keep separate pictures.
        EXPECT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/" + name + std::to_string(GetParam()) +
                                         ".png"));
    }
    PlayCalling* calling_ = nullptr;
    PlayCallSide* home_ = nullptr;
};

TEST_P(PlayPanes, TheFrameAndCallPlayPaneFitTheCoaches)
{
    const bool computer = GetParam() == 1;
    // With a computer coach the frame doubles from 320 to 640 pixels and the Call Play pane holds
    // 6 views instead of 3.
    EXPECT_EQ(ClientWidth(home_->hFrame), computer ? 640 : 320);
    for (HWND pane : home_->hPanes) ASSERT_NE(pane, nullptr);
    HWND callPlay = home_->hPanes[PANE_CALL_PLAY];
    EXPECT_EQ(CountPlayViews(callPlay), computer ? 6 : 3);
    EXPECT_GT(SendDlgItemMessage(callPlay, IDC_PLAY_LIST, LB_GETCOUNT, 0, 0), 0);
    char caption[64] = {};
    GetWindowText(callPlay, caption, sizeof caption);
    EXPECT_STREQ(caption, "Call Offensive Play");
    // The pane has no caption bar: its label names the side and its call,
    // inside the pane, and follows the role.
    GetDlgItemText(callPlay, IDC_PLAY_ROLE, caption, sizeof caption);
    EXPECT_STREQ(caption, "Home:  Call Offensive Play");
    RECT pane{}, label{};
    GetWindowRect(callPlay, &pane);
    GetWindowRect(GetDlgItem(callPlay, IDC_PLAY_ROLE), &label);
    EXPECT_GE(label.top, pane.top);
    EXPECT_LE(label.bottom, pane.bottom);
    EXPECT_LE(label.right, pane.right);
    // Swapping twice puts home back on offense for the rest of the test.
    SwapOffense(home_, &calling_->side[SIDE_VISITOR]);
    GetDlgItemText(callPlay, IDC_PLAY_ROLE, caption, sizeof caption);
    EXPECT_STREQ(caption, "Home:  Call Defensive Play");
    SwapOffense(home_, &calling_->side[SIDE_VISITOR]);

    // The pane reports its progress through this int: RequestPlay shows the frame, and the Call
    // Play click must move it to CALLSTATE_CHOSEN and hide the frame.
    int subState = CALLSTATE_CALLING;
    home_->pSubState = &subState;
    RequestPlay(home_, nullptr, nullptr);
    EXPECT_TRUE(IsWindowVisible(home_->hFrame));
    EXPECT_TRUE(IsWindowVisible(callPlay));
    Picture("callplay");
    SendMessage(callPlay, WM_COMMAND, MAKEWPARAM(IDC_CALL_PLAY, BN_CLICKED), 0);
    EXPECT_EQ(subState, CALLSTATE_CHOSEN);
    EXPECT_FALSE(IsWindowVisible(home_->hFrame));
}

TEST_P(PlayPanes, TheRosterRefusesToHideEveryone)
{
    HWND roster = home_->hPanes[PANE_ROSTER];
    size_t before = Headless::MessageBoxes().size();
    // Unchecking the last group is refused: one message box appears, box 7 is ticked again and
    // rosterFilter is left at 1.
    for (int i = 0; i < POSITION_GROUP_BOXES; ++i) {
        CheckDlgButton(roster, IDC_POSITION_GROUP_FIRST + i, BST_UNCHECKED);
        SendMessage(roster, WM_COMMAND, MAKEWPARAM(IDC_POSITION_GROUP_FIRST + i, BN_CLICKED), 0);
    }
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().caption, "Where'd they all go!?");
    EXPECT_EQ(boxes.back().text, "You have to show at least SOME players, for God's Sake!");
    EXPECT_EQ(IsDlgButtonChecked(roster, IDC_POSITION_GROUP_FIRST + 7), BST_CHECKED);
    EXPECT_EQ(home_->rosterFilter, 1);  // the kickers alone

    // The first kicker to the depth chart pane: his group's two depths only.
    ShowWindow(home_->hFrame, SW_SHOW);
    // The frame button after Call Play brings up the roster, so Substitute acts from a visible
    // roster and hands over to the depth chart pane.
    SendMessage(home_->hFrame, WM_COMMAND, MAKEWPARAM(IDC_FRAME_CALL_PLAY + 1, BN_CLICKED), 0);
    SendMessage(roster, WM_COMMAND, MAKEWPARAM(IDC_SUBSTITUTE, BN_CLICKED), 0);
    HWND depth = home_->hPanes[PANE_DEPTH_CHART];
    EXPECT_TRUE(IsWindowVisible(depth));
    EXPECT_FALSE(IsWindowVisible(roster));
    EXPECT_EQ(IsDlgButtonChecked(depth, IDC_DEPTH_GROUP_FIRST + 8), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(depth, IDC_DEPTH_FIRST + 1)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(depth, IDC_DEPTH_FIRST + 2)));
    Picture("depthchart");
    SendMessage(depth, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindowVisible(roster));
    // Ticks every group again so the roster picture shows all players.
    for (int i = 0; i < POSITION_GROUP_BOXES; ++i) {
        CheckDlgButton(roster, IDC_POSITION_GROUP_FIRST + i, BST_CHECKED);
        SendMessage(roster, WM_COMMAND, MAKEWPARAM(IDC_POSITION_GROUP_FIRST + i, BN_CLICKED), 0);
    }
    Picture("roster");
}

// The demo's automatic pick acts only for a side asked for a play, hints,
// then calls, the home side once the visitor's play is loaded; and only in
// the title's demo: a person's own game is left to the person.
TEST_P(PlayPanes, TheDemoPickCallsWhenAPlayIsAsked)
{
    int home = CALLSTATE_CALLING, visitor = CALLSTATE_CALLING;
    home_->pSubState = &home;
    calling_->side[SIDE_VISITOR].pSubState = &visitor;
    HWND callPlay = home_->hPanes[PANE_CALL_PLAY];
    // Ticks stop once home is chosen, so later ticks in a batch don't act on a finished pick.
    auto tick = [&](int n) {
        for (int i = 0; i < n && home != CALLSTATE_CHOSEN; ++i) SendMessage(callPlay, WM_TIMER, 1, 0);
    };
    {
        // The demo is on only while this object lives; the request after the block shows that
        // nothing is picked outside it.
        DemoOnScreen demo;
        tick(100);
        EXPECT_EQ(home, CALLSTATE_CALLING);
        RequestPlay(home_, nullptr, nullptr);
        tick(100);
        EXPECT_EQ(home, CALLSTATE_CALLING);
        visitor = CALLSTATE_LOADED;
        tick(100);
        EXPECT_EQ(home, CALLSTATE_CHOSEN);
        // The pick finishes: the side is done until it is asked again.
        for (int i = 0; i < 100; ++i) SendMessage(callPlay, WM_TIMER, 1, 0);
        // Set back to calling without a new RequestPlay, the side has not been asked again, so 100
        // more ticks must leave it alone.
        home = CALLSTATE_CALLING;
        for (int i = 0; i < 100; ++i) SendMessage(callPlay, WM_TIMER, 1, 0);
        EXPECT_EQ(home, CALLSTATE_CALLING);
    }
    RequestPlay(home_, nullptr, nullptr);
    tick(100);
    EXPECT_EQ(home, CALLSTATE_CALLING);
}

// Every play has its paragraph, however long the history grows.
TEST_P(PlayPanes, TheHistoryListsEveryPlay)
{
    HWND history = home_->hPanes[PANE_HISTORY];
    for (int plays : {3, 100}) {
        while (calling_->side[SIDE_VISITOR].historyCount < plays) AddPlayHistory(calling_);
        SendMessage(history, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // Control 3003 holds the history text; the length plus one leaves room for the terminating
        // zero.
        std::string text(static_cast<size_t>(GetWindowTextLength(GetDlgItem(history, 3003))) + 1, '\0');
        GetDlgItemText(history, 3003, text.data(), static_cast<int>(text.size()));
        size_t paragraphs = 0;
        // Each paragraph holds one dashed line, so counting them counts plays; searching from at +
        // 1 moves past the last match.
        for (size_t at = text.find("------------"); at != std::string::npos;
             at = text.find("------------", at + 1))
            ++paragraphs;
        EXPECT_EQ(paragraphs, static_cast<size_t>(plays));
        // With 100 plays the text must exceed 10240 characters, so the control holds more than
        // that much text.
        EXPECT_GT(text.size(), plays == 100 ? 10240u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Coaches, PlayPanes, ::testing::Values(0, 1));

}  // namespace
