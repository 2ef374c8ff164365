// Liang-Barsky clipping of a screen polygon to an inclusive rectangle, with
// 1.15 fixed-point edge parameters and the turning-point rule for corners.
#include <algorithm>
#include <cstdint>

#include "dravo32/dravo32.h"

namespace {

constexpr int64_t kOne = 0x8000;                // the end of an edge
constexpr int64_t kNever = 0x7FFFFFFF;          // parallel to a bound, never crosses it
constexpr int64_t kBeyond = -0x7FFFFFFF;        // parallel to a bound and beyond it (0x80000001)
constexpr int kMaxClipPoints = 1024;            // larger polygons are refused

// Crossings are computed with truncated parameters and can land one pixel
// past the rectangle near a corner; the fill would take such a point as
// lying outside the picture and stop short, so they are held to the bounds.
int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

struct Emitter {
    sSPOINT* out;
    int n = 0;
    void Emit(int x, int y)
    {
        if (n > 0 && out[n - 1].x == x && out[n - 1].y == y) return;
        out[n].x = int16_t(x);
        out[n].y = int16_t(y);
        ++n;
    }
};

int64_t Leaving(int bound, int start, int diff, int lo, int hi)
{
    if (diff == 0) return (start >= lo && start <= hi) ? kNever : kBeyond;
    return (int64_t(bound) - start) * 32768 / diff;
}

int64_t Entering(int bound, int start, int diff)
{
    if (diff == 0) return kBeyond;
    return (int64_t(bound) - start) * 32768 / diff;
}

int Along(int start, int diff, int64_t t) { return int(start + ((int64_t(diff) * t) >> 15)); }

}  // namespace

extern "C" void ClipToRect(int left, int y0, int right, int y1, sSPOINT* pts, int* count)
{
    if (!count) return;
    int n = *count;
    if (n == 0) return;
    if (n < 0 || n > kMaxClipPoints || !pts) {
        *count = 0;
        return;
    }
    const int xmin = left, xmax = right;
    const int ymin = std::min(y0, y1), ymax = std::max(y0, y1);

    sSPOINT scratch[3 * kMaxClipPoints];
    Emitter em{scratch};

    for (int i = 0; i < n; ++i) {
        const int xs = pts[i].x, ys = pts[i].y;
        const int xe = pts[(i + 1) % n].x, ye = pts[(i + 1) % n].y;
        const int dx = xe - xs, dy = ye - ys;

        int xin, xout, yin, yout;
        if (dx > 0 || (dx == 0 && xs > xmax)) {
            xin = xmin;
            xout = xmax;
        } else {
            xin = xmax;
            xout = xmin;
        }
        if (dy > 0 || (dy == 0 && ys > ymax)) {
            yin = ymin;
            yout = ymax;
        } else {
            yin = ymax;
            yout = ymin;
        }

        const int64_t txout = Leaving(xout, xs, dx, xmin, xmax);
        const int64_t tyout = Leaving(yout, ys, dy, ymin, ymax);
        const int64_t tout1 = std::min(txout, tyout), tout2 = std::max(txout, tyout);
        if (tout2 <= 0) continue;

        const int64_t txin = Entering(xin, xs, dx);
        const int64_t tyin = Entering(yin, ys, dy);
        const int64_t tin2 = std::max(txin, tyin);

        if (tin2 > tout1) {
            // The edge passes the rectangle by: a corner turns the outline.
            if (tout1 > 0 && tout1 <= kOne) {
                if (txin < tyin)
                    em.Emit(xout, yin);
                else
                    em.Emit(xin, yout);
            }
        } else if (tout1 > 0 && tin2 <= kOne) {
            if (tin2 > 0) {
                if (txin > tyin)
                    em.Emit(xin, Clamp(Along(ys, dy, tin2), ymin, ymax));
                else
                    em.Emit(Clamp(Along(xs, dx, tin2), xmin, xmax), yin);
            } else {
                em.Emit(xs, ys);
            }
            if (tout1 < kOne) {
                if (txout < tyout)
                    em.Emit(xout, Clamp(Along(ys, dy, tout1), ymin, ymax));
                else
                    em.Emit(Clamp(Along(xs, dx, tout1), xmin, xmax), yout);
            } else {
                em.Emit(xe, ye);
            }
        }
        if (tout2 <= kOne) em.Emit(xout, yout);
    }

    if (em.n > 1 && scratch[em.n - 1].x == scratch[0].x && scratch[em.n - 1].y == scratch[0].y) --em.n;
    std::copy(scratch, scratch + em.n, pts);
    *count = em.n;
}
