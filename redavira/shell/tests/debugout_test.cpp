/*
 * Tests debug tracing and the message boxes against the headless platform, which records debugger
 * text, message boxes and live blocks. The `Traces` fixture builds on `ShellDirTest`, and `Output`
 * writes the `[DEBUG]` setting that picks where traces go: 0 the debugger, 1 a list window, 2 a
 * message box. `MainWindow` makes the window the list window is placed against, and `TearDown`
 * removes the list window, then that window, then the shell directory.
 */
#include "debugout.h"

#include <gtest/gtest.h>

#include <string>

#include "plat/dialogs.h"
#include "shell.h"
#include "shelltest.h"

namespace {

class Traces : public ShellDirTest {
   protected:
    void TearDown() override
    {
        DestroyDebugWindow();
        if (main_) DestroyWindow(main_);
        ShellDirTest::TearDown();
    }
    // The mode is written as the `output` key of the settings file's `[DEBUG]` section.
    void Output(int mode) { UseSettings("[DEBUG]\r\noutput=" + std::to_string(mode) + "\r\n"); }
    HWND MainWindow()
    {
        main_ = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        return main_;
    }
    HWND main_ = nullptr;
};

TEST_F(Traces, GoToTheDebuggerByDefault)
{
    Output(0);
    DebugPrintf("\r\nGame %d", 7);
    EXPECT_EQ(Headless::DebugText(), "\r\nGame 7");
    EXPECT_TRUE(Headless::MessageBoxes().empty());
}

TEST_F(Traces, AreCutTo511Characters)
{
    Output(0);
    // The 700 characters are cut to 511, both in the debugger text and in the kept trace buffer.
    DebugPrintf("%s", std::string(700, 'x').c_str());
    EXPECT_EQ(Headless::DebugText(), std::string(511, 'x'));
    EXPECT_EQ(std::string(GetTraceBuffer()).size(), 511u);
}

TEST_F(Traces, InTheListWindowLineBreaksBecomeBlanks)
{
    Output(1);
    CreateDebugWindow(MainWindow());
    HWND list = GetDebugWindow();
    ASSERT_NE(list, nullptr);
    char caption[64] = {};
    GetWindowText(list, caption, sizeof caption);
    EXPECT_STREQ(caption, "Debug Messages");
    RECT r{};
    GetWindowRect(list, &r);
    // The list window is placed 100 in from the main window's right edge and 120 up from its
    // bottom: 540 and 360 for a 640 × 480 window.
    EXPECT_EQ(r.left, 640 - 100);
    EXPECT_EQ(r.top, 480 - 120);

    DebugPrintf("\r\nGame Ok");
    DebugPrintf("\r\nplay %d\r\n", 3);
    // Each `DebugPrintf` call adds one list entry, whatever line breaks it holds. Each "\r\n"
    // becomes two blanks, at the start or the end alike.
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    char line[64] = {};
    SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "  Game Ok");
    SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "  play 3  ");
    EXPECT_TRUE(Headless::DebugText().empty());
}

TEST_F(Traces, WithoutTheListWindowAreDropped)
{
    Output(1);
    // In mode 1 with no list window, the trace goes nowhere: not to the debugger and not to a box.
    DebugPrintf("\r\nlost");
    EXPECT_TRUE(Headless::DebugText().empty());
    EXPECT_TRUE(Headless::MessageBoxes().empty());
    // No list window either when traces go elsewhere.
    Output(0);
    CreateDebugWindow(MainWindow());
    EXPECT_EQ(GetDebugWindow(), nullptr);
}

TEST_F(Traces, InABoxShowTheFormattedTextAsItStands)
{
    Output(2);
    struct Case {
        const char* format;
        const char* argument;
        int number;
        const char* shown;
    };
    const Case cases[] = {
        {"\r\nframes %d", nullptr, 42, "\r\nframes 42"},
        // Text that looks like a format is shown, never formatted again.
        {"%s", "100%s done %d%n", 0, "100%s done %d%n"},
    };
    for (const Case& c : cases) {
        // The recorder is cleared for each case, so `boxes[0]` is that case's box.
        Headless::Reset();
        if (c.argument)
            DebugPrintf(c.format, c.argument);
        else
            DebugPrintf(c.format, c.number);
        auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Debug");
        EXPECT_EQ(boxes[0].text, c.shown);
        EXPECT_EQ(boxes[0].flags, UINT(MB_TASKMODAL | MB_ICONSTOP | MB_OK));
        EXPECT_EQ(boxes[0].owner, nullptr);
    }
}

TEST_F(Traces, MessagePrintfIsAnOwnerlessStopBox)
{
    // The headless box answers `IDOK`, which `MessagePrintf` passes back.
    EXPECT_EQ(MessagePrintf("YO! -- File Problem!", "Cannot open %s (%d)", "teams.inf", 2), IDOK);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "YO! -- File Problem!");
    EXPECT_EQ(boxes[0].text, "Cannot open teams.inf (2)");
    EXPECT_EQ(boxes[0].flags, UINT(MB_TASKMODAL | MB_ICONSTOP | MB_OK));
    EXPECT_EQ(boxes[0].owner, nullptr);
}

TEST_F(Traces, ApiErrorsShowTheSystemText)
{
    char expected[256] = {};
    // Language 1033 is US English. The expected text is the system's own message for the code.
    FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 1033, expected, sizeof expected,
                  nullptr);
    ASSERT_GT(std::string(expected).size(), 0u);
    size_t blocks = Headless::LiveBlocks().size();
    ShowApiError(ERROR_FILE_NOT_FOUND);
    // A code the system may have no text for still shows a box under the same caption.
    ShowApiError(0xDEAD);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "API Error");
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_EQ(boxes[1].caption, "API Error");
    // The live block count is unchanged, so the two calls leave no block allocated behind them.
    EXPECT_EQ(Headless::LiveBlocks().size(), blocks);
}

}  // namespace
