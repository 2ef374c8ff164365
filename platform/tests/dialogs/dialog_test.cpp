#include <cstring>
#include <filesystem>

#include "dialog_test_util.h"
#include "plat/headless_screen.h"

using namespace dlgtest;

namespace {

WNDPROC baseDialogProc = nullptr;
WNDPROC baseButtonProc = nullptr;
std::vector<std::string> created;  // class names in the order their windows were made

LRESULT CALLBACK ClonedDialogProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NCCREATE) created.push_back("TestDialogClass");
    return CallWindowProc(baseDialogProc, hwnd, msg, w, l);
}

LRESULT CALLBACK SuperButtonProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NCCREATE) {
        created.push_back("TestButtonClass");
        // Like the game's bitmap button: a copy of the style's bits 4-15 in
        // the state word, before the base button ever runs.
        auto* cs = reinterpret_cast<CREATESTRUCT*>(l);
        SetWindowWord(hwnd, 0, WORD(cs->style & 0xFFF0));
    }
    return CallWindowProc(baseButtonProc, hwnd, msg, w, l);
}

// Every dialog but the owner ends with the id of the button pressed in it.
void EndDialogsWithTheirButtons(HWND owner)
{
    DlgAnswers() = [owner](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
        if (m == WM_COMMAND && h != owner && HIWORD(w) == BN_CLICKED) {
            EndDialog(h, LOWORD(w));
            return TRUE;
        }
        return std::nullopt;
    };
}

LRESULT CALLBACK NamedProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NCCREATE) {
        char cls[64];
        GetClassName(hwnd, cls, sizeof cls);
        created.push_back(cls);
    }
    return DefWindowProc(hwnd, msg, w, l);
}

void RegisterTestClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, "#32770", &wc));
    EXPECT_EQ(wc.cbWndExtra, DLGWINDOWEXTRA);
    baseDialogProc = wc.lpfnWndProc;
    wc.lpfnWndProc = ClonedDialogProc;
    wc.cbWndExtra += 8;
    wc.lpszClassName = "TestDialogClass";
    ASSERT_NE(RegisterClass(&wc), 0);

    ASSERT_TRUE(GetClassInfo(nullptr, "BUTTON", &wc));
    baseButtonProc = wc.lpfnWndProc;
    wc.lpfnWndProc = SuperButtonProc;
    wc.cbWndExtra += 24;
    wc.lpszClassName = "TestButtonClass";
    ASSERT_NE(RegisterClass(&wc), 0);

    WNDCLASS view{};
    view.lpfnWndProc = NamedProc;
    view.lpszClassName = "TestViewClass";
    ASSERT_NE(RegisterClass(&view), 0);
}

class Dialogs : public DialogTest {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
        RegisterTestClasses();
        created.clear();
    }
};

TEST_F(Dialogs, TemplateClassesResolveAtCreationInTemplateOrder)
{
    // Registered only now, as a library loaded late registers its class.
    WNDCLASS late{};
    late.lpfnWndProc = NamedProc;
    late.lpszClassName = "TestLateClass";
    ASSERT_NE(RegisterClass(&late), 0);

    HWND dlg = CreateDialogParam(nullptr, "CUSTOM", nullptr, TestDlgProc, 0);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(created, (std::vector<std::string>{"TestDialogClass", "TestButtonClass", "TestViewClass",
                                                 "TestLateClass"}));

    HWND go = GetDlgItem(dlg, IDC_GO);
    ASSERT_TRUE(go);
    char text[32];
    GetWindowText(go, text, sizeof text);
    EXPECT_STREQ(text, "Go");
    EXPECT_EQ(GetDlgCtrlID(go), IDC_GO);
    // The template's style, but for the default look that the focus (on
    // the one tab stop) lends it.
    EXPECT_EQ(DWORD(GetWindowLong(go, GWL_STYLE)) & 0xFFFF, DWORD(BS_DEFPUSHBUTTON | 0x400));
    EXPECT_EQ(GetFocus(), go);
    EXPECT_TRUE(GetWindowLong(go, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(GetWindowLong(go, GWL_STYLE) & WS_CHILD);
    // The dialog units: 2 pixels each way with the stock font.
    RECT r;
    GetWindowRect(go, &r);
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    EXPECT_EQ(r.left - origin.x, 20);
    EXPECT_EQ(r.right - r.left, 80);
    EXPECT_EQ(r.bottom - r.top, 28);
    // In tab order, the one tab stop comes first whatever precedes it.
    EXPECT_EQ(GetNextDlgTabItem(dlg, nullptr, FALSE), go);
    EXPECT_FALSE(IsWindowVisible(dlg));  // modeless, shown only with WS_VISIBLE
    DestroyWindow(dlg);
    UnregisterClass("TestLateClass", nullptr);
}

TEST_F(Dialogs, RefusedTemplatesMakeNoWindow)
{
    struct Case {
        const char* name;
        const char* debug;  // what the debug line names
    };
    for (Case c : {Case{"UNKNOWN", "NoSuchClass"}, Case{"BROKEN", "damaged"}, Case{"NOSUCH", "NOSUCH"}}) {
        Headless::ClearDebugText();
        size_t before = 0;
        EnumWindows(
            [](HWND, LPARAM p) {
                ++*reinterpret_cast<size_t*>(p);
                return TRUE;
            },
            (LPARAM)&before);
        EXPECT_EQ(CreateDialogParam(nullptr, c.name, nullptr, TestDlgProc, 0), nullptr) << c.name;
        EXPECT_EQ(DialogBoxParam(nullptr, c.name, nullptr, TestDlgProc, 0), -1) << c.name;
        size_t after = 0;
        EnumWindows(
            [](HWND, LPARAM p) {
                ++*reinterpret_cast<size_t*>(p);
                return TRUE;
            },
            (LPARAM)&after);
        EXPECT_EQ(after, before) << c.name;
        EXPECT_NE(Headless::DebugText().find(c.debug), std::string::npos)
            << c.name << ": " << Headless::DebugText();
    }
}

TEST_F(Dialogs, InitDialogNonzeroFocusesTheFirstTabStopAndGetsTheParameter)
{
    LPARAM seen = 0;
    DlgAnswers() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<INT_PTR> {
        if (m == WM_INITDIALOG) seen = l;
        return std::nullopt;
    };
    HWND dlg = CreateDialogParam(nullptr, "ALLKINDS", nullptr, TestDlgProc, 0x1234);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(seen, 0x1234);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_NAME));
    DestroyWindow(dlg);
}

// The owner's timer opens a modal dialog; the dialog's own timer ends it.
TEST_F(Dialogs, ModalDialogFromATimerReturnsTheEndDialogValue)
{
    HWND owner = Owner();
    INT_PTR result = 0;
    bool ownerDisabledInside = false, postedArrived = false;
    HWND dialog = nullptr;
    DlgAnswers() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
        if (h == owner && m == WM_TIMER && w == 5) {
            KillTimer(owner, 5);
            PostMessage(owner, WM_USER + 7, 0, 0);
            result = DialogBoxParam(nullptr, "MODAL", owner, TestDlgProc, 0);
            PostQuitMessage(0);
            return 0;
        }
        if (h == owner && m == WM_USER + 7) {
            postedArrived = true;
            return 0;
        }
        if (m == WM_INITDIALOG) {
            dialog = h;
            SetTimer(h, 1, 50, nullptr);
        }
        if (h == dialog && m == WM_TIMER) {
            ownerDisabledInside = !IsWindowEnabled(owner);
            EndDialog(h, 42);
            return TRUE;
        }
        return std::nullopt;
    };
    SetTimer(owner, 5, 100, nullptr);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(postedArrived);  // posted messages still reach the owner inside the dialog
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(Dialogs, EnterAndEscapeInAModalDialog)
{
    struct Case {
        const char* key;
        INT_PTR result;
    };
    for (Case c : {Case{"RETURN", 9}, Case{"ESCAPE", IDCANCEL}}) {
        Headless::Reset();
        Commands().clear();
        HWND owner = Owner();
        EndDialogsWithTheirButtons(owner);
        ASSERT_TRUE(Headless::Script(std::string("after 10 key ") + c.key));
        EXPECT_EQ(DialogBoxParam(nullptr, "MODAL", owner, TestDlgProc, 0), c.result) << c.key;
        // The keystroke never became a character in the focused edit.
        for (int code : Codes(IDC_NAME)) EXPECT_NE(code, EN_CHANGE) << c.key;
    }
}

TEST_F(Dialogs, EscapeInAModelessDialogIsItsCancelCommand)
{
    HWND owner = Owner();
    HWND dlg = CreateDialogParam(nullptr, "ALLKINDS", owner, TestDlgProc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOW);
    SetFocus(GetDlgItem(dlg, IDC_CHECK));
    ASSERT_TRUE(Headless::Script("key ESCAPE"));
    RunScript();
    ASSERT_EQ(Codes(IDCANCEL).size(), 1u);
    EXPECT_EQ(Commands().back().id, IDCANCEL);
    EXPECT_EQ(Commands().back().control, GetDlgItem(dlg, IDCANCEL));
    EXPECT_TRUE(IsWindow(dlg));  // the dialog decides what Cancel does
}

TEST_F(Dialogs, TabAndArrowsMoveThroughTheStopsAndTheGroup)
{
    HWND dlg = CreateDialogParam(nullptr, "ALLKINDS", nullptr, TestDlgProc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOW);
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    struct Step {
        UINT vk;
        int expect;
    };
    // Every control with WS_TABSTOP is a stop, in template order, but the
    // group of radio buttons (each with WS_TABSTOP) is one stop, entered at
    // its checked button; arrows go round the group.
    const Step steps[] = {{VK_TAB, IDC_NUMBER},  {VK_TAB, IDC_LIST},    {VK_TAB, IDC_RADIO1},
                          {VK_DOWN, IDC_RADIO2}, {VK_DOWN, IDC_RADIO3}, {VK_DOWN, IDC_RADIO1},
                          {VK_TAB, IDC_CHECK},   {VK_TAB, IDOK},        {VK_TAB, IDCANCEL},
                          {VK_TAB, IDC_NAME},    {VK_TAB, IDC_NUMBER},  {VK_TAB, IDC_LIST},
                          {VK_TAB, IDC_RADIO1},  {VK_DOWN, IDC_RADIO2}, {VK_TAB, IDC_CHECK}};
    for (const Step& s : steps) {
        tab.hwnd = GetFocus();
        tab.wParam = s.vk;
        EXPECT_TRUE(IsDialogMessage(dlg, &tab));
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.expect);
    }
    // Arrows on automatic radio buttons also choose them.
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO2), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO3), BST_UNCHECKED);

    // Either way round, Tab enters the group at the checked button, not at
    // the stop next to where it comes from; a group with none checked at
    // the stop reached.
    struct Entry {
        int start;
        const char* script;
        int checked;  // 0: none
        int focus;
    };
    const Entry entries[] = {{IDC_CHECK, "key TAB shift", IDC_RADIO2, IDC_RADIO2},
                             {IDC_LIST, "key TAB", IDC_RADIO3, IDC_RADIO3},
                             {IDC_RADIO3, "key TAB shift", IDC_RADIO3, IDC_LIST},
                             {IDC_CHECK, "key TAB shift", 0, IDC_RADIO3},
                             {IDC_LIST, "key TAB", 0, IDC_RADIO1}};
    for (const Entry& e : entries) {
        CheckRadioButton(dlg, IDC_RADIO1, IDC_RADIO3, e.checked);
        SetFocus(GetDlgItem(dlg, e.start));
        ASSERT_TRUE(Headless::Script(e.script));
        RunScript();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), e.focus) << e.start << " " << e.script;
    }
}

// A modeless dialog in a plain loop (the shell's screens) has the dialog
// keyboard: Tab and Shift+Tab move the focus, so what is typed next goes to
// the next field; a control's underlined letter works with Alt anywhere and
// alone where the focus takes no characters; Return presses the default.
TEST_F(Dialogs, ModelessDialogKeyboardWithoutIsDialogMessage)
{
    struct Case {
        int start;  // the control with the focus first
        const char* script;
        int focus;         // the control with the focus after
        const char* name;  // the texts of the two fields after
        const char* number;
        int command;  // a button's id the dialog was told of, or 0
        bool checked;
    };
    const Case cases[] = {
        {IDC_NAME, "key TAB\ntype \"7\"", IDC_NUMBER, "", "7", 0, false},
        {IDC_NAME, "key TAB\nkey TAB shift\ntype \"x\"", IDC_NAME, "x", "", 0, false},
        {IDC_NUMBER, "key TAB\nkey TAB", IDC_GO, "", "", 0, false},
        {IDC_NAME, "key S alt", IDC_CHECK, "", "", IDC_CHECK, true},
        {IDC_NAME, "key G alt", IDC_NAME, "", "", IDC_GO, false},
        {IDC_CHECK, "key G", IDC_CHECK, "", "", IDC_GO, false},
        {IDC_CHECK, "key N alt\ntype \"k\"", IDC_NAME, "k", "", 0, false},
        {IDC_NAME, "type \"gs\"", IDC_NAME, "gs", "", 0, false},
        {IDC_NAME, "key RETURN", IDC_NAME, "", "", IDOK, false},
        {IDC_GO, "key RETURN", IDC_GO, "", "", IDC_GO, false},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        Commands().clear();
        HWND dlg = CreateDialogParam(nullptr, "KEYS", Owner(), TestDlgProc, 0);
        ASSERT_TRUE(dlg);
        ShowWindow(dlg, SW_SHOW);
        SetFocus(GetDlgItem(dlg, c.start));
        ASSERT_TRUE(Headless::Script(c.script)) << c.script;
        RunScript();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus) << c.script;
        char text[32];
        GetDlgItemText(dlg, IDC_NAME, text, sizeof text);
        EXPECT_STREQ(text, c.name) << c.script;
        GetDlgItemText(dlg, IDC_NUMBER, text, sizeof text);
        EXPECT_STREQ(text, c.number) << c.script;
        int clicked = 0;
        for (const Command& k : Commands())
            if (k.code == BN_CLICKED && k.id != IDC_NAME && k.id != IDC_NUMBER) clicked = k.id;
        EXPECT_EQ(clicked, c.command) << c.script;
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK) == BST_CHECKED, c.checked) << c.script;
        DestroyWindow(dlg);
    }
}

// The control that shows the default button's look, or 0 when none does.
int DefaultLook(HWND dlg)
{
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(c);
    return 0;
}

// Tab lends the default to the push button it reaches; once the focus
// leaves the buttons, by key or by click, Return is the dialog's own
// default again, or nothing on a screen that has none (the game's screens
// pressed the last button passed over: Cancel, a new schedule).
TEST_F(Dialogs, TheDefaultButtonFollowsTheFocusAndComesBack)
{
    struct Case {
        const char* dialog;
        int start;
        const char* script;
        int focus;    // the control with the focus before Return
        int look;     // the control that looks the default then, 0 none
        int pressed;  // what Return pressed, 0 nothing
    };
    const Case cases[] = {
        {"NODEFAULT", IDC_NAME, "key TAB\nkey TAB\nkey TAB\nkey TAB\n", IDC_NAME, 0, 0},
        {"NODEFAULT", IDC_NAME, "key TAB shift\nkey TAB shift\nkey TAB shift\n", IDC_LIST, 0, 0},
        {"NODEFAULT", IDC_NAME, "key TAB\nkey TAB\nkey TAB\n", IDCANCEL, IDCANCEL, IDCANCEL},
        {"NODEFAULT", IDC_NAME, "key TAB\nkey TAB\nclick control 111 in \"No Default\"\n", IDC_LIST, 0, 0},
        {"KEYS", IDC_NAME, "key TAB\nkey TAB\nkey TAB\nkey TAB\nkey TAB\nkey TAB\n", IDC_NAME, IDOK, IDOK},
        {"KEYS", IDC_NAME, "key TAB\nkey TAB\nkey TAB\n", IDC_GO, IDC_GO, IDC_GO},
        {"KEYS", IDC_CHECK, "key TAB\nclick control 118 in \"Keys\"\n", IDC_NUMBER, IDOK, IDOK},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        Commands().clear();
        HWND dlg = CreateDialogParam(nullptr, c.dialog, Owner(), TestDlgProc, 0);
        ASSERT_TRUE(dlg);
        ShowWindow(dlg, SW_SHOW);
        SetFocus(GetDlgItem(dlg, c.start));
        ASSERT_TRUE(Headless::Script(c.script)) << c.script;
        RunScript();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus) << c.dialog << ": " << c.script;
        EXPECT_EQ(DefaultLook(dlg), c.look) << c.dialog << ": " << c.script;
        Commands().clear();
        ASSERT_TRUE(Headless::Script("key RETURN"));
        RunScript();
        int pressed = 0;
        for (const Command& k : Commands())
            if (k.code == BN_CLICKED) pressed = k.id;
        EXPECT_EQ(pressed, c.pressed) << c.dialog << ": " << c.script;
        DestroyWindow(dlg);
    }

    // What a person sees: the heavy frame of the default moves to Go while
    // Go has the focus and back to OK when the focus is in a field again.
    {
        Headless::Reset();
        HWND dlg = CreateDialogParam(nullptr, "KEYS", Owner(), TestDlgProc, 0);
        ASSERT_TRUE(dlg);
        ShowWindow(dlg, SW_SHOW);
        SetFocus(GetDlgItem(dlg, IDC_NAME));
        auto frame = [&](int id) {
            // The outer frame's left edge, halfway down the button.
            RECT r;
            GetWindowRect(GetDlgItem(dlg, id), &r);
            return std::vector<BYTE>{Headless::ScreenIndex(r.left, (r.top + r.bottom) / 2),
                                     Headless::ScreenIndex(r.left + 1, (r.top + r.bottom) / 2)};
        };
        const auto dir = std::filesystem::temp_directory_path();
        std::vector<std::vector<BYTE>> shown;
        for (const char* step : {"key TAB", "key TAB\nkey TAB", "key TAB\nkey TAB\nkey TAB"}) {
            ASSERT_TRUE(Headless::Script(step));
            RunScript();
            UpdateWindow(dlg);
            Drain();
            const std::string name = "dialogs_default_" + std::to_string(shown.size() / 2) + ".png";
            EXPECT_TRUE(Headless::Screenshot((dir / name).string()));
            shown.push_back(frame(IDC_GO));
            shown.push_back(frame(IDOK));
        }
        // In the number, on Go, in the name.
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
        EXPECT_NE(shown[0], shown[2]);  // Go: plain, then heavy
        EXPECT_NE(shown[1], shown[3]);  // OK: heavy, then plain
        EXPECT_EQ(shown[0], shown[4]);
        EXPECT_EQ(shown[1], shown[5]);
        EXPECT_EQ(shown[1], shown[2]);  // the same heavy frame on either
        DestroyWindow(dlg);
    }

    // A modal dialog without a default takes Return in a field as OK, as
    // IsDialogMessage does, whatever button Tab went over on the way.
    Headless::Reset();
    HWND owner = Owner();
    EndDialogsWithTheirButtons(owner);
    ASSERT_TRUE(Headless::Script("after 10 key TAB\nkey TAB\nkey TAB\nkey TAB\ntype \"log\"\nkey RETURN"));
    EXPECT_EQ(DialogBoxParam(nullptr, "NODEFAULT", owner, TestDlgProc, 0), IDOK);
}

TEST_F(Dialogs, ItemHelpers)
{
    HWND dlg = CreateDialogParam(nullptr, "ALLKINDS", nullptr, TestDlgProc, 0);
    ASSERT_TRUE(dlg);
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    };
    const Case cases[] = {{"42", FALSE, 42, TRUE},
                          {"-17", TRUE, UINT(-17), TRUE},
                          {"-17", FALSE, 0, FALSE},
                          {" 7 ", TRUE, 7, TRUE},
                          {"12x", TRUE, 0, FALSE},
                          {"", TRUE, 0, FALSE},
                          {"4294967295", FALSE, 4294967295u, TRUE},
                          {"4294967296", FALSE, 0, FALSE},
                          {"2147483648", TRUE, 0, FALSE}};
    for (const Case& c : cases) {
        SetDlgItemText(dlg, IDC_NAME, c.text);
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dlg, IDC_NAME, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    SetDlgItemInt(dlg, IDC_NAME, UINT(-5), TRUE);
    char text[16];
    EXPECT_EQ(GetDlgItemText(dlg, IDC_NAME, text, sizeof text), 2u);
    EXPECT_STREQ(text, "-5");
    EXPECT_EQ(GetDlgItemText(dlg, 9999, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");

    CheckRadioButton(dlg, IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO1), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO2), 1u);
    CheckDlgButton(dlg, IDC_CHECK, BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessage(dlg, IDC_CHECK, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessage(dlg, 9999, BM_GETCHECK, 0, 0), 0);

    RECT r{4, 8, 10, 16};
    MapDialogRect(dlg, &r);
    EXPECT_EQ(r.left, 8);
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
}

TEST_F(Dialogs, DialogProcedureAnswersThroughTheResultSlot)
{
    HWND dlg = CreateDialogParam(nullptr, "ALLKINDS", nullptr, TestDlgProc, 0);
    ASSERT_TRUE(dlg);
    HBRUSH mine = (HBRUSH)GetStockObject(BLACK_BRUSH);
    DlgAnswers() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (m == WM_USER + 50) {
            SetWindowLongPtr(h, DWL_MSGRESULT, 777);
            return TRUE;
        }
        if (m == WM_CTLCOLORSTATIC) return (INT_PTR)mine;
        return std::nullopt;
    };
    EXPECT_EQ(SendMessage(dlg, WM_USER + 50, 0, 0), 777);
    EXPECT_EQ((HBRUSH)SendMessage(dlg, WM_CTLCOLORSTATIC, 0, 0), mine);
    // Unhandled: the default dialog handling (WM_CLOSE asks for Cancel).
    SendMessage(dlg, WM_CLOSE, 0, 0);
    Drain();
    EXPECT_EQ(Codes(IDCANCEL), std::vector<int>{BN_CLICKED});
    EXPECT_TRUE(IsWindow(dlg));
}

}  // namespace

namespace {

TEST_F(Dialogs, EveryControlKindDrawsAPlainDialog)
{
    HWND owner = Owner();
    HWND dlg = CreateDialogParam(nullptr, "ALLKINDS", owner, TestDlgProc, 0);
    ASSERT_TRUE(dlg);
    SetDlgItemText(dlg, IDC_NAME, "Vosklund");
    SetDlgItemText(dlg, IDC_NUMBER, "42");
    for (const char* s : {"Exhibition", "Practice", "Season", "Team editor", "Coach editor", "Export"})
        SendDlgItemMessage(dlg, IDC_LIST, LB_ADDSTRING, 0, (LPARAM)s);
    SendDlgItemMessage(dlg, IDC_LIST, LB_SETCURSEL, 2, 0);
    CheckDlgButton(dlg, IDC_CHECK, BST_CHECKED);
    CheckRadioButton(dlg, IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
    SetScrollRange(GetDlgItem(dlg, IDC_BAR), SB_CTL, 0, 10, FALSE);
    SetScrollPos(GetDlgItem(dlg, IDC_BAR), SB_CTL, 3, FALSE);
    ShowWindow(dlg, SW_SHOW);
    UpdateWindow(dlg);
    Drain();
    std::string path = (std::filesystem::temp_directory_path() / "dialogs_every_control.png").string();
    EXPECT_TRUE(Headless::Screenshot(path));

    RECT w, c;
    GetWindowRect(dlg, &w);
    GetClientRect(dlg, &c);
    EXPECT_EQ(c.right, 480);                                      // 240 dialog units
    EXPECT_EQ(Headless::ScreenIndex(w.left + 40, w.top + 5), 4);  // the active caption
    EXPECT_EQ(Headless::ScreenIndex(w.left, w.top), 0);           // the frame's outer line
    POINT inside{2, 2};
    ClientToScreen(dlg, &inside);
    EXPECT_EQ(Headless::ScreenIndex(inside.x, inside.y), 7);  // the face colour
    // The default button is framed in black; the selected list row is highlighted.
    RECT ok;
    GetWindowRect(GetDlgItem(dlg, IDOK), &ok);
    EXPECT_EQ(Headless::ScreenIndex(ok.left + 10, ok.top), 0);
    RECT row;
    SendDlgItemMessage(dlg, IDC_LIST, LB_GETITEMRECT, 2, (LPARAM)&row);
    POINT rowAt{row.right - 2, row.top + 2};
    ClientToScreen(GetDlgItem(dlg, IDC_LIST), &rowAt);
    EXPECT_EQ(Headless::ScreenIndex(rowAt.x, rowAt.y), 4);
}

}  // namespace
