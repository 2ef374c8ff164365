// Input: device events become queue messages for the window under the
// pointer (or with the capture, or with the focus); activation, focus and
// capture; key state; the mouse, keyboard and creation hooks; cursors.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "user/gdi_link.h"
#include "user/modal.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// One installed hook. Its handle comes from nextHook, and its type is one of the three accepted by
// SetWindowsHookEx.
struct Hook {
    HHOOK handle;
    int type;
    HOOKPROC proc;
};

// The last press, kept so that the next press can pair with it into a double click. It is cleared
// once used, and when its window is dropped.
struct LastClick {
    uint64_t micros = 0;
    POINT pt{};
    int button = -1;
    HWND hwnd = nullptr;
    bool valid = false;
};

// All input state shared by this file. focus, active and capture may still name a destroyed
// window, so every reader checks IsWindow before using them.
struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    POINT cursor{kScreenWidth / 2, kScreenHeight / 2};
    BYTE keys[256]{};       // as the taken messages say: 0x80 down, 0x01 toggled
    BYTE asyncKeys[256]{};  // as the devices say
    // Pressed state per button, indexed 0 left, 1 right, 2 middle as in DeliverInput.
    bool buttons[3]{};
    LastClick lastClick;
    // With the newest first, CallHooks reaches the newest hook of a type and CallNextHookEx walks
    // on to older ones.
    std::vector<Hook> hooks;  // newest first
    // Each new hook takes this value as its handle, and the value then grows by 4. ResetInput does
    // not rewind it, so a handle is never given out twice in a run.
    uintptr_t nextHook = 0x7000;
    HCURSOR cursorShape = nullptr;
    // Raised or lowered by one on each ShowCursor call, with no floor.
    int cursorCount = 0;
    DWORD lastInput = 0;  // GetTickCount of the person's last input
};

InputState& InputData()
{
    // Allocated once and never destroyed.
    static InputState* s = new InputState;
    return *s;
}

bool Activatable(const Window* w)
{
    // Only top-level, non-child windows can be active.
    return w && IsTopLevel(w) && !w->IsChild();
}

// The result of a hit test. `disabled` is set only for a disabled top-level window, which swallows
// the point with HTERROR.
struct Target {
    HWND hwnd = nullptr;
    LRESULT hit = HTNOWHERE;
    bool disabled = false;
};

// The window under a screen point among `siblings` (top first), asking each
// candidate with WM_NCHITTEST; HTTRANSPARENT passes the point on.
Target HitIn(const std::vector<HWND>& siblings, POINT pt)
{
    // Walks a copy, because WM_NCHITTEST runs window code that may change the list being walked.
    std::vector<HWND> list = siblings;
    for (HWND h : list) {
        Window* w = Find(h);
        if (!w || !(w->style & WS_VISIBLE) || !In(ScreenWindowRect(w), pt)) continue;
        if (w->style & WS_DISABLED) {
            if (IsTopLevel(w)) return Target{h, HTERROR, true};
            continue;  // a disabled child leaves the point to its parent
        }
        // Children are tried first when the point lies in the client area. If none claims it, this
        // window is asked itself.
        if (In(ScreenClientRect(w), pt) && !w->children.empty()) {
            Target t = HitIn(w->children, pt);
            if (t.hwnd) return t;
        }
        LRESULT hit = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        // A window destroyed during its own hit test, or one answering HTTRANSPARENT, leaves the
        // point to the next sibling.
        if (!IsWindow(h) || hit == HTTRANSPARENT) continue;
        return Target{h, hit, false};
    }
    return Target{};
}

UINT ButtonMessage(int button, int kind)  // kind 0 down, 1 up, 2 double
{
    // kind is an offset from the button's down message: +1 is up and +2 is double click. For
    // example, button 1 with kind 2 gives WM_RBUTTONDBLCLK. button must be 0 to 2.
    static const UINT base[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    return base[button] + UINT(kind);
}

// The MK_ flags come from the device state, not from the taken messages, so they describe the
// moment of posting.
WPARAM MouseKeys()
{
    auto& s = InputData();
    WPARAM k = 0;
    if (s.buttons[0]) k |= MK_LBUTTON;
    if (s.buttons[1]) k |= MK_RBUTTON;
    if (s.buttons[2]) k |= MK_MBUTTON;
    if (s.asyncKeys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (s.asyncKeys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

// Asks each minimised top-level window to be restored, as a click on its
// taskbar button would.
void RestoreMinimised()
{
    // The restores are posted, so they take effect as the messages are read.
    for (HWND h : TopLevelWindows())
        if (Window* w = Find(h);
            w && (w->style & WS_VISIBLE) && (w->style & WS_MINIMIZE) && !(w->style & WS_DISABLED))
            PostMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// kind is -1 for a move, 0 for a press and 1 for a release. A move never goes through
// ButtonMessage.
void PostMouse(UINT clientMsg, int button, int kind)
{
    auto& s = InputData();
    POINT pt = s.cursor;
    Target t;
    UINT hookHit;
    // While a window holds the capture, every message goes to it as a client message, wherever the
    // pointer is.
    if (s.capture && IsWindow(s.capture)) {
        Window* c = Find(s.capture);
        t = Target{s.capture, HTCLIENT, false};
        // The hook reports where the pointer is relative to the capture.
        hookHit = In(ScreenClientRect(c), pt) ? HTCLIENT : HTNOWHERE;
    } else {
        t = HitIn(TopLevelWindows(), pt);
        hookHit = UINT(t.hit);
    }
    if (!t.hwnd) {
        // With no taskbar, the bare desktop stands for the buttons of the
        // minimised windows: a press on it brings them back.
        if (kind == 0) RestoreMinimised();
        return;
    }
    // A disabled top-level window drops the input and beeps on a press.
    if (t.disabled) {
        if (kind == 0) MessageBeep(0);
        return;
    }
    Window* w = Find(t.hwnd);
    bool client = t.hit == HTCLIENT;
    UINT msg = clientMsg;
    if (kind == 0) {
        // A second press close enough in time and place is a double click,
        // for classes that ask for it and always in the frame.
        LastClick& lc = s.lastClick;
        uint64_t now = CurrentBackend().NowMicros();
        // A press pairs only with the last press of the same button on the same window, within
        // kDoubleClickMicros and within kDoubleClickSlop pixels on each axis. In the client area
        // the class must also have CS_DBLCLKS.
        bool dbl = lc.valid && lc.button == button && lc.hwnd == t.hwnd &&
                   now - lc.micros <= kDoubleClickMicros && std::abs(pt.x - lc.pt.x) <= kDoubleClickSlop &&
                   std::abs(pt.y - lc.pt.y) <= kDoubleClickSlop && (!client || (w->cls->style & CS_DBLCLKS));
        if (dbl) {
            msg = ButtonMessage(button, 2);
            // The double click consumes the stored press, so a third quick press starts a new
            // pair.
            lc.valid = false;
        } else {
            lc = LastClick{now, pt, button, t.hwnd, true};
        }
    }
    MSG m{t.hwnd, msg, 0, 0, NowMs(), pt};
    if (client) {
        POINT o = ClientOrigin(w);
        m.wParam = MouseKeys();
        m.lParam = MAKELPARAM(pt.x - o.x, pt.y - o.y);
    } else {
        // Subtracting the gap between the two mouse ranges turns the client message into its frame
        // form, e.g. WM_LBUTTONDOWN into WM_NCLBUTTONDOWN. wParam then carries the hit code and
        // lParam the screen point.
        m.message = msg - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
        m.wParam = WPARAM(t.hit);
        m.lParam = MAKELPARAM(pt.x, pt.y);
    }
    // The hook hit code travels with the message, so the mouse hook sees it when the message is
    // taken.
    PostInput(m, hookHit);
}

void PostKey(UINT vk, bool down)
{
    auto& s = InputData();
    // Both values are read before the update, so lParam reports Alt and the key's previous state.
    bool alt = (s.asyncKeys[VK_MENU] & 0x80) != 0;
    bool wasDown = (s.asyncKeys[vk & 0xFF] & 0x80) != 0;
    if (down) {
        // A press sets the down bit and flips the low bit; a release keeps only the low bit.
        // Traced: 0x00 goes to 0x81, then 0x01 on release, then 0x80 on the next press.
        s.asyncKeys[vk & 0xFF] = BYTE(0x80 | ((s.asyncKeys[vk & 0xFF] ^ 1) & 1));
    } else {
        s.asyncKeys[vk & 0xFF] &= 0x01;
    }
    HWND target = s.focus && IsWindow(s.focus) ? s.focus : nullptr;
    // A key counts as a system key while Alt is held, and for F10 or Alt itself.
    bool sys = alt || vk == VK_F10 || vk == VK_MENU;
    if (!target) {
        // With no focus, keys go to the active window as system keys.
        target = s.active && IsWindow(s.active) ? s.active : nullptr;
        sys = true;
    }
    if (!target) return;
    UINT scan = MapVirtualKey(vk, 0);
    bool extended = (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE ||
                    vk == VK_RCONTROL || vk == VK_RMENU || vk == VK_DIVIDE;
    // lParam holds the repeat count 1, the scan code in bits 16-23, the extended flag in bit 24,
    // Alt in bit 29, the previous state in bit 30 (always set on a release) and the release flag
    // in bit 31. A first press of 'A' without Alt gives scan 30, so lParam is 0x001E0001.
    LPARAM l = 1 | LPARAM(scan & 0xFF) << 16 | (extended ? 1L << 24 : 0) | (alt ? 1L << 29 : 0) |
               ((down ? wasDown : true) ? 1L << 30 : 0) | (down ? 0 : 1L << 31);
    UINT msg = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Passing through DWORD keeps bit 31 from sign-extending into a wider LPARAM.
    PostInput(MSG{target, msg, vk, LPARAM(DWORD(l)), NowMs(), s.cursor}, 0);
}

// Only the newest hook of the type is called, and it reaches older ones through CallNextHookEx.
// With none installed the result is 0.
LRESULT CallHooks(int type, int code, WPARAM wParam, LPARAM lParam)
{
    for (const Hook& h : InputData().hooks)
        if (h.type == type) return h.proc(code, wParam, lParam);
    return 0;
}

bool IsButtonDown(UINT m)
{
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
           m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN ||
           m == WM_NCMBUTTONDOWN || m == WM_NCLBUTTONDBLCLK || m == WM_NCRBUTTONDBLCLK ||
           m == WM_NCMBUTTONDBLCLK;
}

bool IsMouse(UINT m)
{
    // Either the client mouse range or the nonclient mouse range.
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

// Walks up from the clicked child, sending WM_PARENTNOTIFY to each parent with the point in that
// parent's client coordinates. The walk stops at a top-level or non-child window, or at one with
// WS_EX_NOPARENTNOTIFY.
void NotifyClick(HWND hwnd, UINT msg, POINT screen)
{
    HWND child = hwnd;
    for (;;) {
        Window* c = Find(child);
        if (!c || IsTopLevel(c) || !c->IsChild() || (c->exStyle & WS_EX_NOPARENTNOTIFY)) return;
        Window* p = Find(c->parent);
        POINT o = ClientOrigin(p);
        SendMessage(c->parent, WM_PARENTNOTIFY, MAKEWPARAM(msg, 0),
                    MAKELPARAM(screen.x - o.x, screen.y - o.y));
        child = c->parent;
    }
}

// US keyboard layout, the one the programs were written against.
struct CharKey {
    UINT vk;
    char plain;
    char shifted;
};
// Read in both directions: CharFromKey maps keys to characters and KeyFromChar maps characters to
// keys. The numeric-pad entries sit at the end.
constexpr CharKey kCharKeys[] = {
    {'0', '0', ')'},         {'1', '1', '!'},          {'2', '2', '@'},          {'3', '3', '#'},
    {'4', '4', '$'},         {'5', '5', '%'},          {'6', '6', '^'},          {'7', '7', '&'},
    {'8', '8', '*'},         {'9', '9', '('},          {VK_SPACE, ' ', ' '},     {VK_OEM_1, ';', ':'},
    {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},    {VK_RETURN, '\r', '\r'},  {VK_ESCAPE, 27, 27},
    {VK_BACK, 8, 8},         {VK_TAB, '\t', '\t'},     {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
};

struct ScanKey {
    UINT vk;
    UINT scan;
};
// Pairs of virtual key and scan code, searched in order by MapVirtualKey. The first match wins in
// either direction.
constexpr ScanKey kScanKeys[] = {
    {VK_ESCAPE, 1},    {'1', 2},          {'2', 3},           {'3', 4},
    {'4', 5},          {'5', 6},          {'6', 7},           {'7', 8},
    {'8', 9},          {'9', 10},         {'0', 11},          {VK_OEM_MINUS, 12},
    {VK_OEM_PLUS, 13}, {VK_BACK, 14},     {VK_TAB, 15},       {'Q', 16},
    {'W', 17},         {'E', 18},         {'R', 19},          {'T', 20},
    {'Y', 21},         {'U', 22},         {'I', 23},          {'O', 24},
    {'P', 25},         {VK_OEM_4, 26},    {VK_OEM_6, 27},     {VK_RETURN, 28},
    {VK_CONTROL, 29},  {'A', 30},         {'S', 31},          {'D', 32},
    {'F', 33},         {'G', 34},         {'H', 35},          {'J', 36},
    {'K', 37},         {'L', 38},         {VK_OEM_1, 39},     {VK_OEM_7, 40},
    {VK_OEM_3, 41},    {VK_SHIFT, 42},    {VK_OEM_5, 43},     {'Z', 44},
    {'X', 45},         {'C', 46},         {'V', 47},          {'B', 48},
    {'N', 49},         {'M', 50},         {VK_OEM_COMMA, 51}, {VK_OEM_PERIOD, 52},
    {VK_OEM_2, 53},    {VK_MULTIPLY, 55}, {VK_MENU, 56},      {VK_SPACE, 57},
    {VK_CAPITAL, 58},  {VK_F1, 59},       {VK_F2, 60},        {VK_F3, 61},
    {VK_F4, 62},       {VK_F5, 63},       {VK_F6, 64},        {VK_F7, 65},
    {VK_F8, 66},       {VK_F9, 67},       {VK_F10, 68},       {VK_NUMLOCK, 69},
    {VK_SCROLL, 70},   {VK_HOME, 71},     {VK_UP, 72},        {VK_PRIOR, 73},
    {VK_SUBTRACT, 74}, {VK_LEFT, 75},     {VK_CLEAR, 76},     {VK_RIGHT, 77},
    {VK_ADD, 78},      {VK_END, 79},      {VK_DOWN, 80},      {VK_NEXT, 81},
    {VK_INSERT, 82},   {VK_DELETE, 83},   {VK_F11, 87},       {VK_F12, 88},
};

struct NamedKey {
    const char* name;
    UINT vk;
};
// Matched against the name after upper-casing and removing the VK_ prefix. Several keys have two
// names.
constexpr NamedKey kNamedKeys[] = {
    {"BACK", VK_BACK},         {"TAB", VK_TAB},         {"RETURN", VK_RETURN},     {"ENTER", VK_RETURN},
    {"SHIFT", VK_SHIFT},       {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL},      {"MENU", VK_MENU},
    {"ALT", VK_MENU},          {"PAUSE", VK_PAUSE},     {"CAPITAL", VK_CAPITAL},   {"ESCAPE", VK_ESCAPE},
    {"ESC", VK_ESCAPE},        {"SPACE", VK_SPACE},     {"PRIOR", VK_PRIOR},       {"PGUP", VK_PRIOR},
    {"NEXT", VK_NEXT},         {"PGDN", VK_NEXT},       {"END", VK_END},           {"HOME", VK_HOME},
    {"LEFT", VK_LEFT},         {"UP", VK_UP},           {"RIGHT", VK_RIGHT},       {"DOWN", VK_DOWN},
    {"INSERT", VK_INSERT},     {"DELETE", VK_DELETE},   {"MULTIPLY", VK_MULTIPLY}, {"ADD", VK_ADD},
    {"SUBTRACT", VK_SUBTRACT}, {"DECIMAL", VK_DECIMAL}, {"DIVIDE", VK_DIVIDE},     {"NUMLOCK", VK_NUMLOCK},
    {"SCROLL", VK_SCROLL},     {"CLEAR", VK_CLEAR},
};

}  // namespace

// Returns 0 for keys with no character.
UINT CharFromKey(UINT vk, bool shift, bool caps, bool ctrl)
{
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code, e.g. Ctrl+C gives 3. Without Ctrl the letter
        // is upper case when exactly one of Shift and Caps Lock is on.
        if (ctrl) return vk - 'A' + 1;
        return (shift != caps) ? vk : vk + 32;
    }
    // Numeric-pad digits ignore Shift, and Ctrl gives them no character.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return ctrl ? 0 : '0' + (vk - VK_NUMPAD0);
    for (const auto& k : kCharKeys) {
        if (k.vk != vk) continue;
        // With Ctrl, only Return, Escape and Backspace keep their character.
        if (ctrl && vk != VK_RETURN && vk != VK_ESCAPE && vk != VK_BACK) return 0;
        return UINT((unsigned char)(shift ? k.shifted : k.plain));
    }
    return 0;
}

bool KeyFromChar(unsigned char ch, UINT* vk, bool* shift)
{
    if (ch >= 'a' && ch <= 'z') {
        *vk = ch - 32;
        *shift = false;
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        *vk = ch;
        *shift = true;
        return true;
    }
    // A newline is typed as Return.
    if (ch == '\n') ch = '\r';
    for (const auto& k : kCharKeys) {
        if (k.vk >= VK_MULTIPLY && k.vk <= VK_DIVIDE) continue;  // the main keys come first
        if ((unsigned char)k.plain == ch) {
            *vk = k.vk;
            *shift = false;
            return true;
        }
        if ((unsigned char)k.shifted == ch) {
            *vk = k.vk;
            *shift = true;
            return true;
        }
    }
    return false;
}

// Returns 0 when nothing matches.
UINT ParseVirtualKey(const std::string& raw)
{
    std::string name;
    for (char c : raw) name += char(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (name.rfind("VK_", 0) == 0) name = name.substr(3);
    if (name.empty()) return 0;
    // A single letter or digit is its own key code.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return UINT(name[0]);
    // F followed by at most two digits is a function key from F1 to F24. For example "f5" gives
    // VK_F1 + 4, and F0 or F25 fall through to the later tests.
    if (name[0] == 'F' && name.size() <= 3 && name.find_first_not_of("0123456789", 1) == std::string::npos) {
        int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 24) return VK_F1 + UINT(n - 1);
    }
    if (name.rfind("NUMPAD", 0) == 0 && name.size() == 7 && name[6] >= '0' && name[6] <= '9')
        return VK_NUMPAD0 + UINT(name[6] - '0');
    for (const auto& k : kNamedKeys)
        if (name == k.name) return k.vk;
    char* end = nullptr;
    // The number is parsed from the raw text in any C base, so "0x41" gives 65. It is accepted
    // only when the whole string is used and the value lies between 1 and 255.
    long v = std::strtol(raw.c_str(), &end, 0);
    if (end && *end == 0 && v > 0 && v < 256) return UINT(v);
    return 0;
}

POINT CursorPos()
{
    return InputData().cursor;
}

// `remove` chooses HC_ACTION or HC_NOREMOVE. A nonzero hook result means the message should be
// dropped.
bool CallMouseHook(const MSG& msg, UINT hit, HWND target, bool remove)
{
    MOUSEHOOKSTRUCT mh{msg.pt, target, hit, 0};
    return CallHooks(WH_MOUSE, remove ? HC_ACTION : HC_NOREMOVE, msg.message, (LPARAM)&mh) != 0;
}

LRESULT CallCbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    return CallHooks(WH_CBT, code, wParam, lParam);
}

// Tracks the key state as taken messages report it. The toggle bit flips only on a press from up,
// so a held key's repeats leave it alone.
void UpdateKeyState(const MSG& msg)
{
    auto& k = InputData().keys;
    UINT vk = UINT(msg.wParam) & 0xFF;
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (!(k[vk] & 0x80)) k[vk] ^= 1;
            k[vk] |= 0x80;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            k[vk] &= 0x01;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            k[VK_LBUTTON] |= 0x80;
            break;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            k[VK_LBUTTON] &= 0x01;
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONDBLCLK:
            k[VK_RBUTTON] |= 0x80;
            break;
        case WM_RBUTTONUP:
        case WM_NCRBUTTONUP:
            k[VK_RBUTTON] &= 0x01;
            break;
    }
}

// Prepares a message taken from the queue. A false result drops it: the mouse hook ate it, its
// window is gone, a mouse activation ate it, a wheel found no window, or the keyboard hook ate it.
bool ProcessTakenInput(MSG& msg, UINT hit)
{
    if (IsMouse(msg.message)) {
        if (CallMouseHook(msg, hit, msg.hwnd, true)) return false;
        HWND target = msg.hwnd;
        if (!IsWindow(target)) return false;
        UpdateKeyState(msg);
        // Nonclient mouse messages are numbered below WM_MOUSEFIRST, so this separates the two
        // kinds.
        bool client = msg.message >= WM_MOUSEFIRST;
        UINT hitCode = client ? HTCLIENT : UINT(msg.wParam);
        // Click activation happens only on presses without a capture, and only when the clicked
        // top-level window is not already active.
        if (IsButtonDown(msg.message) && !GetCapture()) {
            Window* top = TopLevelOf(Find(target));
            if (Activatable(top) && top->handle != InputData().active) {
                LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, (WPARAM)top->handle,
                                         MAKELPARAM(hitCode, msg.message));
                if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) ActivateWindow(top->handle, true);
                // The eat answers drop the press after any activation.
                if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
            }
            // Frame messages are turned back into their client form for the parent notification.
            // Double clicks are not counted as presses here, so they notify no parent.
            UINT plain = client ? msg.message : msg.message + (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
            bool press = plain == WM_LBUTTONDOWN || plain == WM_RBUTTONDOWN || plain == WM_MBUTTONDOWN;
            if (press && IsWindow(target)) NotifyClick(target, plain, msg.pt);
        }
        // The cursor is chosen on every mouse message while nothing holds the capture.
        if (IsWindow(target) && !GetCapture())
            SendMessage(target, WM_SETCURSOR, (WPARAM)target, MAKELPARAM(hitCode, msg.message));
        return IsWindow(target);
    }
    if (msg.message == WM_MOUSEWHEEL) {
        // The wheel, like a key, belongs to the focus when it is read.
        HWND focus = GetFocus();
        // The wheel goes to the focus or, without one, to the active window. With neither, it is
        // dropped.
        if (!focus) focus = GetActiveWindow();
        msg.hwnd = focus;
        return focus != nullptr;
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        // Keys belong to the window that has the focus when they are read:
        // a click taken just before them may have moved it.
        HWND focus = GetFocus();
        // Without a focus, the key keeps the window chosen when it was posted.
        if (focus) msg.hwnd = focus;
        if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
             msg.message == WM_SYSKEYUP) &&
            CallHooks(WH_KEYBOARD, HC_ACTION, msg.wParam, msg.lParam))
            return false;
        UpdateKeyState(msg);
    }
    return true;
}

// Each SendMessage runs window code that may activate another window or destroy this one, so the
// state is checked again after them.
void ActivateWindow(HWND hwnd, bool byClick)
{
    auto& s = InputData();
    Window* w = TopLevelOf(Find(hwnd));
    // The handle is resolved to its top-level window first. A disabled or non-activatable window
    // is ignored.
    if (!Activatable(w) || (w->style & WS_DISABLED)) return;
    hwnd = w->handle;
    if (s.active == hwnd) return;
    HWND old = s.active && IsWindow(s.active) ? s.active : nullptr;
    s.active = hwnd;
    if (old) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), (LPARAM)hwnd);
    }
    // A handler of the old window's deactivation made another window active or destroyed this one,
    // so nothing more is done.
    if (s.active != hwnd || !IsWindow(hwnd)) return;
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(byClick ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd)),
                (LPARAM)old);
    SendMessage(hwnd, WM_QUERYNEWPALETTE, 0, 0);
    // The focus moves to the top-level window only when it does not already lie inside it.
    if (s.active == hwnd && IsWindow(hwnd) && !(s.focus && IsDescendant(hwnd, s.focus))) SetFocus(hwnd);
}

// Does nothing unless `leaving` is active. Otherwise the owner of `leaving` is preferred, then the
// first usable top-level window in z-order. With none, nothing is active, `leaving` is told it
// lost activation, and a focus inside it is cleared.
void ActivateNext(HWND leaving)
{
    auto& s = InputData();
    if (s.active != leaving) return;
    auto usable = [&](HWND h) {
        Window* w = Find(h);
        return w && h != leaving && Activatable(w) && Visible(w) && !(w->style & WS_DISABLED) &&
               !w->destroying && !IsDescendant(leaving, h);
    };
    HWND next = nullptr;
    if (Window* l = Find(leaving); l && l->owner && usable(l->owner)) next = l->owner;
    if (!next)
        for (HWND h : TopLevelWindows())
            if (usable(h)) {
                next = h;
                break;
            }
    if (next) {
        ActivateWindow(next, false);
        return;
    }
    s.active = nullptr;
    if (IsWindow(leaving)) {
        SendMessage(leaving, WM_NCACTIVATE, FALSE, 0);
        SendMessage(leaving, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(leaving)), 0);
    }
    if (s.focus && IsDescendant(leaving, s.focus)) SetFocus(nullptr);
}

// Frees hwnd and its descendants from the capture, activation and focus, sending the usual
// messages. The focus falls back to the parent only when the parent is live and visible.
void ForgetWindow(HWND hwnd)
{
    auto& s = InputData();
    if (s.capture && IsDescendant(hwnd, s.capture)) ReleaseCapture();
    if (s.active && IsDescendant(hwnd, s.active)) ActivateNext(s.active);
    if (s.focus && IsDescendant(hwnd, s.focus)) {
        Window* w = Find(hwnd);
        HWND parent = w && !IsTopLevel(w) ? w->parent : nullptr;
        Window* p = Find(parent);
        SetFocus(p && !p->destroying && Visible(p) ? parent : nullptr);
    }
}

// Clears raw references to the window without sending any message, and cancels a pending double
// click on it.
void DropWindow(HWND hwnd)
{
    auto& s = InputData();
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.lastClick.hwnd == hwnd) s.lastClick.valid = false;
}

// nextHook is not rewound, so hook handles from before the reset match nothing afterwards.
void ResetInput()
{
    auto& s = InputData();
    s.focus = s.active = s.capture = nullptr;
    s.cursor = POINT{kScreenWidth / 2, kScreenHeight / 2};
    std::memset(s.keys, 0, sizeof s.keys);
    std::memset(s.asyncKeys, 0, sizeof s.asyncKeys);
    for (bool& b : s.buttons) b = false;
    s.lastClick = LastClick{};
    s.hooks.clear();
    s.cursorShape = nullptr;
    s.cursorCount = 0;
    s.lastInput = 0;
}

namespace {

// The close box of the screen's window ends the program wherever it stands.
// The top-level window that owns the active one, directly or through others
// (the program's main window), is closed as by its own close box; when a
// modal loop runs (a message box or dialog waits for its answer, owned or
// not) or holds one of the windows on the way (disabled), where a close
// would go unheard, reach only the box (which closes as its OK) or tear the
// box down unanswered, the program is asked to close as a session's end
// asks it (ENDSESSION_CLOSEAPP), and the quit message then unwinds every
// loop. A window that refuses keeps the program.
void CloseProgram()
{
    HWND active = GetActiveWindow();
    // With no active window, the program simply quits.
    if (!active || !IsWindow(active)) {
        PostQuitMessage(0);
        return;
    }
    HWND main = active;
    bool held = ModalDepth() > 0;
    // Follows the owner chain to its end, which is the window to close. The close is held back
    // when a modal loop runs or any owner on the way is disabled. A message box owned by the
    // disabled main window, for example, leads to EndProgramSession.
    for (HWND owner = GetWindow(active, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        main = owner;
        held = held || !IsWindowEnabled(owner);
    }
    if (!held) {
        PostMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    // Not forced, so the first refusal keeps the program running.
    EndProgramSession(false);
}

}  // namespace

}  // namespace plat::user

namespace plat {

void DeliverInput(const InputEvent& e)
{
    using namespace plat::user;
    auto& s = InputData();
    // The clock's reading as it stands: reading GetTickCount moves the
    // headless clock on.
    if (e.kind != InputEvent::Close && e.kind != InputEvent::Restore) s.lastInput = NowMs();
    switch (e.kind) {
        case InputEvent::MouseMove:
        case InputEvent::MouseDown:
        case InputEvent::MouseUp: {
            // A button number outside 0 to 2 is treated as the left button.
            int button = e.button < 0 || e.button > 2 ? 0 : e.button;
            // The point is clamped to the screen: x = -5 becomes 0, and x = kScreenWidth becomes
            // kScreenWidth - 1.
            POINT pt{e.x < 0               ? 0
                     : e.x >= kScreenWidth ? kScreenWidth - 1
                                           : e.x,
                     e.y < 0                ? 0
                     : e.y >= kScreenHeight ? kScreenHeight - 1
                                            : e.y};
            // A press or release at a new position first posts a move, so the target sees the
            // pointer arrive before the button message.
            if (e.kind == InputEvent::MouseMove || pt.x != s.cursor.x || pt.y != s.cursor.y) {
                s.cursor = pt;
                PostMouse(WM_MOUSEMOVE, 0, -1);
            }
            if (e.kind == InputEvent::MouseDown) {
                s.buttons[button] = true;
                // The device state is updated before posting, so MouseKeys includes the pressed
                // button.
                s.asyncKeys[button == 0 ? VK_LBUTTON : button == 1 ? VK_RBUTTON : VK_MBUTTON] |= 0x80;
                PostMouse(ButtonMessage(button, 0), button, 0);
            } else if (e.kind == InputEvent::MouseUp) {
                s.buttons[button] = false;
                s.asyncKeys[button == 0 ? VK_LBUTTON : button == 1 ? VK_RBUTTON : VK_MBUTTON] &= 0x01;
                PostMouse(ButtonMessage(button, 1), button, 1);
            }
            break;
        }
        case InputEvent::Close:
            CloseProgram();
            break;
        case InputEvent::Restore:
            RestoreMinimised();
            break;
        case InputEvent::Wheel: {
            // Posted to whoever has the focus when it is read, as a key is.
            const int turn = std::clamp(e.wheel, -(0x7FFF / WHEEL_DELTA), 0x7FFF / WHEEL_DELTA) * WHEEL_DELTA;
            // A negative turn keeps its two's-complement form in the high word.
            const WORD high = WORD(short(turn));
            const WORD x = WORD(s.cursor.x), y = WORD(s.cursor.y);
            // A zero turn posts nothing. The window may be null here, because ProcessTakenInput
            // picks the target when the message is read.
            if (turn)
                PostInput(
                    MSG{s.focus, WM_MOUSEWHEEL, MAKEWPARAM(0, high), MAKELPARAM(x, y), NowMs(), s.cursor}, 0);
            break;
        }
        case InputEvent::KeyDown:
            PostKey(e.vk & 0xFF, true);
            break;
        case InputEvent::KeyUp:
            PostKey(e.vk & 0xFF, false);
            break;
        case InputEvent::Char: {
            HWND target = s.focus && IsWindow(s.focus) ? s.focus : nullptr;
            // A WM_CHAR is posted only when a window has the focus, with a repeat count of 1.
            if (target) PostInput(MSG{target, WM_CHAR, e.ch, 1, NowMs(), s.cursor}, 0);
            break;
        }
    }
}

}  // namespace plat

using namespace plat::user;

extern "C" {

// Returns the previous focus. A disabled or unknown window is refused with null, and a null hwnd
// only clears the focus.
HWND SetFocus(HWND hwnd)
{
    auto& s = InputData();
    HWND old = s.focus && IsWindow(s.focus) ? s.focus : nullptr;
    if (!hwnd) {
        s.focus = nullptr;
        if (old) SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = FindOrFail(hwnd);
    if (!w) return nullptr;
    if (w->style & WS_DISABLED) return nullptr;
    if (hwnd == old) return old;
    Window* top = TopLevelOf(w);
    // Focusing a window in an inactive top-level window activates it first. That activation may
    // destroy hwnd, or may already focus it.
    if (Activatable(top) && top->handle != s.active) {
        ActivateWindow(top->handle, false);
        if (!IsWindow(hwnd)) return old;
    }
    HWND prev = s.focus && IsWindow(s.focus) ? s.focus : nullptr;
    // The activation may already have focused hwnd, which also sent the focus messages.
    if (prev == hwnd) return old;
    s.focus = hwnd;
    if (prev) SendMessage(prev, WM_KILLFOCUS, (WPARAM)hwnd, 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere, so WM_SETFOCUS is sent only if
    // hwnd still holds it.
    if (s.focus == hwnd && IsWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, (WPARAM)prev, 0);
    if (s.focus == hwnd && IsWindow(hwnd) && Gdi().focusMoved) Gdi().focusMoved(hwnd);
    return old;
}

HWND GetFocus(void)
{
    auto& s = InputData();
    return s.focus && IsWindow(s.focus) ? s.focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = GetActiveWindow();
    // Returns the previously active window, or null for an unknown handle.
    if (!FindOrFail(hwnd)) return nullptr;
    ActivateWindow(hwnd, false);
    return old;
}

HWND GetActiveWindow(void)
{
    auto& s = InputData();
    return s.active && IsWindow(s.active) ? s.active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!FindOrFail(hwnd)) return FALSE;
    ActivateWindow(hwnd, false);
    return TRUE;
}

HWND GetForegroundWindow(void)
{
    // The foreground window is the active window.
    return GetActiveWindow();
}

HWND SetCapture(HWND hwnd)
{
    auto& s = InputData();
    HWND old = s.capture && IsWindow(s.capture) ? s.capture : nullptr;
    // An unknown handle leaves the capture as it is and returns the current holder. The old holder
    // is told only when the capture actually changes.
    if (!FindOrFail(hwnd)) return old;
    s.capture = hwnd;
    if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, (LPARAM)hwnd);
    return old;
}

BOOL ReleaseCapture(void)
{
    auto& s = InputData();
    HWND old = s.capture && IsWindow(s.capture) ? s.capture : nullptr;
    // Always succeeds, even when nothing held the capture.
    s.capture = nullptr;
    if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture(void)
{
    auto& s = InputData();
    return s.capture && IsWindow(s.capture) ? s.capture : nullptr;
}

SHORT GetKeyState(int vk)
{
    BYTE k = InputData().keys[vk & 0xFF];
    // Bit 0x8000 reports down and bit 1 the toggle. A state of 0x81 gives 0x8001, which is
    // negative as a SHORT.
    return SHORT((k & 0x80 ? 0x8000 : 0) | (k & 1));
}

SHORT GetAsyncKeyState(int vk)
{
    BYTE k = InputData().asyncKeys[vk & 0xFF];
    // Only the down bit is reported, never the toggle.
    return SHORT(k & 0x80 ? 0x8000 : 0);
}

// Type 0 maps a key to its scan code, types 1 and 3 map a scan code to a key, and type 2 maps a
// key to its unshifted character with letters in upper case. Unknown codes and types give 0.
UINT MapVirtualKey(UINT code, UINT type)
{
    switch (type) {
        case 0:
            for (const auto& k : kScanKeys)
                if (k.vk == code) return k.scan;
            return 0;
        case 1:
        case 3:
            for (const auto& k : kScanKeys)
                if (k.scan == code) return k.vk;
            return 0;
        case 2:
            if (code >= 'A' && code <= 'Z') return code;
            return CharFromKey(code, false, false, false);
    }
    return 0;
}

HWND WindowFromPoint(POINT pt)
{
    return HitIn(TopLevelWindows(), pt).hwnd;
}

// pt is in the parent's client coordinates. The result is the first child whose window rectangle
// holds the point, else the parent if its own rectangle does, else null.
HWND ChildWindowFromPoint(HWND parent, POINT pt)
{
    Window* p = Find(parent);
    if (!p) return nullptr;
    POINT o = ClientOrigin(p);
    POINT screen{pt.x + o.x, pt.y + o.y};
    // Hidden and disabled children count too; the first in z-order wins.
    for (HWND h : p->children)
        if (Window* c = Find(h); c && In(ScreenWindowRect(c), screen)) return h;
    return In(ScreenWindowRect(p), screen) ? parent : nullptr;
}

BOOL GetLastInputInfo(PLASTINPUTINFO info)
{
    // cbSize must equal the structure's size.
    if (!info || info->cbSize != sizeof(LASTINPUTINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwTime = InputData().lastInput;
    return TRUE;
}

BOOL GetCursorPos(LPPOINT pt)
{
    if (!pt) return FALSE;
    *pt = InputData().cursor;
    return TRUE;
}

// The move goes through DeliverInput, so it is clamped to the screen and posts WM_MOUSEMOVE. The
// result is always TRUE.
BOOL SetCursorPos(int x, int y)
{
    plat::InputEvent e;
    e.kind = plat::InputEvent::MouseMove;
    e.x = x;
    e.y = y;
    // The program moved the pointer, not the person.
    const DWORD lastInput = InputData().lastInput;
    plat::DeliverInput(e);
    InputData().lastInput = lastInput;
    return TRUE;
}

UINT GetDoubleClickTime(void)
{
    // Microseconds converted to milliseconds.
    return UINT(kDoubleClickMicros / 1000);
}

HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE, DWORD)
{
    // Only mouse, CBT and keyboard hooks are accepted. Any other type, or a null proc, fails with
    // ERROR_INVALID_PARAMETER.
    if (!proc || (type != WH_MOUSE && type != WH_CBT && type != WH_KEYBOARD)) {
        OutputDebugString("SetWindowsHookEx: hook type not supported\r\n");
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& s = InputData();
    HHOOK h = reinterpret_cast<HHOOK>(s.nextHook);
    s.nextHook += 4;
    s.hooks.insert(s.hooks.begin(), Hook{h, type, proc});
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    auto& v = InputData().hooks;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->handle == hook) {
            v.erase(it);
            return TRUE;
        }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// Calls the next older hook of the same type after `hook`. Returns 0 when `hook` is unknown or is
// the last of its type.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    const auto& v = InputData().hooks;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].handle != hook) continue;
        for (size_t j = i + 1; j < v.size(); ++j)
            if (v[j].type == v[i].type) return v[j].proc(code, wParam, lParam);
        return 0;
    }
    return 0;
}

DWORD GetCurrentThreadId(void)
{
    return 1;  // one user-interface thread
}

// A cursor handle points at its stored key, so the same instance and name always give the same
// handle. The static vector keeps every key for the whole run.
HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name)
{
    // Cursors are names only: the real backend draws the shape.
    static std::vector<std::unique_ptr<std::string>> loaded;
    // Without an instance, only integer names in the accepted range are taken. With one, the
    // cursor resource must exist.
    if (!inst && (!IS_INTRESOURCE(name) || LOWORD(name) < 32512 || LOWORD(name) > 32650)) return nullptr;
    if (inst && !FindResource(inst, name, RT_GROUP_CURSOR)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::string key = SharedResourceKey(inst, name);
    for (auto& l : loaded)
        if (*l == key) return reinterpret_cast<HCURSOR>(l.get());
    loaded.push_back(std::make_unique<std::string>(key));
    return reinterpret_cast<HCURSOR>(loaded.back().get());
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = InputData().cursorShape;
    InputData().cursorShape = cursor;
    return old;
}

HCURSOR GetCursor(void)
{
    return InputData().cursorShape;
}

int ShowCursor(BOOL show)
{
    // The counter has no floor: two calls hiding the cursor, starting from 0, return -1 and then
    // -2.
    return InputData().cursorCount += show ? 1 : -1;
}

}  // extern "C"
