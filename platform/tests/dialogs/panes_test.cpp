// A window of panes, as a program's frame holding panels of controls: the
// dialog keyboard of IsDialogMessage on the frame walks into the children
// marked WS_EX_CONTROLPARENT, and a pane answers for its own default.
#include <string>
#include <utility>
#include <vector>

#include "dialog_test_util.h"

namespace {

using dlgtest::Commands;
using dlgtest::DialogTest;
using dlgtest::DlgAnswers;
using dlgtest::OwnerClass;

class Panes : public DialogTest {
   protected:
    HWND Pane(HWND frame, DWORD exStyle, DWORD style, int id, int x)
    {
        return CreateWindowEx(exStyle, OwnerClass(), "", WS_CHILD | style, x, 0, 200, 200, frame,
                              (HMENU)(UINT_PTR)id, nullptr, nullptr);
    }
    // Keys from a script, through a loop that offers every message to the
    // frame's dialog keyboard first, as a program's loop does.
    static void Keys(HWND frame, const std::string& script)
    {
        ASSERT_TRUE(Headless::Script(script));
        MSG m;
        for (int guard = 0;
             guard < 100000 && (!Headless::ScriptDone() || PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
             ++guard) {
            if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) continue;
            if (IsDialogMessage(frame, &m)) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    static HWND Add(HWND parent, const char* cls, DWORD style, int id)
    {
        return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 80, 24, parent,
                              (HMENU)(UINT_PTR)id, nullptr, nullptr);
    }
};

TEST_F(Panes, TabGoesThroughThePanesControlsAndReturnPressesThePanesDefault)
{
    HWND frame = Owner();
    HWND first = Pane(frame, WS_EX_CONTROLPARENT, WS_VISIBLE, 1, 0);
    Add(first, "Edit", WS_TABSTOP, 11);
    Add(first, "Static", 0, 12);
    Add(first, "Button", BS_PUSHBUTTON | WS_TABSTOP, 13);
    // A pane without the mark is one window, not a pane of stops; a hidden
    // pane's controls are no stops either.
    HWND closed = Pane(frame, 0, WS_VISIBLE, 2, 200);
    Add(closed, "Button", BS_PUSHBUTTON | WS_TABSTOP, 21);
    HWND hidden = Pane(frame, WS_EX_CONTROLPARENT, 0, 3, 200);
    Add(hidden, "Button", BS_PUSHBUTTON | WS_TABSTOP, 31);
    HWND second = Pane(frame, WS_EX_CONTROLPARENT, WS_VISIBLE, 4, 400);
    Add(second, "Button", BS_PUSHBUTTON | WS_TABSTOP, 41);
    Add(second, "Button", BS_PUSHBUTTON, 42);
    EnableWindow(Add(second, "Button", BS_PUSHBUTTON | WS_TABSTOP, 43), FALSE);
    Add(frame, "Button", BS_PUSHBUTTON | WS_TABSTOP, 51);

    HWND start = GetNextDlgTabItem(frame, nullptr, FALSE);
    ASSERT_TRUE(start);
    EXPECT_EQ(GetDlgCtrlID(start), 11);
    SetFocus(start);
    const struct {
        const char* key;
        int id;
    } steps[] = {{"key TAB", 13},       {"key TAB", 41},       {"key TAB", 51},      {"key TAB", 11},
                 {"key TAB shift", 51}, {"key TAB shift", 41}, {"key TAB shift", 13}};
    for (const auto& s : steps) {
        Keys(frame, s.key);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.id) << s.key;
    }

    // Return in the first pane's field presses that pane's default, told to
    // the pane; on a focused button, that button, told to its pane.
    std::vector<std::pair<HWND, int>> pressed;
    DlgAnswers() = [&](HWND hwnd, UINT msg, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
        if (msg == DM_GETDEFID && hwnd == first) return MAKELONG(13, DC_HASDEFID);
        if (msg == WM_COMMAND && HIWORD(w) == BN_CLICKED) pressed.push_back({hwnd, LOWORD(w)});
        return std::nullopt;
    };
    for (HWND at : {GetDlgItem(first, 11), GetDlgItem(second, 41)}) {
        SetFocus(at);
        Keys(frame, "key RETURN");
    }
    EXPECT_EQ(pressed, (std::vector<std::pair<HWND, int>>{{first, 13}, {second, 41}}));
    DestroyWindow(frame);
}

}  // namespace
