// The control bar: a child window that owns a list of controls, lays them
// out in rows or columns and passes their commands on.
#include "cntlbar.h"

#include <algorithm>
#include <cstring>

#include "shell.h"
#include "skin.h"

namespace {

// Class style: global, the parent's clipping, redrawn on size changes.
constexpr UINT kBarClassStyle = CS_GLOBALCLASS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;

// Reads the record pointer that CreateCntlbar stores in the window's extra bytes. It is null
// during WM_CREATE, which arrives before that store, and again after WM_DESTROY clears the slot.
Cntlbar* RecordOf(HWND bar)
{
    return reinterpret_cast<Cntlbar*>(GetWindowLongPtr(bar, 0));
}

// The item array, locked for the duration of one message.
struct Items {
    // A null record, or a record with no block, leaves p null, so begin and end are both null and
    // range loops run zero times.
    explicit Items(Cntlbar* r)
        : record(r), p(r && r->hItems ? static_cast<CntlbarItem*>(GlobalLock(r->hItems)) : nullptr)
    {
    }
    // Unlocks only what the constructor locked. Copying is deleted so each lock is released
    // exactly once.
    ~Items()
    {
        if (p) GlobalUnlock(record->hItems);
    }
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;
    CntlbarItem* begin() const { return p; }
    // Ranges over nItems entries rather than the block's size, which stays larger after removals.
    CntlbarItem* end() const { return p ? p + record->nItems : nullptr; }
    Cntlbar* record;
    CntlbarItem* p;
};

// Keeps room for at least one item, so a zero count still gets a block. New bytes are zeroed. On
// failure the old block and nItems stay as they were and false is returned.
bool Resize(Cntlbar* r, int count)
{
    DWORD_PTR bytes = DWORD_PTR(std::max(count, 1)) * sizeof(CntlbarItem);
    HGLOBAL block =
        r->hItems ? GlobalReAlloc(r->hItems, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT) : GlobalAlloc(GHND, bytes);
    if (!block) return false;
    r->hItems = block;
    return true;
}

// Drops the whole item array and zeroes the count; the record and its other fields stay.
void Forget(Cntlbar* r)
{
    if (r->hItems) GlobalFree(r->hItems);
    r->hItems = nullptr;
    r->nItems = 0;
}

// True when the field holds a terminated string.
bool Terminated(const char* field, size_t size)
{
    return std::memchr(field, 0, size) != nullptr;
}

// Example: items at positions 1, 2 and 3, and nPosition 2 requested. The old 2 and 3 become 3 and
// 4, and the new item takes 2; -1 appends at 4. The new entry always goes at the array's end,
// because the layout orders items by nPosition, not by index.
LRESULT AddItem(HWND bar, Cntlbar* r, const CntlbarItemDesc* d)
{
    if (!d) return 0;
    // A position must leave no gap in 1..count, and the names must fit their
    // fields; anything else is refused before the bar changes.
    if (d->nPosition != -1 && (d->nPosition < 1 || d->nPosition > r->nItems + 1)) return 0;
    if (!Terminated(d->szClass, sizeof d->szClass) || !Terminated(d->szText, sizeof d->szText)) return 0;
    // The array grows before any position is touched, so a failed growth leaves the bar unchanged.
    if (!Resize(r, r->nItems + 1)) return 0;
    int position = d->nPosition == -1 ? r->nItems + 1 : d->nPosition;
    {
        Items items(r);
        if (!items.p) return 0;
        for (CntlbarItem& item : items)
            if (item.nPosition >= position) ++item.nPosition;
        CntlbarItem& added = items.p[r->nItems];
        added = CntlbarItem{};
        lstrcpyn(added.szClass, d->szClass, sizeof added.szClass);
        lstrcpyn(added.szText, d->szText, sizeof added.szText);
        added.nPosition = position;
        added.nId = d->nId;
        // rc holds only the size here; LayoutCntlbar turns it into a place.
        added.rc = RECT{0, 0, d->nWidth, d->nHeight};
        ++r->nItems;
    }
    // Layout runs before the child exists, so the new control is created straight at its laid-out
    // rectangle. During this pass GetDlgItem finds no window for it.
    LayoutCntlbar(bar, r);
    Items items(r);
    CntlbarItem& added = items.p[r->nItems - 1];
    // The item id doubles as the child's control id, which LayoutCntlbar uses to find the window
    // again.
    added.hWnd =
        CreateWindowEx(0, added.szClass, added.szText, d->dwStyle | WS_CHILD | WS_VISIBLE, added.rc.left,
                       added.rc.top, added.rc.right - added.rc.left, added.rc.bottom - added.rc.top, bar,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(d->nId)), r->hInstance, nullptr);
    InvalidateRect(bar, nullptr, TRUE);
    return 1;
}

// When ids repeat, the last matching entry is the one removed. A child window that exists but
// cannot be destroyed makes the call return 0 with the bar unchanged.
LRESULT RemoveItem(HWND bar, Cntlbar* r, int id)
{
    int index = -1, position = 0;
    {
        Items items(r);
        for (int i = 0; items.p && i < r->nItems; ++i)
            if (items.p[i].nId == id) index = i;
        if (index < 0) return 0;
        CntlbarItem& gone = items.p[index];
        if (gone.hWnd && IsWindow(gone.hWnd) && !DestroyWindow(gone.hWnd)) return 0;
        position = gone.nPosition;
        // Positions above the removed one move down by one, so they stay gapless in 1..count.
        for (CntlbarItem& item : items)
            if (item.nPosition > position) --item.nPosition;
        // Shifts the tail down over the removed entry; the block itself is not shrunk.
        std::memmove(&items.p[index], &items.p[index + 1],
                     sizeof(CntlbarItem) * size_t(r->nItems - index - 1));
        --r->nItems;
    }
    if (r->nItems) LayoutCntlbar(bar, r);
    InvalidateRect(bar, nullptr, TRUE);
    return 1;
}

}  // namespace

// The extra window bytes hold the Cntlbar pointer that RecordOf reads. Returns 1 on success and 0
// when registration fails.
int RegisterCntlbarClass(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = kBarClassStyle;
    wc.lpfnWndProc = CntlbarWndProc;
    // Pointer-sized, like every slot that holds a pointer.
    wc.cbClsExtra = sizeof(void*);
    wc.cbWndExtra = sizeof(Cntlbar*);
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = CNTLBAR_CLASS;
    return RegisterClass(&wc) ? 1 : 0;
}

void UnregisterCntlbarClass(HINSTANCE instance)
{
    UnregisterClass(CNTLBAR_CLASS, instance);
}

// The record is allocated zeroed and filled in Cntlbar's field order. It is freed here if the
// window cannot be made, otherwise on WM_DESTROY. Items are sent only after the pointer is stored,
// because the procedure ignores bar messages while the record is null.
HWND CreateCntlbar(HWND parent, int, CntlbarCommandProc command, int left, int top, int right, int bottom,
                   DWORD flags, CntlbarPaintProc paint, COLORREF background, HINSTANCE instance,
                   LPCSTR caption, int gap, int topMargin, int leftMargin, const CntlbarItemList* items)
{
    auto* r = static_cast<Cntlbar*>(GlobalAlloc(GPTR, sizeof(Cntlbar)));
    if (!r) return nullptr;
    *r = Cntlbar{parent, command, instance, flags, paint, 0, nullptr, background, gap, topMargin, leftMargin};
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (caption ? WS_CAPTION : 0);
    HWND bar = CreateWindowEx(0, CNTLBAR_CLASS, caption, style, left, top, right - left, bottom - top, parent,
                              nullptr, instance, nullptr);
    if (!bar) {
        GlobalFree(r);
        return nullptr;
    }
    SetWindowLongPtr(bar, 0, reinterpret_cast<LONG_PTR>(r));
    if (items) SendMessage(bar, CBM_SETITEMS, 0, reinterpret_cast<LPARAM>(items));
    return bar;
}

void DestroyCntlbar(HWND bar)
{
    // The window's WM_DESTROY then frees the item array and the record.
    DestroyWindow(bar);
}

// Places items in nPosition order, 1 to nItems, searching the array for each position.
// CNTLBAR_ROWS advances x and wraps to a new row; CNTLBAR_COLUMNS advances y and wraps to a new
// column. With neither flag, every item sits at the margin corner.
void LayoutCntlbar(HWND bar, Cntlbar* r)
{
    if (!r) return;
    RECT client;
    GetClientRect(bar, &client);
    Items items(r);
    if (!items.p) return;
    const DWORD f = r->dwFlags;
    const int gap = (f & CNTLBAR_NO_GAP) ? 0 : r->nGap;
    int x = r->nLeftMargin, y = r->nTopMargin, columnWidth = 0, rowHeight = 0;
    for (int position = 1; position <= r->nItems; ++position) {
        CntlbarItem* item = nullptr;
        for (CntlbarItem& candidate : items)
            if (candidate.nPosition == position) item = &candidate;
        if (!item) continue;
        int w = item->rc.right - item->rc.left, h = item->rc.bottom - item->rc.top;
        columnWidth = std::max(columnWidth, w);
        rowHeight = std::max(rowHeight, h);
        item->rc = RECT{x, y, x + w, y + h};
        // Example: left margin 4, gap 2, client width 100, items 40 wide. The first spans 4 to 44
        // and the second 46 to 86. The third would end at 128, past 96, so it restarts at x 4, one
        // row height plus the gap lower. An item already at the margin never wraps, so one that is
        // too wide still stays.
        if ((f & CNTLBAR_ROWS) && item->rc.right > client.right - r->nLeftMargin && x != r->nLeftMargin) {
            x = r->nLeftMargin;
            y += rowHeight + gap;
            item->rc = RECT{x, y, x + w, y + h};
            rowHeight = h;
        }
        if ((f & CNTLBAR_COLUMNS) && item->rc.bottom > client.bottom - r->nTopMargin && y != r->nTopMargin) {
            y = r->nTopMargin;
            x += columnWidth + gap;
            item->rc = RECT{x, y, x + w, y + h};
            columnWidth = w;
        }
        if (f & CNTLBAR_COLUMNS) y += h + gap;
        if (f & CNTLBAR_ROWS) x += w + gap;
        // Children are found by control id; an item with no window keeps only its computed
        // rectangle.
        if (HWND child = GetDlgItem(bar, item->nId))
            MoveWindow(child, item->rc.left, item->rc.top, w, h, TRUE);
    }
}

LRESULT CALLBACK CntlbarWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    Cntlbar* r = RecordOf(bar);
    // Colour messages select the shared palette into the given DC before anything else, even when
    // no record exists.
    if (IsColourMessage(message)) {
        SelectMasterPalette(reinterpret_cast<HDC>(wParam));
        return 1;
    }
    switch (message) {
        case WM_CREATE: {
            HDC dc = GetDC(bar);
            SelectMasterPalette(dc);
            ReleaseDC(bar, dc);
            return 1;
        }
        // With no command callback, commands are posted on to the parent window stored in the
        // record.
        case WM_COMMAND:
            if (r && r->pfnCommand)
                r->pfnCommand(message, wParam, lParam, bar);
            else if (r)
                PostMessage(r->hParent, message, wParam, lParam);
            return 1;
        case WM_ERASEBKGND:
            // A zero colour or a missing record falls through to DefWindowProc, which erases with
            // the class's white brush.
            if (!r || !r->crBackground) break;
            {
                RECT client;
                GetClientRect(bar, &client);
                HBRUSH brush = CreateSolidBrush(r->crBackground);
                FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
                DeleteObject(brush);
            }
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(bar, &ps);
            if (r && r->pfnPaint) r->pfnPaint(bar, &ps);
            EndPaint(bar, &ps);
            return 0;
        }
        // Clearing the slot makes any later message see a null record and go to DefWindowProc.
        case WM_DESTROY:
            if (r) {
                Forget(r);
                GlobalFree(r);
                SetWindowLongPtr(bar, 0, 0);
            }
            return 1;
        default:
            break;
    }
    // Bar messages are handled only from CBM_SETITEMS to CBM_GETCOUNT and only with a record;
    // anything else goes to DefWindowProc.
    if (!r || message < CBM_SETITEMS || message > CBM_GETCOUNT)
        return DefWindowProc(bar, message, wParam, lParam);
    switch (message) {
        case CBM_SETITEMS: {
            // Replaces the list. Each entry goes through AddItem, so refused entries are skipped
            // and the rest are still added.
            Forget(r);
            auto* list = reinterpret_cast<const CntlbarItemList*>(lParam);
            for (int i = 0; list && list->pItems && i < list->nCount; ++i) AddItem(bar, r, &list->pItems[i]);
            return 1;
        }
        case CBM_ADDITEM:
            return AddItem(bar, r, reinterpret_cast<const CntlbarItemDesc*>(lParam));
        case CBM_REMOVEITEM:
            return RemoveItem(bar, r, static_cast<int>(lParam));
        case CBM_FORGETITEMS:
            Forget(r);
            return 1;
        case CBM_SETPAINTPROC:
            r->pfnPaint = reinterpret_cast<CntlbarPaintProc>(lParam);
            InvalidateRect(bar, nullptr, TRUE);
            return 1;
        case CBM_SETBKCOLOR:
            r->crBackground = static_cast<COLORREF>(lParam);
            InvalidateRect(bar, nullptr, TRUE);
            return 1;
        case CBM_GETBKCOLOR:
            return static_cast<LRESULT>(r->crBackground);
        case CBM_SETGAP:
        case CBM_SETFLAGS:
            if (message == CBM_SETGAP)
                r->nGap = static_cast<int>(lParam);
            else
                r->dwFlags = static_cast<DWORD>(lParam);
            // Gap and flags change placement only, so both trigger a relayout and a repaint.
            LayoutCntlbar(bar, r);
            InvalidateRect(bar, nullptr, TRUE);
            return 1;
        case CBM_GETGAP:
            return r->nGap;
        case CBM_GETFLAGS:
            return static_cast<LRESULT>(r->dwFlags);
        case CBM_GETCOUNT:
            return r->nItems;
        default:
            return DefWindowProc(bar, message, wParam, lParam);
    }
}
