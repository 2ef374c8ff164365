// Run under a display (xvfb-run): with PLATFORM_PRESENT_LOG the window
// writes one line each time the message loop goes to wait with something
// newly drawn, so a start-up benchmark finds its first screen and its last
// one shown whole. A wait with nothing new drawn writes nothing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/platform.h"
#include "plat/user.h"

namespace {

// The first screen's paint sets timer 1, which draws the second screen;
// timer 2 only waits on, timer 3 ends. Each timer is set after the drawing
// before it, so the loop waits between them however slow the machine.
constexpr UINT kGapMs = 400;
int gScreen = 0;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r{10, 10, 200, 120};
            HBRUSH b = CreateSolidBrush(gScreen == 0 ? RGB(0, 0, 255) : RGB(255, 0, 0));
            FillRect(dc, &r, b);
            DeleteObject(b);
            EndPaint(hwnd, &ps);
            SetTimer(hwnd, gScreen == 0 ? 1 : 2, kGapMs, nullptr);
            return 0;
        }
        case WM_TIMER:
            KillTimer(hwnd, wp);
            if (wp == 1) {
                gScreen = 1;
                InvalidateRect(hwnd, nullptr, TRUE);
            } else if (wp == 2) {
                SetTimer(hwnd, 3, kGapMs, nullptr);
            } else {
                PostQuitMessage(0);
            }
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wp, lp);
    }
}

}  // namespace

int main()
{
    char path[] = "/tmp/present_log_check_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return 1;
    close(fd);
    setenv("PLATFORM_PRESENT_LOG", path, 1);
    PlatInit();
    if (PlatIsHeadless()) {
        std::fprintf(stderr, "present_log_check: no display, nothing to check\n");
        std::remove(path);
        return 77;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "PresentLogCheck";
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "PresentLogCheck", "Check", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 320, 240,
                            nullptr, nullptr, nullptr, nullptr);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
    DestroyWindow(w);

    std::vector<long long> idle;
    int other = 0;
    if (FILE* f = std::fopen(path, "r")) {
        char name[64];
        long long us = 0;
        while (std::fscanf(f, "%63s %lld", name, &us) == 2) {
            if (std::strcmp(name, "idle_frame_us") == 0)
                idle.push_back(us);
            else
                ++other;
        }
        std::fclose(f);
    }
    std::remove(path);
    // The window drew through no off-screen canvas: no line of that kind.
    bool ok = idle.size() == 2 && idle[1] > idle[0] && other == 0;
    std::printf("present_log_check: %zu frames shown at a wait, %d other lines\n", idle.size(), other);
    return ok ? 0 : 1;
}
