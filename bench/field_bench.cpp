// Speed of the 3D field: RenderScene of the whole stadium at 640x480 from a
// sideline, an end-zone and an overhead camera, and FillConvexPoly alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "dravo32/dravo32.h"
#include "field/field.h"

namespace {

struct Frame {
    Frame()
    {
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 640, 480, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
        bits.assign(640 * 480, 0);
    }
    BITMAPINFO info{};
    std::vector<BYTE> bits;
};

// Each frame moves the camera a little, so every frame is a full reprojection.
void RenderFrom(benchmark::State& state, double cx, double cy, double cz, double tx, double ty, double tz,
                double mag)
{
    SCENE* scene = InitScene();
    if (!scene) {
        state.SkipWithError("no scene");
        return;
    }
    CAMERA cam{};
    cam.Xcamera = cx, cam.Ycamera = cy, cam.Zcamera = cz;
    cam.Xtarget = tx, cam.Ytarget = ty, cam.Ztarget = tz;
    cam.RenderRect = {0, 0, 639, 479};
    cam.Magnification = mag;
    Frame frame;
    int step = 0;
    for (auto _ : state) {
        cam.Xcamera = cx + (++step & 1);
        RenderScene(&frame.info, frame.bits.data(), &cam, scene);
        benchmark::DoNotOptimize(frame.bits.data());
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DestroyScene(scene);
}

void BM_RenderSideline(benchmark::State& s)
{
    RenderFrom(s, 2600, 0, 900, 0, 0, 0, 0.13);
}
void BM_RenderGameSideline(benchmark::State& s)
{
    RenderFrom(s, 0, -2952, 600, 0, 0, 72, 1.0);
}
void BM_RenderEndZone(benchmark::State& s)
{
    RenderFrom(s, 0, -3300, 900, 0, -600, 0, 0.2);
}
void BM_RenderOverhead(benchmark::State& s)
{
    RenderFrom(s, 0, -200, 4200, 0, 0, 0, 0.15);
}
BENCHMARK(BM_RenderSideline);
BENCHMARK(BM_RenderGameSideline);
BENCHMARK(BM_RenderEndZone);
BENCHMARK(BM_RenderOverhead);

// A mix of random convex quads of the given mean size; the pixels counted
// are those each quad really fills, found once before the timing.
void BM_FillConvexPoly(benchmark::State& state)
{
    Frame frame;
    const int size = int(state.range(0));
    std::srand(5);
    std::vector<std::vector<sSPOINT>> quads;
    for (int i = 0; i < 256; ++i) {
        const int x = std::rand() % (640 - size), y = std::rand() % (480 - size),
                  d = std::rand() % (size / 4 + 1);
        quads.push_back({{int16_t(x + d), int16_t(y)},
                         {int16_t(x), int16_t(y + size - d)},
                         {int16_t(x + size - d), int16_t(y + size)},
                         {int16_t(x + size), int16_t(y + d)}});
    }
    std::vector<int64_t> filled;
    for (const auto& q : quads) {
        std::fill(frame.bits.begin(), frame.bits.end(), BYTE(0));
        sFILLPOLY fill{1, 0};
        FillConvexPoly(&frame.info.bmiHeader, frame.bits.data(), q.data(), 4, FILL_SOLID, &fill);
        filled.push_back(std::count(frame.bits.begin(), frame.bits.end(), BYTE(1)));
    }
    int64_t pixels = 0;
    size_t i = 0;
    for (auto _ : state) {
        const auto& q = quads[i++ & 255];
        sFILLPOLY fill{int32_t(i & 0xFF), 0};
        FillConvexPoly(&frame.info.bmiHeader, frame.bits.data(), q.data(), 4, FILL_SOLID, &fill);
        pixels += filled[(i - 1) & 255];
    }
    state.counters["pixels_per_second"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillConvexPoly)->Arg(8)->Arg(64)->Arg(256);

}  // namespace
