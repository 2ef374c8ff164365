// Scan conversion of convex polygons into 8-bit pictures: two chains of
// edges climb from the lowest vertex with integer error terms, and each row
// between them is written with a solid, panel or shear span.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dravo32/dravo32.h"

namespace {

enum EdgeKind { kFlat, kVertical, kSteep, kShallow };

struct Picture {
    BYTE* bits;
    int width;
    int64_t rows;
    int64_t stride;
};

// One chain of edges: the left one walks to lower vertex indices, the right
// one to higher ones.
struct Chain {
    int dir;
    bool left;
    int tgt;  // the vertex the chain heads for, or has reached
    bool started = false;
    int x;
    int cnt = 0;  // rows left on the edge, counting up to 0
    EdgeKind kind = kFlat;
    int sx = 0, ax = 0, ay = 0, e = 0;

    void Extend(int& ext, int v) const
    {
        if (left ? v < ext : v > ext) ext = v;
    }
};

struct Polygon {
    const sSPOINT* pts;
    int n;
    int X(int i) const { return pts[i].x; }
    int Y(int i) const { return pts[i].y; }
    int Next(int i, int dir) const { return (i + dir + n) % n; }
};

// Takes the chain's next rising edge; non-rising edges are passed in the same
// row. ext collects the row's extreme for the chain.
void TakeEdge(Chain& c, const Chain& other, const Polygon& p, int& ext)
{
    for (int guard = 0; guard <= p.n; ++guard) {
        if (c.started && c.tgt == other.tgt) {
            // The chains have met at the top.
            c.x = p.X(c.tgt);
            c.cnt = 0;
            c.kind = kFlat;
            c.Extend(ext, c.x);
            return;
        }
        c.started = true;
        const int cur = c.tgt, nxt = p.Next(cur, c.dir);
        const int dx = p.X(nxt) - p.X(cur), dy = p.Y(nxt) - p.Y(cur);
        c.cnt = dy;
        c.tgt = nxt;
        if (dy >= 0) {
            if (nxt == other.tgt) {
                // x stays at this edge's start, so both its ends count.
                c.kind = kFlat;
                c.Extend(ext, p.X(nxt));
                return;
            }
            c.x = p.X(nxt);
            continue;
        }
        c.x = p.X(cur);
        c.ax = std::abs(dx);
        c.ay = -dy;
        c.sx = dx < 0 ? -1 : 1;
        if (dx == 0) {
            c.kind = kVertical;
        } else if (c.ax <= c.ay) {
            c.kind = kSteep;
            c.e = 2 * c.ax - c.ay;
        } else {
            c.kind = kShallow;
            c.e = 2 * c.ay - c.ax;
        }
        return;
    }
    // A malformed outline: stop the chain where it stands.
    c.cnt = 0;
    c.kind = kFlat;
}

// Movement of a shallow edge inside its row: x steps while the error allows.
void WithinRow(Chain& c)
{
    if (c.kind != kShallow || c.e > 0) return;
    const int steps = (-c.e) / (2 * c.ay) + 1;
    c.x += c.sx * steps;
    c.e += 2 * c.ay * steps;
}

void PerRow(Chain& c)
{
    switch (c.kind) {
        case kSteep:
            if (c.e > 0) {
                c.x += c.sx;
                c.e += 2 * c.ax - 2 * c.ay;
            } else {
                c.e += 2 * c.ax;
            }
            break;
        case kShallow:
            c.x += c.sx;
            c.e += 2 * c.ay - 2 * c.ax;
            break;
        default:
            break;
    }
}

int Mod(int64_t a, int m)
{
    int64_t r = a % m;
    return int(r < 0 ? r + m : r);
}

// Texture state shared by the panel and shear spans.
struct Texture {
    const BYTE* bits;
    int64_t stride;
    int64_t rows;
    bool bottomUp;
    BYTE* RowAddress(int imageRow) const
    {
        int64_t memRow = bottomUp ? rows - 1 - imageRow : imageRow;
        return const_cast<BYTE*>(bits) + memRow * stride;
    }
};

// The tile must lie inside its texture; anything else is refused.
bool OpenTexture(const BITMAPINFOHEADER* tdib, const BYTE* tbits, int tix, int tiy, int tw, int th,
                 Texture& t)
{
    if (!tdib || !tbits || tdib->biWidth <= 0 || tdib->biHeight == 0) return false;
    t.bits = tbits;
    t.stride = (int64_t(tdib->biWidth) + 3) & ~int64_t(3);
    t.rows = std::llabs(int64_t(tdib->biHeight));
    t.bottomUp = tdib->biHeight > 0;
    return tw > 0 && th > 0 && tix >= 0 && tiy >= 0 && int64_t(tix) + tw <= tdib->biWidth &&
           int64_t(tiy) + th <= t.rows;
}

// Texture set-up common to panel and shear; returns false to draw nothing.
template <class P>
bool PrepTexture(P* prm, int startY, Texture& t)
{
    if (!OpenTexture(prm->tdib, prm->tbits, prm->tix, prm->tiy, prm->tw, prm->th, t)) return false;
    prm->tsll = int32_t(t.bottomUp ? t.stride : -t.stride);
    prm->ty = Mod(int64_t(startY) - prm->diy, prm->th);
    prm->tscnln = t.RowAddress(prm->tiy + prm->ty) + prm->tix;
    prm->wscnln = t.RowAddress(prm->tiy + prm->th - 1) + prm->tix;
    return true;
}

template <class P>
void CopyTexels(const P* prm, BYTE* dst, int count, int col)
{
    const BYTE* src = prm->tscnln;
    for (int i = 0; i < count; ++i) {
        dst[i] = src[col];
        if (++col == prm->tw) col = 0;
    }
}

// After a drawn span the texture moves one image row up, wrapping at the tile's top.
template <class P>
void NextTextureRow(P* prm)
{
    if (prm->ty == 0) {
        prm->ty = prm->th;
        prm->tscnln = prm->wscnln;
    } else {
        prm->tscnln += prm->tsll;
    }
    --prm->ty;
}

}  // namespace

extern "C" void FillConvexPoly(const BITMAPINFOHEADER* dib, void* bits, const sSPOINT* pts, int count, int mode,
                               void* params)
{
    // Fewer than two points make no outline: nothing is drawn.
    if (!dib || !bits || !pts || count < 2 || !params) return;
    if (mode != FILL_SOLID && mode != FILL_PANEL && mode != FILL_SHEAR) return;
    if (dib->biWidth <= 0 || dib->biHeight == 0) return;
    const Picture pic{static_cast<BYTE*>(bits), dib->biWidth, std::llabs(int64_t(dib->biHeight)),
                      (int64_t(dib->biWidth) + 3) & ~int64_t(3)};
    const Polygon poly{pts, count};

    // The lowest vertex (largest y), the leftmost of those on its row.
    int s = 0;
    for (int i = 1; i < count; ++i)
        if (pts[i].y > pts[s].y || (pts[i].y == pts[s].y && pts[i].x < pts[s].x)) s = i;
    int y = pts[s].y;
    if (y < 0 || y >= pic.rows) return;

    const bool bottomUp = dib->biHeight > 0;
    BYTE* row = pic.bits + (bottomUp ? pic.rows - 1 - y : y) * pic.stride;
    const int64_t rowStep = bottomUp ? pic.stride : -pic.stride;

    Texture tex{};
    BYTE colour = 0;
    auto* solid = static_cast<sFILLPOLY*>(params);
    auto* panel = static_cast<sPANELPOLY*>(params);
    auto* shear = static_cast<sSHEARPOLY*>(params);
    switch (mode) {
        case FILL_SOLID:
            colour = BYTE(solid->pic & 0xFF);
            solid->palidx = int32_t(uint32_t(colour) * 0x01010101u);
            break;
        case FILL_PANEL:
            if (!PrepTexture(panel, y, tex)) return;
            break;
        case FILL_SHEAR: {
            if (!PrepTexture(shear, y, tex)) return;
            const int leftNeighbour = poly.Next(s, -1);
            shear->smx = std::min(pts[s].x, pts[leftNeighbour].x);
            shear->isi = Mod(int64_t(shear->smx) - shear->dix, shear->tw);
            break;
        }
    }

    Chain left{-1, true, s, false, pts[s].x};
    Chain right{+1, false, s, false, pts[s].x};
    int carriedL = left.x, carriedR = right.x;
    for (;;) {
        int xl = carriedL, xr = carriedR;
        if (left.cnt == 0) TakeEdge(left, right, poly, xl);
        if (right.cnt == 0) TakeEdge(right, left, poly, xr);
        WithinRow(left);
        WithinRow(right);
        left.Extend(xl, left.x);
        right.Extend(xr, right.x);

        const int n = xr - xl + 1;
        if (n > 0) {
            if (xl < 0 || xr >= pic.width) return;
            BYTE* dst = row + xl;
            switch (mode) {
                case FILL_SOLID:
                    std::memset(dst, colour, size_t(n));
                    break;
                case FILL_PANEL:
                    CopyTexels(panel, dst, n, Mod(int64_t(xl) - panel->dix, panel->tw));
                    NextTextureRow(panel);
                    break;
                case FILL_SHEAR:
                    CopyTexels(shear, dst, n, shear->isi);
                    NextTextureRow(shear);
                    break;
            }
        }
        if (left.cnt == 0 || right.cnt == 0) return;

        ++left.cnt;
        ++right.cnt;
        if (--y < 0) return;
        row += rowStep;
        PerRow(left);
        PerRow(right);
        carriedL = left.x;
        carriedR = right.x;
    }
}
