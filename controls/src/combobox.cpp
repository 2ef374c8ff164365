// CC20ComboBox: an edit showing the choice, a bitmap drop button and a
// top-most CC20ComboList that drops down below (or above) the combo. The
// combo answers the CB_ messages through its list and posts CBN_ notices.
#include <algorithm>
#include <cstring>
#include <string>

#include "internal.h"

namespace quorvex {

namespace {

// kOpenedAt: the list's selection when it dropped, for Escape to go back to;
// kDropHeight: the height the combo was given, the most its list drops to.
enum Slot { kEdit, kButton, kList, kOpenedAt, kDropHeight };
constexpr int kEditId = 100, kButtonId = 30030, kListId = 102;

// Set while a combo holds the non-client capture that began with a press
// on its drop button.
bool gCaptured = false;

HWND Part(HWND combo, int slot)
{
    return reinterpret_cast<HWND>(GetSlot(combo, 0, slot));
}

bool DropDownList(HWND combo)
{
    return (GetWindowLong(combo, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
}

void Notify(HWND combo, int code)
{
    PostMessage(GetParent(combo), WM_COMMAND, MAKELONG(GetDlgCtrlID(combo), code),
                reinterpret_cast<LPARAM>(combo));
}

bool Dropped(HWND combo)
{
    return IsWindowVisible(Part(combo, kList)) != FALSE;
}

bool Arrow(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN;
}

// Page Up, Page Down, Home and End move the choice as the arrows do, except
// in an editable combo with its list closed, whose edit keeps Home and End.
bool Paging(WPARAM key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END;
}

// The keys that work the list: Return, Escape, the arrows, F4 and Alt+Up or
// Alt+Down, and the paging keys where they choose.
bool ListKey(HWND combo, UINT msg, WPARAM key)
{
    if (msg == WM_SYSKEYDOWN) return Arrow(key);
    if (msg != WM_KEYDOWN) return false;
    if (Paging(key)) return Dropped(combo) || DropDownList(combo);
    return key == VK_RETURN || key == VK_ESCAPE || key == VK_F4 || Arrow(key);
}

void OnEditKillFocus(HWND combo, HWND next);

// Tab, which leaves a dropped list as it leaves a closed one.
bool TabKey(LPARAM lParam)
{
    const auto* m = reinterpret_cast<const MSG*>(lParam);
    return m && m->message == WM_KEYDOWN && m->wParam == VK_TAB;
}

// The edit hands the keys that work the list to its combo box. While the
// list is dropped it claims every key but Tab, so a dialog's keyboard leaves
// Return and Escape to the list, as a dropped list has the keyboard on Win32.
LRESULT EditCode(HWND combo, HWND edit, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProc(EditClassProc(), edit, WM_GETDLGCODE, wParam, lParam) | DLGC_WANTARROWS |
           (Dropped(combo) && !TabKey(lParam) ? DLGC_WANTALLKEYS : 0);
}

LRESULT ComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND combo = GetParent(hwnd);
    // The combo box answers for its edit (EditCode), so whoever holds the
    // combo (a dialog, a grid with it in place) decides what its keys are.
    if (msg == WM_GETDLGCODE) return SendMessage(combo, msg, wParam, lParam);
    // A drop-down list has no text to type into: a letter goes to the next
    // item that starts with it.
    if (msg == WM_CHAR && DropDownList(combo) && wParam > ' ') {
        SendMessage(combo, msg, wParam, lParam);
        return 0;
    }
    if (ListKey(combo, msg, wParam)) {
        SendMessage(combo, msg, wParam, lParam);
        return 0;
    }
    LRESULT r = CallWindowProc(EditClassProc(), hwnd, msg, wParam, lParam);
    if (msg == WM_KILLFOCUS) OnEditKillFocus(combo, reinterpret_cast<HWND>(wParam));
    return r;
}

std::string ItemText(HWND list, int index)
{
    LRESULT n = SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (n < 0) return {};
    std::string text(size_t(n) + 1, '\0');
    SendMessage(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(strnlen(text.c_str(), text.size()));
    return text;
}

std::string EditText(HWND edit)
{
    std::string text(size_t(GetWindowTextLength(edit)) + 1, '\0');
    WindowText(edit, text.data(), int(text.size()));
    text.resize(strnlen(text.c_str(), text.size()));
    return text;
}

// The list's screen place for a combo point: below, or above when it
// would leave the screen and there is room there.
POINT ListPlace(HWND combo, int belowY, int listHeight)
{
    POINT pt{0, belowY};
    ClientToScreen(combo, &pt);
    RECT desk;
    GetClientRect(GetDesktopWindow(), &desk);
    if (pt.y + listHeight > desk.bottom && pt.y >= listHeight) {
        pt = {0, -listHeight};
        ClientToScreen(combo, &pt);
    }
    return pt;
}

// The room on the screen for a list dropped from a combo point: below it,
// or above the combo when there is more room there.
int ScreenRoom(HWND combo, int belowY)
{
    POINT below{0, belowY}, top{0, 0};
    ClientToScreen(combo, &below);
    ClientToScreen(combo, &top);
    RECT desk;
    GetClientRect(GetDesktopWindow(), &desk);
    return std::max(int(desk.bottom - below.y), int(top.y - desk.top));
}

// The dropped list is as tall as its items, up to the height the combo was
// given and the room the screen has for it, in whole rows, as a desktop
// combo drops: a short list of names does not drop a tall empty box, a long
// one shows no cut row at its foot, and none runs off the screen.
void FitTheItems(HWND combo, HWND list, int belowY)
{
    RECT window, client;
    GetWindowRect(list, &window);
    GetClientRect(list, &client);
    const int given = int(GetSlot(combo, 0, kDropHeight));
    if (given <= 0) return;
    const int frame = int((window.bottom - window.top) - client.bottom);
    const int row = std::max(1, int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)));
    const int items = std::max(1, int(SendMessage(list, LB_GETCOUNT, 0, 0)));
    const int room = std::min(given, ScreenRoom(combo, belowY));
    const int rows = std::clamp((room - frame) / row, 1, items);
    const int height = rows * row + frame;
    if (height != window.bottom - window.top)
        SetWindowPos(list, nullptr, 0, 0, int(window.right - window.left), height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Open(HWND combo)
{
    HWND list = Part(combo, kList), edit = Part(combo, kEdit);
    RECT er{}, lr{};
    if (edit) GetWindowRect(edit, &er);
    const int belowY = int(er.bottom - er.top) + 1;
    FitTheItems(combo, list, belowY);
    GetWindowRect(list, &lr);
    POINT pt = ListPlace(combo, belowY, int(lr.bottom - lr.top));
    SetWindowPos(list, HWND_TOPMOST, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    SetSlot(combo, 0, kOpenedAt, SendMessage(list, LB_GETCURSEL, 0, 0));
    SendMessage(Part(combo, kButton), BM_SETCHECK, 1, 0);
    ShowWindow(list, SW_SHOWNA);
    Notify(combo, CBN_DROPDOWN);
}

// A press on the drop button gives the button the focus; the keys belong
// to the edit, so it takes the focus back when the press ends.
void FocusTheEdit(HWND combo)
{
    if (GetFocus() == Part(combo, kButton)) SetFocus(Part(combo, kEdit));
}

LRESULT Selection(HWND combo)
{
    return SendMessage(Part(combo, kList), LB_GETCURSEL, 0, 0);
}

// A list that closes on another item than the one it dropped on (its
// highlight moved by keys, then a click elsewhere) has changed the choice:
// the parent hears it as a pick, so what it shows follows the box.
void Close(HWND combo)
{
    HWND button = Part(combo, kButton);
    SendMessage(button, BM_SETCHECK, 0, 0);
    SendMessage(button, WM_LBUTTONUP, 0, 0);
    ShowWindow(Part(combo, kList), SW_HIDE);
    FocusTheEdit(combo);
    if (RegisteredCombo() == combo) CCUnhookMouse();
    const LRESULT sel = Selection(combo);
    if (sel != GetSlot(combo, 0, kOpenedAt)) {
        Notify(combo, CBN_SELCHANGE);
        SetSlot(combo, 0, kOpenedAt, sel);
    }
    Notify(combo, CBN_CLOSEUP);
}

// The edit, the drop button and the dropped list are all the combo's.
bool WithinCombo(HWND combo, HWND window)
{
    return window && (window == combo || IsChild(combo, window) || window == Part(combo, kList));
}

// The focus leaving the combo closes a dropped list (keeping the highlight
// it was moved to, as a click elsewhere does), so Tab never leaves it drawn,
// and the parent hears it go (CBN_KILLFOCUS), as from a desktop combo.
void OnEditKillFocus(HWND combo, HWND next)
{
    if (WithinCombo(combo, next)) return;
    if (Dropped(combo)) Close(combo);
    Notify(combo, CBN_KILLFOCUS);
}

void CopySelection(HWND combo)
{
    HWND list = Part(combo, kList), edit = Part(combo, kEdit);
    LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    SetWindowText(edit, ItemText(list, int(sel)).c_str());
    if ((GetWindowLong(combo, GWL_STYLE) & 3) == CBS_DROPDOWN) SendMessage(edit, EM_SETSEL, 0, -1);
    Notify(combo, CBN_EDITCHANGE);
}

// The choice a pick took is told here, not again when the list closes.
void Pick(HWND combo)
{
    Notify(combo, CBN_SELCHANGE);
    SetSlot(combo, 0, kOpenedAt, Selection(combo));
    CopySelection(combo);
}

void OpenByButton(HWND combo)
{
    HWND list = Part(combo, kList), edit = Part(combo, kEdit);
    std::string text = EditText(edit);
    if (!text.empty()) {
        LRESULT found = SendMessage(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
        SendMessage(list, LB_SETCURSEL, WPARAM(found < 0 ? 0 : found), 0);
    }
    SendMessage(edit, EM_SETSEL, 0, -1);
    Open(combo);
    if (gCaptured) {
        CWReleaseNCCapture();
        CCUnhookMouse();
        gCaptured = false;
    }
    CCHookMouse(combo);
    if (!gCaptured) {
        CWSetNCCapture(combo);
        gCaptured = true;
    }
}

void HandOver(HWND combo, POINT screen)
{
    HWND list = Part(combo, kList);
    CWReleaseNCCapture();
    gCaptured = false;
    SendMessage(Part(combo, kButton), WM_CANCELMODE, 0, 0);
    SetCapture(list);
    ScreenToClient(list, &screen);
    SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(WORD(screen.x), WORD(screen.y)));
}

// The list's item area in screen coordinates.
RECT ListItemArea(HWND list)
{
    RECT r;
    GetWindowRect(list, &r);
    auto calc = Defaults().lpListBoxNcCalc;
    if (calc && calc(list, &r, Defaults().nScrollWidth)) return r;
    if (GetWindowLong(list, GWL_STYLE) & WS_BORDER)
        InflateRect(&r, -Defaults().nBorderWidth, -Defaults().nBorderWidth);
    r.right -= Defaults().nScrollWidth;
    return r;
}

LRESULT OnCreate(HWND combo, LPARAM lParam)
{
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    auto inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(combo, GWL_HINSTANCE));
    const CCDEFAULTDATA& d = Defaults();
    int w = d.nScrollWidth;
    DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_NOHIDESEL;
    if ((cs->style & 3) == CBS_DROPDOWNLIST) editStyle |= ES_READONLY;
    HWND edit = CreateWindowEx(0, "EDIT", "", editStyle, 0, 0, cs->cx - w - 1, 0, combo,
                               reinterpret_cast<HMENU>(INT_PTR(kEditId)), inst, nullptr);
    if (edit) SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc));
    HWND button = CreateWindowEx(
        0, "CC20Button", "COMBOBOXBTN", WS_CHILD | WS_VISIBLE | CCBS_BITMAP | BS_CHECKBOX, cs->cx - w, 1, w,
        d.nComboHeight, combo, reinterpret_cast<HMENU>(INT_PTR(kButtonId)), inst, nullptr);
    POINT at = ListPlace(combo, d.nComboHeight + 1, cs->cy);
    HWND list = CreateWindowEx(WS_EX_TOPMOST, "CC20ComboList", "COMBOLIST",
                               WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS, at.x, at.y, cs->cx, cs->cy,
                               GetDesktopWindow(), reinterpret_cast<HMENU>(INT_PTR(kListId)), inst, combo);
    SetSlot(combo, 0, kEdit, reinterpret_cast<LONG_PTR>(edit));
    SetSlot(combo, 0, kButton, reinterpret_cast<LONG_PTR>(button));
    SetSlot(combo, 0, kList, reinterpret_cast<LONG_PTR>(list));
    SetSlot(combo, 0, kDropHeight, cs->cy);
    SetWindowPos(combo, nullptr, 0, 0, cs->cx, d.nComboHeight + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void PlaceEdit(HWND combo)
{
    HWND edit = Part(combo, kEdit);
    if (!edit) return;
    RECT client;
    GetClientRect(combo, &client);
    MoveWindow(edit, 0, 0, client.right - Defaults().nScrollWidth, FontTextHeight(edit) + 2, TRUE);
}

// The choice follows the list's highlight.
void ShowHighlight(HWND combo)
{
    HWND list = Part(combo, kList), edit = Part(combo, kEdit);
    LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    SetWindowText(edit, ItemText(list, int(sel)).c_str());
    SendMessage(edit, EM_SETSEL, 0, -1);
    Notify(combo, CBN_EDITCHANGE);
}

// Opened without the mouse (a key, a program): registered with the hook so
// a click elsewhere closes it. The focus stays in the edit, so the keys keep
// coming to the combo while the list is down.
void Drop(HWND combo)
{
    Open(combo);
    CCHookMouse(combo);
}

// Escape: the list closes and the choice it had when it dropped comes back.
void CancelList(HWND combo)
{
    HWND list = Part(combo, kList);
    LRESULT was = GetSlot(combo, 0, kOpenedAt);
    if (was != SendMessage(list, LB_GETCURSEL, 0, 0)) {
        SendMessage(list, LB_SETCURSEL, WPARAM(was), 0);
        if (was >= 0) ShowHighlight(combo);
    }
    Close(combo);
}

// Return, F4 and Alt+Up/Down take a dropped list's highlight; Escape puts
// the choice back; F4 and Alt+Up/Down drop a closed list. The arrows and
// paging keys move a dropped list's highlight, or a closed drop-down list's
// choice; the arrows drop an editable combo's list.
void OnKeyDown(HWND combo, UINT msg, WPARAM key)
{
    const bool open = Dropped(combo), toggle = key == VK_F4 || msg == WM_SYSKEYDOWN;
    if (open && (key == VK_RETURN || toggle)) {
        Pick(combo);
        Close(combo);
    } else if (key == VK_ESCAPE && open) {
        CancelList(combo);
    } else if (toggle || (Arrow(key) && !open && !DropDownList(combo))) {
        Drop(combo);
    } else if (Arrow(key) || Paging(key)) {
        const LRESULT was = Selection(combo);
        SendMessage(Part(combo, kList), WM_KEYDOWN, key, 0);
        // A closed list's new choice is a changed selection at once, as on
        // a desktop; a dropped list's highlight becomes one when it closes.
        if (!open && Selection(combo) != was) Notify(combo, CBN_SELCHANGE);
        ShowHighlight(combo);
    }
}

// The next item after the current one (round from the end) whose text
// starts with the character, whatever its case, as the list finds a
// prefix; -1 when none does.
LRESULT NextStartingWith(HWND list, char c)
{
    const char prefix[2] = {c, 0};
    return SendMessage(list, LB_FINDSTRING, WPARAM(SendMessage(list, LB_GETCURSEL, 0, 0)),
                       reinterpret_cast<LPARAM>(prefix));
}

// A letter moves the choice as the arrows do: a closed list's choice at
// once, a dropped list's highlight until it closes.
void OnLetter(HWND combo, char c)
{
    HWND list = Part(combo, kList);
    const LRESULT to = NextStartingWith(list, c);
    if (to < 0 || to == Selection(combo)) return;
    SendMessage(list, LB_SETCURSEL, WPARAM(to), 0);
    if (!Dropped(combo)) Notify(combo, CBN_SELCHANGE);
    ShowHighlight(combo);
}

void OnHookNotice(HWND combo, UINT m, HWND target)
{
    if (target == Part(combo, kEdit) || m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE) return;
    if (target == Part(combo, kList)) {
        if (m == WM_LBUTTONUP) {
            Pick(combo);
            Close(combo);
        }
        return;
    }
    if (target == Part(combo, kButton) && m == WM_LBUTTONDOWN) {
        Close(combo);
        ReleaseCapture();
    }
    if (m == WM_NCLBUTTONDOWN || m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) {
        Close(combo);
        SendMessage(Part(combo, kEdit), EM_SETSEL, 0, -1);
    }
}

void OnDestroy(HWND combo)
{
    if (RegisteredCombo() == combo) CCUnhookMouse();
    if (gCaptured) {
        ReleaseCaptureOf(combo);
        gCaptured = false;
    }
    // The list is a child of the desktop: it would outlive the combo and
    // send its colour messages to a dead window.
    if (HWND list = Part(combo, kList)) {
        SetSlot(combo, 0, kList, 0);
        DestroyWindow(list);
    }
}

bool ForwardedToList(UINT msg)
{
    return (msg >= CB_GETEDITSEL && msg <= CB_FINDSTRING) ||
           (msg >= CB_SHOWDROPDOWN && msg <= CB_GETITEMHEIGHT) || msg == CB_FINDSTRINGEXACT;
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const CCDEFAULTDATA& d = Defaults();
    // A program opens or closes the list as the button does (the control
    // room closes its open lists when a play ends).
    if (msg == CB_SHOWDROPDOWN) {
        const bool open = Dropped(hwnd);
        if (wParam && !open) {
            Drop(hwnd);
        } else if (!wParam && open) {
            Close(hwnd);
        }
        return TRUE;
    }
    if (ForwardedToList(msg)) return SendMessage(Part(hwnd, kList), msg, wParam, lParam);
    if (IsColourMessage(msg)) return ForwardColour(GetParent(hwnd), msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            return OnCreate(hwnd, lParam);
        case WM_MOVE:
        case WM_SIZE:
            PlaceEdit(hwnd);
            return 0;
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            pos->cy = d.nComboHeight + 2;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        }
        case WM_SETFOCUS:
            // Reached by Tab (or given back), the combo shows its choice
            // selected, as a desktop combo does: a drop-down list's edit has
            // no caret to show where the focus is.
            if (HWND edit = Part(hwnd, kEdit)) {
                SetFocus(edit);
                SendMessage(edit, EM_SETSEL, 0, -1);
            }
            return 0;
        case WM_SETFONT:
            SendMessage(Part(hwnd, kButton), msg, wParam, lParam);
            // The dropped list shows the names in the face the edit shows
            // the choice in, so what fits the one fits the other.
            SendMessage(Part(hwnd, kList), msg, wParam, FALSE);
            return SendMessage(Part(hwnd, kEdit), msg, wParam, lParam);
        case WM_GETDLGCODE:
            return Part(hwnd, kEdit) ? EditCode(hwnd, Part(hwnd, kEdit), wParam, lParam) : 0;
        case WM_DESTROY:
            OnDestroy(hwnd);
            return 0;
        case WM_ACTIVATEAPP:
            if (!wParam && IsWindowVisible(Part(hwnd, kList))) Close(hwnd);
            return 0;
        case WM_NCCALCSIZE:
            if (GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER) {
                RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                 : reinterpret_cast<RECT*>(lParam);
                InflateRect(r, -d.nBorderWidth, -d.nBorderWidth);
            }
            return WVR_REDRAW;
        case WM_NCHITTEST: {
            RECT w;
            GetWindowRect(hwnd, &w);
            POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
            return PtInRect(&w, pt) ? HTCLIENT : HTNOWHERE;
        }
        case WM_NCPAINT:
            if (GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER) PaintBorder(hwnd, d.nScrollWidth, 0);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) SetFocus(Part(hwnd, kEdit));
            return 0;
        case CB_SELECTSTRING: {
            LRESULT r = SendMessage(Part(hwnd, kList), msg, wParam, lParam);
            if (r != CB_ERR) Pick(hwnd);
            return r;
        }
        case CB_SETCURSEL: {
            LRESULT r = SendMessage(Part(hwnd, kList), msg, wParam, lParam);
            CopySelection(hwnd);
            return r;
        }
        case WM_PARENTNOTIFY:
            if (LOWORD(wParam) == WM_CREATE) {
                gCaptured = false;
            } else if (LOWORD(wParam) == WM_LBUTTONDOWN && !IsWindowVisible(Part(hwnd, kList))) {
                POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
                HWND button = Part(hwnd, kButton);
                RECT br;
                GetWindowRect(button, &br);
                ClientToScreen(hwnd, &pt);
                // A drop-down list opens from its text as from its button.
                HWND edit = Part(hwnd, kEdit);
                RECT er{};
                if (edit && DropDownList(hwnd)) GetWindowRect(edit, &er);
                if ((button && PtInRect(&br, pt)) || PtInRect(&er, pt)) OpenByButton(hwnd);
            }
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            OnKeyDown(hwnd, msg, wParam);
            return 0;
        case WM_CHAR:
            if (DropDownList(hwnd) && wParam > ' ') OnLetter(hwnd, char(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            // The edit has the focus: the wheel it hands on scrolls a dropped list.
            if (Dropped(hwnd)) SendMessage(Part(hwnd, kList), msg, wParam, lParam);
            return 0;
        case WM_NCMOUSEMOVE: {
            POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
            RECT area = ListItemArea(Part(hwnd, kList));
            if (wParam == HTNOWHERE && gCaptured && PtInRect(&area, pt)) HandOver(hwnd, pt);
            return 0;
        }
        case WM_NCLBUTTONUP: {
            FocusTheEdit(hwnd);
            HWND button = Part(hwnd, kButton);
            SendMessage(button, WM_CANCELMODE, 0, 0);
            CWReleaseNCCapture();
            gCaptured = false;
            // A press on the text gave the edit the mouse, and the capture
            // took its release: the edit would keep the mouse, and the next
            // click (on an item, or anywhere) would go to it.
            if (GetCapture() == Part(hwnd, kEdit)) ReleaseCapture();
            POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
            const HWND under = WindowFromPoint(pt);
            if (button && under == button) {
                ScreenToClient(button, &pt);
                SendMessage(button, WM_LBUTTONUP, 0, MAKELONG(WORD(pt.x), WORD(pt.y)));
            } else if (under != Part(hwnd, kEdit)) {
                Close(hwnd);
            }
            return 0;
        }
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            return 0;
        case CWM_NCNOTIFY:
            OnHookNotice(hwnd, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case CB_GETDROPPEDSTATE:
            return IsWindowVisible(Part(hwnd, kList)) ? TRUE : FALSE;
        case CB_SETEXTENDEDUI:
        case CB_GETEXTENDEDUI:
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace quorvex
