// The window skin: the program's own frames, captions, caption buttons and
// left strip drawn from 8-bit bitmaps through the master palette, the
// non-client mouse of skinned windows, and "CW20DialogClass", the dialog
// class that draws the skinned frame and tiles its background.
#pragma once

#include "plat/windows.h"
#include "skinsetup.h"

#define SKIN_DIALOG_CLASS "CW20DialogClass"

// Sent to a skinned window before its caption (wParam 0) or left strip
// (wParam 1) is drawn; lParam points to an HGLOBAL holding NULL, which the
// window may set to a bitmap of its own.
#define WM_SKIN_QUERY_BITMAP (WM_USER + 104)
// Sent to a tiled dialog before its background is tiled; the answer is
// ignored.
#define WM_SKIN_TILING (WM_USER + 105)

// Skin flags, derived from a window's style when it is created.
enum : DWORD {
    SKIN_MENU = 0x1,
    SKIN_CLOSE = 0x100,
    SKIN_MAXIMIZE = 0x200,
    SKIN_MINIMIZE = 0x400,
    SKIN_CAPTION = 0x800,
    SKIN_TILED = 0x1000,
    SKIN_LEFT_STRIP = 0x2000,
    SKIN_THIN_FRAME = 0x4000,
    SKIN_SHADED_FRAME = 0x8000,
    SKIN_BOTTOM_STRIP = 0x10000,
    SKIN_RIGHT_STRIP = 0x20000,
    SKIN_PLAIN_FRAME = 0x40000,
    SKIN_SYSTEM_BOX = 0x80000
};

// The window style bits that ask for the close button and the left strip.
#define SKIN_STYLE_CLOSE 0x100
#define SKIN_STYLE_TILED 0x1000
#define SKIN_STYLE_STRIP 0x2000

// Element codes are the hit-test codes.
#define SKIN_ELEMENTS 21
#define SKIN_ELEMENT_STRIP 19
#define SKIN_CAPTION_HEIGHT 20
#define SKIN_STRIP_WIDTH 20
#define SKIN_BUTTON_SIZE 20
#define SKIN_SIDE_STRIP 15
#define SKIN_TILE_SIZE 128

struct SkinElement {
    RECT rc;  // screen coordinates
    int code;
    HGLOBAL hBitmapA;  // normal face
    HGLOBAL hBitmapB;  // pressed face
};

// One per skinned window: on window long 0 of a window of the program's own
// classes, and behind the dialog's own bytes (DLGWINDOWEXTRA) of a dialog.
struct SkinState {
    DWORD dwFlags;
    DWORD dwStyle;  // the creation style without the system-menu bit
    SkinElement elements[SKIN_ELEMENTS];
    int nElements;  // how many layout rules applied
    int nPressed;   // element code pressed, 0 for none
    DWORD dwPressedMask;
};

// 1, or 0 when the dialog class cannot be registered.
int RegisterSkin(SkinSetup* setup);
LRESULT CALLBACK SkinWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SkinDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// which 0: the caption, else the left strip. NULL bitmaps leave that face.
// 0 when the window has no skin state.
int SetCaptionBitmaps(HWND window, int which, HGLOBAL bitmapA, HGLOBAL bitmapB);
void RedrawSkinSystemBox(HWND window);

// The pieces of the skin, for the program's other windows and for tests.
DWORD SkinFlagsFromStyle(DWORD style, BOOL hasMenu);
// Lays the elements out over the window rectangle; the client area is left
// in element 1 and returned.
RECT LayoutSkinNonClient(SkinState* state, const RECT& window);
// The element under a screen point.
int SkinHitTest(const SkinState* state, POINT point);
// Covers the rectangle with the background tile starting at tile pixel
// (srcX mod 128, srcY mod 128).
void TileDialogBackground(HDC dc, int srcX, int srcY, int x, int y, int width, int height);
// The skin state of a skinned window or dialog, NULL for any other window.
SkinState* GetSkinState(HWND window);
// Selects and realises the master palette in a device context.
void SelectMasterPalette(HDC dc);
// The same in a device context of the window, for its palette messages.
void RealizeMasterPaletteIn(HWND window);
// The colours of a dialog's edit fields (and of a system-class dialog's
// background) on the skin: gold on night blue through the master palette.
// The brush for a dialog to answer its colour message with; the skin takes
// a dialog's brush in place of its own answer.
INT_PTR DarkControlColours(HDC dc);
// The WM_CTLCOLOR... messages.
bool IsColourMessage(UINT message);
// The bitmap pair the skin loaded for an element code (2-21), NULL when none.
HGLOBAL GetSkinElementBitmap(int code, int pressed);
