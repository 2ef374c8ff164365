// Window DCs over the drawing side's DC objects: where each lies on the
// screen and what of it shows, own DCs that live as long as their window,
// and the paint clip of BeginPaint.
#include <unordered_map>

#include "gdi/gdi_internal.h"
#include "user/dcs.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// Map from window to its own DC. It is allocated once and never destroyed, so a handle stays valid
// until FreeOwnDC removes it.
std::unordered_map<HWND, HDC>& OwnDCs()
{
    static auto* m = new std::unordered_map<HWND, HDC>;
    return *m;
}

// Builds the drawing side's region as the union of the rectangles, one Or combine per rectangle.
// An empty list gives an empty region.
gdi::Region ToGdi(const Region& r)
{
    gdi::Region out;
    for (const RECT& rect : r.Rects()) out = gdi::Region::Combine(out, gdi::Region(rect), gdi::Region::Op::Or);
    return out;
}

// Returns false for an unknown handle and leaves both outputs untouched. Otherwise the origin is
// the client's or the whole window's top-left in screen coordinates, and the visible region is
// taken from the same choice.
bool Geometry(HWND hwnd, bool client, POINT* origin, gdi::Region* visible)
{
    Window* w = Find(hwnd);
    if (!w) return false;
    if (client) {
        *origin = ClientOrigin(w);
    } else {
        RECT r = ScreenWindowRect(w);
        *origin = POINT{r.left, r.top};
    }
    *visible = ToGdi(VisibleRegion(w, client));
    return true;
}

bool Foreground(HWND hwnd)
{
    Window* top = TopLevelOf(Find(hwnd));
    return top && top->handle == GetActiveWindow();
}

void PaletteChanged(HWND realiser)
{
    for (HWND top : TopLevelWindows())
        if (IsWindow(top)) SendMessage(top, WM_PALETTECHANGED, (WPARAM)realiser, 0);
}

// The comma expression hands the three callbacks to the drawing side when this file's statics are
// initialised.
const bool linked = (gdi::SetWindowGeometryProvider(Geometry), gdi::SetForegroundProvider(Foreground),
                     gdi::SetPaletteChangedNotifier(PaletteChanged), true);

bool HasOwnDC(const Window* w)
{
    return (w->cls->style & (CS_OWNDC | CS_CLASSDC)) != 0;
}

HDC OwnDC(Window* w)
{
    auto& own = OwnDCs();
    auto it = own.find(w->handle);
    if (it != own.end()) return it->second;
    HDC dc = gdi::CreateWindowDC(w->handle, true, true);
    // Keeping the DC here means every later GetDC or PaintDC for this window returns the same
    // handle.
    own[w->handle] = dc;
    return dc;
}

// Linear search over every own DC. ReleaseDC and EndPaintDC use it to decide whether a DC may be
// destroyed.
bool IsOwnDC(HDC dc)
{
    for (auto& [h, d] : OwnDCs())
        if (d == dc) return true;
    return false;
}

}  // namespace

HDC PaintDC(HWND hwnd, const Region& update)
{
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    // Own-DC classes reuse their one DC. Any other class gets a fresh DC, which EndPaintDC
    // destroys.
    HDC dc = HasOwnDC(w) ? OwnDC(w) : gdi::CreateWindowDC(hwnd, true, false);
    if (gdi::DC* d = gdi::FindDC(dc)) {
        POINT o = ClientOrigin(w);
        // The update arrives in client coordinates and the paint clip is stored in screen
        // coordinates. With client origin (100, 50), an update of (0, 0, 10, 10) becomes (100, 50,
        // 110, 60).
        Region screen = update;
        screen.Offset(o.x, o.y);
        d->paintClip = ToGdi(screen);
        if (HasOwnDC(w)) d->state.clip.reset();  // an own DC keeps all but its clip
    }
    return dc;
}

void EndPaintDC(HWND hwnd, HDC dc)
{
    gdi::DC* d = gdi::FindDC(dc);
    if (!d) return;
    // Only the paint clip is dropped, so an own DC comes out of painting with everything else it
    // held.
    d->paintClip.reset();
    if (!IsOwnDC(dc)) gdi::DestroyDC(dc);
}

void FreeOwnDC(HWND hwnd)
{
    auto& own = OwnDCs();
    auto it = own.find(hwnd);
    if (it == own.end()) return;
    gdi::DestroyDC(it->second);
    own.erase(it);
}

bool RegionRects(HRGN rgn, Region* out)
{
    auto* r = gdi::Find<gdi::RegionObject>(rgn, OBJ_REGION);
    if (!r) return false;
    // Each span of a band becomes one rectangle covering that band's rows. `out` is not cleared
    // first, so the rectangles are added to whatever it already holds.
    for (const auto& band : r->region.Bands())
        for (const auto& span : band.spans) out->Add(RECT{span.x0, band.y0, span.x1, band.y1});
    return true;
}

}  // namespace plat::user

using namespace plat::user;

extern "C" {

HDC GetDC(HWND hwnd)
{
    if (!hwnd) return plat::gdi::CreateScreenDC();
    Window* w = FindOrFail(hwnd);
    if (!w) return nullptr;
    // Repeated calls on an own-DC window return the same DC, and ReleaseDC leaves it alive.
    if (HasOwnDC(w)) return OwnDC(w);
    return plat::gdi::CreateWindowDC(hwnd, true, false);
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd) return plat::gdi::CreateScreenDC();
    if (!FindOrFail(hwnd)) return nullptr;
    return plat::gdi::CreateWindowDC(hwnd, false, false);
}

int ReleaseDC(HWND, HDC dc)
{
    plat::gdi::DC* d = plat::gdi::FindDC(dc);
    // Unknown handles and memory DCs return 0. An own DC reports success without being destroyed,
    // and any other window or screen DC is destroyed.
    if (!d || d->kind == plat::gdi::DCKind::Memory) return 0;
    if (IsOwnDC(dc)) return 1;
    plat::gdi::DestroyDC(dc);
    return 1;
}

}  // extern "C"
