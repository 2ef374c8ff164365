// Device contexts: their table, state, mapping modes and clipping.
#include <cmath>
#include <cstdlib>

#include "gdi/gdi_internal.h"

namespace plat::gdi {

namespace {

// Every DC lives in this one table. It is created on first use and never destroyed, so handles can
// still be looked up while the program shuts down.
HandleTable<DC>& DCs()
{
    static auto* t = new HandleTable<DC>(0x6C000000);
    return *t;
}

// Set through SetWindowGeometryProvider. While it is null, every window DC gets an empty visible
// region in Refresh.
WindowGeometryFn windowGeometry = nullptr;

// Moves a slot to a new handle, taking one selectedIn count from the old object and giving one to
// the new. Assigning the handle already in the slot returns early, so a count is never taken and
// given back. Handles FindObject doesn't know, null included, are stored without any counting.
void Select(HGDIOBJ& slot, HGDIOBJ value)
{
    if (slot == value) return;
    if (Object* o = FindObject(slot)) --o->selectedIn;
    slot = value;
    if (Object* o = FindObject(slot)) ++o->selectedIn;
}

// Device = (logical - window origin) x viewport extent / window extent +
// viewport origin, rounded to nearest with halves away from zero.
LONG Map(LONG v, LONG org, LONG ext, LONG vext, LONG vorg)
{
    // A zero window extent would divide by zero, so every value then maps to the viewport origin.
    if (ext == 0) return vorg;
    long long num = (long long)(v - org) * vext;
    long long q = num / ext, r = num % ext;
    // Rounds by the remainder. With v=7, org=0, ext=3, vext=2: num=14, q=4, r=2, and 4>=3 moves q
    // to 5. With v=-7: num=-14, q=-4, r=-2, and the signs differ, so q becomes -5.
    if (2 * std::llabs(r) >= std::llabs((long long)ext)) q += ((num < 0) != (ext < 0)) ? -1 : 1;
    return LONG(q + vorg);
}

}  // namespace

DC* FindDC(HDC handle)
{
    return DCs().Find(handle);
}

// The table takes ownership; the returned handle is the table's key for the DC.
HDC AddDC(std::unique_ptr<DC> dc)
{
    return reinterpret_cast<HDC>(DCs().Add(std::move(dc)));
}

// Gives a DC fresh state with the stock pen, brush, font and palette selected. It keeps the bitmap
// already selected and drops every saved state. The selections are released first so the old
// objects lose their counts.
void SetDefaults(DC& dc)
{
    ReleaseSelections(dc);
    HBITMAP keepBitmap = dc.state.bitmap;
    dc.state = DCState{};
    Select(dc.state.pen, GetStockObject(BLACK_PEN));
    Select(dc.state.brush, GetStockObject(WHITE_BRUSH));
    Select(dc.state.font, GetStockObject(SYSTEM_FONT));
    Select(dc.state.palette, GetStockObject(DEFAULT_PALETTE));
    if (keepBitmap) {
        // Select does nothing when the slot already equals the value, so the slot is cleared
        // first. That makes re-selecting the kept bitmap give back the count ReleaseSelections
        // took.
        dc.state.bitmap = nullptr;
        Select(dc.state.bitmap, keepBitmap);
    }
    dc.saved.clear();
}

// Selecting null into each slot takes away the count this state gives its objects and leaves every
// slot null.
void ReleaseSelections(DC& dc)
{
    HGDIOBJ none = nullptr;
    Select(dc.state.pen, none);
    Select(dc.state.brush, none);
    Select(dc.state.font, none);
    Select(dc.state.palette, none);
    Select(dc.state.bitmap, none);
}

void SetWindowGeometryProvider(WindowGeometryFn fn)
{
    windowGeometry = fn;
}

Surface DC::Target() const
{
    // A memory DC draws into its selected bitmap, and into an empty surface if none is found.
    // Screen and window DCs all share the screen's pixels.
    if (kind == DCKind::Memory) {
        if (auto* b = Find<Bitmap>(state.bitmap, OBJ_BITMAP)) return b->AsSurface();
        return Surface{};
    }
    Screen& s = TheScreen();
    return Surface{s.pixels.data(), s.width, s.height, s.width, true};
}

// Recomputes where the DC lands on its target before each clip query. A window DC asks the
// provider for its origin and visible region and keeps only the part inside the target. Any other
// DC covers its whole target from 0,0.
void DC::Refresh()
{
    if (kind == DCKind::Window) {
        Region vis;
        if (!windowGeometry || !windowGeometry(hwnd, client, &origin, &vis)) {
            // No provider, or a failed lookup, leaves nothing visible. Drawing then clips
            // everything, and origin keeps its last value.
            visible = Region();
            return;
        }
        visible = vis.Intersect(Target().Bounds());
        return;
    }
    origin = {0, 0};
    visible = Region(Target().Bounds());
}

// The final clip in target coordinates: the visible region, cut by the paint clip when one is set,
// then by the DC's own clip region.
Region DC::EffectiveClip()
{
    Refresh();
    Region r = visible;
    if (paintClip) r = r.Intersect(*paintClip);
    if (state.clip) {
        Region c = *state.clip;
        // The selected clip is kept relative to the DC, so it is shifted by the window's origin
        // before the intersection.
        c.Offset(origin.x, origin.y);
        r = r.Intersect(c);
    }
    return r;
}

HDC CreateScreenDC()
{
    auto dc = std::make_unique<DC>();
    dc->kind = DCKind::Screen;
    SetDefaults(*dc);
    return AddDC(std::move(dc));
}

HDC CreateWindowDC(HWND hwnd, bool client, bool own)
{
    auto dc = std::make_unique<DC>();
    dc->kind = DCKind::Window;
    dc->hwnd = hwnd;
    dc->client = client;
    dc->own = own;
    SetDefaults(*dc);
    return AddDC(std::move(dc));
}

// Counts are released for the current state and for every saved state, because SaveDC gave each
// saved copy its own counts. A temporary DC is needed since ReleaseSelections works on a whole DC.
// Unknown handles are ignored.
void DestroyDC(HDC handle)
{
    DC* dc = FindDC(handle);
    if (!dc) return;
    ReleaseSelections(*dc);
    for (auto& s : dc->saved) {
        DC tmp;
        tmp.state = s;
        ReleaseSelections(tmp);
    }
    DCs().Erase(handle);
}

POINT ToDevice(const DC& dc, POINT p)
{
    const DCState& s = dc.state;
    // MM_TEXT only shifts by the two origins. Any other mode scales through Map with rounding.
    if (s.mapMode == MM_TEXT)
        return {p.x - s.windowOrg.x + s.viewportOrg.x, p.y - s.windowOrg.y + s.viewportOrg.y};
    return {Map(p.x, s.windowOrg.x, s.windowExt.cx, s.viewportExt.cx, s.viewportOrg.x),
            Map(p.y, s.windowOrg.y, s.windowExt.cy, s.viewportExt.cy, s.viewportOrg.y)};
}

POINT ToLogical(const DC& dc, POINT p)
{
    const DCState& s = dc.state;
    if (s.mapMode == MM_TEXT)
        return {p.x + s.windowOrg.x - s.viewportOrg.x, p.y + s.windowOrg.y - s.viewportOrg.y};
    // The inverse of ToDevice: the roles of the viewport and window origins and extents are
    // swapped.
    return {Map(p.x, s.viewportOrg.x, s.viewportExt.cx, s.windowExt.cx, s.windowOrg.x),
            Map(p.y, s.viewportOrg.y, s.viewportExt.cy, s.windowExt.cy, s.windowOrg.y)};
}

// Scales a logical width to device pixels. The result is never below 1, and mirrored extents still
// give a positive width. Example: windowExt 100, viewportExt 50, w=3 gives 1.5, rounded to 2.
int ScaleWidth(const DC& dc, int w)
{
    const DCState& s = dc.state;
    if (s.mapMode != MM_TEXT && s.windowExt.cx != 0)
        w = int(std::lround(std::fabs(double(w) * s.viewportExt.cx / s.windowExt.cx)));
    return w < 1 ? 1 : w;
}

// Puts a pen, brush, font, bitmap or palette into its slot and returns the handle it replaced. It
// returns null for an unknown handle, an unsupported type, or a refused bitmap.
HGDIOBJ SelectInto(DC& dc, HGDIOBJ obj)
{
    Object* o = FindObject(obj);
    if (!o) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->type) {
    case OBJ_PEN: slot = &dc.state.pen; break;
    case OBJ_BRUSH: slot = &dc.state.brush; break;
    case OBJ_FONT: slot = &dc.state.font; break;
    case OBJ_BITMAP:
        // Only memory DCs accept bitmaps.
        if (dc.kind != DCKind::Memory) return nullptr;
        // A bitmap can be selected into one memory DC at a time.
        if (o->selectedIn > 0 && dc.state.bitmap != obj) return nullptr;
        slot = &dc.state.bitmap;
        break;
    case OBJ_PAL: slot = &dc.state.palette; break;
    default: return nullptr;
    }
    HGDIOBJ old = *slot;
    Select(*slot, obj);
    return old;
}

HGDIOBJ SelectPaletteSlot(DC& dc, HPALETTE pal)
{
    HGDIOBJ old = dc.state.palette;
    Select(dc.state.palette, pal);
    return old;
}

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

// The DC handle argument is not used; every new memory DC starts from the defaults.
HDC CreateCompatibleDC(HDC)
{
    auto dc = std::make_unique<DC>();
    dc->kind = DCKind::Memory;
    SetDefaults(*dc);
    // A fresh memory DC draws on a 1 x 1 bitmap until one is selected.
    HBITMAP one = CreateBitmap(1, 1, 1, 8, nullptr);
    // The placeholder bitmap is flagged as stock before it is selected.
    Find<Object>(one, OBJ_BITMAP)->stock = true;
    SelectInto(*dc, one);
    return AddDC(std::move(dc));
}

BOOL DeleteDC(HDC handle)
{
    DC* dc = FindDC(handle);
    if (!dc) return FALSE;
    DestroyDC(handle);
    return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ obj)
{
    DC* dc = FindDC(handle);
    if (!dc) return nullptr;
    // A region is not selected into a slot. It becomes the clip region, and the handle returned is
    // the region's complexity cast to a handle.
    if (auto* r = Find<RegionObject>(obj, OBJ_REGION)) {
        dc->state.clip = r->region;
        return reinterpret_cast<HGDIOBJ>(uintptr_t(r->region.Complexity()));
    }
    return SelectInto(*dc, obj);
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type)
{
    DC* dc = FindDC(handle);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_PAL: return dc->state.palette;
    case OBJ_BITMAP: return dc->state.bitmap;
    }
    return nullptr;
}

int SaveDC(HDC handle)
{
    DC* dc = FindDC(handle);
    if (!dc) return 0;
    // The saved copy takes its own count on each selected object, so releasing the live state
    // later cannot zero an object a saved state still refers to. The result is the new depth,
    // counting from 1.
    dc->saved.push_back(dc->state);
    DCState& copy = dc->saved.back();
    for (HGDIOBJ h : {copy.pen, copy.brush, copy.font, copy.palette, copy.bitmap})
        if (Object* o = FindObject(h)) ++o->selectedIn;
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int saved)
{
    DC* dc = FindDC(handle);
    if (!dc) return FALSE;
    int n = int(dc->saved.size());
    // A negative index counts back from the newest state. With n=3, -1 becomes 3 and -3 becomes 1;
    // anything outside 1 to n fails and changes nothing.
    if (saved < 0) saved = n + 1 + saved;
    if (saved < 1 || saved > n) return FALSE;
    // States saved after the target are thrown away, and each first gives up its counts.
    while (int(dc->saved.size()) > saved) {
        DC tmp;
        tmp.state = dc->saved.back();
        ReleaseSelections(tmp);
        dc->saved.pop_back();
    }
    ReleaseSelections(*dc);
    dc->state = dc->saved.back();  // the saved copy's references move over
    dc->saved.pop_back();
    return TRUE;
}

int SetMapMode(HDC handle, int mode)
{
    DC* dc = FindDC(handle);
    // Only MM_TEXT and MM_ANISOTROPIC are accepted; 0 signals failure.
    if (!dc || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
    int old = dc->state.mapMode;
    dc->state.mapMode = mode;
    if (mode == MM_TEXT) {
        // MM_TEXT forces unit extents, so later scaling is one to one.
        dc->state.windowExt = {1, 1};
        dc->state.viewportExt = {1, 1};
    }
    return old;
}

int GetMapMode(HDC handle)
{
    DC* dc = FindDC(handle);
    return dc ? dc->state.mapMode : 0;
}

#define DC_POINT_CALL(name, field)                        \
    BOOL name(HDC handle, int x, int y, LPPOINT old)      \
    {                                                     \
        DC* dc = FindDC(handle);                          \
        if (!dc) return FALSE;                            \
        if (old) *old = dc->state.field;                  \
        dc->state.field = {x, y};                         \
        return TRUE;                                      \
    }
// Each generated call stores the new origin and, when asked, reports the previous one.
DC_POINT_CALL(SetWindowOrgEx, windowOrg)
DC_POINT_CALL(SetViewportOrgEx, viewportOrg)
#undef DC_POINT_CALL

#define DC_EXT_CALL(name, field)                                       \
    BOOL name(HDC handle, int x, int y, LPSIZE old)                    \
    {                                                                  \
        DC* dc = FindDC(handle);                                       \
        if (!dc) return FALSE;                                         \
        if (old) *old = dc->state.field;                               \
        if (dc->state.mapMode != MM_ANISOTROPIC) return TRUE;          \
        if (x == 0 || y == 0) return FALSE;                            \
        dc->state.field = {x, y};                                      \
        return TRUE;                                                   \
    }
DC_EXT_CALL(SetWindowExtEx, windowExt)
DC_EXT_CALL(SetViewportExtEx, viewportExt)
#undef DC_EXT_CALL

}  // extern "C"

namespace {

template <class T>
BOOL ReadState(HDC handle, T* out, T DCState::*field)
{
    DC* dc = FindDC(handle);
    if (!dc || !out) return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

// The previous origin is reported before the offset is added.
BOOL OffsetOrigin(HDC handle, int dx, int dy, LPPOINT old, POINT DCState::*field)
{
    DC* dc = FindDC(handle);
    if (!dc) return FALSE;
    POINT& p = dc->state.*field;
    if (old) *old = p;
    p.x += dx;
    p.y += dy;
    return TRUE;
}

}  // namespace

extern "C" {

BOOL OffsetViewportOrgEx(HDC handle, int dx, int dy, LPPOINT old)
{
    return OffsetOrigin(handle, dx, dy, old, &DCState::viewportOrg);
}

BOOL OffsetWindowOrgEx(HDC handle, int dx, int dy, LPPOINT old)
{
    return OffsetOrigin(handle, dx, dy, old, &DCState::windowOrg);
}

BOOL GetWindowOrgEx(HDC handle, LPPOINT out)
{
    return ReadState(handle, out, &DCState::windowOrg);
}

BOOL GetViewportOrgEx(HDC handle, LPPOINT out)
{
    return ReadState(handle, out, &DCState::viewportOrg);
}

BOOL GetWindowExtEx(HDC handle, LPSIZE out)
{
    return ReadState(handle, out, &DCState::windowExt);
}

BOOL GetViewportExtEx(HDC handle, LPSIZE out)
{
    return ReadState(handle, out, &DCState::viewportExt);
}

BOOL LPtoDP(HDC handle, LPPOINT points, int count)
{
    DC* dc = FindDC(handle);
    if (!dc || !points) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToDevice(*dc, points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC handle, LPPOINT points, int count)
{
    DC* dc = FindDC(handle);
    if (!dc || !points) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToLogical(*dc, points[i]);
    return TRUE;
}

#define DC_ATTRIBUTE(setter, getter, type, field, failure) \
    type setter(HDC handle, type value)                    \
    {                                                      \
        DC* dc = FindDC(handle);                           \
        if (!dc) return failure;                           \
        type old = type(dc->state.field);                  \
        dc->state.field = value;                           \
        return old;                                        \
    }                                                      \
    type getter(HDC handle)                                \
    {                                                      \
        DC* dc = FindDC(handle);                           \
        return dc ? type(dc->state.field) : failure;       \
    }
// The setters store any value without checking it and return the old one. An unknown handle gives
// CLR_INVALID for colours and 0 for text alignment.
DC_ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, textColour, CLR_INVALID)
DC_ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bkColour, CLR_INVALID)
DC_ATTRIBUTE(SetTextAlign, GetTextAlign, UINT, textAlign, 0)
#undef DC_ATTRIBUTE

int SetBkMode(HDC handle, int mode)
{
    DC* dc = FindDC(handle);
    // Any mode other than OPAQUE or TRANSPARENT is refused with 0, as is an unknown handle.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int old = dc->state.bkMode;
    dc->state.bkMode = mode;
    return old;
}

int GetBkMode(HDC handle)
{
    DC* dc = FindDC(handle);
    return dc ? dc->state.bkMode : 0;
}

int SetROP2(HDC handle, int mode)
{
    DC* dc = FindDC(handle);
    // Accepts only modes in the range from R2_BLACK to R2_WHITE.
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = dc->state.rop2;
    dc->state.rop2 = mode;
    return old;
}

int GetROP2(HDC handle)
{
    DC* dc = FindDC(handle);
    return dc ? dc->state.rop2 : 0;
}

int SetPolyFillMode(HDC handle, int mode)
{
    DC* dc = FindDC(handle);
    if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
    int old = dc->state.polyFillMode;
    dc->state.polyFillMode = mode;
    return old;
}

// ---- Clipping --------------------------------------------------------------

int SelectClipRgn(HDC handle, HRGN rgn)
{
    return ExtSelectClipRgn(handle, rgn, RGN_COPY);
}

// RGN_COPY stores the region itself, and a null region with RGN_COPY removes the clip. A null or
// unknown region with any other mode fails with ERROR. The return value is the complexity of the
// resulting effective clip.
int ExtSelectClipRgn(HDC handle, HRGN rgn, int mode)
{
    DC* dc = FindDC(handle);
    if (!dc) return ERROR;
    auto* r = Find<RegionObject>(rgn, OBJ_REGION);
    if (!r) {
        if (mode != RGN_COPY || rgn) return ERROR;
        dc->state.clip.reset();  // NULL with RGN_COPY: no clip region
    } else if (mode == RGN_COPY || !dc->state.clip) {
        // Combining with "no clip region" combines with the whole surface.
        Region base = dc->state.clip ? *dc->state.clip : Region(dc->Target().Bounds());
        dc->state.clip = mode == RGN_COPY ? r->region
                                          : Region::Combine(base, r->region, static_cast<Region::Op>(mode - 1));
    } else {
        if (mode < RGN_AND || mode > RGN_DIFF) return ERROR;
        dc->state.clip = Region::Combine(*dc->state.clip, r->region, static_cast<Region::Op>(mode - 1));
    }
    return dc->EffectiveClip().Complexity();
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DC* dc = FindDC(handle);
    if (!dc) return ERROR;
    // Corners are mapped to device units and reordered, because a mirrored mapping can swap left
    // with right or top with bottom.
    POINT a = ToDevice(*dc, {left, top}), b = ToDevice(*dc, {right, bottom});
    Region rect(RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    dc->state.clip = dc->state.clip ? dc->state.clip->Intersect(rect) : rect;
    return dc->EffectiveClip().Complexity();
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DC* dc = FindDC(handle);
    if (!dc) return ERROR;
    POINT a = ToDevice(*dc, {left, top}), b = ToDevice(*dc, {right, bottom});
    Region rect(RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    // With no clip set, the rectangle is cut from the whole target.
    Region base = dc->state.clip ? *dc->state.clip : Region(dc->Target().Bounds());
    dc->state.clip = Region::Combine(base, rect, Region::Op::Diff);
    return dc->EffectiveClip().Complexity();
}

int GetClipBox(HDC handle, LPRECT box)
{
    DC* dc = FindDC(handle);
    if (!dc || !box) return ERROR;
    Region r = dc->EffectiveClip();
    RECT b = r.Box();
    // The clip box is in target coordinates; it is shifted back by the origin and mapped to
    // logical units. Mirrored mappings are handled by reordering the corners.
    POINT a = ToLogical(*dc, {b.left - dc->origin.x, b.top - dc->origin.y});
    POINT c = ToLogical(*dc, {b.right - dc->origin.x, b.bottom - dc->origin.y});
    *box = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    return r.Complexity();
}

BOOL PtVisible(HDC handle, int x, int y)
{
    DC* dc = FindDC(handle);
    if (!dc) return FALSE;
    POINT p = ToDevice(*dc, {x, y});
    // The point is mapped to device units, then shifted by the origin into target coordinates
    // before the clip test.
    return dc->EffectiveClip().Contains(p.x + dc->origin.x, p.y + dc->origin.y);
}

}  // extern "C"
