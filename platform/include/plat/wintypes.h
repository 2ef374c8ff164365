// Basic Win32-style types for the whole system.
// LONG and DWORD are 32-bit; the message parameters and results are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef NULL
// Defined only when no standard header has already defined it.
#define NULL 0
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY
#define PASCAL
#define FAR
#define NEAR
#define CONST const
#define VOID void

typedef uint8_t BYTE;
typedef uint16_t WORD;
// Exactly 32 bits, so the packed file records below keep their on-disk sizes.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int INT;
typedef unsigned int UINT;
// A plain int; any non-zero value counts as true, and TRUE is 1.
typedef int BOOL;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
// Pointer-sized, so a pointer can travel in either message parameter.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef BYTE* PBYTE;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef int* LPINT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef char TCHAR;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef int HFILE;
typedef void* HANDLE;
typedef HANDLE* LPHANDLE;

// Distinct handle types, so that one kind cannot be passed for another.
#define DECLARE_HANDLE(name) \
    struct name##__ {        \
        int unused;          \
    };                       \
    typedef struct name##__* name

// Each handle points to a distinct struct type, so passing one kind where another is expected
// fails to compile; all of them still compare with NULL.
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HGDIOBJ);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HHOOK);
DECLARE_HANDLE(HACCEL);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HTASK);
// An alias rather than a distinct type, so an HMODULE and an HINSTANCE are interchangeable.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;

// GDI objects share one handle space (SelectObject, DeleteObject take any of them).
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBITMAP;
typedef HGDIOBJ HPALETTE;
typedef HGDIOBJ HRGN;

typedef int (*FARPROC)();
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260
// All bits set, so it never equals NULL.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// Each argument is masked to 8 bits: MAKEWORD(0x34, 0x12) gives 0x1234.
#define MAKEWORD(a, b) ((WORD)(((BYTE)((DWORD_PTR)(a) & 0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b) & 0xff))) << 8))
// MAKELONG(0x5678, 0x1234) gives 0x12345678; with the top bit set, the signed LONG result is
// negative.
#define MAKELONG(a, b) ((LONG)(((WORD)((DWORD_PTR)(a) & 0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b) & 0xffff))) << 16))
// Goes through DWORD_PTR, so pointers and LPARAMs are accepted; HIWORD masks after shifting, so
// HIWORD(0x12345678) is 0x1234 and bits above 32 are ignored.
#define LOWORD(l) ((WORD)((DWORD_PTR)(l) & 0xffff))
#define HIWORD(l) ((WORD)(((DWORD_PTR)(l) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w) & 0xff))
#define HIBYTE(w) ((BYTE)(((DWORD_PTR)(w) >> 8) & 0xff))
// The DWORD cast zero-extends: MAKELPARAM(0, 0x8000) is 0x80000000, not a negative value, on a
// 64-bit LPARAM.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

// Turns an integer id into a pointer value below 0x10000, so MAKEINTRESOURCE(101) is the pointer
// 101; IS_INTRESOURCE tells it apart from a real string by its zero high bits.
#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTATOM(i) MAKEINTRESOURCE(i)

#pragma pack(push, 1)

// Byte-packed like the other records up to the pop, so each matches its file or wire layout.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct tagPOINTS {
    SHORT x;
    SHORT y;
} POINTS;

typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER;
// With natural alignment, padding after bfType would make this 16 bytes and misread bitmap files.
static_assert(sizeof(BITMAPFILEHEADER) == 14);

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40);

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;
static_assert(sizeof(RGBQUAD) == 4);

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Declared with one entry; a real colour table follows the header in memory that the caller
    // allocates larger.
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

// Red comes first here, while RGBQUAD stores blue first; copying between the two must swap the
// channels.
typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY, *PPALETTEENTRY;
static_assert(sizeof(PALETTEENTRY) == 4);

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // Variable-length like bmiColors: 2 + 2 + 4 bytes covers the header and one entry.
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE, *PLOGPALETTE;
static_assert(sizeof(LOGPALETTE) == 8);

#pragma pack(pop)

// Records that live only in memory keep natural alignment.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

// Compared against biCompression.
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
