#include <algorithm>
#include <cstring>

#include "dialog_test_util.h"
#include "plat/headless_screen.h"

using namespace dlgtest;

namespace {

class Controls : public DialogTest {};

// ---- Edit ----

TEST_F(Controls, EditTellsUpdateThenChangeAfterStoringTheText)
{
    HWND owner = Owner();
    HWND edit = Control(owner, "Edit", "start", WS_BORDER, 7);
    EXPECT_TRUE(Commands().empty());  // the creation text is no change
    SetWindowText(edit, "new text");
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands()[0].code, EN_UPDATE);
    EXPECT_EQ(Commands()[1].code, EN_CHANGE);
    for (auto& c : Commands()) {
        EXPECT_EQ(c.id, 7);
        EXPECT_EQ(c.control, edit);
    }
    // Both see the new text already stored.
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "new text");
    DlgAnswers() = [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<INT_PTR> {
        if (m == WM_COMMAND && (HWND)l == edit) {
            char now[32];
            GetWindowText(edit, now, sizeof now);
            EXPECT_STREQ(now, "typed") << HIWORD(w);
        }
        return std::nullopt;
    };
    SetWindowText(edit, "typed");
}

TEST_F(Controls, EditTypingLimitsAndStyles)
{
    struct Case {
        DWORD style;
        int limit;
        const char* typed;
        const char* result;
        int beeps;
        bool maxText;
    };
    const Case cases[] = {
        {0, 0, "abc", "abc", 0, false},        {ES_UPPERCASE, 0, "abc", "ABC", 0, false},
        {ES_NUMBER, 0, "1a2", "12", 1, false}, {0, 3, "abcd", "abc", 0, true},
        {ES_READONLY, 0, "x", "", 1, false},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        Commands().clear();
        HWND owner = Owner();
        HWND edit = Control(owner, "Edit", "", c.style, 7);
        if (c.limit) SendMessage(edit, EM_LIMITTEXT, WPARAM(c.limit), 0);
        SetFocus(edit);
        ASSERT_TRUE(Headless::Script(std::string("type \"") + c.typed + "\""));
        RunScript();
        char text[32];
        GetWindowText(edit, text, sizeof text);
        EXPECT_STREQ(text, c.result) << c.typed;
        EXPECT_EQ(int(Headless::Beeps().size()), c.beeps) << c.typed;
        auto codes = Codes(7);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), c.maxText ? 1 : 0) << c.typed;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), int(std::strlen(c.result))) << c.typed;
    }
}

TEST_F(Controls, EditSelectionAndReplace)
{
    HWND owner = Owner();
    HWND edit = Control(owner, "Edit", "Kickoff", 0, 7);
    SendMessage(edit, EM_SETSEL, 4, 7);
    DWORD start = 0, end = 0;
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end), MAKELRESULT(4, 7));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 7u);
    SendMessage(edit, EM_REPLACESEL, 0, (LPARAM) "er");
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "Kicker");
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 6));
    SendMessage(edit, EM_SETSEL, 50, 99);  // beyond the end: clamped
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(6, 6));
    SetFocus(edit);
    SendMessage(edit, WM_KEYDOWN, VK_HOME, 0);
    SendMessage(edit, WM_KEYDOWN, VK_DELETE, 0);
    SendMessage(edit, WM_CHAR, 'P', 0);
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "Picker");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 6);
}

// A click places the caret at the nearest gap between characters, whatever
// part of the box it lands on: the margin left of the text (which once
// wrapped the index below zero and ended the program at the next key),
// a character's halves, and the space right of the text.
TEST_F(Controls, EditClickAnywhereInTheBoxPlacesTheCaretForTyping)
{
    struct Case {
        int x;  // client x of the click; the text starts 2 pixels in, 8 pixels a character
        const char* result;
    };
    const Case cases[] = {
        {0, "_Kickoff"}, {1, "_Kickoff"},  {2, "_Kickoff"},   {5, "_Kickoff"},
        {6, "K_ickoff"}, {17, "Ki_ckoff"}, {100, "Kickoff_"}, {117, "Kickoff_"},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        HWND owner = Owner();
        HWND edit = Control(owner, "Edit", "Kickoff", WS_BORDER, 7);
        POINT at{c.x, 12};
        ClientToScreen(edit, &at);
        ASSERT_TRUE(
            Headless::Script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\ntype \"_\""));
        RunScript();
        char text[32];
        GetWindowText(edit, text, sizeof text);
        EXPECT_STREQ(text, c.result) << "click at " << c.x;
    }
}

// A line longer than the field scrolls sideways to keep the caret in view
// (the text starts 2 pixels in, 8 pixels a character: a field 60 wide shows
// 7 whole characters). Each step: the keys, then the first character shown
// and the caret. The caret past the right edge scrolls just far enough; a
// caret before the first character shown brings a quarter of the field
// before it into view; a deletion at the end brings hidden text back so
// the line still ends at the right edge.
TEST_F(Controls, EditScrollsTheLineToKeepTheCaretInView)
{
    HWND owner = Owner();
    HWND edit = Control(owner, "Edit", "", ES_AUTOHSCROLL, 7, 60);
    SetFocus(edit);
    struct Step {
        const char* script;
        int first, from, to;  // the first character shown, the selection
    };
    const Step steps[] = {
        {"type \"ABCDEFGHIJKLMNOPQRST\"", 13, 20, 20},
        {"key HOME", 0, 0, 0},
        {"key END", 13, 20, 20},
        {"key LEFT\nkey LEFT\nkey LEFT", 13, 17, 17},
        {"key LEFT\nkey LEFT\nkey LEFT\nkey LEFT\nkey LEFT", 11, 12, 12},
        {"key END\nkey BACK", 12, 19, 19},
        {"key HOME shift", 0, 0, 19},
        {"key END shift", 12, 19, 19},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Headless::Script(s.script));
        RunScript();
        DWORD from = 0, to = 0;
        SendMessage(edit, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
        EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), s.first) << s.script;
        EXPECT_EQ(int(from), s.from) << s.script;
        EXPECT_EQ(int(to), s.to) << s.script;
    }
    // The field shows its line from the first character in sight: the
    // same picture as a field holding only that part (the caret aside).
    HWND tail = CreateWindowEx(0, "Edit", "MNOPQRS", WS_CHILD | WS_VISIBLE, 10, 50, 60, 24, owner, (HMENU)8,
                               nullptr, nullptr);
    SetFocus(owner);  // neither shows a caret
    Drain();
    int unlike = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            POINT a{x, y}, b{x, y};
            ClientToScreen(edit, &a);
            ClientToScreen(tail, &b);
            unlike += Headless::ScreenIndex(a.x, a.y) != Headless::ScreenIndex(b.x, b.y);
        }
    EXPECT_EQ(unlike, 0);
}

// A double click, pressed as a person does (down, up, down, up, each held
// 100 ms), selects the word under the pointer with the spaces after it; on
// a run of spaces, that run. What is typed next replaces it. The field is
// scrolled first, so the word is found among the characters shown.
TEST_F(Controls, EditDoubleClickSelectsTheWordUnderThePointer)
{
    struct Case {
        int column;  // of the character double-clicked, among those shown
        bool scrolled;
        const char* result;  // after "_" is typed
    };
    const Case cases[] = {
        {1, false, "_return  team"},         // "Kickoff "
        {6, false, "_return  team"},         // the right half of the last 'f' is still the word
        {9, false, "Kickoff _team"},         // "return  "
        {15, false, "Kickoff return_team"},  // the run of two spaces
        {0, true, "Kickoff return  _"},      // "team", shown from its 't'
        {22, false, "Kickoff return  _"},    // right of the text: its last word
    };
    for (const Case& c : cases) {
        Headless::Reset();
        HWND owner = Owner();
        HWND edit = Control(owner, "Edit", "Kickoff return  team", 0, 7, c.scrolled ? 60 : 200);
        if (c.scrolled) {
            SendMessage(edit, EM_SETSEL, 20, 20);
            ASSERT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 13);  // "n  team"
        }
        const int column = c.scrolled ? c.column + 3 : c.column;  // "team" is the 4th shown
        POINT at{2 + 8 * column + (c.column == 6 ? 6 : 3), 12};
        ClientToScreen(edit, &at);
        const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y);
        ASSERT_TRUE(Headless::Script("down " + xy + "\nafter 100 up " + xy + "\nafter 100 down " + xy +
                                     "\nafter 100 up " + xy + "\nafter 100 type \"_\""));
        RunScript();
        char text[32];
        GetWindowText(edit, text, sizeof text);
        EXPECT_STREQ(text, c.result) << "column " << c.column;
    }
}

// Edits that keep their selection without the focus (ES_NOHIDESEL) show
// it quietly: only the one with the focus shows the highlight colour, so a
// screen never shows two highlighted fields.
TEST_F(Controls, OnlyTheFocusedEditShowsItsSelectionHighlighted)
{
    HWND owner = Owner();
    HWND a = CreateWindowEx(0, "Edit", "First", WS_CHILD | WS_VISIBLE | ES_NOHIDESEL, 10, 10, 120, 24, owner,
                            (HMENU)1, nullptr, nullptr);
    HWND b = CreateWindowEx(0, "Edit", "Second", WS_CHILD | WS_VISIBLE | ES_NOHIDESEL, 10, 50, 120, 24, owner,
                            (HMENU)2, nullptr, nullptr);
    for (HWND e : {a, b}) SendMessage(e, EM_SETSEL, 0, -1);
    for (HWND focus : {a, b}) {
        SetFocus(focus);
        Drain();
        for (HWND e : {a, b}) {
            RECT r;
            GetWindowRect(e, &r);
            int highlighted = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) highlighted += Headless::ScreenIndex(x, y) == 4;
            if (e == focus)
                EXPECT_GT(highlighted, 100);
            else
                EXPECT_EQ(highlighted, 0);
        }
    }
}

// ---- Button ----

WNDPROC baseButton = nullptr;
std::vector<std::pair<UINT, WPARAM>> stateCalls;

LRESULT CALLBACK VetoingButton(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == BM_SETSTATE || msg == BM_SETCHECK) {
        stateCalls.emplace_back(msg, w);
        if (GetWindowLong(hwnd, GWL_STYLE) & 0x200) return 0;  // refuses every state change
    }
    if (msg == WM_NCCREATE) SetWindowWord(hwnd, 0, WORD(reinterpret_cast<CREATESTRUCT*>(l)->style & 0xFFF0));
    return CallWindowProc(baseButton, hwnd, msg, w, l);
}

const char* SuperButton()
{
    static bool made = false;
    if (!made) {
        WNDCLASS wc{};
        EXPECT_TRUE(GetClassInfo(nullptr, "Button", &wc));
        EXPECT_EQ(wc.cbWndExtra, 16);
        baseButton = wc.lpfnWndProc;
        wc.lpfnWndProc = VetoingButton;
        wc.cbWndExtra += 24;
        wc.lpszClassName = "VetoingButton";
        made = RegisterClass(&wc) != 0;
    }
    return "VetoingButton";
}

TEST_F(Controls, SuperclassedButtonKeepsItsStateWordConsistent)
{
    HWND owner = Owner();
    HWND b = Control(owner, SuperButton(), "Bitmap", BS_AUTOCHECKBOX | 0x400 | 0x1000, 5);
    const WORD high = WORD((BS_AUTOCHECKBOX | 0x400 | 0x1000) & 0xFFF0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), high);  // creation left the superclass's bits alone
    struct Step {
        UINT msg;
        WPARAM w;
        WORD state;
        LRESULT check;
    };
    const Step steps[] = {{BM_SETSTATE, 1, WORD(high | BST_PUSHED), 0},
                          {BM_SETCHECK, 1, WORD(high | BST_PUSHED | 1), 1},
                          {BM_SETSTATE, 0, WORD(high | 1), 1},
                          {BM_SETCHECK, 0, high, 0}};
    for (const Step& s : steps) {
        SendMessage(b, s.msg, s.w, 0);
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), s.state);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), s.check);
    }
}

TEST_F(Controls, ClickSendsStateChangesThenTheCheckThenTheNotice)
{
    struct Case {
        DWORD style;
        WORD finalCheck;
        std::vector<std::pair<UINT, WPARAM>> calls;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, 0, {{BM_SETSTATE, 1}, {BM_SETSTATE, 0}}},
        {BS_AUTOCHECKBOX, 1, {{BM_SETSTATE, 1}, {BM_SETSTATE, 0}, {BM_SETCHECK, 1}}},
        // Refusing: every change is asked for and none happens, the click still comes.
        {BS_AUTOCHECKBOX | 0x200, 0, {{BM_SETSTATE, 1}, {BM_SETSTATE, 0}, {BM_SETCHECK, 1}}},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        Commands().clear();
        stateCalls.clear();
        HWND owner = Owner();
        HWND b = Control(owner, SuperButton(), "Press", c.style, 5, 100, 30);
        RECT r;
        GetWindowRect(b, &r);
        ASSERT_TRUE(
            Headless::Script("click " + std::to_string(r.left + 5) + " " + std::to_string(r.top + 5)));
        RunScript();
        EXPECT_EQ(stateCalls, c.calls) << std::hex << c.style;
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.finalCheck) << std::hex << c.style;
        EXPECT_EQ(Codes(5), std::vector<int>{BN_CLICKED}) << std::hex << c.style;
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    }
}

TEST_F(Controls, ReleaseOutsideTheButtonIsNoClick)
{
    HWND owner = Owner();
    HWND b = Control(owner, "Button", "Press", BS_PUSHBUTTON, 5, 100, 30);
    RECT r;
    GetWindowRect(b, &r);
    std::string in = std::to_string(r.left + 5) + " " + std::to_string(r.top + 5);
    std::string out = std::to_string(r.right + 40) + " " + std::to_string(r.bottom + 40);
    ASSERT_TRUE(Headless::Script("down " + in + "\nafter 10 move " + out + "\nafter 10 up " + out));
    RunScript();
    EXPECT_TRUE(Codes(5).empty());
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_NE(GetCapture(), b);
}

TEST_F(Controls, AutoRadioUnchecksOnlyItsOwnGroup)
{
    HWND owner = Owner();
    auto radio = [&](int id, DWORD extra, int y) {
        return CreateWindowEx(0, "Button", "r", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | extra, 10, y, 80,
                              16, owner, (HMENU)(UINT_PTR)id, nullptr, nullptr);
    };
    HWND a1 = radio(1, WS_GROUP, 10), a2 = radio(2, 0, 30), b1 = radio(3, WS_GROUP, 50), b2 = radio(4, 0, 70);
    SendMessage(a1, BM_SETCHECK, 1, 0);
    SendMessage(b1, BM_SETCHECK, 1, 0);
    SendMessage(a2, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(a1, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(a2, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(b1, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(b2, BM_GETCHECK, 0, 0), 0);
}

// ---- ListBox ----

TEST_F(Controls, ListBoxItemsRoundTrip)
{
    HWND owner = Owner();
    HWND plain = Control(owner, "ListBox", "", LBS_NOTIFY, 8, 120, 80);
    HWND sorted = Control(owner, "ListBox", "", LBS_SORT, 9, 120, 80);
    for (const char* s : {"Delta", "alpha", "Charlie", "bravo"}) {
        SendMessage(plain, LB_ADDSTRING, 0, (LPARAM)s);
        SendMessage(sorted, LB_ADDSTRING, 0, (LPARAM)s);
    }
    auto text = [](HWND l, int i) {
        char buf[32] = "";
        LRESULT n = SendMessage(l, LB_GETTEXT, WPARAM(i), (LPARAM)buf);
        EXPECT_EQ(n, n == LB_ERR ? LB_ERR : LRESULT(std::strlen(buf)));
        return std::string(n == LB_ERR ? "<err>" : buf);
    };
    EXPECT_EQ(text(plain, 0), "Delta");
    EXPECT_EQ(text(sorted, 0), "alpha");
    EXPECT_EQ(text(sorted, 3), "Delta");
    EXPECT_EQ(text(plain, 4), "<err>");
    EXPECT_EQ(SendMessage(plain, LB_GETTEXTLEN, 2, 0), 7);

    EXPECT_EQ(SendMessage(plain, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(plain, LB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(Commands().empty());  // setting the selection tells nothing
    EXPECT_EQ(SendMessage(plain, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(plain, LB_GETCURSEL, 0, 0), LB_ERR);

    SendMessage(plain, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(plain, LB_INSERTSTRING, 0, (LPARAM) "first"), 0);
    EXPECT_EQ(SendMessage(plain, LB_GETCURSEL, 0, 0), 3);  // the selection stays on its item
    EXPECT_EQ(SendMessage(plain, LB_DELETESTRING, 3, 0), 4);
    EXPECT_EQ(SendMessage(plain, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(plain, LB_DELETESTRING, 99, 0), LB_ERR);

    EXPECT_EQ(SendMessage(sorted, LB_FINDSTRINGEXACT, WPARAM(-1), (LPARAM) "CHARLIE"), 2);
    EXPECT_EQ(SendMessage(sorted, LB_FINDSTRING, WPARAM(-1), (LPARAM) "br"), 1);
    EXPECT_EQ(SendMessage(sorted, LB_FINDSTRING, WPARAM(-1), (LPARAM) "zz"), LB_ERR);
    EXPECT_EQ(SendMessage(sorted, LB_SELECTSTRING, WPARAM(-1), (LPARAM) "d"), 3);
    EXPECT_EQ(SendMessage(sorted, LB_GETCURSEL, 0, 0), 3);
    SendMessage(sorted, LB_SETITEMDATA, 1, 0x5A5A);
    EXPECT_EQ(SendMessage(sorted, LB_GETITEMDATA, 1, 0), 0x5A5A);
    EXPECT_EQ(SendMessage(sorted, LB_GETITEMHEIGHT, 0, 0), 16);
    SendMessage(sorted, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(sorted, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(Controls, ListBoxScrollPositionFollowsItsTopIndex)
{
    HWND owner = Owner();
    HWND list = Control(owner, "ListBox", "", WS_VSCROLL | WS_BORDER, 8, 120, 5 * 16 + 2);  // five rows
    for (int i = 0; i < 20; ++i) SendMessage(list, LB_ADDSTRING, 0, (LPARAM) "item");
    struct Case {
        WPARAM code;
        int top;
    };
    const Case cases[] = {
        {SB_LINEDOWN, 1},  {SB_PAGEDOWN, 6}, {MAKEWPARAM(SB_THUMBTRACK, 12), 12},      {SB_BOTTOM, 15},
        {SB_LINEDOWN, 15}, {SB_LINEUP, 14},  {MAKEWPARAM(SB_THUMBPOSITION, 0xFFFF), 0}};
    for (const Case& c : cases) {
        SendMessage(list, WM_VSCROLL, c.code, 0);
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), c.top) << c.code;
        EXPECT_EQ(GetScrollPos(list, SB_VERT), c.top) << c.code;
    }
    int lo = -1, hi = -1;
    GetScrollRange(list, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 19);
    SendMessage(list, LB_SETCURSEL, 18, 0);  // made visible
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 14);
    RECT item;
    SendMessage(list, LB_GETITEMRECT, 18, (LPARAM)&item);
    EXPECT_EQ(item.top, 4 * 16);
}

// The wheel goes to the focus: a list box scrolls three rows a notch; a
// window that does not scroll hands it to its parent.
TEST_F(Controls, TheWheelScrollsTheFocusedListOrGoesToTheParent)
{
    HWND owner = Owner();
    HWND list = Control(owner, "ListBox", "", WS_VSCROLL | WS_BORDER, 8, 120, 5 * 16 + 2);  // five rows
    for (int i = 0; i < 20; ++i) SendMessage(list, LB_ADDSTRING, 0, (LPARAM) "item");
    HWND inner =
        CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, list, nullptr, nullptr, nullptr);
    struct Case {
        HWND focus;
        const char* script;
        int top;
    };
    const Case cases[] = {
        {list, "wheel -1", 3}, {list, "wheel -2", 9}, {list, "wheel -9", 15},
        {list, "wheel 1", 12}, {inner, "wheel 4", 0},  // through the static to its parent, the list
    };
    for (const Case& c : cases) {
        SetFocus(c.focus);
        ASSERT_TRUE(Headless::Script(c.script));
        RunScript();
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), c.top) << c.script;
        EXPECT_EQ(GetScrollPos(list, SB_VERT), c.top) << c.script;
    }
    std::string error;
    EXPECT_FALSE(Headless::Script("wheel 0", &error));
    EXPECT_FALSE(error.empty());
}

// Without LBS_NOINTEGRALHEIGHT a list is cut down to its whole rows, at
// creation and whenever it is sized, so no row shows in part.
TEST_F(Controls, ListBoxShowsOnlyWholeRows)
{
    HWND owner = Owner();
    struct Case {
        DWORD style;
        int height;   // asked for
        int client;   // client height after creation
        int resized;  // client height after a resize to 100
    };
    const Case cases[] = {
        {0, 90, 80, 96},
        {WS_BORDER, 5 * 16 + 2 + 7, 80, 96},
        {LBS_NOINTEGRALHEIGHT, 90, 90, 100},
        {0, 10, 10, 96},  // less than a row keeps what it has
    };
    for (const Case& c : cases) {
        HWND list = Control(owner, "ListBox", "", c.style, 8, 120, c.height);
        for (int i = 0; i < 20; ++i) SendMessage(list, LB_ADDSTRING, 0, (LPARAM) "item");
        RECT r;
        GetClientRect(list, &r);
        EXPECT_EQ(r.bottom, c.client) << c.style << " " << c.height;
        SetWindowPos(list, nullptr, 0, 0, 120, 100, SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(list, &r);
        EXPECT_EQ(r.bottom, c.resized) << c.style << " " << c.height;
        DestroyWindow(list);
    }
}

// A letter typed into a list picks the next item that starts with it, round
// to the first, and tells the parent; in a dialog the letter is the list's,
// not a button's underlined one.
TEST_F(Controls, ListBoxLettersJumpToTheNextItemStartingWithThem)
{
    HWND dlg = CreateDialogParam(nullptr, "NODEFAULT", Owner(), TestDlgProc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOW);
    HWND list = GetDlgItem(dlg, IDC_LIST);
    for (const char* s :
         {"Arrowmere", "Pellmont College", "Grand Valley", "Korvenda", "Pine Ridge", "Stravelle"})
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)s);
    SetFocus(list);
    struct Step {
        const char* script;
        int sel;
        bool told;
    };
    const Step steps[] = {{"type \"p\"", 1, true},  {"type \"p\"", 4, true}, {"type \"P\"", 1, true},
                          {"type \"z\"", 1, false}, {"type \"g\"", 2, true}, {"type \"a\"", 0, true},
                          {"type \"a\"", 0, false}};
    for (const Step& s : steps) {
        Commands().clear();
        ASSERT_TRUE(Headless::Script(s.script));
        RunScript();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), s.sel) << s.script;
        EXPECT_EQ(Codes(IDC_LIST) == std::vector<int>{LBN_SELCHANGE}, s.told) << s.script;
        EXPECT_TRUE(Codes(IDC_GO).empty()) << s.script;
    }
    EXPECT_EQ(GetFocus(), list);
    DestroyWindow(dlg);
}

TEST_F(Controls, ListBoxClickAndDoubleClickNotify)
{
    HWND owner = Owner();
    HWND list = Control(owner, "ListBox", "", LBS_NOTIFY, 8, 120, 80);
    for (const char* s : {"one", "two", "three"}) SendMessage(list, LB_ADDSTRING, 0, (LPARAM)s);
    RECT r;
    GetWindowRect(list, &r);
    std::string at = std::to_string(r.left + 10) + " " + std::to_string(r.top + 16 + 5);
    ASSERT_TRUE(Headless::Script("click " + at));
    RunScript();
    auto picks = [] {
        std::vector<int> out;
        for (int c : Codes(8))
            if (c == LBN_SELCHANGE || c == LBN_DBLCLK) out.push_back(c);
        return out;
    };
    EXPECT_EQ(picks(), std::vector<int>{LBN_SELCHANGE});
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    Commands().clear();
    ASSERT_TRUE(Headless::Script("after 1000 click " + at + " double"));
    RunScript();
    EXPECT_EQ(picks(), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
}

// ---- ScrollBar ----

struct ScrollNote {
    UINT msg;
    int code;
    int pos;
    HWND bar;
    uint64_t ms;
};

TEST_F(Controls, ScrollBarReportsPressesAndRepeats)
{
    HWND owner = Owner();
    std::vector<ScrollNote> notes;
    DlgAnswers() = [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<INT_PTR> {
        if (m == WM_VSCROLL || m == WM_HSCROLL)
            notes.push_back(
                ScrollNote{m, LOWORD(w), SHORT(HIWORD(w)), (HWND)l, Headless::NowMicros() / 1000});
        return std::nullopt;
    };
    HWND bar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 200, owner,
                              (HMENU)3, nullptr, nullptr);
    SetScrollRange(bar, SB_CTL, -50, 50, FALSE);
    SetScrollPos(bar, SB_CTL, 0, FALSE);
    RECT r;
    GetWindowRect(bar, &r);
    // The down arrow held for 520 ms: one at once, then at 400 ms and every 50 ms.
    std::string arrow = std::to_string(r.left + 8) + " " + std::to_string(r.bottom - 4);
    ASSERT_TRUE(Headless::Script("at 100 down " + arrow + "\nat 620 up " + arrow));
    RunScript();
    std::vector<uint64_t> lineTimes;
    for (auto& n : notes) {
        EXPECT_EQ(n.msg, UINT(WM_VSCROLL));
        EXPECT_EQ(n.bar, bar);
        if (n.code == SB_LINEDOWN) lineTimes.push_back(n.ms);
    }
    EXPECT_EQ(lineTimes, (std::vector<uint64_t>{100, 500, 550, 600}));
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().code, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);  // the owner moves the thumb, not the bar

    // Dragging the thumb to the top reports signed positions.
    notes.clear();
    int thumbY = (r.top + r.bottom) / 2;
    std::string thumb = std::to_string(r.left + 8) + " " + std::to_string(thumbY);
    std::string top = std::to_string(r.left + 8) + " " + std::to_string(r.top);
    ASSERT_TRUE(
        Headless::Script("after 10 down " + thumb + "\nafter 10 move " + top + "\nafter 10 up " + top));
    RunScript();
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(notes[notes.size() - 3].code, SB_THUMBTRACK);
    EXPECT_EQ(notes[notes.size() - 3].pos, -50);
    EXPECT_EQ(notes[notes.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(notes[notes.size() - 2].pos, -50);
    EXPECT_EQ(notes.back().code, SB_ENDSCROLL);
}

// A press on a bar control that is a tab stop gives it the keys, as on
// Win32, so the arrow keys then move that bar; a bar that is no tab stop
// leaves them where they were.
TEST_F(Controls, APressOnATabStopScrollBarGivesItTheKeys)
{
    HWND owner = Owner();
    std::vector<ScrollNote> notes;
    DlgAnswers() = [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<INT_PTR> {
        if (m == WM_HSCROLL) notes.push_back(ScrollNote{m, LOWORD(w), SHORT(HIWORD(w)), (HWND)l, 0});
        return std::nullopt;
    };
    HWND stop = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 10, 10, 200, 16,
                               owner, (HMENU)3, nullptr, nullptr);
    HWND plain = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 40, 200, 16, owner,
                                (HMENU)4, nullptr, nullptr);
    HWND other = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 10, 70, 200,
                                16, owner, (HMENU)5, nullptr, nullptr);
    for (HWND bar : {stop, plain, other}) SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
    for (HWND bar : {stop, plain}) {
        SetFocus(other);
        RECT r;
        GetWindowRect(bar, &r);
        // The track right of the thumb, held 120 ms, then the Right key.
        const std::string at = std::to_string(r.right - 30) + " " + std::to_string(r.top + 8);
        ASSERT_TRUE(Headless::Script("after 10 down " + at + "\nafter 120 up " + at + "\nafter 10 key RIGHT"));
        notes.clear();
        RunScript();
        EXPECT_EQ(GetFocus(), bar == stop ? stop : other);
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.front().bar, bar);
        EXPECT_EQ(notes.front().code, SB_PAGERIGHT);
        bool lined = false;
        for (const ScrollNote& n : notes)
            if (n.code == SB_LINERIGHT) {
                EXPECT_EQ(n.bar, bar == stop ? stop : other);
                lined = true;
            }
        EXPECT_TRUE(lined) << "the Right key";
    }
}

TEST_F(Controls, ScrollBarPositionAndRangeCalls)
{
    HWND owner = Owner();
    HWND bar = Control(owner, "ScrollBar", "", SBS_HORZ, 3, 200, 16);
    SetScrollRange(bar, SB_CTL, 0, 100, TRUE);
    struct Case {
        int set;
        int old;
        int now;
    };
    const Case cases[] = {{40, 0, 40}, {500, 40, 100}, {-3, 100, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, c.set, TRUE), c.old);
        EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), c.now);
    }
    int lo = 0, hi = 0;
    SendMessage(bar, SBM_GETRANGE, (WPARAM)&lo, (LPARAM)&hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    // A window's own bars keep their state whether or not they are shown.
    EXPECT_EQ(SetScrollPos(owner, SB_HORZ, 30, FALSE), 0);
    EXPECT_EQ(GetScrollPos(owner, SB_HORZ), 30);
    EXPECT_EQ(GetScrollPos(nullptr, SB_VERT), 0);
    EXPECT_FALSE(SetScrollRange(owner, 7, 0, 10, FALSE));
}

TEST_F(Controls, WindowBarPressScrollsTheWindowWithNoBarHandle)
{
    HWND owner = Owner();
    HWND list = Control(owner, "ListBox", "", WS_VSCROLL | WS_BORDER, 8, 120, 5 * 16 + 2);
    for (int i = 0; i < 20; ++i) SendMessage(list, LB_ADDSTRING, 0, (LPARAM) "row");
    RECT r;
    GetWindowRect(list, &r);
    std::string arrow = std::to_string(r.right - 8) + " " + std::to_string(r.bottom - 6);
    ASSERT_TRUE(Headless::Script("after 10 down " + arrow + "\nafter 10 up " + arrow));
    RunScript();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);

    // Input queued all at once (a script, or a busy program) reaches the bar
    // before its press takes the capture: the release still ends the drag.
    std::string x = std::to_string(r.right - 9);
    std::string thumb = x + " " + std::to_string(r.top + 1 + 16 + 6);
    std::string lower = x + " " + std::to_string(r.top + 1 + 16 + 36);
    ASSERT_TRUE(Headless::Script("down " + thumb + "\nmove " + lower + "\nup " + lower));
    RunScript();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 5);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), SendMessage(list, LB_GETTOPINDEX, 0, 0));

    // Two quick presses of the arrow, held as a hand holds them: the second,
    // a double click in the frame, scrolls as the first does.
    const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
    ASSERT_TRUE(Headless::Script("after 300 down " + arrow + "\nafter 100 up " + arrow + "\nafter 50 down " +
                                 arrow + "\nafter 100 up " + arrow));
    RunScript();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), top + 2);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), top + 2);
}

// A read-only multi-line edit (the game's advice and history panes) breaks
// its text at line feeds and before a word that would pass its right edge,
// and scrolls by lines within the text, its bar in step.
TEST_F(Controls, MultiLineEditBreaksItsTextIntoLinesAndScrollsThem)
{
    HWND owner = Owner();
    HWND edit = Control(owner, "Edit", "", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, 9, 160, 60);
    HDC dc = GetDC(edit);
    SelectObject(dc, (HFONT)SendMessage(edit, WM_GETFONT, 0, 0));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(edit, dc);
    RECT c;
    GetClientRect(edit, &c);
    const int visible = (c.bottom - 4) / tm.tmHeight;
    ASSERT_GE(visible, 2);

    std::string text = "Quarter: 1\r\nDown: 2\r\n";
    for (int i = 0; i < 12; ++i) text += "word ";  // wider than the edit: wraps
    text += "\r\nlast";
    SetWindowText(edit, text.c_str());
    const int lines = int(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
    EXPECT_GE(lines, 5);  // two lines, the long paragraph on two or more, the last
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &si));
    EXPECT_EQ(si.nMax, lines - 1);
    EXPECT_EQ(int(si.nPage), visible);

    // Lines, pages and the ends, never past the last page.
    SendMessage(edit, EM_LINESCROLL, 0, 1);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    SendMessage(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), std::min(1 + visible, lines - visible));
    SendMessage(edit, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), lines - visible);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), lines - visible);
    SendMessage(edit, EM_LINESCROLL, 0, 100);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), lines - visible);
    SendMessage(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // The first two lines stand one above the other, both drawn.
    UpdateWindow(edit);
    POINT o{2, 2};
    ClientToScreen(edit, &o);
    auto inked = [&](int row) {
        int n = 0;
        for (int y = o.y + row * tm.tmHeight; y < o.y + (row + 1) * tm.tmHeight; ++y)
            for (int x = o.x; x < o.x + 60; ++x)
                n += Headless::ScreenIndex(x, y) != Headless::ScreenIndex(o.x + 150, o.y);
        return n;
    };
    EXPECT_GT(inked(0), 0);
    EXPECT_GT(inked(1), 0);

    // A single-line edit keeps its one line.
    HWND single = Control(owner, "Edit", "a\r\nb", 0, 10);
    EXPECT_EQ(SendMessage(single, EM_GETLINECOUNT, 0, 0), 1);
}

// The multi-line edit draws no caret: while it has the focus (a click in
// the text, or Tab), a dotted frame in its margin shows it, and goes when
// the focus does.
TEST_F(Controls, AMultiLineEditShowsTheFocusInItsMargin)
{
    HWND owner = Owner();
    HWND edit = Control(owner, "Edit", "", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, 9, 160, 60);
    HWND other = Control(owner, "Button", "Other", BS_PUSHBUTTON | WS_TABSTOP, 10, 60, 20);
    SetWindowPos(other, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowText(edit, "The play you should call\r\n...trust me....");
    RECT c;
    GetClientRect(edit, &c);
    POINT o{0, 0};
    ClientToScreen(edit, &o);
    // Pixels of the margin's rows and columns that differ from the text's
    // background.
    auto marked = [&] {
        UpdateWindow(edit);
        const BYTE background = Headless::ScreenIndex(o.x + c.right - 6, o.y + c.bottom - 6);
        int n = 0;
        for (int x = 1; x < c.right - 1; ++x)
            n += (Headless::ScreenIndex(o.x + x, o.y + 1) != background) +
                 (Headless::ScreenIndex(o.x + x, o.y + c.bottom - 2) != background);
        for (int y = 2; y < c.bottom - 2; ++y)
            n += (Headless::ScreenIndex(o.x + 1, o.y + y) != background) +
                 (Headless::ScreenIndex(o.x + c.right - 2, o.y + y) != background);
        return n;
    };
    SetFocus(other);
    EXPECT_EQ(marked(), 0);
    ASSERT_TRUE(Headless::Script("click " + std::to_string(o.x + 40) + " " + std::to_string(o.y + 30)));
    RunScript();
    ASSERT_EQ(GetFocus(), edit);
    EXPECT_GT(marked(), c.right);  // dots along all four sides
    SetFocus(other);
    EXPECT_EQ(marked(), 0);
}

// ---- Static and colours ----

TEST_F(Controls, StaticIsTransparentToTheMouseUnlessItNotifies)
{
    HWND owner = Owner();
    HWND label = Control(owner, "Static", "label", SS_LEFT, 4);
    HWND notify = Control(owner, "Static", "label", SS_NOTIFY, 5);
    RECT r;
    GetWindowRect(label, &r);
    EXPECT_EQ(SendMessage(label, WM_NCHITTEST, 0, MAKELPARAM(r.left + 2, r.top + 2)), HTTRANSPARENT);
    GetWindowRect(notify, &r);
    EXPECT_EQ(SendMessage(notify, WM_NCHITTEST, 0, MAKELPARAM(r.left + 2, r.top + 2)), HTCLIENT);
    SetWindowText(label, "changed");
    char text[16];
    EXPECT_EQ(GetWindowText(label, text, 4), 3);
    EXPECT_STREQ(text, "cha");
}

TEST_F(Controls, EachControlAsksItsParentForColoursWhilePainting)
{
    HWND owner = Owner();
    struct Case {
        const char* cls;
        DWORD style;
        UINT msg;
    };
    const Case cases[] = {
        {"Button", BS_PUSHBUTTON, WM_CTLCOLORBTN},
        {"Button", BS_AUTOCHECKBOX, WM_CTLCOLORSTATIC},
        {"Button", BS_GROUPBOX, WM_CTLCOLORSTATIC},
        {"Static", SS_LEFT, WM_CTLCOLORSTATIC},
        {"Edit", 0, WM_CTLCOLOREDIT},
        {"Edit", ES_READONLY, WM_CTLCOLORSTATIC},
        {"ListBox", 0, WM_CTLCOLORLISTBOX},
        {"ScrollBar", SBS_HORZ, WM_CTLCOLORSCROLLBAR},
    };
    // The parent's green brush (the static entry 250) shows in the control.
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    for (const Case& c : cases) {
        std::vector<UINT> asked;
        DlgAnswers() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<INT_PTR> {
            if (h == owner && m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) {
                asked.push_back(m);
                EXPECT_TRUE(w);
                return (INT_PTR)green;
            }
            return std::nullopt;
        };
        HWND ctl = Control(owner, c.cls, "", c.style, 1, 60, 40);
        UpdateWindow(ctl);
        EXPECT_EQ(asked, std::vector<UINT>{c.msg}) << c.cls << " " << c.style;
        RECT r;
        GetWindowRect(ctl, &r);
        if (c.style != BS_GROUPBOX && std::string(c.cls) != "ScrollBar") {
            EXPECT_EQ(Headless::ScreenIndex(r.right - 3, r.bottom - 3), 250) << c.cls << " " << c.style;
        }
        DestroyWindow(ctl);
        DlgAnswers() = nullptr;
    }
    DeleteObject(green);
}

}  // namespace
