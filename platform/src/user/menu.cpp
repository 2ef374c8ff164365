// Menus: menu bars under the caption, pop-up menus in "#32768" windows run
// in the modal loop, owner-drawn items, and the menu templates of the
// module resources (16-bit strings; 0x10 pop-up, 0x80 last of its level).
#include <cstring>
#include <memory>
#include <unordered_map>

#include "plat/gdi.h"
#include "user/gdi_link.h"
#include "user/modal.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// Keeps every menu in one process-wide table keyed by handle values handed out in steps, and
// builds the menu API on it: creating menus, editing items by position or by command, querying
// state, loading resource templates and attaching bars to windows. A pop-up runs through Track,
// which opens one "#32768" window per cascade level and passes each message through Filter inside
// a modal loop until a pick or a cancel ends it. All levels are then torn down. Owner-drawn items
// are measured once through WM_MEASUREITEM when their level first opens, and they are painted
// through WM_DRAWITEM to the owner. Bar items are laid out afresh on each call, and a click on one
// either posts its command or tracks its pop-up below it.
constexpr const char* kMenuClass = "#32768";
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckSpace = 16;
constexpr int kMaxTemplateDepth = 16;
// The state bits an item keeps. MakeItem and GetMenuState mask with these plus the kind bits, so
// other bits passed in, such as MF_BYPOSITION, are dropped.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_MENUBARBREAK | MF_MENUBREAK |
                            MF_DEFAULT | MF_RIGHTJUSTIFY;

// One entry of a menu. sub is set only for pop-up items, and then id holds the same handle value.
// measured stays false until OpenLevel asks the owner for an owner-drawn item's size, and that
// size is reused after; plain items get their size recomputed each time a level opens.
struct Item {
    UINT flags = 0;  // MF_ state and kind bits
    UINT_PTR id = 0;
    HMENU sub = nullptr;
    std::string text;
    ULONG_PTR data = 0;  // owner-drawn items
    bool measured = false;
    UINT width = 0;
    UINT height = 0;
};

struct Menu {
    bool popup = false;
    std::vector<Item> items;
};

// Owns every menu, with the handle value only as the key. next only grows, so the value of a
// destroyed menu is not handed out again, and Get on it returns null.
struct MenuTable {
    std::unordered_map<uintptr_t, std::unique_ptr<Menu>> menus;
    uintptr_t next = 0x90000;
};

// Allocated once and never deleted, so the table is not destroyed at exit in any order relative to
// other statics.
MenuTable& Table()
{
    static auto* t = new MenuTable;
    return *t;
}

Menu* Get(HMENU h)
{
    auto& m = Table().menus;
    auto it = m.find(reinterpret_cast<uintptr_t>(h));
    return it == m.end() ? nullptr : it->second.get();
}

// Registers an empty menu under the next handle value. popup only records which creator was
// called.
HMENU New(bool popup)
{
    auto& t = Table();
    HMENU h = reinterpret_cast<HMENU>(t.next);
    t.next += 4;
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    t.menus.emplace(reinterpret_cast<uintptr_t>(h), std::move(m));
    return h;
}

// Finds an item by position, or by command anywhere below the menu.
bool Locate(HMENU h, UINT item, UINT flags, Menu** menu, size_t* index, int depth = 0)
{
    Menu* m = Get(h);
    // depth caps the recursion, so a menu that lists itself, directly or through a chain, ends the
    // search instead of recursing without end.
    if (!m || depth > kMaxTemplateDepth) return false;
    // By position only this menu is looked at; it never descends into sub-menus.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return false;
        *menu = m;
        *index = item;
        return true;
    }
    // By command, this level is checked before any sub-menu, so a duplicate id here wins over one
    // below. Pop-up items are skipped because their id holds a handle.
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (!m->items[i].sub && m->items[i].id == item) {
            *menu = m;
            *index = i;
            return true;
        }
    }
    for (auto& it : m->items)
        if (it.sub && Locate(it.sub, item, flags, menu, index, depth + 1)) return true;
    return false;
}

// A pop-up's handle is stored both as sub and as id. An owner-drawn item keeps the text pointer
// value as its data and copies nothing. Separators and bitmaps keep no text.
Item MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    Item it;
    it.flags = flags & (kStateBits | MF_SEPARATOR | MF_OWNERDRAW | MF_POPUP | MF_BITMAP);
    if (flags & MF_POPUP) {
        it.sub = reinterpret_cast<HMENU>(idOrPopup);
        it.id = idOrPopup;
    } else {
        it.id = idOrPopup;
    }
    if (flags & MF_OWNERDRAW)
        it.data = reinterpret_cast<ULONG_PTR>(text);
    else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && text)
        it.text = text;
    return it;
}

// Drops '&' markers and stops at the first tab. "&Open\tCtrl+O" gives "Open", and "&&" gives "&"
// because the second '&' is appended. A trailing '&' is kept.
std::string WithoutPrefix(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        if (text[i] == '\t') break;
        out += text[i];
    }
    return out;
}

// Without a screen DC the width is 8 pixels per byte of the unstripped text, so "&File" gives 40.
int TextWidth(const std::string& text)
{
    HDC dc = GetDC(nullptr);
    SIZE s{LONG(text.size() * 8), 16};
    std::string plain = WithoutPrefix(text);
    if (dc) GetTextExtentPoint32(dc, plain.c_str(), int(plain.size()), &s);
    ReleaseDC(nullptr, dc);
    return int(s.cx);
}

// ---- template parsing -------------------------------------------------------

struct Reader {
    const BYTE* p;
    const BYTE* end;
    bool ok = true;

    // Copies two bytes in host order. When fewer remain it clears ok and returns 0, and ok stays
    // false, so callers may check it once after several reads.
    WORD Word()
    {
        if (end - p < 2) {
            ok = false;
            return 0;
        }
        WORD w;
        std::memcpy(&w, p, 2);
        p += 2;
        return w;
    }
    // Reads 16-bit characters up to a zero. Values of 256 and above become '?'. Running out of
    // data leaves ok false and returns the partial string.
    std::string String()
    {
        std::string s;
        for (;;) {
            WORD c = Word();
            if (!ok || c == 0) return s;
            s += c < 256 ? char(c) : '?';
        }
    }
};

// Reads the items of one level until the one flagged MF_END. A pop-up entry has text but no id,
// and its children follow at once, parsed by recursion before the next sibling. Short data or
// nesting past kMaxTemplateDepth returns false, and the partly built menu is left for the caller
// to destroy.
bool ParseLevel(Reader& r, HMENU menu, int depth)
{
    if (depth > kMaxTemplateDepth) return false;
    for (;;) {
        WORD flags = r.Word();
        if (!r.ok) return false;
        // MF_POPUP and MF_END mark structure only; just these option bits reach the item.
        UINT options = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
        if (flags & MF_POPUP) {
            std::string text = r.String();
            if (!r.ok) return false;
            HMENU sub = CreatePopupMenu();
            AppendMenu(menu, MF_POPUP | options, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            if (!ParseLevel(r, sub, depth + 1)) return false;
        } else {
            WORD id = r.Word();
            std::string text = r.String();
            if (!r.ok) return false;
            // The template's separator form is an entry with no options, id 0 and empty text.
            if (options == 0 && id == 0 && text.empty())
                AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenu(menu, MF_STRING | options, id, text.c_str());
        }
        if (flags & MF_END) return true;
    }
}

// ---- tracking ------------------------------------------------------------------

struct Level {
    // One open window of a cascade. rects holds one entry per item, in item order, and hot is the
    // highlighted index or -1.
    HMENU menu;
    HWND wnd = nullptr;
    int hot = -1;
    std::vector<RECT> rects;  // client coordinates
};

// Shared by Filter, the window procedure (through the window's extra slot) and the loop's idle
// callback. picked counts only when pickedAny is set, since 0 is a valid command. A release picks
// only after a press inside a menu (pressed) or a move away from start (moved), so releasing the
// click that opened the menu does not pick at once.
struct Tracker {
    HWND owner;
    UINT flags;
    std::vector<Level> levels;
    UINT_PTR picked = 0;
    bool pickedAny = false;
    bool pressed = false;
    bool moved = false;
    POINT start{};
    ModalLoop* loop = nullptr;
};

// Grayed and disabled items and separators can be neither chosen nor opened.
bool Selectable(const Item& it)
{
    return !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR));
}

UINT ItemState(const Item& it, bool selected)
{
    UINT s = selected ? ODS_SELECTED : 0;
    if (it.flags & MF_CHECKED) s |= ODS_CHECKED;
    if (it.flags & MF_GRAYED) s |= ODS_GRAYED;
    if (it.flags & MF_DISABLED) s |= ODS_DISABLED;
    return s;
}

// Owner-drawn items go to the owner as WM_DRAWITEM with the menu handle in the window slot, even
// when dc is null. Other items are painted here: a highlight or menu background, a checked mark as
// a 6-pixel square at (5,6) from the corner, then the text after kCheckSpace.
void DrawItem(Tracker& t, Level& lv, size_t i, HDC dc, UINT action)
{
    Menu* m = Get(lv.menu);
    if (!m || i >= m->items.size() || i >= lv.rects.size()) return;
    const Item& it = m->items[i];
    RECT r = lv.rects[i];
    bool selected = int(i) == lv.hot;
    if (it.flags & MF_OWNERDRAW) {
        DRAWITEMSTRUCT dis{ODT_MENU, 0, UINT(it.id), action, ItemState(it, selected),
                           reinterpret_cast<HWND>(lv.menu), dc, r, it.data};
        SendMessage(t.owner, WM_DRAWITEM, 0, (LPARAM)&dis);
        return;
    }
    if (!dc) return;
    if (it.flags & MF_SEPARATOR) {
        FillRect(dc, &r, (HBRUSH)(INT_PTR)(COLOR_MENU + 1));
        // A one-pixel line at the vertical middle, inset 2 pixels each side; for top 20 and bottom
        // 28 it is drawn at y 24.
        RECT line{r.left + 2, (r.top + r.bottom) / 2, r.right - 2, (r.top + r.bottom) / 2 + 1};
        FillRect(dc, &line, (HBRUSH)(INT_PTR)(COLOR_BTNSHADOW + 1));
        return;
    }
    FillRect(dc, &r, (HBRUSH)(INT_PTR)((selected ? COLOR_HIGHLIGHT : COLOR_MENU) + 1));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor((it.flags & MF_GRAYED) ? COLOR_GRAYTEXT
                                 : selected             ? COLOR_HIGHLIGHTTEXT
                                                        : COLOR_MENUTEXT));
    if (it.flags & MF_CHECKED) {
        RECT mark{r.left + 5, r.top + 6, r.left + 11, r.top + 12};
        FillRect(dc, &mark, (HBRUSH)(INT_PTR)((selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT) + 1));
    }
    RECT tr{r.left + kCheckSpace, r.top, r.right - 4, r.bottom};
    DrawText(dc, it.text.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// OpenLevel stores the Tracker in the first extra slot, and CloseLevelsFrom clears it before
// destroying the window, so a paint after close finds null and draws nothing.
LRESULT CALLBACK MenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* t = reinterpret_cast<Tracker*>(GetWindowLongPtr(hwnd, 0));
    switch (msg) {
    // Clicking a menu window leaves the owner active.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (t)
            for (auto& lv : t->levels)
                if (lv.wnd == hwnd)
                    for (size_t i = 0; i < lv.rects.size(); ++i) DrawItem(*t, lv, i, dc, ODA_DRAWENTIRE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registered once, with extra bytes for one pointer.
void RegisterMenuClass()
{
    if (!FindClass(kMenuClass))
        RegisterBuiltinClass(kMenuClass, CS_SAVEBITS | CS_DBLCLKS, MenuWndProc, sizeof(void*),
                             (HBRUSH)(INT_PTR)(COLOR_MENU + 1));
}

// Repaints only the old and new items. It then sends WM_MENUSELECT with the index for a pop-up
// item, or else the command id, plus MF_HILITE. Moving to -1 repaints but sends nothing.
void SetHot(Tracker& t, Level& lv, int hot)
{
    if (lv.hot == hot) return;
    int old = lv.hot;
    lv.hot = hot;
    HDC dc = GetDC(lv.wnd);
    if (old >= 0) DrawItem(t, lv, size_t(old), dc, ODA_SELECT);
    if (hot >= 0) DrawItem(t, lv, size_t(hot), dc, ODA_SELECT);
    ReleaseDC(lv.wnd, dc);
    if (Menu* m = Get(lv.menu); m && hot >= 0 && size_t(hot) < m->items.size()) {
        const Item& it = m->items[size_t(hot)];
        SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(it.sub ? hot : int(it.id), it.flags | MF_HILITE),
                    (LPARAM)lv.menu);
    }
}

// The owner gets WM_INITMENUPOPUP with the level index and may change or destroy the menu, so the
// menu is looked up again after it and again after the measuring. All rects share the widest
// item's width: items 60 and 90 wide both get 90. Alignment flags apply only to the first level,
// and cascades open at the given point.
bool OpenLevel(Tracker& t, HMENU menu, int x, int y)
{
    Menu* m = Get(menu);
    if (!m || m->items.empty()) return false;
    SendMessage(t.owner, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(t.levels.size(), FALSE));
    m = Get(menu);
    if (!m) return false;
    Level lv;
    lv.menu = menu;
    int width = 0, y0 = 0;
    for (auto& it : m->items) {
        if ((it.flags & MF_OWNERDRAW) && !it.measured) {
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, UINT(it.id), 0, 0, it.data};
            SendMessage(t.owner, WM_MEASUREITEM, 0, (LPARAM)&mis);
            it.width = mis.itemWidth;
            it.height = mis.itemHeight;
            it.measured = true;
        } else if (!(it.flags & MF_OWNERDRAW)) {
            it.height = (it.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
            // The check space sits on both sides of the text, so text 40 pixels wide gives 72.
            it.width = (it.flags & MF_SEPARATOR) ? 0 : UINT(kCheckSpace + TextWidth(it.text) + kCheckSpace);
        }
        if (int(it.width) > width) width = int(it.width);
    }
    m = Get(menu);
    if (!m) return false;
    for (auto& it : m->items) {
        lv.rects.push_back(RECT{0, y0, width, y0 + int(it.height)});
        y0 += int(it.height);
    }
    int w = width + 2 * kBorder, h = y0 + 2 * kBorder;
    if (t.levels.empty()) {
        if (t.flags & TPM_CENTERALIGN) x -= w / 2;
        else if (t.flags & TPM_RIGHTALIGN) x -= w;
        if (t.flags & TPM_VCENTERALIGN) y -= h / 2;
        else if (t.flags & TPM_BOTTOMALIGN) y -= h;
    }
    if (x + w > kScreenWidth) x = kScreenWidth - w;
    if (y + h > kScreenHeight) y = kScreenHeight - h;
    // Left and top are clamped last, so a menu larger than the screen sticks to the top-left
    // corner.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    RegisterMenuClass();
    lv.wnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, "", WS_POPUP | WS_BORDER, x, y, w, h,
                            t.owner, nullptr, nullptr, nullptr);
    if (!lv.wnd) return false;
    // Stored before showing, so the first paint already finds the tracker.
    SetWindowLongPtr(lv.wnd, 0, reinterpret_cast<LONG_PTR>(&t));
    t.levels.push_back(lv);
    ShowWindow(lv.wnd, SW_SHOWNA);
    UpdateWindow(lv.wnd);  // menus show at once, before any input is looked at
    return true;
}

// Closes the deepest level first. Each level is popped and its pointer cleared before its window
// is destroyed. IsWindow skips windows already destroyed elsewhere, the case the idle check
// watches for.
void CloseLevelsFrom(Tracker& t, size_t first)
{
    while (t.levels.size() > first) {
        HWND w = t.levels.back().wnd;
        t.levels.pop_back();
        if (IsWindow(w)) {
            SetWindowLongPtr(w, 0, 0);
            DestroyWindow(w);
        }
    }
}

// The level and item under a screen point; level -1 when outside them all.
std::pair<int, int> Under(Tracker& t, POINT pt)
{
    // Searches from the deepest level, since later cascades lie on top of earlier ones.
    for (int li = int(t.levels.size()) - 1; li >= 0; --li) {
        Level& lv = t.levels[size_t(li)];
        RECT wr;
        if (!GetWindowRect(lv.wnd, &wr) || !PtInRect(&wr, pt)) continue;
        POINT c = pt;
        ScreenToClient(lv.wnd, &c);
        for (size_t i = 0; i < lv.rects.size(); ++i)
            if (PtInRect(&lv.rects[i], c)) return {li, int(i)};
        // Inside the window but on no item, such as the border, gives index -1.
        return {li, -1};
    }
    return {-1, -1};
}

// A pop-up item closes any deeper levels and opens its own to the right of this window, level with
// the item's top, unless that same menu is already the next level. A command item is recorded and
// ends the loop.
void Choose(Tracker& t, size_t li, int index)
{
    Level& lv = t.levels[li];
    Menu* m = Get(lv.menu);
    if (!m || index < 0 || size_t(index) >= m->items.size()) return;
    Item& it = m->items[size_t(index)];
    if (!Selectable(it)) return;
    if (it.sub) {
        if (t.levels.size() > li + 1 && t.levels[li + 1].menu == it.sub) return;
        CloseLevelsFrom(t, li + 1);
        RECT wr;
        GetWindowRect(lv.wnd, &wr);
        OpenLevel(t, it.sub, wr.right, wr.top + lv.rects[size_t(index)].top);
        return;
    }
    t.picked = it.id;
    t.pickedAny = true;
    t.loop->ended = true;
}

// The left button always picks; the right one only with TPM_RIGHTBUTTON. Double-clicks count as
// presses.
bool IsPickButton(const Tracker& t, UINT msg, bool down)
{
    bool right = (t.flags & TPM_RIGHTBUTTON) != 0;
    if (down)
        return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
               (right && (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK));
    return msg == WM_LBUTTONUP || (right && msg == WM_RBUTTONUP);
}

// Returning true swallows the message. Every mouse message is swallowed after AsClientMouse maps
// it, and so is every key message, though only the keys below are acted on. Other messages pass
// through.
bool Filter(Tracker& t, MSG& m)
{
    UINT msg = AsClientMouse(m.message);
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
        auto [li, index] = Under(t, m.pt);
        if (msg == WM_MOUSEMOVE) {
            if (m.pt.x != t.start.x || m.pt.y != t.start.y) t.moved = true;
            if (li >= 0) SetHot(t, t.levels[size_t(li)], index);
        } else if (IsPickButton(t, msg, true)) {
            if (li < 0) {
                t.loop->ended = true;  // a press outside cancels
            } else {
                t.pressed = true;
                Menu* mm = Get(t.levels[size_t(li)].menu);
                // Pressing on a pop-up item opens it at once, while command items wait for the
                // release.
                if (mm && index >= 0 && mm->items[size_t(index)].sub) Choose(t, size_t(li), index);
            }
        } else if (IsPickButton(t, msg, false)) {
            if (li >= 0 && index >= 0 && (t.pressed || t.moved)) Choose(t, size_t(li), index);
        } else if (li < 0 && (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN)) {
            t.loop->ended = true;
        }
        return true;
    }
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
        Level& lv = t.levels.back();
        Menu* mm = Get(lv.menu);
        int n = mm ? int(mm->items.size()) : 0;
        auto step = [&](int dir) {
            for (int k = 1; k <= n; ++k) {
                // Wraps around, and adding n*2 keeps the left side non-negative. With n 4 and
                // nothing hot, down gives (-1+1+8)%4 = 0 and up gives (0-1+8)%4 = 3. Only
                // separators are skipped, and a menu of nothing but separators keeps its
                // highlight.
                int i = ((lv.hot < 0 ? (dir > 0 ? -1 : 0) : lv.hot) + dir * k + n * 2) % n;
                if (!(mm->items[size_t(i)].flags & MF_SEPARATOR)) {
                    SetHot(t, lv, i);
                    return;
                }
            }
        };
        switch (m.wParam) {
        case VK_ESCAPE:
            // Escape closes only the deepest cascade, and ends tracking from the first level; Left
            // never closes the first level.
            if (t.levels.size() > 1)
                CloseLevelsFrom(t, t.levels.size() - 1);
            else
                t.loop->ended = true;
            break;
        case VK_DOWN:
            if (n) step(1);
            break;
        case VK_UP:
            if (n) step(-1);
            break;
        case VK_LEFT:
            if (t.levels.size() > 1) CloseLevelsFrom(t, t.levels.size() - 1);
            break;
        case VK_RIGHT:
            if (lv.hot >= 0 && mm->items[size_t(lv.hot)].sub) Choose(t, t.levels.size() - 1, lv.hot);
            break;
        case VK_RETURN:
            if (lv.hot >= 0) Choose(t, t.levels.size() - 1, lv.hot);
            break;
        }
        return true;
    }
    return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
}

// Runs a pop-up menu; returns the command picked, if any.
bool Track(HMENU menu, UINT flags, int x, int y, HWND owner, UINT_PTR* picked)
{
    Tracker t;
    t.owner = owner;
    t.flags = flags;
    t.start = CursorPos();
    ModalLoop loop;
    loop.owner = owner;
    loop.disableOwner = false;  // the menu takes every mouse message itself
    t.loop = &loop;
    if (!OpenLevel(t, menu, x, y)) return false;
    loop.self = t.levels.front().wnd;
    loop.filter = [&](MSG& m) { return Filter(t, m); };
    loop.idle = [&] {
        for (auto& lv : t.levels)
            if (!IsWindow(lv.wnd)) loop.ended = true;
    };
    RunModalLoop(loop);
    CloseLevelsFrom(t, 0);
    *picked = t.picked;
    return t.pickedAny;
}

}  // namespace

int MenuBarHeight(const Window* w)
{
    return HasMenuBar(w) ? kMenuBar : 0;
}

// Only top-level windows keep a bar. It is destroyed with its sub-menus, and the field is cleared
// so GetMenu then returns null.
void DestroyMenuOf(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (w && !w->IsChild() && w->menu) {
        DestroyMenu(w->menu);
        w->menu = nullptr;
    }
}

// Clears every menu, while next keeps counting.
void ResetMenus()
{
    Table().menus.clear();
}

// Rects are relative to the window's top-left corner, laid out left to right without wrapping,
// each 16 pixels wider than its text. With inset 4, a 24-pixel "File" spans 4 to 44.
std::vector<MenuBarItem> MenuBarItems(HWND hwnd)
{
    std::vector<MenuBarItem> out;
    Window* w = Find(hwnd);
    if (!w || !HasMenuBar(w)) return out;
    Menu* m = Get(w->menu);
    RECT wr = ScreenWindowRect(w), cr = ScreenClientRect(w);
    // The bar lies right above the client area (and any window scroll
    // bars), across the inside of the frame.
    int inset = cr.left - wr.left;
    if (w->style & WS_VSCROLL) inset = 0;
    int top = cr.top - wr.top - kMenuBar;
    int x = inset;
    for (auto& it : m->items) {
        int width = TextWidth(it.text) + 16;
        out.push_back(MenuBarItem{RECT{x, top, x + width, top + kMenuBar}, it.text, it.flags});
        x += width;
    }
    return out;
}

// Moves each rect to screen coordinates and acts on the item under the point. WM_INITMENU goes out
// before the item is read, since the handler may change the bar. The item is copied so that later
// changes to the bar during tracking cannot touch it.
void MenuBarLoop(HWND hwnd, POINT screen)
{
    Window* w = Find(hwnd);
    if (!w || !HasMenuBar(w)) return;
    HMENU bar = w->menu;
    RECT wr = ScreenWindowRect(w);
    auto items = MenuBarItems(hwnd);
    for (size_t i = 0; i < items.size(); ++i) {
        RECT r = Offset(items[i].rect, wr.left, wr.top);
        if (!PtInRect(&r, screen)) continue;
        SendMessage(hwnd, WM_INITMENU, (WPARAM)bar, 0);
        Menu* m = Get(bar);
        if (!m || i >= m->items.size()) return;
        Item it = m->items[i];
        if (!Selectable(it)) return;
        if (!it.sub) {
            // A bar item without a pop-up is a command at once.
            PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(it.id, 0), 0);
            return;
        }
        UINT_PTR picked;
        // The pop-up opens at the bar item's bottom-left corner, and the pick is posted as
        // WM_COMMAND.
        if (Track(it.sub, TPM_LEFTALIGN, r.left, r.bottom, hwnd, &picked))
            PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(picked, 0), 0);
        return;
    }
}

}  // namespace plat::user

using namespace plat::user;

extern "C" {

HMENU CreateMenu(void)
{
    return New(false);
}

HMENU CreatePopupMenu(void)
{
    return New(true);
}

BOOL IsMenu(HMENU menu)
{
    return Get(menu) != nullptr;
}

// The sub handles are gathered before the erase, which frees the items. Because the menu is erased
// before its subs are visited, a menu that lists itself or a shared sub-menu is reached again as
// unknown and yields FALSE instead of recursing.
BOOL DestroyMenu(HMENU menu)
{
    Menu* m = Get(menu);
    if (!m) return FALSE;
    std::vector<HMENU> subs;
    for (auto& it : m->items)
        if (it.sub) subs.push_back(it.sub);
    Table().menus.erase(reinterpret_cast<uintptr_t>(menu));
    for (HMENU s : subs) DestroyMenu(s);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR item)
{
    Menu* m = Get(menu);
    // A pop-up whose handle is not a live menu is rejected.
    if (!m || ((flags & MF_POPUP) && !Get(reinterpret_cast<HMENU>(idOrPopup)))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    m->items.push_back(MakeItem(flags, idOrPopup, item));
    return TRUE;
}

// Inserts before the located item, in whatever menu Locate found, which can be a sub-menu when
// searching by command. A position not found appends to the end of the given menu.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item)
{
    Menu* m = Get(menu);
    if (!m || ((flags & MF_POPUP) && !Get(reinterpret_cast<HMENU>(idOrPopup)))) return FALSE;
    Menu* where = m;
    size_t index = m->items.size();
    if (!Locate(menu, position, flags, &where, &index)) {
        where = m;
        index = m->items.size();
    }
    where->items.insert(where->items.begin() + long(index), MakeItem(flags & ~MF_BYPOSITION, idOrPopup, item));
    return TRUE;
}

// Replaces the whole item, so an owner-drawn item is measured again, and a replaced pop-up's
// sub-menu stays in the table.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item)
{
    Menu* where;
    size_t index;
    if (!Locate(menu, position, flags, &where, &index)) return FALSE;
    where->items[index] = MakeItem(flags & ~MF_BYPOSITION, idOrPopup, item);
    return TRUE;
}

// Detaches the item but leaves any sub-menu alive, unlike DeleteMenu, which destroys it after the
// erase.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    Menu* where;
    size_t index;
    if (!Locate(menu, position, flags, &where, &index)) return FALSE;
    where->items.erase(where->items.begin() + long(index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    Menu* where;
    size_t index;
    if (!Locate(menu, position, flags, &where, &index)) return FALSE;
    HMENU sub = where->items[index].sub;
    where->items.erase(where->items.begin() + long(index));
    if (sub) DestroyMenu(sub);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    Menu* m = Get(menu);
    return m ? int(m->items.size()) : -1;
}

// Pop-up items and bad positions give UINT(-1).
UINT GetMenuItemID(HMENU menu, int position)
{
    Menu* m = Get(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size() || m->items[size_t(position)].sub)
        return UINT(-1);
    return UINT(m->items[size_t(position)].id);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Menu* m = Get(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return nullptr;
    return m->items[size_t(position)].sub;
}

// For a pop-up, the low byte keeps the flags and the sub-menu's item count moves into bits 8 and
// up: 3 items with MF_POPUP (0x10) give 0x310.
UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    Menu* where;
    size_t index;
    if (!Locate(menu, item, flags, &where, &index)) return UINT(-1);
    const Item& it = where->items[index];
    UINT state = it.flags & (kStateBits | MF_SEPARATOR | MF_OWNERDRAW | MF_POPUP | MF_BITMAP);
    if (it.sub) {
        Menu* sub = Get(it.sub);
        state = (state & 0xFF) | (UINT(sub ? sub->items.size() : 0) << 8);
    }
    return state;
}

// A null buffer or a size of 0 or less returns the full length. Otherwise at most size-1 bytes are
// copied and terminated: size 4 with "Open" stores "Ope" and returns 3.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    Menu* where;
    size_t index;
    if (!Locate(menu, item, flags, &where, &index)) return 0;
    const std::string& text = where->items[index].text;
    if (!buffer || size <= 0) return int(text.size());
    int n = int(text.size()) < size - 1 ? int(text.size()) : size - 1;
    std::memcpy(buffer, text.data(), size_t(n));
    buffer[n] = 0;
    return n;
}

// check carries both the new MF_CHECKED bit and MF_BYPOSITION for Locate. It returns the old bit,
// or DWORD(-1) when no item matches.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    Menu* where;
    size_t index;
    if (!Locate(menu, item, check, &where, &index)) return DWORD(-1);
    Item& it = where->items[index];
    DWORD old = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

// Returns the previous gray and disabled bits, or -1 when no item matches.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    Menu* where;
    size_t index;
    if (!Locate(menu, item, enable, &where, &index)) return -1;
    Item& it = where->items[index];
    UINT old = it.flags & (MF_GRAYED | MF_DISABLED);
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return BOOL(old);
}

HMENU GetMenu(HWND hwnd)
{
    Window* w = FindOrFail(hwnd);
    if (!w || w->IsChild()) return nullptr;
    return w->menu;
}

// The previous menu is not destroyed. SWP_FRAMECHANGED makes the frame be recomputed with or
// without the bar.
BOOL SetMenu(HWND hwnd, HMENU menu)
{
    Window* w = FindOrFail(hwnd);
    if (!w || w->IsChild() || (menu && !IsMenu(menu))) return FALSE;
    w->menu = menu;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd)
{
    Window* w = FindOrFail(hwnd);
    if (!w) return FALSE;
    InvalidateFrame(w);
    return TRUE;
}

// The template begins with two words, version and offset, and its items start offset bytes after
// that 4-byte header. On a parse failure the partly built menu is destroyed.
HMENU LoadMenu(HINSTANCE inst, LPCSTR name)
{
    HRSRC res = FindResource(inst, name, RT_MENU);
    if (!res) return nullptr;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(inst, res)));
    DWORD size = SizeofResource(inst, res);
    Reader r{data, data + size};
    WORD version = r.Word();
    WORD offset = r.Word();
    if (!data || !r.ok || version != 0 || offset > size - 4) {
        OutputDebugString("LoadMenu: not a menu template\r\n");
        return nullptr;
    }
    r.p += offset;
    HMENU menu = CreateMenu();
    if (!ParseLevel(r, menu, 0)) {
        OutputDebugString("LoadMenu: the menu template is truncated or malformed\r\n");
        DestroyMenu(menu);
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return menu;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu) || !FindOrFail(owner)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UINT_PTR picked = 0;
    bool any = Track(menu, flags, x, y, owner, &picked);
    // With TPM_RETURNCMD the pick is returned and nothing is posted. Otherwise the result is TRUE
    // even when nothing was picked.
    if (flags & TPM_RETURNCMD) return any ? BOOL(picked) : 0;
    // The command arrives after this call has returned, as a posted message.
    if (any && !(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(picked, 0), 0);
    return TRUE;
}

}  // extern "C"
