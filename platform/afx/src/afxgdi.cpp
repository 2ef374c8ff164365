// Device contexts, drawing objects, menus and strings of the framework.
// Wrappers made by FromHandle for handles nobody owns here are temporary and
// never delete what they wrap.
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>

#include "afxwin.h"

namespace {

// Process-wide lookup tables behind the FromHandle functions. objects and dcs own their wrappers,
// menus holds borrowed pointers to CMenu objects that attached a handle, and tempMenus owns
// wrappers for menus no object has attached.
struct GdiTables {
    // Keyed by handle and kind, so one handle can have a separate wrapper for each wrapper class;
    // kind 0 is the plain CGdiObject wrapper.
    std::map<std::pair<HGDIOBJ, int>, std::unique_ptr<CGdiObject>> objects;  // temporary wrappers by kind
    std::unordered_map<HDC, std::unique_ptr<CDC>> dcs;
    std::unordered_map<HMENU, CMenu*> menus;
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> tempMenus;
    static GdiTables& Get()
    {
        // Allocated once and never freed, so the tables stay usable from destructors that run
        // during static teardown.
        static auto* t = new GdiTables;
        return *t;
    }
};

}  // namespace

// ---- strings -----------------------------------------------------------------------

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The argument list is copied before the first pass because vsnprintf consumes it; the copy
    // feeds the second pass.
    va_copy(again, args);
    // Measuring pass: with a null buffer and size 0, vsnprintf only returns the length the text
    // needs, e.g. 5 for "%d!" with 1234.
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative length is an encoding error; the string is then emptied rather than left holding
    // its old text.
    if (n < 0) {
        va_end(again);
        s_.clear();
        return;
    }
    // One extra byte for the terminator that vsnprintf always writes; the resize below drops it,
    // so 5 characters use a 6-byte buffer and end as length 5.
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    out.resize(size_t(n));
    s_ = out;
}

CString CStringArray::GetAt(int i) const
{
    // Out-of-range reads go through ASSERT and yield an empty string.
    if (i < 0 || i >= GetSize()) {
        ASSERT(!"CStringArray: index out of range");
        return CString();
    }
    return items_[size_t(i)];
}

void CStringArray::SetAt(int i, const char* s)
{
    // Out-of-range writes go through ASSERT and change nothing.
    if (i < 0 || i >= GetSize()) {
        ASSERT(!"CStringArray: index out of range");
        return;
    }
    items_[size_t(i)] = s;
}

// ---- drawing objects ---------------------------------------------------------------

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    // A null handle is refused and the current one is kept; otherwise the handle held so far is
    // deleted first, so Attach takes ownership of h.
    if (!h) return FALSE;
    DeleteObject();
    m_hObject = h;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // Detached before the system call, so m_hObject is null even if the delete fails.
    HGDIOBJ h = Detach();
    return ::DeleteObject(h);
}

CGdiObject* CGdiObject::Temporary(HGDIOBJ h, int kind, CGdiObject* (*make)())
{
    if (!h) return nullptr;
    // operator[] inserts an empty slot on first lookup, so calls with the same handle and kind
    // return the same wrapper until AfxFreeGdiTemporaries clears the table.
    auto& slot = GdiTables::Get().objects[{h, kind}];
    if (!slot) {
        // make picks the concrete wrapper class; the handle is stored directly, not through
        // Attach, so nothing is deleted.
        slot.reset(make());
        slot->m_hObject = h;
    }
    return slot.get();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    return Temporary(h, 0, [] { return new CGdiObject; });
}

// ---- device contexts ------------------------------------------------------------------

CDC::~CDC()
{
    if (owned_ && m_hDC) ::DeleteDC(m_hDC);
}

BOOL CDC::Attach(HDC dc)
{
    // A null handle, or an object that already holds a DC, is refused rather than replaced.
    if (!dc || m_hDC) return FALSE;
    m_hDC = dc;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = nullptr;
    // Clearing owned_ keeps the destructor from deleting a handle the caller now holds.
    owned_ = false;
    return dc;
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc) return nullptr;
    // Same caching as Temporary: one CDC wrapper per HDC until AfxFreeGdiTemporaries empties the
    // table.
    auto& slot = GdiTables::Get().dcs[dc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = dc;
    }
    return slot.get();
}

CPalette* CDC::SelectPalette(CPalette* pal, BOOL background)
{
    // Returns the previously selected palette as a temporary wrapper; a null pal selects a null
    // palette.
    return CPalette::FromHandle(::SelectPalette(m_hDC, pal ? (HPALETTE)pal->m_hObject : nullptr, background));
}

CGdiObject* CDC::SelectObject(CGdiObject* obj)
{
    if (!obj) return nullptr;
    // Returns the previously selected object as a temporary plain CGdiObject, not as the caller's
    // wrapper type.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, obj->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(index)));
}

void CDC::FillSolidRect(LPCRECT r, COLORREF colour)
{
    // The brush lives only for this one fill.
    HBRUSH b = ::CreateSolidBrush(colour);
    ::FillRect(m_hDC, r, b);
    ::DeleteObject(b);
}

CPoint CDC::MoveTo(int x, int y)
{
    // Returns the previous current position; it stays (0,0) if MoveToEx fails.
    POINT old{0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CSize CDC::GetTextExtent(const CString& text) const
{
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hDC, text, text.GetLength(), &s);
    return CSize(int(s.cx), int(s.cy));
}

CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr)
{
    // BeginPaint here pairs with EndPaint in the destructor, so the object must not outlive the
    // WM_PAINT handling.
    m_hDC = ::BeginPaint(hwnd_, &m_ps);
}

CPaintDC::~CPaintDC()
{
    if (m_hDC) ::EndPaint(hwnd_, &m_ps);
    // Cleared so that CDC's destructor, which runs next, finds no handle to delete.
    m_hDC = nullptr;
}

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr)
{
    m_hDC = ::GetDC(hwnd_);
}

CClientDC::~CClientDC()
{
    if (m_hDC) ::ReleaseDC(hwnd_, m_hDC);
    m_hDC = nullptr;
}

CWindowDC::CWindowDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr)
{
    m_hDC = ::GetWindowDC(hwnd_);
}

CWindowDC::~CWindowDC()
{
    if (m_hDC) ::ReleaseDC(hwnd_, m_hDC);
    m_hDC = nullptr;
}

// ---- menus ---------------------------------------------------------------------------

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::Attach(HMENU menu)
{
    if (!menu || m_hMenu) return FALSE;
    m_hMenu = menu;
    // Registers this object so that FromHandle returns it instead of a temporary wrapper.
    GdiTables::Get().menus[menu] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU m = m_hMenu;
    if (m) {
        auto& t = GdiTables::Get().menus;
        auto it = t.find(m);
        // The entry is removed only if it still names this object, since another CMenu may have
        // attached the same handle since.
        if (it != t.end() && it->second == this) t.erase(it);
    }
    m_hMenu = nullptr;
    return m;
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    // Detach runs before the destroy, so the table never maps a destroyed handle.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu) return nullptr;
    auto& t = GdiTables::Get();
    auto it = t.menus.find(menu);
    // An attached object takes precedence over a temporary wrapper.
    if (it != t.menus.end()) return it->second;
    auto& slot = t.tempMenus[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;  // not attached: a wrapper never destroys the menu
    }
    return slot.get();
}

void AfxFreeGdiTemporaries()
{
    auto& t = GdiTables::Get();
    // Handles are cleared before the wrappers are freed so their destructors delete nothing;
    // CMenu's destructor calls DestroyMenu, which returns at once on a null handle.
    for (auto& [h, o] : t.objects) o->m_hObject = nullptr;  // a wrapper never deletes what it wraps
    t.objects.clear();
    t.dcs.clear();
    for (auto& [h, m] : t.tempMenus) m->m_hMenu = nullptr;
    t.tempMenus.clear();
}
