// Window classes: one name space for the process, names without regard to
// case, extra bytes per class and per window.
#include <cstring>
#include <memory>

#include "backend/backend.h"
#include "kernel/module_table.h"
#include "plat/dialogs.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// Every registered class, built-in or not, plus the atom counter. Atoms start at 0xC000, grow by
// one per registration and are not reused after an unregister.
struct ClassTable {
    std::vector<std::unique_ptr<WndClass>> classes;
    ATOM nextAtom = 0xC000;
};

ClassTable& Classes()
{
    static ClassTable* table = new ClassTable;  // window procedures outlive static destruction
    return *table;
}

// A name whose pointer value is an integer resource is taken as a class atom, not as a string.
bool IsAtom(LPCSTR name)
{
    return IS_INTRESOURCE(name);
}

ATOM Register(const WNDCLASSEX& wc, bool builtin)
{
    // The name must be a non-empty string, since an atom cannot be registered. A procedure is
    // required, and each extra-byte count must lie in 0..0x10000.
    if (!wc.lpszClassName || IsAtom(wc.lpszClassName) || !*wc.lpszClassName || !wc.lpfnWndProc ||
        wc.cbWndExtra < 0 || wc.cbClsExtra < 0 || wc.cbWndExtra > 0x10000 || wc.cbClsExtra > 0x10000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Names are unique without regard to ASCII case, so registering "Edit" after "EDIT" fails.
    if (FindClass(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_unique<WndClass>();
    c->name = wc.lpszClassName;
    c->atom = Classes().nextAtom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtra = wc.cbClsExtra;
    c->wndExtra = wc.cbWndExtra;
    c->inst = wc.hInstance;
    c->icon = wc.hIcon;
    c->iconSm = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->brush = wc.hbrBackground;
    // An integer menu name is kept as an id and a string one is copied, so the caller's string
    // need not outlive the call.
    if (wc.lpszMenuName) {
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menuId = LOWORD(wc.lpszMenuName);
        else
            c->menuName = wc.lpszMenuName;
    }
    c->extra.assign(size_t(wc.cbClsExtra), 0);
    c->builtin = builtin;
    ATOM atom = c->atom;
    Classes().classes.push_back(std::move(c));
    return atom;
}

// Widens a WNDCLASS; the small icon stays null because WNDCLASS has none.
WNDCLASSEX FromWndClass(const WNDCLASS* wc)
{
    WNDCLASSEX ex{};
    ex.cbSize = sizeof ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return ex;
}

void FillInfo(const WndClass* c, WNDCLASSEX* out)
{
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->clsExtra;
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->inst;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->brush;
    // An id menu comes back as an integer resource. The string pointers point into the class
    // record and stay valid only while the class is registered.
    out->lpszMenuName = c->menuId ? MAKEINTRESOURCE(c->menuId) : (c->menuName.empty() ? nullptr : c->menuName.c_str());
    out->lpszClassName = c->name.c_str();
    out->hIconSm = c->iconSm;
}

// Indexes whose values are pointers; the 32-bit GetClassLong and SetClassLong refuse them through
// RefusePointerIndex.
bool IsClassPointerIndex(int index)
{
    return index == GCL_WNDPROC || index == GCL_HMODULE || index == GCL_MENUNAME;
}

WndClass* ClassOfWindow(HWND hwnd)
{
    Window* w = FindOrFail(hwnd);
    return w ? w->cls : nullptr;
}

}  // namespace

// Compares in ASCII only: lengths must match and a..z are folded to upper case, so bytes above 127
// must match exactly.
bool SameName(const std::string& a, const char* b)
{
    if (!b) return false;
    size_t n = std::strlen(b);
    if (n != a.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

WndClass* FindClass(LPCSTR name)
{
    if (!name) return nullptr;
    for (auto& c : Classes().classes) {
        // An atom name matches by number, any other name by spelling.
        if (IsAtom(name) ? c->atom == LOWORD(name) : SameName(c->name, name)) return c.get();
    }
    return nullptr;
}

// Built-in classes get the arrow cursor and no instance. If the name is already registered,
// Register fails and that failure is ignored here.
void RegisterBuiltinClass(const char* name, UINT style, WNDPROC proc, int wndExtra, HBRUSH brush)
{
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = wndExtra;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    Register(wc, true);
}

}  // namespace plat::user

namespace plat {

// Reports whether any live window runs code from the module at base. That code may be the window's
// own procedure, its class's procedure or, for a dialog, the procedure kept at DWL_DLGPROC.
bool WindowCodeIn(const void* base)
{
    if (!base) return false;
    auto in = [base](auto proc) { return ObjectBaseOf(reinterpret_cast<const void*>(proc)) == base; };
    for (HWND h : user::AllWindows()) {
        const user::Window* w = user::Find(h);
        if (!w) continue;
        if (in(w->proc) || in(w->cls->proc)) return true;
        // A dialog keeps its procedure in the extra bytes every dialog class reserves.
        if (w->cls->wndExtra >= DLGWINDOWEXTRA && in(user::GetExtra<LONG_PTR>(w->extra, DWL_DLGPROC)))
            return true;
    }
    return false;
}

// Erases the classes that callers registered whose procedure lies in the module at base. Built-in
// classes and classes still used by a window are kept.
void DropClassesIn(const void* base)
{
    if (!base) return;
    auto& list = user::Classes().classes;
    std::erase_if(list, [base](const std::unique_ptr<user::WndClass>& c) {
        return !c->builtin && c->windows == 0 && ObjectBaseOf(reinterpret_cast<const void*>(c->proc)) == base;
    });
}

}  // namespace plat

using namespace plat::user;

extern "C" {

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(FromWndClass(wc), false);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*wc, false);
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE)
{
    auto& list = Classes().classes;
    for (auto it = list.begin(); it != list.end(); ++it) {
        WndClass* c = it->get();
        // Matching follows FindClass: by atom for an integer name, otherwise by spelling without
        // regard to case. The instance argument is not consulted.
        if (IsAtom(name) ? c->atom != LOWORD(name) : !SameName(c->name, name)) continue;
        // A class still used by a window cannot go, because each such window holds a pointer to
        // it.
        if (c->windows > 0) {
            SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
            return FALSE;
        }
        list.erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR name, LPWNDCLASSEX wc)
{
    WndClass* c = FindClass(name);
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    FillInfo(c, wc);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, LPWNDCLASS wc)
{
    WNDCLASSEX ex{};
    // Copies every field except the small icon, which WNDCLASS has no room for.
    if (!wc || !GetClassInfoEx(inst, name, &ex)) return FALSE;
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = ex.lpszMenuName;
    wc->lpszClassName = ex.lpszClassName;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    WndClass* c = ClassOfWindow(hwnd);
    if (!c || !buffer || size <= 0) return 0;
    int n = int(c->name.size());
    // The name is cut to size-1 bytes and always terminated; the count returned excludes the
    // terminator. For example, "Button" into a 4-byte buffer gives "But" and 3.
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, c->name.data(), size_t(n));
    buffer[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    WndClass* c = ClassOfWindow(hwnd);
    if (!c) return 0;
    // A non-negative index reads a pointer-sized value from the class's extra bytes at that byte
    // offset.
    if (index >= 0) return GetExtra<ULONG_PTR>(c->extra, index);
    switch (index) {
    case GCL_MENUNAME: return c->menuId ? c->menuId : (ULONG_PTR)(c->menuName.empty() ? nullptr : c->menuName.c_str());
    case GCL_HBRBACKGROUND: return (ULONG_PTR)c->brush;
    case GCL_HCURSOR: return (ULONG_PTR)c->cursor;
    case GCL_HICON: return (ULONG_PTR)c->icon;
    case GCL_HMODULE: return (ULONG_PTR)c->inst;
    case GCL_CBWNDEXTRA: return ULONG_PTR(c->wndExtra);
    case GCL_CBCLSEXTRA: return ULONG_PTR(c->clsExtra);
    case GCL_WNDPROC: return (ULONG_PTR)c->proc;
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    WndClass* c = ClassOfWindow(hwnd);
    if (!c) return 0;
    if (index >= 0) return SetExtra<ULONG_PTR>(c->extra, index, ULONG_PTR(value));
    // The previous value is read first so it can be returned. An index that cannot be set, such as
    // GCW_ATOM or GCL_MENUNAME, reports ERROR_INVALID_INDEX and returns 0.
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCL_HBRBACKGROUND: c->brush = (HBRUSH)value; break;
    case GCL_HCURSOR: c->cursor = (HCURSOR)value; break;
    case GCL_HICON: c->icon = (HICON)value; break;
    case GCL_WNDPROC:
        // A null procedure is refused, so the class always keeps one to call.
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        c->proc = (WNDPROC)value;
        break;
    case GCL_STYLE: c->style = UINT(value); break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    return old;
}

DWORD GetClassLong(HWND hwnd, int index)
{
    if (IsClassPointerIndex(index)) return RefusePointerIndex("GetClassLong");
    // A non-negative index reads a 32-bit value from the extra bytes, narrower than
    // GetClassLongPtr's read at the same offset.
    if (index >= 0) {
        WndClass* c = ClassOfWindow(hwnd);
        return c ? GetExtra<DWORD>(c->extra, index) : 0;
    }
    return DWORD(GetClassLongPtr(hwnd, index));
}

DWORD SetClassLong(HWND hwnd, int index, LONG value)
{
    if (IsClassPointerIndex(index)) return RefusePointerIndex("SetClassLong");
    if (index >= 0) {
        WndClass* c = ClassOfWindow(hwnd);
        return c ? SetExtra<DWORD>(c->extra, index, DWORD(value)) : 0;
    }
    return DWORD(SetClassLongPtr(hwnd, index, value));
}

}  // extern "C"
