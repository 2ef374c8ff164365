// quorvex32: the custom controls (eight window classes drawn from 8-bit
// pictures), their process-wide defaults table, the non-client capture hook
// and the picture helpers. yantic32 supplies the default pictures and
// painters; see yantic32.h.
#pragma once

#include "plat/windows.h"

extern "C" {

// ---- Messages and notices shared with the game's dialogs ---------------------
#define CWM_SETVALUE (WM_USER)
#define CWM_GETVALUE (WM_USER + 1)
#define CWM_SETRANGE (WM_USER + 2)
#define CWM_GETRANGE (WM_USER + 3)
#define CWM_SETDIB (WM_USER + 100)
#define CWM_NCNOTIFY (WM_USER + 400)
#define CWM_RELOADBITMAPS 249

#define CWN_FORMAT 91
#define CWN_CHANGE 92
#define CWN_REPEAT 94

// ---- Style bits of the classes ------------------------------------------------
// CC20Button (the low four bits are the system button type).
#define CCBS_PARENTFOCUS 0x0100  // a focus gained from elsewhere is also sent to the parent
#define CCBS_NOSTATE 0x0200      // BM_SETSTATE and BM_SETCHECK are ignored
#define CCBS_BITMAP 0x0400       // faces by control id or by name, no painter
#define CCBS_AUTOREPEAT 0x1000   // CWN_REPEAT while held
#define CCBS_HITNOTIFY 0x4000    // WM_PARENTNOTIFY on a client hit test
// CC20Scroll (bit 1 is SBS_VERT).
#define CCSBS_HALFSIZE 0x4000
#define CCSBS_INFRAME 0x8000  // drawn in the parent's non-client frame
// CC20SpinEdit.
#define CCSES_FORMAT 0x0800  // read-only; every shown value is offered to the parent (CWN_FORMAT)
// CC20Static.
#define CCSS_BITMAP 0x0400

// ---- The defaults table ----------------------------------------------------------
// Each callback returns nonzero when it did the work, 0 to let the control
// draw its own fallback.
typedef BOOL (*CCBITBTNPAINTPROC)(HWND button, WORD state, LPPAINTSTRUCT paint, LPBYTE picture);
typedef BOOL (*CCSIZEWINDOWPROC)(HWND window, LPRECT rect);
typedef BOOL (*CCSCROLLRECTPROC)(HDC dc, LPRECT rect);
typedef BOOL (*CCSCROLLPARTPROC)(HWND bar, HDC dc, int pressed, int left, int top, int right, int bottom,
                                 LPBYTE picture);
typedef BOOL (*CCPAINTBORDERPROC)(HWND window, HDC dc, int left, int top, int right, int bottom, int border,
                                  int scroll, DWORD style);
typedef BOOL (*CCNCCALCPROC)(HWND window, LPRECT rect, int thickness);
typedef BOOL (*CCNCHITTESTPROC)(HWND window, LPRECT windowRect, int thickness, int x, int y);
typedef BOOL (*CCBUTTONLOADRESPROC)(int id, LPBYTE* normal, LPBYTE* pushed, LPBYTE* disabled, LPBYTE* focus,
                                    LPBYTE* mask);
typedef BOOL (*CCSTATICPAINTPROC)(HWND window, HDC dc, DWORD style, LPCSTR text);

typedef struct CCDEFAULTDATA_tag {
    CCBITBTNPAINTPROC lpOnBitBtnPaint;
    CCSIZEWINDOWPROC lpOnSizeWindow;  // carried, never called
    CCSCROLLRECTPROC lpDrawScrollRect;
    CCSCROLLPARTPROC lpDrawUpArrow;
    CCSCROLLPARTPROC lpDrawDnArrow;
    CCSCROLLPARTPROC lpDrawThumb;
    CCSCROLLPARTPROC lpDrawBarTop;
    CCSCROLLPARTPROC lpDrawBarBottom;
    CCPAINTBORDERPROC lpPaintBorder;
    CCNCCALCPROC lpScrollNcCalc;
    CCNCCALCPROC lpSpinEditNcCalc;
    CCNCCALCPROC lpListBoxNcCalc;
    CCNCCALCPROC lpComboBoxNcCalc;  // carried, never called
    CCNCHITTESTPROC lpNcHitTest;
    CCBUTTONLOADRESPROC lpButtonLoadRes;
    CCSTATICPAINTPROC lpStaticPaint;
    HMODULE hResource;
    HFONT hFont;        // carried, never used
    HPALETTE hPalette;  // carried, never used
    int nScrollWidth;
    int nScrollHeight;
    int nScrollbarHalfSize;
    int nScrollbarHalfSizeHeight;
    int nFastScroll;
    int nSlowScroll;
    int nComboHeight;
    int nBorderWidth;
    HBRUSH hDefaultBorderBrush;
    WORD CCDefaultStyle;  // carried, never used
} CCDEFAULTDATA, *LPCCDEFAULTDATA;

// The glyph strip of StringToBitmap.
typedef struct CCBITMAPFONT_tag {
    LPBYTE lpStrip;  // packed 8-bit picture
    LONG reserved1;
    LONG reserved2;
    LONG nCellWidth;    // pixels from the start of one glyph to the next
    LONG nGlyphHeight;  // rows a glyph occupies
    LONG reserved3;
    LONG nSpaceIndex;  // width entry of a blank
    LONG nOtherIndex;  // width entry of anything but a letter, digit or blank
    LONG nWidths[40];  // 0-25 A-Z, 26-35 0-9, the rest free
} CCBITMAPFONT, *LPCCBITMAPFONT;

// ---- Exports ----------------------------------------------------------------------
LRESULT BitButtonWinFn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT BMListWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

int CCGetDefault(LPCCDEFAULTDATA* table);
int CCSetDefault(const CCDEFAULTDATA* table);
int CCLoadResource(HMODULE module);
int CCUnloadResource(HMODULE module);

BOOL CWSetNCCapture(HWND window);
BOOL CWReleaseNCCapture(void);

LPBYTE LoadDIB(HMODULE module, LPCSTR name);
HPALETTE CreateDIBPalette(const BYTE* picture);
HGLOBAL StringToBitmap(LPCCBITMAPFONT font, int height, LPSTR text);

// The picture of a CC20Static with the bitmap style, kept in the slot
// after the system static's own bytes.
inline LPBYTE CCStaticPicture(HWND hwnd)
{
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, "STATIC", &wc)) return nullptr;
    return reinterpret_cast<LPBYTE>(GetWindowLongPtr(hwnd, wc.cbWndExtra));
}

}  // extern "C"
