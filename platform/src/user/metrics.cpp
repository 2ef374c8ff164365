// System metrics and the rectangle helpers.
#include "user/user_internal.h"

extern "C" {

// Looks the index up in the table by linear search, so an index that is not listed gives 0. The
// maximized and max-track sizes are the screen plus one thick frame on each side, and the
// full-screen height is the screen less one caption.
int GetSystemMetrics(int index)
{
    using namespace plat::user;
    struct Metric {
        int index;
        int value;
    };
    static constexpr Metric kMetrics[] = {
        {SM_CXSCREEN, kScreenWidth},
        {SM_CYSCREEN, kScreenHeight},
        {SM_CXVSCROLL, kScrollBar},
        {SM_CYHSCROLL, kScrollBar},
        {SM_CYVSCROLL, kScrollBar},
        {SM_CXHSCROLL, kScrollBar},
        {SM_CYVTHUMB, kScrollBar},
        {SM_CXHTHUMB, kScrollBar},
        {SM_CYCAPTION, kCaption},
        {SM_CXBORDER, kBorder},
        {SM_CYBORDER, kBorder},
        {SM_CXDLGFRAME, kDlgFrame},
        {SM_CYDLGFRAME, kDlgFrame},
        {SM_CXFRAME, kThickFrame},
        {SM_CYFRAME, kThickFrame},
        {SM_CYMENU, kMenuBar},
        {SM_CXICON, 32},
        {SM_CYICON, 32},
        {SM_CXCURSOR, 32},
        {SM_CYCURSOR, 32},
        {SM_CXFULLSCREEN, kScreenWidth},
        {SM_CYFULLSCREEN, kScreenHeight - kCaption},
        {SM_MOUSEPRESENT, 1},
        {SM_CMOUSEBUTTONS, 2},
        {SM_CXMIN, 112},
        {SM_CYMIN, 27},
        {SM_CXMINTRACK, 112},
        {SM_CYMINTRACK, 27},
        {SM_CXMAXTRACK, kScreenWidth + 2 * kThickFrame},
        {SM_CYMAXTRACK, kScreenHeight + 2 * kThickFrame},
        {SM_CXMAXIMIZED, kScreenWidth + 2 * kThickFrame},
        {SM_CYMAXIMIZED, kScreenHeight + 2 * kThickFrame},
        {SM_CXSIZE, kCaptionButton},
        {SM_CYSIZE, kCaption - 1},
        {SM_CXDOUBLECLK, kDoubleClickSlop},
        {SM_CYDOUBLECLK, kDoubleClickSlop},
        {SM_CXEDGE, 2},
        {SM_CYEDGE, 2},
        {SM_CXSMICON, 16},
        {SM_CYSMICON, 16},
        {SM_CYSMCAPTION, 15},
    };
    for (const auto& m : kMetrics)
        if (m.index == index) return m.value;
    return 0;
}

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom)
{
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r)
{
    return SetRect(r, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT to, const RECT* from)
{
    if (!to || !from) return FALSE;
    *to = *from;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r)
{
    // A null pointer counts as empty.
    return !r || plat::user::RectEmpty(*r);
}

BOOL PtInRect(const RECT* r, POINT pt)
{
    // Right and bottom edges are exclusive: in {0,0,10,10}, the point (9,9) is inside and (10,0)
    // is not.
    return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

BOOL OffsetRect(LPRECT r, int dx, int dy)
{
    if (!r) return FALSE;
    *r = plat::user::Offset(*r, dx, dy);
    return TRUE;
}

// Negative dx or dy shrink the rectangle, and nothing clamps the result.
BOOL InflateRect(LPRECT r, int dx, int dy)
{
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b)
{
    // out is written even when the rectangles do not overlap; the return value only says whether
    // that intersection is non-empty.
    if (!out || !a || !b) return FALSE;
    *out = plat::user::Intersect(*a, *b);
    return !plat::user::RectEmpty(*out);
}

BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b) return FALSE;
    bool ea = plat::user::RectEmpty(*a), eb = plat::user::RectEmpty(*b);
    // Empty rectangles take no part in the union, so {5,5,5,5} with {0,0,2,2} gives {0,0,2,2}
    // rather than stretching to (5,5).
    if (ea && eb) {
        *out = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (ea) {
        *out = *b;
        return TRUE;
    }
    if (eb) {
        *out = *a;
        return TRUE;
    }
    *out = RECT{a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
                a->right > b->right ? a->right : b->right, a->bottom > b->bottom ? a->bottom : b->bottom};
    return TRUE;
}

BOOL SubtractRect(LPRECT out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b) return FALSE;
    // Only a cut that leaves a rectangle changes a; anything else leaves it whole.
    RECT r = *a;
    RECT i = plat::user::Intersect(*a, *b);
    // With a={0,0,10,10} and b={0,0,4,10}, the overlap spans the full height and starts at the
    // left edge, so left becomes 4, giving {4,0,10,10}. With b={2,0,4,10}, the overlap touches
    // neither side edge, so a stays whole.
    if (!plat::user::RectEmpty(i)) {
        if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left) r.left = i.right;
            else if (i.right == r.right) r.right = i.left;
        } else if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top) r.top = i.bottom;
            else if (i.bottom == r.bottom) r.bottom = i.top;
        }
    }
    *out = r;
    // When b covers all of a, the overlap equals a and left is moved onto right. The empty result
    // is zeroed, and the function returns FALSE.
    if (plat::user::RectEmpty(r)) {
        *out = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    // A null on either side compares unequal, even when both are null.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

}  // extern "C"
