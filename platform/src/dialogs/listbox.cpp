// The "ListBox" class, single selection: items with text and data, the
// current selection and the top index. The top index is also kept as the
// window's own SB_VERT position after every change, so GetScrollPos is right
// even when a superclass takes over the frame and draws its own bar.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "dialogs/dialogs_internal.h"

namespace plat::dialogs {

namespace {

// Implements a single-selection list box as a window procedure. Each window's items, selection,
// top row, row height and focus and mouse-tracking flags live in a ListState that is looked up by
// window handle in a shared table. ListBoxProc sends LB_* requests to Insert, Find and Select, and
// sends keyboard, wheel, scroll and mouse input to ListKey, TypeAhead, Scroll, SetTop and the
// capture-tracking cases. Changes to the items, the row height or the top row end in SyncScroll,
// which copies the item range, the visible row count and the top row into the window's own
// vertical scroll state. The state is reset on WM_NCCREATE and erased on WM_NCDESTROY, and
// painting reads the same state.
struct Item {
    std::string text;
    // For owner-draw lists without LBS_HASSTRINGS, Insert stores the caller's string pointer value
    // here instead of copying text, and LB_SETITEMDATA overwrites it.
    ULONG_PTR data = 0;
};

// sel is -1 when nothing is selected, and top is the first row drawn. tracking is set from a
// button press until release or loss of capture. doubleClick records that the press was a double
// click, so the release sends LBN_DBLCLK instead of LBN_SELCHANGE.
struct ListState {
    std::vector<Item> items;
    int sel = -1;
    int top = 0;
    int itemHeight = 16;
    bool focus = false;
    bool tracking = false;
    bool doubleClick = false;
};

StateMap<ListState>& ListTable()
{
    // The table is created on first use and never deleted; ResetListBoxes only empties it.
    static auto* m = new StateMap<ListState>;
    return *m;
}

ListState& Get(HWND hwnd)
{
    return ListTable().Get(hwnd);
}

DWORD Style(HWND hwnd)
{
    return DWORD(GetWindowLong(hwnd, GWL_STYLE));
}

int Count(const ListState& l)
{
    return int(l.items.size());
}

// Counts whole rows that fit the client height, never fewer than one. For example, a 100-pixel
// client with 16-pixel rows gives 6; a zero height or zero row height still gives 1.
int VisibleRows(HWND hwnd, const ListState& l)
{
    RECT c;
    GetClientRect(hwnd, &c);
    int rows = l.itemHeight > 0 ? int(c.bottom - c.top) / l.itemHeight : 1;
    return rows > 0 ? rows : 1;
}

// Largest top row that still fills the view: 10 items and 6 visible rows give 4, and a list
// shorter than the view gives 0.
int MaxTop(HWND hwnd, const ListState& l)
{
    return std::max(0, Count(l) - VisibleRows(hwnd, l));
}

// With prefix set, a must start with b; otherwise both must be equal in length. Characters are
// folded with tolower on unsigned values, so bytes above 127 are never passed as negative numbers.
// An empty b matches any text as a prefix, but only empty text exactly.
bool SameCaseless(const std::string& a, const char* b, bool prefix)
{
    size_t n = std::strlen(b);
    if (prefix ? a.size() < n : a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// Returns the first differing folded character difference, or the length difference when one is a
// prefix of the other. For example, "apple" against "Apple pie" gives 5 - 9 = -4, so the shorter
// sorts first.
int CompareCaseless(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = std::tolower((unsigned char)a[i]), y = std::tolower((unsigned char)b[i]);
        if (x != y) return x - y;
    }
    return int(a.size()) - int(b.size());
}

// Keeps the window's SB_VERT state equal to the list's top index.
void SyncScroll(HWND hwnd)
{
    ListState& l = Get(hwnd);
    // Range 0..count-1 with a page of the visible rows makes the bar's largest position equal to
    // MaxTop. For example, 10 items and 6 rows give max 9 - (6 - 1) = 4.
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, Count(l) - 1),
                  UINT(VisibleRows(hwnd, l)),
                  l.top,
                  0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

constexpr int kWheelLines = 3;  // rows a notch of the wheel scrolls

void SetTop(HWND hwnd, int top)
{
    ListState& l = Get(hwnd);
    // Clamping here keeps top within 0..MaxTop for every caller, including wheel and thumb
    // positions far out of range.
    top = std::clamp(top, 0, MaxTop(hwnd, l));
    if (top != l.top) {
        l.top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    // Runs even when top is unchanged, because a resize or a new row height can change the page
    // size without moving the top row.
    SyncScroll(hwnd);
}

// Scrolls by the least amount: an item above the view becomes the top row, and one below it
// becomes the last visible row. For example, top 0, 6 rows and index 8 give top 3. Negative
// indexes leave the view alone.
void MakeVisible(HWND hwnd, int index)
{
    ListState& l = Get(hwnd);
    if (index < 0) return;
    int rows = VisibleRows(hwnd, l);
    if (index < l.top)
        SetTop(hwnd, index);
    else if (index >= l.top + rows)
        SetTop(hwnd, index - rows + 1);
}

// Sends no notification; callers that react to user input send LBN_SELCHANGE themselves. Passing
// -1 clears the selection without scrolling.
void Select(HWND hwnd, int index)
{
    ListState& l = Get(hwnd);
    if (index != l.sel) {
        l.sel = index;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    MakeVisible(hwnd, index);
}

void NotifyIf(HWND hwnd, WORD code)
{
    if (Style(hwnd) & LBS_NOTIFY) Notify(hwnd, code);
}

int ItemAt(HWND hwnd, LPARAM lParam)
{
    ListState& l = Get(hwnd);
    // The y value is read as signed, so a captured drag above the window gives a negative y and
    // yields -1 instead of a large row number.
    int y = SHORT(HIWORD(lParam));
    RECT c;
    GetClientRect(hwnd, &c);
    if (y < 0 || y >= c.bottom || l.itemHeight <= 0) return -1;
    // For example, top 2, rows 16 pixels high and y 40 give item 2 + 40/16 = 4. Points past the
    // last item give -1.
    int i = l.top + y / l.itemHeight;
    return i < Count(l) ? i : -1;
}

LRESULT Insert(HWND hwnd, int index, const char* text, bool sorted)
{
    ListState& l = Get(hwnd);
    Item it;
    DWORD style = Style(hwnd);
    // Lists draw text unless they are owner-drawn without LBS_HASSTRINGS; only those lists keep
    // the argument as a raw value.
    bool strings = !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
    if (strings)
        it.text = text ? text : "";
    else
        it.data = ULONG_PTR(text);
    // A sorted insert goes after every item that compares equal, so duplicates keep their order of
    // arrival. Any negative index appends, and an index past the end fails without changing
    // anything.
    if (sorted && strings) {
        index = 0;
        while (index < Count(l) && CompareCaseless(l.items[size_t(index)].text, it.text) <= 0) ++index;
    } else if (index < 0) {
        index = Count(l);
    } else if (index > Count(l)) {
        return LB_ERR;
    }
    l.items.insert(l.items.begin() + index, it);
    // Keeps the selection on the same item when the new one lands at or before it.
    if (l.sel >= index) ++l.sel;
    InvalidateRect(hwnd, nullptr, TRUE);
    SyncScroll(hwnd);
    return index;
}

// Searches every item once, starting just after start and wrapping, so start itself is checked
// last. For example, with 5 items and start 3 the order is 4, 0, 1, 2, 3. A start of -1 or out of
// range begins at item 0.
int Find(const ListState& l, int start, const char* text, bool exact)
{
    int n = Count(l);
    if (!text || n == 0) return LB_ERR;
    int from = (start < -1 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        if (SameCaseless(l.items[size_t(i)].text, text, !exact)) return i;
    }
    return LB_ERR;
}

void PaintList(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(hwnd));
    HBRUSH brush = ControlColour(hwnd, dc, WM_CTLCOLORLISTBOX);
    // Uses Find rather than Get so that a window with no entry is skipped without painting.
    ListState* l = ListTable().Find(hwnd);
    if (IsWindow(hwnd) && l) {
        RECT c;
        GetClientRect(hwnd, &c);
        FillRect(dc, &c, brush);
        COLORREF text = GetTextColor(dc);
        DWORD style = Style(hwnd);
        bool ownerDraw = style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
        // Rows are drawn from top until the items run out or a row starts at or below the client
        // bottom, so a partly visible last row is still drawn.
        for (int i = l->top, y = 0; i < Count(*l) && y < c.bottom; ++i, y += l->itemHeight) {
            RECT r{0, y, c.right, y + l->itemHeight};
            const Item& it = l->items[size_t(i)];
            bool selected = i == l->sel;
            // The focus shows on the caret item: the selection, or the first
            // item of a list with none, so Tab into it can be seen.
            bool caret = l->focus && i == (l->sel >= 0 ? l->sel : 0);
            if (ownerDraw) {
                DRAWITEMSTRUCT dis{ODT_LISTBOX,
                                   UINT(GetDlgCtrlID(hwnd)),
                                   UINT(i),
                                   ODA_DRAWENTIRE,
                                   UINT((selected ? ODS_SELECTED : 0) | (caret ? ODS_FOCUS : 0)),
                                   hwnd,
                                   dc,
                                   r,
                                   it.data};
                if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
                // The parent's WM_DRAWITEM handler can run any code, so the state is looked up
                // again after each row, and painting stops if this window's entry has been erased.
                l = ListTable().Find(hwnd);
                if (!l) break;
                continue;
            }
            if (selected) FillSolid(dc, r, SysColour(COLOR_HIGHLIGHT));
            SetBkMode(dc, TRANSPARENT);
            // Selected rows use the highlight text colour, and other rows use the colour
            // ControlColour left in the DC, or grey when the window is disabled.
            SetTextColor(dc, selected                ? SysColour(COLOR_HIGHLIGHTTEXT)
                             : IsWindowEnabled(hwnd) ? text
                                                     : SysColour(COLOR_GRAYTEXT));
            RECT tr = r;
            tr.left += 2;
            DrawText(dc, it.text.c_str(), int(it.text.size()), &tr,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            if (caret) DrawFocusRect(dc, &r);
        }
    }
    // The original font is put back before EndPaint, on every path that reached BeginPaint.
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// With no selection, Up and Down pick the first item. Page keys move one row less than a
// screenful, so one row stays in view. For example, selection 10 with 6 rows goes to 15 on Page
// Down. Out-of-range results are clamped, and an unchanged selection sends nothing.
void ListKey(HWND hwnd, WPARAM vk)
{
    ListState& l = Get(hwnd);
    int n = Count(l);
    if (n == 0) return;
    int rows = VisibleRows(hwnd, l);
    int at = l.sel < 0 ? 0 : l.sel;
    switch (vk) {
        case VK_UP:
            at = l.sel < 0 ? 0 : at - 1;
            break;
        case VK_DOWN:
            at = l.sel < 0 ? 0 : at + 1;
            break;
        case VK_PRIOR:
            at -= rows - 1;
            break;
        case VK_NEXT:
            at += rows - 1;
            break;
        case VK_HOME:
            at = 0;
            break;
        case VK_END:
            at = n - 1;
            break;
        default:
            return;
    }
    at = std::clamp(at, 0, n - 1);
    if (at == l.sel) return;
    Select(hwnd, at);
    NotifyIf(hwnd, LBN_SELCHANGE);
}

// A typed character selects the next item, after the selection and round
// to the first, whose text starts with it, as a desktop list does.
void TypeAhead(HWND hwnd, WPARAM ch)
{
    DWORD style = Style(hwnd);
    // Control characters and values above 0xFF are ignored, and owner-draw lists without strings
    // have no text to match.
    if (ch < ' ' || ch > 0xFF) return;
    if ((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && !(style & LBS_HASSTRINGS)) return;
    ListState& l = Get(hwnd);
    const char prefix[2] = {char(ch), 0};
    // The search starts after the selection, or at item 0 when there is none. A result equal to
    // the selection means no other item starts with the character.
    int at = Find(l, l.sel, prefix, false);
    if (at == LB_ERR || at == l.sel) return;
    Select(hwnd, at);
    NotifyIf(hwnd, LBN_SELCHANGE);
}

// Without LBS_NOINTEGRALHEIGHT a list is only as tall as its whole rows, so
// no row shows cut off at the bottom; the window loses the rest.
void FitWholeRows(HWND hwnd)
{
    DWORD style = Style(hwnd);
    // Variable-height owner-draw rows have no single row height to fit.
    if (style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) return;
    int row = Get(hwnd).itemHeight;
    RECT c, w;
    GetClientRect(hwnd, &c);
    GetWindowRect(hwnd, &w);
    // For example, a 100-pixel client with 16-pixel rows leaves extra 4, and the window shrinks by
    // 4 to a client of 96, which is 6 rows.
    int extra = row > 0 ? int(c.bottom - c.top) % row : 0;
    // No shrink when the rows already fit, or when the client is one row or less, so the list is
    // never cut below one row. A repeat call after the resize finds no remainder and returns.
    if (extra == 0 || c.bottom - c.top <= row) return;
    SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Scroll(HWND hwnd, WPARAM wParam)
{
    ListState& l = Get(hwnd);
    int rows = VisibleRows(hwnd, l);
    int top = l.top;
    // Page steps move a full screen of rows, unlike the keyboard's one row less. Thumb positions
    // come from the 16-bit high word. Other codes, such as SB_ENDSCROLL, change nothing.
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= rows;
            break;
        case SB_PAGEDOWN:
            top += rows;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            top = SHORT(HIWORD(wParam));
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = MaxTop(hwnd, l);
            break;
        default:
            return;
    }
    SetTop(hwnd, top);
}

}  // namespace

// Drops every list's state at once.
void ResetListBoxes()
{
    ListTable().Clear();
}

// Cases that break rather than return also fall through to DefWindowProc, as do all unlisted
// messages.
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_NCCREATE: {
            ListState& l = Get(hwnd);
            // The window starts from fresh state, with the row height taken from the control's
            // font.
            l = ListState{};
            l.itemHeight = LineHeight(ControlFont(hwnd));
            break;
        }
        case WM_CREATE: {
            DWORD style = Style(hwnd);
            // Owner-draw lists ask the parent for the row height, seeded with the font height.
            // Answers outside 1..255 leave that height in place, the same limits LB_SETITEMHEIGHT
            // enforces.
            if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
                MEASUREITEMSTRUCT mis{ODT_LISTBOX, UINT(GetDlgCtrlID(hwnd)),   0,
                                      0,           UINT(Get(hwnd).itemHeight), 0};
                if (HWND parent = GetParent(hwnd))
                    SendMessage(parent, WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis);
                if (mis.itemHeight > 0 && mis.itemHeight < 256) Get(hwnd).itemHeight = int(mis.itemHeight);
            }
            FitWholeRows(hwnd);
            SyncScroll(hwnd);
            return 0;
        }
        case WM_GETDLGCODE:
            // Lets a dialog pass arrow keys and characters through to the list instead of using
            // them for navigation.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LB_ADDSTRING:
            return Insert(hwnd, -1, reinterpret_cast<const char*>(lParam), (Style(hwnd) & LBS_SORT) != 0);
        case LB_INSERTSTRING:
            return Insert(hwnd, int(wParam), reinterpret_cast<const char*>(lParam), false);
        case LB_DELETESTRING: {
            ListState& l = Get(hwnd);
            int i = int(wParam);
            if (i < 0 || i >= Count(l)) return LB_ERR;
            l.items.erase(l.items.begin() + i);
            // Deleting the selected item leaves no selection, and deleting an earlier item shifts
            // the selection down so it stays on the same item.
            if (l.sel == i)
                l.sel = -1;
            else if (l.sel > i)
                --l.sel;
            l.top = std::clamp(l.top, 0, MaxTop(hwnd, l));
            InvalidateRect(hwnd, nullptr, TRUE);
            SyncScroll(hwnd);
            // Returns the number of items left.
            return Count(Get(hwnd));
        }
        case LB_RESETCONTENT: {
            ListState& l = Get(hwnd);
            l.items.clear();
            l.sel = -1;
            l.top = 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            SyncScroll(hwnd);
            return 0;
        }
        case LB_SETCURSEL: {
            ListState& l = Get(hwnd);
            int i = int(wParam);
            // An out-of-range index, including -1, clears the selection and returns LB_ERR. No
            // notification is sent either way.
            if (i < 0 || i >= Count(l)) {
                Select(hwnd, -1);
                return LB_ERR;
            }
            Select(hwnd, i);
            return i;
        }
        case LB_GETCURSEL:
            return Get(hwnd).sel;
        case LB_GETSEL:
            // Returns 1 only for the selected item and 0 for others in range.
            return int(wParam) >= 0 && int(wParam) < Count(Get(hwnd)) ? int(wParam) == Get(hwnd).sel : LB_ERR;
        case LB_GETTEXT: {
            ListState& l = Get(hwnd);
            int i = int(wParam);
            if (i < 0 || i >= Count(l)) return LB_ERR;
            const Item& it = l.items[size_t(i)];
            DWORD style = Style(hwnd);
            // Owner-draw lists without strings write the item's data value into the caller's
            // buffer and return its size.
            if ((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && !(style & LBS_HASSTRINGS)) {
                if (lParam) *reinterpret_cast<ULONG_PTR*>(lParam) = it.data;
                return sizeof(ULONG_PTR);
            }
            // The caller's buffer must hold the text plus its terminating zero; the return value
            // excludes the zero.
            if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), it.text.c_str(), it.text.size() + 1);
            return LRESULT(it.text.size());
        }
        case LB_GETTEXTLEN: {
            ListState& l = Get(hwnd);
            int i = int(wParam);
            if (i < 0 || i >= Count(l)) return LB_ERR;
            return LRESULT(l.items[size_t(i)].text.size());
        }
        case LB_GETCOUNT:
            return Count(Get(hwnd));
        case LB_GETTOPINDEX:
            return Get(hwnd).top;
        case LB_SETTOPINDEX: {
            ListState& l = Get(hwnd);
            // An empty list still accepts index 0. Indexes in range but past MaxTop are clamped by
            // SetTop, so asking for the last item scrolls only until the view is full.
            if (int(wParam) < 0 || int(wParam) >= std::max(1, Count(l))) return LB_ERR;
            SetTop(hwnd, int(wParam));
            return 0;
        }
        case LB_FINDSTRING:
            return Find(Get(hwnd), int(wParam), reinterpret_cast<const char*>(lParam), false);
        case LB_FINDSTRINGEXACT:
            return Find(Get(hwnd), int(wParam), reinterpret_cast<const char*>(lParam), true);
        // Uses a prefix match starting after wParam, and selects without sending LBN_SELCHANGE.
        case LB_SELECTSTRING: {
            int i = Find(Get(hwnd), int(wParam), reinterpret_cast<const char*>(lParam), false);
            if (i != LB_ERR) Select(hwnd, i);
            return i;
        }
        case LB_GETITEMDATA: {
            ListState& l = Get(hwnd);
            int i = int(wParam);
            if (i < 0 || i >= Count(l)) return LB_ERR;
            return LRESULT(l.items[size_t(i)].data);
        }
        case LB_SETITEMDATA: {
            ListState& l = Get(hwnd);
            int i = int(wParam);
            if (i < 0 || i >= Count(l)) return LB_ERR;
            l.items[size_t(i)].data = ULONG_PTR(lParam);
            return 0;
        }
        case LB_GETITEMHEIGHT:
            return Get(hwnd).itemHeight;
        case LB_SETITEMHEIGHT: {
            // Only the low word of lParam is read, and heights outside 1..255 fail.
            int h = int(LOWORD(lParam));
            if (h <= 0 || h > 255) return LB_ERR;
            Get(hwnd).itemHeight = h;
            FitWholeRows(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
            SyncScroll(hwnd);
            return 0;
        }
        case LB_GETITEMRECT: {
            ListState& l = Get(hwnd);
            int i = int(wParam);
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || i < 0 || i >= Count(l)) return LB_ERR;
            RECT c;
            GetClientRect(hwnd, &c);
            *r = RECT{0, (i - l.top) * l.itemHeight, c.right, (i - l.top + 1) * l.itemHeight};
            return 0;
        }
        case LB_SETSEL:
        case LB_GETSELCOUNT:
        case LB_GETSELITEMS:
            return LB_ERR;  // a single-selection list has no separate selections
        case LB_GETCARETINDEX:
            return Get(hwnd).sel;
        case WM_VSCROLL:
            Scroll(hwnd, wParam);
            return 0;
        // For example, a delta of 240 is two notches and moves top up by 6 rows. Deltas smaller
        // than WHEEL_DELTA truncate to zero and do nothing.
        case WM_MOUSEWHEEL:
            // Three lines a notch, away from the user up.
            SetTop(hwnd, Get(hwnd).top - kWheelLines * (short(HIWORD(wParam)) / WHEEL_DELTA));
            return 0;
        case WM_KEYDOWN:
            ListKey(hwnd, wParam);
            return 0;
        case WM_CHAR:
            TypeAhead(hwnd, wParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // Focus handlers run during SetFocus can destroy the window, hence the check that
            // follows.
            if (GetFocus() != hwnd) SetFocus(hwnd);
            if (!IsWindow(hwnd)) return 0;
            int i = ItemAt(hwnd, lParam);
            ListState& l = Get(hwnd);
            l.tracking = true;
            l.doubleClick = msg == WM_LBUTTONDBLCLK;
            if (i >= 0) Select(hwnd, i);
            SetCapture(hwnd);
            return 0;
        }
        // Dragging with the button down moves the selection. Points outside the rows give -1 and
        // leave the selection as it is.
        case WM_MOUSEMOVE: {
            ListState& l = Get(hwnd);
            if (!l.tracking || GetCapture() != hwnd) return 0;
            int i = ItemAt(hwnd, lParam);
            if (i >= 0) Select(hwnd, i);
            return 0;
        }
        case WM_LBUTTONUP: {
            ListState& l = Get(hwnd);
            if (!l.tracking) return 0;
            bool dbl = l.doubleClick;
            // Flags are cleared and saved before ReleaseCapture, whose WM_CAPTURECHANGED would
            // also clear tracking.
            l.tracking = l.doubleClick = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            if (!IsWindow(hwnd)) return 0;
            // The first click of a double click has already told its change.
            NotifyIf(hwnd, dbl ? LBN_DBLCLK : LBN_SELCHANGE);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Losing capture ends the drag without any notification.
            Get(hwnd).tracking = false;
            return 0;
        case WM_SETFOCUS:
            Get(hwnd).focus = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyIf(hwnd, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            Get(hwnd).focus = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyIf(hwnd, LBN_KILLFOCUS);
            return 0;
        case WM_SIZE:
            FitWholeRows(hwnd);
            // Re-clamping after a resize also updates the page size in the scroll state.
            if (IsWindow(hwnd)) SetTop(hwnd, Get(hwnd).top);
            break;
        case WM_PAINT:
            PaintList(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // PaintList fills the whole client area itself, so a separate erase is skipped.
            return 1;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETFONT:
            SetControlFont(hwnd, (HFONT)wParam);
            // Owner-draw lists keep the height measured on WM_CREATE; others take the new font's
            // line height.
            if (!(Style(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
                Get(hwnd).itemHeight = LineHeight(ControlFont(hwnd));
            FitWholeRows(hwnd);
            SyncScroll(hwnd);
            // lParam is the redraw flag: without it, the new font shows only at the next repaint.
            if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return (LRESULT)ControlFont(hwnd);
        case WM_NCDESTROY:
            ListTable().Erase(hwnd);
            ForgetControlFont(hwnd);
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace plat::dialogs
