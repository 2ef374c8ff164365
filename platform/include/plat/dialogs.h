// Dialogs and the system controls: templates, the "#32770" class and its
// default procedure, modal and modeless dialogs, and the Button, Static,
// Edit, ListBox and ScrollBar classes with their window scroll bars.
// Constant values are the usual ones, so templates and code that compute
// with them work unchanged.
#pragma once

#include "plat/gdi.h"
#include "plat/user.h"

extern "C" {

// Declares the dialog manager and the system controls as plain C: macros for style bits, messages
// and notification codes, two packed records that mirror the binary dialog template headers, and
// calls that create, run and query dialogs and drive scroll bars. A DLGPROC receives a dialog's
// messages, and DefDlgProc is the class's default handling. The message result and user value live
// in the window extra bytes at the DWL_ offsets. The INT_PTR given to EndDialog is the value a
// DialogBox call returns. Modeless dialogs from CreateDialog rely on IsDialogMessage in the
// caller's message loop.
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// ---- Dialog styles, window extra bytes, messages ---------------------------
#define DS_ABSALIGN 0x0001L
// Each DS_ value is one bit of the template's style word, so several combine with |.
#define DS_SYSMODAL 0x0002L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x0020L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_SETFOREGROUND 0x0200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L

// "#32770" keeps pointer-sized slots: result, dialog procedure, user value,
// and the manager's own; a class cloned from it adds its bytes after these.
#define DWL_MSGRESULT 0
// The slots are 8 bytes apart, so each holds a 64-bit pointer. With offsets 0, 8 and 16 taken and
// DLGWINDOWEXTRA at 48, bytes 24 to 47 are the manager's own, and a cloned class's first byte is
// at offset 48.
#define DWL_DLGPROC 8
#define DWL_USER 16
// The DWLP_ names are the same offsets, so code written with either spelling reads the same slot.
#define DWLP_MSGRESULT DWL_MSGRESULT
#define DWLP_DLGPROC DWL_DLGPROC
#define DWLP_USER DWL_USER
#define DLGWINDOWEXTRA 48

// These take the first two numbers of the WM_USER range, so a dialog procedure's own private
// messages need numbers above WM_USER + 1.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// 0x8002 is 32770, so this names the "#32770" class by its integer atom rather than by a string.
#define WC_DIALOG MAKEINTRESOURCE(0x8002)

// DLGC_WANTALLKEYS and DLGC_WANTMESSAGE are both 0x0004, so a test for either name matches the
// same bit.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- Templates, as the resource compiler writes them ------------------------
#pragma pack(push, 2)
typedef struct {
    // Packing to 2 keeps the DWORDs unpadded: 4 + 4 + 2 + 4 × 2 = 18 bytes. Natural alignment
    // would round this up to 20 and shift every field that follows. cdit counts the item records
    // that come after the header.
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE, *LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

typedef struct {
    // 4 + 4 + 4 × 2 + 2 = 18 bytes under the same packing. Because id is a WORD, a control ID read
    // from a template is limited to 0..65535.
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
} DLGITEMTEMPLATE, *LPDLGITEMTEMPLATE;
#pragma pack(pop)
// The build fails here if a compiler setting ever changes the packing, because a wrong size would
// misread every byte of the resource.
static_assert(sizeof(DLGTEMPLATE) == 18, "dialog template header");
static_assert(sizeof(DLGITEMTEMPLATE) == 18, "dialog item header");

// ---- Dialog calls --------------------------------------------------------------
PLATAPI HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
PLATAPI HWND CreateDialogIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc,
                                       LPARAM param);
// The short forms pass 0 as the creation parameter.
#define CreateDialog(inst, name, owner, proc) CreateDialogParam(inst, name, owner, proc, 0)
#define CreateDialogIndirect(inst, tmpl, owner, proc) CreateDialogIndirectParam(inst, tmpl, owner, proc, 0)
PLATAPI INT_PTR DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
PLATAPI INT_PTR DialogBoxIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc,
                                       LPARAM param);
#define DialogBox(inst, name, owner, proc) DialogBoxParam(inst, name, owner, proc, 0)
#define DialogBoxIndirect(inst, tmpl, owner, proc) DialogBoxIndirectParam(inst, tmpl, owner, proc, 0)
PLATAPI BOOL EndDialog(HWND dlg, INT_PTR result);
PLATAPI LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
PLATAPI BOOL IsDialogMessage(HWND dlg, LPMSG msg);
PLATAPI HWND GetDlgItem(HWND dlg, int id);
PLATAPI int GetDlgCtrlID(HWND hwnd);
PLATAPI UINT GetDlgItemText(HWND dlg, int id, LPSTR buffer, int size);
PLATAPI BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text);
PLATAPI UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned);
PLATAPI BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
PLATAPI BOOL CheckDlgButton(HWND dlg, int id, UINT check);
PLATAPI UINT IsDlgButtonChecked(HWND dlg, int id);
PLATAPI BOOL CheckRadioButton(HWND dlg, int first, int last, int check);
PLATAPI LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
PLATAPI HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
PLATAPI HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
// The rectangle arrives in dialog units and is converted in place.
PLATAPI BOOL MapDialogRect(HWND dlg, LPRECT rect);
PLATAPI LONG GetDialogBaseUnits(void);

// ---- Button ----------------------------------------------------------------------
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
// Button types are numbers held in the low four bits, not separate flags, so compare (style &
// BS_TYPEMASK). For example, BS_AUTORADIOBUTTON | BS_LEFTTEXT is 0x29, which masks to 9.
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L

// BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE are exclusive check values (0..2), while
// BST_PUSHED and BST_FOCUS are bits that can be ORed on top of them.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5

// BN_ codes are notification numbers that compare by equality, not bits.
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

// ---- Static ------------------------------------------------------------------------
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDFRAME 0x00000012L
// The mask is five bits wide because SS_ETCHEDFRAME (0x12) uses bit 4. For example, SS_ETCHEDFRAME
// | SS_SUNKEN is 0x1012, and 0x1012 & 0x1F gives back 0x12.
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_SUNKEN 0x00001000L

#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1

// ---- Edit ----------------------------------------------------------------------------
#define ES_LEFT 0x0000L
// ES_LEFT is 0, so left alignment is what remains when neither ES_CENTER nor ES_RIGHT is set.
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_CANUNDO 0x00C6
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5
// Both names send the same message number, 0x00C5.
#define EM_SETLIMITTEXT EM_LIMITTEXT

// The EN_ codes are not in sequence (0x0100 up to 0x0602), so they must be compared one by one
// rather than used as a range.
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// ---- ListBox -------------------------------------------------------------------------
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NODATA 0x2000L
// LBS_STANDARD mixes in the window style bits WS_VSCROLL and WS_BORDER, so it is a complete style
// rather than list box bits alone.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

// LB_ERR and LB_ERRSPACE come back negative through an LRESULT, so results need a signed compare.
// A result of 0 from an index-returning message is the first item, not LB_OKAY.
#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_DIR 0x018D
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETCOLUMNWIDTH 0x0195
#define LB_ADDFILE 0x0196
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETANCHORINDEX 0x019C
#define LB_GETANCHORINDEX 0x019D
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2

// The list box gives space errors as -2, but the combo box gives them as -1 in CBN_ERRSPACE, so
// the two sets cannot share one check.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// ---- ComboBox: the numbering only (the combo boxes are the custom controls') -----
#define CBS_SIMPLE 0x0001L
// CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST are the values 1..3 of the two low bits, so
// compare (style & 3) rather than testing single bits.
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L

// As with the list box, CB_ERR and CB_ERRSPACE arrive negative through an LRESULT.
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_DIR 0x0145
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_SETEXTENDEDUI 0x0155
#define CB_GETEXTENDEDUI 0x0156
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_SETLOCALE 0x0159
#define CB_GETLOCALE 0x015A
#define CB_GETTOPINDEX 0x015B

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// ---- Scroll bars ------------------------------------------------------------------
#define SBS_HORZ 0x0000L
// SBS_TOPALIGN and SBS_LEFTALIGN share a bit, as do SBS_BOTTOMALIGN and SBS_RIGHTALIGN; which edge
// is meant depends on whether SBS_VERT is set.
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SBS_SIZEBOX 0x0008L

// SB_HORZ and SB_VERT select a window's own bars, and SB_CTL makes the hwnd itself the scroll bar
// control. SB_BOTH, which is the first two together, serves calls such as ShowScrollBar.
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

// The horizontal and vertical names share numbers, so one switch on the code handles either bar.
// The values run 0..8, and PlatScrollKeyCode returns only codes within SB_LINEUP..SB_BOTTOM.
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

// SIF_ALL is 0x17: it leaves out SIF_DISABLENOSCROLL, which must be ORed in explicitly when
// wanted.
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

// cbSize holds sizeof(SCROLLINFO), which is 28 bytes where int is 32 bits. fMask chooses which of
// the remaining fields are set or filled in. nPage is unsigned, while the range and positions are
// signed.
typedef struct tagSCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

PLATAPI int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
PLATAPI int GetScrollPos(HWND hwnd, int bar);
PLATAPI BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
PLATAPI BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max);
PLATAPI int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
PLATAPI BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
PLATAPI BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
PLATAPI BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
// The scroll code (SB_LINEUP .. SB_BOTTOM) a key stands for at a focused
// scroll bar control of that orientation, or -1 when the bar does not take
// the key: the system bar's keys, for bars of other classes to take alike.
PLATAPI int PlatScrollKeyCode(UINT vk, BOOL vertical);

}  // extern "C"
