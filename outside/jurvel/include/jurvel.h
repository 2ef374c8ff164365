// jurvel: the grid control. The library registers the window class "JURVEL"
// when it is loaded ("JURVEL.DLL") and removes it when it is freed; dialog
// templates create the grids. Nothing else is exported: a grid is driven
// only through the messages below and answers through WM_COMMAND.
#pragma once

#include <cstddef>

#include "plat/windows.h"

#define JURVEL_CLASS "JURVEL"

// ---- Messages (wParam; lParam) ----------------------------------------------------
// Rows: wParam the row count; LOWORD(lParam) the text lines per row (1-3).
#define JM_SETROWS (WM_USER + 1)
// Selection: wParam MAKELONG(row, column), column 0 for none (row -1 clears).
#define JM_SETSEL (WM_USER + 3)
// Returns MAKELONG(selected row, its column); row 0xFFFF when none.
#define JM_GETSEL (WM_USER + 4)
// wParam n; lParam points to n int x positions: n dividers, n + 1 columns.
#define JM_SETCOLUMNS (WM_USER + 5)
// Returns the JURVELCELLREQ that notification JN_CELLTEXT asks to be filled.
#define JM_GETCELLREQ (WM_USER + 7)
// Colours (wParam a COLORREF); the roles are in docs/jurvel.md.
#define JM_SETTEXTCOLOR (WM_USER + 8)
#define JM_SETBKCOLOR (WM_USER + 10)
#define JM_SETCHECKTEXTCOLOR (WM_USER + 20)
#define JM_SETCHECKBKCOLOR (WM_USER + 21)
#define JM_SETLINECOLOR (WM_USER + 22)
#define JM_SETSELTEXTCOLOR (WM_USER + 28)
#define JM_SETSELBKCOLOR (WM_USER + 29)
// Check states: wParam MAKELONG(row, column); lParam 0 or 1 to set.
#define JM_SETCHECK (WM_USER + 12)
#define JM_GETCHECK (WM_USER + 13)
// Returns the JURVELCELL last made current by a click or a key.
#define JM_GETCURCELL (WM_USER + 16)
// Returns the JURVELTOGGLE of the last toggle gesture.
#define JM_GETTOGGLED (WM_USER + 17)
// Returns the height of one text line in the grid's font, padding included.
#define JM_GETLINEHEIGHT (WM_USER + 18)
// wParam the height of each text line of a row, in pixels.
#define JM_SETLINEHEIGHT (WM_USER + 19)
// Switches, sent with (0, 0): rules between rows, rules between columns,
// and selection of whole rows rather than single cells.
#define JM_ROWLINES (WM_USER + 23)
#define JM_COLUMNLINES (WM_USER + 26)
#define JM_ROWSELECT (WM_USER + 30)
// wParam the value JM_GETSEL returned: that row is drawn again.
#define JM_REDRAWROW (WM_USER + 25)

// ---- Notifications: WM_COMMAND, LOWORD the grid's id, HIWORD the code ----------
#define JN_CLICK 1         // a click made a cell current
#define JN_DBLCLK 2        // a double click on a cell
#define JN_CELLTEXT 1124   // fill the JURVELCELLREQ now
#define JN_TOGGLED 1125    // a cell was toggled (JM_GETTOGGLED)
#define JN_SCROLLED 1126   // the rows moved: end any in-place editor
#define JN_KILLFOCUS 1127  // the grid lost the focus: end any in-place editor

extern "C" {

// The cell request: the grid fills column (from 1), row and line, the
// parent fills the text and may hand over a packed 8-bit DIB in a global
// block. The grid only draws the DIB; the handle stays the caller's.
typedef struct JURVELCELLREQ {
    int column;
    int row;
    int line;
    char text[128];
    HGLOBAL hDib;
} JURVELCELLREQ;
static_assert(offsetof(JURVELCELLREQ, text) == 12);
static_assert(offsetof(JURVELCELLREQ, hDib) ==
              (140 + alignof(HGLOBAL) - 1) / alignof(HGLOBAL) * alignof(HGLOBAL));

// The current cell and its line's rectangle in the grid's client area.
typedef struct JURVELCELL {
    int column;
    int row;
    int line;
    int left;
    int top;
    int right;
    int bottom;
} JURVELCELL;
static_assert(sizeof(JURVELCELL) == 28);

typedef struct JURVELTOGGLE {
    int column;
    int row;
} JURVELTOGGLE;

}  // extern "C"
