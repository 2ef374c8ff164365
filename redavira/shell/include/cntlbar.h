// "CntlbarWClass": a child window holding a row (or column) of controls that
// it lays out itself, wrapping to a new row or column when they do not fit,
// and whose commands it forwards to a callback or to its parent.
#pragma once

#include "plat/windows.h"

#define CNTLBAR_CLASS "CntlbarWClass"

// Layout flags.
enum : DWORD { CNTLBAR_ROWS = 0x10, CNTLBAR_COLUMNS = 0x20, CNTLBAR_NO_GAP = 0x40 };

// Messages to a bar.
enum : UINT {
    CBM_SETITEMS = WM_USER + 100,    // lParam CntlbarItemList*
    CBM_ADDITEM = WM_USER + 101,     // lParam CntlbarItemDesc*
    CBM_REMOVEITEM = WM_USER + 102,  // lParam control id
    CBM_FORGETITEMS = WM_USER + 103,
    CBM_SETPAINTPROC = WM_USER + 106,
    CBM_SETBKCOLOR = WM_USER + 107,
    CBM_GETBKCOLOR = WM_USER + 108,
    CBM_SETGAP = WM_USER + 109,
    CBM_GETGAP = WM_USER + 110,
    CBM_SETFLAGS = WM_USER + 111,
    CBM_GETFLAGS = WM_USER + 112,
    CBM_GETCOUNT = WM_USER + 113
};

#define CNTLBAR_CLASS_CHARS 32
#define CNTLBAR_TEXT_CHARS 64

typedef LRESULT (*CntlbarCommandProc)(UINT message, WPARAM wParam, LPARAM lParam, HWND bar);
typedef void (*CntlbarPaintProc)(HWND bar, PAINTSTRUCT* paint);

// What a caller passes to add a control. A position of -1 appends; any
// other must lie between 1 and the number of items plus one.
struct CntlbarItemDesc {
    char szClass[CNTLBAR_CLASS_CHARS];
    char szText[CNTLBAR_TEXT_CHARS];
    int nId;
    int nPosition;
    int nWidth;
    int nHeight;
    DWORD dwStyle;
};

struct CntlbarItemList {
    int nCount;
    const CntlbarItemDesc* pItems;
};

struct CntlbarItem {
    HWND hWnd;
    int nId;
    RECT rc;
    char szClass[CNTLBAR_CLASS_CHARS];
    char szText[CNTLBAR_TEXT_CHARS];
    int nPosition;  // 1-based place in the layout order
};

// The bar's record, on window long 0.
struct Cntlbar {
    HWND hParent;
    CntlbarCommandProc pfnCommand;
    HINSTANCE hInstance;
    DWORD dwFlags;
    CntlbarPaintProc pfnPaint;
    int nItems;
    HGLOBAL hItems;         // CntlbarItem[nItems], moveable
    COLORREF crBackground;  // 0: the class background
    int nGap;
    int nTopMargin;
    int nLeftMargin;
};

int RegisterCntlbarClass(HINSTANCE instance);
void UnregisterCntlbarClass(HINSTANCE instance);
HWND CreateCntlbar(HWND parent, int ignored, CntlbarCommandProc command, int left, int top, int right,
                   int bottom, DWORD flags, CntlbarPaintProc paint, COLORREF background, HINSTANCE instance,
                   LPCSTR caption, int gap, int topMargin, int leftMargin, const CntlbarItemList* items);
void DestroyCntlbar(HWND bar);
LRESULT CALLBACK CntlbarWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
// Places every item in layout order and moves its control there.
void LayoutCntlbar(HWND bar, Cntlbar* record);
