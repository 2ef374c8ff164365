// The window manager's side of window DCs.
#pragma once

#include "plat/user.h"
#include "user/region.h"

namespace plat::user {

// A DC for BeginPaint clipped to `update` (client coordinates).
HDC PaintDC(HWND hwnd, const Region& update);
void EndPaintDC(HWND hwnd, HDC dc);
void FreeOwnDC(HWND hwnd);
// The rectangles of a region handle; false when it is not one.
bool RegionRects(HRGN rgn, Region* out);

}  // namespace plat::user
