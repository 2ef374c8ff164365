// The small application framework the control room stands on: an
// application object, windows with message maps and a handle map, frames,
// menus, device contexts and drawing objects, strings and rectangles. Only
// what the control room uses.
#pragma once

#include <string>
#include <vector>

#include "plat/windows.h"

// ---- diagnostics ---------------------------------------------------------------
void AfxAssertFailed(const char* file, int line);
void AfxTrace(const char* format, ...);
#ifdef NDEBUG
// In release builds ASSERT drops its expression entirely, so it is never evaluated, while VERIFY
// still evaluates its expression for its side effects and only discards the check; TRACE arguments
// are not evaluated either.
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#else
// The debug ASSERT evaluates f once and, when it is false, hands the source file and line of the
// place where ASSERT was written to AfxAssertFailed.
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailed(__FILE__, __LINE__))
// VERIFY is the same check as ASSERT in debug builds, so an expression with side effects runs in
// both kinds of build and only the check disappears in release.
#define VERIFY(f) ASSERT(f)
#define TRACE(...) AfxTrace(__VA_ARGS__)
#endif

// Command ids matched against nID by WM_COMMAND message map entries.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101

class CWnd;
class CDC;
class CMenu;
class CWinApp;

// ---- values ---------------------------------------------------------------------
class CPoint : public POINT {
   public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}
    // Splits the LPARAM into its low and high words and sign-extends each through SHORT, so a
    // mouse position left of or above the window stays negative: 0x0005FFFE gives x = -2, y = 5.
    // It is explicit so that a plain integer never turns into a point unnoticed.
    explicit CPoint(LPARAM l) : POINT{SHORT(LOWORD(l)), SHORT(HIWORD(l))} {}
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};

class CSize : public SIZE {
   public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
};

class CRect : public RECT {
   public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // Width and Height are plain differences, so a rectangle with right below left gives a
    // negative width, which IsRectEmpty counts as empty.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division rounds toward zero: (0,0,5,5) has its center at (2,2).
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Zero or negative width or height counts as empty: (10,10,10,20) is empty.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    // Shrinks each side by passing negated amounts to InflateRect: (0,0,100,50) deflated by 5 and
    // 5 becomes (5,5,95,45).
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    // These conversions let a CRect be passed directly wherever the window and drawing calls take
    // RECT pointers.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    bool operator==(const CRect& o) const { return EqualRect(this, &o) != 0; }
};

// Wraps a std::string; a null pointer given to the constructor, assignment or append is treated as
// an empty string, so the object never holds a null.
class CString {
   public:
    CString() = default;
    CString(const char* s) : s_(s ? s : "") {}
    CString(const std::string& s) : s_(s) {}
    CString& operator=(const char* s)
    {
        s_ = s ? s : "";
        return *this;
    }
    CString& operator+=(const char* s)
    {
        s_ += s ? s : "";
        return *this;
    }
    // The pointer comes from c_str, so it stays valid only until this string is next changed or
    // destroyed.
    operator const char*() const { return s_.c_str(); }
    int GetLength() const { return int(s_.size()); }
    BOOL IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    // An index outside 0..GetLength()-1 yields 0 instead of failing.
    char GetAt(int i) const { return i >= 0 && i < GetLength() ? s_[size_t(i)] : 0; }
    // printf rules.
    void Format(const char* format, ...);
    // A null right-hand side compares equal to an empty string.
    bool operator==(const char* o) const { return s_ == (o ? o : ""); }
    const std::string& str() const { return s_; }

   private:
    std::string s_;
};

class CStringArray {
   public:
    // A negative size is clamped to 0; growing appends empty strings, and shrinking drops items
    // from the end.
    void SetSize(int n) { items_.resize(n > 0 ? size_t(n) : 0); }
    int GetSize() const { return int(items_.size()); }
    // Out of range: an empty string and an assertion in debug builds.
    CString GetAt(int i) const;
    void SetAt(int i, const char* s);
    // Returns the index of the new item, so the third Add on an empty array returns 2; a null s is
    // stored as an empty string through CString's constructor.
    int Add(const char* s)
    {
        items_.emplace_back(s);
        return int(items_.size()) - 1;
    }
    // Returns a copy through GetAt, so it cannot be used to assign; use SetAt to change an item.
    CString operator[](int i) const { return GetAt(i); }

   private:
    std::vector<CString> items_;
};

// ---- objects and message maps ----------------------------------------------------
class CObject {
   public:
    virtual ~CObject() = default;
};

class CCmdTarget;
// One row of a message map. A dispatcher matches a row on message, and for WM_COMMAND also on code
// and id range, then calls pfn.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_COMMAND entries carry their code and id range
    // Notification code matched by ON_CONTROL rows; ON_COMMAND and ON_COMMAND_RANGE rows leave it
    // 0.
    UINT nCode;
    // nID to nLastID is an inclusive id range; ON_COMMAND sets both to the same id.
    UINT nID;
    UINT nLastID;
    // Thunk made by AFX_THUNK: it receives the target as a CCmdTarget, casts it to the class that
    // declared the map, and returns the message result.
    LRESULT (*pfn)(CCmdTarget* target, UINT msg, WPARAM wParam, LPARAM lParam);
};
// Links one class's entries to its base class's map, so a lookup can walk from the most derived
// map toward CCmdTarget. The entry array ends with the all-zero row with a null pfn that
// END_MESSAGE_MAP adds.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Stands for all seven WM_CTLCOLOR* messages in a map.
constexpr UINT AFX_WM_CTLCOLOR = 0x0019;

// Leaves the access level at protected after it. GetMessageMap is marked override, so only classes
// derived from CCmdTarget can use this macro.
#define DECLARE_MESSAGE_MAP()                     \
   protected:                                     \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// Defines GetMessageMap to return this class's map and opens GetThisMessageMap. The ThisClass and
// TheBaseClass typedefs are used by AFX_THUNK and END_MESSAGE_MAP, and the rows written between
// BEGIN and END become the static array initialiser, which is why every ON_ macro ends with a
// comma.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
    const AFX_MSGMAP* theClass::GetMessageMap() const \
    {                                                 \
        return GetThisMessageMap();                   \
    }                                                 \
    const AFX_MSGMAP* theClass::GetThisMessageMap()   \
    {                                                 \
        typedef theClass ThisClass;                   \
        typedef baseClass TheBaseClass;               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// Adds the terminating row, then builds the function-local static map whose base link is
// TheBaseClass::GetThisMessageMap. The map is created once, on first use.
#define END_MESSAGE_MAP()                                                                         \
    {                                                                                             \
        0, 0, 0, 0, nullptr                                                                       \
    }                                                                                             \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

// A capture-less lambda, so it converts to the plain function pointer in pfn. It downcasts the
// target to ThisClass, and the (void) casts keep unused parameters from drawing warnings. The body
// must return an LRESULT on every path.
#define AFX_THUNK(body)                                            \
    [](CCmdTarget* t_, UINT m_, WPARAM w_, LPARAM l_) -> LRESULT { \
        ThisClass* p_ = static_cast<ThisClass*>(t_);               \
        (void)p_, (void)m_, (void)w_, (void)l_;                    \
        body;                                                      \
    }

// OnCreate's int result becomes the message result.
#define ON_WM_CREATE() \
    {WM_CREATE, 0, 0, 0, AFX_THUNK(return p_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(l_)))},
// OnDestroy returns nothing, so the message result is always 0.
#define ON_WM_DESTROY()                                           \
    {                                                             \
        WM_DESTROY, 0, 0, 0, AFX_THUNK(p_->OnDestroy(); return 0) \
    }                                                             \
    ,
// wParam arrives as the calcValid flag and lParam as the NCCALCSIZE_PARAMS pointer; the result is
// always 0.
#define ON_WM_NCCALCSIZE()                                                                            \
    {                                                                                                 \
        WM_NCCALCSIZE, 0, 0, 0,                                                                       \
            AFX_THUNK(p_->OnNcCalcSize(BOOL(w_), reinterpret_cast<NCCALCSIZE_PARAMS*>(l_)); return 0) \
    }                                                                                                 \
    ,
#define ON_WM_NCPAINT()                                           \
    {                                                             \
        WM_NCPAINT, 0, 0, 0, AFX_THUNK(p_->OnNcPaint(); return 0) \
    }                                                             \
    ,
// The HDC in wParam is wrapped with CDC::FromHandle, and the handler's BOOL becomes the message
// result.
#define ON_WM_ERASEBKGND() \
    {WM_ERASEBKGND, 0, 0, 0, AFX_THUNK(return p_->OnEraseBkgnd(CDC::FromHandle((HDC)w_)))},
#define ON_WM_PAINT()                                         \
    {                                                         \
        WM_PAINT, 0, 0, 0, AFX_THUNK(p_->OnPaint(); return 0) \
    }                                                         \
    ,
// wParam carries the id of the timer that fired.
#define ON_WM_TIMER()                                                     \
    {                                                                     \
        WM_TIMER, 0, 0, 0, AFX_THUNK(p_->OnTimer(UINT_PTR(w_)); return 0) \
    }                                                                     \
    ,
// Both coordinates are sign-extended, so a window moved partly off the top or left keeps its
// negative position.
#define ON_WM_MOVE()                                                                            \
    {                                                                                           \
        WM_MOVE, 0, 0, 0, AFX_THUNK(p_->OnMove(SHORT(LOWORD(l_)), SHORT(HIWORD(l_))); return 0) \
    }                                                                                           \
    ,
// The size type comes from wParam, and the width and height from the low and high words of lParam.
#define ON_WM_SIZE()                                                                                      \
    {                                                                                                     \
        WM_SIZE, 0, 0, 0, AFX_THUNK(p_->OnSize(UINT(w_), SHORT(LOWORD(l_)), SHORT(HIWORD(l_))); return 0) \
    }                                                                                                     \
    ,
// The low word of lParam is passed as the repeat count and the high word as the flags.
#define ON_WM_KEYDOWN()                                                                           \
    {                                                                                             \
        WM_KEYDOWN, 0, 0, 0, AFX_THUNK(p_->OnKeyDown(UINT(w_), LOWORD(l_), HIWORD(l_)); return 0) \
    }                                                                                             \
    ,
// Shared shape of every mouse row: the key-state flags come from wParam and the point from the
// sign-extending CPoint(LPARAM) constructor.
#define AFX_MOUSE_ENTRY(msg, fn)                                        \
    {                                                                   \
        msg, 0, 0, 0, AFX_THUNK(p_->fn(UINT(w_), CPoint(l_)); return 0) \
    }                                                                   \
    ,
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
// Keyed on AFX_WM_CTLCOLOR rather than one message. ctlColor is the message number minus
// WM_CTLCOLORMSGBOX, so WM_CTLCOLORMSGBOX itself gives 0, and the brush handle the handler returns
// becomes the message result. Both the DC and the control window are FromHandle wrappers.
#define ON_WM_CTLCOLOR()                                                                            \
    {AFX_WM_CTLCOLOR, 0, 0, 0,                                                                      \
     AFX_THUNK(return (LRESULT)p_->OnCtlColor(CDC::FromHandle((HDC)w_), CWnd::FromHandle((HWND)l_), \
                                              m_ - WM_CTLCOLORMSGBOX))},
// wParam is passed as the control id and lParam as the DRAWITEMSTRUCT pointer.
#define ON_WM_DRAWITEM()                                                                         \
    {                                                                                            \
        WM_DRAWITEM, 0, 0, 0,                                                                    \
            AFX_THUNK(p_->OnDrawItem(int(w_), reinterpret_cast<LPDRAWITEMSTRUCT>(l_)); return 0) \
    }                                                                                            \
    ,
#define ON_WM_MEASUREITEM()                                                                            \
    {                                                                                                  \
        WM_MEASUREITEM, 0, 0, 0,                                                                       \
            AFX_THUNK(p_->OnMeasureItem(int(w_), reinterpret_cast<LPMEASUREITEMSTRUCT>(l_)); return 0) \
    }                                                                                                  \
    ,
// The handler gets wParam and lParam unchanged and returns the LRESULT itself.
#define ON_MESSAGE(msg, fn) {msg, 0, 0, 0, AFX_THUNK(return p_->fn(w_, l_))},
// Matches one id with notification code 0; the handler takes no arguments, and the result is 0.
#define ON_COMMAND(id, fn)                                   \
    {                                                        \
        WM_COMMAND, 0, id, id, AFX_THUNK(p_->fn(); return 0) \
    }                                                        \
    ,
// Matches every id from first to last inclusive; the handler receives wParam as a UINT so it can
// tell which command fired.
#define ON_COMMAND_RANGE(first, last, fn)                                 \
    {                                                                     \
        WM_COMMAND, 0, first, last, AFX_THUNK(p_->fn(UINT(w_)); return 0) \
    }                                                                     \
    ,
// Matches only one notification code from one control id.
#define ON_CONTROL(code, id, fn)                                \
    {                                                           \
        WM_COMMAND, code, id, id, AFX_THUNK(p_->fn(); return 0) \
    }                                                           \
    ,
// Shorthands of ON_CONTROL for button clicks and combo box selection changes.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)

// Root of everything that can carry a message map; CWnd and CWinApp both derive from it.
class CCmdTarget : public CObject {
   public:
    // WM_COMMAND: the handler for id and code in the maps, most derived first.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

   protected:
    // The base-most map, where the base-map walk stops.
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    const AFX_MSGMAP_ENTRY* FindEntry(UINT msg, UINT code, UINT id) const;
    // CWnd is a friend so it can reach the protected map lookups on any command target, not only
    // on itself.
    friend class CWnd;
};

// ---- drawing objects ------------------------------------------------------------
class CGdiObject : public CObject {
   public:
    // The wrapped drawing object handle; null while the object is empty.
    HGDIOBJ m_hObject = nullptr;
    // The destructor goes through DeleteObject, so by that rule a wrapper deletes only handles it
    // created or was given with Attach.
    ~CGdiObject() override { DeleteObject(); }
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    // Deletes only what this object created or was given with Attach.
    BOOL DeleteObject();
    // Wrappers that FromHandle makes for unmapped handles are freed by AfxFreeTemporaries when the
    // outermost message dispatch returns, so a returned pointer must not be kept past the current
    // message.
    static CGdiObject* FromHandle(HGDIOBJ h);

   protected:
    // The temporary wrapper of `h` as the kind of object asked for.
    static CGdiObject* Temporary(HGDIOBJ h, int kind, CGdiObject* (*make)());
};

class CPen : public CGdiObject {
   public:
    CPen() = default;
    // The result of CreatePen is dropped here; use CreatePen directly when the caller must know
    // whether creation worked.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour)
    {
        // The new pen is given with Attach, so this object deletes it when destroyed.
        return Attach(::CreatePen(style, width, colour));
    }
    static CPen* FromHandle(HGDIOBJ h)
    {
        return static_cast<CPen*>(Temporary(h, 1, [] { return static_cast<CGdiObject*>(new CPen); }));
    }
};

class CBrush : public CGdiObject {
   public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
    static CBrush* FromHandle(HGDIOBJ h)
    {
        return static_cast<CBrush*>(Temporary(h, 2, [] { return static_cast<CGdiObject*>(new CBrush); }));
    }
};

class CFont : public CGdiObject {
   public:
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCSTR face)
    {
        return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline,
                                   strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily,
                                   face));
    }
    BOOL CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirect(lf)); }
    static CFont* FromHandle(HGDIOBJ h)
    {
        return static_cast<CFont*>(Temporary(h, 3, [] { return static_cast<CGdiObject*>(new CFont); }));
    }
};

class CRgn : public CGdiObject {
   public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
    BOOL CreatePolygonRgn(const POINT* pts, int count, int mode)
    {
        return Attach(::CreatePolygonRgn(pts, count, mode));
    }
    int CombineRgn(CRgn* a, CRgn* b, int mode)
    {
        // Writes the combination into this region, so it must already hold a region. a is
        // dereferenced and must not be null; b may be null for modes that take one source.
        return ::CombineRgn(m_hObject, a->m_hObject, b ? b->m_hObject : nullptr, mode);
    }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(m_hObject, x, y); }
    static CRgn* FromHandle(HGDIOBJ h)
    {
        return static_cast<CRgn*>(Temporary(h, 4, [] { return static_cast<CGdiObject*>(new CRgn); }));
    }
};

class CPalette : public CGdiObject {
   public:
    BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
    // Takes an HPALETTE rather than any drawing object; the wrapper is temporary like the others.
    static CPalette* FromHandle(HPALETTE h)
    {
        return static_cast<CPalette*>(Temporary(h, 5, [] { return static_cast<CGdiObject*>(new CPalette); }));
    }
};

// ---- device contexts ------------------------------------------------------------
class CDC : public CObject {
   public:
    // The wrapped device context handle; null while the object is empty.
    HDC m_hDC = nullptr;
    ~CDC() override;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC dc);
    HDC Detach();
    static CDC* FromHandle(HDC dc);

    CPalette* SelectPalette(CPalette* pal, BOOL background);
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    CGdiObject* SelectObject(CGdiObject* obj);
    // Each typed SelectObject returns the previously selected object as a temporary wrapper of the
    // same type, or null when passed null without touching the DC. To restore the old object,
    // select it back before the temporaries are freed.
    CPen* SelectObject(CPen* pen)
    {
        return pen ? CPen::FromHandle(::SelectObject(m_hDC, pen->m_hObject)) : nullptr;
    }
    CBrush* SelectObject(CBrush* brush)
    {
        return brush ? CBrush::FromHandle(::SelectObject(m_hDC, brush->m_hObject)) : nullptr;
    }
    CFont* SelectObject(CFont* font)
    {
        return font ? CFont::FromHandle(::SelectObject(m_hDC, font->m_hObject)) : nullptr;
    }
    CGdiObject* SelectStockObject(int index);
    // A null brush is passed on to FillRect as a null handle.
    void FillRect(LPCRECT r, CBrush* brush)
    {
        ::FillRect(m_hDC, r, brush ? (HBRUSH)brush->m_hObject : nullptr);
    }
    void FillSolidRect(LPCRECT r, COLORREF colour);
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
    BOOL Polyline(const POINT* pts, int count) { return ::Polyline(m_hDC, pts, count); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    // r is dereferenced, so it must not be null.
    BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    BOOL TextOut(int x, int y, const char* text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
    // Passes the string's own length, so no terminator scan is done.
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    int DrawText(const char* text, int length, LPRECT r, UINT format)
    {
        return ::DrawText(m_hDC, text, length, r, format);
    }
    int DrawText(const CString& text, LPRECT r, UINT format)
    {
        return DrawText(text, text.GetLength(), r, format);
    }
    // A null region passes a null handle, which SelectClipRgn takes as removing the clip region.
    int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : nullptr); }
    int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop)
    {
        // A null source passes a null DC, for raster operations that read no source.
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    CSize GetTextExtent(const CString& text) const;

   protected:
    // Set when this object must release or delete m_hDC itself rather than only wrapping it.
    bool owned_ = false;  // released or deleted by this object
};

class CPaintDC : public CDC {
   public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Zero-initialised until the paint begins.
    PAINTSTRUCT m_ps{};

   private:
    HWND hwnd_;
};

class CClientDC : public CDC {
   public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

   private:
    HWND hwnd_;
};

class CWindowDC : public CDC {
   public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

   private:
    HWND hwnd_;
};

// ---- menus ----------------------------------------------------------------------
class CMenu : public CObject {
   public:
    HMENU m_hMenu = nullptr;
    CMenu() = default;
    ~CMenu() override;
    operator HMENU() const { return m_hMenu; }
    BOOL CreatePopupMenu();
    BOOL CreateMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR item = nullptr)
    {
        return ::AppendMenu(m_hMenu, flags, id, item);
    }
    BOOL DeleteMenu(UINT pos, UINT flags) { return ::DeleteMenu(m_hMenu, pos, flags); }
    BOOL RemoveMenu(UINT pos, UINT flags) { return ::RemoveMenu(m_hMenu, pos, flags); }
    // The count is cast to UINT, so the -1 that GetMenuItemCount returns on failure turns into the
    // largest UINT.
    UINT GetMenuItemCount() const { return UINT(::GetMenuItemCount(m_hMenu)); }
    UINT CheckMenuItem(UINT id, UINT check) { return UINT(::CheckMenuItem(m_hMenu, id, check)); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
    // Owner-drawn menu items are sent here by CWnd::OnDrawItem, which gives menu items to the
    // CMenu owning them; override this together with MeasureItem to draw such items.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
    static CMenu* FromHandle(HMENU menu);
};

// ---- windows --------------------------------------------------------------------
class CWnd : public CCmdTarget {
   public:
    // The wrapped window handle; null before creation and after detaching.
    HWND m_hWnd = nullptr;

    CWnd() = default;
    ~CWnd() override;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void* context = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // For a window the framework has not mapped, this gives a temporary wrapper that
    // AfxFreeTemporaries frees later, so the pointer is only good for the current message.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

    // Thin wrappers of the window calls.
    CWnd* SetParent(CWnd* parent)
    {
        // A null parent passes a null handle to SetParent.
        return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr));
    }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, w, h, repaint);
    }
    void MoveWindow(LPCRECT r, BOOL repaint = TRUE)
    {
        // Converts the rectangle's corners into a position plus width and height for the
        // four-number form.
        MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
    }
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    // A null rectangle invalidates the whole client area.
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
    void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT r = nullptr, HRGN rgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, r, rgn, flags);
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, ms, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(m_hWnd, msg, w, l); }
    BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::PostMessage(m_hWnd, msg, w, l); }
    // Returns the window that had the focus before, as a possibly temporary wrapper.
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    void SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // The DC comes from FromHandle and must be handed back through ReleaseDC on this same window;
    // ReleaseDC with null returns 0 without calling the system.
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    int ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }

    // The procedure the window had before the framework took it over, or
    // DefWindowProc, with the message being handled.
    LRESULT Default();
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Entry point for every message reaching this window.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Empty by default; a subclass can override it as a hook.
    virtual void PostNcDestroy() {}

    // Handlers: by default the procedure the window had before.
    virtual int OnCreate(LPCREATESTRUCT cs);
    virtual void OnDestroy();
    virtual void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params);
    virtual void OnNcPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnPaint();
    virtual void OnTimer(UINT_PTR id);
    virtual void OnMove(int x, int y);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnLButtonDown(UINT flags, CPoint pt);
    virtual void OnLButtonUp(UINT flags, CPoint pt);
    virtual void OnLButtonDblClk(UINT flags, CPoint pt);
    virtual void OnRButtonDown(UINT flags, CPoint pt);
    virtual void OnRButtonUp(UINT flags, CPoint pt);
    virtual void OnMouseMove(UINT flags, CPoint pt);
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // Menu items go to the CMenu owning them; others to the default.
    virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    virtual void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);

   protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
    virtual BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // The procedure the window had before the framework took it over; Default forwards to it.
    WNDPROC m_pfnSuper = nullptr;
    bool m_temporary = false;

    // AfxWndProc is a friend so it can reach the window's protected dispatch and state.
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct AfxState;
};

// The window procedure the framework installs for its windows.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class CFrameWnd : public CWnd {
   public:
    // Default rectangle for Create when the caller passes none.
    static const CRect rectDefault;
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menuName = nullptr,
                DWORD exStyle = 0, void* context = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
};

class CButton : public CWnd {
   public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Sends BM_GETCHECK and returns the button's check state as an int.
    int GetCheck() const { return int(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
    // Sends BM_SETCHECK with the given state in wParam.
    void SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, WPARAM(check), 0); }
};

// ---- the application ------------------------------------------------------------
class CWinApp : public CCmdTarget {
   public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    // Returns TRUE by default, so by AfxWinMain's rule Run follows.
    virtual BOOL InitInstance() { return TRUE; }
    // The framework's own loop; ends on WM_QUIT and runs ExitInstance.
    virtual int Run();
    virtual int ExitInstance() { return 0; }

    // The application's main window; null until a subclass sets it.
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    // Points at a string literal by default, so it is never null before AfxWinMain sets it.
    LPCSTR m_lpCmdLine = "";
    LPCSTR m_pszAppName = nullptr;

    // Empty handlers; these do nothing when called.
    void OnFileNew() {}
    void OnFileOpen() {}

   protected:
    // Leaves the access level at protected until the private section below.
    DECLARE_MESSAGE_MAP()

   private:
    std::string cmdLine_;
    // AfxWinMain is a friend so it can fill these private members when it sets the application up.
    friend int AfxWinMain(int argc, char** argv);
};

// Sets up the application object and runs it: InitInstance, then Run when
// it succeeded (Run ends with ExitInstance), else ExitInstance; the result is
// the program's exit code.
int AfxWinMain(int argc, char** argv);
// Returns the application object that AfxWinMain runs.
CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
int AfxMessageBox(LPCSTR text, UINT flags = MB_OK);
// Frees the wrappers FromHandle made for unmapped handles (done by itself
// when the outermost message dispatch returns).
void AfxFreeTemporaries();
