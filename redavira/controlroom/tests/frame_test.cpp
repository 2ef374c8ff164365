/*
 * Tests drive the control room frame through ControlRoomCommand, GetControlRoomWindow and its
 * members, checking slot panels, per-mode panel tables, saved settings, panel menus, view modes
 * and the command bar's lists. The Frame fixture builds on FrameTest, which supplies frame.
 * EnterMode sets a mode, makes the children and prepares the frame for showing, and must run
 * before a test reads slot windows or panels. SlotType turns a slot's panel back into a type by
 * asking IsType over the whole type range. PanelLists works the command bar's combo boxes with the
 * messages a user's choice would send, and a last test checks the radar draw callback on a small
 * bitmap.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "crtest.h"
#include "plat/headless.h"

namespace {

class Frame : public FrameTest {
   protected:
    void EnterMode(int mode)
    {
        // The mode command's result is not checked here; only child creation must return 1, or the
        // test stops before PrepareShow runs.
        ControlRoomCommand(CRTARGET_FRAME, CRCMD_SET_MODE, 0, mode);
        ASSERT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_CREATE_CHILDREN, 0, 0), 1);
        frame->PrepareShow();
    }
    // The type each slot's panel answers to.
    int SlotType(int slot)
    {
        ControlRoomPanel* panel = frame->m_pPanels[slot];
        // An empty slot gives 0, and a panel that answers to no type in the range gives -1; the
        // first type that matches wins.
        if (!panel) return 0;
        for (int type = PANEL_TYPE_FIRST; type <= PANEL_TYPE_LAST; ++type)
            if (panel->IsType(type)) return type;
        return -1;
    }
};

TEST_F(Frame, SlotWindowsExistOnlyOnceTheChildrenAreMade)
{
    // Before any mode is entered, only the frame's own window can be looked up; slots, score bar
    // and game give null.
    for (int part : {CRPART_SLOT0, CRPART_SLOT1, CRPART_SLOT2, CRPART_SCORE_BAR, CRPART_GAME})
        EXPECT_EQ(GetControlRoomWindow(part), nullptr) << part;
    EXPECT_EQ(GetControlRoomWindow(CRPART_FRAME), frame->m_hWnd);
    EnterMode(CRMODE_EXHIBITION);
    for (int slot = 0; slot < CR_SLOTS; ++slot) {
        HWND window = GetControlRoomWindow(CRPART_SLOT0 + slot);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(GetDlgCtrlID(window), CRPART_SLOT0 + slot);
        RECT rect;
        GetWindowRect(window, &rect);
        // GetWindowRect gives screen coordinates, so all three slots share a left edge at x 480.
        EXPECT_EQ(rect.left, 480);
    }
    // The exhibition's default panels, in slot order.
    EXPECT_EQ(SlotType(0), PANEL_RADAR);
    EXPECT_EQ(SlotType(1), PANEL_VCR);
    EXPECT_EQ(SlotType(2), PANEL_QUICK_CAMERA);
    // Numbers that name no part give null rather than some other window.
    for (int part : {7, 99, 503, 2}) EXPECT_EQ(GetControlRoomWindow(part), nullptr) << part;
}

TEST_F(Frame, ReplacementsFollowTheRulesOfTheMode)
{
    struct Case {
        int mode;
        int slot;
        int type;
        // What ControlRoomCommand returns: 1 when the replacement is taken, 0 when it is refused.
        int result;
        int shown;  // the type the slot shows afterwards
    };
    // Each case enters its mode afresh. For example, the first asks slot 2 for the VCR while slot
    // 1 shows it, so the command returns 0 and slot 2 keeps QUICK_CAMERA. Slot 3 is past CR_SLOTS,
    // and 609 is outside the types.
    const Case cases[] = {
        {CRMODE_EXHIBITION, 2, PANEL_VCR, 0, PANEL_QUICK_CAMERA},  // slot 1 shows the VCR
        {CRMODE_EXHIBITION, 1, PANEL_VCR, 0, PANEL_VCR},           // also the slot itself
        {CRMODE_EXHIBITION, 2, PANEL_GAME_SCORE, 0, PANEL_QUICK_CAMERA},
        {CRMODE_EXHIBITION, 2, PANEL_STADIUM_VISION, 1, PANEL_STADIUM_VISION},
        {CRMODE_SEASON, 2, PANEL_GAME_SCORE, 1, PANEL_GAME_SCORE},
        {CRMODE_SEASON, 0, PANEL_SET_BALL, 0, PANEL_RADAR},
        {CRMODE_PRACTICE, 0, PANEL_DEFINE_CAMERA, 1, PANEL_SET_BALL},  // the practice list's fourth place
        {CRMODE_PRACTICE, 2, PANEL_QUICK_STATS, 0, PANEL_QUICK_CAMERA},
        {CRMODE_HIGHLIGHT, 0, PANEL_DEFINE_CAMERA, 1, PANEL_DEFINE_CAMERA},
        {CRMODE_HIGHLIGHT, 2, PANEL_DETAIL_SCORE, 0, PANEL_QUICK_CAMERA},
        {CRMODE_EXHIBITION, 3, PANEL_RADAR, 0, 0},
        {CRMODE_EXHIBITION, 0, 609, 0, PANEL_RADAR},
    };
    for (const Case& c : cases) {
        EnterMode(c.mode);
        // Every slot is set to type 600 plus its index before the command, so no case inherits
        // panels from the one before it.
        for (int slot = 0; slot < CR_SLOTS; ++slot) frame->ReplacePanel(slot, 600 + slot);
        EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_REPLACE_PANEL, c.slot, c.type), c.result)
            << c.mode << " " << c.slot << " " << c.type;
        // A slot past CR_SLOTS has no panel to inspect.
        if (c.slot < CR_SLOTS) {
            EXPECT_EQ(SlotType(c.slot), c.shown) << c.mode << " " << c.slot << " " << c.type;
        }
        // The table follows what is shown, refusals included; for a slot past the table the entry
        // reads PANEL_DEFINE_CAMERA.
        EXPECT_EQ(frame->PanelTableEntry(c.slot, c.mode), c.slot < CR_SLOTS ? c.shown : PANEL_DEFINE_CAMERA);
    }
}

TEST_F(Frame, AskingForTheShownTypeKeepsThePanelAndItsWindow)
{
    EnterMode(CRMODE_EXHIBITION);
    ControlRoomPanel* radar = frame->m_pPanels[0];
    HWND window = radar->m_hWnd;
    // Asking for the type already shown still reports success, but it rebuilds neither the panel
    // nor its window.
    EXPECT_EQ(frame->ReplacePanel(0, PANEL_RADAR), 1);
    EXPECT_EQ(frame->m_pPanels[0], radar);
    EXPECT_EQ(radar->m_hWnd, window);
    // A real replacement destroys the old window and puts the new one in place.
    EXPECT_EQ(frame->ReplacePanel(0, PANEL_DEFINE_CAMERA), 1);
    // The new window takes the slot's control ID, so GetControlRoomWindow finds the replacement
    // under the same part.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(frame->m_pPanels[0]->IsDefineCamera());
    EXPECT_EQ(GetDlgCtrlID(GetControlRoomWindow(CRPART_SLOT0)), CRPART_SLOT0);
}

TEST_F(Frame, ShowingAPanelInItsFixedSlotIsRefusedWhileOneIsShown)
{
    EnterMode(CRMODE_EXHIBITION);
    // Refused because slot 1 already shows the VCR.
    EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_SHOW_PANEL, PANEL_VCR, 0), 0);
    // The VCR moved to slot 0 still counts.
    ASSERT_EQ(frame->ReplacePanel(1, PANEL_RADAR), 1);
    ASSERT_EQ(frame->ReplacePanel(0, PANEL_VCR), 1);
    EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_SHOW_PANEL, PANEL_VCR, 0), 0);
    // STADIUM_VISION is shown nowhere yet, so it is taken and lands in slot 2.
    EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_SHOW_PANEL, PANEL_STADIUM_VISION, 0), 1);
    EXPECT_EQ(SlotType(2), PANEL_STADIUM_VISION);
    // Now that it is shown, the same request is refused.
    EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_SHOW_PANEL, PANEL_STADIUM_VISION, 0), 0);
    // Numbers outside the types are refused.
    for (int bad : {599, 609, 0}) EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_SHOW_PANEL, bad, 0), 0);
}

TEST_F(Frame, CommandsOutsideTheTablesChangeNothing)
{
    ControlRoomCommand(CRTARGET_FRAME, CRCMD_SET_MODE, 0, 7);
    // Mode 7 is not taken; the frame reads CRMODE_SEASON afterwards.
    EXPECT_EQ(frame->GetMode(), CRMODE_SEASON);
    ControlRoomCommand(CRTARGET_FRAME, CRCMD_SET_MODE, 0, CRMODE_PRACTICE);
    EXPECT_EQ(frame->GetMode(), CRMODE_PRACTICE);
    // Target 2, the define-cameras target and command 1234 do not handle this command, so each
    // returns 0 and the mode stays the same.
    EXPECT_EQ(ControlRoomCommand(2, CRCMD_SET_MODE, 0, 1), 0);
    EXPECT_EQ(ControlRoomCommand(CRTARGET_DEFINE_CAMERAS, CRCMD_SET_MODE, 0, 1), 0);
    EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, 1234, 0, 1), 0);
    EXPECT_EQ(frame->GetMode(), CRMODE_PRACTICE);
    // Without a frame nothing is reached.
    ControlRoomFrame* kept = gControlRoomFrame;
    // With the global frame cleared, both the command and the window lookup return early, and
    // PlayStadiumVision does nothing. The pointer is put back before frame is checked again.
    gControlRoomFrame = nullptr;
    EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_SET_MODE, 0, 1), 0);
    EXPECT_EQ(GetControlRoomWindow(CRPART_FRAME), nullptr);
    PlayStadiumVision("");
    gControlRoomFrame = kept;
    EXPECT_EQ(frame->GetMode(), CRMODE_PRACTICE);
}

TEST_F(Frame, StadiumVisionReachesOnlyItsPanels)
{
    // The clip is copied under the name the test later plays.
    std::filesystem::copy_file(std::string(GAME_DATA_DIR) + "/redavira.avi", Path("clip.avi"));
    EnterMode(CRMODE_EXHIBITION);
    // Played while no stadium vision panel exists, so no panel is affected.
    PlayStadiumVision("clip.avi");
    ASSERT_EQ(frame->ReplacePanel(2, PANEL_STADIUM_VISION), 1);
    auto* vision = static_cast<StadiumVisionPanel*>(frame->m_pPanels[2]);
    // The panel made afterwards does not pick up the earlier play.
    EXPECT_EQ(vision->PlaybackWindow(), nullptr);
    // The empty name plays the configured file, which this folder lacks.
    PlayStadiumVision("");
    EXPECT_EQ(vision->PlaybackWindow(), nullptr);
    PlayStadiumVision("clip.avi");
    // Only a name that resolves to an existing file opens a playback window.
    EXPECT_NE(vision->PlaybackWindow(), nullptr);
}

TEST_F(Frame, PanelNamesReadInAnyCaseAndWriteInCapitals)
{
    struct Case {
        const char* text;
        int type;
    };
    // Names are matched without regard to case but must be whole: a leading space, an empty string
    // or a space in place of the underscore gives -1.
    const Case cases[] = {{"set_ball", PANEL_SET_BALL},
                          {"Set_Ball", PANEL_SET_BALL},
                          {" RADAR", -1},
                          {"RADAR", PANEL_RADAR},
                          {"quick_stats", PANEL_QUICK_STATS},
                          {"", -1},
                          {"SET BALL", -1}};
    for (const Case& c : cases) {
        char text[32];
        // Each name is copied into a writable array before the call.
        std::strcpy(text, c.text);
        EXPECT_EQ(PanelTypeFromName(text), c.type) << c.text;
    }
    EXPECT_EQ(PanelTypeFromName(nullptr), -1);
    char buffer[32] = "unchanged";
    // Types out of range return 0 and leave the buffer as it was.
    EXPECT_EQ(PanelTypeName(609, buffer), 0);
    EXPECT_EQ(PanelTypeName(-1, buffer), 0);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(PanelTypeName(PANEL_DEFINE_CAMERA, buffer), 1);
    // Names are written in capitals with the underscore.
    EXPECT_STREQ(buffer, "DEFINE_CAMERA");
    // A null buffer returns 0.
    EXPECT_EQ(PanelTypeName(PANEL_DEFINE_CAMERA, nullptr), 0);
}

TEST_F(Frame, SettingsAreReadIntoTheTableAndAllTwelveWrittenBack)
{
    // The frame is deleted first, so the settings written next are read when a new frame is made.
    DeleteFrame();
    std::string ini = GetIniPath();
    // Keys combine the mode name, ActionWnd and the slot counted from 1; values may be in any
    // case.
    WritePrivateProfileString("ControlRoom", "PracticeActionWnd1", "set_ball", ini.c_str());
    WritePrivateProfileString("ControlRoom", "SeasonActionWnd2", "SET_BALL", ini.c_str());
    WritePrivateProfileString("ControlRoom", "ExhibitionActionWnd3", "bogus", ini.c_str());
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->PanelTableEntry(0, CRMODE_PRACTICE), PANEL_SET_BALL);
    // Taken as written, although the season does not offer it.
    EXPECT_EQ(frame->PanelTableEntry(1, CRMODE_SEASON), PANEL_SET_BALL);
    // The unreadable value is ignored and the default stays.
    EXPECT_EQ(frame->PanelTableEntry(2, CRMODE_EXHIBITION), PANEL_QUICK_CAMERA);

    // The factory makes it when the season's children are first made; a
    // later replacement to it in the season is refused.
    EnterMode(CRMODE_SEASON);
    EXPECT_EQ(SlotType(1), PANEL_SET_BALL);
    // Slot 2 in the season cannot be switched to SET_BALL.
    EXPECT_EQ(frame->ReplacePanel(2, PANEL_SET_BALL), 0);

    // Deleting the frame writes all twelve keys back in capitals, including the two SET_BALL
    // entries read above.
    DeleteFrame();
    frame = nullptr;
    const char* keys[] = {"SeasonActionWnd1",     "SeasonActionWnd2",     "SeasonActionWnd3",
                          "ExhibitionActionWnd1", "ExhibitionActionWnd2", "ExhibitionActionWnd3",
                          "PracticeActionWnd1",   "PracticeActionWnd2",   "PracticeActionWnd3",
                          "HighlightActionWnd1",  "HighlightActionWnd2",  "HighlightActionWnd3"};
    const char* expected[] = {"RADAR",    "SET_BALL", "QUICK_CAMERA", "RADAR", "VCR", "QUICK_CAMERA",
                              "SET_BALL", "VCR",      "QUICK_CAMERA", "RADAR", "VCR", "QUICK_CAMERA"};
    for (int i = 0; i < 12; ++i) {
        char value[64] = {};
        GetPrivateProfileString("ControlRoom", keys[i], "", value, sizeof value, ini.c_str());
        EXPECT_STREQ(value, expected[i]) << keys[i];
    }
    // A new frame is made so the fixture has one again.
    frame = MakeFrame();
}

TEST_F(Frame, SetPanelTableEntryTakesOnlyWhatTheModeOffers)
{
    // Practice offers SET_BALL, so the entry is stored.
    EXPECT_EQ(frame->SetPanelTableEntry(0, CRMODE_PRACTICE, PANEL_SET_BALL), 1);
    EXPECT_EQ(frame->PanelTableEntry(0, CRMODE_PRACTICE), PANEL_SET_BALL);
    EXPECT_EQ(frame->SetPanelTableEntry(1, CRMODE_SEASON, PANEL_SET_BALL), 1);
    // The call returns 1, but the season's entry keeps the VCR.
    EXPECT_EQ(frame->PanelTableEntry(1, CRMODE_SEASON), PANEL_VCR);
    // Slot 4, mode 5 and mode 0 are all out of range and return 0.
    EXPECT_EQ(frame->SetPanelTableEntry(4, CRMODE_SEASON, PANEL_RADAR), 0);
    EXPECT_EQ(frame->SetPanelTableEntry(0, 5, PANEL_RADAR), 0);
    EXPECT_EQ(frame->SetPanelTableEntry(0, 0, PANEL_RADAR), 0);
}

TEST_F(Frame, ThePanelMenuOffersTheModesTypesAndMarksTheShownOne)
{
    EnterMode(CRMODE_PRACTICE);
    ControlRoomPanel* panel = frame->m_pPanels[0];
    // The practice menu has four items, SET_BALL in the fourth place, and the radar that slot 0
    // shows is checked.
    EXPECT_EQ(panel->Menu().GetMenuItemCount(), 4u);
    EXPECT_EQ(GetMenuItemID(panel->Menu().m_hMenu, 3), UINT(PANEL_SET_BALL));
    EXPECT_EQ(GetMenuState(panel->Menu().m_hMenu, PANEL_RADAR, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    panel->BuildPanelMenu(CRMODE_SEASON);
    ASSERT_EQ(panel->Menu().GetMenuItemCount(), 8u);
    // The season's eight items carry IDs 600 to 607 in order.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GetMenuItemID(panel->Menu().m_hMenu, i), UINT(600 + i));
    // An unknown mode gives a three-item menu.
    panel->BuildPanelMenu(9);
    EXPECT_EQ(panel->Menu().GetMenuItemCount(), 3u);
}

// Every panel name is whole in the menu: its item is as wide as the name
// in the menu's face from where the text starts.
TEST_F(Frame, ThePanelMenuItemsHoldTheirWholeNames)
{
    PanelMenu menu;
    HDC dc = GetDC(nullptr);
    for (int type = PANEL_TYPE_FIRST; type <= PANEL_TYPE_LAST; ++type) {
        const std::string name = PanelTypeCaption(type);
        // The item ID carries the type, and itemData points at the caption the measurement reads.
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, UINT(type), 0, 0, reinterpret_cast<ULONG_PTR>(name.c_str())};
        menu.MeasureItem(&mis);
        SIZE size{};
        // Measured in the screen's device context, which is what the comparison below relies on.
        GetTextExtentPoint32(dc, name.c_str(), int(name.size()), &size);
        EXPECT_GE(int(mis.itemWidth), 16 + size.cx) << name;
    }
    ReleaseDC(nullptr, dc);
}

TEST_F(Frame, AMenuChoiceReplacesThePanelThatOffersIt)
{
    EnterMode(CRMODE_PRACTICE);
    HWND radar = GetControlRoomWindow(CRPART_SLOT0);
    // The menu posts the chosen item to the panel, which then dies in its handler.
    PostMessage(radar, WM_COMMAND, MAKEWPARAM(PANEL_SET_BALL, 0), 0);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_FALSE(IsWindow(radar));
    EXPECT_EQ(SlotType(0), PANEL_SET_BALL);
    // A menu choice also updates the practice table entry for the slot.
    EXPECT_EQ(frame->PanelTableEntry(0, CRMODE_PRACTICE), PANEL_SET_BALL);
}

TEST_F(Frame, EscapeEnlargesTheGameViewAndSpaceWaitsForTheNormalView)
{
    EnterMode(CRMODE_EXHIBITION);
    ASSERT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_CREATE_GAME_HOST, 0, 0), 1);
    HWND game = GetControlRoomWindow(CRPART_GAME);
    ASSERT_NE(game, nullptr);
    // A host that holds a window refuses a second one.
    EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_CREATE_GAME_HOST, 0, 0), 0);
    EXPECT_EQ(GetControlRoomWindow(CRPART_GAME), game);
    frame->ShowWindow(SW_SHOW);
    // Formats the game window's size as width x height, so a failure prints both numbers.
    auto size = [&] {
        RECT r;
        GetWindowRect(game, &r);
        return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
    };
    // Sent, not posted, so each key is handled before the next check.
    auto key = [&](UINT vk) { frame->SendMessage(WM_KEYDOWN, vk, 1); };
    EXPECT_EQ(size(), "480x336");
    key(VK_ESCAPE);
    // Escape: view mode 1, the game grows to 640x448, slots and coach panels are hidden, and the
    // score bar stays visible.
    EXPECT_EQ(size(), "640x448");
    EXPECT_EQ(frame->ViewMode(), 1);
    EXPECT_FALSE(IsWindowVisible(GetControlRoomWindow(CRPART_SLOT0)));
    EXPECT_FALSE(IsWindowVisible(GetControlRoomWindow(CRPART_HOME_COACH)));
    EXPECT_TRUE(IsWindowVisible(GetControlRoomWindow(CRPART_SCORE_BAR)));
    // In view mode 1, Space changes nothing.
    key(VK_SPACE);
    EXPECT_EQ(frame->ViewMode(), 1);
    EXPECT_EQ(size(), "640x448");
    key(VK_ESCAPE);
    EXPECT_EQ(size(), "480x336");
    EXPECT_TRUE(IsWindowVisible(GetControlRoomWindow(CRPART_SLOT0)));
    EXPECT_TRUE(IsWindowVisible(GetControlRoomWindow(CRPART_VISITOR_COACH)));
    // Space: the whole screen; Escape waits; Space again gives the normal view.
    key(VK_SPACE);
    // Space: view mode 2, the game fills 640x480, and the score bar is hidden as well.
    EXPECT_EQ(frame->ViewMode(), 2);
    EXPECT_EQ(size(), "640x480");
    EXPECT_FALSE(IsWindowVisible(GetControlRoomWindow(CRPART_SCORE_BAR)));
    key(VK_ESCAPE);
    EXPECT_EQ(frame->ViewMode(), 2);
    key(VK_SPACE);
    EXPECT_EQ(frame->ViewMode(), 0);
    EXPECT_EQ(size(), "480x336");
    EXPECT_TRUE(IsWindowVisible(GetControlRoomWindow(CRPART_SCORE_BAR)));

    // Leaving the room (the frame hidden) ends either enlarged view: the
    // next game opens with its panels, its bar and the frame's own place.
    RECT before;
    frame->GetWindowRect(&before);
    // Each enlarged view is entered by its own key and then ended by hiding the frame.
    for (UINT vk : {VK_ESCAPE, VK_SPACE}) {
        frame->ShowWindow(SW_SHOW);
        key(vk);
        ASSERT_NE(frame->ViewMode(), 0) << vk;
        // Hiding resets the view mode before the next show, so the normal layout and the frame's
        // position come back.
        ControlRoomCommand(CRTARGET_FRAME, CRCMD_HIDE, 0, 0);
        EXPECT_EQ(frame->ViewMode(), 0) << vk;
        frame->ShowWindow(SW_SHOW);
        EXPECT_EQ(size(), "480x336") << vk;
        for (int part : {int(CRPART_SLOT0), CRPART_SLOT0 + 2, int(CRPART_HOME_COACH),
                         int(CRPART_VISITOR_COACH), int(CRPART_SCORE_BAR)})
            EXPECT_TRUE(IsWindowVisible(GetControlRoomWindow(part))) << vk << " " << part;
        RECT after;
        frame->GetWindowRect(&after);
        EXPECT_TRUE(EqualRect(&before, &after)) << vk;
    }
    // Destroying the game returns 1 and removes its window.
    EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_DESTROY_GAME, 0, 0), 1);
    EXPECT_FALSE(IsWindow(game));
}

TEST_F(Frame, TheBarSwitchExchangesScoreBarAndCommandBar)
{
    EnterMode(CRMODE_EXHIBITION);
    frame->ShowWindow(SW_SHOW);
    HWND score = GetControlRoomWindow(CRPART_SCORE_BAR);
    HWND command = GetControlRoomWindow(CRPART_COMMAND_BAR);
    EXPECT_TRUE(IsWindowVisible(score));
    EXPECT_FALSE(IsWindowVisible(command));
    // The switch button hides the score bar and shows the command bar.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SWITCH_BAR, BN_CLICKED), 0);
    EXPECT_FALSE(IsWindowVisible(score));
    EXPECT_TRUE(IsWindowVisible(command));
    // A double click on the frame at 10, 460 swaps the bars back.
    frame->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 460));
    EXPECT_TRUE(IsWindowVisible(score));
    EXPECT_FALSE(IsWindowVisible(command));
}

TEST_F(Frame, CoachButtonsArePlacedFromTheClientSize)
{
    EnterMode(CRMODE_EXHIBITION);
    struct Case {
        CoachPanel* panel;
        int clientWidth, clientHeight;
        CRect timeOut, audible;
    };
    // The visitor's panel is 230 wide with a border: its client is 228 x 110.
    const Case cases[] = {
        {frame->m_pHomeCoach, 250, 112, CRect(10, 52, 92, 80), CRect(158, 52, 240, 80)},
        {frame->m_pVisitorCoach, 228, 110, CRect(10, 51, 92, 79), CRect(136, 51, 218, 79)},
    };
    for (const Case& c : cases) {
        CRect client;
        c.panel->GetClientRect(&client);
        EXPECT_EQ(client.Width(), c.clientWidth);
        EXPECT_EQ(client.Height(), c.clientHeight);
        EXPECT_TRUE(c.panel->TimeOutRect() == c.timeOut);
        EXPECT_TRUE(c.panel->AudibleRect() == c.audible);
    }
}

TEST_F(Frame, TheScoreBarRefusesAClockWithoutRecord)
{
    EnterMode(CRMODE_EXHIBITION);
    HWND score = GetControlRoomWindow(CRPART_SCORE_BAR);
    // Message WM_USER + 201 returns 0 while there is no record.
    EXPECT_EQ(SendMessage(score, WM_USER + 201, 0, 0), 0);
    // Without a game only the picture is drawn.
    EXPECT_EQ(SendMessage(score, WM_USER + 200, 0, 0), 1);
}

// The command bar's three lists choose the panel of each slot.
class PanelLists : public Frame {
   protected:
    HWND List(int slot)
    {
        // The list control IDs run consecutively from IDC_PANEL_LIST0, one per slot.
        return GetDlgItem(GetControlRoomWindow(CRPART_COMMAND_BAR), IDC_PANEL_LIST0 + slot);
    }
    std::string Shown(int slot)
    {
        char text[64] = {};
        // Reads the text at the current selection, which is what the list names.
        auto at = SendMessage(List(slot), CB_GETCURSEL, 0, 0);
        SendMessage(List(slot), CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The user picks a list position.
    void Choose(int slot, int position)
    {
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent to the command bar by
        // hand, as a user's pick would trigger it.
        SendMessage(List(slot), CB_SETCURSEL, WPARAM(position), 0);
        SendMessage(GetControlRoomWindow(CRPART_COMMAND_BAR), WM_COMMAND,
                    MAKEWPARAM(IDC_PANEL_LIST0 + slot, CBN_SELCHANGE), reinterpret_cast<LPARAM>(List(slot)));
    }
};

TEST_F(PanelLists, AChoiceReplacesTheSlotsPanelOrFallsBackToIt)
{
    EnterMode(CRMODE_EXHIBITION);
    for (int slot = 0; slot < CR_SLOTS; ++slot) ASSERT_TRUE(List(slot)) << slot;
    // The exhibition's lists hold seven entries, and their captions use spaces where the type
    // names use underscores.
    EXPECT_EQ(SendMessage(List(0), CB_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(Shown(0), "RADAR");
    EXPECT_EQ(Shown(1), "VCR");
    EXPECT_EQ(Shown(2), "QUICK CAMERA");

    // VCR in list 2 while slot 1 shows it: refused, and list 2 names its own panel again.
    Choose(2, 1);
    EXPECT_EQ(SlotType(2), PANEL_QUICK_CAMERA);
    EXPECT_EQ(Shown(2), "QUICK CAMERA");
    // Choice reports position 2 again after the refusal.
    EXPECT_EQ(frame->m_pCommandBar->Choice(2), 2);

    // The type the slot shows already keeps its panel.
    ControlRoomPanel* radar = frame->m_pPanels[0];
    Choose(0, 0);
    // Choosing the shown type keeps the same panel object.
    EXPECT_EQ(frame->m_pPanels[0], radar);

    // Position 5 in the exhibition list is QUICK STATS.
    Choose(2, 5);
    EXPECT_EQ(SlotType(2), PANEL_QUICK_STATS);
    EXPECT_EQ(Shown(2), "QUICK STATS");
    EXPECT_EQ(frame->m_pCommandBar->Choice(2), 5);
}

// A list left open when a play ends (the game asks the score bar to redraw
// everything) is closed, so it does not float over the Call Play pane.
TEST_F(PanelLists, AnOpenListClosesWhenAPlayEnds)
{
    EnterMode(CRMODE_EXHIBITION);
    for (int slot = 0; slot < CR_SLOTS; ++slot) {
        // Each list is dropped open, then WM_USER + 200 to the score bar must close it.
        SendMessage(List(slot), CB_SHOWDROPDOWN, TRUE, 0);
        ASSERT_EQ(SendMessage(List(slot), CB_GETDROPPEDSTATE, 0, 0), TRUE) << slot;
        SendMessage(GetControlRoomWindow(CRPART_SCORE_BAR), WM_USER + 200, 0, 0);
        EXPECT_EQ(SendMessage(List(slot), CB_GETDROPPEDSTATE, 0, 0), FALSE) << slot;
    }
}

TEST_F(PanelLists, PracticeOffersSetBallInTheFourthPlace)
{
    EnterMode(CRMODE_PRACTICE);
    // The practice list has four entries, with SET BALL at position 3.
    EXPECT_EQ(SendMessage(List(0), CB_GETCOUNT, 0, 0), 4);
    Choose(0, 3);
    EXPECT_EQ(SlotType(0), PANEL_SET_BALL);
    EXPECT_EQ(Shown(0), "SET BALL");
    // Entering again in practice shows SET BALL in its list.
    frame->PrepareShow();
    EXPECT_EQ(Shown(0), "SET BALL");
    // The season's lists are longer and name the season's panels.
    EnterMode(CRMODE_SEASON);
    EXPECT_EQ(SendMessage(List(1), CB_GETCOUNT, 0, 0), 8);
    // A game after the practice: each list names the panel its slot shows,
    // not the practice's SET BALL place (DEFINE CAMERA in a game's list).
    EnterMode(CRMODE_PRACTICE);
    // Position 3 is chosen in every slot before switching to the exhibition, which must still show
    // its own panels.
    for (int slot = 0; slot < CR_SLOTS; ++slot) Choose(slot, 3);
    EnterMode(CRMODE_EXHIBITION);
    EXPECT_EQ(Shown(0), "RADAR");
    EXPECT_EQ(Shown(1), "VCR");
    EXPECT_EQ(Shown(2), "QUICK CAMERA");
}

TEST(RadarTurf, TheCallbackFillsItsRectangleWithTheTurfColour)
{
    // An 8 x 8 picture; the band's rectangle has its right and bottom outside.
    struct Picture {
        BITMAPINFOHEADER header;
        BYTE bits[64];
    } picture{};
    picture.header.biSize = sizeof(BITMAPINFOHEADER);
    picture.header.biWidth = 8;
    picture.header.biHeight = 8;
    picture.header.biPlanes = 1;
    picture.header.biBitCount = 8;
    // The picture starts all zero, so only pixels the callback writes count. Right and bottom are
    // exclusive: (5 - 2) x (6 - 3) = 9 pixels.
    EXPECT_EQ(RadarDrawCallback(nullptr, &picture.header, picture.bits, 0x7FFF, 0x7FFF, 2, 3, 5, 6, nullptr),
              1);
    int filled = 0;
    for (BYTE b : picture.bits) filled += b == 34;
    EXPECT_EQ(filled, 9);
    // With the whole 8 x 8 area given, all 64 pixels take the value 34.
    EXPECT_EQ(RadarDrawCallback(nullptr, &picture.header, picture.bits, 0x7FFF, 0x7FFF, 0, 0, 8, 8, nullptr),
              1);
    for (BYTE b : picture.bits) EXPECT_EQ(b, 34);
}

}  // namespace
