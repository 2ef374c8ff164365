// The master palette of an instance and its animation: black fades, the
// X-ray cross-fade, colour cycling and scrolling by palette alone.
#include <algorithm>
#include <cstring>

#include "internal.h"

using namespace vimbra;

namespace {

// Entries 10..245 are the program's; a scrolling picture names one entry per cell pixel.
constexpr int kFirstFree = 10;
// The count of entries 10 to 245.
constexpr int kFreeColors = 236;

PALETTEENTRY Entry(const RGBQUAD& c, int level, int levels)
{
    // Scales each channel by level / levels: the full level gives the colour itself, 0 gives
    // black. PC_RESERVED lets AnimatePalette change the entry.
    return PALETTEENTRY{BYTE(c.rgbRed * level / levels), BYTE(c.rgbGreen * level / levels),
                        BYTE(c.rgbBlue * level / levels), PC_RESERVED};
}

bool StepLevel(ANIMLIBINST* inst, BOOL up)
{
    // Refuses to step past 0 or FADE_LEVELS; false means the fade is over and nothing changed.
    if ((up && inst->FadeNum >= FADE_LEVELS) || (!up && inst->FadeNum <= 0)) return false;
    inst->FadeNum += up ? 1 : -1;
    return true;
}

}  // namespace

extern "C" {

void InitMasterPalette(ANIMLIBINST* inst, HDC dc)
{
    if (!inst) return;
    // On failure the instance's colours stay as they were.
    if (CanvasTakeSystemPalette(&inst->Canvas, dc) != 0) return;
    // PalColors is the master copy that every fade and cycle is computed from.
    std::memcpy(inst->PalColors, inst->Canvas.PalColors, sizeof inst->PalColors);
}

HPALETTE CreateMasterPalette(ANIMLIBINST* inst, int first, int last)
{
    return inst ? CanvasCreatePalette(&inst->Canvas, first, last) : nullptr;
}

HPALETTE MasterPalette(ANIMLIBINST* inst) { return inst ? inst->Canvas.hPalette : nullptr; }

void AddColor(ANIMLIBINST* inst, int index, const RGBQUAD* colour)
{
    if (!inst || !colour || index < 0 || index > 255) return;
    CanvasSetColor(&inst->Canvas, index, *colour);
    // Canvas and master copy are kept in step.
    inst->PalColors[index] = *colour;
}

void ColorsFromTable(ANIMLIBINST* inst, const RGBQUAD* table, int first, int last)
{
    if (!inst || !table) return;
    first = std::max(first, 0);
    last = std::min(last, 255);
    // A range that is empty after clamping does nothing.
    if (last < first) return;
    CanvasSetColorRange(&inst->Canvas, table, first, last);
    std::memcpy(&inst->PalColors[first], &table[first], sizeof(RGBQUAD) * size_t(last - first + 1));
}

void ColorsFromBI(ANIMLIBINST* inst, PDIB dib, int first, int last)
{
    if (!dib) {
        AnimDebugTrace(kAnimateSource, 0, "NULL parm in ColorsFromBI", 1);
        return;
    }
    ColorsFromTable(inst, DIB_COLORS(dib), first, last);
}

int SetAnimPalette(ANIMLIBINST* inst, HPALETTE palette)
{
    if (!inst) return 0;
    int read = 0;
    // The canvas's status is not checked. The count of entries read is returned, and the master
    // copy is refreshed from the canvas.
    CanvasAdoptPalette(&inst->Canvas, palette, &read);
    std::memcpy(inst->PalColors, inst->Canvas.PalColors, sizeof inst->PalColors);
    return read;
}

UINT SetPalette(ANIMLIBINST* inst, HDC dc)
{
    UINT realized = 0;
    if (inst) CanvasRealize(&inst->Canvas, dc, &realized, nullptr);
    return realized;
}

HPALETTE SetPaletteEx(ANIMLIBINST* inst, HDC dc, UINT* realized)
{
    HPALETTE previous = nullptr;
    UINT n = 0;
    // The previous palette goes back to the caller so it can be selected again.
    if (inst) CanvasRealize(&inst->Canvas, dc, &n, &previous);
    if (realized) *realized = n;
    return previous;
}

void RedirectColor(ANIMLIBINST* inst, int dst, int src)
{
    if (inst) CanvasRedirect(&inst->Canvas, dst, src);
}

BOOL FadeBlacknessScene(ANIMLIBINST* inst, BOOL up) { return FadeBlacknessSceneLimited(inst, up, 10, 245); }

BOOL FadeBlacknessSceneLimited(ANIMLIBINST* inst, BOOL up, int first, int last)
{
    if (!inst || !StepLevel(inst, up)) return FALSE;
    first = std::max(first, 0);
    last = std::min(last, 255);
    if (first <= last) {
        // Each step scales the master colours, never the last faded entries, so rounding does not
        // build up over a fade.
        for (int i = first; i <= last; ++i) inst->PalEntries[i] = Entry(inst->PalColors[i], inst->FadeNum, FADE_LEVELS);
        CanvasAnimateColors(&inst->Canvas, first, last - first + 1, &inst->PalEntries[first]);
    }
    return TRUE;
}

void SetBlacknessFade(ANIMLIBINST* inst, BOOL on) { SetBlacknessFadeLimited(inst, on, 10, 245); }

void SetBlacknessFadeLimited(ANIMLIBINST* inst, BOOL on, int first, int last)
{
    if (!inst) return;
    // Starts one step short of the target, so the single step below lands on full colour
    // (FADE_LEVELS) or on black (0).
    inst->FadeNum = on ? FADE_LEVELS - 1 : 1;
    FadeBlacknessSceneLimited(inst, on ? TRUE : FALSE, first, last);
}

void SetXrayFade(ANIMLIBINST* inst, const RGBQUAD* colours, BOOL on)
{
    if (!inst) return;
    if (colours) std::memcpy(inst->XrayPal, colours, sizeof inst->XrayPal);
    // Sets the level without repainting; the first FadeXrayScene call moves from there.
    inst->FadeNum = on ? FADE_LEVELS : 0;
}

BOOL FadeXrayScene(ANIMLIBINST* inst, BOOL up)
{
    if (!inst || !StepLevel(inst, up)) return FALSE;
    const int level = inst->FadeNum;
    const RGBQUAD* a = inst->XrayPal;
    // Set a is XrayPal entries 0 to 14, set b entries 15 to 29.
    const RGBQUAD* b = inst->XrayPal + 15;
    // Divided by 16, not 15: the extremes show 15/16 of a set's colour.
    auto mix = [level](BYTE to, BYTE from) { return BYTE((to * level + from * (FADE_LEVELS - level)) / 16); };
    // Entry 10 + 15j + i blends b[j] and a[i], weighted toward b as the level rises. This fills
    // the 225 entries 10 to 234.
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i)
            inst->PalEntries[kFirstFree + 15 * j + i] =
                PALETTEENTRY{mix(b[j].rgbRed, a[i].rgbRed), mix(b[j].rgbGreen, a[i].rgbGreen),
                             mix(b[j].rgbBlue, a[i].rgbBlue), PC_RESERVED};
    CanvasAnimateColors(&inst->Canvas, kFirstFree, 225, &inst->PalEntries[kFirstFree]);
    return TRUE;
}

void CyclePalette(ANIMLIBINST* inst, int first, int last)
{
    if (!inst || first < 0 || last > 255 || last <= first) return;
    // Rotates left by one. For first 10 and last 12, colours A, B, C become B, C, A.
    std::rotate(&inst->PalColors[first], &inst->PalColors[first + 1], &inst->PalColors[last + 1]);
    for (int i = first; i <= last; ++i) {
        const RGBQUAD& c = inst->PalColors[i];
        inst->PalEntries[i] = PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, PC_RESERVED};
    }
    CanvasAnimateColors(&inst->Canvas, first, last - first + 1, &inst->PalEntries[first]);
}

PDIB CreateScrollingDIB(ANIMLIBINST*, int cellWidth, int cellHeight, int across, int down)
{
    if (cellWidth < 1 || cellHeight < 1 || across < 1 || down < 1) return nullptr;
    // One palette entry per cell pixel must fit in the 236 free entries.
    if (int64_t(cellWidth) * cellHeight > kFreeColors) return nullptr;
    const int64_t w = int64_t(cellWidth) * across, h = int64_t(cellHeight) * down;
    if (w > 0x7FFF || h > 0x7FFF) return nullptr;
    PDIB dib = CreateDIB(int(w), int(h));
    if (!dib) return nullptr;
    for (int y = 0; y < h; ++y) {
        LPBYTE row = GetDIBPixelAddress(dib, 0, y);
        // Each pixel takes entry 10 plus its row-major place inside its cell, so every cell shares
        // the same entries. Changing those entries repaints all the cells at once.
        for (int x = 0; x < w; ++x) row[x] = BYTE(kFirstFree + (y % cellHeight) * cellWidth + x % cellWidth);
    }
    return dib;
}

void ScrollPaletteFromDIB(ANIMLIBINST* inst, int dx, int dy, PDIB picture)
{
    if (!inst || !IsPlainDib(picture)) return;
    const int w = picture->biWidth, h = picture->biHeight;
    // Each pixel takes an entry of its own from 10 on; more would run past the table.
    if (int64_t(w) * h > kFreeColors) return;
    // Offsets are clamped, not wrapped: a dx past the width sticks at w - 1.
    const int ox = std::clamp(dx, 0, w - 1);
    const int oy = std::clamp(dy, 0, h - 1);
    const RGBQUAD* colours = DIB_COLORS(picture);
    // Rows are walked from the top, as CreateScrollingDIB numbers its cells,
    // so the cells show the picture upright.
    for (int r = 0; r < h; ++r) {
        const BYTE* row = GetDIBPixelAddress(picture, 0, r);
        for (int c = 0; c < w; ++c) {
            // Wraps the shifted place. For w 4, ox 1 and c 3, (1 + 3) % 4 gives column 0.
            const int k = ((oy + r) % h) * w + (ox + c) % w;
            const RGBQUAD& colour = colours[row[c]];
            inst->PalColors[kFirstFree + k] = colour;
            inst->PalEntries[k] = PALETTEENTRY{colour.rgbRed, colour.rgbGreen, colour.rgbBlue, PC_RESERVED};
        }
    }
    // The w times h entries from 10 are animated from the start of PalEntries.
    CanvasAnimateColors(&inst->Canvas, kFirstFree, w * h, inst->PalEntries);
}

int NumColorsReserved(ANIMLIBINST*)
{
    HDC dc = GetDC(nullptr);
    int reserved = 20;
    // 20 when there is no screen DC or the screen is not palette-based; otherwise the device's own
    // count.
    if (dc && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) reserved = GetDeviceCaps(dc, NUMRESERVED);
    if (dc) ReleaseDC(nullptr, dc);
    return reserved;
}

}  // extern "C"
