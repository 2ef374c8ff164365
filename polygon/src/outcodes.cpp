// Region codes of a point list against a rectangle.
#include <algorithm>

#include "dravo32/dravo32.h"

// OR shows which bounds any point passes and AND which bounds all points pass, so a nonzero low
// nibble means the list lies wholly outside; no points, or a null array, give 0x0F.
extern "C" int OutCodes(int left, int y0, int right, int y1, const sSPOINT* pts, int count)
{
    const int ymin = std::min(y0, y1), ymax = std::max(y0, y1);
    int orCodes = 0, andCodes = 0x0F;
    for (int i = 0; pts && i < count; ++i) {
        int c = 0;
        if (pts[i].x < left) c |= 1;
        if (pts[i].x >= right) c |= 2;
        if (pts[i].y < ymin) c |= 4;
        if (pts[i].y >= ymax) c |= 8;
        orCodes |= c;
        andCodes &= c;
    }
    return (orCodes << 4) | andCodes;
}
