// Pens, brushes and shapes: everything drawn by spans through the DC's
// clipping and raster operation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gdi/gdi_internal.h"

namespace plat::gdi {

// The target surface, the clip and the raster operation are copied at construction. Later changes
// to the DC do not reach this painter, though SetRop can override its raster operation.
Painter::Painter(DC& dc) : dc_(dc), surface_(dc.Target()), clip_(dc.EffectiveClip()), rop_(dc.state.rop2) {}

Painter::~Painter()
{
    // The screen is presented once per painter, and only when a pixel was actually written to a
    // window or screen DC.
    if (drew_ && dc_.kind != DCKind::Memory) Present();
}

RECT Painter::Bounds() const
{
    // The clip is in surface coordinates; subtracting the origin turns it into device coordinates.
    RECT box = clip_.Box();
    return RECT{box.left - dc_.origin.x, box.top - dc_.origin.y, box.right - dc_.origin.x,
                box.bottom - dc_.origin.y};
}

void Painter::Put(BYTE& pixel, BYTE index) const
{
    // R2_NOT ignores index. Any raster operation not listed here, R2_COPYPEN included, plain
    // copies.
    switch (rop_) {
    case R2_XORPEN: pixel ^= index; break;
    // A palette display inverts by flipping every bit of the index.
    case R2_NOT: pixel ^= 0xFF; break;
    case R2_BLACK: pixel = 0; break;
    case R2_WHITE: pixel = 255; break;
    default: pixel = index; break;
    }
}

void Painter::Span(int y, int x0, int x1, BYTE index)
{
    if (!surface_.bits || rop_ == R2_NOP) return;
    int sy = y + dc_.origin.y;
    // upper_bound finds the first band whose y1 is above sy. If that band starts below sy, the row
    // falls in a gap. For example, with bands [0,10) and [20,30), row 15 finds the second band,
    // and since 20 > 15 nothing is drawn. band_ points into clip_, which the painter never
    // changes.
    if (!band_ || sy < band_->y0 || sy >= band_->y1) {
        const auto& bands = clip_.Bands();
        auto it = std::upper_bound(bands.begin(), bands.end(), sy, [](int v, const Region::Band& b) { return v < b.y1; });
        if (it == bands.end() || it->y0 > sy) return;
        band_ = &*it;
    }
    x0 += dc_.origin.x;
    x1 += dc_.origin.x;
    BYTE* line = surface_.Row(sy);
    for (const auto& s : band_->spans) {
        // Only pixels inside a span of the clip are written, and drew_ is set only for a non-empty
        // overlap.
        int a = std::max(x0, s.x0), b = std::min(x1, s.x1);
        drew_ = drew_ || a < b;
        for (int x = a; x < b; ++x) Put(line[x], index);
    }
}

void Painter::Column(int x, int y0, int y1, BYTE index)
{
    if (!surface_.bits || rop_ == R2_NOP) return;
    const int sx = x + dc_.origin.x;
    y0 += dc_.origin.y;
    y1 += dc_.origin.y;
    // Unlike Span, this walks every band: the rows of each band that overlaps y0..y1 are written
    // only when sx lies in one of that band's spans.
    for (const auto& band : clip_.Bands()) {
        const int a = std::max(y0, band.y0), b = std::min(y1, band.y1);
        if (a >= b) continue;
        if (std::none_of(band.spans.begin(), band.spans.end(),
                         [sx](const Region::Span& s) { return sx >= s.x0 && sx < s.x1; }))
            continue;
        drew_ = true;
        for (int sy = a; sy < b; ++sy) Put(surface_.Row(sy)[sx], index);
    }
}

void Painter::FillRegion(const Region& r, BYTE index)
{
    for (const auto& band : r.Bands())
        for (int y = band.y0; y < band.y1; ++y)
            for (const auto& s : band.spans) Span(y, s.x0, s.x1, index);
}

namespace {

struct PenInfo {
    bool draw = false;
    BYTE index = 0;
    int width = 1;
    bool insideFrame = false;
};

// A missing pen or a null pen gives draw = false. The width goes through the x mapping and the
// colour through the selected palette.
PenInfo CurrentPen(DC& dc)
{
    PenInfo info;
    auto* pen = Find<Pen>(dc.state.pen, OBJ_PEN);
    if (!pen || pen->style == PS_NULL) return info;
    info.draw = true;
    info.index = ResolveColour(dc, pen->colour);
    info.width = ScaleWidth(dc, pen->width);
    info.insideFrame = pen->style == PS_INSIDEFRAME;
    return info;
}

bool CurrentBrush(DC& dc, HBRUSH handle, BYTE* index)
{
    auto value = reinterpret_cast<uintptr_t>(handle);
    // Handle values 1 to COLOR_BTNHIGHLIGHT + 1 are read as a system colour index plus one. For
    // example, handle 6 gives GetSysColor(5), which is white.
    if (value >= 1 && value <= COLOR_BTNHIGHLIGHT + 1) {
        *index = ResolveColour(dc, GetSysColor(int(value - 1)));
        return true;
    }
    auto* brush = Find<Brush>(handle, OBJ_BRUSH);
    // A missing or null brush gives false, and *index is left as it was.
    if (!brush || brush->style == BS_NULL) return false;
    *index = ResolveColour(dc, brush->colour);
    return true;
}

// A device rectangle from two logical corners, normalised.
RECT DeviceRect(const DC& dc, int l, int t, int r, int b)
{
    // The corners are normalised because the mapping may flip an axis.
    POINT a = ToDevice(dc, {l, t}), c = ToDevice(dc, {r, b});
    return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// Bresenham from a to b, the end point excluded, stamping a square pen.
void Line(Painter& paint, POINT a, POINT b, const PenInfo& pen)
{
    // dy is kept negative, so err carries both axes in one sum.
    int dx = std::abs(int(b.x - a.x)), dy = -std::abs(int(b.y - a.y));
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    // lo and hi split the width around the centre point. Width 3 gives 1 and 1, a 3x3 square;
    // width 4 gives 1 and 2, so the extra pixel lies right and below.
    int lo = (pen.width - 1) / 2, hi = pen.width / 2;
    // The end point is never drawn, so joined segments do not draw their shared point twice, and a
    // zero-length line draws nothing.
    while (x != b.x || y != b.y) {
        if (pen.width == 1)
            paint.Pixel(x, y, pen.index);
        else
            for (int yy = y - lo; yy <= y + hi; ++yy) paint.Span(yy, x - lo, x + hi + 1, pen.index);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The outline and interior of an ellipse inscribed in [l, r) x [t, b), as
// per-row spans: for each row, the covered x range.
struct RowRange {
    int x0, x1;
};
std::vector<RowRange> EllipseRows(const RECT& r)
{
    // Each row is sampled at its pixel centre. For [0,4) x [0,4), row 0 has y = -1.5, t = 0.4375
    // and half ≈ 1.32, giving [1,3); row 1 has y = -0.5 and half ≈ 1.94, giving [0,4).
    int w = r.right - r.left, h = r.bottom - r.top;
    // A negative height gives no rows.
    std::vector<RowRange> rows(size_t(std::max(h, 0)));
    double a = w / 2.0, b = h / 2.0, cx = r.left + a, cy = r.top + b;
    for (int i = 0; i < h; ++i) {
        double y = r.top + i + 0.5 - cy;
        double t = 1.0 - (y * y) / (b * b);
        double half = t > 0 ? a * std::sqrt(t) : 0;
        int x0 = int(std::lround(cx - half)), x1 = int(std::lround(cx + half));
        // A row whose width rounds to nothing still gets one pixel at the centre, so every row has
        // at least one pixel.
        if (x1 <= x0) {
            x0 = int(std::floor(cx));
            x1 = x0 + 1;
        }
        rows[size_t(i)] = {x0, x1};
    }
    return rows;
}

// Draws a shape given by row ranges: interior with the brush, a band of
// the pen's width along its edge with the pen.
void FillShape(Painter& paint, int top, const std::vector<RowRange>& outer, const std::vector<RowRange>* inner,
               int innerTop, bool fill, BYTE brush, bool outline, BYTE pen)
{
    for (size_t i = 0; i < outer.size(); ++i) {
        int y = top + int(i);
        RowRange o = outer[i];
        const RowRange* in = nullptr;
        if (inner) {
            // Inner rows line up with outer rows through innerTop. An outer row with no inner row
            // is drawn entirely with the pen.
            int k = y - innerTop;
            if (k >= 0 && k < int(inner->size())) in = &(*inner)[size_t(k)];
        }
        if (!outline) {
            if (fill) paint.Span(y, o.x0, o.x1, brush);
        } else if (!in) {
            paint.Span(y, o.x0, o.x1, pen);
        } else {
            // When the inner row is wider than the outer one, a pen span has x0 past x1, and Span
            // writes nothing for it.
            paint.Span(y, o.x0, in->x0, pen);
            if (fill) paint.Span(y, in->x0, in->x1, brush);
            paint.Span(y, in->x1, o.x1, pen);
        }
    }
}

std::vector<RowRange> RoundRectRows(const RECT& r, int ew, int eh)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    // The corner ellipse is clamped to the shape. Below 2 pixels on either axis the shape is a
    // plain rectangle.
    ew = std::min(std::abs(ew), w);
    eh = std::min(std::abs(eh), h);
    std::vector<RowRange> rows(size_t(std::max(h, 0)));
    if (ew < 2 || eh < 2) {
        for (auto& row : rows) row = {r.left, r.right};
        return rows;
    }
    auto corner = EllipseRows(RECT{r.left, r.top, r.left + ew, r.top + eh});
    int half = eh / 2;
    for (int i = 0; i < h; ++i) {
        int k = -1;
        // The top rows use corner rows 0..half-1 and the bottom rows use the corner's lower rows.
        // For example, with h = 10 and eh = 4, half is 2: rows 0 and 1 take k = 0 and 1, rows 8
        // and 9 take k = 2 and 3, and the rows between are full width.
        if (i < half) k = i;
        else if (i >= h - (eh - half)) k = eh - (h - i);
        if (k < 0) {
            rows[size_t(i)] = {r.left, r.right};
        } else {
            // The inset is measured on the top-left corner ellipse and mirrored on the right side.
            int inset = corner[size_t(k)].x0 - r.left;
            rows[size_t(i)] = {r.left + inset, r.right - inset};
        }
    }
    return rows;
}

RECT Inset(const RECT& r, int d)
{
    return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d};
}

// Rectangle, Ellipse and RoundRect share this: the pen is centred on the
// edge unless it is an inside-frame pen, and it always lies within
// [l, r) x [t, b) for a one-pixel pen. A shape without a pen is only its
// interior, the shape of [l, r - 1) x [t, b - 1): one pixel short on the
// right and at the bottom where the pen would have been, as on Win32
// (callers filling with a null pen add one for it). A polygon's fill needs
// no such rule: its right and bottom edges are outside it anyway.
template <class RowsFn>
BOOL Shape(HDC handle, int l, int t, int r, int b, RowsFn rowsOf)
{
    DC* dc = FindDC(handle);
    if (!dc) return FALSE;
    RECT box = DeviceRect(*dc, l, t, r, b);
    PenInfo pen = CurrentPen(*dc);
    BYTE brush = 0;
    bool fill = CurrentBrush(*dc, dc->state.brush, &brush);
    // The painter is built before the early return. If it draws nothing, drew_ stays false and
    // nothing is presented.
    Painter paint(*dc);
    // A centred wide pen grows the box outward by half its width; for example, width 5 grows it by
    // 2 on each side. An inside-frame pen stays within the box.
    if (pen.draw && pen.width > 1 && !pen.insideFrame) box = Inset(box, -(pen.width / 2));
    if (!pen.draw) {
        --box.right;
        --box.bottom;
    }
    // A box left empty by these adjustments draws nothing and still succeeds.
    if (box.right <= box.left || box.bottom <= box.top) return TRUE;
    auto outer = rowsOf(box);
    if (!pen.draw) {
        FillShape(paint, box.top, outer, nullptr, 0, fill, brush, false, 0);
    } else {
        RECT in = Inset(box, pen.width);
        std::vector<RowRange> inner;
        // If the inset leaves nothing, inner stays empty and every row is drawn with the pen.
        if (in.right > in.left && in.bottom > in.top) inner = rowsOf(in);
        FillShape(paint, box.top, outer, &inner, in.top, fill, brush, true, pen.index);
    }
    return TRUE;
}

}  // namespace

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT old)
{
    DC* dc = FindDC(handle);
    if (!dc) return FALSE;
    if (old) *old = dc->state.position;
    // The position is stored in logical coordinates, and nothing is drawn.
    dc->state.position = {x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y)
{
    DC* dc = FindDC(handle);
    if (!dc) return FALSE;
    PenInfo pen = CurrentPen(*dc);
    if (pen.draw) {
        Painter paint(*dc);
        Line(paint, ToDevice(*dc, dc->state.position), ToDevice(*dc, {x, y}), pen);
    }
    // The position moves even when the pen draws nothing.
    dc->state.position = {x, y};
    return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count)
{
    DC* dc = FindDC(handle);
    // The current position is neither used nor updated.
    if (!dc || !points || count < 2) return FALSE;
    PenInfo pen = CurrentPen(*dc);
    if (!pen.draw) return TRUE;
    Painter paint(*dc);
    for (int i = 0; i + 1 < count; ++i) Line(paint, ToDevice(*dc, points[i]), ToDevice(*dc, points[i + 1]), pen);
    return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count)
{
    DC* dc = FindDC(handle);
    if (!dc || !points || count < 2) return FALSE;
    std::vector<POINT> device(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) device[size_t(i)] = ToDevice(*dc, points[i]);
    Painter paint(*dc);
    BYTE brush = 0;
    // The brush fills first and the pen outlines afterwards, so the outline lies over the fill.
    // The modulo closes the shape from the last point back to the first.
    if (CurrentBrush(*dc, dc->state.brush, &brush))
        paint.FillRegion(Region::FromPolygon(device.data(), count, dc->state.polyFillMode == WINDING), brush);
    PenInfo pen = CurrentPen(*dc);
    if (pen.draw)
        for (int i = 0; i < count; ++i) Line(paint, device[size_t(i)], device[size_t((i + 1) % count)], pen);
    return TRUE;
}

BOOL Rectangle(HDC dc, int l, int t, int r, int b)
{
    return Shape(dc, l, t, r, b, [](const RECT& box) {
        // Every row spans the full width of the box.
        return std::vector<RowRange>(size_t(box.bottom - box.top), RowRange{box.left, box.right});
    });
}

BOOL Ellipse(HDC dc, int l, int t, int r, int b)
{
    return Shape(dc, l, t, r, b, [](const RECT& box) { return EllipseRows(box); });
}

BOOL RoundRect(HDC handle, int l, int t, int r, int b, int ew, int eh)
{
    DC* dc = FindDC(handle);
    if (!dc) return FALSE;
    // The corner width scales like a pen width. The height is the difference between two mapped
    // points, so the mapping's offset cancels out.
    int dw = ScaleWidth(*dc, ew);
    POINT e0 = ToDevice(*dc, {0, 0}), e1 = ToDevice(*dc, {0, eh});
    int dh = std::abs(int(e1.y - e0.y));
    return Shape(handle, l, t, r, b, [&](const RECT& box) { return RoundRectRows(box, dw, dh); });
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour)
{
    DC* dc = FindDC(handle);
    if (!dc) return CLR_INVALID;
    BYTE index = ResolveColour(*dc, colour);
    Painter paint(*dc);
    // Always copies, whatever the DC's raster operation. The result is the hardware colour chosen,
    // even when the pixel is clipped away.
    paint.SetRop(R2_COPYPEN);
    POINT p = ToDevice(*dc, {x, y});
    paint.Pixel(p.x, p.y, index);
    const auto& e = TheScreen().hardware[index];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

COLORREF GetPixel(HDC handle, int x, int y)
{
    DC* dc = FindDC(handle);
    if (!dc) return CLR_INVALID;
    POINT p = ToDevice(*dc, {x, y});
    Region clip = dc->EffectiveClip();
    int sx = p.x + dc->origin.x, sy = p.y + dc->origin.y;
    // A point outside the clip gives CLR_INVALID before the surface is read.
    if (!clip.Contains(sx, sy)) return CLR_INVALID;
    Surface s = dc->Target();
    const auto& e = TheScreen().hardware[s.Row(sy)[sx]];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

int FillRect(HDC handle, LPCRECT rect, HBRUSH brushHandle)
{
    DC* dc = FindDC(handle);
    if (!dc || !rect) return 0;
    BYTE index = 0;
    if (!CurrentBrush(*dc, brushHandle, &index)) return 0;
    RECT r = DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    Painter paint(*dc);
    // Always copies. right and bottom are exclusive, and no pen is drawn.
    paint.SetRop(R2_COPYPEN);
    for (int y = r.top; y < r.bottom; ++y) paint.Span(y, r.left, r.right, index);
    return 1;
}

int FrameRect(HDC handle, LPCRECT rect, HBRUSH brushHandle)
{
    DC* dc = FindDC(handle);
    if (!dc || !rect) return 0;
    BYTE index = 0;
    if (!CurrentBrush(*dc, brushHandle, &index)) return 0;
    RECT r = DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    Painter paint(*dc);
    paint.SetRop(R2_COPYPEN);
    // The top and bottom rows are full width. The two columns cover only the rows between them, so
    // the corners are drawn once; on a one-row rectangle the columns are empty.
    paint.Span(r.top, r.left, r.right, index);
    paint.Span(r.bottom - 1, r.left, r.right, index);
    paint.Column(r.left, r.top + 1, r.bottom - 1, index);
    paint.Column(r.right - 1, r.top + 1, r.bottom - 1, index);
    return 1;
}

BOOL InvertRect(HDC handle, LPCRECT rect)
{
    DC* dc = FindDC(handle);
    if (!dc || !rect) return FALSE;
    RECT r = DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    Painter paint(*dc);
    paint.SetRop(R2_NOT);
    // Under R2_NOT the index is ignored.
    for (int y = r.top; y < r.bottom; ++y) paint.Span(y, r.left, r.right, 0);
    return TRUE;
}

BOOL DrawFocusRect(HDC handle, LPCRECT rect)
{
    DC* dc = FindDC(handle);
    if (!dc || !rect) return FALSE;
    RECT r = DeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.right <= r.left || r.bottom <= r.top) return TRUE;
    // A dotted frame, XORed so that drawing it twice removes it.
    Painter paint(*dc);
    paint.SetRop(R2_NOT);
    // Every second pixel is inverted, starting at the corner. The guards stop a frame one pixel
    // thick from inverting the same pixel twice, which would undo it.
    for (int x = r.left; x < r.right; x += 2) {
        paint.Pixel(x, r.top, 0);
        if (r.bottom - 1 > r.top) paint.Pixel(x, r.bottom - 1, 0);
    }
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        paint.Pixel(r.left, y, 0);
        if (r.right - 1 > r.left) paint.Pixel(r.right - 1, y, 0);
    }
    return TRUE;
}

DWORD GetSysColor(int index)
{
    // The colours of a 256-colour desktop, all among the static entries.
    static const COLORREF colours[] = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255)};
    // An index outside the table gives 0.
    if (index < 0 || index > COLOR_BTNHIGHLIGHT) return 0;
    return colours[index];
}

HBRUSH GetSysColorBrush(int index)
{
    static HBRUSH brushes[COLOR_BTNHIGHLIGHT + 1] = {};
    if (index < 0 || index > COLOR_BTNHIGHLIGHT) return nullptr;
    // Each brush is made on first use and marked stock, so DeleteObject never erases it.
    if (!brushes[index]) {
        brushes[index] = CreateSolidBrush(GetSysColor(index));
        FindObject(brushes[index])->stock = true;
    }
    return brushes[index];
}

// ---- Regions -----------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto r = std::make_unique<RegionObject>();
    r->type = OBJ_REGION;
    // The corners are normalised; SetRectRgn below takes them as given.
    r->region = Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                            std::max(top, bottom)});
    return AddObject(std::move(r));
}

HRGN CreateRectRgnIndirect(LPCRECT rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    // A count of 0 is accepted.
    if (!points || count < 0) return nullptr;
    auto r = std::make_unique<RegionObject>();
    r->type = OBJ_REGION;
    r->region = Region::FromPolygon(points, count, fillMode == WINDING);
    return AddObject(std::move(r));
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    auto* d = Find<RegionObject>(dest, OBJ_REGION);
    auto* ra = Find<RegionObject>(a, OBJ_REGION);
    if (!d || !ra) return ERROR;
    // RGN_COPY ignores b.
    if (mode == RGN_COPY) {
        d->region = ra->region;
        return d->region.Complexity();
    }
    auto* rb = Find<RegionObject>(b, OBJ_REGION);
    if (!rb || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
    // Subtracting one turns RGN_AND through RGN_DIFF into Region::Op in the same order. The result
    // is the new region's complexity.
    d->region = Region::Combine(ra->region, rb->region, static_cast<Region::Op>(mode - 1));
    return d->region.Complexity();
}

int OffsetRgn(HRGN rgn, int dx, int dy)
{
    auto* r = Find<RegionObject>(rgn, OBJ_REGION);
    if (!r) return ERROR;
    r->region.Offset(dx, dy);
    return r->region.Complexity();
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    auto* r = Find<RegionObject>(rgn, OBJ_REGION);
    return r && r->region.Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, LPCRECT rect)
{
    auto* r = Find<RegionObject>(rgn, OBJ_REGION);
    return r && rect && r->region.Intersects(*rect);
}

int GetRgnBox(HRGN rgn, LPRECT box)
{
    auto* r = Find<RegionObject>(rgn, OBJ_REGION);
    if (!r || !box) return ERROR;
    *box = r->region.Box();
    return r->region.Complexity();
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    auto* r = Find<RegionObject>(rgn, OBJ_REGION);
    if (!r) return FALSE;
    r->region = Region(RECT{left, top, right, bottom});
    return TRUE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    auto* ra = Find<RegionObject>(a, OBJ_REGION);
    auto* rb = Find<RegionObject>(b, OBJ_REGION);
    return ra && rb && ra->region == rb->region;
}

BOOL FillRgn(HDC handle, HRGN rgn, HBRUSH brushHandle)
{
    DC* dc = FindDC(handle);
    auto* r = Find<RegionObject>(rgn, OBJ_REGION);
    if (!dc || !r) return FALSE;
    BYTE index = 0;
    if (!CurrentBrush(*dc, brushHandle, &index)) return FALSE;
    Painter paint(*dc);
    // Always copies, whatever the DC's raster operation.
    paint.SetRop(R2_COPYPEN);
    // Region coordinates are logical units in MM_TEXT; under other modes
    // they are taken as device units.
    Region shifted = r->region;
    // Under MM_TEXT the region is shifted by the device position of logical (0, 0).
    POINT o = ToDevice(*dc, {0, 0});
    if (dc->state.mapMode == MM_TEXT) shifted.Offset(o.x, o.y);
    paint.FillRegion(shifted, index);
    return TRUE;
}

}  // extern "C"
