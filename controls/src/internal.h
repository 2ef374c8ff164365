// What the controls' modules share inside quorvex32: the defaults table,
// the default pictures, the picture helpers and the hook registration.
#pragma once

#include <cstddef>

#include "quorvex32.h"

// Internal calls of the library (not in its export table).
extern "C" {
void CCHookMouse(HWND combo);
void CCUnhookMouse(void);
void CCSetDIBPalIndices(LPBYTE picture);
LPBYTE CCCreateDIB(int width, int height);
void CCFreeDIB(LPBYTE picture);
void CCGetDIBSize(const BYTE* picture, int* width, int* height);
LPBYTE CCGetDIBPixel(LPBYTE picture, int x, int y);
void CCDrawDIBResource(HDC dc, int x, int y, int width, int height, int srcX, int srcY, const BYTE* picture);
}

namespace quorvex {

CCDEFAULTDATA& Defaults();
// The low word of the system version, taken at every entry call.
WORD VersionWord();

// The default pictures loaded from hResource, by id - 30000 (0..29).
enum : int { kFaceFirst = 30000, kPictureCount = 30 };
LPBYTE DefaultPicture(int id);
void ClearDefaultPictures();

// Our copies of the pixel loops: h rows of w pixels, strides added after
// each row (negative for a bottom-up walk).
void CopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss);
void TransCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key);

// Packed pictures: 40-byte header, 256 colour entries, bottom-up rows.
constexpr size_t kPixelOffset = 1064;
inline const BITMAPINFOHEADER* Header(const BYTE* picture)
{
    return reinterpret_cast<const BITMAPINFOHEADER*>(picture);
}
inline LONG RowBytes(LONG width)
{
    return (width + 3) & ~3;
}
// Blits a whole picture 1:1 at (x, y) through its colour table read as
// palette indices (pal true) or as colours.
void BlitPicture(HDC dc, int x, int y, const BYTE* picture, bool pal);

// Window data of pointer-sized slots after the base class's bytes.
inline LONG_PTR GetSlot(HWND hwnd, int base, int slot)
{
    return GetWindowLongPtr(hwnd, base + slot * int(sizeof(LONG_PTR)));
}
inline void SetSlot(HWND hwnd, int base, int slot, LONG_PTR value)
{
    SetWindowLongPtr(hwnd, base + slot * int(sizeof(LONG_PTR)), value);
}

// The base procedures and extra-byte counts kept at registration.
struct BaseClass {
    WNDPROC proc = nullptr;
    int extra = 0;
};
BaseClass& ButtonBase();
BaseClass& ListBoxBase();
BaseClass& EditBase();

// The 1-pixel frame every control falls back to.
void FrameWindowRect(HDC dc, int left, int top, int right, int bottom);
// lpPaintBorder or the fallback frame of (0, 0, width - cut, height).
void PaintBorder(HWND hwnd, int scroll, int cut);
// Sends WM_CTLCOLOR* on to the given window and returns its answer.
LRESULT ForwardColour(HWND to, UINT msg, WPARAM wParam, LPARAM lParam);
// Paints the parent's own background under a control into its DC, as the
// parent's erase paints it there: for a control that shows its parent
// through it (an edit given a hollow brush or none, a check box's text).
void EraseWithParent(HWND hwnd, HDC dc);
inline bool IsColourMessage(UINT msg)
{
    return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
}

// The system edit's window procedure, for the edits the spin edit and the
// combo box subclass.
WNDPROC EditClassProc();
// Height of the text of a window's font.
int FontTextHeight(HWND window);

// Text a window holds, bounded: at most size - 1 characters and a NUL.
int WindowText(HWND hwnd, char* buffer, int size);

// Ends the non-client capture when this window holds it (a window that is
// destroyed must not leave the mouse swallowed).
void ReleaseCaptureOf(HWND window);
HWND RegisteredCombo();

// Window procedures of the classes not exported.
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SpinEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Default loaders, run in this order by CCSetDefault and CCLoadResource.
void LoadScrollBarDefaults(HMODULE module);
void LoadButtonDefaults(HMODULE module);

// Extra bytes of the classes beyond their bases.
constexpr int kButtonExtra = 6 * int(sizeof(LONG_PTR));     // reserved, five faces
constexpr int kStaticExtra = int(sizeof(LONG_PTR));         // the picture
constexpr int kScrollExtra = 26;                            // thirteen 16-bit words
constexpr int kSpinExtra = 10 * int(sizeof(LONG_PTR));      // ten slots
constexpr int kListExtra = int(sizeof(LONG_PTR));           // the scroll child
constexpr int kComboExtra = 6 * int(sizeof(LONG_PTR));      // edit, button, list, three reserved
constexpr int kComboListExtra = 2 * int(sizeof(LONG_PTR));  // scroll child, owning combo
constexpr int kEditExtra = int(sizeof(LONG_PTR));

}  // namespace quorvex
