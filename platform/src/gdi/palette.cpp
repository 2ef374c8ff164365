// Logical palettes, realisation into the hardware palette, palette
// animation and colour references.
#include <cstring>

#include "gdi/gdi_internal.h"

namespace plat::gdi {

namespace {

// Both stay null until set. Without a foreground provider every window DC counts as foreground,
// and without a notifier nothing is broadcast.
ForegroundFn foreground = nullptr;
PaletteChangedFn paletteChanged = nullptr;

// Finds the entry with the smallest squared RGB distance. For example, with entries (0,0,0) and
// (255,255,255), the colour (100,100,100) gives 30000 against 72075 and picks 0. An empty palette
// gives 0, so callers check for emptiness first.
BYTE NearestEntry(const Palette& pal, BYTE r, BYTE g, BYTE b)
{
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < pal.entries.size(); ++i) {
        const auto& e = pal.entries[i];
        long dr = long(e.peRed) - r, dg = long(e.peGreen) - g, db = long(e.peBlue) - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {  // ties keep the lower index
            best = int(i);
            bestDistance = d;
        }
    }
    return BYTE(best);
}

bool InForeground(const DC& dc)
{
    // Screen and memory DCs always count as foreground.
    if (dc.kind != DCKind::Window) return true;
    return !foreground || foreground(dc.hwnd);
}

}  // namespace

void SetForegroundProvider(ForegroundFn fn)
{
    foreground = fn;
}

void SetPaletteChangedNotifier(PaletteChangedFn fn)
{
    paletteChanged = fn;
}

void Palette::MapToNearest()
{
    // At most 256 entries are mapped, the size of map. The result depends on the hardware colours
    // at the time of the call, so it must run again after they change.
    for (size_t i = 0; i < entries.size() && i < 256; ++i)
        map[i] = NearestHardware(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
}

// The top byte of the colour chooses its form. 0x01 means the low 16 bits index the selected
// palette, read through its map. 0x02 means the nearest logical entry's hardware slot. Anything
// else is matched straight against the hardware. An index out of range logs a message and gives 0.
// A 0x02 colour with no usable palette falls through to the hardware match.
BYTE ResolveColour(DC& dc, COLORREF colour)
{
    auto* pal = Find<Palette>(dc.state.palette, OBJ_PAL);
    switch (colour >> 24) {
    case 0x01: {
        UINT i = colour & 0xFFFF;
        if (!pal || i >= pal->entries.size()) {
            OutputDebugString("PALETTEINDEX beyond the selected palette\r\n");
            return 0;
        }
        return pal->map[i];
    }
    case 0x02:
        if (pal && !pal->entries.empty())
            return pal->map[NearestEntry(*pal, GetRValue(colour), GetGValue(colour), GetBValue(colour))];
        [[fallthrough]];
    default: return NearestHardware(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    }
}

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

HPALETTE CreatePalette(const LOGPALETTE* log)
{
    // The version must equal 0x300 and the count must be 1 to 256.
    if (!log || log->palVersion != 0x300 || log->palNumEntries == 0 || log->palNumEntries > 256) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_unique<Palette>();
    p->type = OBJ_PAL;
    // map is computed against the hardware palette as it is now.
    p->entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
    p->MapToNearest();
    return AddObject(std::move(p));
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, LPPALETTEENTRY entries)
{
    auto* p = Find<Palette>(handle, OBJ_PAL);
    if (!p) return 0;
    // A null buffer gives the total entry count, whatever start and count are.
    if (!entries) return UINT(p->entries.size());
    UINT n = 0;
    // Copying stops at the palette's end, and the result is how many entries were copied; a start
    // past the end gives 0.
    for (; n < count && start + n < p->entries.size(); ++n) entries[n] = p->entries[start + n];
    return n;
}

UINT SetPaletteEntries(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries)
{
    auto* p = Find<Palette>(handle, OBJ_PAL);
    if (!p || !entries || p->stock) return 0;
    UINT n = 0;
    // Only the logical entries change. map and the hardware keep their old values until the next
    // MapToNearest or RealizePalette.
    for (; n < count && start + n < p->entries.size(); ++n) p->entries[start + n] = entries[n];
    return n;
}

BOOL ResizePalette(HPALETTE handle, UINT count)
{
    auto* p = Find<Palette>(handle, OBJ_PAL);
    if (!p || p->stock || count == 0 || count > 256) return FALSE;
    // New entries are black with no flags, and map is not recomputed.
    p->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF colour)
{
    auto* p = Find<Palette>(handle, OBJ_PAL);
    if (!p || p->entries.empty()) return CLR_INVALID;
    return NearestEntry(*p, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF GetNearestColor(HDC handle, COLORREF colour)
{
    DC* dc = FindDC(handle);
    if (!dc) return CLR_INVALID;
    // The result is the hardware colour that the DC would actually draw with colour.
    const auto& e = TheScreen().hardware[ResolveColour(*dc, colour)];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

HPALETTE SelectPalette(HDC handle, HPALETTE pal, BOOL forceBackground)
{
    DC* dc = FindDC(handle);
    if (!dc || !Find<Palette>(pal, OBJ_PAL)) return nullptr;
    HPALETTE old = SelectInto(*dc, pal);
    // The background flag changes only when SelectInto returned a previous palette.
    if (old) dc->state.paletteBackground = forceBackground != FALSE;
    return old;
}

UINT RealizePalette(HDC handle)
{
    DC* dc = FindDC(handle);
    if (!dc) return GDI_ERROR;
    auto* pal = Find<Palette>(dc->state.palette, OBJ_PAL);
    // The stock palette is never realised.
    if (!pal || pal->stock) return 0;
    Screen& s = TheScreen();
    // A background palette takes the colours already in the hardware.
    if (pal->entries.size() != 256 || !InForeground(*dc) || dc->state.paletteBackground) {
        pal->MapToNearest();
        return 0;
    }
    // Identity realisation: the program's entries go to the same hardware
    // entries, so logical index i is hardware index i.
    int first = s.systemPaletteUse == SYSPAL_NOSTATIC ? 1 : 10;
    int last = s.systemPaletteUse == SYSPAL_NOSTATIC ? 254 : 245;
    UINT changed = 0;
    for (int i = first; i <= last; ++i) {
        PALETTEENTRY want = pal->entries[i];
        // Flags are cleared before storing, and the comparison looks only at the colour, so only a
        // real colour change counts.
        want.peFlags = 0;
        PALETTEENTRY& hw = s.hardware[i];
        if (hw.peRed != want.peRed || hw.peGreen != want.peGreen || hw.peBlue != want.peBlue) {
            hw = want;
            ++changed;
        }
    }
    // All 256 slots map to themselves. The slots outside first..last keep whatever colours the
    // hardware already had.
    for (int i = 0; i < 256; ++i) pal->map[i] = BYTE(i);
    s.realised = dc->state.palette;
    // Presenting and the broadcast happen only when an entry changed. Realising the same palette
    // again returns 0 and sends nothing.
    if (changed) {
        Present();
        if (paletteChanged) paletteChanged(dc->hwnd);
    }
    return changed;
}

BOOL AnimatePalette(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries)
{
    auto* p = Find<Palette>(handle, OBJ_PAL);
    if (!p || !entries) return FALSE;
    Screen& s = TheScreen();
    // The hardware is written only when this palette is the realised one. After identity
    // realisation map[i] is i, so logical entry i drives hardware entry i.
    bool inHardware = s.realised == handle;
    bool touched = false;
    for (UINT n = 0; n < count && start + n < p->entries.size(); ++n) {
        PALETTEENTRY& e = p->entries[start + n];
        // Only entries flagged PC_RESERVED animate; the others are skipped without any error. The
        // result is TRUE either way.
        if (!(e.peFlags & PC_RESERVED)) continue;
        e.peRed = entries[n].peRed;
        e.peGreen = entries[n].peGreen;
        e.peBlue = entries[n].peBlue;
        if (inHardware) {
            PALETTEENTRY& hw = s.hardware[p->map[start + n]];
            hw = {e.peRed, e.peGreen, e.peBlue, 0};
            touched = true;
        }
    }
    if (touched) Present();
    return TRUE;
}

}  // extern "C"
