/*
 * Checks the score and message window classes under the headless platform; the fixture registers
 * the shell classes before each test and unregisters all five after, so every test starts with a
 * fresh registration.
 */
#include "scorewnd.h"

#include <gtest/gtest.h>

#include <string>

#include "plat/headless.h"
#include "shell.h"

namespace {

class ScoreClasses : public ::testing::Test {
   protected:
    void SetUp() override { ASSERT_EQ(RegisterShellClasses(GetModuleHandle(nullptr)), 1); }
    void TearDown() override
    {
        Headless::Reset();
        // All five classes go, so the next SetUp can register them again.
        for (const char* name :
             {"MAIN_WNDCLASS", "GAME_WNDCLASS", "SCORE_WNDCLASS", "SCOREBOARD_CLASS", "MESSAGE_WNDCLASS"})
            UnregisterClass(name, GetModuleHandle(nullptr));
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        // Each search restarts one past the last hit, so overlapping hits count: "aa" in "aaa"
        // gives 2.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

// A score window answers its own position changes, so moving it sends it
// neither WM_SIZE nor WM_MOVE, and each move leaves one trace.
TEST_F(ScoreClasses, EachMoveOfAScoreWindowTracesOnceAndSendsNoSizeOrMove)
{
    HWND parent = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND score = CreateWindowEx(0, "SCORE_WNDCLASS", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 40, parent,
                                nullptr, GetModuleHandle(nullptr), nullptr);
    ASSERT_TRUE(score);
    // Cleared after creation, so only traces from the two moves below are counted.
    Headless::ClearDebugText();
    Headless::TraceMessages(score);
    MoveWindow(score, 10, 20, 300, 40, TRUE);
    MoveWindow(score, 10, 60, 320, 40, TRUE);
    // Two moves, so exactly two traces are expected.
    EXPECT_EQ(Count(Headless::DebugText(), "\r\nScore Draw"), 2u);
    for (const auto& m : Headless::TracedMessages()) {
        EXPECT_NE(m.message, UINT(WM_SIZE));
        EXPECT_NE(m.message, UINT(WM_MOVE));
    }
}

TEST_F(ScoreClasses, MessageWindowIsMadeHiddenAndOwnedByTheMainWindow)
{
    HWND main = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    SetMainWindow(main);
    ASSERT_EQ(CreateMessageWindow(), 1);
    HWND message = GetShellMessageWindow();
    ASSERT_TRUE(IsWindow(message));
    EXPECT_FALSE(IsWindowVisible(message));
    EXPECT_EQ(GetWindow(message, GW_OWNER), main);
    RECT rc;
    GetWindowRect(message, &rc);
    EXPECT_EQ(rc.right - rc.left, 200);
    EXPECT_EQ(rc.bottom - rc.top, 180);
    // Cleared so later tests do not see this test's window as the main one.
    SetMainWindow(nullptr);
}

}  // namespace
