/*
 * Builds and queries pixel regions kept as a list of bands sorted top to bottom, each a y range
 * holding sorted, disjoint x spans with the right and bottom edges excluded. Rectangles and
 * polygons are turned into bands directly. Combine cuts both inputs at every band edge into slabs,
 * merges each slab's two span lists with an edge sweep, and appends the result through AddRow.
 * Apart from the rectangle constructor, bands are appended only through AddRow, which drops empty
 * rows and extends the last band when a touching row has the same spans, so no stored band has an
 * empty span list. The queries binary-search or walk this band list and depend on its order.
 */
#include "gdi/region.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "plat/gdi.h"

namespace plat::gdi {

namespace {

using Spans = std::vector<Region::Span>;

// Merges two rows of half-open spans under op by sweeping their edges left to right. Each edge
// toggles membership of its own row, and all edges at one x are applied before testing. A span
// opens where op turns true and closes where it turns false. Example, And of a {0,10} and b
// {5,15}: at 5 both are inside so a span starts, and at 10 a leaves so {5,10} is emitted. Touching
// spans of one row, like {0,5} and {5,10}, toggle twice at 5 and come out as one span {0,10}.
Spans CombineSpans(const Spans& a, const Spans& b, Region::Op op)
{
    // Walk the sorted edges of both rows, tracking inside/outside of each.
    std::vector<std::pair<int, int>> edges;  // x, which (0 = a, 1 = b)
    for (auto& s : a) edges.insert(edges.end(), {{s.x0, 0}, {s.x1, 0}});
    for (auto& s : b) edges.insert(edges.end(), {{s.x0, 1}, {s.x1, 1}});
    std::sort(edges.begin(), edges.end());
    bool in[2] = {false, false};
    auto inside = [&] {
        switch (op) {
        case Region::Op::And: return in[0] && in[1];
        case Region::Op::Or: return in[0] || in[1];
        case Region::Op::Xor: return in[0] != in[1];
        case Region::Op::Diff: return in[0] && !in[1];
        }
        return false;
    };
    Spans out;
    bool was = false;
    int start = 0;
    for (size_t i = 0; i < edges.size();) {
        int x = edges[i].first;
        while (i < edges.size() && edges[i].first == x) {
            in[edges[i].second] = !in[edges[i].second];
            ++i;
        }
        bool now = inside();
        if (now && !was) start = x;
        if (!now && was && x > start) out.push_back({start, x});
        was = now;
    }
    return out;
}

}  // namespace

Region::Region(const RECT& r)
{
    // An empty or inverted rectangle leaves the region with no bands rather than a band with a
    // zero-width span.
    if (r.right > r.left && r.bottom > r.top) bands_.push_back({r.top, r.bottom, {{r.left, r.right}}});
}

// Appends a band below the last one, so callers must pass rows in increasing y without overlap. An
// empty span list or y range is dropped. A row that starts where the last band ends and has the
// same spans only extends that band, so four identical one-pixel polygon rows become a single
// band.
void Region::AddRow(int y0, int y1, std::vector<Span> spans)
{
    if (spans.empty() || y1 <= y0) return;
    if (!bands_.empty() && bands_.back().y1 == y0 && bands_.back().spans == spans) {
        bands_.back().y1 = y1;
        return;
    }
    bands_.push_back({y0, y1, std::move(spans)});
}

// Cuts the plane at every band edge of both inputs and combines each slab between neighbouring
// cuts. Example: a covering y 0-10 and b covering 5-15 give slabs 0-5, 5-10 and 10-15, with b
// absent from the first and a absent from the last. Slabs are visited top-down, so ia and ib only
// ever move forward.
Region Region::Combine(const Region& a, const Region& b, Op op)
{
    std::vector<int> ys;
    for (auto* r : {&a, &b})
        for (auto& band : r->bands_) ys.insert(ys.end(), {band.y0, band.y1});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    Region out;
    // The empty row used when a slab lies in a gap of one input; two empty rows give no spans
    // under any op, so gaps in both inputs produce nothing.
    static const Spans none;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int y0 = ys[i], y1 = ys[i + 1];
        while (ia < a.bands_.size() && a.bands_[ia].y1 <= y0) ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].y1 <= y0) ++ib;
        const Spans& sa = ia < a.bands_.size() && a.bands_[ia].y0 <= y0 ? a.bands_[ia].spans : none;
        const Spans& sb = ib < b.bands_.size() && b.bands_[ib].y0 <= y0 ? b.bands_[ib].spans : none;
        out.AddRow(y0, y1, CombineSpans(sa, sb, op));
    }
    return out;
}

// Scan-converts the polygon one pixel row at a time, from its lowest to its highest vertex y. Null
// points or fewer than three give an empty region, and winding picks the nonzero rule over
// even-odd.
Region Region::FromPolygon(const POINT* pts, int count, bool winding)
{
    Region out;
    if (!pts || count < 3) return out;
    int ymin = INT_MAX, ymax = INT_MIN;
    for (int i = 0; i < count; ++i) {
        ymin = std::min<int>(ymin, pts[i].y);
        ymax = std::max<int>(ymax, pts[i].y);
    }
    // Sample each row at its centre; crossings are rounded to the nearest
    // pixel boundary so shared edges of adjacent polygons neither overlap
    // nor leave gaps.
    for (int y = ymin; y < ymax; ++y) {
        double cy = y + 0.5;
        std::vector<std::pair<int, int>> xs;  // boundary, direction
        for (int i = 0; i < count; ++i) {
            POINT p = pts[i], q = pts[(i + 1) % count];
            if (p.y == q.y) continue;
            // +1 for edges running down (y increasing) and -1 for edges running up, taken before
            // the endpoints are swapped so the edge keeps its sense.
            int dir = q.y > p.y ? 1 : -1;
            if (p.y > q.y) std::swap(p, q);
            // Half-open in y: an edge covers centres from its top y up to, but not including, its
            // bottom y, so a vertex shared by two edges is crossed once.
            if (cy < p.y || cy >= q.y) continue;
            double x = p.x + (cy - p.y) * double(q.x - p.x) / double(q.y - p.y);
            xs.push_back({int(std::floor(x + 0.5)), dir});
        }
        std::sort(xs.begin(), xs.end());
        Spans spans;
        int wind = 0;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            // Each crossing moves the count for the gap up to the next crossing, which is inside
            // when the count is nonzero (winding) or odd. Example: the square
            // (0,0),(4,0),(4,4),(0,4) at row 0 gives crossings (0,-1) and (4,+1); after the first,
            // wind is -1, so {0,4} is filled.
            wind += winding ? xs[k].second : 1;
            bool inside = winding ? wind != 0 : (wind & 1) != 0;
            if (inside && xs[k + 1].first > xs[k].first) {
                // Overlapping or touching runs, as from self-intersecting shapes, are merged so
                // the row's spans stay sorted and disjoint.
                if (!spans.empty() && spans.back().x1 >= xs[k].first)
                    spans.back().x1 = std::max(spans.back().x1, xs[k + 1].first);
                else
                    spans.push_back({xs[k].first, xs[k + 1].first});
            }
        }
        out.AddRow(y, y + 1, std::move(spans));
    }
    return out;
}

RECT Region::Box() const
{
    if (bands_.empty()) return RECT{0, 0, 0, 0};
    // Every band holds at least one span, and spans are sorted, so each band's first and last span
    // give its horizontal extent.
    RECT r{INT_MAX, bands_.front().y0, INT_MIN, bands_.back().y1};
    for (auto& b : bands_) {
        r.left = std::min<LONG>(r.left, b.spans.front().x0);
        r.right = std::max<LONG>(r.right, b.spans.back().x1);
    }
    return r;
}

const std::vector<Region::Span>* Region::Row(int y) const
{
    // Binary search for the first band whose bottom lies below y; if that band starts after y,
    // then y falls in a gap between bands.
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.y1; });
    if (it == bands_.end() || it->y0 > y) return nullptr;
    return &it->spans;
}

bool Region::Contains(int x, int y) const
{
    auto* row = Row(y);
    if (!row) return false;
    for (auto& s : *row)
        if (x >= s.x0 && x < s.x1) return true;
    return false;
}

// Builds the whole intersection only to test whether it is empty.
bool Region::Intersects(const RECT& r) const
{
    return !Intersect(r).Empty();
}

// Moving everything by the same amount keeps bands sorted and spans disjoint, so nothing needs
// rebuilding.
void Region::Offset(int dx, int dy)
{
    for (auto& b : bands_) {
        b.y0 += dy;
        b.y1 += dy;
        for (auto& s : b.spans) {
            s.x0 += dx;
            s.x1 += dx;
        }
    }
}

int Region::Complexity() const
{
    if (bands_.empty()) return NULLREGION;
    // Exactly one band holding one span is a plain rectangle.
    if (bands_.size() == 1 && bands_[0].spans.size() == 1) return SIMPLEREGION;
    return COMPLEXREGION;
}

bool Region::operator==(const Region& o) const
{
    // Compares layout exactly: the same y ranges and identical span lists in the same order.
    if (bands_.size() != o.bands_.size()) return false;
    for (size_t i = 0; i < bands_.size(); ++i)
        if (bands_[i].y0 != o.bands_[i].y0 || bands_[i].y1 != o.bands_[i].y1 || bands_[i].spans != o.bands_[i].spans)
            return false;
    return true;
}

}  // namespace plat::gdi
