// A set of disjoint rectangles: the update regions and visible regions of
// windows. Kept small on purpose; the drawing side has its own span regions.
#pragma once

#include <vector>

#include "plat/wintypes.h"

namespace plat::user {

inline bool RectEmpty(const RECT& r)
{
    // Right and bottom edges are exclusive, so a rect of zero or negative width or height is
    // empty.
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT Intersect(const RECT& a, const RECT& b)
{
    // An empty result is normalised to {0,0,0,0}: {0,0,10,10} and {20,20,30,30} first give
    // {20,20,10,10}, which is then returned as zeros.
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

inline RECT Offset(RECT r, LONG dx, LONG dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r) { Add(r); }

    bool Empty() const { return rects_.empty(); }
    void Clear() { rects_.clear(); }
    const std::vector<RECT>& Rects() const { return rects_; }

    // Keeps the rectangles disjoint by cutting the new rect against each one already held. Only
    // the uncovered pieces are appended, and existing rectangles are never merged or split.
    void Add(const RECT& r)
    {
        if (RectEmpty(r)) return;
        std::vector<RECT> pieces{r};
        for (const RECT& have : rects_) {
            std::vector<RECT> next;
            for (const RECT& p : pieces) Cut(p, have, next);
            pieces.swap(next);
            // A rect already fully covered stops early and changes nothing.
            if (pieces.empty()) return;
        }
        rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    }

    void Add(const Region& other)
    {
        for (const RECT& r : other.rects_) Add(r);
    }

    // Every rectangle held is cut by r, so one rectangle may become up to four.
    void Subtract(const RECT& r)
    {
        if (RectEmpty(r)) return;
        std::vector<RECT> next;
        for (const RECT& have : rects_) Cut(have, r, next);
        rects_.swap(next);
    }

    void Subtract(const Region& other)
    {
        for (const RECT& r : other.rects_) Subtract(r);
    }

    void Intersect(const RECT& clip)
    {
        std::vector<RECT> next;
        for (const RECT& have : rects_) {
            RECT i = user::Intersect(have, clip);
            if (!RectEmpty(i)) next.push_back(i);
        }
        rects_.swap(next);
    }

    Region Intersected(const RECT& clip) const
    {
        Region r = *this;
        r.Intersect(clip);
        return r;
    }

    bool Intersects(const RECT& r) const
    {
        for (const RECT& have : rects_)
            if (!RectEmpty(user::Intersect(have, r))) return true;
        return false;
    }

    void Offset(LONG dx, LONG dy)
    {
        for (RECT& r : rects_) r = user::Offset(r, dx, dy);
    }

    // An empty region gives {0,0,0,0}. Otherwise this is the smallest rect that covers every
    // piece.
    RECT Bounds() const
    {
        if (rects_.empty()) return RECT{0, 0, 0, 0};
        RECT b = rects_.front();
        for (const RECT& r : rects_) {
            if (r.left < b.left) b.left = r.left;
            if (r.top < b.top) b.top = r.top;
            if (r.right > b.right) b.right = r.right;
            if (r.bottom > b.bottom) b.bottom = r.bottom;
        }
        return b;
    }

    long long Area() const
    {
        long long a = 0;
        // The products are computed in long long so that large rects do not overflow. The sum is
        // exact because the pieces never overlap.
        for (const RECT& r : rects_) a += (long long)(r.right - r.left) * (r.bottom - r.top);
        return a;
    }

private:
    // Appends the parts of `from` that lie outside `hole`.
    static void Cut(const RECT& from, const RECT& hole, std::vector<RECT>& out)
    {
        // The top and bottom bands take the full width, and the side pieces only the height of the
        // overlap, so no two pieces overlap. From {0,0,10,10} with a hole of {3,3,6,6}:
        // {0,0,10,3}, {0,6,10,10}, {0,3,3,6}, {6,3,10,6}.
        RECT i = user::Intersect(from, hole);
        if (RectEmpty(i)) {
            out.push_back(from);
            return;
        }
        if (from.top < i.top) out.push_back(RECT{from.left, from.top, from.right, i.top});
        if (i.bottom < from.bottom) out.push_back(RECT{from.left, i.bottom, from.right, from.bottom});
        if (from.left < i.left) out.push_back(RECT{from.left, i.top, i.left, i.bottom});
        if (i.right < from.right) out.push_back(RECT{i.right, i.top, from.right, i.bottom});
    }

    // The rectangles are pairwise disjoint, none is empty, and they are kept in no particular
    // order.
    std::vector<RECT> rects_;
};

}  // namespace plat::user
