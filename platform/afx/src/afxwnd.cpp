// Windows of the framework: the handle map, the one window procedure that
// routes each message to its object's maps, subclassing at creation, safe
// destruction, frames, buttons and the application object.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "afxwin.h"

// ---- process-wide framework state -------------------------------------------------

struct AfxState {
    // Only windows in this map get framework handling in AfxWndProc. Entries are made by Attach or
    // the creation hook, and removed by Detach, the destructor or WM_NCDESTROY.
    std::unordered_map<HWND, CWnd*> windows;  // permanent: objects that own their handle
    // Wrappers made by FromHandle for windows with no permanent object; they are freed when the
    // outermost message finishes.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    // A stack because handlers can send messages that re-enter the window procedure; Default
    // replays its top entry.
    std::vector<MSG> current;  // the messages being handled, innermost last
    // Set only around CreateWindowEx so the CBT hook knows which object claims the new window.
    CWnd* creating = nullptr;  // the object whose window is being created
    CWinApp* app = nullptr;
    // The menu from the latest WM_INITMENUPOPUP, used to find who owns owner-drawn items that are
    // being measured.
    HMENU lastPopup = nullptr;

    static AfxState& Get()
    {
        static auto* s = new AfxState;  // outlives the static application object
        return *s;
    }

    void Map(HWND h, CWnd* w) { windows[h] = w; }
    // The object takes over the window: mapped, and its procedure in front
    // of the one the window had.
    void Adopt(CWnd* w, HWND hwnd)
    {
        w->m_hWnd = hwnd;
        Map(hwnd, w);
        // The window's current procedure is saved as m_pfnSuper so that DefWindowProc forwards to
        // it. For example, a framework-class window starts with ::DefWindowProc, while a "Button"
        // starts with the system button procedure.
        auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC));
        if (old != AfxWndProc) {
            w->m_pfnSuper = old;
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
        }
    }
    void Unmap(HWND h, CWnd* w)
    {
        auto it = windows.find(h);
        // Erased only if the entry is this object, so an object that no longer owns a handle
        // cannot unmap the one that took it over.
        if (it != windows.end() && it->second == w) windows.erase(it);
    }
};

namespace {

// Pushes and pops the current message. When the stack empties after the outermost message, all
// temporary wrappers are freed, so pointers from FromHandle must not be kept past it.
struct DispatchScope {
    explicit DispatchScope(const MSG& m) { AfxState::Get().current.push_back(m); }
    ~DispatchScope()
    {
        auto& s = AfxState::Get();
        s.current.pop_back();
        if (s.current.empty()) AfxFreeTemporaries();
    }
};

const char* kChildClass = "AfxWnd";
const char* kFrameClass = "AfxFrameOrView";

const char* FrameworkClass(const char* name)
{
    WNDCLASS wc{};
    // Registers the class on first use only; CS_DBLCLKS lets double-click messages reach
    // OnLButtonDblClk.
    if (!GetClassInfo(nullptr, name, &wc)) {
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        RegisterClass(&wc);
    }
    return name;
}

// Takes over the window being created for the object waiting for it,
// before the window's first message.
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto& s = AfxState::Get();
    if (code == HCBT_CREATEWND && s.creating) {
        CWnd* w = s.creating;
        // Cleared at once so that windows created later in the same call, such as children made in
        // OnCreate, are not claimed by this object too.
        s.creating = nullptr;
        s.Adopt(w, reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

CMenu* MenuOwning(UINT itemId)
{
    auto& s = AfxState::Get();
    if (CMenu* m = s.lastPopup ? CMenu::FromHandle(s.lastPopup) : nullptr)
        if (GetMenuState(m->m_hMenu, itemId, MF_BYCOMMAND) != UINT(-1)) return m;
    return nullptr;
}

}  // namespace

// ---- diagnostics -----------------------------------------------------------------

void AfxAssertFailed(const char* file, int line)
{
    char text[300];
    // Text longer than the buffer is cut; the process then aborts and never returns.
    std::snprintf(text, sizeof text, "Assertion failed: %s, %d\r\n", file, line);
    OutputDebugString(text);
    std::abort();
}

void AfxTrace(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // Messages longer than 1023 characters are cut.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OutputDebugString(text);
}

void AfxFreeGdiTemporaries();

void AfxFreeTemporaries()
{
    AfxFreeGdiTemporaries();
    auto& s = AfxState::Get();
    // Moved out first so the live table is already empty while wrappers are released; clear() puts
    // the moved-from map into a known empty state.
    auto doomed = std::move(s.temporary);
    s.temporary.clear();
    for (auto& [h, w] : doomed) w->m_hWnd = nullptr;  // a wrapper never destroys what it wraps
}

// ---- message maps ------------------------------------------------------------------

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map, with a terminator entry and no base, ends the walk in FindEntry.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT msg, UINT code, UINT id) const
{
    // Walks from the most derived map through each base map, and the first match wins, so a
    // derived class's entry hides its base's entry for the same message.
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
            if (e->nMessage != msg) continue;
            // WM_COMMAND entries match on code and on an inclusive id range, e.g. nID 100 to
            // nLastID 105 accepts id 103; other messages match on the message alone.
            if (msg == WM_COMMAND && (e->nCode != code || id < e->nID || id > e->nLastID)) continue;
            return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*)
{
    const AFX_MSGMAP_ENTRY* e = FindEntry(WM_COMMAND, UINT(nCode), nID);
    if (!e) return FALSE;
    // The handler may delete this object: nothing of it is touched after.
    e->pfn(this, WM_COMMAND, nID, 0);
    return TRUE;
}

// ---- the window procedure ----------------------------------------------------------

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto& s = AfxState::Get();
    auto it = s.windows.find(hwnd);
    // Windows with no permanent object get only default handling and never touch the framework
    // state.
    if (it == s.windows.end()) return ::DefWindowProc(hwnd, msg, wParam, lParam);
    CWnd* w = it->second;
    // Pushed before the handler runs, so that Default called inside it replays this message.
    DispatchScope scope(MSG{hwnd, msg, wParam, lParam, 0, {}});
    if (msg == WM_INITMENUPOPUP) s.lastPopup = reinterpret_cast<HMENU>(wParam);
    LRESULT r = w->WindowProc(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // Found again: the handler may have changed the map.
        auto again = s.windows.find(hwnd);
        if (again != s.windows.end()) {
            CWnd* obj = again->second;
            s.windows.erase(again);
            // Cleared before PostNcDestroy, so an object deleting itself there runs its destructor
            // with no handle and destroys nothing.
            obj->m_hWnd = nullptr;
            // The application's main window gone (its window closed) ends
            // the application's loop.
            if (s.app && s.app->m_pMainWnd == obj) {
                s.app->m_pMainWnd = nullptr;
                ::PostQuitMessage(0);
            }
            // Last step: obj may be deleted here.
            obj->PostNcDestroy();
        }
    }
    return r;
}

// ---- CWnd ----------------------------------------------------------------------------

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    // Chains to CCmdTarget's root map.
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

CWnd::~CWnd()
{
    // Temporary wrappers and objects without a window return at once; only a permanent object
    // holding a handle goes on.
    if (!m_hWnd || m_temporary) return;
    HWND h = m_hWnd;
    AfxState::Get().Unmap(h, this);
    m_hWnd = nullptr;
    // A dead handle was already unmapped above, so there is nothing left to restore or destroy.
    if (!IsWindow(h)) return;
    // The window outlives no object: give it its procedure back, then end it.
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC)) == AfxWndProc)
        SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    ::DestroyWindow(h);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto& s = AfxState::Get();
    auto it = s.windows.find(hwnd);
    return it == s.windows.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    auto& s = AfxState::Get();
    // One temporary wrapper per handle; m_temporary makes the destructor leave the window alone.
    auto& slot = s.temporary[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
        slot->m_temporary = true;
    }
    return slot.get();
}

BOOL CWnd::Attach(HWND hwnd)
{
    // Attach maps the window but does not subclass it, so its messages reach the object only if
    // its procedure is already AfxWndProc.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd) || !IsWindow(hwnd)) {
        ASSERT(!"CWnd::Attach: the object or the handle is taken");
        return FALSE;
    }
    m_hWnd = hwnd;
    AfxState::Get().Map(hwnd, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) AfxState::Get().Unmap(h, this);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Callers that pass no class get the framework child class.
    if (!cs.lpszClass) cs.lpszClass = FrameworkClass(kChildClass);
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    if (m_hWnd) return FALSE;
    // The fields in declaration order are lpCreateParams, hInstance, hMenu, hwndParent, cy, cx, y,
    // x, style, lpszName, lpszClass and dwExStyle; PreCreateWindow may change any of them before
    // use.
    CREATESTRUCT cs{param,       AfxGetInstanceHandle(),
                    idOrMenu,    parent,
                    height,      width,
                    y,           x,
                    LONG(style), windowName,
                    className,   exStyle};
    if (!PreCreateWindow(cs)) return FALSE;
    auto& s = AfxState::Get();
    // The caller's value is put back afterwards, so nested CreateEx calls leave the state as they
    // found it.
    CWnd* outer = s.creating;
    s.creating = this;
    // The hook is local to the thread and lives only for this call; it is removed even when
    // creation fails.
    HHOOK hook = SetWindowsHookEx(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
    HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx,
                              cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (hook) UnhookWindowsHookEx(hook);
    s.creating = outer;
    // A refused window has already been unmapped at its WM_NCDESTROY.
    return h != nullptr;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*)
{
    // WS_CHILD is always added, and the rectangle becomes position and size, e.g. (10,20,110,70)
    // gives x 10, y 20, width 100 and height 50.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr);
}

BOOL CWnd::DestroyWindow()
{
    HWND h = m_hWnd;
    if (!h) return FALSE;
    // This object may be gone once the call returns.
    return ::DestroyWindow(h);
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Unhandled messages go to the procedure the window had before subclassing, or else to the
    // system default.
    if (m_pfnSuper) return CallWindowProc(m_pfnSuper, m_hWnd, msg, wParam, lParam);
    return ::DefWindowProc(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Default()
{
    auto& s = AfxState::Get();
    // Outside any message there is nothing to replay, so 0 is returned.
    if (s.current.empty()) return 0;
    const MSG& m = s.current.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    if (!OnWndMsg(msg, wParam, lParam, &r)) r = DefWindowProc(msg, wParam, lParam);
    return r;
}

BOOL CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    // All WM_CTLCOLOR messages, from MSGBOX to STATIC, share the key AFX_WM_CTLCOLOR, so one entry
    // serves them all; the handler still gets the real message.
    UINT key = (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) ? AFX_WM_CTLCOLOR : msg;
    if (const AFX_MSGMAP_ENTRY* e = FindEntry(key, 0, 0)) {
        *result = e->pfn(this, msg, wParam, lParam);
        return TRUE;
    }
    if (msg == WM_DRAWITEM || msg == WM_MEASUREITEM) {
        // Menu items reach their CMenu even without an entry in the map.
        UINT type = msg == WM_DRAWITEM ? reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->CtlType
                                       : reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlType;
        if (type == ODT_MENU) {
            if (msg == WM_DRAWITEM)
                OnDrawItem(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            else
                OnMeasureItem(int(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            *result = TRUE;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Menus and accelerators (no control) are plain commands.
    int code = lParam ? int(HIWORD(wParam)) : 0;
    return OnCmdMsg(LOWORD(wParam), code, nullptr, nullptr);
}

// This and the other On handlers below replay the current message through Default, so an override
// that calls them gets default processing.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    return int(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    Default();
}
void CWnd::OnNcPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return BOOL(Default());
}
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis)
{
    if (dis && dis->CtlType == ODT_MENU) {
        // For owner-drawn menu items hwndItem carries the menu handle, so the drawing goes to the
        // menu's attached object or a temporary wrapper.
        if (CMenu* m = CMenu::FromHandle(reinterpret_cast<HMENU>(dis->hwndItem))) m->DrawItem(dis);
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis)
{
    if (mis && mis->CtlType == ODT_MENU) {
        // The measure structure carries no menu handle, so the owner is taken to be the last popup
        // opened, if it contains the item id.
        if (CMenu* m = MenuOwning(mis->itemID)) m->MeasureItem(mis);
        return;
    }
    Default();
}

// ---- CFrameWnd and CButton ---------------------------------------------------------

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = FrameworkClass(kFrameClass);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle, void*)
{
    HMENU menu = menuName ? LoadMenu(AfxGetInstanceHandle(), menuName) : nullptr;
    // rectDefault has left equal to CW_USEDEFAULT, and then the system picks the position and
    // width.
    bool useDefault = rect.left == CW_USEDEFAULT;
    BOOL ok =
        CreateEx(exStyle, className, windowName, style, rect.left, useDefault ? CW_USEDEFAULT : rect.top,
                 useDefault ? CW_USEDEFAULT : rect.right - rect.left, rect.bottom - rect.top,
                 parent ? parent->m_hWnd : nullptr, menu, nullptr);
    // The loaded menu is destroyed only on failure; on success it stays with the window.
    if (!ok && menu) ::DestroyMenu(menu);
    return ok;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // Commands that the frame's maps leave unhandled go on to the application object.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("Button", text, style, rect, parent, id);
}

// ---- the application ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName)
{
    // The most recently constructed CWinApp becomes the one AfxGetApp returns.
    AfxState::Get().app = this;
}

CWinApp::~CWinApp()
{
    auto& s = AfxState::Get();
    if (s.app == this) s.app = nullptr;
}

int CWinApp::Run()
{
    MSG m;
    // GetMessage returns 0 on WM_QUIT and -1 on error, and both end the loop.
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    ExitInstance();
    // After WM_QUIT, wParam holds the code given to PostQuitMessage, which is 0 when the main
    // window goes.
    return int(m.wParam);
}

CWinApp* AfxGetApp()
{
    return AfxState::Get().app;
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    // Falls back to the module handle before AfxWinMain has set m_hInstance.
    return app && app->m_hInstance ? app->m_hInstance : GetModuleHandle(nullptr);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = GetModuleHandle(nullptr);
    app->cmdLine_.clear();
    // Arguments after the program name are joined by single spaces, e.g. {"app","a","b c"} gives
    // "a b c"; null entries become empty.
    for (int i = 1; i < argc; ++i) app->cmdLine_ += (i > 1 ? " " : "") + std::string(argv[i] ? argv[i] : "");
    // Points into cmdLine_, so it is valid only while that string is unchanged.
    app->m_lpCmdLine = app->cmdLine_.c_str();
    // If InitInstance fails, the loop is skipped and ExitInstance's value becomes the exit code.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}

int AfxMessageBox(LPCSTR text, UINT flags)
{
    CWinApp* app = AfxGetApp();
    // Owned by the main window when there is one, so the box is modal to it.
    HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    return MessageBox(owner, text, "Vosklund!", flags);
}
