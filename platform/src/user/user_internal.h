// The window manager's own tables, shared by the files of this area.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "plat/user.h"
#include "user/region.h"

namespace plat::user {

// Frame sizes of the standard non-client area.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kBorder = 1;
constexpr int kDlgFrame = 3;
constexpr int kThickFrame = 4;
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;
constexpr int kScrollBar = 16;
constexpr int kCaptionButton = 16;
constexpr uint64_t kDoubleClickMicros = 500000;
constexpr int kDoubleClickSlop = 4;

// Flags of WM_WINDOWPOSCHANGED telling its default which of WM_SIZE and
// WM_MOVE are due.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// The clock of messages and input, in milliseconds.
DWORD NowMs();

// Whether the point lies inside the rectangle (its right and bottom edges
// outside).
inline bool In(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The key a resource loaded by instance and name is shared under: system
// ones by number, the others by instance and upper-cased name.
std::string SharedResourceKey(HINSTANCE inst, LPCSTR name);
// Shows the icon as the program's own (the real window's icon), once.
void ShowAppIcon(HICON icon);

struct WndClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE inst = nullptr;
    HICON icon = nullptr;
    HICON iconSm = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH brush = nullptr;
    std::string menuName;
    WORD menuId = 0;  // when the menu is named by number
    std::vector<BYTE> extra;
    int windows = 0;
    bool builtin = false;
};

struct Prop {
    std::string name;
    HANDLE data;
};

struct Window {
    HWND handle = nullptr;
    WndClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HINSTANCE inst = nullptr;
    UINT_PTR id = 0;
    HMENU menu = nullptr;   // the menu bar of a top-level window
    HWND parent = nullptr;  // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // z-order, top first
    RECT window{};               // both in the parent's client coordinates
    RECT client{};
    std::vector<BYTE> extra;
    LONG_PTR userData = 0;
    std::vector<Prop> props;

    Region update;  // client coordinates
    bool erase = false;
    bool internalPaint = false;
    bool frameDirty = false;
    bool ncActive = false;
    RECT restore{};                // the normal rectangle while minimised or maximised
    bool hiddenWithOwner = false;  // hidden because its owner was minimised

    bool destroying = false;
    bool created = false;  // WM_NCCREATE has been answered

    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

// ---- window table (window.cpp) ----
Window* Find(HWND hwnd);
// The window's caption was set: the desktop's title when it is the
// program's own window (icon.cpp).
void NoteWindowText(Window* w);
Window* FindOrFail(HWND hwnd);  // sets ERROR_INVALID_WINDOW_HANDLE
Window* Desktop();
HWND DesktopHandle();
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
std::vector<HWND> AllWindows();  // every window, parents before children, in z-order
std::vector<HWND> TopLevelWindows();
bool IsDescendant(HWND ancestor, HWND hwnd);  // true also when equal
bool Visible(const Window* w);                // the window and all its ancestors are visible
void DestroyAllSilently();
std::string DescribeWindow(const Window* w);

// ---- extra bytes of windows and classes ----
// A value may stand at any byte offset of the extra bytes, so it is copied
// in and out rather than cast. An index whose value does not fit is refused
// with ERROR_INVALID_INDEX and 0.
template <class T>
bool ExtraFits(const std::vector<BYTE>& extra, int index)
{
    if (index < 0 || size_t(index) + sizeof(T) > extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    return true;
}

template <class T>
T GetExtra(const std::vector<BYTE>& extra, int index)
{
    T value{};
    if (ExtraFits<T>(extra, index)) std::memcpy(&value, extra.data() + index, sizeof value);
    return value;
}

// Stores `value` and answers the value it replaced.
template <class T>
T SetExtra(std::vector<BYTE>& extra, int index, T value)
{
    if (!ExtraFits<T>(extra, index)) return T{};
    T old;
    std::memcpy(&old, extra.data() + index, sizeof old);
    std::memcpy(extra.data() + index, &value, sizeof value);
    return old;
}

// The 32-bit Get/Set...Long calls cannot carry a pointer in this build, so
// they refuse the pointer indexes, naming the call to use instead.
int RefusePointerIndex(const char* call);

// ---- classes (class.cpp) ----
WndClass* FindClass(LPCSTR name);
void RegisterBuiltinClass(const char* name, UINT style, WNDPROC proc, int wndExtra, HBRUSH brush);

// ---- geometry (nonclient.cpp) ----
POINT ClientOrigin(const Window* w);  // screen position of the client area
POINT ParentOrigin(const Window* w);  // screen position of the parent's client area
RECT ScreenWindowRect(const Window* w);
RECT ScreenClientRect(const Window* w);
RECT StandardClient(DWORD style, DWORD exStyle, bool hasMenu, const RECT& window);
bool HasMenuBar(const Window* w);
LRESULT DefaultHitTest(Window* w, POINT screen);
LRESULT DefaultNcCalcSize(Window* w, bool calcValid, LPARAM lParam);
void MoveSizeLoop(HWND hwnd, UINT command, POINT start);
void TrackFrameButton(HWND hwnd, int hit);
// The visible parts of a window in screen coordinates: its area (or client
// area) clipped by its ancestors, less the windows above it, less children
// with WS_CLIPCHILDREN and siblings above with WS_CLIPSIBLINGS.
Region VisibleRegion(const Window* w, bool clientOnly);

// ---- position and visibility (winpos.cpp) ----
void InvalidateExposed(const Region& screenArea, HWND except);
void ZOrderInsert(Window* parent, HWND hwnd, HWND after);

// ---- messages (message.cpp) ----
LRESULT CallProc(HWND hwnd, WNDPROC proc, UINT msg, WPARAM wParam, LPARAM lParam);
void RemoveMessagesFor(HWND hwnd);
// The window began painting the WM_PAINT it was given from the queue.
void PaintBegun(HWND hwnd);
void PostInput(const MSG& msg, UINT hit);
void PostFront(const MSG& msg);
// Takes the next message for a loop. wait: block (advancing the virtual
// clock) until one arrives; else returns false when nothing is there, with
// the poll step only when pollStep is set.
bool Retrieve(MSG* out, HWND filter, UINT first, UINT last, UINT remove, bool wait, bool pollStep);
// True when the loop now looking at the queue would find nothing to take
// there: no message of its filter (input included), no WM_QUIT, no window
// to paint. Timers do not count: a loop that has taken everything else
// waits for them. This is the moment a headless loop lets its clock move.
bool LoopIsQuiet();
// How many times a loop has found its queue empty since the run began: one
// for each wake-up of a loop that waits, one for each turn of a loop that
// only polls. A program waiting for a person adds a few a second.
uint64_t EmptyLooks();
// Waits (moving the virtual clock headless) until a message, a timer of the
// filter or the deadline (UINT64_MAX: none) may be due.
void WaitForWork(HWND filter, uint64_t deadline = UINT64_MAX);
[[noreturn]] void Deadlock();
// Ends a headless run with exit status 97 and a report (why, the windows and
// the last messages) on standard error and the debug output.
[[noreturn]] void StopRun(const char* why);
// A headless program whose own script has ended and whose loop has had only
// its timers to wake it for this long, with no frame of its own between,
// waits for input that cannot come.
constexpr uint64_t kWaitAfterScriptMicros = 60'000'000;
// The program's session ends as a Windows session ends its programs: every
// top-level window is asked (WM_QUERYENDSESSION) and told (WM_ENDSESSION),
// then the quit message unwinds every loop. Unless forced, the first window
// that refuses keeps the program (all are told it goes on). True when it
// ends.
bool EndProgramSession(bool forced);
std::string RecentMessages();
void ResetMessages();

// ---- painting (paint.cpp) ----
bool NeedsPaint(const Window* w);
HWND FindPaintWindow(HWND filter);
void Invalidate(Window* w, const RECT* clientRect, bool erase, bool children);
void InvalidateFrame(Window* w);
void ValidateAll(Window* w);
void SendPaintNow(HWND hwnd, bool children);

// ---- input (input.cpp) ----
void ActivateWindow(HWND hwnd, bool byClick);
void ActivateNext(HWND leaving);
void ForgetWindow(HWND hwnd);  // focus, capture and activation leave a dying window
void DropWindow(HWND hwnd);    // the same without messages, as the window is freed
UINT CharFromKey(UINT vk, bool shift, bool caps, bool ctrl);
bool KeyFromChar(unsigned char ch, UINT* vk, bool* shift);
UINT ParseVirtualKey(const std::string& name);  // 0 when unknown
bool ProcessTakenInput(MSG& msg, UINT hit);     // false when the message is swallowed
void UpdateKeyState(const MSG& msg);
POINT CursorPos();
bool CallMouseHook(const MSG& msg, UINT hit, HWND target, bool remove);
LRESULT CallCbtHook(int code, WPARAM wParam, LPARAM lParam);
void ResetInput();

// ---- timers (timer.cpp) ----
uint64_t NextTimerDue(HWND filter);
bool TakeDueTimer(HWND filter, bool remove, MSG* out);
bool IsTimerProc(LPARAM proc);
void KillTimersOf(HWND hwnd);
void ResetTimers();

// ---- menus (menu.cpp) ----
void DestroyMenuOf(HWND hwnd);
void MenuBarLoop(HWND hwnd, POINT screen);
int MenuBarHeight(const Window* w);
void ResetMenus();

// ---- message boxes (msgbox.cpp) ----
void ResetMessageBoxes();

// Case-insensitive ASCII comparison, as every name of the layer is matched.
bool SameName(const std::string& a, const char* b);

}  // namespace plat::user
