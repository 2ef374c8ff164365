// Scene composition and painting: the standard and stretch composers, the
// dispatch of draw callbacks by depth band, the paint calls and the wipes.
#include <algorithm>

#include "internal.h"

using namespace vimbra;

namespace {

// The draw lists; their counts are module-wide, so painting is not re-entrant.
int g_drawList[MAX_SPRITES];
// The counts live at module level, so a callback that paints during a compose would overwrite the
// list being walked.
int g_drawCount = 0;
// Stretch composing keeps its own list and count, apart from Compose's.
int g_stretchList[MAX_SPRITES];
int g_stretchCount = 0;

// Pixels each wipe strip advances per step.
constexpr int kWipeStep = 5;
// Minimum milliseconds each wipe step takes, counting its compose and blit.
constexpr DWORD kWipeMs = 25;

void Dispatch(ANIMLIBINST* inst, int back, int front, const RECT& e)
{
    CANVAS& c = inst->Canvas;
    for (UINT i = 0; i < inst->numCallbacks; ++i) {
        const CALLBACKREC& rec = inst->callbacks[i];
        // A callback covers the depths from zFore (near) to zBack (far) and runs only when that
        // range meets the band. It receives the overlap: a callback over 5..50 in a band from 30
        // back to 10 is called with 30 and 10.
        if (!rec.cb || rec.zFore > back || rec.zBack < front) continue;
        rec.cb(c.hWinGDC, &c.bi, c.pBits, std::min(rec.zBack, back), std::max(rec.zFore, front), e.left, e.top,
               e.right, e.bottom, rec.pvParams);
    }
}

// Lists the shown sprites of the band that meet area (scene coordinates),
// farthest first when sorting, with their visible parts.
int BuildDrawList(ANIMLIBINST* inst, const RECT& area, int nearDepth, int farDepth, int* list)
{
    // The fixups are written into the shared SpriteArray and are only valid for the area most
    // recently listed.
    int count = 0;
    for (int i = 0; i < MAX_SPRITES; ++i) {
        SPRITEARRAYSTRUCT& s = inst->SpriteArray[i];
        if (!s.bActive || !s.bVisible || s.z < nearDepth || s.z > farDepth) continue;
        if (s.iDib < 0 || s.iDib >= MAX_SPRITE_DIBS || !inst->DibArray[s.iDib].bActive) continue;
        RECT part;
        if (!Intersect(part, area, s.Rect)) continue;
        // The offsets are relative to area. With area left 100 and sprite left 120, the source
        // offset is 0 and the destination offset is 20; with area left 130, the source offset is
        // 10 and the destination offset is 0.
        s.xFixupSrc = area.left - s.Rect.left;
        s.yFixupSrc = area.top - s.Rect.top;
        s.xFixupDest = s.yFixupDest = 0;
        if (s.xFixupSrc < 0) {
            s.xFixupDest = -s.xFixupSrc;
            s.xFixupSrc = 0;
        }
        if (s.yFixupSrc < 0) {
            s.yFixupDest = -s.yFixupSrc;
            s.yFixupSrc = 0;
        }
        s.FixupWidth = part.right - part.left + 1;
        s.FixupHeight = part.bottom - part.top + 1;
        int at = count;
        // Inserts before the first listed sprite that is nearer (smaller z), so the list runs from
        // farthest to nearest and sprites of equal depth keep array order. Without sorting,
        // sprites are appended in array order.
        if (inst->bSort)
            for (int k = 0; k < count; ++k)
                if (inst->SpriteArray[list[k]].z < s.z) {
                    at = k;
                    break;
                }
        // Shifts the tail one place to open slot at; the list never holds more than MAX_SPRITES
        // entries.
        std::copy_backward(list + at, list + count, list + count + 1);
        list[at] = i;
        ++count;
    }
    return count;
}

void DrawSprite(ANIMLIBINST* inst, const SPRITEARRAYSTRUCT& s, const RECT& c, BYTE key)
{
    const DIBARRAYSTRUCT& image = inst->DibArray[s.iDib];
    ImagePixels px;
    // A sprite whose pixels cannot be had is silently skipped.
    if (!GetImagePixels(image, px)) return;
    const int sx = image.iRawLeft + s.xFixupSrc;
    // sy is the source row of the visible part's bottom, counted from the top. It is flipped
    // because the image is stored bottom-up: with iRawTop 0, yFixupSrc 5, FixupHeight 10 and
    // px.height 100, sy is 14 and the copy starts 85 rows into the bits.
    const int sy = image.iRawTop + s.yFixupSrc + s.FixupHeight - 1;
    const BYTE* from = px.bits + size_t(px.height - 1 - sy) * size_t(px.stride) + size_t(sx);
    CanvasKeyedCopy(&inst->Canvas, from, s.FixupWidth, s.FixupHeight, px.stride, c.left + s.xFixupDest,
                    c.top + s.yFixupDest + s.FixupHeight - 1, key);
}

// Only what lies inside the canvas can be composed.
bool ClipToCanvas(ANIMLIBINST* inst, const RECT& rect, RECT& out)
{
    const int w = CanvasWidth(&inst->Canvas), h = CanvasHeight(&inst->Canvas);
    if (w < 1 || h < 1) {
        // The rectangle is passed through unclipped as long as it is not inverted, so that the
        // canvas calls can report the missing canvas through CanvasError.
        out = rect;  // no canvas: the copies report it
        return !(rect.right < rect.left || rect.top > rect.bottom);
    }
    return Intersect(out, rect, RECT{0, 0, w - 1, h - 1});
}

void CopyBackground1to1(ANIMLIBINST* inst, const RECT& c, int dx, int dy)
{
    PDIB bg = inst->pdibBackground;
    // The canvas rectangle shifted by the offset is clipped to the background, then copied back at
    // its canvas position. With c 0..99 and dx 50, background columns 50..99 land on canvas 0..49.
    const RECT s{c.left + dx, c.top + dy, c.right + dx, c.bottom + dy};
    RECT part;
    if (!Intersect(part, s, RECT{0, 0, bg->biWidth - 1, bg->biHeight - 1})) return;
    CanvasCopyBackground(&inst->Canvas, bg, part, part.left - dx, part.bottom - dy);
}

void CopyBackgroundDoubled(ANIMLIBINST* inst, const RECT& c, int dx, int dy)
{
    PDIB bg = inst->pdibBackground;
    const RECT s{c.left + dx, c.top + dy, c.right + dx, c.bottom + dy};
    RECT part;
    // The background counts as twice its size here, so the clip bound is twice its width and
    // height.
    if (!Intersect(part, s, RECT{0, 0, 2 * bg->biWidth - 1, 2 * bg->biHeight - 1})) return;
    const RECT dst{part.left - dx, part.top - dy, part.right - dx, part.bottom - dy};
    CanvasCopyBackgroundDoubled(&inst->Canvas, bg, dst, part);
}

void Compose(ANIMLIBINST* inst, const RECT& rect, BYTE key, int nearDepth, int farDepth, int dx, int dy)
{
    RECT c;
    if (!ClipToCanvas(inst, rect, c)) return;
    const RECT s{c.left + dx, c.top + dy, c.right + dx, c.bottom + dy};
    // The list is built in scene coordinates, that is, the canvas rectangle shifted by dx and dy.
    g_drawCount = BuildDrawList(inst, s, nearDepth, farDepth, g_drawList);
    if (farDepth == DEPTH_BACKGROUND && inst->pdibBackground) CopyBackground1to1(inst, c, dx, dy);
    // Callbacks get right and bottom one past the last pixel.
    const RECT e{c.left, c.top, c.right + 1, c.bottom + 1};
    // Callbacks are interleaved with sprites: those between the previous depth and each sprite's
    // depth run before that sprite is drawn, and the final call covers everything from the last
    // sprite down to depth 0.
    int prev = farDepth;
    for (int k = 0; k < g_drawCount; ++k) {
        const SPRITEARRAYSTRUCT& sprite = inst->SpriteArray[g_drawList[k]];
        Dispatch(inst, prev, sprite.z, e);
        DrawSprite(inst, sprite, c, key);
        prev = sprite.z;
    }
    Dispatch(inst, prev, 0, e);
}

// Sprites in canvas coordinates; only the background is taken at the offset.
void ComposeStretch(ANIMLIBINST* inst, const RECT& rect, BYTE key, int nearDepth, int farDepth, int dx, int dy)
{
    RECT c;
    if (!ClipToCanvas(inst, rect, c)) return;
    // Unlike Compose, the sprite list uses the unshifted canvas rectangle.
    g_stretchCount = BuildDrawList(inst, c, nearDepth, farDepth, g_stretchList);
    if (farDepth == DEPTH_BACKGROUND && inst->pdibBackground) {
        if (inst->BGStretchRatio == 1)
            CopyBackground1to1(inst, c, dx, dy);
        else
            CopyBackgroundDoubled(inst, c, dx, dy);
    }
    const RECT e{c.left, c.top, c.right + 1, c.bottom + 1};
    // Callbacks are asked for the background depth only, once, before all the sprites.
    Dispatch(inst, DEPTH_BACKGROUND, DEPTH_BACKGROUND, e);
    for (int k = 0; k < g_stretchCount; ++k) DrawSprite(inst, inst->SpriteArray[g_stretchList[k]], c, key);
}

void Blit(ANIMLIBINST* inst, HDC dc, const RECT& rect, int zoom)
{
    RECT c;
    if (!ClipToCanvas(inst, rect, c)) return;
    // When printing, the instance's own colour table goes with the bits.
    CanvasBlitZoomed(dc, c, &inst->Canvas, zoom, inst->Printing != FALSE, inst->Printing ? inst->PalColors : nullptr);
}

void PaintBand(ANIMLIBINST* inst, HDC dc, int nearDepth, int farDepth, int zoom)
{
    // Each rectangle is shown as soon as it is composed, and the invalid list is emptied
    // afterwards.
    for (int i = 0; i < inst->numRects; ++i) {
        Compose(inst, inst->InvalidRect[i], 0, nearDepth, farDepth, 0, 0);
        Blit(inst, dc, inst->InvalidRect[i], zoom);
    }
    EmptyInvalidList(inst);
}

void WaitSince(DWORD start)
{
    // Busy-waits until kWipeMs have passed since start; the unsigned subtraction still works when
    // timeGetTime wraps.
    while (timeGetTime() - start < kWipeMs) {
    }
}

void WipeStrip(ANIMLIBINST* inst, HDC dc, const RECT& strip)
{
    Compose(inst, strip, 0, 0, 0, 0, 0);
    Blit(inst, dc, strip, 1);
}

}  // namespace

extern "C" {

void PaintScene(ANIMLIBINST* inst, HDC dc)
{
    if (!inst) return;
    // Requires rectangles, so a paint with nothing invalid leaves the previous outlines on screen.
    const bool debug = inst->bDebugInvalidRects && inst->numRects > 0;
    if (debug) {
        // The outlines were drawn by exclusive-or: drawing them again erases them.
        for (int i = 0; i < inst->numDebugRects; ++i) DrawFocusRect(dc, &inst->DebugRects[i]);
        inst->numDebugRects = 0;
    }
    for (int i = 0; i < inst->numRects; ++i) {
        const RECT& r = inst->InvalidRect[i];
        // start is reused as the start of the blit, so compose and blit times add up separately.
        DWORD start = inst->bTiming ? timeGetTime() : 0;
        Compose(inst, r, 0, 0, DEPTH_BACKGROUND, 0, 0);
        if (inst->bTiming) {
            const DWORD now = timeGetTime();
            inst->dwComposeTime += now - start;
            start = now;
        }
        Blit(inst, dc, r, 1);
        if (inst->bTiming) inst->dwBlitTime += timeGetTime() - start;
    }
    if (debug) {
        char text[WSPRINTF_LIMIT + 1];
        for (int i = 0; i < inst->numRects; ++i) {
            const RECT& r = inst->InvalidRect[i];
            wsprintf(text, "Rect: %d  (%d,%d,%d,%d)\r\n", i, int(r.left), int(r.top), int(r.right), int(r.bottom));
            OutputDebugString(text);
            // Past MAX_DEBUG_RECTS, rectangles are only printed and get no outline.
            if (inst->numDebugRects < MAX_DEBUG_RECTS) {
                RECT& outline = inst->DebugRects[inst->numDebugRects++];
                // Made exclusive on the right and bottom for DrawFocusRect.
                outline = RECT{r.left, r.top, r.right + 1, r.bottom + 1};
                DrawFocusRect(dc, &outline);
            }
        }
    }
    EmptyInvalidList(inst);
}

// Paints the one rectangle and leaves the invalid list untouched.
void PaintSceneRect(ANIMLIBINST* inst, HDC dc, LPRECT rect)
{
    if (!inst || !rect) return;
    Compose(inst, *rect, 0, 0, DEPTH_BACKGROUND, 0, 0);
    Blit(inst, dc, *rect, 1);
}

void PaintSceneStretch(ANIMLIBINST* inst, HDC dc, int zoom)
{
    // Uses the standard composer, with zoom applied only at the blit; a zoom below 1 becomes 1.
    if (inst) PaintBand(inst, dc, 0, DEPTH_BACKGROUND, std::max(zoom, 1));
}

void PaintScenePartialDepth(ANIMLIBINST* inst, HDC dc, int nearDepth, int farDepth)
{
    if (inst) PaintBand(inst, dc, nearDepth, farDepth, 1);
}

void PaintSceneStretchPlus(ANIMLIBINST* inst, HDC dc, int zoom, int dx, int dy)
{
    if (!inst) return;
    zoom = std::max(zoom, 1);
    const RECT& bg = inst->rectBackground;
    // Every rectangle and scanline is composed before any is blitted. Each scanline spans the
    // background rectangle's width at its row. Scanlines are blitted first, then rectangles, and
    // both lists are cleared.
    for (int i = 0; i < inst->numRects; ++i) ComposeStretch(inst, inst->InvalidRect[i], 0, 0, DEPTH_BACKGROUND, dx, dy);
    for (int i = 0; i < inst->numInvalidScanlines; ++i) {
        const int y = inst->InvalidScanline[i];
        ComposeStretch(inst, RECT{bg.left, y, bg.right, y}, 0, 0, DEPTH_BACKGROUND, dx, dy);
    }
    for (int i = 0; i < inst->numInvalidScanlines; ++i) {
        const int y = inst->InvalidScanline[i];
        Blit(inst, dc, RECT{bg.left, y, bg.right, y}, zoom);
    }
    for (int i = 0; i < inst->numRects; ++i) Blit(inst, dc, inst->InvalidRect[i], zoom);
    inst->numInvalidScanlines = 0;
    EmptyInvalidList(inst);
}

void PaintSceneSFX(ANIMLIBINST* inst, HDC dc, int kind)
{
    if (!inst) return;
    if (inst->numRects > 0) {
        // Only the first invalid rectangle is wiped; the rest are dropped when the list is
        // emptied.
        RECT strip = inst->InvalidRect[0];
        // The strips advance 5 pixels a step and each shares its first row
        // or column with the one before; the last is bounded by the far edge.
        auto step = [&](LONG& lead, LONG& trail, LONG far, int dir) {
            // far was copied at the call, so it keeps the original edge even though lead is that
            // same field of strip and is overwritten next. Top to bottom with top 0 and bottom 12
            // draws 0..5, 5..10 and then 10..12.
            const LONG farEdge = far;
            lead = trail + dir * kWipeStep;
            while (dir > 0 ? lead < farEdge : lead > farEdge) {
                // Each step's start is taken before its compose and blit, so the wait pads the
                // whole step to kWipeMs.
                inst->dwWipeStart = timeGetTime();
                WipeStrip(inst, dc, strip);
                trail += dir * kWipeStep;
                lead += dir * kWipeStep;
                WaitSince(inst->dwWipeStart);
            }
            lead = farEdge;
            WipeStrip(inst, dc, strip);
        };
        switch (kind) {
        case SFX_TOP_TO_BOTTOM: step(strip.bottom, strip.top, strip.bottom, +1); break;
        case SFX_BOTTOM_TO_TOP: step(strip.top, strip.bottom, strip.top, -1); break;
        case SFX_LEFT_TO_RIGHT: step(strip.right, strip.left, strip.right, +1); break;
        // Right to left, and any kind not listed above.
        default: step(strip.left, strip.right, strip.left, -1); break;
        }
    }
    // The list is emptied even when there was nothing to wipe.
    EmptyInvalidList(inst);
}

void SetDebugInvalidRects(ANIMLIBINST* inst, BOOL on)
{
    if (inst) inst->bDebugInvalidRects = on;
}

void EnablePrinter(ANIMLIBINST* inst, BOOL on)
{
    // While on, Blit goes through the platform's DIB stretch path with the instance's colour
    // table.
    if (inst) inst->Printing = on;
}

void ResetFixupPaintTimes(ANIMLIBINST* inst)
{
    if (!inst) return;
    inst->dwComposeTime = inst->dwBlitTime = 0;
    // Also switches timing on; nothing in this module switches it off.
    inst->bTiming = TRUE;
}

void GetFixupPaintTimes(ANIMLIBINST* inst, DWORD* composeMs, DWORD* blitMs)
{
    if (!inst) return;
    // Either output may be null.
    if (composeMs) *composeMs = inst->dwComposeTime;
    if (blitMs) *blitMs = inst->dwBlitTime;
}

}  // extern "C"
