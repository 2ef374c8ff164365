// The animation instance: canvas, background, sprite images, sprites, the
// invalid rectangles the next paint recomposes, and the depth-banded draw
// callbacks through which a client draws under and between the sprites.
#pragma once

#include "vimbra/anx.h"
#include "vimbra/canvas.h"
#include "vimbra/dib.h"

#define MAX_SPRITES 512
#define MAX_SPRITE_DIBS 256
#define MAX_INVALID_RECTS 256
#define MAX_INVALID_SCANLINES 256
#define MAX_TEMPLATES 16
#define MAX_CALLBACKS 50
#define MAX_DEBUG_RECTS 20
#define XRAY_COLORS 30
#define FADE_LEVELS 15
// Depth of the background: the farthest a sprite or callback can be.
#define DEPTH_BACKGROUND 32767

// Anchors of ShowSprite and SetSpritePosition.
#define ANCHOR_CENTER 0
#define ANCHOR_FEET 1
#define ANCHOR_TOPLEFT (-1)

// Results of the draw callback registry.
#define CB_OK 0
#define CB_FULL 8
#define CB_NOTFOUND 9
#define CB_BADBAND 10

// A client's drawing into the canvas for one depth band of one rectangle
// (left, top, right, bottom with right and bottom exclusive). It draws only
// into the given bits and only inside the rectangle; its result is ignored.
typedef int (*DRAWCALLBACK)(HDC dc, LPBITMAPINFOHEADER header, LPBYTE bits, int zBack, int zFore, int left, int top,
                            int right, int bottom, LPVOID user);

typedef struct tagSPRITEARRAYSTRUCT {
    int x, y;        // anchor point
    int z;           // depth: larger is farther, drawn first
    BOOL bVisible;
    BOOL bActive;
    int xFixupSrc;   // composer scratch
    int FixupWidth;
    int yFixupSrc;
    int FixupHeight;
    int xFixupDest;
    int yFixupDest;
    RECT Rect;       // current screen rectangle, inclusive
    RECT OldRect;    // before the last move
    int iDib;        // the sprite image it shows, -1 for none
} SPRITEARRAYSTRUCT;

typedef struct tagDIBARRAYSTRUCT {
    BOOL bActive;
    BOOL bBitsStripped;  // 0: pRawSprite is a PDIB; 1: the raw pixels of an Anx frame
    int iRawLeft, iRawTop, iRawWidth, iRawHeight;  // source rectangle, y from the top
    LPVOID pRawSprite;   // never owned
} DIBARRAYSTRUCT;

typedef struct tagCALLBACKREC {
    DRAWCALLBACK cb;
    int zBack;
    int zFore;  // zFore <= zBack
    LPVOID pvParams;
} CALLBACKREC;

// Projector records, made by the projector calls.
struct tagMULTIANIM;
struct tagANIMSEQUENCE;
struct tagPLAYERNUMSET;
struct tagANIMOBJECT;

typedef struct tagANIMLIBINST {
    SPRITEARRAYSTRUCT* SpriteArray;
    int numSprites;
    BOOL bSort;
    DIBARRAYSTRUCT* DibArray;
    int numSpriteDibs;
    RECT InvalidRect[MAX_INVALID_RECTS];
    int numRects;
    int InvalidScanline[MAX_INVALID_SCANLINES];
    int numInvalidScanlines;
    PDIB pdibTemplateSprites[MAX_TEMPLATES];
    int numTemplates;
    PDIB pdibBackground;  // owned by the instance
    RECT rectBackground;  // the scene rectangle, inclusive; every invalidation is clipped to it
    int BGStretchRatio;
    CANVAS Canvas;
    // Paint switches and diagnostics.
    BOOL bDebugInvalidRects;
    BOOL Printing;
    BOOL bTiming;
    DWORD dwComposeTime;  // milliseconds
    DWORD dwBlitTime;
    RECT DebugRects[MAX_DEBUG_RECTS];
    int numDebugRects;
    DWORD dwWipeStart;
    CALLBACKREC callbacks[MAX_CALLBACKS];
    UINT numCallbacks;
    // Palette state.
    RGBQUAD PalColors[256];        // the master copy at full brightness
    PALETTEENTRY PalEntries[256];  // scratch for animated colours
    RGBQUAD XrayPal[XRAY_COLORS];  // set A, then set B
    int FadeNum;                   // 0 black (or set A) .. 15 full colour (or set B)
    // The second colour set's shift, and the jersey-number colours.
    WORD FharleShiftFirst;
    WORD FharleShiftCount;
    WORD FharleShiftAdd;
    BYTE NumberColor[2];
    // Projector tables: capacity and records.
    int maxMultiAnims;
    struct tagMULTIANIM* pMultiAnims;
    int maxSequences;
    struct tagANIMSEQUENCE* pSequences;
    int maxNumberSets;
    struct tagPLAYERNUMSET* pNumberSets;
    int maxAnimObjects;
    struct tagANIMOBJECT* pAnimObjects;
    int lastAnimObject;  // highest index in use
} ANIMLIBINST, *PANIMLIBINST;

extern "C" {

// ---- Instance and background ---------------------------------------------
ANIMLIBINST* InitAnimate(void);
void TerminateAnimate(ANIMLIBINST* inst);
int MakeOffScreenDib(ANIMLIBINST* inst, int width, int height);
int SetOffScreenDib(ANIMLIBINST* inst, PDIB dib);
BOOL SetBackground(ANIMLIBINST* inst, LPCSTR path);
BOOL SetBackgroundPlus(ANIMLIBINST* inst, LPCSTR path, int stretch);
BOOL SetBackgroundFromPDIB(ANIMLIBINST* inst, PDIB dib);
BOOL SetBackgroundDibOnly(ANIMLIBINST* inst, LPCSTR path, BOOL withPalette);
void DeleteBackgroundDibOnly(ANIMLIBINST* inst);
void DeleteBackground(ANIMLIBINST* inst);
int SetBackgroundStretch(ANIMLIBINST* inst, int stretch);
void OffsetRectInsideBackground(ANIMLIBINST* inst, LPRECT rect);

// ---- Sprite templates and images ----------------------------------------
int OpenSpriteTemplate(ANIMLIBINST* inst, LPCSTR path);
int AddSpriteTemplate(ANIMLIBINST* inst, PDIB sheet);
void SetSpriteTemplate(ANIMLIBINST* inst, int slot, PDIB sheet);
void DeleteSpriteTemplate(ANIMLIBINST* inst, int slot);
void CloseSpriteTemplate(ANIMLIBINST* inst, int slot);
int AddSpriteDib(ANIMLIBINST* inst, PDIB dib);
int AddSpriteDibFromTemplate(ANIMLIBINST* inst, int slot, int x, int y, int width, int height);
void SetSpriteDib(ANIMLIBINST* inst, int image, PDIB dib);
void SetSpriteDibFromTemplate(ANIMLIBINST* inst, int slot, int image, int x, int y, int width, int height);
void SetSpriteDibFromAnxFrameRect0(ANIMLIBINST* inst, int image, PANXFRAMEHEADER frame);
void SetSpriteDibSizeFromRect(ANIMLIBINST* inst, int image, LPRECT rect);
LPBYTE GetSpritePDib(ANIMLIBINST* inst, int image);
void GetDibSize(ANIMLIBINST* inst, int image, int* width, int* height);
int DeleteSpriteDib(ANIMLIBINST* inst, int image);

// ---- Sprites --------------------------------------------------------------
int AddSprite(ANIMLIBINST* inst);
void SetSpriteSpriteDib(ANIMLIBINST* inst, int sprite, int image);
void ShowSprite(ANIMLIBINST* inst, int sprite, int x, int y, int depth, int anchor);
void SetSpritePosition(ANIMLIBINST* inst, int sprite, int x, int y, int depth, int anchor);
BOOL HideSprite(ANIMLIBINST* inst, int sprite);
BOOL UnHideSprite(ANIMLIBINST* inst, int sprite);
void GetSpritePosition(ANIMLIBINST* inst, int sprite, int* x, int* y, int* depth);
void GetSpriteRect(ANIMLIBINST* inst, LPRECT rect, int sprite);
BOOL GetSpriteFromPoint(ANIMLIBINST* inst, int x, int y, int* sprite);
int DeleteSprite(ANIMLIBINST* inst, int sprite);

// ---- Invalidation and draw callbacks ------------------------------------
void MakeRectInvalid(ANIMLIBINST* inst, int left, int top, int right, int bottom);
void MakeScanlineInvalid(ANIMLIBINST* inst, int y);
void SetSortMode(ANIMLIBINST* inst, BOOL on);
int RegisterDrawCallback(ANIMLIBINST* inst, DRAWCALLBACK cb, int zBack, int zFore, LPVOID user);
int UnregisterDrawCallback(ANIMLIBINST* inst, DRAWCALLBACK cb, int zBack, int zFore);
int UnregisterAllDrawCallbacks(ANIMLIBINST* inst);

}  // extern "C"
