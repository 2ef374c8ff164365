// Run under a display (xvfb-run): when the window shows what was drawn.
// A frame drawn in one go between two waits is shown once, at its wait,
// however long the loop was idle before it; drawing that goes on without a
// wait is still shown once it has waited 15 ms to be seen.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "plat/gdi.h"
#include "plat/platform.h"
#include "plat/user.h"

namespace {

int (*gPictures)() = nullptr;

void Fill(HWND w, COLORREF colour)
{
    HDC dc = GetDC(w);
    RECT r{10, 10, 200, 120};
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
}

// The message loop goes to wait, briefly.
void Wait()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
}

bool Expect(const char* what, int shown, int want)
{
    std::printf("present_pace_check: %s: %d pictures shown, %d expected\n", what, shown, want);
    return shown == want;
}

}  // namespace

int main()
{
    PlatInit();
    if (PlatIsHeadless()) {
        std::fprintf(stderr, "present_pace_check: no display, nothing to check\n");
        return 77;
    }
    gPictures = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "PlatSdlPictures"));
    if (!gPictures) return 1;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PresentPaceCheck";
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "PresentPaceCheck", "Check", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 320, 240,
                            nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(w);
    Wait();
    bool ok = true;
    // A frame of two drawings after an idle stretch: none shown until the wait.
    const int before = gPictures();
    usleep(40000);
    Fill(w, RGB(0, 0, 255));
    ok &= Expect("after a frame's first drawing", gPictures(), before);
    Fill(w, RGB(255, 255, 0));
    Wait();
    ok &= Expect("after the frame's wait", gPictures(), before + 1);
    // Drawing that goes on without a wait is shown 15 ms after it began.
    Fill(w, RGB(255, 0, 0));
    usleep(20000);
    Fill(w, RGB(0, 255, 0));
    ok &= Expect("drawing on for 20 ms without a wait", gPictures(), before + 2);
    Wait();
    ok &= Expect("a wait with nothing new drawn", gPictures(), before + 2);
    DestroyWindow(w);
    return ok ? 0 : 1;
}
