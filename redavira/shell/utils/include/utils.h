// Bitmap and palette utilities shared by the game program and the field demo:
// 8-bit bitmap resources made writable and drawn by palette index, colour
// tables copied and merged, logical palettes built from them, a copy of the
// system palette, file lists and a timer read. Failures are shown in boxes
// captioned "utils" and reported as 0 or NULL.
#pragma once

#include "plat/windows.h"

// Pixels of an 8-bit resource bitmap start behind its header and 256 colours.
#define DIB_COLOR_TABLE_BYTES (256 * 4)

// Pattern indices of GetFileListFromDisk.
enum { FILELIST_TEAMS = 2, FILELIST_COACHES = 3, FILELIST_PLAYBOOKS = 4 };
// Bytes of a file's description at the start of the file.
#define FILE_DESCRIPTION_BYTES 32

// ---- Resources and drawing ---------------------------------------------------
HGLOBAL LoadDIBRes(HINSTANCE instance, LPCSTR name);
int UnprotectResource(HINSTANCE instance, HRSRC info, LPVOID locked);
void NormalizeColorTableRes(LPBITMAPINFOHEADER header);
void DisplayDIBRes(HDC dc, int x, int y, int width, int height, int srcX, int srcY, HGLOBAL resource);
void DisplayDIBMem(HDC dc, int x, int y, int width, int height, int srcX, int srcY, HGLOBAL dib);
void DrawGlobalDIBRGB(HDC dc, int x, int y, int width, int height, int srcX, int srcY, HGLOBAL dib);
LPVOID StripBmpFileHeader(LPVOID fileImage);

// ---- Colour tables and palettes ------------------------------------------------
HPALETTE BuildCustomPalette(const RGBQUAD* table, int first, int last);
int GetColorsFromPDIB(const BITMAPINFOHEADER* dib, RGBQUAD* out, int first, int last);
int MergeColorTables(const RGBQUAD* source, RGBQUAD* destination, int first, int last);
// A new table of count entries in locked moveable global memory; the caller
// frees it (GlobalFree(GlobalHandle(table))).
LPRGBQUAD CopySystemPalette(HDC dc, int count);

// The program's shared colour table and master palette, which the two calls
// below work on. A program that never binds them (the field demo) gets NULL
// and 0 from those calls.
typedef LPRGBQUAD (*ColorTableGetter)(void);
void BindProgramPalette(ColorTableGetter getColorTable, HPALETTE* masterPalette);
LPRGBQUAD LoadBitmapColors(LPCSTR bitmap, int first, int last);
int DrawBitmapWithPalette(LPCSTR bitmap, int unused1, int unused2, int x, int y, int width, int height,
                          int srcX, int srcY, HDC dc);

// ---- Other ---------------------------------------------------------------------
DWORD GetTime();
int FileExists(LPCSTR path);
// A locked moveable global block of NUL-ended names with one more NUL at the
// end, in ascending byte order; NULL and a count of 0 when nothing matches.
LPSTR GetFileListFromDisk(int pattern, int* count);
LPSTR GetDescriptionList(LPCSTR names, int count);
int ExtractFileDescription(LPCSTR path, LONG offset, LPSTR buffer, int bytes);
void CenterWindowOnParent(HWND window);
