#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exhibition.h"
#include "panels.h"
#include "plat/crt.h"
#include "plat/headless_screen.h"
#include "quorvex32.h"

namespace {

constexpr UINT kStop = 10050, kRewind = 10051, kReverse = 10052, kPlay = 10053, kFastForward = 10054,
               kSlow = 10055, kPause = 10056;
constexpr BYTE kClockText = 58;  // RGB 200, 200, 200
constexpr BYTE kClockBox = 186;  // RGB 10, 10, 10
constexpr BYTE kLitKey = 161;    // a checked key's symbol

class Vcr : public Exhibition {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Exhibition::SetUp());
        ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
        window = GetControlRoomWindow(CRPART_SLOT0 + 1);
        panel = static_cast<VcrPanel*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->IsVcr()) << "the VCR is the second slot's panel by default";
    }
    // The virtual clock moved on to the next hh:mm:30 of the day.
    static void AdvanceTo(int hour, int minute)
    {
        constexpr long kDay = 86400;
        const long now = long(plat_time(nullptr) % kDay);
        const long target = hour * 3600L + minute * 60L + 30;
        Headless::Advance(uint32_t((target - now + kDay) % kDay) * 1000u);
        Pump();
    }
    void Click(int x, int y) { SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    // Pixels of one index in a rectangle of the panel's client area.
    int Count(BYTE index, const RECT& r)
    {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                POINT p{x, y};
                ClientToScreen(window, &p);
                n += Headless::ScreenIndex(p.x, p.y) == index;
            }
        return n;
    }
    HWND window = nullptr;
    VcrPanel* panel = nullptr;
};

// Unset, the clock blinks 12 : 00 AM every second; a click inside its box
// (edges excluded) sets it to the local time, kept by the minute; another
// click unsets it.
TEST_F(Vcr, TheClockBlinksUntilClickedThenKeepsTheLocalTime)
{
    constexpr RECT box{50, 50, 120, 65};
    EXPECT_FALSE(panel->ClockSet());
    EXPECT_EQ(panel->ClockText(), CString("12 : 00 AM"));
    EXPECT_FALSE(panel->ClockShown()) << "first drawn after a second";
    EXPECT_EQ(Count(kClockText, box), 0);
    EXPECT_GT(Count(kClockBox, box), 500);
    Headless::Advance(1000);
    Pump();
    EXPECT_TRUE(panel->ClockShown());
    EXPECT_GT(Count(kClockText, box), 20);
    Headless::Advance(1000);
    Pump();
    EXPECT_FALSE(panel->ClockShown());

    for (POINT outside : {POINT{50, 55}, POINT{85, 65}, POINT{120, 55}, POINT{85, 50}}) {
        Click(outside.x, outside.y);
        EXPECT_FALSE(panel->ClockSet()) << outside.x << "," << outside.y;
    }
    AdvanceTo(0, 5);
    Click(51, 51);
    ASSERT_TRUE(panel->ClockSet());
    EXPECT_TRUE(panel->ClockShown());
    EXPECT_EQ(panel->ClockText(), CString("12 : 05 AM"));

    struct Case {
        int hour, minute;
        const char* shown;
    };
    const Case cases[] = {{12, 5, "12 : 05 PM"},  {13, 5, "01 : 05 PM"},  {1, 0, "01 : 00 AM"},
                          {11, 59, "11 : 59 AM"}, {23, 59, "11 : 59 PM"}, {0, 5, "12 : 05 AM"}};
    for (const Case& c : cases) {
        AdvanceTo(c.hour, c.minute);
        EXPECT_EQ(panel->ClockText(), CString(c.shown)) << c.hour << ":" << c.minute;
        EXPECT_TRUE(panel->ClockShown()) << "a set clock does not blink";
    }
    // Kept by the minute: a second later the face has not been read again.
    AdvanceTo(7, 30);
    Headless::Advance(31000);
    Pump();
    EXPECT_EQ(panel->ClockText(), CString("07 : 30 AM"));
    Headless::Advance(30000);
    Pump();
    EXPECT_EQ(panel->ClockText(), CString("07 : 31 AM"));
    EXPECT_GT(Count(kClockText, box), 20);

    Click(119, 64);
    EXPECT_FALSE(panel->ClockSet());
    EXPECT_EQ(panel->ClockText(), CString("12 : 00 AM"));
    const bool shown = panel->ClockShown();
    Headless::Advance(1000);
    Pump();
    EXPECT_NE(panel->ClockShown(), shown) << "blinking every second again";
}

// Each key pressed with the mouse: which keys are then down, and what the
// replay is asked (none where the request count stays).
TEST_F(Vcr, KeysHoldTheirStatesAndDriveTheReplay)
{
    const UINT keys[] = {kStop, kRewind, kReverse, kPlay, kFastForward, kSlow, kPause};
    auto press = [&](UINT id) { ClickButton(window, id); };
    auto down = [&] {
        std::string s;
        for (UINT id : keys)
            if (SendMessage(GetDlgItem(window, int(id)), BM_GETCHECK, 0, 0) == BST_CHECKED)
                s += std::to_string(id - kStop);
        return s;
    };
    struct Step {
        UINT key;
        const char* down;         // key indexes 0 stop .. 6 pause
        int action, pause, slow;  // action -1: no request
    };
    const Step steps[] = {
        {kPlay, "3", 3, 0, 0},   {kPause, "36", 3, 1, 0},
        {kSlow, "356", 3, 1, 1}, {kReverse, "256", 2, 1, 1},    // reverse play keeps slow and pause
        {kPause, "25", 2, 0, 1}, {kFastForward, "4", 4, 0, 0},  // winding lets them go
        {kPause, "4", -1, 0, 0},                                // ignored while winding
        {kRewind, "1", 1, 0, 0}, {kSlow, "1", -1, 0, 0},
        {kStop, "", 0, 0, 0},    {kSlow, "5", -1, 0, 0},  // nothing plays: no request
        {kPlay, "35", 3, 0, 1},  {kStop, "5", 0, 0, 0},   // stop releases only the four transport keys
    };
    for (const Step& s : steps) {
        const unsigned before = LastReplayRequest().count;
        press(s.key);
        EXPECT_EQ(down(), s.down) << "after key " << s.key - kStop;
        const ReplayRequest& r = LastReplayRequest();
        if (s.action < 0) {
            EXPECT_EQ(r.count, before) << "key " << s.key - kStop;
            continue;
        }
        EXPECT_EQ(r.count, before + 1) << "key " << s.key - kStop;
        EXPECT_EQ(r.action, s.action) << "key " << s.key - kStop;
        EXPECT_EQ(r.pause, s.pause) << "key " << s.key - kStop;
        EXPECT_EQ(r.slow, s.slow) << "key " << s.key - kStop;
    }

    // A key that is down shows lit; the spin edits' notices are the panel's.
    press(kPlay);
    EXPECT_GT(Count(kLitKey, RECT{66, 1, 88, 21}), 10);
    EXPECT_EQ(Count(kLitKey, RECT{88, 1, 110, 21}), 0);
    const unsigned before = LastReplayRequest().count;
    HWND time = GetDlgItem(window, 10073), frame = GetDlgItem(window, 10074);
    ASSERT_TRUE(time && frame);
    SendMessage(time, CWM_SETVALUE, 40, 0);
    SendMessage(frame, CWM_SETVALUE, 100, 0);
    EXPECT_EQ(LastReplayRequest().count, before);

    SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
    RunFrames(5);
    std::filesystem::create_directories(PICTURE_DIR);
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_vcr.png");
}

}  // namespace

namespace {

// A recorder key clicked twice by a person: the second press follows the
// first click at once (its press already waiting when the first click's
// report comes) or after 60 ms, a double click. Each click is a request,
// and the keys are back at the game view once the second is over: the
// first click's report gives nothing back while the second press is held,
// which would end that press with no click.
TEST_F(Vcr, AKeyClickedTwiceQuicklyAnswersTwiceAndGivesTheKeysBack)
{
    HWND button = GetDlgItem(window, int(kStop));
    RECT r;
    GetWindowRect(button, &r);
    const std::string at = std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
    for (const char* pause : {"", "after 60 "}) {
        SCOPED_TRACE(*pause ? "a double click" : "at once");
        const unsigned before = LastReplayRequest().count;
        ASSERT_TRUE(Headless::Script("down " + at + "\nafter 100 up " + at + "\n" + pause + "down " + at +
                                     "\nafter 100 up " + at + "\nafter 1000 move 10 10"));
        MSG msg;
        for (int guard = 0; guard < 100000 && !Headless::ScriptDone(); ++guard)
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        Pump();
        EXPECT_EQ(LastReplayRequest().count - before, 2u);
        EXPECT_EQ(GetFocus(), GetControlRoomWindow(CRPART_FRAME));
    }
}

}  // namespace
