// The flat field background: "field1.bmp" under the sprites, 1:1 or with
// every pixel doubled.
#include <algorithm>

#include "dispint.h"
#include "plat/windows.h"
#include "vimbra/scene.h"

namespace {

// Source name handed to DispContractBroken, which reports it with the number given at each call.
constexpr char kBackgroundSource[] = "FBBGRND";
constexpr char kPicture[] = "field1.bmp";
// The picture's last column and row: scrolling stays inside them.
constexpr int kLastColumn = 1279;
constexpr int kLastRow = 479;

// Only the two flat types pass. The type is then handed on as the stretch ratio and used as the
// scroll factor k in UpdateFlatScroll.
bool ValidType(int type)
{
    return type == DISPBG_FLAT || type == DISPBG_FLAT_DOUBLE;
}

}  // namespace

extern "C" {

// A bad type is reported before inst is checked. DispAlloc zero-fills the block, so origin and
// scroll start at 0,0. If the picture cannot be read, the block is freed again and the caller gets
// null.
FLATBACKGROUND* CreateFlatBackground(ANIMLIBINST* inst, int width, int height, int type)
{
    if (!ValidType(type)) {
        DispContractBroken(kBackgroundSource, 59);
        return nullptr;
    }
    if (!inst) return nullptr;
    auto* bg = static_cast<FLATBACKGROUND*>(DispAlloc(sizeof(FLATBACKGROUND)));
    if (!bg) return nullptr;
    bg->nType = type;
    bg->nWidth = width;
    bg->nHeight = height;
    // Without the picture there is nothing to show under the players; the
    // caller hears of it rather than drawing over an empty canvas.
    if (!SetBackgroundDibOnly(inst, kPicture, TRUE)) {
        OutputDebugString("pellan32: the flat field picture field1.bmp cannot be read\r\n");
        DispFree(bg);
        return nullptr;
    }
    SetBackgroundStretch(inst, type);
    return bg;
}

// Sets the stretch back to 1 so that a later background is not drawn doubled. bg may be null
// because DispFree ignores null, and the result is always 1.
int FreeFlatBackground(FLATBACKGROUND* bg, ANIMLIBINST* inst)
{
    if (inst) {
        DeleteBackgroundDibOnly(inst);
        SetBackgroundStretch(inst, 1);
    }
    DispFree(bg);
    return 1;
}

// Recentres on 0,0, so a 400 x 300 view gets the origin -200,-150.
int ResizeFlatBackground(FLATBACKGROUND* bg, int width, int height)
{
    if (!bg) return 0;
    bg->nWidth = width;
    bg->nHeight = height;
    CentreFlatBackground(bg, 0, 0);
    return 1;
}

// Returns the type in force before the call. A refused type is reported and the current type is
// left and returned unchanged.
int SetFlatBackgroundType(FLATBACKGROUND* bg, ANIMLIBINST* inst, int type)
{
    if (!bg) return 0;
    if (!ValidType(type)) {
        DispContractBroken(kBackgroundSource, 128);
        return bg->nType;
    }
    const int old = bg->nType;
    bg->nType = type;
    if (inst) SetBackgroundStretch(inst, type);
    return old;
}

// The origin is the top-left of a view of nWidth x nHeight centred on x,y. Integer division makes
// a width of 401 at x 0 give -200.
void CentreFlatBackground(FLATBACKGROUND* bg, int x, int y)
{
    if (!bg) return;
    bg->xOrigin = x - bg->nWidth / 2;
    bg->yOrigin = y - bg->nHeight / 2;
}

// Pushes the view right and down until its top-left is not negative, then back left and up until
// its bottom-right lies within k times the picture's last column and row. With k 1, a 400 x 300
// view at -200,-150 moves by 200,150 to 0,0..399,299, which already fits, so the scroll is 0,0.
void UpdateFlatScroll(FLATBACKGROUND* bg, int* x, int* y)
{
    if (!bg) return;
    const int k = bg->nType;
    RECT r{bg->xOrigin, bg->yOrigin, bg->xOrigin + bg->nWidth - 1, bg->yOrigin + bg->nHeight - 1};
    const int dx1 = std::max(0, -k * int(r.left)), dy1 = std::max(0, -k * int(r.top));
    OffsetRect(&r, dx1, dy1);
    const int dx2 = std::min(0, k * kLastColumn - int(r.right)),
              dy2 = std::min(0, k * kLastRow - int(r.bottom));
    OffsetRect(&r, dx2, dy2);
    bg->xScroll = r.left;
    bg->yScroll = r.top;
    if (x) *x = bg->xScroll;
    if (y) *y = bg->yScroll;
}

// Paints from the scroll that the last UpdateFlatScroll stored, which is 0,0 before any call.
void PaintFlatBackground(FLATBACKGROUND* bg, ANIMLIBINST* inst, HDC dc)
{
    if (!bg || !inst) return;
    PaintSceneStretchPlus(inst, dc, 1, bg->xScroll, bg->yScroll);
}

}  // extern "C"
