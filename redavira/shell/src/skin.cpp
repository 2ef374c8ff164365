// The window skin. Skinned windows keep the system out of their non-client
// area: the skin lays out and paints the frame, caption, caption buttons and
// strips itself, tests the mouse against them and tracks presses on the
// buttons with the controls' non-client capture.
#include "skin.h"

#include <algorithm>
#include <utility>

#include "quorvex32.h"
#include "shell.h"

namespace {

// The class style of "CW20DialogClass": redraw on size, double clicks,
// byte-aligned, global.
constexpr UINT kDialogClassStyle = 0x600b;
// The dialog class keeps its skin pointer behind the system dialog's bytes.
constexpr int kDialogSkinOffset = DLGWINDOWEXTRA;

// Element codes 2 through kLastBitmapCode each take two consecutive resource IDs from here, face A
// then face B: code 5, for instance, loads 20006 and 20007.
constexpr int kFirstElementBitmap = 20000;
constexpr int kTileBitmap = 21000;
constexpr int kLastBitmapCode = 21;
// Element codes of the side strips (the right one is 6, the bottom one 7).
constexpr int kRightStrip = 6, kBottomStrip = 7;

// A copy of the caller's setup; its palette and font slots are pointers read through at each use,
// so later changes to what they point at are seen.
SkinSetup gSetup;
// Guards the palette, paint and font helpers' reads of gSetup before RegisterSkin has filled it.
bool gHaveSetup = false;
// The system dialog class's procedure, saved by RegisterSkin; skinned dialogs pass what they don't
// handle on to it.
WNDPROC gDialogBaseProc = nullptr;
// Indexed by element code, [0] the normal face (A) and [1] the pressed one (B); RegisterSkin fills
// codes 2 to kLastBitmapCode, so rows 0 and 1 stay null.
HGLOBAL gElementBitmaps[kLastBitmapCode + 1][2];
HGLOBAL gTile = nullptr;
// Shared by every skinned window and dialog.
bool gPaletteLost = false;
// Set when a palette loss has been seen and no skinned window has redrawn since; the first skinned
// window to redraw clears it, while a dialog's redraw leaves it set.
bool gRedrawPending = false;

// Null before RegisterSkin or when the setup gives no palette slot; otherwise whatever the slot
// holds at the time of the call.
HPALETTE MasterPalette()
{
    return gHaveSetup && gSetup.phMasterPalette ? *gSetup.phMasterPalette : nullptr;
}

// Draws from the bitmap's origin (source 0,0) into the given box; with no bitmap, no setup or no
// painter nothing is drawn.
void Paint(HDC dc, int x, int y, int width, int height, HGLOBAL bitmap)
{
    if (bitmap && gHaveSetup && gSetup.pfnPaintBitmap)
        gSetup.pfnPaintBitmap(dc, x, y, width, height, 0, 0, bitmap);
}

// The colour table is adjusted in place through the locked bitmap header before the bitmap is
// handed out; without a loader the result is null.
HGLOBAL LoadFixed(int id)
{
    if (!gSetup.pfnLoadBitmap) return nullptr;
    HGLOBAL bitmap = gSetup.pfnLoadBitmap(gSetup.hInstance, MAKEINTRESOURCE(id));
    if (bitmap && gSetup.pfnFixColorTable)
        gSetup.pfnFixColorTable(static_cast<LPBITMAPINFOHEADER>(GlobalLock(bitmap)));
    return bitmap;
}

// True for any bitmap the skin itself loaded; null never matches, so an empty slot is never taken
// for a skin bitmap.
bool IsSkinTableBitmap(HGLOBAL bitmap)
{
    for (auto& pair : gElementBitmaps)
        if (bitmap && (pair[0] == bitmap || pair[1] == bitmap)) return true;
    return bitmap && bitmap == gTile;
}

bool IsSkinDialog(HWND window)
{
    // A class name longer than this buffer comes back cut short and so never matches.
    char name[64] = {};
    return GetClassName(window, name, sizeof name) && lstrcmpi(name, SKIN_DIALOG_CLASS) == 0;
}

int SkinOffset(HWND window)
{
    // Skinned dialogs keep their state pointer after the system dialog's extra bytes; any other
    // skinned window keeps it at offset 0.
    return IsSkinDialog(window) ? kDialogSkinOffset : 0;
}

// Sign-extended halves: a window partly left of or above the screen's
// origin gets negative coordinates.
POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool Present(const SkinState* s, int code)
{
    // HTCLIENT and any code not listed count as present; the listed ones follow the window's
    // flags, the strip element following the left-strip flag.
    switch (code) {
        case HTCLIENT:
            return true;
        case HTCAPTION:
            return s->dwFlags & SKIN_CAPTION;
        case HTSYSMENU:
            return s->dwFlags & SKIN_SYSTEM_BOX;
        case HTMINBUTTON:
            return s->dwFlags & SKIN_MINIMIZE;
        case HTMAXBUTTON:
            return s->dwFlags & SKIN_MAXIMIZE;
        case HTCLOSE:
            return s->dwFlags & SKIN_CLOSE;
        case SKIN_ELEMENT_STRIP:
            return s->dwFlags & SKIN_LEFT_STRIP;
        default:
            return true;
    }
}

SkinState* CreateState(HWND window, CREATESTRUCT* cs, int offset)
{
    // GPTR zero-fills the state, so elements the layout never places keep empty rectangles and
    // nothing starts pressed; a failed allocation returns null, which fails the window's creation.
    auto* state = static_cast<SkinState*>(GlobalAlloc(GPTR, sizeof(SkinState)));
    if (!state) return nullptr;
    // Flags are taken before WS_SYSMENU is stripped, so the skin's own system box still follows
    // the requested style; hMenu counts only for a top-level window, since a child's hMenu holds
    // its control ID.
    state->dwFlags = SkinFlagsFromStyle(cs->style, cs->hMenu && !(cs->style & WS_CHILD));
    cs->style &= ~WS_SYSMENU;
    state->dwStyle = cs->style;
    SetWindowLong(window, GWL_STYLE, static_cast<LONG>(GetWindowLong(window, GWL_STYLE) & ~WS_SYSMENU));
    // Every element starts with the shared skin faces for its code; SetCaptionBitmaps may later
    // swap the caption's and the strip's.
    for (int code = 0; code < SKIN_ELEMENTS; ++code) {
        state->elements[code].code = code;
        state->elements[code].hBitmapA = gElementBitmaps[code][0];
        state->elements[code].hBitmapB = gElementBitmaps[code][1];
    }
    SetWindowLongPtr(window, offset, reinterpret_cast<LONG_PTR>(state));
    return state;
}

void FreeState(HWND window, int offset)
{
    auto* state = reinterpret_cast<SkinState*>(GetWindowLongPtr(window, offset));
    // The slot is zeroed before the memory goes, so a later read of it finds null instead of a
    // freed block.
    SetWindowLongPtr(window, offset, 0);
    if (state) GlobalFree(state);
}

void Relayout(HWND window, SkinState* state)
{
    RECT rc;
    // The layout is done on the screen rectangle, so element rectangles are in screen coordinates,
    // like the points WM_NCHITTEST delivers.
    if (state && GetWindowRect(window, &rc)) LayoutSkinNonClient(state, rc);
}

RECT Relative(const RECT& r, const RECT& window)
{
    // Turns a screen rectangle into one relative to the window's top-left corner, the origin of a
    // window DC.
    return RECT{r.left - window.left, r.top - window.top, r.right - window.left, r.bottom - window.top};
}

void DrawElement(HWND window, const SkinState* s, int code, bool pressed)
{
    // Code 0, negative codes and codes past the table are ignored; only a button-sized square from
    // the element's top-left is painted, face B when pressed, A otherwise.
    if (code <= 0 || code >= SKIN_ELEMENTS) return;
    RECT wr;
    GetWindowRect(window, &wr);
    RECT r = Relative(s->elements[code].rc, wr);
    // A window DC rather than a client one, so the paint can reach the non-client area.
    HDC dc = GetWindowDC(window);
    SelectMasterPalette(dc);
    Paint(dc, r.left, r.top, SKIN_BUTTON_SIZE, SKIN_BUTTON_SIZE,
          pressed ? s->elements[code].hBitmapB : s->elements[code].hBitmapA);
    ReleaseDC(window, dc);
}

// The window's own bitmap for its caption (0) or strip (1), else the skin's.
HGLOBAL AskBitmap(HWND window, int which, HGLOBAL fallback)
{
    HGLOBAL own = nullptr;
    SendMessage(window, WM_SKIN_QUERY_BITMAP, which, reinterpret_cast<LPARAM>(&own));
    // A window that ignores the query leaves own null and gets the fallback.
    return own ? own : fallback;
}

// An active and an inactive window show the same faces (A); the caption's
// and strip's B faces are kept for windows that replace them.
void PaintFrame(HWND window, SkinState* s)
{
    RECT wr;
    GetWindowRect(window, &wr);
    HDC dc = GetWindowDC(window);
    if (!dc) return;
    SelectMasterPalette(dc);
    // Buttons are painted even for a minimised window; caption, strip and frame only when it is
    // not.
    for (int code : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTSYSMENU}) {
        if (!Present(s, code)) continue;
        RECT r = Relative(s->elements[code].rc, wr);
        Paint(dc, r.left, r.top, SKIN_BUTTON_SIZE, SKIN_BUTTON_SIZE, s->elements[code].hBitmapA);
    }
    if (!IsIconic(window)) {
        if (s->dwFlags & SKIN_CAPTION) {
            RECT r = Relative(s->elements[HTCAPTION].rc, wr);
            Paint(dc, r.left, r.top, r.right - r.left, SKIN_CAPTION_HEIGHT,
                  AskBitmap(window, 0, s->elements[HTCAPTION].hBitmapA));
        }
        if (s->dwFlags & SKIN_LEFT_STRIP) {
            RECT r = Relative(s->elements[SKIN_ELEMENT_STRIP].rc, wr);
            // The strip pictures are a row shorter than a full-height window's
            // strip: the row they leave would keep whatever was on the screen
            // before (another window's pixels), so it is blacked first.
            RECT strip{r.left, r.top, r.left + SKIN_STRIP_WIDTH, r.bottom};
            FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            Paint(dc, r.left, r.top, SKIN_STRIP_WIDTH, r.bottom - r.top,
                  AskBitmap(window, 1, s->elements[SKIN_ELEMENT_STRIP].hBitmapA));
        }
        RECT f = Relative(s->elements[HTBORDER].rc, wr);
        // The shaded frame lays a 5-pixel pen inside the border rectangle along its bottom and
        // right edges, and along the top too when there is no caption; the thin black outline is
        // drawn only when there is no thick frame.
        if (s->dwFlags & SKIN_SHADED_FRAME) {
            HPEN pen = CreatePen(PS_INSIDEFRAME, 5, PALETTERGB(35, 35, 35));
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, f.left, f.bottom - 1, nullptr);
            LineTo(dc, f.right - 1, f.bottom - 1);
            LineTo(dc, f.right - 1, f.top);
            if (!(s->dwFlags & SKIN_CAPTION)) LineTo(dc, f.left, f.top);
            SelectObject(dc, old);
            DeleteObject(pen);
        } else if ((s->dwFlags & SKIN_THIN_FRAME) && !(s->dwFlags & SKIN_PLAIN_FRAME)) {
            FrameRect(dc, &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
    ReleaseDC(window, dc);
}

// The system command a released element stands for, 0 for none.
WPARAM CommandOf(int code)
{
    // Caption, border and strip all move the window; a code not listed, such as the right or
    // bottom strip, gives 0 and the release goes on to default handling.
    switch (code) {
        case HTCAPTION:
        case HTBORDER:
        case SKIN_ELEMENT_STRIP:
            return SC_MOVE;
        case HTSYSMENU:
            return SC_MOUSEMENU;
        case HTGROWBOX:
            return SC_SIZE;
        case HTMINBUTTON:
            return SC_MINIMIZE;
        case HTMAXBUTTON:
            return SC_MAXIMIZE;
        case HTCLOSE:
            return SC_CLOSE;
        default:
            return 0;
    }
}

bool ClearsOnLeave(int code)
{
    // Leaving the pressed element clears its bit for these codes; SetsOnReturn sets it again on
    // the way back for all of them but 2 and 19, so those stay cleared for the rest of the press
    // and their release posts nothing.
    return (code >= 2 && code <= 5) || code == 8 || code == 9 || (code >= 18 && code <= 20);
}

bool SetsOnReturn(int code)
{
    return code == 3 || code == 4 || code == 5 || code == 8 || code == 9 || code == 18 || code == 20;
}

// The non-client mouse of a skinned window; true when the message is used up.
bool NonClientMouse(HWND window, SkinState* s, UINT message, WPARAM wParam)
{
    int code = static_cast<int>(wParam);
    switch (message) {
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            // Every press is recorded, even on the caption or strip; those two go on to default
            // handling without a pressed bit, so their release posts nothing.
            s->nPressed = code;
            if (code == HTCAPTION || code == SKIN_ELEMENT_STRIP) return false;
            if (message == WM_NCLBUTTONDBLCLK && code == HTSYSMENU) {
                PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                return true;
            }
            // The range check keeps the shift inside 32 bits; a code outside it is captured but
            // never gets a bit, so its release posts nothing.
            if (code >= 0 && code < 32) s->dwPressedMask |= 1u << code;
            CWSetNCCapture(window);
            DrawElement(window, s, code, true);
            return true;
        case WM_NCMOUSEMOVE: {
            int p = s->nPressed;
            // Moves with nothing pressed pass straight on; every move goes on to default handling.
            if (!p) return false;
            // Each move off the pressed element redraws its face A; coming back redraws face B
            // only while the bit is off, so hovering on it does not repaint on every move.
            if (code != p) {
                if (ClearsOnLeave(p)) s->dwPressedMask &= ~(1u << p);
                DrawElement(window, s, p, false);
            } else if (SetsOnReturn(p) && !(s->dwPressedMask & (1u << p))) {
                s->dwPressedMask |= 1u << p;
                DrawElement(window, s, p, true);
            }
            return false;
        }
        // Example: press the close box (code 20), drag off and its bit clears with face A drawn,
        // come back and the bit and face B return, release there and SC_CLOSE is posted; released
        // while off it, nothing is.
        case WM_NCLBUTTONUP: {
            int p = s->nPressed;
            WPARAM command = 0;
            if (p > 0 && p < 32 && (s->dwPressedMask & (1u << p))) {
                s->dwPressedMask &= ~(1u << p);
                // The command comes from the element under the release point, and only while the
                // pressed element's bit is still set.
                command = CommandOf(code);
                if (command) PostMessage(window, WM_SYSCOMMAND, command, 0);
            }
            // Capture, the pressed code and the mask are reset on every release; the released
            // element is redrawn, and the message used up, only when a command went out.
            CWReleaseNCCapture();
            s->nPressed = 0;
            s->dwPressedMask = 0;
            if (!command) return false;
            DrawElement(window, s, code, false);
            return true;
        }
        default:
            return false;
    }
}

void RedrawAll(HWND window)
{
    // Invalidates and erases the client, the frame and all children.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_INTERNALPAINT);
}

// How many entries realising the master palette in the window's DC changed.
UINT RealizeIn(HWND window)
{
    // A null window or no master palette gives 0, which callers take as no colour change.
    if (!window) return 0;
    HDC dc = GetDC(window);
    UINT changed = 0;
    if (HPALETTE palette = MasterPalette()) {
        SelectPalette(dc, palette, FALSE);
        changed = RealizePalette(dc);
    }
    ReleaseDC(window, dc);
    return changed;
}

UINT RealizeInMainWindow()
{
    return RealizeIn(GetMainWindow());
}

LRESULT ColourMessage(HWND window, WPARAM wParam, LPARAM lParam, bool withFont)
{
    // Whatever colour message came in, the default answer is asked for as WM_CTLCOLORSTATIC, after
    // the master palette (and, for dialogs, the skin font) has gone into the control's DC.
    HDC dc = reinterpret_cast<HDC>(wParam);
    SelectMasterPalette(dc);
    if (withFont && gHaveSetup && gSetup.phFont && *gSetup.phFont) SelectObject(dc, *gSetup.phFont);
    return DefWindowProc(window, WM_CTLCOLORSTATIC, wParam, lParam);
}

LRESULT CalcSize(SkinState* s, WPARAM wParam, LPARAM lParam)
{
    // With wParam set, lParam points to NCCALCSIZE_PARAMS whose first rectangle is the proposed
    // window rectangle, else to a plain RECT; either way it is replaced by the client rectangle
    // the layout leaves. This pass lays elements out in the caller's coordinates;
    // WM_WINDOWPOSCHANGED redoes them in screen coordinates.
    RECT* proposed =
        wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    if (s && proposed) *proposed = LayoutSkinNonClient(s, *proposed);
    return 0;
}

LRESULT DialogBase(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Falls back to DefDlgProc when RegisterSkin never saved the system dialog's procedure.
    return gDialogBaseProc ? CallWindowProc(gDialogBaseProc, window, message, wParam, lParam)
                           : DefDlgProc(window, message, wParam, lParam);
}

void EraseTiled(HWND window, HDC dc)
{
    // The window hears that tiling is about to happen before anything is drawn.
    SendMessage(window, WM_SKIN_TILING, 0, 0);
    RECT rc{};
    RECT client;
    GetClientRect(window, &client);
    // Only the part being repainted is tiled: the clip box, or the whole client when the box is
    // empty or cannot be had, cut to the client.
    if (GetClipBox(dc, &rc) == ERROR || IsRectEmpty(&rc)) rc = client;
    IntersectRect(&rc, &rc, &client);
    // Source and destination start at the same point, so pieces tiled at different times line up
    // on one grid.
    TileDialogBackground(dc, rc.left, rc.top, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// What both skin procedures do alike: the state's life, the layout, the hit
// test and the colour messages (a dialog also selects its font). True, with
// the answer, when the message is done; false to go on.
bool CommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int offset, LRESULT* result)
{
    auto* s = reinterpret_cast<SkinState*>(GetWindowLongPtr(window, offset));
    // Colour messages are answered even before any state exists.
    if (IsColourMessage(message)) {
        *result = ColourMessage(window, wParam, lParam, offset != 0);
        return true;
    }
    switch (message) {
        case WM_NCCREATE:
            *result = 0;
            // A failed allocation marks the message handled with 0, which fails the creation; on
            // success it goes on to the base procedure.
            return !CreateState(window, reinterpret_cast<CREATESTRUCT*>(lParam), offset);
        case WM_NCDESTROY:
            // Freed for every skinned window: nothing else would.
            FreeState(window, offset);
            // Not used up, so the base procedure still does its own teardown.
            return false;
        case WM_NCCALCSIZE:
            *result = CalcSize(s, wParam, lParam);
            return true;
        case WM_WINDOWPOSCHANGED: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            // A null WINDOWPOS, a move or a resize lays the elements out again; z-order or
            // show-only changes keep them. The message always goes on.
            if (!pos || !((pos->flags & SWP_NOSIZE) && (pos->flags & SWP_NOMOVE))) Relayout(window, s);
            return false;
        }
        case WM_NCHITTEST:
            // Before the state exists, hit testing is left to the base procedure.
            if (!s) return false;
            *result = SkinHitTest(s, PointOf(lParam));
            return true;
        default:
            return false;
    }
}

}  // namespace

void SelectMasterPalette(HDC dc)
{
    HPALETTE palette = MasterPalette();
    // A null DC or no palette leaves the DC as it is; otherwise the palette is selected as a
    // foreground palette and realised at once.
    if (!dc || !palette) return;
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
}

void RealizeMasterPaletteIn(HWND window)
{
    // Borrows the window's client DC only for the selection and realisation, then releases it.
    HDC dc = GetDC(window);
    SelectMasterPalette(dc);
    ReleaseDC(window, dc);
}

INT_PTR DarkControlColours(HDC dc)
{
    constexpr int kNightBlue = 233;
    constexpr COLORREF kGold = 0x0207D3E7;
    // The palette comes from GetMasterPaletteSlot, not from the skin setup; the brush goes back as
    // INT_PTR, the form a dialog procedure returns for a colour message.
    if (HPALETTE* palette = GetMasterPaletteSlot(); palette && *palette) {
        SelectPalette(dc, *palette, FALSE);
        RealizePalette(dc);
    }
    // Created on the first call and shared by every later one; background and brush use the same
    // palette index.
    static HBRUSH brush = CreateSolidBrush(PALETTEINDEX(kNightBlue));
    SetBkColor(dc, PALETTEINDEX(kNightBlue));
    SetTextColor(dc, kGold);
    return reinterpret_cast<INT_PTR>(brush);
}

bool IsColourMessage(UINT message)
{
    // WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC are consecutive, so this covers all seven
    // control-colour messages.
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

int RegisterSkin(SkinSetup* setup)
{
    // Returns 1 on success and 0 for a null setup, a missing system dialog class or a failed
    // registration; bitmaps are loaded only after the class is registered.
    if (!setup) return 0;
    // The setup takes effect before either check, so it stays in force even when 0 comes back.
    gSetup = *setup;
    gHaveSetup = true;
    WNDCLASS wc{};
    // The skinned class starts as a copy of the system dialog class, keeping its icon, cursor and
    // class bytes; its procedure is swapped for SkinDialogProc, which chains to the saved one.
    if (!GetClassInfo(nullptr, "#32770", &wc)) return 0;
    gDialogBaseProc = wc.lpfnWndProc;
    wc.style = kDialogClassStyle;
    wc.lpfnWndProc = SkinDialogProc;
    wc.hInstance = setup->hInstance;
    // The system dialog's extra bytes plus room for the state pointer right after them, where
    // SkinOffset looks.
    wc.cbWndExtra = kDialogSkinOffset + static_cast<int>(sizeof(SkinState*));
    wc.lpszMenuName = nullptr;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = SKIN_DIALOG_CLASS;
    if (!RegisterClass(&wc)) return 0;
    for (int code = 2; code <= kLastBitmapCode; ++code) {
        gElementBitmaps[code][0] = LoadFixed(kFirstElementBitmap + 2 * (code - 2));
        gElementBitmaps[code][1] = LoadFixed(kFirstElementBitmap + 2 * (code - 2) + 1);
    }
    gTile = LoadFixed(kTileBitmap);
    return 1;
}

DWORD SkinFlagsFromStyle(DWORD style, BOOL hasMenu)
{
    DWORD f = 0;
    if (hasMenu) f |= SKIN_MENU;
    if (style & SKIN_STYLE_CLOSE) f |= SKIN_CLOSE;
    if (style & WS_MAXIMIZEBOX) f |= SKIN_MAXIMIZE;
    if (style & WS_MINIMIZEBOX) f |= SKIN_MINIMIZE;
    if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_SYSMENU | WS_DLGFRAME | WS_BORDER)) f |= SKIN_CAPTION;
    if (style & SKIN_STYLE_TILED) f |= SKIN_TILED;
    if ((style & SKIN_STYLE_STRIP) || (f & SKIN_CAPTION)) f |= SKIN_LEFT_STRIP;
    if (style & WS_BORDER) f |= SKIN_THIN_FRAME;
    if (style & WS_DLGFRAME) f |= SKIN_SHADED_FRAME;
    if (style & WS_HSCROLL) f |= SKIN_BOTTOM_STRIP;
    if (style & WS_VSCROLL) f |= SKIN_RIGHT_STRIP;
    if (style & WS_THICKFRAME) f |= SKIN_PLAIN_FRAME;
    if (style & WS_SYSMENU) f |= SKIN_SYSTEM_BOX;
    return f;
}

RECT LayoutSkinNonClient(SkinState* s, const RECT& window)
{
    // Carves the window rectangle from the outside in: each step places its element in what is
    // left, then shrinks L, T, R or B by what it took; the result is the client rectangle, also
    // kept as the HTCLIENT element.
    LONG L = window.left, T = window.top, R = window.right, B = window.bottom;
    const DWORD f = s->dwFlags;
    int count = 0, buttons = 0;
    auto place = [&](int code, LONG l, LONG t, LONG r, LONG b) {
        s->elements[code].rc = RECT{l, t, r, b};
        ++count;
    };
    // 1. The frame.
    if (f & SKIN_SHADED_FRAME) {
        // With the shaded frame the thin and plain ones are not used. Example: window
        // (0,0,200,150) with a caption gives border (0,0,198,148) and leaves (0,0,196,146);
        // without one the border is (2,2,198,148) and what is left (4,1,199,149).
        if (f & SKIN_CAPTION) {
            place(HTBORDER, L, T, R - 2, B - 2);
            R -= 4, B -= 4;
        } else {
            place(HTBORDER, L + 2, T + 2, R - 2, B - 2);
            L += 4, T += 1, R -= 1, B -= 1;
        }
    } else if (f & SKIN_PLAIN_FRAME) {
        // The plain frame's border covers the whole window but takes no room.
        place(HTBORDER, L, T, R, B);
    } else if (f & SKIN_THIN_FRAME) {
        place(HTBORDER, L, T, R, B);
        L += 1, T += 1, R -= 1, B -= 1;
    }
    // 2-3. System box and caption.
    if (f & SKIN_SYSTEM_BOX) place(HTSYSMENU, L, T, L + SKIN_BUTTON_SIZE, T + SKIN_BUTTON_SIZE);
    // The caption starts after the system box and runs to the right edge for now; step 7 cuts it
    // back.
    if (f & SKIN_CAPTION)
        place(HTCAPTION, (f & SKIN_SYSTEM_BOX) ? L + SKIN_BUTTON_SIZE : L, T, R, T + SKIN_CAPTION_HEIGHT);
    // 4-5. Left and bottom strips.
    if (f & SKIN_LEFT_STRIP) {
        // Below a caption the strip starts under it; it runs to the bottom edge, so a bottom strip
        // placed next starts to its right.
        place(SKIN_ELEMENT_STRIP, L, (f & SKIN_CAPTION) ? T + SKIN_CAPTION_HEIGHT : T, L + SKIN_STRIP_WIDTH,
              B);
        L += SKIN_STRIP_WIDTH;
    }
    if (f & SKIN_BOTTOM_STRIP) {
        // The bottom strip runs to the right edge, under where the right strip is placed later.
        place(kBottomStrip, L, B - SKIN_SIDE_STRIP, R, B);
        B -= SKIN_SIDE_STRIP;
    }
    // 6. Buttons from the right: close, maximise, minimise.
    const std::pair<DWORD, int> order[] = {
        {SKIN_CLOSE, HTCLOSE}, {SKIN_MAXIMIZE, HTMAXBUTTON}, {SKIN_MINIMIZE, HTMINBUTTON}};
    // Buttons pack leftward from R with no gap for a missing one: with all three and S the button
    // size, close takes [R-S,R], maximise [R-2S,R-S], minimise [R-3S,R-2S].
    for (const auto& [flag, code] : order) {
        if (!(f & flag)) continue;
        place(code, R - SKIN_BUTTON_SIZE * (buttons + 1), T, R - SKIN_BUTTON_SIZE * buttons,
              T + SKIN_BUTTON_SIZE);
        ++buttons;
    }
    // 7. The caption gives way to the buttons and the client starts below it.
    if (f & SKIN_CAPTION) {
        // Cut back by one button width per button placed, so caption and buttons never overlap;
        // count grows here too, though nothing new is placed.
        s->elements[HTCAPTION].rc.right -= SKIN_BUTTON_SIZE * buttons;
        ++count;
        T += SKIN_CAPTION_HEIGHT;
    }
    // 8. Right strip.
    if (f & SKIN_RIGHT_STRIP) {
        // Starts below the caption and stops above a bottom strip.
        place(kRightStrip, R - SKIN_SIDE_STRIP, T, R, B);
        R -= SKIN_SIDE_STRIP;
    }
    // 9. Menu bar, over the client area.
    if (f & SKIN_MENU) place(HTMENU, L, T, R, T + SKIN_CAPTION_HEIGHT);
    // 10. The client area.
    s->elements[HTCLIENT].rc = RECT{L, T, R, B};
    // nElements counts placements rather than naming a highest code; SkinHitTest's second scan
    // uses it as a bound on codes.
    s->nElements = count;
    return s->elements[HTCLIENT].rc;
}

int SkinHitTest(const SkinState* s, POINT pt)
{
    // Points are in screen coordinates like the rectangles; the listed elements are tried first,
    // in this order and only if present, then codes below nElements, and a point on nothing found
    // still answers HTCLIENT.
    for (int code : {HTCLOSE, HTCAPTION, SKIN_ELEMENT_STRIP, HTMINBUTTON, HTMAXBUTTON, HTSYSMENU, HTCLIENT})
        if (Present(s, code) && PtInRect(&s->elements[code].rc, pt)) return code;
    for (int code = 0; code < s->nElements && code < SKIN_ELEMENTS; ++code)
        if (PtInRect(&s->elements[code].rc, pt)) return code;
    return HTCLIENT;
}

void TileDialogBackground(HDC dc, int srcX, int srcY, int x, int y, int width, int height)
{
    if (!gTile || width <= 0 || height <= 0) return;
    // Maps a source coordinate into the tile, negatives included: -5 becomes SKIN_TILE_SIZE-5.
    auto wrap = [](int v) { return ((v % SKIN_TILE_SIZE) + SKIN_TILE_SIZE) % SKIN_TILE_SIZE; };
    int sx0 = wrap(srcX), sy0 = wrap(srcY);
    // Only the first column and row start part-way into the tile, later ones at 0, and the last is
    // cut to what remains: a source x of 30 gives a first column SKIN_TILE_SIZE-30 wide, then full
    // ones.
    for (int dx = 0, sx = sx0; dx < width; sx = 0) {
        int w = std::min(SKIN_TILE_SIZE - sx, width - dx);
        for (int dy = 0, sy = sy0; dy < height; sy = 0) {
            int h = std::min(SKIN_TILE_SIZE - sy, height - dy);
            if (gSetup.pfnPaintBitmap) gSetup.pfnPaintBitmap(dc, x + dx, y + dy, w, h, sx, sy, gTile);
            dy += h;
        }
        dx += w;
    }
}

SkinState* GetSkinState(HWND window)
{
    if (!IsWindow(window)) return nullptr;
    int offset = SkinOffset(window);
    // A window whose class reserves too few extra bytes for a pointer at its offset gives null
    // rather than a read past them.
    if (GetClassLongPtr(window, GCL_CBWNDEXTRA) < ULONG_PTR(offset + sizeof(SkinState*))) return nullptr;
    return reinterpret_cast<SkinState*>(GetWindowLongPtr(window, offset));
}

HGLOBAL GetSkinElementBitmap(int code, int pressed)
{
    // A nonzero pressed picks face B; codes outside 2 to kLastBitmapCode give null.
    return code >= 2 && code <= kLastBitmapCode ? gElementBitmaps[code][pressed ? 1 : 0] : nullptr;
}

int SetCaptionBitmaps(HWND window, int which, HGLOBAL bitmapA, HGLOBAL bitmapB)
{
    SkinState* s = IsWindow(window) ? reinterpret_cast<SkinState*>(GetWindowLongPtr(window, 0)) : nullptr;
    // Dialogs are refused, their offset 0 belonging to the system dialog; which 0 picks the
    // caption, any other value the strip. Returns 1 when the window has state, else 0.
    if (!s || IsSkinDialog(window)) return 0;
    SkinElement& e = s->elements[which == 0 ? HTCAPTION : SKIN_ELEMENT_STRIP];
    // The replaced faces are usually the skin's own, shared by every skinned
    // window: only a bitmap the window was given is let go.
    auto replace = [](HGLOBAL& slot, HGLOBAL bitmap) {
        // A null bitmap leaves that face as it was, so one face can be changed alone.
        if (!bitmap) return;
        if (slot && slot != bitmap && !IsSkinTableBitmap(slot)) FreeResource(slot);
        slot = bitmap;
    };
    replace(e.hBitmapA, bitmapA);
    replace(e.hBitmapB, bitmapB);
    return 1;
}

void RedrawSkinSystemBox(HWND window)
{
    if (!GetSkinState(window)) return;
    RECT box{0, 0, SKIN_BUTTON_SIZE, SKIN_BUTTON_SIZE};
    // RDW_FRAME brings the non-client frame into the repaint and RDW_UPDATENOW makes it happen
    // before returning.
    RedrawWindow(window, &box, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

LRESULT CALLBACK SkinWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Shared handling comes first; what it leaves goes to the cases below and then to
    // DefWindowProc.
    if (CommonMessage(window, message, wParam, lParam, 0, &result)) return result;
    auto* s = reinterpret_cast<SkinState*>(GetWindowLongPtr(window, 0));
    switch (message) {
        // Both paint the frame and return 1 without DefWindowProc, so the system draws none of its
        // own frame; 1 for WM_NCACTIVATE lets the activation change go ahead.
        case WM_NCPAINT:
            if (!s) break;
            PaintFrame(window, s);
            return 1;
        case WM_NCACTIVATE:
            if (!s) break;
            PaintFrame(window, s);
            return 1;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCMOUSEMOVE:
        case WM_NCLBUTTONUP:
            // Mouse messages not used up, caption and strip presses among them, reach
            // DefWindowProc.
            if (s && NonClientMouse(window, s, message, wParam)) return 0;
            break;
        case WM_PALETTECHANGED: {
            // The first change seen marks the palette lost and a redraw pending for all skinned
            // windows; a change this window caused is ignored, otherwise it realises in its own DC
            // and redraws when colours changed or a redraw is still owed.
            if (!gPaletteLost) gPaletteLost = gRedrawPending = true;
            if (reinterpret_cast<HWND>(wParam) == window) return 0;
            if (RealizeIn(window) || gRedrawPending) {
                RedrawAll(window);
                gRedrawPending = false;
            }
            return 0;
        }
        case WM_QUERYNEWPALETTE:
            // On gaining focus a lost palette counts as found, still owing a redraw; it is
            // realised in the main window's DC, and 1 reports a realisation.
            if (gPaletteLost) {
                gPaletteLost = false;
                gRedrawPending = true;
            }
            if (RealizeInMainWindow() || gRedrawPending) {
                RedrawAll(window);
                gRedrawPending = false;
            }
            return 1;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK SkinDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A dialog may colour its own controls (the gold edits want a dark field,
    // not the system's face colour): a brush it answers with stands.
    if (IsColourMessage(message))
        if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(window, DWL_DLGPROC))) {
            INT_PTR own = proc(window, message, wParam, lParam);
            if (own && GetObjectType(reinterpret_cast<HGDIOBJ>(own)) == OBJ_BRUSH) return own;
        }
    if (CommonMessage(window, message, wParam, lParam, kDialogSkinOffset, &result)) return result;
    auto* s = reinterpret_cast<SkinState*>(GetWindowLongPtr(window, kDialogSkinOffset));
    switch (message) {
        case WM_NCPAINT:
            if (!s) break;
            PaintFrame(window, s);
            return 1;
        case WM_NCACTIVATE:
            // Unlike skinned windows, dialogs do not repaint on activation; 1 lets the change go
            // ahead with no default drawing.
            return 1;
        case WM_ERASEBKGND:
            // The palette goes into the erase DC even when the dialog is not tiled; untiled or
            // stateless dialogs then erase through the base procedure.
            SelectMasterPalette(reinterpret_cast<HDC>(wParam));
            if (!s || !(s->dwFlags & SKIN_TILED)) break;
            EraseTiled(window, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PALETTECHANGED:
        case WM_QUERYNEWPALETTE: {
            if (message == WM_QUERYNEWPALETTE) {
                if (gPaletteLost) {
                    gPaletteLost = false;
                    gRedrawPending = true;
                }
            } else {
                // A palette change marks the palette lost only while some window other than the
                // main one is active; a change this dialog caused is then ignored.
                if (GetActiveWindow() != GetMainWindow() && !gPaletteLost)
                    gPaletteLost = gRedrawPending = true;
                if (reinterpret_cast<HWND>(wParam) == window) return 0;
            }
            HDC dc = GetWindowDC(window);
            // The palette is selected into the dialog's window DC but realised in the main
            // window's DC.
            if (HPALETTE palette = MasterPalette()) SelectPalette(dc, palette, FALSE);
            ReleaseDC(window, dc);
            // The dialog leaves the redraw pending for the other windows.
            if (RealizeInMainWindow() || gRedrawPending) RedrawAll(window);
            // 1 answers WM_QUERYNEWPALETTE as realised; the change notice gets 0.
            return message == WM_QUERYNEWPALETTE ? 1 : 0;
        }
        default:
            break;
    }
    return DialogBase(window, message, wParam, lParam);
}
