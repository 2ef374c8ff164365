// The context menu asked for from the keyboard, as a desktop window gets it
// (0x5D is the menu key, VK_APPS).
#include <string>
#include <tuple>
#include <vector>

#include "user_test_util.h"

namespace {

using usertest::Answers;
using usertest::UserTest;

class ContextMenuKeys : public UserTest {};

// Shift+F10 and the menu key send the focused window WM_CONTEXTMENU with
// itself and the point (-1, -1); a child that does not answer it hands it to
// its parent, so the pane round a focused button shows its menu. Plain F10
// and the menu key's neighbours ask for nothing.
TEST_F(ContextMenuKeys, ShiftF10AndTheMenuKeyAskTheFocusedWindowThenItsParents)
{
    HWND top = Top();
    HWND pane = Child(top, 1, 10, 10, 150, 100);
    HWND button = Child(pane, 2, 10, 10, 50, 20);
    std::vector<std::tuple<HWND, HWND, LPARAM>> asked;  // window asked, wParam, lParam
    HWND answering = nullptr;
    Answers() = [&](HWND hwnd, UINT msg, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (msg != WM_CONTEXTMENU) return std::nullopt;
        asked.emplace_back(hwnd, reinterpret_cast<HWND>(w), l);
        if (hwnd == answering) return 0;
        return std::nullopt;
    };
    const struct {
        const char* key;
        HWND answering;
        size_t asked;  // windows asked in turn, from the button up
    } cases[] = {{"key F10 shift", pane, 2},
                 {"key 0x5D", nullptr, 3},
                 {"key F10", nullptr, 0},
                 {"key F9 shift", pane, 0}};
    for (const auto& c : cases) {
        SetFocus(button);
        asked.clear();
        answering = c.answering;
        ASSERT_TRUE(Headless::Script(c.key));
        for (int guard = 0; guard < 1000 && !Headless::ScriptDone(); ++guard) Drain();
        Drain();
        ASSERT_EQ(asked.size(), c.asked) << c.key;
        const HWND chain[] = {button, pane, top};
        for (size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(std::get<0>(asked[i]), chain[i]) << c.key;
            EXPECT_EQ(std::get<1>(asked[i]), button) << c.key;
            EXPECT_EQ(std::get<2>(asked[i]), MAKELPARAM(-1, -1)) << c.key;
        }
    }
    DestroyWindow(top);
}

}  // namespace
