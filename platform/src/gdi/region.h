// Regions as horizontal bands of sorted, disjoint spans: the shape clipping
// and update areas share. Coordinates are device pixels, right and bottom
// excluded.
#pragma once

#include <utility>
#include <vector>

#include "plat/wintypes.h"

namespace plat::gdi {

class Region {
public:
    struct Span {
        int x0, x1;
        bool operator==(const Span&) const = default;
    };
    struct Band {
        int y0, y1;
        std::vector<Span> spans;
    };

    Region() = default;
    explicit Region(const RECT& r);
    static Region FromPolygon(const POINT* points, int count, bool winding);

    enum class Op { And, Or, Xor, Diff };
    static Region Combine(const Region& a, const Region& b, Op op);

    bool Empty() const { return bands_.empty(); }
    RECT Box() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    void Offset(int dx, int dy);
    int Complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
    const std::vector<Band>& Bands() const { return bands_; }
    // The spans of row y, or nullptr when the row is empty.
    const std::vector<Span>* Row(int y) const;
    bool operator==(const Region& o) const;

    Region Intersect(const Region& o) const { return Combine(*this, o, Op::And); }
    Region Intersect(const RECT& r) const { return Combine(*this, Region(r), Op::And); }

private:
    void AddRow(int y0, int y1, std::vector<Span> spans);
    std::vector<Band> bands_;
};

}  // namespace plat::gdi
