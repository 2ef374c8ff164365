// Message boxes: a real window centred on the screen, run in the modal loop.
// Every box is written as a line before it is answered: headless to standard
// error (scripts and tests read it there), in a real window to the debug
// output (on standard error with PLATFORM_DEBUG=1), so a person playing sees
// it on the screen only. Headless, the script answers it, else its default
// button does. A box the quit message ends answers 0: nobody pressed
// anything.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backend/backend.h"
#include "backend/headless/script.h"
#include "plat/dialogs.h"
#include "plat/gdi.h"
#include "plat/headless.h"
#include "user/modal.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

constexpr const char* kBoxClass = "MessageBox";
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr UINT_PTR kTimeoutTimer = 1;

struct Button {
    int id;
    const char* text;
};

struct Box {
    std::vector<Button> buttons;
    int defaultId = IDOK;
    int escapeId = 0;  // 0: Escape does nothing
    int answer = 0;
    std::string text;
    UINT icon = 0;
    ModalLoop* loop = nullptr;
    RECT textArea{};
};

struct BoxRecords {
    std::vector<Headless::MessageBoxRecord> boxes;
    std::vector<UINT> beeps;
};

BoxRecords& Records()
{
    static auto* r = new BoxRecords;
    return *r;
}

std::vector<Button> ButtonsFor(UINT type)
{
    switch (type) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default:
            return {{IDOK, "OK"}};
    }
}

std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

bool Has(const Box& b, int id)
{
    for (const Button& x : b.buttons)
        if (x.id == id) return true;
    return false;
}

void Finish(Box* b, int id)
{
    if (b->answer) return;
    b->answer = id;
    if (b->loop) b->loop->ended = true;
}

// The four icons, drawn pixel by pixel in the static colours as simple
// 16-colour pictures: a red disc with a white cross (stop), a white disc with
// a blue "i" (information) or "?" (question), and a yellow triangle with a
// black "!" (exclamation). Each is kIcon pixels square.
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                   kYellow = RGB(255, 255, 0), kBlue = RGB(0, 0, 255), kClear = 0xFFFFFFFF;

// The question mark on a 10 x 16 grid.
constexpr const char* kQuestion[] = {
    "..XXXXXX..", ".XXXXXXXX.", "XXX....XXX", "XXX....XXX", ".......XXX", "......XXX.",
    ".....XXX..", "....XXX...", "....XXX...", "....XXX...", "..........", "..........",
    "....XXX...", "....XXX...", "....XXX...", "..........",
};

COLORREF IconPixel(UINT icon, int x, int y)
{
    const int cx = 2 * x + 1 - kIcon, cy = 2 * y + 1 - kIcon;  // twice the offset from the centre
    const int r2 = cx * cx + cy * cy, outer = (kIcon - 1) * (kIcon - 1), inner = (kIcon - 5) * (kIcon - 5);
    switch (icon) {
        case MB_ICONHAND: {
            if (r2 > outer) return kClear;
            if (r2 > inner) return kBlack;
            const bool cross = (std::abs(cx - cy) <= 4 || std::abs(cx + cy) <= 4) && std::abs(cx) <= 16 &&
                               std::abs(cy) <= 16;
            return cross ? kWhite : kRed;
        }
        case MB_ICONEXCLAMATION: {
            // Apex at the top centre, base along the bottom row.
            const int half = y * (kIcon - 2) / (kIcon - 1) / 2 + 1, dx = std::abs(2 * x + 1 - kIcon) / 2;
            if (dx > half) return kClear;
            if (dx >= half - 1 || y == kIcon - 1) return kBlack;
            const bool bar = std::abs(cx) <= 3 && ((y >= 10 && y <= 22) || (y >= 25 && y <= 28));
            return bar ? kBlack : kYellow;
        }
        case MB_ICONQUESTION:
        case MB_ICONASTERISK: {
            if (r2 > outer) return kClear;
            if (r2 > inner) return kBlack;
            if (icon == MB_ICONQUESTION) {
                const int gx = x - (kIcon - 10) / 2, gy = y - 8;
                const bool mark = gx >= 0 && gx < 10 && gy >= 0 && gy < 16 && kQuestion[gy][gx] == 'X';
                return mark ? kBlue : kWhite;
            }
            const bool dot = std::abs(cx) <= 3 && y >= 7 && y <= 10;
            const bool stem = std::abs(cx) <= 3 && y >= 13 && y <= 24;
            const bool serifs = (y == 13 && cx >= -7 && cx <= 3) || (y >= 23 && y <= 24 && std::abs(cx) <= 7);
            return dot || stem || serifs ? kBlue : kWhite;
        }
        default:
            return kClear;
    }
}

void DrawIcon(HDC dc, UINT icon, int left, int top)
{
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x)
            if (COLORREF c = IconPixel(icon, x, y); c != kClear) SetPixel(dc, left + x, top + y, c);
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* b = reinterpret_cast<Box*>(GetWindowLongPtr(hwnd, 0));
    switch (msg) {
        case WM_COMMAND:
            // The dialog keyboard's Escape is Cancel: a box without that button
            // takes its single button, or nothing.
            if (b && Has(*b, LOWORD(wParam)))
                Finish(b, LOWORD(wParam));
            else if (b && LOWORD(wParam) == IDCANCEL && b->escapeId)
                Finish(b, b->escapeId);
            return 0;
        case DM_GETDEFID:
            return b ? MAKELRESULT(b->defaultId, DC_HASDEFID) : 0;
        case WM_CLOSE:
            if (b && b->escapeId) Finish(b, b->escapeId);
            return 0;
        case WM_TIMER:
            if (b && wParam == kTimeoutTimer) Finish(b, MB_TIMEDOUT);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc && b) {
                if (b->icon) DrawIcon(dc, b->icon, kMargin, kMargin);
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, RGB(0, 0, 0));
                RECT r = b->textArea;
                DrawText(dc, b->text.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterBoxClass()
{
    if (!FindClass(kBoxClass))
        RegisterBuiltinClass(kBoxClass, CS_SAVEBITS, BoxProc, sizeof(void*),
                             (HBRUSH)(INT_PTR)(COLOR_BTNFACE + 1));
}

// The height of the text as the paint wraps it (at words) in the width.
int WrappedHeight(const std::string& text, int width)
{
    HDC dc = GetDC(nullptr);
    RECT r{0, 0, width, 0};
    DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    ReleaseDC(nullptr, dc);
    return int(r.bottom);
}

// The box's size from its text: as wide as its lines of the 8 x 16 system
// font up to 60 characters, and a row of buttons; wide enough for its
// caption too, which some boxes use for their whole message; as tall as the
// text wrapped at its words in that width, so no line is cut off.
SIZE Layout(Box& b, const std::string& caption)
{
    int longest = 0, lines = 0, col = 0;
    for (char c : b.text + "\n") {
        if (c == '\n' || col == 60) {
            if (col > longest) longest = col;
            ++lines;
            col = c == '\n' ? 0 : 1;
            continue;
        }
        if (c != '\r') ++col;
    }
    int textLeft = kMargin + (b.icon ? kIcon + kMargin : 0);
    int textWidth = longest * 8 + 8;
    int textHeight = lines * 16;
    int buttonsWidth = int(b.buttons.size()) * (kButtonWidth + 8) - 8;
    int width = textLeft + textWidth + kMargin;
    if (width < buttonsWidth + 2 * kMargin) width = buttonsWidth + 2 * kMargin;
    const int captionWidth = int(caption.size()) * 8 + 8 + GetSystemMetrics(SM_CXSIZE) + kMargin;
    if (width < captionWidth) width = captionWidth;
    if (width < 200) width = 200;
    if (width > 600) width = 600;
    textHeight = std::max(textHeight, WrappedHeight(b.text, width - kMargin - textLeft));
    if (b.icon && textHeight < kIcon) textHeight = kIcon;
    b.textArea = RECT{textLeft, kMargin, width - kMargin, kMargin + textHeight};
    int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void AddButtons(HWND box, const Box& b)
{
    if (!FindClass("Button")) return;  // the dialog controls are not up yet: keys still answer
    RECT c;
    GetClientRect(box, &c);
    int total = int(b.buttons.size()) * (kButtonWidth + 8) - 8;
    int x = (c.right - total) / 2, y = c.bottom - kMargin - kButtonHeight;
    for (const Button& btn : b.buttons) {
        DWORD style =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (btn.id == b.defaultId ? 1 /* BS_DEFPUSHBUTTON */ : 0);
        CreateWindowEx(0, "Button", btn.text, style, x, y, kButtonWidth, kButtonHeight, box,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(btn.id)), nullptr, nullptr);
        x += kButtonWidth + 8;
    }
}

void Record(HWND owner, const std::string& caption, const std::string& text, UINT flags, int answer)
{
    Records().boxes.push_back(Headless::MessageBoxRecord{DWORD(CurrentBackend().NowMicros() / 1000), owner,
                                                         caption, text, flags, answer});
    char buf[64];
    std::snprintf(buf, sizeof buf, ",\"flags\":%u,\"answer\":%d,\"owner\":%llu", flags, answer,
                  (unsigned long long)(uintptr_t)owner);
    RecordEvent("messagebox", "\"caption\":" + JsonString(caption) + ",\"text\":" + JsonString(text) + buf);
}

}  // namespace

void ResetMessageBoxes()
{
    Records().boxes.clear();
    Records().beeps.clear();
}

}  // namespace plat::user

using namespace plat::user;

namespace Headless {

std::vector<MessageBoxRecord> MessageBoxes()
{
    return Records().boxes;
}

std::vector<UINT> Beeps()
{
    return Records().beeps;
}

}  // namespace Headless

extern "C" {

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    return MessageBoxTimeout(owner, text, caption, flags, 0, INFINITE);
}

int MessageBoxTimeout(HWND owner, LPCSTR textIn, LPCSTR captionIn, UINT flags, WORD, DWORD ms)
{
    std::string caption = captionIn ? captionIn : "Error";
    std::string text = textIn ? textIn : "";
    char flagsText[16];
    std::snprintf(flagsText, sizeof flagsText, "0x%x", flags);
    const std::string line = "MessageBox: " + caption + " | " + OneLine(text) + " | " + flagsText + "\n";
    if (plat::CurrentBackend().IsHeadless()) {
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    } else {
        OutputDebugString(line.c_str());
    }

    if (owner && !IsWindow(owner)) owner = nullptr;
    Box b;
    b.buttons = ButtonsFor(flags & MB_TYPEMASK);
    size_t def = (flags & MB_DEFMASK) >> 8;
    b.defaultId = b.buttons[def < b.buttons.size() ? def : 0].id;
    b.escapeId = Has(b, IDCANCEL) ? IDCANCEL : b.buttons.size() == 1 ? b.buttons[0].id : 0;
    b.text = text;
    b.icon = flags & MB_ICONMASK;
    if (b.icon > MB_ICONASTERISK) b.icon = 0;

    RegisterBoxClass();
    SIZE size = Layout(b, caption);
    int x = (kScreenWidth - size.cx) / 2, y = (kScreenHeight - size.cy) / 2;
    HWND top = owner ? TopLevelOf(Find(owner))->handle : nullptr;
    HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME | ((flags & MB_TOPMOST) ? WS_EX_TOPMOST : 0), kBoxClass,
                              caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y,
                              size.cx, size.cy, top, nullptr, nullptr, nullptr);
    ModalLoop loop;
    loop.owner = top;
    loop.taskModal = (flags & (MB_TASKMODAL | MB_SYSTEMMODAL)) != 0;
    loop.self = box;
    b.loop = &loop;
    if (box) {
        SetWindowLongPtr(box, 0, reinterpret_cast<LONG_PTR>(&b));
        AddButtons(box, b);
        ShowWindow(box, SW_SHOW);
        if (ms != INFINITE) SetTimer(box, kTimeoutTimer, ms, nullptr);
        if (HWND button = GetDlgItem(box, b.defaultId)) SetFocus(button);
    }
    // The box's keys are a dialog's: Tab and the arrows move the focus
    // between the buttons, Space and Return press the focused one, Escape
    // is Cancel, and a button's letter presses it.
    loop.filter = [&](MSG& m) { return m.hwnd && IsDescendant(box, m.hwnd) && IsDialogMessage(box, &m); };
    loop.idle = [&] {
        int scripted;
        if (plat::script::TakeBoxAnswer(caption, text, &scripted)) {
            if (Has(b, scripted)) {
                Finish(&b, scripted);
                return;
            }
            OutputDebugString(
                "MessageBox: the scripted answer is not one of the box's buttons; default taken\r\n");
            Finish(&b, b.defaultId);
            return;
        }
        // A box that closes by itself waits for its time, as it would with
        // nobody there.
        if (!plat::CurrentBackend().IsHeadless() || plat::script::BoxAnswerComing(caption, text) ||
            ms != INFINITE)
            return;
        Finish(&b, b.defaultId);
    };
    if (box)
        RunModalLoop(loop);
    else
        loop.idle();
    // Ended by WM_QUIT (the session's end, the window's close under the box)
    // or by the box dying with its owner: nobody answered, so no button
    // stands for an answer. 0 is what a failed MessageBox returns, which a
    // caller already reads as no answer; the default button could be Yes to
    // an overwrite.
    if (IsWindow(box)) {
        SetWindowLongPtr(box, 0, 0);
        DestroyWindow(box);
    }
    Record(owner, caption, text, flags, b.answer);
    return b.answer;
}

BOOL MessageBeep(UINT type)
{
    Records().beeps.push_back(type);
    plat::RecordEvent("beep", "\"type\":" + std::to_string(type));
    return TRUE;
}

}  // extern "C"
