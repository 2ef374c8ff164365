// The windowing services: classes, windows, messages and loops, timers,
// hooks, focus and capture, properties, accelerators, menus, message boxes,
// cursors and metrics. Message and constant numbering is the usual one, so
// code that computes with it (m - 0x160 from a non-client to a client mouse
// message) works unchanged.
#pragma once

#include "plat/kernel.h"

extern "C" {

// ---- Messages --------------------------------------------------------------
#define WM_NULL 0x0000
// Each WM_ number is fixed by the usual numbering, so a value changed here would no longer match
// what callers compute with.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// WM_QUIT ends a GetMessage loop: GetMessage returns FALSE when it takes this message, and the
// exit code given to PostQuitMessage travels in its wParam.
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
// lParam of WM_QUERYENDSESSION and WM_ENDSESSION: the program must end.
#define ENDSESSION_CLOSEAPP 0x00000001
#define WM_SHOWWINDOW 0x0018
#define WM_WININICHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_TIMECHANGE 0x001E
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
// For both WINDOWPOS messages lParam points to a WINDOWPOS record; during WM_WINDOWPOSCHANGING a
// handler may still change its fields before the new position takes effect.
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
// With wParam TRUE, lParam points to an NCCALCSIZE_PARAMS record and the answer may carry WVR_
// flags; WM_NCHITTEST answers one of the HT codes further down.
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// The non-client mouse messages 0x00A0 to 0x00A9 keep the order of the client ones 0x0200 to
// 0x0209, each 0x160 below its partner: WM_NCLBUTTONDOWN 0x00A1 + 0x160 = 0x0201, which is
// WM_LBUTTONDOWN. Adding or moving one of them without its partner breaks that pairing.
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
// WM_KEYFIRST and WM_KEYLAST bound the keyboard messages for a GetMessage or PeekMessage filter;
// WM_KEYLAST 0x0108 lies one past WM_SYSDEADCHAR 0x0107, so the range takes in all eight key
// messages defined here.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
// The seven WM_CTLCOLOR messages run from 0x0132 to 0x0138 with no gap, so code can tell the
// control kind apart by its offset from 0x0132.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
// WM_MOUSEFIRST to WM_MOUSELAST, 0x0200 to 0x0209, is the client mouse range; WM_MOUSEWHEEL at
// 0x020A lies outside it, so a filter on this range never returns a wheel turn.
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
// The wheel goes to the focus, as keys do, and is no mouse message for the
// hooks: wParam's high word is the turn in WHEEL_DELTA steps, away from
// the user positive; lParam the cursor's screen point.
#define WM_MOUSEWHEEL 0x020A
// Worked turn: a high word of 240 is two steps away from the user. The high word must be read as a
// signed SHORT before dividing: 0xFF88 read that way is -120, one step toward the user, but read
// as a WORD it is 65416.
#define WHEEL_DELTA 120
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTEISCHANGING 0x0310
#define WM_PALETTECHANGED 0x0311
// Numbers from WM_USER upward are for a window class's own messages, and from WM_APP upward for
// the program's own.
#define WM_USER 0x0400
#define WM_APP 0x8000

// ---- Window and class styles -------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// WS_CAPTION is WS_BORDER 0x00800000 together with WS_DLGFRAME 0x00400000, so testing for a
// caption needs (style & WS_CAPTION) == WS_CAPTION; either bit alone already makes the masked
// value non-zero.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// WS_MINIMIZEBOX has the bit of WS_GROUP and WS_MAXIMIZEBOX has the bit of WS_TABSTOP; the two
// meanings are told apart only by the kind of window the style is set on.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_CHILDWINDOW WS_CHILD
// Worked value: 0 | 0x00C00000 | 0x00080000 | 0x00040000 | 0x00020000 | 0x00010000 gives
// 0x00CF0000.
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
// Worked value: 0x80000000 | 0x00800000 | 0x00080000 gives 0x80880000. It has WS_BORDER without
// WS_DLGFRAME, so the full WS_CAPTION test fails for it.
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// A class needs CS_DBLCLKS before its windows get the DBLCLK mouse messages; without it, two quick
// clicks arrive as two DOWN and UP pairs.
#define CS_DBLCLKS 0x0008
// CS_OWNDC, CS_CLASSDC and CS_PARENTDC are three separate bits, each naming a different choice of
// device context for the class's windows.
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// The cast makes this INT_MIN, a value no real position or size takes, so CreateWindowEx can tell
// a request for a default apart from any real coordinate.
#define CW_USEDEFAULT ((int)0x80000000)

// HWND_DESKTOP and HWND_TOP are both 0, so a 0 handle means the desktop as a parent but the top of
// the order as an insert-after value; the parameter decides which.
#define HWND_DESKTOP ((HWND)0)
#define HWND_BROADCAST ((HWND)0xffff)
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST (1, -1 and -2) are never real handles, so
// SetWindowPos and WINDOWPOS.hwndInsertAfter can take them where a window handle would otherwise
// go.
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

// ---- Records -------------------------------------------------------------------
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
// The msg argument lets a single procedure be shared by timers and other callers; id is the value
// SetTimer returned.
typedef void (*TIMERPROC)(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
typedef BOOL (*WNDENUMPROC)(HWND hwnd, LPARAM lParam);
typedef BOOL (*PROPENUMPROC)(HWND hwnd, LPCSTR name, HANDLE data);

// Passed to RegisterClass; lpszClassName is the name later given to CreateWindowEx and
// UnregisterClass.
typedef struct tagWNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS, *PWNDCLASS, *LPWNDCLASS;

// The same record as WNDCLASS with cbSize in front and a small icon at the end; cbSize holds
// sizeof(WNDCLASSEX) so the call can tell which record it was given.
typedef struct tagWNDCLASSEX {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEX, *PWNDCLASSEX, *LPWNDCLASSEX;

// Its fields run in the reverse order of CreateWindowEx's arguments (cy, cx, y, x against x, y,
// width, height), so copy them by name, never by position.
typedef struct tagCREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

// rgrc holds three rectangles, and lppos points to the WINDOWPOS of the move that caused the
// message.
typedef struct tagNCCALCSIZE_PARAMS {
    RECT rgrc[3];
    PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

typedef struct tagSTYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

// Each POINT gives a size as x for width and y for height, except ptMaxPosition, which is a
// position.
typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

// BeginPaint fills this record and EndPaint must get the same one back; rcPaint is the part that
// needs painting, and fErase tells whether the background still needs erasing.
typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT, *PPAINTSTRUCT;

// wHitTestCode holds one of the HT codes, for the window under the cursor.
typedef struct tagMOUSEHOOKSTRUCT {
    POINT pt;
    HWND hwnd;
    UINT wHitTestCode;
    ULONG_PTR dwExtraInfo;
} MOUSEHOOKSTRUCT, *LPMOUSEHOOKSTRUCT, *PMOUSEHOOKSTRUCT;

// The lParam of a WH_CBT hook call with HCBT_CREATEWND; lpcs points to the CREATESTRUCT of the
// window about to be made.
typedef struct tagCBT_CREATEWND {
    LPCREATESTRUCT lpcs;
    HWND hwndInsertAfter;
} CBT_CREATEWND, *LPCBT_CREATEWND;

// fVirt holds FVIRTKEY, FSHIFT, FCONTROL, FALT and FNOINVERT bits; without FVIRTKEY, key is a
// character code instead of a VK_ code.
typedef struct tagACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
} ACCEL, *LPACCEL;

typedef struct tagMEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

// CtlType holds an ODT_ value, itemAction ODA_ bits and itemState ODS_ bits.
typedef struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

// ---- Classes ---------------------------------------------------------------------
PLATAPI ATOM RegisterClass(const WNDCLASS* wc);
PLATAPI ATOM RegisterClassEx(const WNDCLASSEX* wc);
PLATAPI BOOL UnregisterClass(LPCSTR name, HINSTANCE inst);
PLATAPI BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, LPWNDCLASS wc);
PLATAPI BOOL GetClassInfoEx(HINSTANCE inst, LPCSTR name, LPWNDCLASSEX wc);
PLATAPI int GetClassName(HWND hwnd, LPSTR buffer, int size);

// Class indexes are negative, as the GWL_ indexes are; each GCLP_ name below has the same value as
// its GCL_ name, so either spelling reaches the same field.
#define GCL_MENUNAME (-8)
#define GCL_HBRBACKGROUND (-10)
#define GCL_HCURSOR (-12)
#define GCL_HICON (-14)
#define GCL_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCLP_MENUNAME GCL_MENUNAME
#define GCLP_HBRBACKGROUND GCL_HBRBACKGROUND
#define GCLP_HCURSOR GCL_HCURSOR
#define GCLP_HICON GCL_HICON
#define GCLP_HMODULE GCL_HMODULE
#define GCLP_WNDPROC GCL_WNDPROC

PLATAPI DWORD GetClassLong(HWND hwnd, int index);
PLATAPI DWORD SetClassLong(HWND hwnd, int index, LONG value);
PLATAPI ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
PLATAPI ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);

// ---- Windows ---------------------------------------------------------------------
PLATAPI HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
// CreateWindow is CreateWindowEx with an extended style of 0.
#define CreateWindow(cls, name, style, x, y, w, h, parent, menu, inst, param) \
    CreateWindowEx(0, cls, name, style, x, y, w, h, parent, menu, inst, param)
PLATAPI BOOL DestroyWindow(HWND hwnd);
PLATAPI BOOL IsWindow(HWND hwnd);
PLATAPI BOOL IsWindowVisible(HWND hwnd);
PLATAPI BOOL IsWindowEnabled(HWND hwnd);
PLATAPI BOOL EnableWindow(HWND hwnd, BOOL enable);
PLATAPI BOOL IsChild(HWND parent, HWND hwnd);
PLATAPI BOOL IsIconic(HWND hwnd);
PLATAPI BOOL IsZoomed(HWND hwnd);
PLATAPI HWND GetDesktopWindow(void);
PLATAPI HWND GetParent(HWND hwnd);
// GA_PARENT, GA_ROOT and GA_ROOTOWNER select what GetAncestor walks up to: the parent, the top
// window of the parent chain, or that top window's chain of owners as well.
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3
PLATAPI HWND GetAncestor(HWND hwnd, UINT flags);
PLATAPI HWND SetParent(HWND hwnd, HWND parent);
PLATAPI HWND GetTopWindow(HWND hwnd);

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
PLATAPI HWND GetWindow(HWND hwnd, UINT cmd);
// Being plain GetWindow, GetNextWindow also takes GW_ codes other than GW_HWNDNEXT and
// GW_HWNDPREV.
#define GetNextWindow(hwnd, cmd) GetWindow(hwnd, cmd)

PLATAPI HWND FindWindow(LPCSTR className, LPCSTR windowName);
PLATAPI BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
PLATAPI BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
PLATAPI HWND WindowFromPoint(POINT pt);
PLATAPI HWND ChildWindowFromPoint(HWND parent, POINT pt);

PLATAPI int GetWindowText(HWND hwnd, LPSTR buffer, int size);
PLATAPI int GetWindowTextLength(HWND hwnd);
PLATAPI BOOL SetWindowText(HWND hwnd, LPCSTR text);

// Each GWLP_ name below equals its GWL_ name, so the Ptr calls take the same indexes; for
// GWL_WNDPROC, GWL_HINSTANCE and GWL_HWNDPARENT only the Ptr calls are accepted.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// SetWindowLong takes a LONG, so a pointer stored here belongs in SetWindowLongPtr.
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWL_HINSTANCE
#define GWLP_HWNDPARENT GWL_HWNDPARENT
#define GWLP_ID GWL_ID
#define GWLP_USERDATA GWL_USERDATA

// The 32-bit calls refuse the pointer indexes (GWL_WNDPROC, GWL_HINSTANCE,
// GWL_HWNDPARENT): a pointer cut to 32 bits would fail much later.
PLATAPI LONG GetWindowLong(HWND hwnd, int index);
PLATAPI LONG SetWindowLong(HWND hwnd, int index, LONG value);
PLATAPI LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
PLATAPI LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
PLATAPI WORD GetWindowWord(HWND hwnd, int index);
PLATAPI WORD SetWindowWord(HWND hwnd, int index, WORD value);

PLATAPI BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
PLATAPI HANDLE GetProp(HWND hwnd, LPCSTR name);
// RemoveProp hands back the data that was stored, so the caller can release whatever it refers to.
PLATAPI HANDLE RemoveProp(HWND hwnd, LPCSTR name);
PLATAPI int EnumProps(HWND hwnd, PROPENUMPROC proc);

// ---- Position, size, visibility ----------------------------------------------
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
// SWP_DRAWFRAME and SWP_NOREPOSITION are second names for existing bits, not new flags.
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER

// lParam of WM_SHOWWINDOW for an owned window hidden with its minimised
// owner and shown again when the owner is restored.
#define SW_PARENTCLOSING 1
#define SW_PARENTOPENING 3

// SIZE_ values are the wParam of WM_SIZE.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

PLATAPI BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
PLATAPI BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
PLATAPI BOOL ShowWindow(HWND hwnd, int cmd);
PLATAPI BOOL BringWindowToTop(HWND hwnd);
PLATAPI BOOL GetWindowRect(HWND hwnd, LPRECT rect);
PLATAPI BOOL GetClientRect(HWND hwnd, LPRECT rect);
PLATAPI BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
PLATAPI BOOL ScreenToClient(HWND hwnd, LPPOINT pt);
PLATAPI int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
PLATAPI BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
PLATAPI BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

// ---- Rectangles --------------------------------------------------------------------
PLATAPI BOOL SetRect(LPRECT r, int left, int top, int right, int bottom);
PLATAPI BOOL SetRectEmpty(LPRECT r);
PLATAPI BOOL CopyRect(LPRECT to, const RECT* from);
PLATAPI BOOL IsRectEmpty(const RECT* r);
PLATAPI BOOL PtInRect(const RECT* r, POINT pt);
PLATAPI BOOL OffsetRect(LPRECT r, int dx, int dy);
PLATAPI BOOL InflateRect(LPRECT r, int dx, int dy);
PLATAPI BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b);
PLATAPI BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b);
PLATAPI BOOL SubtractRect(LPRECT out, const RECT* a, const RECT* b);
PLATAPI BOOL EqualRect(const RECT* a, const RECT* b);

// ---- Messages and loops --------------------------------------------------------
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

PLATAPI LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
PLATAPI BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
PLATAPI void PostQuitMessage(int exitCode);
PLATAPI BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
PLATAPI BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
PLATAPI BOOL WaitMessage(void);

// Waits until a message is in the queue or `ms` milliseconds have passed
// (INFINITE: no time limit). The layer has no kernel objects to wait on:
// `count` must be 0, else WAIT_FAILED with ERROR_INVALID_PARAMETER. The queue
// is not sorted by kind, so any message wakes it whatever the wake mask says,
// including one that was already waiting when it was called (as Win32's
// MWMO_INPUTAVAILABLE). WAIT_OBJECT_0 + count when a message waits,
// WAIT_TIMEOUT when the time ran out. Headless, the wait moves the virtual
// clock on, and a wait with no time limit that nothing can ever end stops
// the run as GetMessage does.
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
// Worked masks: QS_INPUT is 0x0007, QS_ALLEVENTS adds 0x0008, 0x0010, 0x0020 and 0x0080 for
// 0x00BF, and QS_ALLINPUT adds QS_SENDMESSAGE for 0x00FF; QS_ALLPOSTMESSAGE 0x0100 is in neither.
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)
// Since count must be 0, a waiting message gives WAIT_OBJECT_0 + 0, that is WAIT_OBJECT_0 itself.
PLATAPI DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms,
                                        DWORD wakeMask);
PLATAPI BOOL TranslateMessage(const MSG* msg);
// A loop calls TranslateMessage before DispatchMessage so that key messages can yield WM_CHAR
// before the key message reaches its window.
PLATAPI LRESULT DispatchMessage(const MSG* msg);
PLATAPI LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
PLATAPI LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
PLATAPI BOOL InSendMessage(void);
PLATAPI DWORD GetMessageTime(void);
PLATAPI DWORD GetMessagePos(void);

// ---- Default handling: hit codes, system commands, activation ------------------
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTREDUCE HTMINBUTTON
#define HTZOOM HTMAXBUTTON
// The eight sizing edges and corners run without a gap from 10 to 17, so a single range test from
// HTLEFT to HTBOTTOMRIGHT finds all of them; HTBORDER 18 is not in that range.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20
#define HTHELP 21

// Every system command is 0xF000 plus a multiple of 0x10; SC_ICON and SC_ZOOM are second names for
// SC_MINIMIZE and SC_MAXIMIZE.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150
#define SC_ICON SC_MINIMIZE
#define SC_ZOOM SC_MAXIMIZE

// WA_ values are the low word of WM_ACTIVATE's wParam; any non-zero value means the window is
// becoming active.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// A WM_MOUSEACTIVATE handler answers one of these; the EAT forms make the click do no more than
// activate.
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WVR_ flags are what a WM_NCCALCSIZE handler may answer; WVR_REDRAW is two bits set together.
#define WVR_ALIGNTOP 0x0010
#define WVR_REDRAW 0x0300

// ---- Painting bookkeeping ------------------------------------------------------
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

PLATAPI BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
PLATAPI BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
PLATAPI BOOL ValidateRect(HWND hwnd, const RECT* rect);
PLATAPI BOOL ValidateRgn(HWND hwnd, HRGN rgn);
PLATAPI BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
PLATAPI BOOL UpdateWindow(HWND hwnd);
PLATAPI BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
// Each BeginPaint is matched by EndPaint with the same PAINTSTRUCT, and each GetDC or GetWindowDC
// by ReleaseDC.
PLATAPI HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
// Window DCs: the client area (GetDC; the window's own DC for CS_OWNDC,
// which ReleaseDC keeps), the whole window (GetWindowDC), or the whole
// screen for NULL.
PLATAPI HDC GetDC(HWND hwnd);
PLATAPI HDC GetWindowDC(HWND hwnd);
PLATAPI int ReleaseDC(HWND hwnd, HDC dc);
PLATAPI BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// ---- Input: focus, activation, capture, keys, mouse, cursors -------------------
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// The keypad digits run without a gap, so VK_NUMPAD0 + n is digit n: VK_NUMPAD0 + 7 = 0x67 =
// VK_NUMPAD7.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// The function keys run without a gap: VK_F1 + (n - 1) is Fn, so F10 is 0x70 + 9 = 0x79.
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// The left and right keys 0xA0 to 0xA5 tell apart the two keys behind each of the combined codes
// VK_SHIFT, VK_CONTROL and VK_MENU.
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

PLATAPI HWND SetFocus(HWND hwnd);
PLATAPI HWND GetFocus(void);
PLATAPI HWND SetActiveWindow(HWND hwnd);
PLATAPI HWND GetActiveWindow(void);
PLATAPI BOOL SetForegroundWindow(HWND hwnd);
PLATAPI HWND GetForegroundWindow(void);
PLATAPI HWND SetCapture(HWND hwnd);
PLATAPI BOOL ReleaseCapture(void);
PLATAPI HWND GetCapture(void);
PLATAPI SHORT GetKeyState(int vk);
PLATAPI SHORT GetAsyncKeyState(int vk);
PLATAPI UINT MapVirtualKey(UINT code, UINT mapType);
PLATAPI BOOL GetCursorPos(LPPOINT pt);
PLATAPI BOOL SetCursorPos(int x, int y);
PLATAPI UINT GetDoubleClickTime(void);

// When the person last gave input (a key, the mouse moved, a button, the
// wheel), as a GetTickCount reading.
typedef struct tagLASTINPUTINFO {
    UINT cbSize;
    // Worked idle time: GetTickCount() - dwTime in DWORD arithmetic gives the milliseconds since
    // the last input, and stays right when the tick count wraps past 0xFFFFFFFF, since 5 -
    // 0xFFFFFFFB wraps to 10.
    DWORD dwTime;
} LASTINPUTINFO, *PLASTINPUTINFO;
PLATAPI BOOL GetLastInputInfo(PLASTINPUTINFO info);

// These numbers travel as resource names through MAKEINTRESOURCE; IDC_ARROW and IDI_APPLICATION
// share 32512, and the loader they are passed to decides whether a cursor or an icon is meant.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)

PLATAPI HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name);
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
// A group icon resource, or one of the system's (instance NULL); the same
// handle for the same icon. Icons live for the run.
PLATAPI HICON LoadIcon(HINSTANCE inst, LPCSTR name);
PLATAPI BOOL DestroyIcon(HICON icon);
PLATAPI HCURSOR SetCursor(HCURSOR cursor);
PLATAPI HCURSOR GetCursor(void);
PLATAPI int ShowCursor(BOOL show);

// ---- Hooks ---------------------------------------------------------------------------
#define WH_MSGFILTER (-1)
#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CBT 5
#define WH_SYSMSGFILTER 6
#define WH_MOUSE 7
#define HC_ACTION 0
#define HC_NOREMOVE 3
// For HCBT_CREATEWND the hook's lParam points to a CBT_CREATEWND; for HCBT_DESTROYWND, wParam is
// the window going away.
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4

PLATAPI HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE inst, DWORD threadId);
PLATAPI BOOL UnhookWindowsHookEx(HHOOK hook);
PLATAPI LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
PLATAPI DWORD GetCurrentThreadId(void);

// ---- Timers ------------------------------------------------------------------------
PLATAPI UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc);
PLATAPI BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Accelerators ------------------------------------------------------------------
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

PLATAPI HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name);
PLATAPI HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
PLATAPI BOOL DestroyAcceleratorTable(HACCEL table);
PLATAPI int CopyAcceleratorTable(HACCEL table, LPACCEL out, int count);
// A non-zero result means the message became a command, and the loop must then skip
// TranslateMessage and DispatchMessage for it.
PLATAPI int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);

// ---- Menus ---------------------------------------------------------------------------
#define MF_INSERT 0x00000000L
// Several MF_ bits share values: CHANGE, HILITE and END are 0x80, APPEND and OWNERDRAW 0x100,
// DELETE and USECHECKBITMAPS 0x200, REMOVE and DEFAULT 0x1000, HELP and RIGHTJUSTIFY 0x4000; a
// flag word is read by the call it is given to.
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
// Without MF_BYPOSITION, the position or item argument of the menu calls is a command id; with it,
// a zero-based index.
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
// With TPM_RETURNCMD, TrackPopupMenu returns the chosen command id in its result, and 0 when
// nothing was chosen.
#define TPM_RETURNCMD 0x0100L

#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
// ODA_ values say what an owner-drawn item needs drawn (all of it, a selection change or a focus
// change), and ODS_ bits its state; several ODS_ bits can be set together.
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020

PLATAPI HMENU CreateMenu(void);
PLATAPI HMENU CreatePopupMenu(void);
PLATAPI HMENU LoadMenu(HINSTANCE inst, LPCSTR name);
PLATAPI BOOL DestroyMenu(HMENU menu);
PLATAPI BOOL IsMenu(HMENU menu);
PLATAPI BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
PLATAPI BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
PLATAPI BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
PLATAPI BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
PLATAPI BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
PLATAPI int GetMenuItemCount(HMENU menu);
PLATAPI UINT GetMenuItemID(HMENU menu, int position);
PLATAPI HMENU GetSubMenu(HMENU menu, int position);
PLATAPI UINT GetMenuState(HMENU menu, UINT item, UINT flags);
PLATAPI int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
PLATAPI DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
PLATAPI BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
PLATAPI HMENU GetMenu(HWND hwnd);
PLATAPI BOOL SetMenu(HWND hwnd, HMENU menu);
PLATAPI BOOL DrawMenuBar(HWND hwnd);
PLATAPI BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---- Message boxes -------------------------------------------------------------
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
// Worked split: MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124; masking gives type 4, icon
// 0x20 and default button 0x100. MB_SETFOREGROUND and MB_TOPMOST lie outside all four masks.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define MB_MODEMASK 0x00003000L

// The answers run from 1 to 7, well below MB_TIMEDOUT 32000, so a timeout can never be mistaken
// for a button.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
// What MessageBoxTimeout answers when nobody answered in time.
#define MB_TIMEDOUT 32000

PLATAPI int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
// A message box that closes by itself after `ms` milliseconds (INFINITE:
// never), answering MB_TIMEDOUT. Headless, with no scripted answer, it
// waits for its time rather than taking its default button.
PLATAPI int MessageBoxTimeout(HWND owner, LPCSTR text, LPCSTR caption, UINT flags, WORD language, DWORD ms);
PLATAPI BOOL MessageBeep(UINT type);

// ---- Metrics ---------------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
// The FIXEDFRAME and SIZEFRAME names are second names for the DLGFRAME and FRAME indexes, so both
// spellings read the same metric.
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CMOUSEBUTTONS 43
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXMAXTRACK 59
#define SM_CYMAXTRACK 60
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62

PLATAPI int GetSystemMetrics(int index);


}  // extern "C"
