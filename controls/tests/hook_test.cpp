// The non-client capture hook.
#include <vector>

#include "host.h"

namespace {

using ctltest::At;
using ctltest::Codes;
using ctltest::ControlsTest;
using ctltest::RunScript;

// One message as SinkProc saw it, compared field by field by the tests.
struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by SinkProc, which appends, and the fixture, which clears it in Sink and reads it in
// Count.
std::vector<Seen> gHookSeen;

// Records only the non-client mouse messages and CWM_NCNOTIFY; every message, recorded or not,
// still goes to DefWindowProc.
LRESULT CALLBACK SinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if ((msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) || msg == CWM_NCNOTIFY)
        gHookSeen.push_back({hwnd, msg, wParam, lParam});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class Hook : public ControlsTest {
   protected:
    // The class is registered once per process, on the first call; each call clears the record, so
    // windows made later with Make do not wipe what was seen.
    HWND Sink(int x)
    {
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = SinkProc;
            wc.hInstance = GetModuleHandle(nullptr);
            wc.lpszClassName = "HookSink";
            return RegisterClass(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        gHookSeen.clear();
        return Make("HookSink", "", 0, x, 400, 40, 40, 0);
    }
    static int Count(HWND w, UINT msg)
    {
        int n = 0;
        for (const auto& s : gHookSeen) n += s.hwnd == w && s.msg == msg;
        return n;
    }
};

TEST_F(Hook, TheCaptureGetsEveryMouseMessageAsANonClientOne)
{
    HWND sink = Sink(500);
    HWND b = Make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 100, 100, 72, 24, 1047);
    // Setting the same window twice must succeed both times.
    EXPECT_TRUE(CWSetNCCapture(sink));
    EXPECT_TRUE(CWSetNCCapture(sink));  // the same window keeps its one hook
    RunScript("click " + At(110, 110));
    EXPECT_TRUE(Codes(1047).empty());  // swallowed
    ASSERT_EQ(Count(sink, WM_NCLBUTTONDOWN), 1);
    ASSERT_EQ(Count(sink, WM_NCLBUTTONUP), 1);
    for (const auto& s : gHookSeen)
        if (s.msg == WM_NCLBUTTONDOWN) {
            EXPECT_EQ(s.wParam, 0u);  // not over the capture window
            // The host sits at (0, 0), so the scripted screen point and the recorded coordinates
            // are both (110, 110).
            EXPECT_EQ(s.lParam, LPARAM(MAKELONG(110, 110)));
        }
    EXPECT_TRUE(CWReleaseNCCapture());
    EXPECT_FALSE(CWReleaseNCCapture());  // no hook left
    RunScript("click " + At(110, 110));
    // With the capture released, the same click reaches the button as one BN_CLICKED.
    EXPECT_EQ(Codes(1047), std::vector<int>{BN_CLICKED});
    DestroyWindow(b);
}

TEST_F(Hook, AReleaseWhileAComboIsRegisteredKeepsTheHook)
{
    HWND combo = Sink(500);
    // Made with Make, not Sink, so the record is not cleared a second time.
    HWND other = Make("HookSink", "", 0, 550, 400, 40, 40, 0);
    CCHookMouse(combo);
    CWSetNCCapture(other);
    // CCHookMouse(combo) is still in place, so the release returns 0 and the combo keeps hearing
    // the mouse.
    EXPECT_EQ(CWReleaseNCCapture(), 0);
    RunScript("click " + At(50, 50));
    // Still told of every mouse message, with the window it was aimed at.
    std::vector<UINT> told;
    for (const auto& s : gHookSeen) {
        if (s.msg != CWM_NCNOTIFY) continue;
        // Nothing else lies at (50, 50), so every notice names the host as the window the mouse
        // was aimed at.
        EXPECT_EQ(s.lParam, reinterpret_cast<LPARAM>(host_));
        if (HIWORD(s.wParam) != WM_MOUSEMOVE) told.push_back(HIWORD(s.wParam));
    }
    EXPECT_EQ(told, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // Unhooks here; SetUp also unhooks before the next test.
    CCUnhookMouse();
}

TEST_F(Hook, ACaptureWindowThatDiesGivesTheMouseBack)
{
    HWND sink = Sink(500);
    Make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON, 100, 100, 72, 24, 1047);
    ASSERT_TRUE(CWSetNCCapture(sink));
    // The sink dies while it still holds the capture, with no release call.
    DestroyWindow(sink);
    RunScript("click " + At(110, 110));
    EXPECT_EQ(Codes(1047), std::vector<int>{BN_CLICKED});
    // A second click giving a second BN_CLICKED shows the capture stays gone, not just for the
    // first click.
    RunScript("click " + At(110, 110));
    EXPECT_EQ(Codes(1047).size(), 2u);
}

}  // namespace
