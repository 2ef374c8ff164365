// jurvel: the grid control. A grid holds no cell contents of its own: while
// it paints it asks its parent for every visible cell, one text line at a
// time, through the cell request and notification JN_CELLTEXT.
#include "jurvel.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxDividers = 63;
constexpr int kMaxRows = 32767;  // a row must fit the signed low word of JM_GETSEL
constexpr int kMaxLines = 3;
constexpr int kMaxLineHeight = 480;
constexpr int kTextIndent = 3;  // less when that lets a text fit its column
constexpr int kDibIndent = 2;
constexpr int kLinePadding = 2;  // added to the font's cell height
constexpr int kMaxDibSide = 1024;
// Posted to itself, past the grid's own messages: an editor's notice found
// the focus gone from the grid.
constexpr UINT kFocusLeft = WM_USER + 0x200;
// Sent to itself by an editor's window: Escape ends the editing.
constexpr UINT kEndEditing = WM_USER + 0x201;

struct Colours {
    COLORREF text = RGB(0, 0, 0);
    COLORREF back = RGB(255, 255, 255);
    COLORREF checkText = RGB(0, 0, 0);
    COLORREF checkBack = RGB(192, 192, 192);
    COLORREF line = RGB(128, 128, 128);
    COLORREF selText = RGB(255, 255, 255);
    COLORREF selBack = RGB(0, 0, 128);
};

struct Grid {
    int rows = 0;
    int lines = 1;
    int lineHeight = 0;  // 0 until set: the font's own
    std::vector<int> dividers;
    int selRow = -1;
    int selColumn = 0;
    int top = 0;                            // first row shown
    std::set<std::pair<int, int>> checked;  // (row, column)
    JURVELCELL current{0, -1, 0, 0, 0, 0, 0};
    JURVELTOGGLE toggled{0, -1};
    JURVELCELLREQ request{};
    Colours colours;
    bool rowLines = false;
    bool columnLines = false;
    bool rowSelect = false;
    bool cellKeys = false;  // Left or Right chose the current cell: the focus frames it
    bool focusInside = false;  // the grid or one of its editors has the keyboard
    int wheel = 0;             // a turn of the wheel short of a notch
    HFONT font = nullptr;
    int busy = 0;  // messages of ours under way that may send to the parent
    bool dead = false;
};

Grid* GridOf(HWND hwnd)
{
    return reinterpret_cast<Grid*>(GetWindowLongPtr(hwnd, 0));
}

// The parent may destroy the grid inside any notification; the record then
// outlives the window until the outermost handler is done with it.
class Hold {
   public:
    explicit Hold(Grid& g) : g_(g) { ++g_.busy; }
    ~Hold()
    {
        if (--g_.busy == 0 && g_.dead) delete &g_;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Grid& g_;
};

// False when the grid did not survive the notification.
bool Notify(HWND hwnd, Grid& g, int code)
{
    SendMessage(GetParent(hwnd), WM_COMMAND, MAKELONG(GetDlgCtrlID(hwnd), code), (LPARAM)hwnd);
    return !g.dead;
}

// ---- Geometry --------------------------------------------------------------------

int FontLineHeight(HWND hwnd, const Grid& g)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = g.font ? SelectObject(dc, g.font) : nullptr;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return int(tm.tmHeight) + kLinePadding;
}

int LineHeight(HWND hwnd, const Grid& g)
{
    return g.lineHeight ? g.lineHeight : FontLineHeight(hwnd, g);
}

int RowHeight(HWND hwnd, const Grid& g)
{
    return g.lines * LineHeight(hwnd, g);
}

RECT Client(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

// Rows wholly inside the client area, at least one. They are the rows
// shown: a row that would be cut by the bottom edge is left out, as a
// desktop list of whole rows leaves it, until the rows scroll up to it.
int PageRows(HWND hwnd, const Grid& g)
{
    return std::max(1, int(Client(hwnd).bottom) / RowHeight(hwnd, g));
}

// Whether the row is among those shown.
bool RowShown(HWND hwnd, const Grid& g, int row)
{
    return row >= g.top && row < g.rows && row < g.top + PageRows(hwnd, g);
}

int MaxTop(HWND hwnd, const Grid& g)
{
    return std::max(0, g.rows - PageRows(hwnd, g));
}

int ColumnCount(const Grid& g)
{
    return int(g.dividers.size()) + 1;
}

// Left and right (exclusive) edges of a column (from 1). A divider's rule
// is drawn on the divider's own pixel, the first of the column after it.
std::pair<int, int> ColumnSpan(HWND hwnd, const Grid& g, int column)
{
    int left = column == 1 ? 0 : g.dividers[size_t(column - 2)];
    int right = column <= int(g.dividers.size()) ? g.dividers[size_t(column - 1)] : int(Client(hwnd).right);
    return {left, std::max(left, right)};
}

int RowTop(HWND hwnd, const Grid& g, int row)
{
    return (row - g.top) * RowHeight(hwnd, g);
}

RECT LineRect(HWND hwnd, const Grid& g, int column, int row, int line)
{
    auto [left, right] = ColumnSpan(hwnd, g, column);
    int lh = LineHeight(hwnd, g);
    int top = RowTop(hwnd, g, row) + line * lh;
    return RECT{left, top, right, top + lh};
}

JURVELCELL CellAt(HWND hwnd, const Grid& g, int column, int row, int line)
{
    RECT r = LineRect(hwnd, g, column, row, line);
    return JURVELCELL{column, row, line, r.left, r.top, r.right, r.bottom};
}

bool HitCell(HWND hwnd, const Grid& g, POINT p, JURVELCELL& cell)
{
    // A press under the capture can come from outside the client area (the
    // scroll bar's own press holds it): it hits no cell.
    if (p.y < 0 || p.x < 0 || p.x >= Client(hwnd).right) return false;
    int row = g.top + p.y / RowHeight(hwnd, g);
    if (!RowShown(hwnd, g, row)) return false;
    int column = 1;
    while (column < ColumnCount(g) && p.x >= g.dividers[size_t(column - 1)]) ++column;
    int line = std::min(g.lines - 1, (p.y % RowHeight(hwnd, g)) / LineHeight(hwnd, g));
    cell = CellAt(hwnd, g, column, row, line);
    return true;
}

void InvalidateRow(HWND hwnd, const Grid& g, int row)
{
    if (row < g.top || row >= g.rows) return;
    RECT r = Client(hwnd);
    r.top = RowTop(hwnd, g, row);
    r.bottom = r.top + RowHeight(hwnd, g);
    InvalidateRect(hwnd, &r, FALSE);
}

// ---- Scrolling -------------------------------------------------------------------

void UpdateScrollBar(HWND hwnd, Grid& g)
{
    g.top = std::clamp(g.top, 0, MaxTop(hwnd, g));
    ShowScrollBar(hwnd, SB_VERT, g.rows > PageRows(hwnd, g));
    SCROLLINFO si{UINT(sizeof si), SIF_ALL, 0, std::max(0, g.rows - 1), UINT(PageRows(hwnd, g)), g.top, 0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

bool ScrollTo(HWND hwnd, Grid& g, int top)
{
    top = std::clamp(top, 0, MaxTop(hwnd, g));
    if (top == g.top) return true;
    if (!Notify(hwnd, g, JN_SCROLLED)) return false;
    g.top = std::clamp(top, 0, MaxTop(hwnd, g));
    SetScrollPos(hwnd, SB_VERT, g.top, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

bool ScrollIntoView(HWND hwnd, Grid& g, int row)
{
    if (row < 0 || row >= g.rows) return true;
    if (row < g.top) return ScrollTo(hwnd, g, row);
    int page = PageRows(hwnd, g);
    if (row >= g.top + page) return ScrollTo(hwnd, g, row - page + 1);
    return true;
}

void OnVScroll(HWND hwnd, Grid& g, int code, int thumb)
{
    int page = PageRows(hwnd, g);
    int top = g.top;
    switch (code) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= page;
            break;
        case SB_PAGEDOWN:
            top += page;
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = g.rows;
            break;
        // The bar has already let go of its track position when it reports
        // the final one, so both come from the message (rows fit 16 bits).
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            top = thumb;
            break;
        default:
            return;
    }
    ScrollTo(hwnd, g, top);
}

// The wheel scrolls the rows as a list's: three a notch (no more than a
// page shows), away from the user up.
void OnWheel(HWND hwnd, Grid& g, WPARAM w)
{
    g.wheel += short(HIWORD(w));
    const int notches = g.wheel / WHEEL_DELTA;
    g.wheel -= notches * WHEEL_DELTA;
    if (notches) ScrollTo(hwnd, g, g.top - notches * std::min(3, PageRows(hwnd, g)));
}

// ---- Painting --------------------------------------------------------------------

struct CellLook {
    COLORREF text;
    COLORREF back;
};

CellLook LookOf(const Grid& g, int column, int row)
{
    bool selected = row == g.selRow && (g.rowSelect || g.selColumn == 0 || g.selColumn == column);
    if (selected) return {g.colours.selText, g.colours.selBack};
    if (g.checked.count({row, column})) return {g.colours.checkText, g.colours.checkBack};
    return {g.colours.text, g.colours.back};
}

void Fill(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A packed 8-bit DIB whose header, colour table and rows all lie inside
// its block; anything else is not drawn.
struct DibView {
    const BITMAPINFO* info = nullptr;
    const BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    UINT usage = DIB_RGB_COLORS;
};

bool ViewDib(const void* block, size_t size, DibView& v)
{
    if (size < sizeof(BITMAPINFOHEADER)) return false;
    const auto* h = static_cast<const BITMAPINFOHEADER*>(block);
    if (h->biSize < sizeof(BITMAPINFOHEADER) || h->biSize > size || h->biBitCount != 8 || h->biPlanes != 1 ||
        LOWORD(h->biCompression) != BI_RGB || h->biClrUsed > 256)
        return false;
    int width = int(h->biWidth);
    int height = h->biHeight < 0 ? -int(h->biHeight) : int(h->biHeight);
    if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide) return false;
    size_t colours = h->biClrUsed ? h->biClrUsed : 256;
    size_t stride = (size_t(width) + 3) & ~size_t(3);
    size_t bitsAt = h->biSize + colours * sizeof(RGBQUAD);
    if (bitsAt + stride * size_t(height) > size) return false;
    v.info = static_cast<const BITMAPINFO*>(block);
    v.bits = static_cast<const BYTE*>(block) + bitsAt;
    v.width = width;
    v.height = height;
    // A table holding the indices 0, 1, 2... as words names palette entries.
    const auto* words = reinterpret_cast<const WORD*>(static_cast<const BYTE*>(block) + h->biSize);
    bool indices = true;
    for (size_t i = 0; i < colours && indices; ++i) indices = words[i] == i;
    v.usage = indices ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    return true;
}

// Draws the request's DIB at the line's left, clipped to the cell (a picture
// taller than its line runs on over the row's later lines). Returns the
// width taken.
int DrawDib(HDC dc, HGLOBAL handle, const RECT& line, const RECT& cell)
{
    if (!handle) return 0;
    void* block = GlobalLock(handle);
    if (!block) return 0;
    DibView v;
    int taken = 0;
    if (ViewDib(block, GlobalSize(handle), v)) {
        int lh = int(line.bottom - line.top);
        int y = int(line.top) + std::max(0, (lh - v.height) / 2);
        SaveDC(dc);
        IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
        SetDIBitsToDevice(dc, int(line.left) + kDibIndent, y, DWORD(v.width), DWORD(v.height), 0, 0, 0,
                          UINT(v.height), v.bits, v.info, v.usage);
        RestoreDC(dc, -1);
        taken = kDibIndent + v.width;
    }
    GlobalUnlock(handle);
    return taken;
}

// Asks for and draws every line of one cell; false when the grid died.
bool PaintCell(HWND hwnd, Grid& g, HDC dc, int column, int row, const RECT& cell)
{
    CellLook look = LookOf(g, column, row);
    Fill(dc, cell, look.back);
    int lh = LineHeight(hwnd, g);
    for (int line = 0; line < g.lines; ++line) {
        g.request = JURVELCELLREQ{};
        g.request.column = column;
        g.request.row = row;
        g.request.line = line;
        if (!Notify(hwnd, g, JN_CELLTEXT)) return false;
        g.request.text[sizeof g.request.text - 1] = '\0';
        RECT r{cell.left, cell.top + line * lh, cell.right, cell.top + (line + 1) * lh};
        r.left += DrawDib(dc, g.request.hDib, r, cell);
        SIZE extent{};
        GetTextExtentPoint(dc, g.request.text, int(std::strlen(g.request.text)), &extent);
        int slack = int(r.right - r.left) - int(extent.cx);
        r.left += slack < 0 ? kTextIndent : std::min(slack, kTextIndent);
        SetTextColor(dc, look.text);
        DrawText(dc, g.request.text, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return true;
}

void DrawRules(HWND hwnd, const Grid& g, HDC dc, int bottom)
{
    if (!g.rowLines && !g.columnLines) return;
    RECT client = Client(hwnd);
    HPEN pen = CreatePen(PS_SOLID, 1, g.colours.line);
    HGDIOBJ old = SelectObject(dc, pen);
    if (g.rowLines)
        for (int y = RowHeight(hwnd, g) - 1; y < bottom; y += RowHeight(hwnd, g)) {
            MoveToEx(dc, 0, y, nullptr);
            LineTo(dc, client.right, y);
        }
    if (g.columnLines)
        for (int x : g.dividers) {
            MoveToEx(dc, x, 0, nullptr);
            LineTo(dc, x, client.bottom);
        }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A dotted frame on a focused grid, as a desktop list shows its focus:
// around the selection (the row, or the selected cell) in its text
// colour, or inside the grid's edge in the text colour when no row is
// selected or the selection is scrolled away.
void DrawFocus(HWND hwnd, const Grid& g, HDC dc)
{
    RECT client = Client(hwnd);
    RECT frame = client;
    COLORREF colour = g.colours.text;
    const int rh = RowHeight(hwnd, g);
    if (g.cellKeys && g.current.row == g.selRow && RowShown(hwnd, g, g.selRow)) {
        frame = LineRect(hwnd, g, g.current.column, g.current.row, g.current.line);
        colour = g.colours.selText;
    } else if (RowShown(hwnd, g, g.selRow)) {
        frame.top = RowTop(hwnd, g, g.selRow);
        frame.bottom = frame.top + rh - (g.rowLines ? 1 : 0);
        if (!g.rowSelect && g.selColumn > 0) {
            auto [left, right] = ColumnSpan(hwnd, g, g.selColumn);
            frame.left = left;
            frame.right = right;
        }
        colour = g.colours.selText;
    }
    // Two dotted rings, the inner one's dots between the outer one's, so
    // the frame reads on the selection's colour and on a busy picture.
    for (int ring = 1; ring <= 2; ++ring) {
        InflateRect(&frame, -1, -1);
        if (frame.right <= frame.left || frame.bottom <= frame.top) return;
        for (int x = frame.left + ring % 2; x < frame.right; x += 2) {
            SetPixel(dc, x, frame.top, colour);
            SetPixel(dc, x, frame.bottom - 1, colour);
        }
        for (int y = frame.top + ring % 2; y < frame.bottom; y += 2) {
            SetPixel(dc, frame.left, y, colour);
            SetPixel(dc, frame.right - 1, y, colour);
        }
    }
}

// Every paint is whole: the parent's data may have changed anywhere, and a
// WM_PAINT it sends itself must show all of it.
void OnPaint(HWND hwnd, Grid& g)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    // The parent realises its palette in our DC, so colours and pictures
    // come out in the game's colours.
    SendMessage(GetParent(hwnd), WM_CTLCOLORLISTBOX, (WPARAM)dc, (LPARAM)hwnd);
    HGDIOBJ oldFont = nullptr;
    bool alive = !g.dead;
    if (alive) {
        if (g.font) oldFont = SelectObject(dc, g.font);
        SetBkMode(dc, TRANSPARENT);
        RECT client = Client(hwnd);
        Fill(dc, client, g.colours.back);
        int rh = RowHeight(hwnd, g);
        int y = 0;
        for (int row = g.top; alive && RowShown(hwnd, g, row); ++row, y += rh)
            for (int column = 1; alive && column <= ColumnCount(g); ++column) {
                auto [left, right] = ColumnSpan(hwnd, g, column);
                alive = PaintCell(hwnd, g, dc, column, row, RECT{left, y, right, y + rh});
            }
        if (alive) DrawRules(hwnd, g, dc, y);
        if (alive && GetFocus() == hwnd) DrawFocus(hwnd, g, dc);
        if (alive && oldFont) SelectObject(dc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

// ---- Input -----------------------------------------------------------------------

// The cell becomes current and its row selected, the cell alone or (with
// selColumn 0) the whole row; the parent is told with `code`.
bool MakeCurrent(HWND hwnd, Grid& g, const JURVELCELL& cell, int code, int selColumn)
{
    g.cellKeys = false;
    InvalidateRow(hwnd, g, g.selRow);
    g.current = cell;
    g.selRow = cell.row;
    g.selColumn = selColumn;
    InvalidateRow(hwnd, g, g.selRow);
    return Notify(hwnd, g, code);
}

void OnClick(HWND hwnd, Grid& g, LPARAM l, int code)
{
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (g.dead) return;
    JURVELCELL cell;
    if (HitCell(hwnd, g, POINT{short(LOWORD(l)), short(HIWORD(l))}, cell))
        MakeCurrent(hwnd, g, cell, code, cell.column);
}

void Toggle(HWND hwnd, Grid& g, int column, int row)
{
    g.toggled = JURVELTOGGLE{column, row};
    Notify(hwnd, g, JN_TOGGLED);
}

void OnRightClick(HWND hwnd, Grid& g, LPARAM l)
{
    JURVELCELL cell;
    if (HitCell(hwnd, g, POINT{short(LOWORD(l)), short(HIWORD(l))}, cell))
        Toggle(hwnd, g, cell.column, cell.row);
}

// Left and Right go from cell to cell of the selected row, line by line
// (a row of two lines holds its columns twice); the selection stays as it
// is, but a selected cell follows. Nothing is told: F2 or F4 then acts on
// the cell as a double click on it does (its click, then the double click),
// so the parent opens its editor there, or whatever a double click opens.
void MoveCurrentCell(HWND hwnd, Grid& g, int step)
{
    if (g.selRow < 0 || g.selRow >= g.rows) return;
    const int columns = ColumnCount(g);
    const bool here = g.current.row == g.selRow;
    int at = here ? g.current.line * columns + std::clamp(g.current.column, 1, columns) - 1 : 0;
    at = std::clamp(at + step, 0, columns * g.lines - 1);
    const int column = at % columns + 1, line = at / columns;
    g.current = CellAt(hwnd, g, column, g.selRow, line);
    if (g.selColumn > 0) g.selColumn = column;
    g.cellKeys = true;
    InvalidateRow(hwnd, g, g.selRow);
}

void OnKey(HWND hwnd, Grid& g, WPARAM key)
{
    if (key == VK_SPACE) {
        if (g.current.row >= 0 && g.current.row < g.rows) Toggle(hwnd, g, g.current.column, g.current.row);
        return;
    }
    if (key == VK_LEFT || key == VK_RIGHT) {
        MoveCurrentCell(hwnd, g, key == VK_RIGHT ? 1 : -1);
        return;
    }
    if (key == VK_F2 || key == VK_F4) {
        if (g.current.row >= 0 && g.current.row == g.selRow && g.current.row < g.rows) {
            g.current = CellAt(hwnd, g, g.current.column, g.current.row, g.current.line);
            if (Notify(hwnd, g, JN_CLICK)) Notify(hwnd, g, JN_DBLCLK);
        }
        return;
    }
    if (g.rows == 0) return;
    int page = PageRows(hwnd, g);
    int row = g.selRow;
    switch (key) {
        case VK_UP:
            --row;
            break;
        case VK_DOWN:
            ++row;
            break;
        case VK_PRIOR:
            row -= page;
            break;
        case VK_NEXT:
            row += page;
            break;
        case VK_HOME:
            row = 0;
            break;
        case VK_END:
            row = g.rows - 1;
            break;
        default:
            return;
    }
    row = std::clamp(row, 0, g.rows - 1);
    if (row == g.selRow) return;
    if (!ScrollIntoView(hwnd, g, row)) return;
    // The keys move the selection as it stands: a whole row selected (by
    // the parent, with column 0) stays a whole row, so the row the keys
    // reach shows as selected and not only its first cell.
    const bool wholeRow = g.selRow >= 0 && g.selColumn == 0;
    int column = g.selColumn > 0 ? std::min(g.selColumn, ColumnCount(g)) : 1;
    MakeCurrent(hwnd, g, CellAt(hwnd, g, column, row, 0), JN_CLICK, wholeRow ? 0 : column);
}

// Escape in an in-place editor ends the editing, as in a desktop grid, and
// not the dialog: the grid takes the keyboard back and tells its parent to
// end its editors (JN_KILLFOCUS); the next Escape is the dialog's again. An
// editor that uses Escape itself (a combo box closing its dropped list)
// keeps it. The grid hooks its own in-place editors, the windows made its
// children, for their dialog code and Escape, and nothing inside them: a
// control made of parts (a combo box's field, a spin's field) answers for
// them, so the field asks the editor for its code and hands it Escape.
constexpr char kEditorKeys[] = "JurvelEditorKeys";

struct EditorKeys {
    WNDPROC proc;
    HWND grid;
};

bool WantsEscape(WNDPROC proc, HWND hwnd)
{
    MSG escape{hwnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    return CallWindowProc(proc, hwnd, WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&escape)) &
           (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
}

LRESULT CALLBACK EditorKeysProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    auto* keys = static_cast<EditorKeys*>(GetProp(hwnd, kEditorKeys));
    if (!keys) return DefWindowProc(hwnd, msg, w, l);
    const WNDPROC proc = keys->proc;
    if (msg == WM_NCDESTROY) {
        RemoveProp(hwnd, kEditorKeys);
        SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        delete keys;
    } else if (msg == WM_GETDLGCODE) {
        const auto* m = reinterpret_cast<const MSG*>(l);
        const LRESULT code = CallWindowProc(proc, hwnd, msg, w, l);
        return m && m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE ? code | DLGC_WANTMESSAGE : code;
    } else if (msg == WM_KEYDOWN && w == VK_ESCAPE && !WantsEscape(proc, hwnd)) {
        // The parent destroys this window in the message: nothing of it is
        // touched afterwards.
        SendMessage(keys->grid, kEndEditing, 0, 0);
        return 0;
    }
    return CallWindowProc(proc, hwnd, msg, w, l);
}

void WatchEditorKeys(HWND grid, HWND window)
{
    if (GetProp(window, kEditorKeys)) return;
    auto* keys = new EditorKeys{reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWL_WNDPROC)), grid};
    SetProp(window, kEditorKeys, keys);
    SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(EditorKeysProc));
}

void OnEndEditing(HWND hwnd, Grid& g)
{
    SetFocus(hwnd);
    if (!g.dead) Notify(hwnd, g, JN_KILLFOCUS);
}

// An in-place editor (a child the application puts over a cell) takes the
// keyboard when it is made, so its keys work at once, and gives it back to
// the grid when it goes, so the keys do not fall into nothing.
void OnChildNotice(HWND hwnd, WPARAM w, LPARAM l)
{
    HWND child = reinterpret_cast<HWND>(l);
    HWND focus = GetFocus();
    if (LOWORD(w) == WM_CREATE && GetParent(child) == hwnd) {
        WatchEditorKeys(hwnd, child);
        SetFocus(child);
    } else if (LOWORD(w) == WM_DESTROY && focus && (focus == child || IsChild(child, focus))) {
        SetFocus(hwnd);
    }
}

bool Within(HWND hwnd, HWND window)
{
    return window && (window == hwnd || IsChild(hwnd, window));
}

void OnKillFocus(HWND hwnd, Grid& g, HWND next)
{
    // The in-place editors are our children: focus going to them is not lost.
    if (Within(hwnd, next)) return;
    g.focusInside = false;
    Notify(hwnd, g, JN_KILLFOCUS);
}

// The grid never hears an editor lose the focus, only the notices it sends
// on (its kill-focus among them); one that finds the focus gone from the
// grid and its editors means Tab or a click took it from an editor, which is
// the grid's loss as much as its own. The parent is told once the editor's
// message is over, since it ends the editor then.
void OnChildCommand(HWND hwnd, Grid& g, WPARAM w, LPARAM l)
{
    SendMessage(GetParent(hwnd), WM_COMMAND, w, l);
    if (g.dead) return;
    const bool inside = Within(hwnd, GetFocus());
    if (g.focusInside && !inside) PostMessage(hwnd, kFocusLeft, 0, 0);
    g.focusInside = inside;
}

void OnFocusLeft(HWND hwnd, Grid& g)
{
    if (!Within(hwnd, GetFocus())) Notify(hwnd, g, JN_KILLFOCUS);
}

// ---- The grid's own messages ---------------------------------------------------

LRESULT SetRows(HWND hwnd, Grid& g, WPARAM w, LPARAM l)
{
    auto rows = LONG_PTR(w);
    int lines = LOWORD(l);
    if (rows < 0 || rows > kMaxRows || lines < 1 || lines > kMaxLines) return 0;
    g.rows = int(rows);
    g.lines = lines;
    g.selRow = std::min(g.selRow, g.rows - 1);
    if (g.selRow < 0) g.selColumn = 0;
    UpdateScrollBar(hwnd, g);
    InvalidateRect(hwnd, nullptr, FALSE);
    return 1;
}

LRESULT SetSelection(HWND hwnd, Grid& g, WPARAM w)
{
    int row = short(LOWORD(w));
    if (row < -1) return 0;
    InvalidateRow(hwnd, g, g.selRow);
    g.selRow = row;
    g.selColumn = row < 0 ? 0 : HIWORD(w);
    InvalidateRow(hwnd, g, g.selRow);
    ScrollIntoView(hwnd, g, row);
    return 1;
}

LRESULT SetColumns(HWND hwnd, Grid& g, WPARAM w, LPARAM l)
{
    auto count = LONG_PTR(w);
    const int* x = reinterpret_cast<const int*>(l);
    if (count < 0 || count > kMaxDividers || (count > 0 && !x)) return 0;
    g.dividers.assign(x, x + count);
    std::sort(g.dividers.begin(), g.dividers.end());
    InvalidateRect(hwnd, nullptr, FALSE);
    return 1;
}

LRESULT SetCheck(HWND hwnd, Grid& g, WPARAM w, LPARAM l)
{
    int row = short(LOWORD(w));
    int column = HIWORD(w);
    if (row < 0 || column < 1) return 0;
    if (l)
        g.checked.insert({row, column});
    else
        g.checked.erase({row, column});
    InvalidateRow(hwnd, g, row);
    return 1;
}

LRESULT SetLineHeight(HWND hwnd, Grid& g, WPARAM w)
{
    auto height = LONG_PTR(w);
    if (height < 1 || height > kMaxLineHeight) return 0;
    g.lineHeight = int(height);
    UpdateScrollBar(hwnd, g);
    InvalidateRect(hwnd, nullptr, FALSE);
    return 1;
}

const JURVELCELL* CurrentCell(HWND hwnd, Grid& g)
{
    // The rectangle follows the rows as they scroll.
    if (g.current.row >= 0 && g.current.column >= 1 && g.current.column <= ColumnCount(g)) {
        RECT r = LineRect(hwnd, g, g.current.column, g.current.row, std::min(g.current.line, g.lines - 1));
        g.current.left = r.left;
        g.current.top = r.top;
        g.current.right = r.right;
        g.current.bottom = r.bottom;
    }
    return &g.current;
}

COLORREF* ColourSlot(Grid& g, UINT msg)
{
    switch (msg) {
        case JM_SETTEXTCOLOR:
            return &g.colours.text;
        case JM_SETBKCOLOR:
            return &g.colours.back;
        case JM_SETCHECKTEXTCOLOR:
            return &g.colours.checkText;
        case JM_SETCHECKBKCOLOR:
            return &g.colours.checkBack;
        case JM_SETLINECOLOR:
            return &g.colours.line;
        case JM_SETSELTEXTCOLOR:
            return &g.colours.selText;
        case JM_SETSELBKCOLOR:
            return &g.colours.selBack;
        default:
            return nullptr;
    }
}

bool* SwitchSlot(Grid& g, UINT msg)
{
    switch (msg) {
        case JM_ROWLINES:
            return &g.rowLines;
        case JM_COLUMNLINES:
            return &g.columnLines;
        case JM_ROWSELECT:
            return &g.rowSelect;
        default:
            return nullptr;
    }
}

LRESULT GridMessage(HWND hwnd, Grid& g, UINT msg, WPARAM w, LPARAM l)
{
    if (COLORREF* slot = ColourSlot(g, msg)) {
        *slot = COLORREF(w);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 1;
    }
    if (bool* slot = SwitchSlot(g, msg)) {
        *slot = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 1;
    }
    switch (msg) {
        case JM_SETROWS:
            return SetRows(hwnd, g, w, l);
        case JM_SETSEL:
            return SetSelection(hwnd, g, w);
        case JM_GETSEL:
            return LRESULT(DWORD(MAKELONG(g.selRow, g.selColumn)));
        case JM_SETCOLUMNS:
            return SetColumns(hwnd, g, w, l);
        case JM_GETCELLREQ:
            return reinterpret_cast<LRESULT>(&g.request);
        case JM_SETCHECK:
            return SetCheck(hwnd, g, w, l);
        case JM_GETCHECK:
            return g.checked.count({short(LOWORD(w)), HIWORD(w)}) ? 1 : 0;
        case JM_GETCURCELL:
            return reinterpret_cast<LRESULT>(CurrentCell(hwnd, g));
        case JM_GETTOGGLED:
            return reinterpret_cast<LRESULT>(&g.toggled);
        case JM_GETLINEHEIGHT:
            return FontLineHeight(hwnd, g);
        case JM_SETLINEHEIGHT:
            return SetLineHeight(hwnd, g, w);
        case JM_REDRAWROW:
            InvalidateRow(hwnd, g, short(LOWORD(w)));
            return 1;
        default:
            return 0;
    }
}

LRESULT CALLBACK GridProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NCCREATE) {
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(new Grid));
        // In-place editors live inside the grid and must not be painted over.
        SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
        return DefWindowProc(hwnd, msg, w, l);
    }
    Grid* g = GridOf(hwnd);
    if (!g) return DefWindowProc(hwnd, msg, w, l);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtr(hwnd, 0, 0);
        if (g->busy)
            g->dead = true;
        else
            delete g;
        return DefWindowProc(hwnd, msg, w, l);
    }
    Hold hold(*g);
    if (msg >= WM_USER && msg <= JM_ROWSELECT) return GridMessage(hwnd, *g, msg, w, l);
    switch (msg) {
        case WM_PAINT:
            OnPaint(hwnd, *g);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            UpdateScrollBar(hwnd, *g);
            return 0;
        case WM_VSCROLL:
            OnVScroll(hwnd, *g, LOWORD(w), short(HIWORD(w)));
            return 0;
        case WM_MOUSEWHEEL:
            OnWheel(hwnd, *g, w);
            return 0;
        case WM_LBUTTONDOWN:
            OnClick(hwnd, *g, l, JN_CLICK);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnClick(hwnd, *g, l, JN_DBLCLK);
            return 0;
        case WM_RBUTTONDOWN:
            OnRightClick(hwnd, *g, l);
            return 0;
        case WM_KEYDOWN:
            OnKey(hwnd, *g, w);
            return 0;
        case WM_SETFOCUS:
            g->focusInside = true;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            OnKillFocus(hwnd, *g, (HWND)w);
            return 0;
        case WM_PARENTNOTIFY:
            OnChildNotice(hwnd, w, l);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFONT:
            g->font = (HFONT)w;
            UpdateScrollBar(hwnd, *g);
            if (LOWORD(l)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return (LRESULT)g->font;
        case WM_COMMAND:
            OnChildCommand(hwnd, *g, w, l);
            return 0;
        case kFocusLeft:
            OnFocusLeft(hwnd, *g);
            return 0;
        case kEndEditing:
            OnEndEditing(hwnd, *g);
            return 0;
        // The in-place editors are our children; their parent is the dialog's,
        // which also answers their colour messages (realising its palette in
        // their DCs, as it does in ours).
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return SendMessage(GetParent(hwnd), msg, w, l);
        default:
            return DefWindowProc(hwnd, msg, w, l);
    }
}

}  // namespace

extern "C" BOOL JurvelEntry(HINSTANCE inst, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_DETACH) {
        UnregisterClass(JURVEL_CLASS, inst);
        return TRUE;
    }
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = GridProc;
    wc.cbWndExtra = sizeof(Grid*);
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = JURVEL_CLASS;
    return RegisterClass(&wc) ? TRUE : FALSE;
}
