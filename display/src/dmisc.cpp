// Memory, contract reports, the direction arithmetic and the frame tables
// of the player display.
#include <array>
#include <cstdlib>

#include "dispint.h"
#include "plat/windows.h"

namespace {

// Frames of animations 0..90 as the sprite files hold them; used when a
// display draws nothing, so both modes reach the last frame together.
constexpr std::array<int, 91> kFrameCounts = {
    1,  15, 18, 10, 7,  15, 9,  7,  9,  18,  // 0-9
    18, 18, 17, 10, 15, 10, 19, 32, 13, 34,  // 10-19
    15, 18, 9,  6,  5,  14, 16, 14, 10, 12,  // 20-29
    17, 13, 17, 16, 12, 14, 17, 17, 9,  13,  // 30-39
    7,  7,  15, 18, 18, 18, 15, 0,  9,  8,   // 40-49
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   // 50-59
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   // 60-69
    9,  13, 17, 20, 16, 16, 16, 14, 14, 18,  // 70-79
    18, 19, 8,  7,  20, 17, 7,  14, 16, 16,  // 80-89
    16};                                     // 90

// Where the running and huddle animations start, so a crowd of players does
// not move in step.
constexpr std::array<int, 16> kStartFrames = {1, 3, 8, 11, 5, 9, 2, 12, 7, 6, 4, 13, 10, 6, 5, 0};
int gNextStartFrame = 0;

int Wrap256(int a) { return ((a % 256) + 256) % 256; }

// Distance round the circle of 256 directions.
int CircleDistance(int a, int b)
{
    const int d = Wrap256(a - b);
    return d > 128 ? 256 - d : d;
}

}  // namespace

extern "C" {

void* DispAlloc(size_t bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes ? bytes : 1);
    if (!h) return nullptr;
    void* p = GlobalLock(h);
    if (!p) GlobalFree(h);
    return p;
}

void DispFree(void* p)
{
    if (!p) return;
    HGLOBAL h = GlobalHandle(p);
    if (!h) return;
    GlobalUnlock(h);
    GlobalFree(h);
}

void DispContractBroken(LPCSTR source, UINT line)
{
    char text[128];
    wsprintf(text, "\n Assertion failed: %s, line %u\n", source, line);
    OutputDebugString(text);
}

int DirectionFromPoints(int x1, int y1, int x2, int y2)
{
    const long long dx = (long long)x2 - x1, dy = (long long)y2 - y1;
    if (dx == 0 && dy == 0) return -1;
    const long long ax = std::llabs(dx), ay = std::llabs(dy);
    long long v;
    if (dx >= 0 && dy > 0)
        v = ay >= ax ? 100 * ax / ay : 200 - 100 * ay / ax;
    else if (dx >= 0)
        v = ay < ax ? 200 + 100 * ay / ax : 400 - 100 * ax / ay;
    else if (dy <= 0)
        v = ay >= ax ? 400 + 100 * ax / ay : 600 - 100 * ay / ax;
    else
        v = ay < ax ? 600 + 100 * ay / ax : 800 - 100 * ax / ay;
    int n = int(32 * v / 100 - 128);
    while (n < 0) n += 256;
    while (n > 255) n -= 256;
    return n > 0 ? 256 - n : n;
}

// The sector of a direction, except that a direction that has crept one
// unit over a sector boundary keeps the sector it came from while it stays
// within one unit of that boundary, so a player turning slowly does not
// flicker between two sequences. The circle is closed: 255 and 0 are
// neighbours.
int QuantizeDirection(int a, int b, int c, int k)
{
    if (k <= 0) return 0;
    a = Wrap256(a);
    const int step = 256 / k;
    int q = ((a + step / 2) * k / 256) * step;
    if (q >= 256) q -= 256;
    if (q == c || a == b || CircleDistance(a, b) > 1) return q;
    // Signed offset of a from the sector's centre, in -128..127.
    const int offset = Wrap256(a - q + 128) - 128;
    const int boundary = Wrap256(offset < 0 ? q - step / 2 : q + step / 2);
    // Only the sector on the other side of that boundary may be kept: a
    // previous direction from an animation with another number of
    // directions has no sequence here.
    const int neighbour = Wrap256(offset < 0 ? q - step : q + step);
    return c == neighbour && CircleDistance(a, boundary) <= 1 ? c : q;
}

int MirrorDirection(int a, int b, int c, int k, int* mirror)
{
    const int q = QuantizeDirection(a, b, c, k);
    const bool flip = q > 128;
    if (mirror) *mirror = flip ? 1 : 0;
    return flip ? 256 - q : q;
}

int CountingFrameCount(int animation)
{
    if (animation < 0 || animation >= int(kFrameCounts.size())) return 0;
    return kFrameCounts[size_t(animation)];
}

int NextStartFrame(void)
{
    const int frame = kStartFrames[size_t(gNextStartFrame)];
    gNextStartFrame = (gNextStartFrame + 1) % int(kStartFrames.size());
    return frame;
}

void ResetStartFrames(void) { gNextStartFrame = 0; }

}  // extern "C"
