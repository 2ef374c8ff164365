// CC20Button: the system button with every paint replaced by pictures. Up
// to five faces a button (normal, pushed, disabled, focus, hit mask), taken
// by control id or by name for the bitmap style, else the shared defaults.
#include <algorithm>
#include <cstring>
#include <string>

#include "internal.h"

namespace quorvex {

namespace {

enum Face { kNormal, kPushed, kDisabled, kFocus, kMask, kFaceCount };
constexpr UINT_PTR kRepeatTimer = 42;
constexpr char kBackgroundProp[] = "CC_BUTTONBKGND";
// Longer window texts are not used as face names.
constexpr size_t kMaxFaceName = 73;

int Base()
{
    return ButtonBase().extra;
}

LRESULT CallBase(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProc(ButtonBase().proc, hwnd, msg, wParam, lParam);
}

WORD State(HWND hwnd)
{
    return GetWindowWord(hwnd, 0);
}

void SetState(HWND hwnd, WORD state)
{
    SetWindowWord(hwnd, 0, state);
}

LPBYTE GetFace(HWND hwnd, int face)
{
    return reinterpret_cast<LPBYTE>(GetSlot(hwnd, Base(), 1 + face));
}

void SetFace(HWND hwnd, int face, LPBYTE picture)
{
    SetSlot(hwnd, Base(), 1 + face, reinterpret_cast<LONG_PTR>(picture));
}

HMODULE TopLevelModule(HWND hwnd)
{
    HWND top = hwnd;
    for (HWND p = GetParent(top); p; p = GetParent(top)) top = p;
    return reinterpret_cast<HMODULE>(GetWindowLongPtr(top, GWL_HINSTANCE));
}

LPBYTE FaceByName(HWND hwnd, const std::string& name)
{
    HMODULE places[] = {Defaults().hResource,
                        reinterpret_cast<HMODULE>(GetWindowLongPtr(hwnd, GWL_HINSTANCE)),
                        TopLevelModule(hwnd)};
    for (HMODULE m : places) {
        if (!m) continue;
        // Named faces keep the colours they are stored with: the face is
        // shown through its own colour table, as faces found by id are.
        if (LPBYTE face = LoadDIB(m, name.c_str())) return face;
    }
    return nullptr;
}

void LoadFaces(HWND hwnd, int id, const char* name)
{
    WORD state = State(hwnd);
    LPBYTE faces[kFaceCount]{};
    if (state & CCBS_BITMAP) {
        auto loader = Defaults().lpButtonLoadRes;
        if (!loader ||
            !loader(id, &faces[kNormal], &faces[kPushed], &faces[kDisabled], &faces[kFocus], &faces[kMask])) {
            size_t length = name ? strnlen(name, kMaxFaceName + 1) : 0;
            if (length > 0 && length <= kMaxFaceName) {
                static constexpr const char* kSuffixes[kFaceCount] = {"_D", "_U", "_I", "_F", "_H"};
                for (int f = 0; f < kFaceCount; ++f)
                    faces[f] = FaceByName(hwnd, std::string(name, length) + kSuffixes[f]);
            }
        }
    } else {
        int first = 0;
        // The state word holds no type: it is in the window's style.
        switch (GetWindowLong(hwnd, GWL_STYLE) & 0xF) {
            case 0:
            case 1:
                first = 30000;
                break;
            case 2:
            case 3:
                first = 30003;
                break;
            case 4:
            case 7:
            case 9:
                first = 30006;
                break;
        }
        if (first)
            for (int f = kNormal; f <= kDisabled; ++f) faces[f] = DefaultPicture(first + f);
    }
    for (int f = 0; f < kFaceCount; ++f) SetFace(hwnd, f, faces[f]);
}

// Faces of the bitmap style belong to the button; the defaults are shared.
// A resource needs no freeing, so releasing a face is forgetting it.
void ReleaseFaces(HWND hwnd)
{
    if (!(State(hwnd) & CCBS_BITMAP)) return;
    for (int f = 0; f < kFaceCount; ++f) SetFace(hwnd, f, nullptr);
}

LPBYTE ChooseFace(HWND hwnd)
{
    WORD s = State(hwnd);
    bool disabled = !IsWindowEnabled(hwnd);
    if (s & (BST_CHECKED | BST_PUSHED)) {
        if (disabled && GetFace(hwnd, kDisabled)) return GetFace(hwnd, kDisabled);
        return GetFace(hwnd, kPushed);
    }
    if (s & BST_FOCUS || disabled) {
        if (LPBYTE f = GetFace(hwnd, (s & BST_FOCUS) ? kFocus : kDisabled)) return f;
    }
    return GetFace(hwnd, kNormal);
}

// True when the point is on the button: no mask, or a nonzero mask pixel.
bool Hit(HWND hwnd, int x, int y)
{
    LPBYTE mask = GetFace(hwnd, kMask);
    if (!mask) return true;
    LPBYTE p = CCGetDIBPixel(mask, x, y);
    return p && *p != 0;
}

// The state a paint shows. The focus is shown only on controls of the tab
// order: a click focuses the others too (the recorder's keys, the panes'
// radio buttons), and they keep their looks.
// A radio button of a group the tab order reaches (its first button has
// the tab stop): the arrows take the focus to every button of it.
bool InReachedGroup(HWND hwnd)
{
    const LONG type = GetWindowLong(hwnd, GWL_STYLE) & 0xF;
    if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) return false;
    HWND first = hwnd;
    while (first && !(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) first = GetWindow(first, GW_HWNDPREV);
    return first && (GetWindowLong(first, GWL_STYLE) & WS_TABSTOP);
}

WORD ShownState(HWND hwnd)
{
    const WORD s = State(hwnd);
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) || InReachedGroup(hwnd) ? s : WORD(s & ~BST_FOCUS);
}

// A check box or radio button of the text style: its text stands beside
// its box, straight on the parent's background.
bool TextBesideTheBox(HWND hwnd)
{
    if (State(hwnd) & CCBS_BITMAP) return false;
    switch (GetWindowLong(hwnd, GWL_STYLE) & 0xF) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return true;
    }
    return false;
}

// A frame of white and black dots, alternating along each ring, that reads
// on any face: the game's dark blue plates, its gold ones and its pictures.
void DotFrame(HDC dc, RECT r)
{
    for (int ring = 0; ring < 2; ++ring, InflateRect(&r, -1, -1)) {
        if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
        for (int x = int(r.left); x < int(r.right); ++x) {
            const COLORREF c = (x + ring) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255);
            SetPixel(dc, x, int(r.top), c);
            SetPixel(dc, x, int(r.bottom) - 1, c);
        }
        for (int y = int(r.top); y < int(r.bottom); ++y) {
            const COLORREF c = (y + ring) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255);
            SetPixel(dc, int(r.left), y, c);
            SetPixel(dc, int(r.right) - 1, y, c);
        }
    }
}

// A focused push button without a focus face of its own shows the focus
// as a dotted rectangle inside the edge of its face (which each paint
// covers again), so Tab can be followed on every screen: the faces of most
// buttons have no focus picture. A button of the bitmap style, of any kind
// (a picture radio button too, whose checked face is the one the focus
// lands on), gets a frame of white and black dots: the XOR of the dotted
// rectangle came out grey on the dark blue faces, hard to see.
void ShowFocusWithoutAFace(HWND hwnd, HDC dc, int w, int h)
{
    WORD s = ShownState(hwnd);
    const LONG type = GetWindowLong(hwnd, GWL_STYLE) & 0xF;
    const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
    const bool bitmap = State(hwnd) & CCBS_BITMAP;
    if (!(s & BST_FOCUS) || GetFace(hwnd, kFocus)) return;
    if (bitmap ? (s & BST_PUSHED) != 0 : (!push || (s & (BST_CHECKED | BST_PUSHED)))) return;
    RECT r;
    GetClientRect(hwnd, &r);
    r.right = std::min<LONG>(r.right, w);
    r.bottom = std::min<LONG>(r.bottom, h);
    InflateRect(&r, -3, -3);
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (bitmap)
        DotFrame(dc, r);
    else
        DrawFocusRect(dc, &r);
}

void Paint(HWND hwnd, PAINTSTRUCT* ps)
{
    LPBYTE face = ChooseFace(hwnd);
    if (!face) return;
    int w = Header(face)->biWidth, h = Header(face)->biHeight;
    LPBYTE composed = CCCreateDIB(w, h);
    if (!composed) return;
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    HGLOBAL block = GlobalAlloc(GHND, 2 * sizeof(void*));
    if (block) {
        auto* pointers = static_cast<void**>(GlobalLock(block));
        pointers[0] = &origin;
        pointers[1] = composed;
        GlobalUnlock(block);
        if (!SetProp(hwnd, kBackgroundProp, block))
            OutputDebugString("CC_BUTTONBKGND not added to property list of button window");
        SendMessage(GetParent(hwnd), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(ps->hdc),
                    reinterpret_cast<LPARAM>(hwnd));
        if (!IsWindow(hwnd)) {
            CCFreeDIB(composed);
            GlobalFree(block);
            return;
        }
        // The block is only meaningful during the message; nobody may
        // find it freed later.
        RemoveProp(hwnd, kBackgroundProp);
        RECT client;
        GetClientRect(hwnd, &client);
        int cw = std::min<int>(client.right, w), ch = std::min<int>(client.bottom, h);
        LONG row = RowBytes(w);
        LPBYTE top = composed + kPixelOffset + size_t(h - 1) * size_t(row);
        const BYTE* faceTop = face + kPixelOffset + size_t(h - 1) * size_t(row);
        if (cw > 0 && ch > 0) TransCopyDIBBits(top, faceTop, cw, ch, -row, -row, 0);
    } else {
        OutputDebugString("GlobalAlloc failed.");
    }
    // A check box or radio button draws its text over whatever it showed
    // before, so its place first gets the parent's own background: a focus
    // rectangle or a longer text is gone when it goes. The answer to
    // WM_CTLCOLORBTN is no fill for it (the game's dialogs answer the
    // system's grey): a button's background is its parent's, as the
    // composed face's is through the background property.
    if (TextBesideTheBox(hwnd)) EraseWithParent(hwnd, ps->hdc);
    auto painter = Defaults().lpOnBitBtnPaint;
    if (!painter || !painter(hwnd, ShownState(hwnd), ps, composed))
        SetDIBitsToDevice(ps->hdc, 0, 0, DWORD(w), DWORD(h), 0, 0, 0, UINT(h), composed + kPixelOffset,
                          reinterpret_cast<const BITMAPINFO*>(face), DIB_RGB_COLORS);
    CCFreeDIB(composed);
    if (block) GlobalFree(block);
    ShowFocusWithoutAFace(hwnd, ps->hdc, w, h);
}

LRESULT OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    DWORD style = DWORD(cs->style);
    WORD state = WORD(style & 0xFFF0);
    SetWindowLong(hwnd, 0, LONG(state));
    DWORD keep = VersionWord() == 0x0A03 ? 0xFFFF000F : ~DWORD(0x80);
    cs->style = LONG(style & keep);
    // The window's own style lacks WS_VISIBLE until creation shows it, so
    // the bits are cleared from what it has rather than copied from cs.
    DWORD current = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    if ((current & keep) != current) SetWindowLong(hwnd, GWL_STYLE, LONG(current & keep));
    LoadFaces(hwnd, int(reinterpret_cast<INT_PTR>(cs->hMenu)), cs->lpszName);
    return CallBase(hwnd, WM_NCCREATE, wParam, lParam);
}

void ChangeBits(HWND hwnd, WORD bit, bool on)
{
    WORD s = State(hwnd);
    if (bool(s & bit) == on) return;
    SetState(hwnd, on ? WORD(s | bit) : WORD(s & ~bit));
    InvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace

}  // namespace quorvex

using namespace quorvex;

extern "C" LRESULT BitButtonWinFn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_NCCREATE:
            return OnNcCreate(hwnd, wParam, lParam);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            Paint(hwnd, &ps);
            if (IsWindow(hwnd)) EndPaint(hwnd, &ps);
            return 1;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_MOVE:
        case WM_SIZE:
        case WM_NCCALCSIZE:
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETTEXT:
            InvalidateRect(hwnd, nullptr, FALSE);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_SETFOCUS: {
            HWND parent = GetParent(hwnd);
            if ((State(hwnd) & CCBS_PARENTFOCUS) && reinterpret_cast<HWND>(wParam) != parent)
                SendMessage(parent, WM_SETFOCUS, wParam, lParam);
            if (IsWindow(hwnd)) ChangeBits(hwnd, BST_FOCUS, true);
            return 0;
        }
        case WM_KILLFOCUS:
            // The base ends a press that loses the focus.
            CallBase(hwnd, msg, wParam, lParam);
            if (IsWindow(hwnd)) {
                SetState(hwnd, WORD(State(hwnd) & ~BST_FOCUS));
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case BM_SETSTATE: {
            WORD s = State(hwnd);
            if (s & CCBS_NOSTATE) return 0;
            if (wParam && !(s & BST_PUSHED)) {
                ChangeBits(hwnd, BST_PUSHED, true);
                if (s & CCBS_AUTOREPEAT) SetTimer(hwnd, kRepeatTimer, UINT(Defaults().nSlowScroll), nullptr);
            } else if (!wParam && (s & BST_PUSHED)) {
                ChangeBits(hwnd, BST_PUSHED, false);
                if (s & CCBS_AUTOREPEAT) KillTimer(hwnd, kRepeatTimer);
            }
            return 0;
        }
        case BM_SETCHECK:
            if (State(hwnd) & CCBS_NOSTATE) return 0;
            ChangeBits(hwnd, BST_CHECKED, wParam != 0);
            return 0;
        case CWM_RELOADBITMAPS: {
            ReleaseFaces(hwnd);
            char text[kMaxFaceName + 2];
            const char* name = reinterpret_cast<const char*>(lParam);
            if (!name) {
                WindowText(hwnd, text, int(sizeof text));
                name = text;
            }
            LoadFaces(hwnd, GetDlgCtrlID(hwnd), name);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case WM_TIMER:
            if (!(State(hwnd) & CCBS_AUTOREPEAT)) return 0;
            SendMessage(GetParent(hwnd), WM_COMMAND, MAKELONG(GetDlgCtrlID(hwnd), CWN_REPEAT),
                        reinterpret_cast<LPARAM>(hwnd));
            return 1;
        case WM_NCHITTEST: {
            POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
            ScreenToClient(hwnd, &pt);
            if (!Hit(hwnd, pt.x, pt.y)) return HTNOWHERE;
            LRESULT r = CallBase(hwnd, msg, wParam, lParam);
            if (r == HTCLIENT && (State(hwnd) & CCBS_HITNOTIFY))
                PostMessage(GetParent(hwnd), WM_PARENTNOTIFY, MAKELONG(GetDlgCtrlID(hwnd), WM_NCHITTEST),
                            reinterpret_cast<LPARAM>(hwnd));
            return r;
        }
        case WM_MOUSEMOVE:
            if (!Hit(hwnd, short(LOWORD(lParam)), short(HIWORD(lParam)))) lParam = LPARAM(DWORD(-1));
            return CallBase(hwnd, msg, wParam, lParam);
        case WM_MOUSEACTIVATE:
            if (State(hwnd) & (CCBS_PARENTFOCUS | CCBS_NOSTATE)) {
                HWND owner = GetWindow(hwnd, GW_OWNER);
                PostMessage(owner ? owner : GetParent(hwnd), WM_ACTIVATE, 0x10002, 0);
            }
            return CallBase(hwnd, msg, wParam, lParam);
        case WM_DESTROY:
            ReleaseFaces(hwnd);
            if (GetProp(hwnd, kBackgroundProp)) RemoveProp(hwnd, kBackgroundProp);
            return CallBase(hwnd, msg, wParam, lParam);
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    return CallBase(hwnd, msg, wParam, lParam);
}
