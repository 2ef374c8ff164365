// CC20ComboBox, CC20ComboList and CC20ListBox.
#include <algorithm>
#include <set>
#include <string>

#include "host.h"

namespace {

using ctltest::At;
using ctltest::Codes;
using ctltest::ControlsTest;
using ctltest::Drain;
using ctltest::Notes;
using ctltest::RunScript;

class Combo : public ControlsTest {
   protected:
    HWND MakeCombo(int x, int y, int h, DWORD kind = CBS_DROPDOWNLIST)
    {
        HWND c = Make("CC20ComboBox", "", kind | WS_VSCROLL, x, y, 120, h, 60);
        SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha"));
        SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Beta"));
        Drain();
        Notes().clear();
        return c;
    }
    static std::string EditText(HWND combo)
    {
        char text[64];
        GetWindowText(GetDlgItem(combo, 100), text, sizeof text);
        return text;
    }
    static HWND List() { return FindWindow("CC20ComboList", "COMBOLIST"); }
};

TEST_F(Combo, SetCurSelCopiesTheItemAndSelectStringPicksIt)
{
    HWND c = MakeCombo(100, 100, 100);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(EditText(c), "Beta");
    EXPECT_TRUE(Codes(60).empty());  // posted, not sent
    Drain();
    EXPECT_EQ(Codes(60), std::vector<int>{CBN_EDITCHANGE});
    Notes().clear();
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("Al")), 0);
    Drain();
    EXPECT_EQ(Codes(60), (std::vector<int>{CBN_SELCHANGE, CBN_EDITCHANGE}));
    EXPECT_EQ(EditText(c), "Alpha");
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 2);
}

// A face given to the combo is the dropped list's too, so the names the
// edit shows whole show whole in the list.
TEST_F(Combo, TheListTakesTheFaceOfTheCombo)
{
    HWND c = MakeCombo(100, 100, 100);
    HFONT face = CreateFont(16, 6, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "System");
    ASSERT_NE(face, nullptr);
    SendMessage(c, WM_SETFONT, WPARAM(face), FALSE);
    EXPECT_EQ(HFONT(SendMessage(GetDlgItem(c, 100), WM_GETFONT, 0, 0)), face);
    EXPECT_EQ(HFONT(SendMessage(List(), WM_GETFONT, 0, 0)), face);
    DestroyWindow(c);
    DeleteObject(face);
}

// A program opens and closes the list as the button does, and asks whether
// it is open.
TEST_F(Combo, ShowDropDownOpensAndClosesTheList)
{
    HWND c = MakeCombo(100, 100, 100);
    for (BOOL open : {TRUE, TRUE, FALSE, FALSE}) {
        EXPECT_EQ(SendMessage(c, CB_SHOWDROPDOWN, open, 0), TRUE);
        EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), open);
        EXPECT_EQ(IsWindowVisible(List()), open);
    }
    DestroyWindow(c);
}

TEST_F(Combo, TheListDropsUpNearTheBottomOfTheScreen)
{
    struct {
        int y, height;
        int above;  // -1: where the screen has more room
    } const cases[] = {{400, 150, 1}, {100, 150, 0}, {150, 2000, -1}};
    for (const auto& c : cases) {
        HWND combo = MakeCombo(100, c.y, c.height);
        for (int i = 0; i < 60; ++i)
            SendMessage(combo, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(("Item " + std::to_string(i)).c_str()));
        RECT cr;
        GetWindowRect(combo, &cr);
        EXPECT_EQ(cr.bottom - cr.top, 20);  // the edit line and button only
        HWND drop = GetDlgItem(combo, 30030);
        RECT br;
        GetWindowRect(drop, &br);
        RunScript("click " + At((br.left + br.right) / 2, (br.top + br.bottom) / 2));
        HWND list = List();
        ASSERT_TRUE(IsWindowVisible(list)) << c.y;
        RECT lr;
        GetWindowRect(list, &lr);
        const int row = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        RECT client;
        GetClientRect(list, &client);
        // As tall as asked, less what would show of a row in part, and never
        // taller than the screen's room below (or above) it.
        RECT desk;
        GetClientRect(GetDesktopWindow(), &desk);
        const int room = std::min(c.height, std::max(int(desk.bottom - cr.bottom), int(cr.top)));
        EXPECT_LE(lr.bottom - lr.top, room);
        EXPECT_GT(lr.bottom - lr.top, room - row - 2);
        EXPECT_GE(lr.top, desk.top);
        EXPECT_LE(lr.bottom, desk.bottom);
        EXPECT_EQ(client.bottom % row, 0);
        if (c.above == 1) {
            EXPECT_LE(lr.bottom, cr.top + 1) << c.y;
        } else if (c.above == 0) {
            EXPECT_GE(lr.top, cr.bottom - 2) << c.y;
        }
        EXPECT_EQ(Codes(60).front(), CBN_DROPDOWN);
        DestroyWindow(combo);
        Notes().clear();
    }
}

// A combo that takes the focus (Tab, or the focus given back) shows its
// choice selected, in the highlight, as a desktop combo does; a drop-down
// list's edit has no caret of its own to show it by.
TEST_F(Combo, AComboGivenTheFocusShowsItsChoiceSelected)
{
    for (DWORD kind : {DWORD(CBS_DROPDOWNLIST), DWORD(CBS_DROPDOWN)}) {
        HWND combo = MakeCombo(100, 100, 100, kind);
        SendMessage(combo, CB_SETCURSEL, 1, 0);
        HWND edit = GetDlgItem(combo, 100);
        RECT r;
        GetWindowRect(edit, &r);
        auto look = [&] {
            UpdateWindow(edit);
            Drain();
            std::vector<BYTE> out;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) out.push_back(Headless::ScreenIndex(x, y));
            return out;
        };
        SetFocus(host_);
        const std::vector<BYTE> plain = look();
        SetFocus(combo);
        EXPECT_EQ(GetFocus(), edit) << kind;
        DWORD from = 1, to = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u) << kind;
        EXPECT_EQ(to, 4u) << kind;
        const std::vector<BYTE> focused = look();
        int changed = 0;
        for (size_t i = 0; i < plain.size(); ++i) changed += plain[i] != focused[i];
        EXPECT_GT(changed, 100) << kind;  // a band, not a one-pixel caret
        DestroyWindow(combo);
    }
}

// The list drops as tall as its items, up to the height the combo was
// given, in whole rows: two names drop two rows (and the band of the
// frame), not a tall empty box; a list that grows drops taller the next
// time, and one longer than the height shows no cut row at its foot.
TEST_F(Combo, TheListDropsAsTallAsItsItemsUpToItsHeight)
{
    HWND combo = MakeCombo(100, 100, 150);
    const int row = int(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(row, 0);
    int frame = 0;
    for (int items : {2, 4, 40}) {
        while (SendMessage(combo, CB_GETCOUNT, 0, 0) < items)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("More"));
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        RECT lr, client;
        GetWindowRect(List(), &lr);
        GetClientRect(List(), &client);
        if (items == 2) {
            frame = int(lr.bottom - lr.top - client.bottom);
            EXPECT_EQ(client.bottom, 2 * row);
        }
        // Whole rows only: the most that fit in 150 with the frame.
        EXPECT_EQ(lr.bottom - lr.top, std::min((150 - frame) / row, items) * row + frame) << items;
        EXPECT_EQ(client.bottom % row, 0) << items;
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
    DestroyWindow(combo);
}

// Opened by its button or by its text (the edit, whose own press must not
// keep the mouse once the combo's ends).
TEST_F(Combo, AClickOnAnItemPicksItAndCloses)
{
    for (int part : {30030, 100}) {
        SCOPED_TRACE(part);
        HWND c = MakeCombo(100, 100, 100);
        RECT br;
        GetWindowRect(GetDlgItem(c, part), &br);
        RunScript("click " + At(br.left + 7, br.top + 5));
        HWND list = List();
        ASSERT_TRUE(IsWindowVisible(list));
        RECT item;
        SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        POINT pt{item.left + 10, item.top + 4};
        ClientToScreen(list, &pt);
        RunScript("down " + At(pt.x, pt.y) + "\nafter 120 up " + At(pt.x, pt.y));
        EXPECT_FALSE(IsWindowVisible(list));
        EXPECT_EQ(EditText(c), "Beta");
        // The keys are in the combo's box, not in the hidden list.
        EXPECT_EQ(GetFocus(), GetDlgItem(c, 100));
        auto codes = Codes(60);
        EXPECT_EQ(codes, (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_EDITCHANGE, CBN_CLOSEUP}));
        // The mouse belongs to everyone again.
        HWND b = Make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 300, 300, 72, 24, 1047);
        RunScript("click " + At(310, 310));
        EXPECT_EQ(Codes(1047), std::vector<int>{BN_CLICKED});
        DestroyWindow(b);
        DestroyWindow(c);
        Notes().clear();
    }
}

// A dropped list covers all of its place: what the screen showed there
// before (a dialog's controls below the combo) shows through nowhere, not
// even in the band its frame keeps along its bottom.
TEST_F(Combo, ADroppedListCoversAllOfItsPlace)
{
    HWND c = MakeCombo(100, 100, 100);
    HDC screen = GetDC(nullptr);
    RECT under{90, 110, 240, 220};
    HBRUSH mark = CreateSolidBrush(PALETTEINDEX(5));
    FillRect(screen, &under, mark);
    DeleteObject(mark);
    ReleaseDC(nullptr, screen);
    RECT br;
    GetWindowRect(GetDlgItem(c, 30030), &br);
    RunScript("click " + At(br.left + 7, br.top + 8));
    HWND list = List();
    ASSERT_TRUE(IsWindowVisible(list));
    RECT lr;
    GetWindowRect(list, &lr);
    int marked = 0;
    for (int y = lr.top; y < lr.bottom; ++y)
        for (int x = lr.left; x < lr.right; ++x) marked += Headless::ScreenIndex(x, y) == 5;
    EXPECT_EQ(marked, 0);
    DestroyWindow(c);
}

TEST_F(Combo, ArrowKeysStepAClosedListOrOpenAnEditableOne)
{
    HWND pick = MakeCombo(100, 100, 100, CBS_DROPDOWNLIST);
    SendMessage(pick, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_FALSE(IsWindowVisible(List()));
    EXPECT_EQ(EditText(pick), "Alpha");
    DestroyWindow(pick);
    HWND typed = MakeCombo(100, 100, 100, CBS_DROPDOWN);
    SetFocus(typed);
    SendMessage(typed, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_TRUE(IsWindowVisible(List()));
    // The focus stays in the combo's edit, so the keys go on working the list.
    EXPECT_EQ(GetFocus(), GetDlgItem(typed, 100));
}

// The keyboard works a drop-down list as on Win32: F4 or Alt+Down drops
// it, the arrows and paging keys move its highlight (or, closed, its
// choice), Return takes it, Escape puts the choice back, F4 again takes it.
// While dropped, the edit claims every key, so a dialog leaves Return and
// Escape to the list.
TEST_F(Combo, KeysDropMoveTakeAndCancelTheList)
{
    struct Case {
        const char* keys;
        bool dropped;
        const char* text;
        int told;  // CBN_SELCHANGE notices
    };
    const Case cases[] = {
        {"key F4", true, "Alpha", 0},
        {"key DOWN alt", true, "Alpha", 0},
        {"key F4\nkey DOWN\nkey RETURN", false, "Beta", 1},
        {"key DOWN alt\nkey DOWN\nkey F4", false, "Beta", 1},
        {"key F4\nkey DOWN\nkey ESCAPE", false, "Alpha", 0},
        {"key F4\nkey ESCAPE", false, "Alpha", 0},
        {"key F4\nkey END\nkey RETURN", false, "Beta", 1},
        // A list closed by a click elsewhere keeps the item its highlight
        // reached, and that is a changed choice too.
        {"key F4\nkey DOWN\nclick 20 300", false, "Beta", 1},
        // A closed list's new choice is a changed selection, told at once.
        {"key END", false, "Beta", 1},
        {"key DOWN", false, "Beta", 1},
        {"key UP", false, "Alpha", 0},
        {"key DOWN\nkey UP", false, "Alpha", 2},  // once a step
        // Letters go to the next item that starts with them, either case.
        {"type \"b\"", false, "Beta", 1},
        {"type \"A\"", false, "Alpha", 0},
        {"type \"z\"", false, "Alpha", 0},
        {"key F4\ntype \"b\"", true, "Beta", 0},
        {"key F4\ntype \"b\"\nkey RETURN", false, "Beta", 1},
    };
    for (const Case& c : cases) {
        HWND combo = MakeCombo(100, 100, 100);
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        Drain();
        Notes().clear();
        RunScript(c.keys);
        EXPECT_EQ(IsWindowVisible(List()) != FALSE, c.dropped) << c.keys;
        EXPECT_EQ(EditText(combo), c.text) << c.keys;
        auto codes = Codes(60);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), c.told) << c.keys;
        LRESULT code = SendMessage(GetDlgItem(combo, 100), WM_GETDLGCODE, 0, 0);
        EXPECT_EQ((code & DLGC_WANTALLKEYS) != 0, c.dropped) << c.keys;
        DestroyWindow(combo);
    }
}

// The wheel, taken by the combo's edit, scrolls a dropped list; a closed
// combo keeps its choice.
TEST_F(Combo, TheWheelScrollsADroppedList)
{
    HWND c = MakeCombo(100, 100, 100);
    for (int i = 0; i < 20; ++i)
        SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Item " + std::to_string(i)).c_str()));
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    RunScript("wheel -1");
    EXPECT_EQ(EditText(c), "Alpha");
    RunScript("key F4\nwheel -2");
    EXPECT_EQ(SendMessage(List(), LB_GETTOPINDEX, 0, 0), 6);
    EXPECT_TRUE(IsWindowVisible(List()));
    DestroyWindow(c);
}

// A click on a drop-down list's text opens it as its button does, and the
// release over the text leaves it open. Either way the edit ends with the
// focus, so the keys work the list (the button kept it, and Escape went to
// the dialog).
TEST_F(Combo, AClickOnTheTextOfADropDownListOpensIt)
{
    for (int part : {100, 30030}) {
        HWND c = MakeCombo(100, 100, 100);
        RECT r;
        GetWindowRect(GetDlgItem(c, part), &r);
        RunScript("click " + At(r.left + 7, r.top + 5));
        EXPECT_TRUE(IsWindowVisible(List())) << part;
        EXPECT_EQ(Codes(60), std::vector<int>{CBN_DROPDOWN}) << part;
        EXPECT_EQ(GetFocus(), GetDlgItem(c, 100)) << part;
        DestroyWindow(c);
        Notes().clear();
    }
}

TEST_F(Combo, TheListDiesWithItsCombo)
{
    HWND c = MakeCombo(100, 100, 100);
    HWND list = List();
    ASSERT_TRUE(IsWindow(list));
    DestroyWindow(c);
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(Combo, ItemsLongerThanAnyBufferAreCopiedWhole)
{
    HWND c = MakeCombo(100, 100, 100, CBS_DROPDOWN);
    std::string longItem(600, 'q');
    longItem.back() = 'Z';
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longItem.c_str()));
    SendMessage(c, CB_SETCURSEL, 2, 0);
    std::string got(700, '\0');
    int n = GetWindowText(GetDlgItem(c, 100), got.data(), int(got.size()));
    EXPECT_EQ(n, 600);
    EXPECT_EQ(got.substr(0, 600), longItem);
    // Opening by the button reads the edit whole as well.
    RECT br;
    GetWindowRect(GetDlgItem(c, 30030), &br);
    RunScript("click " + At(br.left + 7, br.top + 8));
    EXPECT_EQ(SendMessage(List(), LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ControlsTest, AListBoxBarHasOneVerticalBarAndNoWrappedMaximum)
{
    HWND list =
        Make("CC20ListBox", "", WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_HASSTRINGS, 100, 100, 150, 100, 70);
    ASSERT_NE(list, nullptr);
    HWND bar = GetWindow(list, GW_CHILD);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), nullptr);
    EXPECT_TRUE(GetWindowLong(bar, GWL_STYLE) & SBS_VERT);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("One"));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Two"));
    EXPECT_EQ(SendMessage(bar, CWM_GETRANGE, 0, 0), 0);  // fewer items than rows: nothing to scroll
}

// A list that shows all its items has no bar: its band is blank and a click
// there is not a scroll; the bar comes with the item that does not fit.
TEST_F(ControlsTest, AListWithNothingToScrollShowsNoBar)
{
    HWND list = Make("CC20ListBox", "", WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS, 100, 100, 150, 100, 70);
    const int rows = (100 - 2) / int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    for (int i = 0; i < rows; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Item " + std::to_string(i)).c_str()));
    Drain();
    RECT w;
    GetWindowRect(list, &w);
    const int bandX = w.right - 5;
    auto bandColours = [&] {
        std::set<BYTE> seen;
        for (int y = w.top + 2; y < w.bottom - 2; ++y) seen.insert(Headless::ScreenIndex(bandX, y));
        return seen.size();
    };
    const LPARAM inBand = MAKELPARAM(bandX, w.top + 10);
    EXPECT_NE(SendMessage(list, WM_NCHITTEST, 0, inBand), HTBORDER);
    EXPECT_EQ(bandColours(), 1u);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("One too many"));
    Drain();
    EXPECT_EQ(SendMessage(list, WM_NCHITTEST, 0, inBand), HTBORDER);
    EXPECT_GT(bandColours(), 1u);
}

TEST_F(ControlsTest, TheBarInAListsFrameScrollsIt)
{
    HWND list = Make("CC20ListBox", "", WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS, 100, 100, 150, 100, 70);
    for (int i = 0; i < 20; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Item " + std::to_string(i)).c_str()));
    HWND bar = GetWindow(list, GW_CHILD);
    int rows = (100 - 2) / int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(SendMessage(bar, CWM_GETRANGE, 0, 0), MAKELONG(0, 20 - rows));
    // The down arrow sits at the bottom of the list's right frame.
    RunScript("click " + At(250 - 7, 200 - 7));
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(SendMessage(bar, CWM_GETVALUE, 0, 0), 1);
    // The gesture ended: the mouse is not held any more.
    Make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 300, 300, 72, 24, 1047);
    RunScript("click " + At(310, 310));
    EXPECT_EQ(Codes(1047), std::vector<int>{BN_CLICKED});
}

// A list with the focus shows it on its caret item even with nothing
// selected (its first row), as a desktop list does, and only while it has
// the focus; a selection keeps its highlight either way.
TEST_F(ControlsTest, AFocusedListShowsTheFocusWithoutASelection)
{
    HWND list =
        Make("CC20ListBox", "", WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY, 100, 100, 120, 100, 61);
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    const int row = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    RECT r;
    GetClientRect(list, &r);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    auto look = [&] {
        UpdateWindow(list);
        Drain();
        std::vector<BYTE> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(Headless::ScreenIndex(x, y));
        return out;
    };
    // The rows where two looks differ.
    auto rows = [&](const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
        std::set<int> out;
        const int w = int(r.right - r.left);
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) out.insert(int(i) / w);
        return out;
    };
    SetFocus(host_);
    const std::vector<BYTE> plain = look();
    SetFocus(list);
    std::set<int> focus = rows(look(), plain);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(*focus.begin(), 0);
    EXPECT_EQ(*focus.rbegin(), row - 1);  // the first row's frame, top to bottom
    SetFocus(host_);
    EXPECT_EQ(look(), plain);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    const std::vector<BYTE> selected = look();
    SetFocus(list);
    focus = rows(look(), selected);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(*focus.begin(), row);  // now on the selected row
    DestroyWindow(list);
}

// The focus leaving a combo, by Tab or otherwise, closes its dropped list on
// the item the keys moved to (a changed choice, as a click elsewhere makes
// it) and tells the parent CBN_KILLFOCUS; the focus moving inside the combo
// tells nothing. A dropped list leaves Tab to the dialog and keeps the rest.
TEST_F(Combo, TheFocusLeavingClosesTheListAndIsTold)
{
    HWND c = MakeCombo(100, 100, 100);
    HWND other = Make("CC20Edit", "", WS_TABSTOP, 300, 300, 80, 20, 61);
    HWND edit = GetDlgItem(c, 100);
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    RunScript("key F4\nkey DOWN");
    ASSERT_TRUE(IsWindowVisible(List()));
    const struct {
        UINT message;
        WPARAM key;
        bool claimed;
    } asked[] = {{WM_KEYDOWN, VK_TAB, false},
                 {WM_KEYDOWN, VK_RETURN, true},
                 {WM_KEYDOWN, VK_ESCAPE, true},
                 {WM_CHAR, '\t', true}};
    for (const auto& a : asked) {
        MSG m{edit, a.message, a.key, 0, 0, {}};
        const LRESULT code = SendMessage(edit, WM_GETDLGCODE, a.key, reinterpret_cast<LPARAM>(&m));
        EXPECT_EQ((code & DLGC_WANTALLKEYS) != 0, a.claimed) << a.message << " " << a.key;
    }
    SetFocus(GetDlgItem(c, 30030));  // the drop button is the combo's own
    SetFocus(edit);
    Drain();
    EXPECT_TRUE(IsWindowVisible(List()));
    Notes().clear();
    SetFocus(other);
    Drain();
    EXPECT_FALSE(IsWindowVisible(List()));
    EXPECT_EQ(EditText(c), "Beta");
    EXPECT_EQ(Codes(60), (std::vector<int>{CBN_SELCHANGE, CBN_CLOSEUP, CBN_KILLFOCUS}));
    // Closed, the focus going is told alone.
    SetFocus(c);
    Drain();
    Notes().clear();
    SetFocus(other);
    Drain();
    EXPECT_EQ(Codes(60), std::vector<int>{CBN_KILLFOCUS});
    DestroyWindow(other);
    DestroyWindow(c);
}

}  // namespace
