// The animation instance: creation and teardown, backgrounds, sprite
// templates, sprite images, sprites, invalid rectangles and the registry of
// draw callbacks.
#include <algorithm>
#include <cstring>

#include "internal.h"

using namespace vimbra;

namespace {

void TraceAnimate(LPCSTR message, int code)
{
    AnimDebugTrace(kAnimateSource, 0, message, code);
}

// Every failure report in this file goes through here; the code travels with the message to
// AnimDebugTrace under the animate source.
bool SpriteInUse(const ANIMLIBINST* inst, int sprite)
{
    // A null instance or an out-of-range index gives false, so public calls that check with this
    // need no null test of their own.
    return inst && sprite >= 0 && sprite < MAX_SPRITES && inst->SpriteArray[sprite].bActive;
}

bool ImageInUse(const ANIMLIBINST* inst, int image)
{
    return inst && image >= 0 && image < MAX_SPRITE_DIBS && inst->DibArray[image].bActive;
}

// Slots below numTemplates have been handed out; a slot emptied by DeleteSpriteTemplate or
// CloseSpriteTemplate holds null and is not usable.
bool TemplateUsable(const ANIMLIBINST* inst, int slot)
{
    return inst && slot >= 0 && slot < inst->numTemplates && inst->pdibTemplateSprites[slot];
}

bool Overlap(const RECT& a, const RECT& b)
{
    RECT r;
    return Intersect(r, a, b);
}

// Rectangles here are inclusive, so a one-pixel rectangle has left == right; a zero-width image
// gives right == left - 1 and counts as empty.
bool IsEmpty(const RECT& r)
{
    return r.right < r.left || r.top > r.bottom;
}

// The sprite's rectangle from its anchor point and its image's size.
void PlaceSprite(ANIMLIBINST* inst, SPRITEARRAYSTRUCT& s, int x, int y, int depth, int anchor)
{
    s.x = x;
    s.y = y;
    s.z = depth;
    int w = 0, h = 0;
    if (ImageInUse(inst, s.iDib)) {
        w = inst->DibArray[s.iDib].iRawWidth;
        h = inst->DibArray[s.iDib].iRawHeight;
    }
    // Without an image the size is 0 x 0. With ANCHOR_FEET and a 40 x 60 image at (100, 200): left
    // = 80, top = 200 - (60 - 10) = 150, so the rectangle is {80, 150, 119, 209} and the point
    // sits w/4 above the bottom row. Any other anchor places the top-left corner at the point.
    LONG left = x, top = y;
    if (anchor == ANCHOR_CENTER) {
        left = x - w / 2;
        top = y - h / 2;
    } else if (anchor == ANCHOR_FEET) {
        left = x - w / 2;
        top = y - (h - w / 4);
    }
    s.Rect = RECT{left, top, left + w - 1, top + h - 1};
}

void SetWholeDib(DIBARRAYSTRUCT& image, PDIB dib)
{
    image.bBitsStripped = FALSE;
    image.iRawLeft = image.iRawTop = 0;
    image.iRawWidth = dib ? dib->biWidth : 0;
    image.iRawHeight = dib ? DibHeight(dib) : 0;
    image.pRawSprite = dib;
}

// The cell is not checked against the sheet here; GetImagePixels rejects a cell that runs past the
// sheet when its pixels are read.
void SetCell(DIBARRAYSTRUCT& image, PDIB sheet, int x, int y, int width, int height)
{
    image.bBitsStripped = FALSE;
    image.iRawLeft = x;
    image.iRawTop = y;
    image.iRawWidth = width;
    image.iRawHeight = height;
    image.pRawSprite = sheet;
}

// The lowest free index is reused first; -1 when all MAX_SPRITE_DIBS slots are taken.
int FreeImage(const ANIMLIBINST* inst)
{
    for (int i = 0; i < MAX_SPRITE_DIBS; ++i)
        if (!inst->DibArray[i].bActive) return i;
    return -1;
}

// Slots are handed out in order and numTemplates never goes down here, so a deleted slot is not
// reused. A null sheet still takes a slot; TemplateUsable then rejects it.
int NewTemplate(ANIMLIBINST* inst, PDIB sheet)
{
    if (inst->numTemplates >= MAX_TEMPLATES) return -1;
    const int slot = inst->numTemplates++;
    inst->pdibTemplateSprites[slot] = sheet;
    return slot;
}

// Loads a background picture and the canvas for it; stretch 1 shows it 1:1.
BOOL LoadBackground(ANIMLIBINST* inst, LPCSTR path, int stretch)
{
    if (!inst) return FALSE;
    // The ratio is recorded before the picture is opened, and the old picture is freed only after
    // the new one has opened.
    inst->BGStretchRatio = stretch;
    if (stretch < 1) return FALSE;
    PDIB dib = OpenDIB(path);
    if (!dib) {
        TraceAnimate("SetBackground: OpenDIB() FAILED!", 5);
        return FALSE;
    }
    FREE(inst->pdibBackground);
    inst->pdibBackground = dib;
    // The rectangle is in stretched units: a 320 x 200 picture at stretch 2 gives {0, 0, 638,
    // 398}.
    inst->rectBackground = RECT{0, 0, (dib->biWidth - 1) * stretch, (dib->biHeight - 1) * stretch};
    ColorsFromBI(inst, dib, 10, 245);
    CreateMasterPalette(inst, 10, 245);
    // InvalidateRect clips against rectBackground, so it must already hold the new size or part of
    // the picture would not be repainted.
    InvalidateRect(inst, inst->rectBackground);
    const int err = stretch == 1 ? CanvasMakeFromDib(&inst->Canvas, dib)
                                 : CanvasMakeStretched(&inst->Canvas, dib, stretch);
    // On a canvas failure the new picture stays as the background and its rectangle stays listed
    // as invalid.
    if (err == CANVAS_ERR_MEMORY) {
        TraceAnimate("Insufficient memory for offscreen static DIB.", 2);
        return FALSE;
    }
    if (err) {
        TraceAnimate("Can't create offscreen static image.", 1);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

namespace vimbra {

// A rectangle outside the background is ignored. The clipped part is merged into the first listed
// rectangle that ShouldJoinRect accepts, without checking the grown rectangle against the others.
void InvalidateRect(ANIMLIBINST* inst, const RECT& rect)
{
    RECT r;
    if (!Intersect(r, rect, inst->rectBackground)) return;
    for (int i = 0; i < inst->numRects; ++i) {
        RECT& listed = inst->InvalidRect[i];
        if (ShouldJoinRect(&r, &listed)) {
            DibUnionRect(&listed, &listed, &r);
            return;
        }
    }
    // When the list is full, a rectangle that joins none of the listed ones is dropped.
    if (inst->numRects < MAX_INVALID_RECTS) inst->InvalidRect[inst->numRects++] = r;
}

void EmptyInvalidList(ANIMLIBINST* inst)
{
    std::memset(inst->InvalidRect, 0, sizeof inst->InvalidRect);
    inst->numRects = 0;
}

// An image holds either bare rows (bBitsStripped, stride taken from iRawWidth) or a PDIB whose
// cell is picked out by iRawLeft and iRawTop.
bool GetImagePixels(const DIBARRAYSTRUCT& image, ImagePixels& out)
{
    if (!image.bActive || !image.pRawSprite) return false;
    // The 64-bit sums keep a huge offset plus width from wrapping: a 32-wide cell at x = 32 on a
    // 64-wide sheet passes (64 <= 64), at x = 33 it fails.
    if (image.bBitsStripped) {
        out = ImagePixels{static_cast<const BYTE*>(image.pRawSprite), LONG(DIB_STRIDE(image.iRawWidth)),
                          image.iRawWidth, image.iRawHeight};
    } else {
        PDIB dib = static_cast<PDIB>(image.pRawSprite);
        if (!IsPlainDib(dib)) return false;
        out = ImagePixels{DIB_BITS(dib), LONG(DIB_STRIDE(dib->biWidth)), dib->biWidth, dib->biHeight};
    }
    // The source rectangle must lie inside the pixels it names.
    return image.iRawLeft >= 0 && image.iRawTop >= 0 && image.iRawWidth >= 0 && image.iRawHeight >= 0 &&
           int64_t(image.iRawLeft) + image.iRawWidth <= out.width &&
           int64_t(image.iRawTop) + image.iRawHeight <= out.height;
}

}  // namespace vimbra

extern "C" {

// ---- Instance --------------------------------------------------------------
ANIMLIBINST* InitAnimate(void)
{
    // Each failure frees what was allocated before it, so a null return leaves nothing behind.
    auto* inst = static_cast<ANIMLIBINST*>(ALLOCATE(sizeof(ANIMLIBINST)));
    if (!inst) return nullptr;
    inst->bSort = TRUE;
    inst->BGStretchRatio = 1;
    DibSetRectEmpty(&inst->rectBackground);
    inst->DibArray = static_cast<DIBARRAYSTRUCT*>(ALLOCATE(sizeof(DIBARRAYSTRUCT) * MAX_SPRITE_DIBS));
    if (!inst->DibArray) {
        FREE(inst);
        return nullptr;
    }
    inst->SpriteArray = static_cast<SPRITEARRAYSTRUCT*>(ALLOCATE(sizeof(SPRITEARRAYSTRUCT) * MAX_SPRITES));
    if (!inst->SpriteArray) {
        TraceAnimate("Allocate SpriteArray FAILED!", 2);
        FREE(inst->DibArray);
        FREE(inst);
        return nullptr;
    }
    // The master palette is set up from the screen's device context; a failed GetDC still reaches
    // InitMasterPalette, with a null context.
    HDC dc = GetDC(nullptr);
    InitMasterPalette(inst, dc);
    if (dc) ReleaseDC(nullptr, dc);
    return inst;
}

// The instance itself is freed, so the caller's pointer must not be used afterwards.
void TerminateAnimate(ANIMLIBINST* inst)
{
    if (!inst) return;
    CanvasDestroy(&inst->Canvas);
    FREE(inst->pdibBackground);
    inst->pdibBackground = nullptr;
    FREE(inst->SpriteArray);
    FREE(inst->DibArray);
    // Nobody holds the record after this call; keeping it would only leak it.
    FREE(inst);
}

// Returns 1 on failure and 0 on success. The invalid list is cleared and the background becomes
// {0, 0, width-1, height-1} even when the canvas fails; 640 x 480 gives {0, 0, 639, 479}.
int MakeOffScreenDib(ANIMLIBINST* inst, int width, int height)
{
    if (!inst) return 1;
    const int err = CanvasMake(&inst->Canvas, width, height);
    EmptyInvalidList(inst);
    inst->rectBackground = RECT{0, 0, width - 1, height - 1};
    return err ? 1 : 0;
}

// The canvas is built on the caller's dib, and pdibBackground is left null, so nothing here frees
// it.
int SetOffScreenDib(ANIMLIBINST* inst, PDIB dib)
{
    if (!inst || !dib) return 1;
    const int err = CanvasMakeWithDib(&inst->Canvas, dib);
    EmptyInvalidList(inst);
    inst->rectBackground = RECT{0, 0, dib->biWidth - 1, DibHeight(dib) - 1};
    inst->pdibBackground = nullptr;
    return err ? 1 : 0;
}

BOOL SetBackground(ANIMLIBINST* inst, LPCSTR path)
{
    return LoadBackground(inst, path, 1);
}

BOOL SetBackgroundPlus(ANIMLIBINST* inst, LPCSTR path, int stretch)
{
    return LoadBackground(inst, path, stretch);
}

BOOL SetBackgroundFromPDIB(ANIMLIBINST* inst, PDIB dib)
{
    if (!inst || !IsPlainDib(dib)) return FALSE;
    // Passing the current background again must not free it; otherwise the new dib becomes owned
    // by the instance and is freed on the next replacement or teardown.
    if (inst->pdibBackground != dib) FREE(inst->pdibBackground);
    inst->pdibBackground = dib;
    inst->BGStretchRatio = 1;
    EmptyInvalidList(inst);
    inst->rectBackground = RECT{0, 0, dib->biWidth - 1, dib->biHeight - 1};
    InvalidateRect(inst, inst->rectBackground);
    return CanvasMakeFromDib(&inst->Canvas, dib) == 0;
}

// Only the picture changes: the canvas is not rebuilt and rectBackground keeps its old size, so
// the invalidation below is clipped to the old background.
BOOL SetBackgroundDibOnly(ANIMLIBINST* inst, LPCSTR path, BOOL withPalette)
{
    if (!inst) return FALSE;
    inst->BGStretchRatio = 1;
    PDIB dib = OpenDIB(path);
    if (!dib) {
        TraceAnimate("SetBackgroundDibOnly: OpenDIB() FAILED!", 5);
        return FALSE;
    }
    EmptyInvalidList(inst);
    FREE(inst->pdibBackground);
    inst->pdibBackground = dib;
    if (withPalette) {
        ColorsFromBI(inst, dib, 10, 245);
        CreateMasterPalette(inst, 10, 245);
    }
    InvalidateRect(inst, RECT{0, 0, dib->biWidth - 1, dib->biHeight - 1});
    return TRUE;
}

void DeleteBackgroundDibOnly(ANIMLIBINST* inst)
{
    if (!inst) return;
    FREE(inst->pdibBackground);
    inst->pdibBackground = nullptr;
}

void DeleteBackground(ANIMLIBINST* inst)
{
    if (!inst) return;
    EmptyInvalidList(inst);
    inst->numInvalidScanlines = 0;
    DibSetRectEmpty(&inst->rectBackground);
    FREE(inst->pdibBackground);
    inst->pdibBackground = nullptr;
    CanvasDestroy(&inst->Canvas);
}

// Only the ratio is recorded; nothing is reloaded or rescaled. Returns the old ratio, or 0 without
// an instance.
int SetBackgroundStretch(ANIMLIBINST* inst, int stretch)
{
    if (!inst) return 0;
    const int previous = inst->BGStretchRatio;
    inst->BGStretchRatio = stretch;
    return previous;
}

// The rectangle is moved, never resized, and both shifts come from the original position. {-5, 10,
// 94, 60} moves right by 5 to {0, 10, 99, 60}; a rectangle wider than the background, such as
// {-10, 0, 109, 50} against right edge 99, gets +10 and -10 and stays put.
void OffsetRectInsideBackground(ANIMLIBINST* inst, LPRECT rect)
{
    if (!inst || !rect) return;
    const RECT before = *rect;
    const LONG right = std::max<LONG>(0, -before.left);
    const LONG down = std::max<LONG>(0, -before.top);
    const LONG left = std::max<LONG>(0, before.right - inst->rectBackground.right);
    const LONG up = std::max<LONG>(0, before.bottom - inst->rectBackground.bottom);
    rect->left += right - left;
    rect->right += right - left;
    rect->top += down - up;
    rect->bottom += down - up;
}

// ---- Templates and images ----------------------------------------------------
int OpenSpriteTemplate(ANIMLIBINST* inst, LPCSTR path)
{
    // The table is checked before opening, so a full table never loads the file.
    if (!inst || inst->numTemplates >= MAX_TEMPLATES) return -1;
    return NewTemplate(inst, OpenDIB(path));
}

int AddSpriteTemplate(ANIMLIBINST* inst, PDIB sheet)
{
    return inst ? NewTemplate(inst, sheet) : -1;
}

// Images already cut from the old sheet keep pointing at it; only later cuts see the new sheet.
void SetSpriteTemplate(ANIMLIBINST* inst, int slot, PDIB sheet)
{
    if (inst && slot >= 0 && slot < inst->numTemplates) inst->pdibTemplateSprites[slot] = sheet;
}

// The sheet is not freed, and images cut from it keep showing it.
void DeleteSpriteTemplate(ANIMLIBINST* inst, int slot)
{
    if (inst && slot >= 0 && slot < inst->numTemplates) inst->pdibTemplateSprites[slot] = nullptr;
}

void CloseSpriteTemplate(ANIMLIBINST* inst, int slot)
{
    if (!inst || slot < 0 || slot >= inst->numTemplates) return;
    // Images cut from this sheet are detached first, so GetImagePixels rejects them once the sheet
    // is freed.
    PDIB sheet = inst->pdibTemplateSprites[slot];
    if (!sheet) return;
    // Images cut from the sheet must not show it once it is freed.
    for (int i = 0; i < MAX_SPRITE_DIBS; ++i) {
        DIBARRAYSTRUCT& image = inst->DibArray[i];
        if (image.bActive && !image.bBitsStripped && image.pRawSprite == sheet) image.pRawSprite = nullptr;
    }
    FREE(sheet);
    inst->pdibTemplateSprites[slot] = nullptr;
}

int AddSpriteDib(ANIMLIBINST* inst, PDIB dib)
{
    if (!inst) return -1;
    const int i = FreeImage(inst);
    if (i < 0) return -1;
    DIBARRAYSTRUCT& image = inst->DibArray[i];
    image = DIBARRAYSTRUCT{};
    image.bActive = TRUE;
    SetWholeDib(image, dib);
    ++inst->numSpriteDibs;
    return i;
}

int AddSpriteDibFromTemplate(ANIMLIBINST* inst, int slot, int x, int y, int width, int height)
{
    // The slot must hold a sheet; the cell size is checked only when pixels are read.
    if (!TemplateUsable(inst, slot)) return -1;
    const int i = FreeImage(inst);
    if (i < 0) return -1;
    DIBARRAYSTRUCT& image = inst->DibArray[i];
    image = DIBARRAYSTRUCT{};
    image.bActive = TRUE;
    SetCell(image, inst->pdibTemplateSprites[slot], x, y, width, height);
    ++inst->numSpriteDibs;
    return i;
}

void SetSpriteDib(ANIMLIBINST* inst, int image, PDIB dib)
{
    if (ImageInUse(inst, image)) SetWholeDib(inst->DibArray[image], dib);
}

void SetSpriteDibFromTemplate(ANIMLIBINST* inst, int slot, int image, int x, int y, int width, int height)
{
    if (ImageInUse(inst, image) && slot >= 0 && slot < MAX_TEMPLATES)
        SetCell(inst->DibArray[image], inst->pdibTemplateSprites[slot], x, y, width, height);
}

// The image points into the frame's own pixel data, so the frame must outlive the image. A
// rectangle {0, 0, 31, 47} gives a 32 x 48 image; an inverted one gives size 0.
void SetSpriteDibFromAnxFrameRect0(ANIMLIBINST* inst, int image, PANXFRAMEHEADER frame)
{
    // Only a raw frame with a rectangle of its own has pixels to show.
    if (!ImageInUse(inst, image) || !frame || frame->NumRects < 1 || (frame->Compression & 0xFFFF) != 0)
        return;
    const OLDRECT& r = ANX_RECTS(frame)[0];
    DIBARRAYSTRUCT& d = inst->DibArray[image];
    d.bBitsStripped = TRUE;
    d.iRawLeft = d.iRawTop = 0;
    d.iRawWidth = std::max(0, r.right - r.left + 1);
    d.iRawHeight = std::max(0, r.bottom - r.top + 1);
    d.pRawSprite = ANX_PIXELS(frame);
}

// Only the cell changes, not the pixels. {8, 16, 39, 47} selects a 32 x 32 cell at (8, 16).
void SetSpriteDibSizeFromRect(ANIMLIBINST* inst, int image, LPRECT rect)
{
    if (!ImageInUse(inst, image) || !rect) return;
    DIBARRAYSTRUCT& d = inst->DibArray[image];
    d.iRawLeft = rect->left;
    d.iRawTop = rect->top;
    d.iRawWidth = rect->right - rect->left + 1;
    d.iRawHeight = rect->bottom - rect->top + 1;
}

LPBYTE GetSpritePDib(ANIMLIBINST* inst, int image)
{
    if (!ImageInUse(inst, image)) return nullptr;
    const DIBARRAYSTRUCT& d = inst->DibArray[image];
    if (!d.pRawSprite) return nullptr;
    // For a template cell this is the start of the whole sheet's bits, not the start of the cell.
    return d.bBitsStripped ? static_cast<LPBYTE>(d.pRawSprite) : DIB_BITS(static_cast<PDIB>(d.pRawSprite));
}

void GetDibSize(ANIMLIBINST* inst, int image, int* width, int* height)
{
    const bool used = ImageInUse(inst, image);
    if (width) *width = used ? inst->DibArray[image].iRawWidth : 0;
    if (height) *height = used ? inst->DibArray[image].iRawHeight : 0;
}

// Returns -2 when no image exists at all, -1 for an index that is not in use, and 0 on success.
int DeleteSpriteDib(ANIMLIBINST* inst, int image)
{
    if (!inst || inst->numSpriteDibs == 0) return -2;
    if (!ImageInUse(inst, image)) return -1;
    // Sprites still naming it show nothing: the composer skips unused images.
    inst->DibArray[image] = DIBARRAYSTRUCT{};
    --inst->numSpriteDibs;
    return 0;
}

// ---- Sprites -------------------------------------------------------------------
int AddSprite(ANIMLIBINST* inst)
{
    // A new sprite has no image (iDib -1) and is hidden; it needs SetSpriteSpriteDib and
    // ShowSprite before it draws.
    if (!inst) return -1;
    for (int i = 0; i < MAX_SPRITES; ++i) {
        SPRITEARRAYSTRUCT& s = inst->SpriteArray[i];
        if (s.bActive) continue;
        s = SPRITEARRAYSTRUCT{};
        s.bActive = TRUE;
        s.iDib = -1;
        DibSetRectEmpty(&s.Rect);
        DibSetRectEmpty(&s.OldRect);
        ++inst->numSprites;
        return i;
    }
    return -1;
}

// Giving a sprite an image hides it without invalidating, so the next ShowSprite takes the
// first-show path and invalidates only the new rectangle.
void SetSpriteSpriteDib(ANIMLIBINST* inst, int sprite, int image)
{
    if (!SpriteInUse(inst, sprite) || !ImageInUse(inst, image)) return;
    inst->SpriteArray[sprite].iDib = image;
    inst->SpriteArray[sprite].bVisible = FALSE;
}

void ShowSprite(ANIMLIBINST* inst, int sprite, int x, int y, int depth, int anchor)
{
    if (!SpriteInUse(inst, sprite)) return;
    SPRITEARRAYSTRUCT& s = inst->SpriteArray[sprite];
    if (s.bVisible) {
        s.OldRect = s.Rect;
        PlaceSprite(inst, s, x, y, depth, anchor);
        // Overlapping old and new rectangles are repainted as one: old {0, 0, 31, 31} and new {4,
        // 0, 35, 31} give {0, 0, 35, 31}. Disjoint ones are listed separately.
        if (!IsEmpty(s.OldRect) && !IsEmpty(s.Rect) && Overlap(s.OldRect, s.Rect)) {
            RECT both;
            DibUnionRect(&both, &s.OldRect, &s.Rect);
            InvalidateRect(inst, both);
        } else {
            InvalidateRect(inst, s.OldRect);
            InvalidateRect(inst, s.Rect);
        }
    } else {
        PlaceSprite(inst, s, x, y, depth, anchor);
        s.bVisible = TRUE;
        InvalidateRect(inst, s.Rect);
    }
}

// The sprite moves without invalidating and without updating OldRect; the caller must invalidate
// both places itself.
void SetSpritePosition(ANIMLIBINST* inst, int sprite, int x, int y, int depth, int anchor)
{
    if (SpriteInUse(inst, sprite)) PlaceSprite(inst, inst->SpriteArray[sprite], x, y, depth, anchor);
}

// Returns FALSE when the sprite is already hidden, so each hide invalidates once.
BOOL HideSprite(ANIMLIBINST* inst, int sprite)
{
    if (!SpriteInUse(inst, sprite) || !inst->SpriteArray[sprite].bVisible) return FALSE;
    inst->SpriteArray[sprite].bVisible = FALSE;
    InvalidateRect(inst, inst->SpriteArray[sprite].Rect);
    return TRUE;
}

BOOL UnHideSprite(ANIMLIBINST* inst, int sprite)
{
    if (!SpriteInUse(inst, sprite) || inst->SpriteArray[sprite].bVisible) return FALSE;
    inst->SpriteArray[sprite].bVisible = TRUE;
    InvalidateRect(inst, inst->SpriteArray[sprite].Rect);
    return TRUE;
}

void GetSpritePosition(ANIMLIBINST* inst, int sprite, int* x, int* y, int* depth)
{
    if (!SpriteInUse(inst, sprite)) return;
    const SPRITEARRAYSTRUCT& s = inst->SpriteArray[sprite];
    if (x) *x = s.x;
    if (y) *y = s.y;
    if (depth) *depth = s.z;
}

void GetSpriteRect(ANIMLIBINST* inst, LPRECT rect, int sprite)
{
    if (rect && SpriteInUse(inst, sprite)) *rect = inst->SpriteArray[sprite].Rect;
}

BOOL GetSpriteFromPoint(ANIMLIBINST* inst, int x, int y, int* sprite)
{
    int hit = -1;
    int best = 32000;
    for (int i = 0; inst && i < MAX_SPRITES; ++i) {
        const SPRITEARRAYSTRUCT& s = inst->SpriteArray[i];
        // Smaller depth is nearer; the strict test keeps the lowest index among sprites at equal
        // depth, and depths of 32000 or more are never hit.
        if (!s.bActive || !s.bVisible || s.z >= best) continue;
        // The right and bottom edges are excluded here, although sprite rectangles are inclusive
        // elsewhere.
        if (x < s.Rect.left || x >= s.Rect.right || y < s.Rect.top || y >= s.Rect.bottom) continue;
        if (!ImageInUse(inst, s.iDib)) continue;
        const DIBARRAYSTRUCT& image = inst->DibArray[s.iDib];
        ImagePixels px;
        if (!GetImagePixels(image, px)) continue;
        const int ix = x - s.Rect.left + image.iRawLeft;
        const int iy = y - s.Rect.top + image.iRawTop;
        if (ix >= px.width || iy >= px.height) continue;
        // Rows are stored bottom first, so row iy from the top is at height - 1 - iy. Pixel value
        // 0 counts as see-through and is passed over.
        if (px.bits[size_t(px.height - 1 - iy) * size_t(px.stride) + size_t(ix)] == 0) continue;
        hit = i;
        best = s.z;
    }
    // With no hit, *sprite is set to 0, which is also a valid index, so only the return value
    // tells a hit apart.
    if (sprite) *sprite = hit < 0 ? 0 : hit;
    return hit >= 0;
}

// The sprite's rectangle is not invalidated, so its last image stays on screen until that area is
// repainted.
int DeleteSprite(ANIMLIBINST* inst, int sprite)
{
    if (!inst || inst->numSprites == 0) return -2;
    if (!SpriteInUse(inst, sprite)) return -1;
    inst->SpriteArray[sprite] = SPRITEARRAYSTRUCT{};
    --inst->numSprites;
    return 0;
}

// ---- Invalidation and callbacks -----------------------------------------------
void MakeRectInvalid(ANIMLIBINST* inst, int left, int top, int right, int bottom)
{
    // Coordinates are inclusive and get clipped to the background.
    if (inst) InvalidateRect(inst, RECT{left, top, right, bottom});
}

// Lines past MAX_INVALID_SCANLINES are dropped, and the same line may be listed twice.
void MakeScanlineInvalid(ANIMLIBINST* inst, int y)
{
    if (!inst || y < 0 || y > inst->rectBackground.bottom) return;
    if (inst->numInvalidScanlines < MAX_INVALID_SCANLINES)
        inst->InvalidScanline[inst->numInvalidScanlines++] = y;
}

void SetSortMode(ANIMLIBINST* inst, BOOL on)
{
    if (inst) inst->bSort = on;
}

int RegisterDrawCallback(ANIMLIBINST* inst, DRAWCALLBACK cb, int zBack, int zFore, LPVOID user)
{
    if (!inst) return CB_FULL;
    // A band needs zFore <= zBack. The same callback may be registered more than once, and a null
    // instance reports CB_FULL.
    if (zFore > zBack) return CB_BADBAND;
    if (inst->numCallbacks >= MAX_CALLBACKS) return CB_FULL;
    inst->callbacks[inst->numCallbacks++] = CALLBACKREC{cb, zBack, zFore, user};
    return CB_OK;
}

int UnregisterDrawCallback(ANIMLIBINST* inst, DRAWCALLBACK cb, int zBack, int zFore)
{
    if (!inst) return CB_NOTFOUND;
    bool found = false;
    // The index stays put after a removal because the next record has shifted into its place. With
    // [A, A, B], removing A leaves [A, B] and then [B].
    for (UINT i = 0; i < inst->numCallbacks;) {
        const CALLBACKREC& rec = inst->callbacks[i];
        if (rec.cb == cb && rec.zBack == zBack && rec.zFore == zFore) {
            std::memmove(&inst->callbacks[i], &inst->callbacks[i + 1],
                         sizeof(CALLBACKREC) * size_t(inst->numCallbacks - i - 1));
            --inst->numCallbacks;
            inst->callbacks[inst->numCallbacks] = CALLBACKREC{};
            found = true;
        } else {
            ++i;
        }
    }
    return found ? CB_OK : CB_NOTFOUND;
}

int UnregisterAllDrawCallbacks(ANIMLIBINST* inst)
{
    if (!inst) return CB_OK;
    std::memset(inst->callbacks, 0, sizeof inst->callbacks);
    // Cleared records are free again: the count starts over.
    inst->numCallbacks = 0;
    return CB_OK;
}

}  // extern "C"
