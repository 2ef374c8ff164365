// The GDI object table: pens, brushes, fonts, bitmaps, palettes, regions.
#include <cstring>

#include "gdi/gdi_internal.h"

namespace plat::gdi {

namespace {

HandleTable<Object>& Objects()
{
    // The table is created with new on first use and never deleted, so it stays usable for the
    // rest of the process, including while other statics are being destroyed.
    static auto* table = new HandleTable<Object>(0x6D000000);
    return *table;
}

HGDIOBJ Stock(int index);

}  // namespace

HGDIOBJ AddObject(std::unique_ptr<Object> object)
{
    return reinterpret_cast<HGDIOBJ>(Objects().Add(std::move(object)));
}

// A type of 0 accepts any object. A handle whose object has another type gives nullptr, just as a
// stale or unknown handle does.
Object* FindObject(HGDIOBJ handle, DWORD type)
{
    Object* object = Objects().Find(handle);
    if (!object || (type && object->type != type)) return nullptr;
    return object;
}

namespace {

// Marks the object as stock, so DeleteObject reports success without erasing it. fill sets the
// object's own fields before it enters the table.
template <class T>
HGDIOBJ MakeStock(DWORD type, auto&& fill)
{
    auto o = std::make_unique<T>();
    o->type = type;
    o->stock = true;
    fill(*o);
    return AddObject(std::move(o));
}

HGDIOBJ Stock(int index)
{
    // One slot per stock index. Each object is made on its first request and then returned for
    // every later request with that index. An in-range index without a case below gives nullptr,
    // and nothing is cached for it.
    static HGDIOBJ table[SYSTEM_FIXED_FONT + 1] = {};
    if (index < 0 || index > SYSTEM_FIXED_FONT) return nullptr;
    if (table[index]) return table[index];
    // The inner lambda captures c and style by reference. That holds because MakeStock calls fill
    // before it returns.
    auto brush = [](COLORREF c, UINT style = BS_SOLID) {
        return MakeStock<Brush>(OBJ_BRUSH, [&](Brush& b) {
            b.colour = c;
            b.style = style;
        });
    };
    auto pen = [](COLORREF c, UINT style = PS_SOLID) {
        return MakeStock<Pen>(OBJ_PEN, [&](Pen& p) {
            p.colour = c;
            p.style = style;
        });
    };
    HGDIOBJ h = nullptr;
    switch (index) {
    case WHITE_BRUSH: h = brush(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: h = brush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: h = brush(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: h = brush(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: h = brush(RGB(0, 0, 0)); break;
    case NULL_BRUSH: h = brush(0, BS_NULL); break;
    case WHITE_PEN: h = pen(RGB(255, 255, 255)); break;
    case BLACK_PEN: h = pen(RGB(0, 0, 0)); break;
    case NULL_PEN: h = pen(0, PS_NULL); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
        // Each of the six font indices gets its own Font object, because the table is cached per
        // index. All of them carry the same face name.
        h = MakeStock<Font>(OBJ_FONT, [](Font& f) { std::strcpy(f.log.lfFaceName, "System"); });
        break;
    case DEFAULT_PALETTE:
        // Built from the hardware colours at the time of the first request: the first ten and the
        // last ten entries. map sends logical 0–9 to hardware 0–9 and logical 10–19 to hardware
        // 246–255. For example, logical 12 maps to 236 + 12 = 248.
        h = MakeStock<Palette>(OBJ_PAL, [](Palette& p) {
            const auto& hw = TheScreen().hardware;
            for (int i = 0; i < 10; ++i) p.entries.push_back(hw[i]);
            for (int i = 246; i < 256; ++i) p.entries.push_back(hw[i]);
            for (int i = 0; i < 20; ++i) p.map[i] = BYTE(i < 10 ? i : i + 236);
        });
        break;
    default: return nullptr;
    }
    table[index] = h;
    return h;
}

}  // namespace

// Erases without any checks. The table's unique_ptr destroys the object, and any copy of the
// handle finds nothing from then on.
void DeleteUnselected(HGDIOBJ handle)
{
    Objects().Erase(handle);
}

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

HGDIOBJ GetStockObject(int index)
{
    return Stock(index);
}

BOOL DeleteObject(HGDIOBJ handle)
{
    // The checks run in this order. An unknown handle fails, a stock object reports success but
    // stays, and an object still selected into a DC fails.
    Object* o = FindObject(handle);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    if (o->selectedIn > 0) return FALSE;  // still selected into a DC
    // Clears the screen's record of the realised palette so that it never names a deleted object.
    if (o->type == OBJ_PAL && TheScreen().realised == handle) TheScreen().realised = nullptr;
    DeleteUnselected(handle);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle)
{
    Object* o = FindObject(handle);
    return o ? o->type : 0;
}

int GetObject(HGDIOBJ handle, int size, LPVOID out)
{
    Object* o = FindObject(handle);
    if (!o) return 0;
    // A null buffer asks for the size, and the size comes back without any copy. A buffer smaller
    // than the structure gets 0. Otherwise exactly n bytes are copied, even when size is larger.
    auto copy = [&](const void* src, int n) {
        if (!out) return n;
        if (size < n) return 0;
        std::memcpy(out, src, size_t(n));
        return n;
    };
    switch (o->type) {
    case OBJ_PEN: {
        auto* p = static_cast<Pen*>(o);
        LOGPEN lp{p->style, {p->width, 0}, p->colour};
        return copy(&lp, sizeof lp);
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<Brush*>(o);
        LOGBRUSH lb{b->style, b->colour, 0};
        return copy(&lb, sizeof lb);
    }
    case OBJ_FONT: return copy(&static_cast<Font*>(o)->log, sizeof(LOGFONT));
    case OBJ_BITMAP: {
        auto* b = static_cast<Bitmap*>(o);
        // The stride is the width rounded up to a multiple of 4, the same as Bitmap::AsSurface;
        // for example, width 5 gives 8.
        BITMAP bm{0, b->width, b->height, (b->width + 3) & ~3, 1, WORD(b->bitsPerPixel), b->bits};
        return copy(&bm, sizeof bm);
    }
    case OBJ_PAL: {
        // A palette reports only its entry count, as a WORD.
        WORD n = WORD(static_cast<Palette*>(o)->entries.size());
        return copy(&n, sizeof n);
    }
    }
    // Regions and any other type give 0.
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    auto p = std::make_unique<Pen>();
    p->type = OBJ_PEN;
    p->style = UINT(style);
    // A negative width is clamped to 0. The style is stored without any check.
    p->width = width < 0 ? 0 : width;
    p->colour = colour;
    return AddObject(std::move(p));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto b = std::make_unique<Brush>();
    b->type = OBJ_BRUSH;
    b->colour = colour;
    return AddObject(std::move(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) return nullptr;
    auto b = std::make_unique<Brush>();
    b->type = OBJ_BRUSH;
    // Every style other than BS_NULL becomes a solid brush, and lbHatch is ignored.
    b->style = brush->lbStyle == BS_NULL ? BS_NULL : BS_SOLID;
    b->colour = brush->lbColor;
    return AddObject(std::move(b));
}

}  // extern "C"
