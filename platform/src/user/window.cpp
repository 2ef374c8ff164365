// Windows: the table of live windows, creation and destruction with their
// message orders, the tree of parents, owners and children, window longs,
// text and properties.
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "backend/backend.h"
#include "kernel/module_table.h"
#include "user/dcs.h"
#include "user/gdi_link.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// Owns every Window, keyed by its handle value. The desktop is one of them, and its handle is also
// kept separately.
struct WindowTable {
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
    // Handles are never reused within a run, so a stale handle always fails.
    uintptr_t next = 0x20000;
    HWND desktop = nullptr;
};

WindowTable& Table()
{
    // Allocated once and never deleted.
    static WindowTable* table = new WindowTable;
    return *table;
}

LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCALCSIZE answered with 0 leaves the desktop's client area equal to its window. WM_CLOSE
    // is swallowed here instead of reaching DefWindowProc.
    if (msg == WM_NCCALCSIZE || msg == WM_CLOSE) return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND NewHandle()
{
    uintptr_t h = Table().next;
    // Handles step by 4 from the starting value.
    Table().next += 4;
    return reinterpret_cast<HWND>(h);
}

// The desktop is given its builtin class, the whole screen, WS_VISIBLE and WS_CLIPCHILDREN. It is
// marked created without any messages being sent.
Window* MakeDesktop()
{
    RegisterBuiltinClass("#32769", 0, DesktopProc, 0, nullptr);
    auto w = std::make_unique<Window>();
    w->handle = NewHandle();
    w->cls = FindClass("#32769");
    w->cls->windows++;
    w->proc = DesktopProc;
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    w->window = w->client = RECT{0, 0, kScreenWidth, kScreenHeight};
    w->created = true;
    Window* raw = w.get();
    Table().desktop = w->handle;
    Table().windows.emplace(reinterpret_cast<uintptr_t>(w->handle), std::move(w));
    return raw;
}

// Depth first, with each parent before its children and children in z-order.
void CollectTree(HWND hwnd, std::vector<HWND>& out)
{
    Window* w = Find(hwnd);
    if (!w) return;
    out.push_back(hwnd);
    for (HWND c : w->children) CollectTree(c, out);
}

// wParam carries the id of the child sending at that level, while lParam always carries the new or
// dying window. For a grandchild G (id 5) in child C (id 7) in top-level T, C gets (event,5) and T
// gets (event,7), both with G in lParam. The loop stops at a top-level window.
void NotifyParents(HWND hwnd, UINT event)
{
    // A child tells each ancestor in turn, until one of them asked not to
    // report its own children.
    HWND child = hwnd;
    for (;;) {
        Window* c = Find(child);
        if (!c || IsTopLevel(c) || !c->IsChild() || (c->exStyle & WS_EX_NOPARENTNOTIFY)) return;
        HWND parent = c->parent;
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, c->id), (LPARAM)hwnd);
        child = parent;
    }
}

// WM_DESTROY goes to the parent first and then down the tree. destroying is set before each
// message is sent.
void SendDestroyMessages(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w) return;
    w->destroying = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) SendDestroyMessages(c);
}

// The window is taken only out of its parent's child list; its parent field stays as it was.
void Unlink(Window* w)
{
    if (Window* p = Find(w->parent)) {
        auto& kids = p->children;
        for (auto it = kids.begin(); it != kids.end(); ++it)
            if (*it == w->handle) {
                kids.erase(it);
                break;
            }
    }
}

// Children are freed first, so WM_NCDESTROY reaches the deepest windows before their parents. With
// sendMessages false, nothing is sent at all.
void Free(HWND hwnd, bool sendMessages)
{
    Window* w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) Free(c, sendMessages);
    if (sendMessages) {
        w->destroying = true;
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
        w = Find(hwnd);
        if (!w) return;
    }
    // Timers, queued messages, input state, the menu, the own DC and the properties are dropped
    // before the record is erased.
    KillTimersOf(hwnd);
    RemoveMessagesFor(hwnd);
    DropWindow(hwnd);
    DestroyMenuOf(hwnd);
    FreeOwnDC(hwnd);
    w->props.clear();
    // Windows it owned lose their owner rather than keep a dead handle.
    for (auto& [h, other] : Table().windows)
        if (other->owner == hwnd) other->owner = nullptr;
    Unlink(w);
    WndClass* cls = w->cls;
    // The class count is lowered before the record goes, so the check below sees this window as
    // already gone.
    cls->windows--;
    Table().windows.erase(reinterpret_cast<uintptr_t>(hwnd));
    // The class of a library freed while this window lived: its own detach
    // could not unregister it, and its code is to leave the process.
    if (cls->windows == 0 && !cls->builtin && HeldModuleCode(reinterpret_cast<const void*>(cls->proc)))
        UnregisterClass(MAKEINTRESOURCE(cls->atom), nullptr);
}

// Only GWL_USERDATA has a slot; every other index gives nullptr.
LONG_PTR* PointerSlot(Window* w, int index)
{
    switch (index) {
    case GWL_USERDATA: return &w->userData;
    default: return nullptr;
    }
}

bool IsWindowPointerIndex(int index)
{
    // The indexes whose values are pointers or handles. GWL_USERDATA is not among them, so the
    // 32-bit calls still accept it.
    return index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT;
}

std::string PropName(LPCSTR name)
{
    // An atom becomes "#" and its number, so atom 42 and the string "#42" name the same property.
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD(name));
    return name;
}

void SetStyle(HWND hwnd, int index, DWORD value)
{
    Window* w = Find(hwnd);
    // The caller must pass a live window. The handler of WM_STYLECHANGING may rewrite styleNew,
    // and whatever it leaves there is stored.
    STYLESTRUCT ss{index == GWL_STYLE ? w->style : w->exStyle, value};
    SendMessage(hwnd, WM_STYLECHANGING, WPARAM(index), (LPARAM)&ss);
    w = Find(hwnd);
    if (!w) return;
    if (index == GWL_STYLE)
        w->style = ss.styleNew;
    else
        w->exStyle = ss.styleNew;
    // Only the style value is stored; no frame or repaint work follows.
    SendMessage(hwnd, WM_STYLECHANGED, WPARAM(index), (LPARAM)&ss);
}

}  // namespace

Window* Find(HWND hwnd)
{
    auto& t = Table();
    // Any lookup creates the desktop first, so the desktop exists before any other window.
    if (!t.desktop) MakeDesktop();
    auto it = t.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == t.windows.end() ? nullptr : it->second.get();
}

Window* FindOrFail(HWND hwnd)
{
    Window* w = Find(hwnd);
    // Sets the error only on failure; a found window leaves the last error untouched.
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

Window* Desktop()
{
    auto& t = Table();
    if (!t.desktop) return MakeDesktop();
    return Find(t.desktop);
}

HWND DesktopHandle()
{
    return Desktop()->handle;
}

bool IsTopLevel(const Window* w)
{
    // The desktop itself has no parent, so it is not a top-level window.
    return w->parent && w->parent == Table().desktop;
}

Window* TopLevelOf(Window* w)
{
    while (w && !IsTopLevel(w)) w = Find(w->parent);
    return w;
}

std::vector<HWND> AllWindows()
{
    std::vector<HWND> out;
    // The desktop itself is not in the list.
    for (HWND top : Desktop()->children) CollectTree(top, out);
    return out;
}

std::vector<HWND> TopLevelWindows()
{
    // A copy, so callers may create or destroy windows while walking it.
    return Desktop()->children;
}

bool IsDescendant(HWND ancestor, HWND hwnd)
{
    // Equality counts, and the desktop is an ancestor of every window.
    for (Window* w = Find(hwnd); w; w = Find(w->parent))
        if (w->handle == ancestor) return true;
    return false;
}

bool Visible(const Window* w)
{
    // The walk includes the desktop at the top.
    for (; w; w = Find(w->parent))
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

void DestroyAllSilently()
{
    std::vector<HWND> tops = TopLevelWindows();
    // No message is sent, and the desktop itself survives.
    for (HWND h : tops) Free(h, false);
}

std::string DescribeWindow(const Window* w)
{
    char buf[200];
    RECT r = ScreenWindowRect(w);
    // The text is cut to 40 characters, and the rect is in screen coordinates.
    std::snprintf(buf, sizeof buf, "%p %s \"%.40s\" %s%s (%d,%d)-(%d,%d)", (void*)w->handle, w->cls->name.c_str(),
                  w->text.c_str(), (w->style & WS_VISIBLE) ? "visible" : "hidden",
                  (w->style & WS_DISABLED) ? " disabled" : "", int(r.left), int(r.top), int(r.right), int(r.bottom));
    return buf;
}

int RefusePointerIndex(const char* call)
{
    // For "GetWindowLong" the line reads "GetWindowLong: pointer index, use GetWindowLongPtr".
    std::string line = std::string(call) + ": pointer index, use " + call + "Ptr\r\n";
    OutputDebugString(line.c_str());
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

}  // namespace plat::user

using namespace plat::user;

extern "C" {

// Every message sent during creation may destroy the window, so the window is looked up again
// after each one and nullptr is answered if it is gone. The order is: CBT hook, WM_GETMINMAXINFO
// for top-level windows, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, parent notification, WM_SIZE,
// WM_MOVE, then showing.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param)
{
    WndClass* cls = FindClass(className);
    if (!cls) {
        char line[160];
        std::snprintf(line, sizeof line, "CreateWindowEx: no window class \"%.100s\"\r\n",
                      IS_INTRESOURCE(className) ? "#atom" : (className ? className : "(null)"));
        OutputDebugString(line);
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    Window* desktop = Desktop();
    HWND parentHandle = desktop->handle;
    HWND owner = nullptr;
    // A non-child window given a parent stays top-level and is owned by that parent's top-level
    // window.
    if (parent && parent != desktop->handle) {
        Window* p = FindOrFail(parent);
        if (!p) return nullptr;
        if (style & WS_CHILD)
            parentHandle = parent;
        else
            owner = TopLevelOf(p)->handle;
    } else if ((style & WS_CHILD) && !parent) {
        SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }
    bool topLevel = parentHandle == desktop->handle;
    // CW_USEDEFAULT in x puts the window at 0,0 and ignores y.
    if (x == CW_USEDEFAULT) x = y = 0;
    // The default size is the whole screen for top-level windows and zero for children; height is
    // taken together with width.
    if (width == CW_USEDEFAULT) {
        width = topLevel ? kScreenWidth : 0;
        height = topLevel ? kScreenHeight : 0;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->handle = NewHandle();
    w->cls = cls;
    w->proc = cls->proc;
    // Visibility, maximise and minimise are held back and applied by ShowWindow at the end, so the
    // window is not shown while it is being created.
    DWORD showStyle = style & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    // Overlapped windows always have a caption.
    if (topLevel && !(style & (WS_POPUP | WS_CHILD))) w->style |= WS_CAPTION | WS_CLIPSIBLINGS;
    if (topLevel) w->style |= WS_CLIPSIBLINGS;
    w->exStyle = exStyle;
    w->inst = inst;
    w->parent = parentHandle;
    w->owner = owner;
    // The client equals the window until WM_NCCALCSIZE answers.
    w->window = w->client = RECT{x, y, x + width, y + height};
    w->restore = w->window;
    w->extra.assign(size_t(cls->wndExtra), 0);
    // For a child, the menu argument is its id.
    if (w->IsChild())
        w->id = (UINT_PTR)menu;
    else
        w->menu = menu;
    HWND hwnd = w->handle;
    cls->windows++;
    Table().windows.emplace(reinterpret_cast<uintptr_t>(hwnd), std::move(owned));

    Window* p = Find(parentHandle);
    if (topLevel && cls->icon) ShowAppIcon(cls->icon);
    if (topLevel)
        ZOrderInsert(p, hwnd, (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    else
        p->children.push_back(hwnd);  // children keep creation order: the first is on top

    // The class menu is loaded only for a non-child window that was not given a menu. The window
    // is looked up again because loading may run code.
    if (!w->IsChild() && !w->menu && (cls->menuId || !cls->menuName.empty())) {
        HMENU m = LoadMenu(cls->inst, cls->menuId ? MAKEINTRESOURCE(cls->menuId) : cls->menuName.c_str());
        if (Window* again = Find(hwnd)) again->menu = m;
    }

    CREATESTRUCT cs{param, inst, menu, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
    CBT_CREATEWND cbt{&cs, HWND_TOP};
    // A nonzero answer from the CBT hook cancels creation and frees the window without messages.
    if (CallCbtHook(HCBT_CREATEWND, (WPARAM)hwnd, (LPARAM)&cbt)) {
        Free(hwnd, false);
        return nullptr;
    }
    if (!Find(hwnd)) return nullptr;

    if (topLevel) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{kScreenWidth, kScreenHeight};
        mmi.ptMaxPosition = POINT{0, 0};
        mmi.ptMinTrackSize = POINT{112, 27};
        mmi.ptMaxTrackSize = POINT{kScreenWidth, kScreenHeight};
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    }
    if (!Find(hwnd)) return nullptr;

    if (!SendMessage(hwnd, WM_NCCREATE, 0, (LPARAM)&cs)) {
        OutputDebugString("CreateWindowEx: WM_NCCREATE refused the window\r\n");
        // A window refused by WM_NCCREATE gets WM_NCDESTROY but no WM_DESTROY.
        Free(hwnd, true);
        return nullptr;
    }
    w = Find(hwnd);
    if (!w) return nullptr;
    w->created = true;

    RECT rc = w->window;
    // The window rect, in parent coordinates, goes in; the client rect comes back in the same
    // coordinates.
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&rc);
    w = Find(hwnd);
    if (!w) return nullptr;
    w->client = rc;

    if (SendMessage(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        OutputDebugString("CreateWindowEx: WM_CREATE refused the window\r\n");
        // A refusal by WM_CREATE goes through the full DestroyWindow sequence.
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Find(hwnd)) return nullptr;

    NotifyParents(hwnd, WM_CREATE);
    w = Find(hwnd);
    if (!w) return nullptr;
    RECT c = w->client;
    // WM_SIZE carries the client size, and WM_MOVE the client origin in the parent's client
    // coordinates.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    w = Find(hwnd);
    if (!w) return nullptr;
    c = w->client;
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
    if (!Find(hwnd)) return nullptr;

    if (showStyle & WS_VISIBLE) {
        // Maximised takes precedence over minimised when both are given.
        int cmd = (showStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                  : (showStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                              : SW_SHOW;
        ShowWindow(hwnd, cmd);
    }
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    Window* w = FindOrFail(hwnd);
    if (!w || w->handle == DesktopHandle()) return FALSE;
    // A call made while the window is already being destroyed answers TRUE and does nothing more.
    if (w->destroying) return TRUE;
    w->destroying = true;

    // Owned windows go first: a box or a dialog never outlives its owner.
    std::vector<HWND> ownedList;
    // Only top-level windows are scanned, since only non-child windows are given an owner at
    // creation.
    for (HWND top : TopLevelWindows())
        if (Window* o = Find(top); o && o->owner == hwnd) ownedList.push_back(top);
    for (HWND o : ownedList) DestroyWindow(o);

    // A visible window is hidden before any destroy message is sent.
    if (Find(hwnd) && (Find(hwnd)->style & WS_VISIBLE))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Find(hwnd)) return TRUE;
    ForgetWindow(hwnd);
    NotifyParents(hwnd, WM_DESTROY);
    // WM_DESTROY goes top-down first, then Free sends WM_NCDESTROY bottom-up.
    SendDestroyMessages(hwnd);
    Free(hwnd, true);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    return hwnd && Find(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && Visible(w);
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = FindOrFail(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // The answer is the previous disabled state. For example, enabling an enabled window returns
    // FALSE at once and sends no WM_ENABLE.
    if (bool(enable) == !wasDisabled) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // Disabling takes the focus away from the window and from any of its descendants.
        if (IsDescendant(hwnd, GetFocus())) SetFocus(nullptr);
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || !parent || w->handle == parent) return FALSE;
    // Strict, and by parents only: owners do not count, and the walk stops below the desktop, so
    // no window is a child of the desktop here.
    for (Window* p = Find(w->parent); p && p->handle != DesktopHandle(); p = Find(p->parent))
        if (p->handle == parent) return TRUE;
    return FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

HWND GetDesktopWindow(void)
{
    return DesktopHandle();
}

HWND GetParent(HWND hwnd)
{
    Window* w = FindOrFail(hwnd);
    if (!w) return nullptr;
    // A child answers its parent, a popup its owner, and an overlapped window nullptr.
    if (w->IsChild()) return w->parent;
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
}

// GA_PARENT: the parent, the desktop for a top-level window; GA_ROOT: the
// top-level window the parents lead to; GA_ROOTOWNER: that window's owners'
// root as well.
HWND GetAncestor(HWND hwnd, UINT flags)
{
    Window* w = FindOrFail(hwnd);
    if (!w || w->handle == DesktopHandle()) return nullptr;
    switch (flags) {
        case GA_PARENT:
            return w->parent;
        case GA_ROOT:
            return TopLevelOf(w)->handle;
        case GA_ROOTOWNER:
            w = TopLevelOf(w);
            while (Window* owner = w->owner ? Find(w->owner) : nullptr) w = TopLevelOf(owner);
            return w->handle;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND SetParent(HWND hwnd, HWND parent)
{
    Window* w = FindOrFail(hwnd);
    if (!w || w->handle == DesktopHandle()) return nullptr;
    HWND newParent = parent ? parent : DesktopHandle();
    Window* np = FindOrFail(newParent);
    if (!np) return nullptr;
    // Refuses to move a window under itself or under one of its own descendants.
    if (IsDescendant(hwnd, newParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND old = w->parent;
    // The same parent answers at once, with no repaint.
    if (old == newParent) return old;
    bool wasVisible = Visible(w);
    // The old visible region is taken before the move so that the area it uncovers can be
    // repainted.
    Region before = wasVisible ? VisibleRegion(w, false) : Region();
    Unlink(w);
    w->parent = newParent;
    // The numbers of its rectangle stay, so the window keeps its place
    // relative to the new parent's client area.
    np->children.insert(np->children.begin(), hwnd);
    if (IsTopLevel(w)) {
        // Under the desktop, the entry just put at the front is taken out again and placed by
        // ZOrderInsert, so topmost windows keep their band.
        Desktop()->children.erase(Desktop()->children.begin());
        ZOrderInsert(Desktop(), hwnd, (w->exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    } else {
        // A window that becomes a child loses its owner.
        w->owner = nullptr;
    }
    if (wasVisible) InvalidateExposed(before, hwnd);
    if (Visible(w)) {
        Invalidate(w, nullptr, true, true);
        InvalidateFrame(w);
    }
    return old;
}

HWND GetTopWindow(HWND hwnd)
{
    // A null window means the desktop, so the answer is the topmost top-level window.
    Window* w = hwnd ? FindOrFail(hwnd) : Desktop();
    if (!w || w->children.empty()) return nullptr;
    return w->children.front();
}

HWND GetWindow(HWND hwnd, UINT cmd)
{
    Window* w = FindOrFail(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_OWNER) return w->owner;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    Window* p = Find(w->parent);
    if (!p) return nullptr;
    const auto& sib = p->children;
    size_t i = 0;
    while (i < sib.size() && sib[i] != hwnd) ++i;
    switch (cmd) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return i + 1 < sib.size() ? sib[i + 1] : nullptr;
    case GW_HWNDPREV: return i > 0 && i < sib.size() ? sib[i - 1] : nullptr;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    WndClass* cls = nullptr;
    if (className) {
        cls = FindClass(className);
        // An unknown class name gives nullptr without any search.
        if (!cls) return nullptr;
    }
    // Only top-level windows are searched, top of the z-order first. The text is compared ignoring
    // ASCII case.
    for (HWND top : TopLevelWindows()) {
        Window* w = Find(top);
        if (cls && w->cls != cls) continue;
        if (windowName && !SameName(w->text, windowName)) continue;
        return top;
    }
    return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc) return FALSE;
    // The list is a copy, and windows destroyed during the walk are skipped.
    for (HWND h : TopLevelWindows())
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    Window* p = parent ? FindOrFail(parent) : Desktop();
    if (!p || !proc) return FALSE;
    std::vector<HWND> all;
    // The whole subtree is collected before the first call, depth first, so windows created during
    // the walk are not visited. A null parent means every window.
    for (HWND c : p->children) CollectTree(c, all);
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    // The buffer is emptied first, so a failed call leaves an empty string.
    buffer[0] = 0;
    if (!FindOrFail(hwnd)) return 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), (LPARAM)buffer));
}

int GetWindowTextLength(HWND hwnd)
{
    if (!FindOrFail(hwnd)) return 0;
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    if (!FindOrFail(hwnd)) return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)text) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    // A non-negative index reads the extra bytes at that byte offset.
    if (index >= 0) return GetExtra<LONG_PTR>(w->extra, index);
    switch (index) {
    case GWL_WNDPROC: return (LONG_PTR)w->proc;
    case GWL_HINSTANCE: return (LONG_PTR)w->inst;
    case GWL_HWNDPARENT: return (LONG_PTR)(w->IsChild() ? w->parent : w->owner);
    case GWL_ID: return LONG_PTR(w->id);
    // The styles pass through LONG, so a set top bit is sign-extended.
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
    case GWL_USERDATA: return w->userData;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    if (index >= 0) return SetExtra<LONG_PTR>(w->extra, index, value);
    // The old value is read before any change is made. For styles, this is the value before the
    // style messages.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null window procedure is refused.
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        w->proc = (WNDPROC)value;
        return old;
    case GWL_HINSTANCE: w->inst = (HINSTANCE)value; return old;
    case GWL_HWNDPARENT:
        // For a child, the new parent is applied through SetParent, and its answer, the old
        // parent, is returned.
        if (w->IsChild()) return (LONG_PTR)SetParent(hwnd, (HWND)value);
        if (value && !IsWindow((HWND)value)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        w->owner = (HWND)value;
        return old;
    case GWL_ID: w->id = UINT_PTR(value); return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: SetStyle(hwnd, index, DWORD(value)); return old;
    }
    // GWL_USERDATA reaches this point, since the switch above does not handle it.
    if (LONG_PTR* slot = PointerSlot(w, index)) {
        *slot = value;
        return old;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG GetWindowLong(HWND hwnd, int index)
{
    // Pointer indexes are refused even before the handle is checked.
    if (IsWindowPointerIndex(index)) return RefusePointerIndex("GetWindowLong");
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    if (index >= 0) return GetExtra<LONG>(w->extra, index);
    return LONG(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    if (IsWindowPointerIndex(index)) return RefusePointerIndex("SetWindowLong");
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    if (index >= 0) return SetExtra<LONG>(w->extra, index, value);
    // The style is zero-extended through DWORD rather than sign-extended.
    if (index == GWL_STYLE || index == GWL_EXSTYLE) return LONG(SetWindowLongPtr(hwnd, index, LONG_PTR(DWORD(value))));
    return LONG(SetWindowLongPtr(hwnd, index, value));
}

WORD GetWindowWord(HWND hwnd, int index)
{
    Window* w = FindOrFail(hwnd);
    // Reads any byte offset of the extra bytes; there are no negative indexes.
    return w ? GetExtra<WORD>(w->extra, index) : 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    Window* w = FindOrFail(hwnd);
    return w ? SetExtra<WORD>(w->extra, index, value) : 0;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data)
{
    Window* w = FindOrFail(hwnd);
    if (!w || !name) return FALSE;
    std::string key = PropName(name);
    // Names match ignoring case, and a match has its data replaced in place.
    for (auto& p : w->props)
        if (SameName(p.name, key.c_str())) {
            p.data = data;
            return TRUE;
        }
    w->props.push_back(Prop{key, data});
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name)
{
    // Uses Find, so an invalid window sets no error.
    Window* w = Find(hwnd);
    if (!w || !name) return nullptr;
    std::string key = PropName(name);
    for (auto& p : w->props)
        if (SameName(p.name, key.c_str())) return p.data;
    return nullptr;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name)
{
    Window* w = Find(hwnd);
    if (!w || !name) return nullptr;
    std::string key = PropName(name);
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (SameName(it->name, key.c_str())) {
            HANDLE data = it->data;
            w->props.erase(it);
            return data;
        }
    return nullptr;
}

int EnumProps(HWND hwnd, PROPENUMPROC proc)
{
    Window* w = Find(hwnd);
    if (!w || !proc) return -1;
    // The properties are copied, so the procedure may add or remove properties while the walk goes
    // on.
    std::vector<Prop> copy = w->props;
    int last = -1;
    for (auto& p : copy) {
        last = proc(hwnd, p.name.c_str(), p.data);
        if (!last) break;
    }
    // The answer is the last result of the procedure, the first zero stops the walk, and -1 is
    // returned when no property was visited.
    return last;
}

}  // extern "C"
