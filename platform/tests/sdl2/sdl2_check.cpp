// Run under a display (xvfb-run): the window shows, pixel for pixel, the
// screen's indices through the hardware palette, as the headless screenshot
// does; a script's screenshot keeps both the indices and the window.
#include <dlfcn.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/headless.h"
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

// What the screen's indices look like through the hardware palette.
std::vector<uint32_t> Expected()
{
    auto indices = Headless::ScreenIndices();
    auto palette = Headless::HardwarePalette();
    std::vector<uint32_t> rgb;
    for (BYTE i : indices) {
        const PALETTEENTRY& e = palette[i];
        rgb.push_back(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue);
    }
    return rgb;
}

// An RGB PNG as 0xRRGGBB pixels; empty when it is missing or of another kind.
std::vector<uint32_t> LoadRgb(const std::string& file, int* width, int* height)
{
    std::vector<uint32_t> out;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8) {
        *width = int(png_get_image_width(png, info));
        *height = int(png_get_image_height(png, info));
        std::vector<png_byte> row(size_t(*width) * 3);
        for (int y = 0; y < *height; ++y) {
            png_read_row(png, row.data(), nullptr);
            for (int x = 0; x < *width; ++x)
                out.push_back(uint32_t(row[size_t(x) * 3]) << 16 | uint32_t(row[size_t(x) * 3 + 1]) << 8 |
                              row[size_t(x) * 3 + 2]);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

// Plays a script whose "{dir}" is a fresh folder for its screenshots,
// until it ends (two seconds at the most), and returns the folder; empty
// when the folder or the script could not be made.
std::string PlayScript(std::string script)
{
    char folder[] = "/tmp/sdl2_check_XXXXXX";
    if (!mkdtemp(folder)) return "";
    const std::string dir = folder;
    for (size_t at = script.find("{dir}"); at != std::string::npos; at = script.find("{dir}", at))
        script.replace(at, 5, dir);
    std::string error;
    if (!Headless::Script(script, &error)) {
        std::fprintf(stderr, "sdl2_check: %s\n", error.c_str());
        std::filesystem::remove_all(dir);
        return "";
    }
    MSG m;
    for (int tries = 0; tries < 400 && !Headless::ScriptDone(); ++tries) {
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        usleep(5000);
    }
    return dir;
}

// A script in the real window: a standing rule and a line waiting for a
// window act at once (the clock moves on while they are looked at), and a
// screenshot keeps "name.png" with the indices and "name.window.png" with
// what the window showed, which must be the same picture.
int CheckScript()
{
    const std::string dir = PlayScript(
        "on \"CheckWindow\" screenshot \"{dir}/rule\"\n"
        "when \"Check\" screenshot \"{dir}/when\"\n"
        "after 20 screenshot \"{dir}/shot\"\n");
    if (dir.empty()) return 1;
    int width = 0, height = 0;
    std::vector<uint32_t> shown = LoadRgb(dir + "/shot.window.png", &width, &height);
    bool written = true;
    for (const char* name : {"rule.png", "when.png", "shot.png"}) {
        if (std::filesystem::exists(dir + "/" + name)) continue;
        std::fprintf(stderr, "sdl2_check: the script did not write %s\n", name);
        written = false;
    }
    std::filesystem::remove_all(dir);
    std::vector<uint32_t> want = Expected();
    int wrong = 0;
    for (size_t i = 0; i < shown.size() && i < want.size(); ++i) wrong += shown[i] != want[i];
    std::printf("sdl2_check: window screenshot %dx%d, %d pixels differ\n", width, height, wrong);
    return written && width == 640 && height == 480 && shown.size() == want.size() && wrong == 0 ? 0 : 1;
}

// A window that is slow to take a press, as a program is on a loaded
// machine, and paints itself blue once the click is over (red before).
bool gClicked = false;

LRESULT CALLBACK SlowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_LBUTTONDOWN:
            usleep(400000);
            return 0;
        case WM_LBUTTONUP:
            gClicked = true;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            HBRUSH b = CreateSolidBrush(gClicked ? RGB(0, 0, 255) : RGB(255, 0, 0));
            FillRect(dc, &r, b);
            DeleteObject(b);
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

// A click, then a screenshot 50 ms later: the program is still busy with
// the press when that time comes, its release in the queue. The screenshot
// waits until the program has taken the click and painted, as it comes
// headless, where the clock moves only while the loop has nothing to take.
int CheckLineAfterABusyClick()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = SlowProc;
    wc.lpszClassName = "SlowWindow";
    RegisterClass(&wc);
    CreateWindowEx(0, "SlowWindow", "Slow", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                   nullptr);
    const std::string dir = PlayScript("when \"Slow\" click 100 100\nafter 50 screenshot \"{dir}/clicked\"\n");
    if (dir.empty()) return 1;
    int width = 0, height = 0;
    std::vector<uint32_t> shown = LoadRgb(dir + "/clicked.window.png", &width, &height);
    std::filesystem::remove_all(dir);
    if (shown.size() != 640u * 480u) {
        std::fprintf(stderr, "sdl2_check: no screenshot after the click\n");
        return 1;
    }
    const uint32_t colour = shown[100 * 640 + 100];
    std::printf("sdl2_check: the screenshot after the click shows %06x\n", colour);
    return colour == 0x0000FF ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    PlatInit();
    if (PlatIsHeadless()) {
        std::fprintf(stderr, "sdl2_check: no display, nothing to check\n");
        return 77;
    }
    if (argc > 1 && std::string(argv[1]) == "busy-click") return CheckLineAfterABusyClick();
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "CheckWindow";
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "CheckWindow", "Check", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 320, 240,
                            nullptr, nullptr, nullptr, nullptr);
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
    std::vector<uint32_t> want = Expected();
    int wrong = 0, drawn = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        wrong += (shown[i] & 0xFFFFFFu) != want[i];
        drawn += indices[i] != 0;
    }
    std::printf("sdl2_check: %d pixels drawn, %d differ\n", drawn, wrong);
    if (wrong != 0 || drawn <= 1000) return 1;
    return CheckScript();
}
