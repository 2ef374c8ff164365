// fontgen_sample <font directory> <picture.png>: draws every generated face
// on the headless screen and saves it, to look the faces over.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "masterdc.h"
#include "plat/headless_screen.h"
#include "plat/platform.h"
#include "plat/windows.h"

// Loads both generated files into the headless platform, paints each face's sample lines on a
// filled 640x480 board, and saves a screenshot of it.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontgen_sample <font directory> <picture.png>\n");
        return 2;
    }
    setenv("PLATFORM_BACKEND", "headless", 1);
    PlatInit();
    std::string dir = argv[1];
    std::string fot = dir + "/scorebrd.fot";
    // The .fon holds three fonts, so adding it must report 3. The TrueType file is added through a
    // .fot built from it, which must report 1. Any shortfall exits with 1 before drawing.
    if (AddFontResource((dir + "/fdlg.fon").c_str()) != 3 ||
        !CreateScalableFontResource(0, fot.c_str(), (dir + "/scorebrd.ttf").c_str(), nullptr) ||
        AddFontResource(fot.c_str()) != 1) {
        std::fprintf(stderr, "fontgen_sample: the fonts do not load\n");
        return 1;
    }
    HDC dc = GetDC(nullptr);
    RealiseMaster(dc);
    HBRUSH board = CreateSolidBrush(PALETTEINDEX(232));
    RECT all{0, 0, 640, 480};
    FillRect(dc, &all, board);
    SetBkMode(dc, TRANSPARENT);
    const char* lines[] = {" !\"#$%&'()*+,-./0123456789:;<=>?", "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
                           "`abcdefghijklmnopqrstuvwxyz{|}~", "The quick brown fox jumps over the lazy dog."};
    struct Face {
        const char* name;
        int height, width, weight;
        int colour;
    } faces[] = {{"fdlg", 16, 0, 400, 26}, {"fdlg", 16, 0, 700, 26}, {"LiquidCrystal", 18, 10, 400, 161},
                 {"scoreboard", 18, 12, 400, 161}};
    // Each line advances by the face height plus 4, and each face adds 6 more. From y 4 this gives
    // 90, 176 and 270 at the face starts, and the scoreboard's clock line is drawn at y 358, well
    // inside 480 rows.
    int y = 4;
    for (const Face& f : faces) {
        HFONT font = CreateFont(f.height, f.width, 0, 0, f.weight, 0, 0, 0, 0, 0, 0, 0, 0, f.name);
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, PALETTEINDEX(f.colour));
        for (const char* line : lines) {
            TextOut(dc, 4, y, line, int(std::string(line).size()));
            y += f.height + 4;
        }
        if (std::string(f.name) == "scoreboard") {
            // The count 36 is the literal's length and must change with it.
            TextOut(dc, 4, y, " 3:07  :05  KORVENDA 21  PELLMONT 14", 36);
            y += f.height + 4;
        }
        SelectObject(dc, old);
        DeleteObject(font);
        y += 6;
    }
    ReleaseDC(nullptr, dc);
    bool ok = Headless::Screenshot(argv[2]);
    // The .fot is created by this run, so it is unregistered and deleted after the screenshot,
    // whatever the screenshot returned.
    RemoveFontResource(fot.c_str());
    std::remove(fot.c_str());
    return ok ? 0 : 1;
}
