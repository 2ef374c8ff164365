// The standard non-client frame (borders, caption, caption buttons, menu bar
// and window scroll bars) and the bare desktop, drawn for the window manager;
// and the start-up that registers the system control classes.
#include "backend/backend.h"
#include "dialogs/dialogs_internal.h"
#include "user/gdi_link.h"
#include "user/user_internal.h"

namespace plat::dialogs {

namespace {

// Width of each caption button; the close button stands 2 pixels clear of the others, while the
// maximize and minimize buttons touch.
constexpr int kCaptionButton = 16;

// Thick frame wins over a dialog frame, which wins over a plain border: WS_THICKFRAME | WS_BORDER
// gives kThickFrame. No frame style gives 0, and PaintFrame then draws no rings.
int FrameWidth(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME) return plat::user::kThickFrame;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return plat::user::kDlgFrame;
    if (style & WS_BORDER) return plat::user::kBorder;
    return 0;
}

// A pen is made and deleted on each call, and the old pen is put back, so the DC is left as it was
// found.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c)
{
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The glyph is centred one pixel left of and above the middle: a button from 0 to 16 gives cx 7.
// Any hit other than HTCLOSE or HTMAXBUTTON draws the minimize bar.
void CaptionButton(HDC dc, RECT r, int hit)
{
    FillSolid(dc, r, SysColour(COLOR_BTNFACE));
    DrawBevel(dc, r, false);
    int cx = (r.left + r.right) / 2 - 1, cy = (r.top + r.bottom) / 2 - 1;
    COLORREF ink = RGB(0, 0, 0);
    switch (hit) {
        case HTCLOSE:
            Line(dc, cx - 3, cy - 3, cx + 4, cy + 4, ink);
            Line(dc, cx + 3, cy - 3, cx - 4, cy + 4, ink);
            break;
        case HTMAXBUTTON:
            FillSolid(dc, RECT{cx - 3, cy - 3, cx + 4, cy - 1}, ink);
            FillSolid(dc, RECT{cx - 3, cy - 1, cx - 2, cy + 4}, ink);
            FillSolid(dc, RECT{cx + 3, cy - 1, cx + 4, cy + 4}, ink);
            FillSolid(dc, RECT{cx - 3, cy + 3, cx + 4, cy + 4}, ink);
            break;
        default:
            FillSolid(dc, RECT{cx - 3, cy + 2, cx + 3, cy + 4}, ink);
            break;
    }
}

// Buttons are laid out from the right. With caption.right at 200: close spans 182–198, maximize
// 164–180 and minimize 148–164, and the title stops at 146. Without a maximize or minimize box,
// the title stops at 180.
void PaintCaption(HWND hwnd, HDC dc, RECT caption, DWORD style, bool active)
{
    // The caption keeps to the static colours so it reads under any game palette.
    FillSolid(dc, caption, active ? PALETTEINDEX(4) : PALETTEINDEX(8));
    RECT text = caption;
    text.left += 4;
    if (style & WS_SYSMENU) {
        int top = caption.top + 2, bottom = caption.bottom - 3;
        int right = caption.right - 2;
        text.right = right - kCaptionButton - 2;
        CaptionButton(dc, RECT{right - kCaptionButton, top, right, bottom}, HTCLOSE);
        right -= kCaptionButton + 2;
        if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
            CaptionButton(dc, RECT{right - kCaptionButton, top, right, bottom}, HTMAXBUTTON);
            right -= kCaptionButton;
            CaptionButton(dc, RECT{right - kCaptionButton, top, right, bottom}, HTMINBUTTON);
            text.right = right - kCaptionButton - 2;
        }
    }
    // Titles longer than 255 characters are cut. An empty title returns after the buttons are
    // already drawn.
    char title[256];
    int n = GetWindowText(hwnd, title, sizeof title);
    if (n <= 0) return;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, active ? RGB(255, 255, 255) : RGB(0, 0, 0));
    DrawText(dc, title, n, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

// Each item is drawn in the rectangle the menu bar layout gives it. Grayed or disabled items use
// the gray text colour.
void PaintMenuBar(HWND hwnd, HDC dc, RECT bar)
{
    FillSolid(dc, bar, SysColour(COLOR_MENU));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (auto& item : plat::user::MenuBarItems(hwnd)) {
        RECT r = item.rect;
        SetTextColor(dc,
                     SysColour((item.state & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        DrawText(dc, item.text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
}

// Equal window and client rectangles mean there is no non-client area. Otherwise the layers go
// outward-in: frame rings, the caption just inside the frame, the menu bar below the caption, and
// the scroll bars last.
void PaintFrame(HWND hwnd, bool active)
{
    RECT wr, cr;
    if (!plat::user::WindowScreenRect(hwnd, &wr) || !plat::user::ClientScreenRect(hwnd, &cr)) return;
    if (EqualRect(&wr, &cr)) return;  // all client: nothing of ours to draw
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    DWORD exStyle = DWORD(GetWindowLong(hwnd, GWL_EXSTYLE));
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    int f = FrameWidth(style, exStyle);
    if (f > 0) {
        // A black line outside, the face colour in the rest of the frame.
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        // Ring 0 is black and rings 1 to f-1 take the border colour. With f = 4, three rings are
        // face-coloured.
        RECT all{0, 0, w, h};
        FrameRect(dc, &all, black);
        DeleteObject(black);
        HBRUSH face = CreateSolidBrush(SysColour(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
        for (int i = 1; i < f; ++i) {
            RECT ring{i, i, w - i, h - i};
            FrameRect(dc, &ring, face);
        }
        DeleteObject(face);
    }
    int top = f;
    // WS_CAPTION is two style bits, and both must be set; WS_BORDER alone draws no caption.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        PaintCaption(hwnd, dc, RECT{f, f, w - f, f + plat::user::kCaption}, style, active);
        top += plat::user::kCaption;
    }
    // Child windows never get a menu bar drawn, even when GetMenu answers.
    if (GetMenu(hwnd) && !(style & WS_CHILD)) {
        PaintMenuBar(hwnd, dc, RECT{f, top, w - f, top + plat::user::kMenuBar});
    }
    PaintWindowBars(hwnd, dc);
    ReleaseDC(hwnd, dc);
}

// Only the rectangles of the exposed region are filled, on the screen DC, with the background
// colour.
void ExposeDesktop(const plat::user::Region& area)
{
    HDC dc = GetDC(nullptr);
    if (!dc) return;
    HBRUSH b = CreateSolidBrush(SysColour(COLOR_BACKGROUND));
    for (const RECT& r : area.Rects()) FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(nullptr, dc);
}

// Adapts TrackWindowBar to the link's trackScrollBar slot.
void TrackBar(HWND hwnd, int hit, POINT screen)
{
    TrackWindowBar(hwnd, hit, screen);
}

// A class is registered only when FindClass does not already know it, so a second run leaves
// existing classes alone. The link callbacks are then assigned, which replaces any set before.
void Init()
{
    using plat::user::FindClass;
    using plat::user::RegisterBuiltinClass;
    struct Builtin {
        const char* name;
        UINT style;
        WNDPROC proc;
        int extra;
    };
    static const Builtin classes[] = {
        {"Button", CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, ButtonProc, 16},
        {"Static", CS_DBLCLKS | CS_PARENTDC, StaticProc, 8},
        {"Edit", CS_DBLCLKS | CS_PARENTDC, EditProc, 8},
        {"ListBox", CS_DBLCLKS | CS_PARENTDC, ListBoxProc, 8},
        {"ScrollBar", CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, ScrollBarProc, 8},
        {"#32770", CS_DBLCLKS | CS_SAVEBITS, DefDlgProc, DLGWINDOWEXTRA},
    };
    for (const Builtin& c : classes)
        if (!FindClass(c.name)) RegisterBuiltinClass(c.name, c.style, c.proc, c.extra, nullptr);
    auto& link = plat::user::Gdi();
    link.paintFrame = PaintFrame;
    link.exposeDesktop = ExposeDesktop;
    link.trackScrollBar = TrackBar;
    link.takeKey = ModelessKey;
    link.focusMoved = FocusMoved;
}

// The comma expression lets a namespace-scope constant register the init and reset hooks during
// static initialisation. ResetControls runs on each reset.
const bool frameRegistered = (RegisterInitHook(Init), RegisterResetHook(ResetControls), true);

}  // namespace

}  // namespace plat::dialogs
