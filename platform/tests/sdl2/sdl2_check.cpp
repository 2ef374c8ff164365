// Run under a display (xvfb-run): the window shows, pixel for pixel, the
// screen's indices through the hardware palette, as the headless screenshot
// does.
#include <dlfcn.h>

#include <cstdio>
#include <vector>

#include "plat/gdi.h"
#include "plat/headless_screen.h"
#include "plat/platform.h"
#include "plat/user.h"

namespace {

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r{10, 10, 200, 120};
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &r, b);
        DeleteObject(b);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 0));
        TextOut(dc, 20, 40, "Vosklund!", 9);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

int main()
{
    PlatInit();
    if (PlatIsHeadless()) {
        std::fprintf(stderr, "sdl2_check: no display, nothing to check\n");
        return 77;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "CheckWindow";
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "CheckWindow", "Check", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 320, 240, nullptr,
                            nullptr, nullptr, nullptr);
    UpdateWindow(w);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);

    auto readBack = reinterpret_cast<int (*)(uint32_t*)>(dlsym(RTLD_DEFAULT, "PlatSdlReadBack"));
    std::vector<uint32_t> shown(640 * 480);
    if (!readBack || !readBack(shown.data())) {
        std::fprintf(stderr, "sdl2_check: cannot read the window back\n");
        return 1;
    }
    auto indices = Headless::ScreenIndices();
    auto palette = Headless::HardwarePalette();
    int wrong = 0, drawn = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        const PALETTEENTRY& e = palette[indices[i]];
        uint32_t want = 0xFF000000u | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
        wrong += (shown[i] | 0xFF000000u) != want;
        drawn += indices[i] != 0;
    }
    std::printf("sdl2_check: %d pixels drawn, %d differ\n", drawn, wrong);
    return wrong == 0 && drawn > 1000 ? 0 : 1;
}
