// CC20SpinEdit: creation text, steps, typing and its change notices.
#include <algorithm>
#include <string>

#include "host.h"

namespace {

using ctltest::At;
using ctltest::Codes;
using ctltest::ControlsTest;
using ctltest::Notes;
using ctltest::RunFor;
using ctltest::RunScript;

class Spin : public ControlsTest {
   protected:
    HWND MakeSpin(const char* text, DWORD style = 0)
    {
        HWND s = Make("CC20SpinEdit", text, style, 100, 100, 60, 30, 50);
        RunFor(300);  // the first showing's own change notice
        Notes().clear();
        return s;
    }
    static std::string Shown(HWND spin)
    {
        char text[32];
        GetWindowText(GetDlgItem(spin, 100), text, sizeof text);
        return text;
    }
};

TEST_F(Spin, UpArrowStepsAndOneChangeFollows150msLater)
{
    HWND s = MakeSpin("1:100:10:1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Shown(s), "10");
    EXPECT_EQ(SendMessage(s, CWM_GETRANGE, 0, 0), 0x00640001);
    RECT r;
    GetWindowRect(s, &r);
    EXPECT_EQ(r.bottom - r.top, 22);  // two half-size arrows high
    uint32_t clicked = ctltest::NowMs();
    RunScript("click " + At(r.right - 5, r.top + 5));
    EXPECT_EQ(Shown(s), "11");
    RunFor(400);
    ASSERT_EQ(Codes(50), std::vector<int>{CWN_CHANGE});
    EXPECT_NEAR(double(Notes().back().ms - clicked), 150.0, 3.0);
    EXPECT_EQ(Notes().back().lParam, reinterpret_cast<LPARAM>(s));
}

TEST_F(Spin, CreationTexts)
{
    struct {
        const char* text;
        LRESULT range, value;
        const char* shown;
    } const cases[] = {
        {"1:100:10:1", 0x00640001, 10, "10"},
        {"1:20:1", 0x00140001, 1, "1"},
        {"5:5", 0x00640000, 0, "0"},
        {"", 0x00640000, 0, "0"},
        {" 0 , 255 ,128", 0x00FF0000, 128, "128"},
    };
    for (const auto& c : cases) {
        HWND s = MakeSpin(c.text);
        EXPECT_EQ(SendMessage(s, CWM_GETRANGE, 0, 0), c.range) << c.text;
        EXPECT_EQ(SendMessage(s, CWM_GETVALUE, 0, 0), c.value) << c.text;
        EXPECT_EQ(Shown(s), c.shown) << c.text;
        DestroyWindow(s);
    }
}

TEST_F(Spin, StepsStopAtTheEnds)
{
    HWND s = MakeSpin("0:100:98:1");
    RECT r;
    GetWindowRect(s, &r);
    RunScript("down " + At(r.right - 5, r.top + 5) + "\nafter 400 up " + At(r.right - 5, r.top + 5));
    EXPECT_EQ(SendMessage(s, CWM_GETVALUE, 0, 0), 100);
    SendMessage(s, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(Shown(s), "90");
    SendMessage(s, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Shown(s), "0");
}

TEST_F(Spin, TypedTextIsParsedAndClamped)
{
    struct {
        const char* create;
        const char* typed;
        const char* shown;
        LRESULT value;
    } const cases[] = {
        {"0:100:50:1", "-5", "100", 100},  // wraps to 65531, then clamps
        {"0:100:50:1", "42", "42", 42},
    };
    for (const auto& c : cases) {
        HWND s = MakeSpin(c.create);
        HWND edit = GetDlgItem(s, 100);
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, -1);
        RunScript(std::string("type \"") + c.typed + "\"");
        SetFocus(host_);  // the field shows what it took once it is left
        EXPECT_EQ(Shown(s), c.shown) << c.typed;
        EXPECT_EQ(SendMessage(s, CWM_GETVALUE, 0, 0), c.value) << c.typed;
        DestroyWindow(s);
    }
    // Eight digits times the range pass 32 bits on the way.
    HWND s = MakeSpin("0:100:50:1");
    SetWindowText(GetDlgItem(s, 100), "99999999");
    EXPECT_EQ(Shown(s), "100");
    EXPECT_EQ(SendMessage(s, CWM_GETVALUE, 0, 0), 100);
}

// A person clicks into the field and types: the click selects the number,
// so what is typed replaces it; the value follows every number typed, held
// to the range, while the text stays as typed until the field is left; an
// empty field stands for the value the field showed before the typing.
// Home and End move the caret.
TEST_F(Spin, APersonTypesAValueAndGetsIt)
{
    struct {
        const char* create;
        const char* keys;   // script lines after the click
        const char* typed;  // the text while the field has the focus
        LRESULT typing;     // the value meanwhile
        const char* left;   // the text once the field is left
    } const cases[] = {
        {"1:15:3:1", "type \"12\"", "12", 12, "12"},
        {"10:20:12:1", "type \"15\"", "15", 15, "15"},  // "1" alone is below the range
        {"1:15:3:1", "key BACK", "", 3, "3"},            // empty: the old value stays
        {"1:15:12:1", "key END\nkey BACK\nkey BACK", "", 12, "12"},
        {"1:15:3:1", "key END\nkey BACK\ntype \"7\"", "7", 7, "7"},
        {"1:15:3:1", "key HOME\ntype \"1\"", "13", 13, "13"},
        {"1:15:3:1", "type \"99\"", "99", 15, "15"},
        {"1:15:3:1", "type \"-\"", "-", 3, "3"},
    };
    for (const auto& c : cases) {
        HWND s = MakeSpin(c.create);
        HWND edit = GetDlgItem(s, 100);
        RECT r;
        GetWindowRect(edit, &r);
        Headless::Advance(1000);  // a click of its own, not the second of a double click
        RunScript("click " + At(r.left + 4, (r.top + r.bottom) / 2) + "\n" + c.keys);
        EXPECT_EQ(GetFocus(), edit) << c.keys;
        EXPECT_EQ(Shown(s), c.typed) << c.create << " " << c.keys;
        EXPECT_EQ(SendMessage(s, CWM_GETVALUE, 0, 0), c.typing) << c.create << " " << c.keys;
        RunFor(300);
        SetFocus(host_);
        EXPECT_EQ(Shown(s), c.left) << c.create << " " << c.keys;
        EXPECT_EQ(SendMessage(s, CWM_GETVALUE, 0, 0), c.typing) << c.create << " " << c.keys;
        DestroyWindow(s);
    }
}

// Leaving a field that already shows its value tells the parent nothing.
TEST_F(Spin, LeavingAnUnchangedFieldSendsNoChange)
{
    HWND s = MakeSpin("1:15:3:1");
    RECT r;
    GetWindowRect(GetDlgItem(s, 100), &r);
    RunScript("click " + At(r.left + 4, (r.top + r.bottom) / 2));
    SetFocus(host_);
    RunFor(300);
    EXPECT_TRUE(Codes(50).empty());
    EXPECT_EQ(Shown(s), "3");
}

TEST_F(Spin, LettersAreRefusedWithABeep)
{
    HWND s = MakeSpin("0:100:50:1");
    HWND edit = GetDlgItem(s, 100);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 2, 2);
    RunScript("type \"xa\"");
    EXPECT_EQ(Shown(s), "50");
    EXPECT_EQ(Headless::Beeps().size(), 2u);
}

TEST_F(Spin, FormattedValuesAreAskedOfTheParentAndCannotBeTyped)
{
    HWND s = MakeSpin("0:10:3:1", CCSES_FORMAT);
    EXPECT_EQ(Shown(s), "#3");
    SendMessage(s, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(Shown(s), "#4");
    EXPECT_EQ(SendMessage(s, CWM_GETVALUE, 0, 0), 4);
    HWND edit = GetDlgItem(s, 100);
    EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY);
    SetWindowText(edit, "9");  // no parse: the value stays
    EXPECT_EQ(SendMessage(s, CWM_GETVALUE, 0, 0), 4);
    RunFor(300);
    auto codes = Codes(50);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CWN_CHANGE), 0);
}

// A parent as the game's dialogs are: it gives its fields a colour of
// their own (WM_CTLCOLOREDIT) and leaves every other colour message, a
// read-only edit's WM_CTLCOLORSTATIC among them, to the system's grey.
LRESULT CALLBACK FieldsOnlyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC && msg != WM_CTLCOLOREDIT)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    return ctltest::HostProc(hwnd, msg, wParam, lParam);
}

// A formatted spin's field (read-only, so nothing is typed into it) looks
// like every other spin's field, in the parent's field colours, not like a
// grey label that reads as a highlighted selection (the player editor's
// Height). Its selection, made when it takes the focus, shows only while
// it has the focus.
TEST_F(Spin, AFormattedFieldIsDrawnAsAFieldAndHidesItsSelectionWithoutTheFocus)
{
    HWND dialog = ctltest::ParentOfItsOwn(host_, "CtlFieldsOnly", FieldsOnlyProc, 0, 0, 400, 200);
    ASSERT_NE(dialog, nullptr);
    auto spin = [&](const char* text, DWORD style, int y, int id) {
        return CreateWindowEx(0, "CC20SpinEdit", text, WS_CHILD | WS_VISIBLE | style, 100, y, 60, 30, dialog,
                              reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandle(nullptr), nullptr);
    };
    HWND formatted = spin("66:84:76:1", CCSES_FORMAT, 20, 51), plain = spin("150:350:225:5", 0, 60, 52);
    SetFocus(dialog);
    UpdateWindow(dialog);
    ctltest::Drain();
    // The field's pixels, the screen's indices.
    auto look = [](HWND spinEdit) {
        HWND field = GetDlgItem(spinEdit, 100);
        UpdateWindow(field);
        ctltest::Drain();
        RECT r;
        GetWindowRect(field, &r);
        std::vector<BYTE> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(Headless::ScreenIndex(x, y));
        return out;
    };
    auto count = [](const std::vector<BYTE>& v, BYTE i) { return int(std::count(v.begin(), v.end(), i)); };
    const std::vector<BYTE> unfocused = look(formatted), other = look(plain);
    const BYTE grey = BYTE(GetNearestPaletteIndex(ctltest::MasterPal(), RGB(192, 192, 192)));
    EXPECT_EQ(count(unfocused, grey), 0);
    // Mostly the field colour, as the plain spin's field is.
    EXPECT_GT(count(unfocused, ctltest::kField), int(unfocused.size()) / 2);
    EXPECT_GT(count(other, ctltest::kField), int(other.size()) / 2);

    SetFocus(GetDlgItem(formatted, 100));
    const std::vector<BYTE> focused = look(formatted);
    EXPECT_NE(focused, unfocused);  // its text shown selected
    SetFocus(dialog);
    EXPECT_EQ(look(formatted), unfocused);
}

TEST_F(Spin, RangeAndValueMessages)
{
    HWND s = MakeSpin("0:100:50:1");
    EXPECT_EQ(SendMessage(s, CWM_SETRANGE, WPARAM(-1), MAKELONG(10, 10)), 11);
    EXPECT_EQ(SendMessage(s, CWM_GETRANGE, 0, 0), MAKELONG(10, 11));
    EXPECT_EQ(Shown(s), "11");
    ctltest::Drain();
    EXPECT_EQ(Codes(50).front(), CWN_CHANGE);  // posted for the clamp
    Notes().clear();
    RunFor(300);
    Notes().clear();
    EXPECT_EQ(SendMessage(s, CWM_SETVALUE, 500, 0), 11);
    uint32_t set = ctltest::NowMs();
    RunFor(300);
    ASSERT_EQ(Codes(50), std::vector<int>{CWN_CHANGE});
    EXPECT_NEAR(double(Notes().back().ms - set), 150.0, 3.0);
}

}  // namespace
