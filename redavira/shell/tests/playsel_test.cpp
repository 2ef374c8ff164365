/*
 * Tests the Call Play pane's selection logic by calling PlaySelectDlgProc directly, once with 3
 * play views and once with 6. SetUp writes a temporary playbook holding eight synthetic offensive
 * plays in list 0 and one defensive play in list 1. It then builds a plain window whose children
 * are the list, scroll bar, filter boxes, "Show Plays" box and the views, and sends it
 * WM_INITDIALOG with the side. Tests tick boxes, scroll and issue commands through the same
 * procedure, then read back the listed rows, the view states and the side's fields. TearDown
 * destroys the window, closes the playbook, ends the views and deletes the file.
 */
#include "playsel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brennic/playcodes.h"
#include "playcall.h"
#include "referee.h"
#include "zorbel.h"

namespace {

// The head fields one test play varies; MakePlay copies them into the playbook header.
struct PlayHead {
    const char* name;
    uint8_t type;
    uint8_t hash;
    uint32_t yards;
};

// A play block with eleven players and no commands.
std::vector<uint8_t> MakePlay(const PlayHead& h)
{
    // The block is the header followed at once by one control tag per player; nStructSize gives
    // the header's size and nPlaySize the body's.
    std::vector<uint8_t> block(sizeof(t_playdef) + PBK_PLAYERS * sizeof(PLAYER_CONTROL_TAG));
    auto* head = reinterpret_cast<t_playdef*>(block.data());
    head->nStructSize = sizeof(t_playdef);
    head->nPlaySize = static_cast<int16_t>(PBK_PLAYERS * sizeof(PLAYER_CONTROL_TAG));
    std::strncpy(head->szPlayName, h.name, sizeof head->szPlayName - 1);
    head->bPlayType = h.type;
    head->bHashMarks = h.hash;
    head->dwGoalYardage = h.yards;
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        // x runs from -100 in steps of 20 and every player stands at y = -9; the last field, 0, is
        // the number of command tags that follow, as MakeSpecialPlay shows.
        PLAYER_CONTROL_TAG pc{static_cast<int16_t>(i), 1, static_cast<int16_t>(20 * i - 100), -9, 0};
        std::memcpy(block.data() + sizeof(t_playdef) + i * sizeof pc, &pc, sizeof pc);
    }
    return block;
}

// A special-teams play whose eleven players line up at `y` (play units), the
// first of them with one command (0 for none).
std::vector<uint8_t> MakeSpecialPlay(const char* name, int16_t y, int16_t command)
{
    // One command tag is added only when a command is given, so the body is the player tags alone
    // or those plus one command.
    const size_t body = PBK_PLAYERS * sizeof(PLAYER_CONTROL_TAG) + (command ? sizeof(PLAYER_COMMAND_TAG) : 0);
    std::vector<uint8_t> block(sizeof(t_playdef) + body);
    auto* head = reinterpret_cast<t_playdef*>(block.data());
    head->nStructSize = sizeof(t_playdef);
    head->nPlaySize = static_cast<int16_t>(body);
    std::strncpy(head->szPlayName, name, sizeof head->szPlayName - 1);
    // The head is fixed, so only the line-up y and the first player's command tell these plays
    // apart.
    head->bPlayType = 8;
    head->bHashMarks = 7;
    head->dwGoalYardage = 8;
    size_t at = sizeof(t_playdef);
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        // Only player 0 can carry the command; his control tag counts it, and the command tag
        // comes straight after it, so `at` advances past both.
        const bool commanded = i == 0 && command;
        PLAYER_CONTROL_TAG pc{static_cast<int16_t>(i), 1, static_cast<int16_t>(20 * i - 100), y,
                              static_cast<int16_t>(commanded ? 1 : 0)};
        std::memcpy(block.data() + at, &pc, sizeof pc);
        at += sizeof pc;
        if (!commanded) continue;
        PLAYER_COMMAND_TAG c{command, 0, 0, 600, 0, 0};
        std::memcpy(block.data() + at, &c, sizeof c);
        at += sizeof c;
    }
    return block;
}

// The tests depend on these heads: Deep Middle must fall to the Long and Middle boxes, Option Left
// to Option or Short, and Field Goal's 131 yards must count as long.
const PlayHead kOffence[] = {{"Deep Middle", 2, 2, 15}, {"Dive", 1, 5, 3},        {"Option Left", 4, 4, 4},
                             {"Out", 2, 1, 7},          {"Sweep", 1, 5, 6},       {"Slant", 2, 5, 8},
                             {"Draw", 1, 5, 5},         {"Field Goal", 8, 5, 131}};
const PlayHead kDefence[] = {{"Zone", 2, 5, 8}};

// A side with its own playbook and a Call Play pane built from plain
// windows: list, scroll bar, the filter boxes, "Show Plays" and the views.
class PlaySelect : public ::testing::TestWithParam<int> {
   protected:
    void SetUp() override
    {
        // The process id and the parameter make the file unique, so the 3-view and 6-view runs
        // never share a playbook.
        path_ = (std::filesystem::temp_directory_path() /
                 ("playsel_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()) + ".PBK"))
                    .string();
        PBK_REF* book = NewPlaybook(path_.c_str(), "Test");
        ASSERT_NE(book, nullptr);
        for (const PlayHead& h : kOffence) {
            auto block = MakePlay(h);
            // List 0 holds the offensive plays and list 1 the defensive ones; GetPlayId and the
            // role test read them back by that index.
            ASSERT_GE(SavePlay(book, nullptr, 0, reinterpret_cast<t_playdef*>(block.data())), 0) << h.name;
        }
        for (const PlayHead& h : kDefence) {
            auto block = MakePlay(h);
            ASSERT_GE(SavePlay(book, nullptr, 1, reinterpret_cast<t_playdef*>(block.data())), 0);
        }
        // Done before the views are created below and paired with TerminatePlayView in TearDown.
        InitPlayView(nullptr);
        side_.playbook = book;
        // All filter bits start set, so the list begins with every offensive play.
        side_.filter = 0xFFFF;
        side_.showPlays = 1;
        side_.offense = 0;
        side_.pSubState = &subState_;
        other_.offense = 1;
        dialog_ = CreateWindow("STATIC", "", WS_VISIBLE, 0, 0, 600, 440, nullptr, nullptr, nullptr, nullptr);
        Child("LISTBOX", IDC_PLAY_LIST, LBS_NOTIFY);
        Child("SCROLLBAR", IDC_PLAY_SCROLL, SBS_VERT);
        for (const PlayFilterBox& box : PlayFilterBoxes) Child("BUTTON", box.id, BS_AUTOCHECKBOX);
        Child("BUTTON", IDC_SHOW_PLAYS, BS_AUTOCHECKBOX);
        for (int k = 0; k < GetParam(); ++k) Child(PLAYVIEW_CLASS, IDC_PLAY_VIEW_FIRST + k, 0);
        // The pane is stored as the side's first pane so code reaching the side's panes finds this
        // window.
        side_.hPanes[0] = dialog_;
        // Called directly because the STATIC window's own procedure is not the dialog procedure;
        // the same applies to every command and scroll below.
        PlaySelectDlgProc(dialog_, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&side_));
    }
    void TearDown() override
    {
        DestroyWindow(dialog_);
        if (side_.playbook) ClosePlaybook(side_.playbook);
        TerminatePlayView();
        std::filesystem::remove(path_);
    }
    void Child(const char* cls, int id, DWORD style)
    {
        CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 100, dialog_,
                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    void Command(int id, int code = BN_CLICKED)
    {
        PlaySelectDlgProc(dialog_, WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    void ClickBox(int id)
    {
        // Flips the check first and then reports the click, as an auto checkbox would before
        // notifying its parent.
        CheckDlgButton(dialog_, id,
                       IsDlgButtonChecked(dialog_, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        Command(id);
    }
    int Box(const char* name)
    {
        // The order must match PlayFilterBoxes, since the index found here picks that box's id; an
        // unknown name gives 0.
        static const char* names[] = {"Run",    "Pass", "Option", "Special", "Right",
                                      "Middle", "Left", "Short",  "Medium",  "Long"};
        for (int i = 0; i < PLAY_FILTER_BOXES; ++i)
            if (!std::strcmp(names[i], name)) return PlayFilterBoxes[i].id;
        return 0;
    }
    std::vector<std::string> Listed()
    {
        std::vector<std::string> out;
        int n = static_cast<int>(SendDlgItemMessage(dialog_, IDC_PLAY_LIST, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char name[80] = {};
            SendDlgItemMessage(dialog_, IDC_PLAY_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
            out.push_back(name);
        }
        return out;
    }
    bool IsListed(const char* name)
    {
        for (const auto& n : Listed())
            if (n == name) return true;
        return false;
    }
    int ViewState(int k)
    {
        return static_cast<int>(SendDlgItemMessage(dialog_, IDC_PLAY_VIEW_FIRST + k, PVM_GETSTATE, 0, 0));
    }
    int Selection()
    {
        return static_cast<int>(SendDlgItemMessage(dialog_, IDC_PLAY_LIST, LB_GETCURSEL, 0, 0));
    }
    void Scroll(int request)
    {
        PlaySelectDlgProc(dialog_, WM_VSCROLL, MAKEWPARAM(request, 0),
                          reinterpret_cast<LPARAM>(GetDlgItem(dialog_, IDC_PLAY_SCROLL)));
    }
    std::string path_;
    PlayCallSide side_{}, other_{};
    int subState_ = CALLSTATE_CALLING;
    HWND dialog_ = nullptr;
};

TEST_P(PlaySelect, FilterBoxesPickThePlays)
{
    EXPECT_EQ(Listed().size(), std::size(kOffence));
    EXPECT_TRUE(IsListed("Deep Middle"));
    for (const char* box : {"Long", "Middle"}) {
        ClickBox(Box(box));
        EXPECT_FALSE(IsListed("Deep Middle")) << box;
        ClickBox(Box(box));
        EXPECT_TRUE(IsListed("Deep Middle")) << box;
    }
    ClickBox(Box("Option"));
    EXPECT_TRUE(IsListed("Deep Middle"));
    EXPECT_FALSE(IsListed("Option Left"));
    EXPECT_TRUE(IsListed("Field Goal"));  // 131 yards counts as long

    for (const PlayFilterBox& box : PlayFilterBoxes)
        if (IsDlgButtonChecked(dialog_, box.id) == BST_CHECKED) ClickBox(box.id);
    EXPECT_EQ(side_.filter & 0x770F, 0);
    EXPECT_TRUE(Listed().empty());
    // With no box ticked the list is empty and every view must be cleared.
    for (int k = 0; k < GetParam(); ++k) EXPECT_EQ(ViewState(k), PVS_CLEARED) << k;
}

TEST_P(PlaySelect, ScrollingStaysWithinTheRowsTheViewsCanShow)
{
    // last is the highest row that still fills all the views: 8 - 3 = 5, or 8 - 6 = 2.
    const int views = GetParam(), last = static_cast<int>(std::size(kOffence)) - views;
    EXPECT_EQ(CountPlayViews(dialog_), views);
    // Scrolling up at the top keeps row 0; four page-downs must stop at last, and a further
    // line-down must not pass it.
    Scroll(SB_LINEUP);
    EXPECT_EQ(Selection(), 0);
    for (int i = 0; i < 4; ++i) Scroll(SB_PAGEDOWN);
    EXPECT_EQ(Selection(), last);
    for (int k = 0; k < views; ++k) EXPECT_NE(ViewState(k), PVS_CLEARED) << k;
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(Selection(), last);
    // Both calls must clamp to row 0, including one given -1.
    EXPECT_EQ(FirstShownRow(5, 2, 6), 0);
    EXPECT_EQ(FirstShownRow(-1, 8, 3), 0);
}

// The list selects a row near the end: the views show the last rows, and a
// double click on one calls the play it shows.
TEST_P(PlaySelect, ADoubleClickedViewCallsThePlayItShows)
{
    const int count = static_cast<int>(std::size(kOffence));
    SendDlgItemMessage(dialog_, IDC_PLAY_LIST, LB_SETCURSEL, count - 1, 0);
    Command(IDC_PLAY_LIST, LBN_SELCHANGE);
    FillPlayViews(dialog_, &side_);
    // Selecting the last row makes the views show the final rows, so view k holds row 8 - views +
    // k: 6 with 3 views, 3 with 6.
    const int k = 1, row = count - GetParam() + k;
    Command(IDC_PLAY_VIEW_FIRST + k, PVN_CLICKED);
    EXPECT_EQ(ViewState(k), PVS_SELECTED);
    EXPECT_EQ(side_.chosenPlay, row);
    Command(IDC_PLAY_VIEW_FIRST + k, PVN_DOUBLECLICKED);
    EXPECT_EQ(subState_, CALLSTATE_CHOSEN);
    // After the double click chosenPlay holds the play's playbook id, checked both by looking up
    // the name and by reading the stored play.
    EXPECT_EQ(side_.chosenPlay, GetPlayId(side_.playbook, 0, Listed()[row].c_str()));
    EXPECT_EQ(side_.playbook->plList[0][side_.chosenPlay].playDef.szPlayName, Listed()[row]);
}

// The coach's advice is a play the filters hide: "&Hint" ticks the boxes it
// needs again, lists it and selects it, instead of doing nothing.
TEST_P(PlaySelect, HintShowsAnAdvisedPlayTheFiltersHide)
{
    // Unticking Option and Short hides Option Left (type 4, 4 yards).
    ClickBox(Box("Option"));
    ClickBox(Box("Short"));
    ASSERT_FALSE(IsListed("Option Left"));
    side_.advice = GetPlayId(side_.playbook, 0, "Option Left");
    ASSERT_GE(side_.advice, 0);
    Command(IDC_PLAY_HINT);
    EXPECT_TRUE(IsListed("Option Left"));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, Box("Option")), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, Box("Short")), BST_CHECKED);
    ASSERT_GE(Selection(), 0);
    EXPECT_EQ(Listed()[size_t(Selection())], "Option Left");
    EXPECT_EQ(side_.chosenPlay, Selection());
    Command(IDC_CALL_PLAY);
    EXPECT_EQ(subState_, CALLSTATE_CHOSEN);
    EXPECT_EQ(side_.chosenPlay, GetPlayId(side_.playbook, 0, "Option Left"));
}

// The list's face holds the playbooks' longest names in the pane's list
// (95 dialog units, 190 pixels, less its 16-pixel scroll bar).
TEST_P(PlaySelect, TheListShowsLongNamesWhole)
{
    HWND list = GetDlgItem(dialog_, IDC_PLAY_LIST);
    HDC dc = GetDC(list);
    HGDIOBJ face = reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0));
    HGDIOBJ old = face ? SelectObject(dc, face) : nullptr;
    for (const char* name :
         {"Wishbone Triple Option Right", "I-Form Off Tackle Right", "Goal Line D Goal Line Blitz"}) {
        SIZE size{};
        GetTextExtentPoint32(dc, name, int(std::strlen(name)), &size);
        // The list's 190 pixels, less the 16-pixel scroll bar and 4 more pixels of room.
        EXPECT_LE(size.cx, 190 - 16 - 4) << name;
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(list, dc);
}

TEST_P(PlaySelect, ARowThePlaybookLacksCallsNothing)
{
    // Adds a ninth row whose name no playbook play has and selects it at index 8.
    SendDlgItemMessage(dialog_, IDC_PLAY_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("No Such Play"));
    SendDlgItemMessage(dialog_, IDC_PLAY_LIST, LB_SETCURSEL, std::size(kOffence), 0);
    Command(IDC_PLAY_LIST, LBN_SELCHANGE);
    Command(IDC_CALL_PLAY);
    // The call is refused and no hint text is given for such a row.
    EXPECT_EQ(subState_, CALLSTATE_CALLING);
    EXPECT_EQ(HintText(&side_, nullptr, nullptr), nullptr);
}

TEST_P(PlaySelect, TheCaptionAndListFollowTheRole)
{
    char caption[64];
    GetWindowText(dialog_, caption, sizeof caption);
    EXPECT_STREQ(caption, "Call Offensive Play");
    SwapOffense(&side_, &other_);
    GetWindowText(dialog_, caption, sizeof caption);
    EXPECT_STREQ(caption, "Call Defensive Play");
    EXPECT_EQ(Listed(), std::vector<std::string>{"Zone"});
}

INSTANTIATE_TEST_SUITE_P(Views, PlaySelect, ::testing::Values(3, 6));

// At a kickoff the pane asks each side for a play of its part in it: the
// kicker's kicks off the tee or onside, the receiver's returns lined up at
// the free-kick distance. A playbook without such plays lists its whole role
// (the engine then kicks or returns for it), and the first snap after the
// kickoff asks for the role's plays again.
TEST_P(PlaySelect, AKickoffListsThePlaysForEachSidesPartInIt)
{
    // A zeroed referee set to a kickoff; the same referee later turns to scrimmage to end the
    // kickoff.
    _REFEREE referee{};
    referee.nPlayContext = PLAYCONTEXT_KICKOFF;
    auto caption = [&] {
        char text[64] = {};
        GetWindowText(dialog_, text, sizeof text);
        return std::string(text);
    };
    RequestPlay(&side_, &referee, nullptr);
    EXPECT_EQ(caption(), "Call Kickoff Play");
    // The book has no kicking plays yet, so the whole offensive list of eight is shown.
    EXPECT_EQ(Listed().size(), std::size(kOffence));  // no kicks in the book: all of it

    const struct {
        const char* name;
        int list;
        int16_t y;
        int16_t command;
    } specials[] = {
        {"Kickoff Deep", 0, -12, BRENNIC_CMD_KICKOFF},
        {"Onside Kick", 0, -12, BRENNIC_CMD_ONSIDE},
        {"Punt", 0, -12, BRENNIC_CMD_PUNT},
        {"Cover Team", 0, -12, 0},
        {"Kick Return", 1, 200, BRENNIC_CMD_RETURN},
        {"Punt Return", 1, 6, BRENNIC_CMD_RETURN},
        {"Hands Team", 1, 190, BRENNIC_CMD_HANDS},
        {"Block Team", 1, 190, 0},
        {"Short Return", 1, 150, BRENNIC_CMD_RETURN},
    };
    for (const auto& p : specials) {
        auto block = MakeSpecialPlay(p.name, p.y, p.command);
        ASSERT_GE(SavePlay(side_.playbook, nullptr, p.list, reinterpret_cast<t_playdef*>(block.data())), 0)
            << p.name;
    }
    // Clears the side's kickoff state so the next request is treated as a fresh kickoff.
    side_.kickoff = 0;  // asked afresh, as at the next kickoff
    RequestPlay(&side_, &referee, nullptr);
    EXPECT_EQ(caption(), "Call Kickoff Play");
    // Punt and Cover Team are also in list 0 but are not offered; the first listed row is
    // selected.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Kickoff Deep", "Onside Kick"}));
    EXPECT_EQ(side_.chosenPlay, 0);

    SwapOffense(&side_, &other_);
    RequestPlay(&side_, &referee, nullptr);
    EXPECT_EQ(caption(), "Call Kick Return Play");
    // Punt Return (y 6), Short Return (y 150) and Block Team (no command) are left out of the
    // receiver's list.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Kick Return", "Hands Team"}));
    Command(IDC_CALL_PLAY);
    EXPECT_EQ(subState_, CALLSTATE_CHOSEN);
    EXPECT_EQ(side_.chosenPlay, GetPlayId(side_.playbook, 1, "Kick Return"));

    referee.nPlayContext = PLAYCONTEXT_SCRIMMAGE;
    RequestPlay(&side_, &referee, nullptr);
    EXPECT_EQ(caption(), "Call Defensive Play");
    // At scrimmage the defensive list is shown again: Zone plus the five special plays saved to
    // list 1.
    EXPECT_EQ(Listed().size(), std::size(kDefence) + 5);
}

}  // namespace
