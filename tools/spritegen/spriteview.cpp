// spriteview <CHUNK1.MEN> <picture.png> <animation> [colour set] [percent]:
// plays every direction of an animation through vimbra32's projector onto
// the headless screen, one row per facing (the mirrored ones flipped), one
// column per frame, and writes the screen as a picture.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "palette.h"
#include "plat/headless_screen.h"
#include "plat/platform.h"
#include "plat/windows.h"
#include "spritegen.h"
#include "vimbra/projector.h"
#include "vimbra/vimbra32.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: spriteview <CHUNK1.MEN> <picture.png> <animation> [colour set] [percent]\n");
        return 2;
    }
    setenv("PLATFORM_BACKEND", "headless", 1);
    PlatInit();
    // Arguments are read with atoi. The colour set defaults to 0 and the percent to 100, and an
    // unknown animation exits with 1.
    const int animation = std::atoi(argv[3]);
    const int colourSet = argc > 4 ? std::atoi(argv[4]) : 0;
    const int percent = argc > 5 ? std::atoi(argv[5]) : 100;
    const figure::AnimInfo* info = figure::FindAnimation(animation);
    if (!info) return 1;

    ANIMLIBINST* inst = InitAnimate();
    RGBQUAD colours[256];
    const auto& pal = genlib::MasterPalette();
    for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{pal[size_t(i)].b, pal[size_t(i)].g, pal[size_t(i)].r, 0};
    // Builds a 640 by 480 background of 8-pixel squares alternating between colours 32 and 35.
    PDIB turf = CreateDIB(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) *GetDIBPixelAddress(turf, x, y) = BYTE((x / 8 + y / 8) % 2 ? 32 : 35);
    SetBackgroundFromPDIB(inst, turf);
    ColorsFromTable(inst, colours, 0, 255);
    CreateMasterPalette(inst, 10, 245);
    HDC dc = GetDC(nullptr);
    SetPalette(inst, dc);
    InitProjector(inst, 200, 512, 4);
    // Uses the generator's home start, uniform count and shift, so colour set 1 moves the uniforms
    // exactly as the coder checked.
    DupFHARLETableSetup(inst, 64, 32, 128);
    SetPlayerNumbersTeamColor(inst, 0, 244);
    SetPlayerNumbersTeamColor(inst, 1, 245);
    const std::vector<uint32_t> ids = spritegen::ChunkIds();
    // The ids must follow CHUNK1.MEN's order, as ChunkIds gives it.
    if (LoadMultiAnim(inst, argv[1], ids.data(), int(ids.size()), 2, MULTIANIM_NUMBERS) < 0) {
        std::fprintf(stderr, "spriteview: cannot load %s\n", argv[1]);
        return 1;
    }
    // Shows at most ten columns. With 20 frames, the columns show frames 0, 2, 4 and so on.
    const int columns = std::min(info->frames, 10);
    const int cellW = 640 / columns, cellH = 480 / 5;
    // Five facings a picture: front, his left side, back, and two between.
    for (int facing = 0; facing < 5; ++facing) {
        // Facings step by 32 from 0 to 128, plus an optional offset from a sixth argument.
        int d = facing * 32 + (argc > 6 ? std::atoi(argv[6]) : 0);
        bool flip = false;
        // Groups other than 8 store only 0 to 128, so any direction beyond that is mirrored: 160
        // is drawn as 96, flipped.
        if (info->directions != 8 && d > 128) d = 256 - d, flip = true;
        for (int f = 0; f < columns; ++f) {
            const int obj = GetAnimObject(inst);
            // A cell whose object or sequence is unavailable is left empty.
            if (obj < 0 || !SetAnimObjectAnim(inst, obj, spritegen::AnimId(2, animation, d), colourSet, 0)) continue;
            SetAnimObjectPlayerNumber(inst, obj, 10 + facing * 11 + f, TRUE);
            SetFrameNum(inst, obj, f * info->frames / columns);
            // Each sprite is anchored at the centre of its cell, 4 pixels above the cell's bottom.
            ProjectFrameScaleFlip(inst, obj, f * cellW + cellW / 2, facing * cellH + cellH - 4, 10, TRUE, percent, flip);
        }
    }
    PaintScene(inst, dc);
    const bool ok = Headless::Screenshot(argv[2]);
    TerminateProjector(inst);
    TerminateAnimate(inst);
    ReleaseDC(nullptr, dc);
    return ok ? 0 : 1;
}
