// Graphics: the 8-bit screen and its hardware palette, device contexts,
// palettes and colour references, DIB blits, pens, brushes, shapes,
// regions, fonts and text.
#pragma once

#include "plat/kernel.h"

extern "C" {

// ---- Colour references ---------------------------------------------------
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
// Sets 0x02000000 over an RGB value, so PALETTERGB(0x12, 0x34, 0x56) is 0x02563412. RGB alone
// never sets the top byte, because each channel is cast to BYTE before its shift.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
// The index is cut to a WORD before the 0x01000000 flag is added, so PALETTEINDEX(5) is 0x01000005
// and PALETTEINDEX(0x10005) is also 0x01000005.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
// Each channel is read from its own byte, red lowest, so these macros never see the flag byte of
// PALETTERGB or PALETTEINDEX values.
#define GetRValue(rgb) (LOBYTE(rgb))
// The WORD cast keeps the low two bytes and the shift drops red: for 0x00563412, 0x3412 becomes
// 0x34.
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
// For 0x02563412 the shift gives 0x0256 and LOBYTE keeps 0x56, which drops the PALETTERGB flag.
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
// All bits are set, a top byte no RGB result can have, so it cannot be mistaken for a real colour.
#define CLR_INVALID 0xFFFFFFFF
// The same value as CLR_INVALID.
#define GDI_ERROR 0xFFFFFFFF

// ---- Device capabilities -------------------------------------------------
#define HORZRES 8
// These are index arguments for GetDeviceCaps.
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
// Bits of the GetDeviceCaps(dc, RASTERCAPS) answer, to be tested with & rather than compared for
// equality.
#define RC_BITBLT 1
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHDIB 0x2000

// SYSPAL_ERROR, 0, stands apart from the two modes a caller passes to SetSystemPaletteUse.
#define SYSPAL_ERROR 0
#define SYSPAL_STATIC 1
#define SYSPAL_NOSTATIC 2

PLATAPI int GetDeviceCaps(HDC dc, int index);
PLATAPI UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries);
PLATAPI UINT SetSystemPaletteUse(HDC dc, UINT use);
PLATAPI UINT GetSystemPaletteUse(HDC dc);

// ---- Objects -------------------------------------------------------------
#define OBJ_PEN 1
// Kinds answered by GetObjectType and asked of GetCurrentObject; a memory DC has its own kind,
// OBJ_MEMDC, distinct from OBJ_DC.
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Indices for GetStockObject: a single numbering covers brushes, pens, fonts and the palette.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
// An alias, so asking for HOLLOW_BRUSH gives the same stock object as NULL_BRUSH.
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// Values for lopnStyle and for the style argument of CreatePen.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
#define PS_INSIDEFRAME 6

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

// Passed to CreatePenIndirect. The width is held in a POINT here, where CreatePen takes an int.
typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN;

// lbHatch is a ULONG_PTR, so it can hold a pointer-sized value.
typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
} LOGBRUSH;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *LPBITMAP;

#define LF_FACESIZE 32
// Passed to CreateFontIndirect; its fields follow CreateFont's arguments one for one and in the
// same order.
typedef struct tagLOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

// Values for lfWeight and for the weight argument of CreateFont.
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
// Pitch values sit in the low bits and families in the high nibble, so lfPitchAndFamily is built
// with OR: FIXED_PITCH | FF_MODERN gives 0x31.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// A bit tested in the tmPitchAndFamily field of TEXTMETRIC.
#define TMPF_FIXED_PITCH 0x01

// Filled in by GetTextMetrics for the font selected into the DC.
typedef struct tagTEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRIC, *LPTEXTMETRIC;

PLATAPI HGDIOBJ GetStockObject(int index);
// Answers the object of the same kind that the DC held before, so that object can be selected
// back.
PLATAPI HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
PLATAPI BOOL DeleteObject(HGDIOBJ obj);
PLATAPI int GetObject(HGDIOBJ obj, int size, LPVOID out);
PLATAPI DWORD GetObjectType(HGDIOBJ obj);
PLATAPI HGDIOBJ GetCurrentObject(HDC dc, UINT type);

PLATAPI HPEN CreatePen(int style, int width, COLORREF colour);
PLATAPI HPEN CreatePenIndirect(const LOGPEN* pen);
PLATAPI HBRUSH CreateSolidBrush(COLORREF colour);
PLATAPI HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// ---- Device contexts -----------------------------------------------------
#define MM_TEXT 1
// In MM_TEXT one logical unit is one pixel. In MM_ANISOTROPIC the window and viewport extents set
// the scale on each axis.
#define MM_ANISOTROPIC 8

// Values for SetBkMode: TRANSPARENT leaves the background under text as it is, and OPAQUE fills it
// with the background colour.
#define TRANSPARENT 1
#define OPAQUE 2

// Drawing modes for SetROP2, applied where pens draw.
#define R2_BLACK 1
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOP 11
#define R2_COPYPEN 13
#define R2_WHITE 16

// TA_CENTER (6) shares the TA_RIGHT bit (2), and TA_BASELINE (24) shares the TA_BOTTOM bit (8). So
// horizontal alignment is read as align & TA_CENTER and vertical alignment as align & TA_BASELINE
// before comparing. TA_LEFT and TA_TOP are 0 and cannot be tested as bits.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// Drawing on the new memory DC lands in the bitmap selected into it.
PLATAPI HDC CreateCompatibleDC(HDC dc);
PLATAPI BOOL DeleteDC(HDC dc);
// The number SaveDC answers is what RestoreDC takes to return to that saved state.
PLATAPI int SaveDC(HDC dc);
PLATAPI BOOL RestoreDC(HDC dc, int saved);

PLATAPI int SetMapMode(HDC dc, int mode);
PLATAPI int GetMapMode(HDC dc);
PLATAPI BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
PLATAPI BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE old);
PLATAPI BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
PLATAPI BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE old);
PLATAPI BOOL GetWindowOrgEx(HDC dc, LPPOINT out);
PLATAPI BOOL GetWindowExtEx(HDC dc, LPSIZE out);
PLATAPI BOOL GetViewportOrgEx(HDC dc, LPPOINT out);
PLATAPI BOOL GetViewportExtEx(HDC dc, LPSIZE out);
PLATAPI BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old);
PLATAPI BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old);
// Converts count points in place. Under MM_ANISOTROPIC, device x is (logical x - window origin x)
// * viewport extent x / window extent x + viewport origin x. With both origins 0, a window extent
// of 100 and a viewport extent of 200, logical 10 becomes 20; DPtoLP runs the other way.
PLATAPI BOOL LPtoDP(HDC dc, LPPOINT points, int count);
PLATAPI BOOL DPtoLP(HDC dc, LPPOINT points, int count);

PLATAPI COLORREF SetTextColor(HDC dc, COLORREF colour);
PLATAPI COLORREF GetTextColor(HDC dc);
PLATAPI COLORREF SetBkColor(HDC dc, COLORREF colour);
PLATAPI COLORREF GetBkColor(HDC dc);
PLATAPI int SetBkMode(HDC dc, int mode);
PLATAPI int GetBkMode(HDC dc);
PLATAPI int SetROP2(HDC dc, int mode);
PLATAPI int GetROP2(HDC dc);
// Takes the TA_ flags above, combined with OR.
PLATAPI UINT SetTextAlign(HDC dc, UINT align);
PLATAPI UINT GetTextAlign(HDC dc);

// ---- Regions and clipping ------------------------------------------------
#define ERROR 0
// Region types answered by CombineRgn, OffsetRgn, GetRgnBox and the clipping calls; ERROR, 0,
// means failure.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
// Modes for CombineRgn and ExtSelectClipRgn.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
// Fill modes for CreatePolygonRgn and SetPolyFillMode.
#define ALTERNATE 1
#define WINDING 2

PLATAPI HRGN CreateRectRgn(int left, int top, int right, int bottom);
PLATAPI HRGN CreateRectRgnIndirect(LPCRECT rect);
PLATAPI HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// dest takes the result of combining a and b under mode.
PLATAPI int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
PLATAPI int OffsetRgn(HRGN rgn, int dx, int dy);
PLATAPI BOOL PtInRegion(HRGN rgn, int x, int y);
PLATAPI BOOL RectInRegion(HRGN rgn, LPCRECT rect);
PLATAPI int GetRgnBox(HRGN rgn, LPRECT box);
PLATAPI BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
PLATAPI BOOL EqualRgn(HRGN a, HRGN b);
PLATAPI BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);

PLATAPI int SelectClipRgn(HDC dc, HRGN rgn);
PLATAPI int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
PLATAPI int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
PLATAPI int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
PLATAPI int GetClipBox(HDC dc, LPRECT box);
PLATAPI BOOL PtVisible(HDC dc, int x, int y);

// ---- Palettes ------------------------------------------------------------
#define PC_RESERVED 0x01
// Flags of a palette entry.
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

PLATAPI HPALETTE CreatePalette(const LOGPALETTE* palette);
PLATAPI UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, LPPALETTEENTRY entries);
PLATAPI UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
PLATAPI UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF colour);
PLATAPI COLORREF GetNearestColor(HDC dc, COLORREF colour);
PLATAPI HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL background);
PLATAPI UINT RealizePalette(HDC dc);
PLATAPI BOOL AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
PLATAPI BOOL ResizePalette(HPALETTE pal, UINT count);

// ---- Bitmaps and blits ---------------------------------------------------
#define DIB_RGB_COLORS 0
// usage values: with DIB_RGB_COLORS the colour table holds RGBQUADs, and with DIB_PAL_COLORS it
// holds WORD indices into the palette selected into the DC.
#define DIB_PAL_COLORS 1

// rop values for BitBlt, StretchBlt, StretchDIBits and PatBlt. PatBlt takes no source, so only
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS fit it.
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define NOTSRCCOPY 0x00330008
#define PATCOPY 0x00F00021
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// With CBM_INIT in init, CreateDIBitmap fills the new bitmap from bits, read as info describes
// them.
#define CBM_INIT 0x04

PLATAPI HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
PLATAPI HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits);
// The address of the pixels is written to *bits, so the caller can reach them directly.
PLATAPI HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, LPVOID* bits, HANDLE section,
                                 DWORD offset);
PLATAPI HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, LPCVOID bits,
                               const BITMAPINFO* info, UINT usage);
// These work on the colour table of the DIB section selected into dc.
PLATAPI UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colours);
PLATAPI UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours);

// Draws the sw by sh source rectangle of the DIB, stretched to dw by dh at dx, dy.
PLATAPI int StretchDIBits(HDC dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, LPCVOID bits,
                          const BITMAPINFO* info, UINT usage, DWORD rop);
// Copies without stretching. bits holds scanLines lines beginning at line startScan, so a DIB can
// be sent in bands.
PLATAPI int SetDIBitsToDevice(HDC dc, int dx, int dy, DWORD w, DWORD h, int sx, int sy, UINT startScan,
                              UINT scanLines, LPCVOID bits, const BITMAPINFO* info, UINT usage);
PLATAPI BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
PLATAPI BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
PLATAPI BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);

// ---- Pens, brushes, shapes -----------------------------------------------
PLATAPI BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old);
// Draws from the current position that MoveToEx sets, and then moves that position to x, y.
PLATAPI BOOL LineTo(HDC dc, int x, int y);
PLATAPI BOOL Polyline(HDC dc, const POINT* points, int count);
PLATAPI BOOL Polygon(HDC dc, const POINT* points, int count);
PLATAPI int SetPolyFillMode(HDC dc, int mode);
PLATAPI BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
PLATAPI BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh);
PLATAPI BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
PLATAPI COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
PLATAPI COLORREF GetPixel(HDC dc, int x, int y);
PLATAPI int FillRect(HDC dc, LPCRECT rect, HBRUSH brush);
PLATAPI int FrameRect(HDC dc, LPCRECT rect, HBRUSH brush);
PLATAPI BOOL InvertRect(HDC dc, LPCRECT rect);
PLATAPI BOOL DrawFocusRect(HDC dc, LPCRECT rect);

// ---- Fonts and text ------------------------------------------------------
#define ETO_OPAQUE 0x0002
// ETO_OPAQUE fills rect with the background colour, and ETO_CLIPPED clips the text to rect.
#define ETO_CLIPPED 0x0004

// DT_TOP and DT_LEFT are 0, so they are the defaults and cannot be tested as bits. With
// DT_CALCRECT, DrawText measures the text into rect.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

PLATAPI int AddFontResource(LPCSTR file);
PLATAPI BOOL RemoveFontResource(LPCSTR file);
PLATAPI BOOL CreateScalableFontResource(DWORD hidden, LPCSTR fontResource, LPCSTR fontFile, LPCSTR path);
PLATAPI HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                         DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
PLATAPI HFONT CreateFontIndirect(const LOGFONT* font);
PLATAPI BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length);
// dx, when it is not NULL, gives the advance after each character.
PLATAPI BOOL ExtTextOut(HDC dc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length,
                        const INT* dx);
PLATAPI BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int length, LPSIZE size);
PLATAPI BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, LPSIZE size);
PLATAPI BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics);
PLATAPI int GetTextFace(HDC dc, int size, LPSTR face);
PLATAPI int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);

// ---- System colours ------------------------------------------------------
// A class or FillRect brush may also be given as (HBRUSH)(COLOR_x + 1).
#define COLOR_SCROLLBAR 0
// The existing note's +1 keeps COLOR_SCROLLBAR, 0, from becoming a NULL brush; COLOR_WINDOW, for
// example, gives (HBRUSH)6.
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

// Takes one of the COLOR_ indices above.
PLATAPI DWORD GetSysColor(int index);
PLATAPI HBRUSH GetSysColorBrush(int index);

// ---- The screen DC -------------------------------------------------------
// GetDC(NULL) and ReleaseDC(NULL, dc) give and free a DC on the whole
// screen; window DCs are given by the window manager.
PLATAPI BOOL GdiFlush(void);

}  // extern "C"
