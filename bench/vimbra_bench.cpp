// Speed of vimbra32: composing and painting a 640x480 scene with a full
// background and 23 sprites, and bytes per second of each pixel loop.
// VIMBRA_BENCH_SCREENSHOT=path writes the composed scene as a PNG.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "palette.h"
#include "plat/headless_screen.h"
#include "vimbra/vimbra32.h"

namespace {

// Each pixel loop reports kW*kH bytes per iteration, the same picture size as the composed scene.
constexpr int kW = 640, kH = 480;
constexpr int kSprites = 23;

// Builds a w x h 8-bit DIB whose pixel at (x, y) is f(x, y).
PDIB Picture(int w, int h, BYTE (*f)(int, int))
{
    PDIB dib = CreateDIB(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *GetDIBPixelAddress(dib, x, y) = f(x, y);
    return dib;
}

// Turf stripes with yard lines.
BYTE Field(int x, int y) { return BYTE(x % 64 == 0 ? 37 : ((y / 40) % 2 ? 32 : 35)); }

// A player-sized figure with transparent corners around a body.
BYTE Player(int x, int y)
{
    // Inside means 4*dx*dx + dy*dy <= 400, an ellipse centred at (12, 20) reaching 10 pixels
    // across and 20 down; the corner (0, 0) gives 4*144 + 400 = 976, which is outside, so it
    // returns 0.
    const int dx = x - 12, dy = y - 20;
    if (dx * dx * 4 + dy * dy > 400) return 0;
    if (y < 8) return 64;                     // helmet
    if (y < 26) return BYTE(66 + (x / 6) % 3);  // jersey
    return y < 36 ? 70 : 160;                 // pants, shoes
}

struct Stage {
    Stage()
    {
        inst = InitAnimate();
        dc = GetDC(nullptr);
        RGBQUAD table[256];
        // Rearranges the master palette into RGBQUAD order, blue first, before it is handed to the
        // library.
        for (int i = 0; i < 256; ++i) {
            const genlib::Rgb c = genlib::MasterPalette()[size_t(i)];
            table[i] = RGBQUAD{c.b, c.g, c.r, 0};
        }
        // The same 10 and 245 bounds go to both calls, so the loaded colours and the master
        // palette cover the same entries.
        ColorsFromTable(inst, table, 10, 245);
        CreateMasterPalette(inst, 10, 245);
        SetPalette(inst, dc);
        background = Picture(kW, kH, Field);
        SetBackgroundFromPDIB(inst, background);
        player = Picture(24, 40, Player);
        // One sprite image is shared by all 23 sprites; each AddSprite makes a separate sprite
        // that shows it.
        const int image = AddSpriteDib(inst, player);
        for (int i = 0; i < kSprites; ++i) {
            sprites[i] = AddSprite(inst);
            SetSpriteSpriteDib(inst, sprites[i], image);
        }
    }
    ~Stage()
    {
        ReleaseDC(nullptr, dc);
        TerminateAnimate(inst);
        DeleteDIB(player);
    }
    void Place(int frame)
    {
        for (int i = 0; i < kSprites; ++i) {
            // Rows of 8 sprites, 75 pixels apart across and 140 down, each shifting by up to 19
            // pixels sideways and 29 down as the frame advances; sprite 9 at frame 1 is at x = 30
            // + 75 + 28 % 20 = 113 and y = 60 + 140 + 1 % 30 = 201.
            const int x = 30 + (i % 8) * 75 + (frame + 3 * i) % 20;
            const int y = 60 + (i / 8) * 140 + (frame * (i % 3 + 1)) % 30;
            // The depth is derived from y, so overlapping sprites are ordered by their height on
            // the screen.
            ShowSprite(inst, sprites[i], x, y, 1000 - y, ANCHOR_FEET);
        }
    }
    ANIMLIBINST* inst = nullptr;
    HDC dc = nullptr;
    PDIB background = nullptr;
    PDIB player = nullptr;
    int sprites[kSprites] = {};
};

// Every iteration invalidates the whole screen, so each frame recomposes the background and all
// sprites in full.
void BM_ComposeFullScene(benchmark::State& state)
{
    Stage stage;
    int frame = 0;
    for (auto _ : state) {
        stage.Place(++frame);
        MakeRectInvalid(stage.inst, 0, 0, kW - 1, kH - 1);
        PaintScene(stage.inst, stage.dc);
    }
    // kIsRate divides the iteration count by the elapsed time, giving frames per second.
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Taken after the timed loop, the screenshot shows the last composed frame and adds nothing to
    // the measured rate.
    if (const char* path = std::getenv("VIMBRA_BENCH_SCREENSHOT")) Headless::Screenshot(path);
}
BENCHMARK(BM_ComposeFullScene);

// Only what the moving sprites uncover and cover is recomposed.
void BM_ComposeMovingSprites(benchmark::State& state)
{
    Stage stage;
    // A first paint before the timed loop composes the whole scene, so the loop measures only the
    // updates after the sprites move.
    PaintScene(stage.inst, stage.dc);
    int frame = 0;
    for (auto _ : state) {
        stage.Place(++frame);
        PaintScene(stage.inst, stage.dc);
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeMovingSprites);

// ---- Pixel loops over a 640 x 480 picture --------------------------------
struct Buffers {
    // The mask holds one bit per pixel, kW/8 bytes a row, with the fixed pattern 0xA5 in every
    // byte.
    Buffers() : src(size_t(kW * kH)), dst(size_t(kW * kH)), mask(size_t(kW / 8 * kH), 0xA5)
    {
        // Every seventh byte is 0 and the rest run from 20 to 219, so the copies given 0 as their
        // transparent value meet both skipped and copied pixels; i = 7 gives 0 and i = 8 gives 28.
        for (size_t i = 0; i < src.size(); ++i) src[i] = BYTE(i % 7 ? 20 + i % 200 : 0);
    }
    std::vector<BYTE> src, dst, mask;
};

template <typename F>
void Loop(benchmark::State& state, F run)
{
    Buffers b;
    for (auto _ : state) {
        run(b);
        // Keeps the compiler from discarding the writes to dst as unused.
        benchmark::DoNotOptimize(b.dst.data());
    }
    // Each iteration counts as kW*kH = 307200 bytes, even for the doublers, which read only a
    // quarter of that.
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH);
}

#define PIXEL_LOOP(name, body)                                  \
    void BM_##name(benchmark::State& state)                     \
    {                                                           \
        Loop(state, [](Buffers& b) { body; });                  \
    }                                                           \
    BENCHMARK(BM_##name)

// Bottom-up destination: start at the last row, step back.
#define DST (b.dst.data() + kW * (kH - 1))
#define SRC b.src.data()

PIXEL_LOOP(CopyDIBBits, CopyDIBBits(DST, SRC, kW, kH, -kW, kW));
// The X variants take the buffer base and the offset of the last row, kW*(kH-1) = 306560, instead
// of a pointer to that row.
PIXEL_LOOP(CopyDIBBitsX, CopyDIBBitsX(b.dst.data(), kW * (kH - 1), SRC, kW, kH, -kW, kW));
PIXEL_LOOP(TransCopyDIBBits, TransCopyDIBBits(DST, SRC, kW, kH, -kW, kW, 0));
PIXEL_LOOP(TransCopyDIBBitsX, TransCopyDIBBitsX(b.dst.data(), kW * (kH - 1), SRC, kW, kH, -kW, kW, 0));
PIXEL_LOOP(CopyDIBBitsReverseX, CopyDIBBitsReverseX(DST, SRC, kW, kH, -kW, kW));
PIXEL_LOOP(FillDIBBits, FillDIBBits(DST, kW, kH, -kW, 33));
// Paints the whole kW*kH buffer as one horizontal run, with no stride.
PIXEL_LOOP(PaintHorizDIBBits, PaintHorizDIBBits(b.dst.data(), kW * kH, 33));
PIXEL_LOOP(ShadowCopyDIBBits, ShadowCopyDIBBits(DST, SRC, kW, kH, -kW, kW, 0, 159));
PIXEL_LOOP(HazeCopyDIBBits, HazeCopyDIBBits(DST, SRC, kW, kH, -kW, kW, 0, 159, 3, 0x55, 0xAA));
PIXEL_LOOP(GhostCopyDIBBits, GhostCopyDIBBits(DST, SRC, kW, kH, -kW, kW, 0, 3, 0x55, 0xAA));
// The doublers read a quarter of the picture and write all of it.
PIXEL_LOOP(StretchDIBBits2x, StretchDIBBits2x(DST, SRC, kW / 2, kH / 2, -kW, kW));
PIXEL_LOOP(StretchDIBBits2xX, StretchDIBBits2xX(b.dst.data(), kW * (kH - 1), SRC, kW / 2, kH / 2, -kW, kW));
// The mask's stride is kW/8 = 80 bytes, one bit for each destination pixel.
PIXEL_LOOP(ZeroDIBUsingMonoMask, ZeroDIBUsingMonoMask(DST, b.mask.data(), kW, kH, -kW, kW / 8));
PIXEL_LOOP(ZeroDIBUsingWidenedMonoMask, ZeroDIBUsingWidenedMonoMask(DST, b.mask.data(), kW, kH, -kW, kW / 8));

}  // namespace
