// The "Edit" class, single line: text, selection, caret and limit. Every
// change of the text, WM_SETTEXT included, is followed by EN_UPDATE and
// then EN_CHANGE, both sent once the new text is stored, so a parent that
// reads the text in either sees the new one. The caret is a one-pixel bar
// that does not blink, which keeps screenshots stable.
// With ES_MULTILINE the text is laid out in lines (broken at line feeds and
// before the word that would pass the right edge) and scrolls vertically
// by lines (WS_VSCROLL bar, WM_VSCROLL, EM_LINESCROLL, the arrow and page
// keys); such an edit draws no caret or selection but a dotted frame while
// it has the focus, and typing into it is the single-line edit's.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "dialogs/dialogs_internal.h"

namespace plat::dialogs {

namespace {

constexpr size_t kDefaultLimit = 30000;
constexpr int kMargin = 2;

struct EditState {
    std::string text;
    size_t anchor = 0;  // the selection runs from anchor to caret
    size_t caret = 0;
    size_t limit = kDefaultLimit;
    size_t first = 0;  // first character shown
    size_t top = 0;    // multi-line: first line shown
    bool focus = false;
    bool modified = false;
    bool dragging = false;
};

StateMap<EditState>& EditTable()
{
    static auto* m = new StateMap<EditState>;
    return *m;
}

EditState& Get(HWND hwnd)
{
    return EditTable().Get(hwnd);
}

DWORD Style(HWND hwnd)
{
    return DWORD(GetWindowLong(hwnd, GWL_STYLE));
}

size_t SelLow(const EditState& e)
{
    return std::min(e.anchor, e.caret);
}

size_t SelHigh(const EditState& e)
{
    return std::max(e.anchor, e.caret);
}

std::string Cased(HWND hwnd, std::string s)
{
    DWORD style = Style(hwnd);
    for (char& c : s) {
        if (style & ES_UPPERCASE) c = char(std::toupper((unsigned char)c));
        if (style & ES_LOWERCASE) c = char(std::tolower((unsigned char)c));
    }
    return s;
}

// Measures in the control's font.
struct Measure {
    HWND hwnd;
    HDC dc;
    HGDIOBJ old;
    explicit Measure(HWND h) : hwnd(h), dc(GetDC(h)), old(SelectObject(dc, ControlFont(h))) {}
    ~Measure()
    {
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
    }
    int Width(const std::string& s, size_t from, size_t to) const
    {
        if (to <= from) return 0;
        return TextWidth(dc, s.substr(from, to - from), to - from);
    }
};

void Redraw(HWND hwnd);

bool MultiLine(HWND hwnd)
{
    return (Style(hwnd) & ES_MULTILINE) != 0;
}

// A multi-line edit's text as its client's width breaks it.
struct Layout {
    std::vector<std::string> lines;
    int lineHeight = 1;
    size_t visible = 1;  // whole lines the client holds, at least one

    Layout(HWND hwnd, HDC dc, const std::string& text)
    {
        RECT c;
        GetClientRect(hwnd, &c);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        lineHeight = std::max(1, int(tm.tmHeight));
        visible = size_t(std::max(1, int(c.bottom - c.top - 2 * kMargin) / lineHeight));
        const int width = std::max(1, int(c.right - c.left - 2 * kMargin));
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            std::string paragraph =
                text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
            Wrap(dc, paragraph, width);
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    size_t LastTop() const { return lines.size() > visible ? lines.size() - visible : 0; }

   private:
    void Wrap(HDC dc, const std::string& paragraph, int width)
    {
        size_t from = 0;
        do {
            size_t to = from, space = std::string::npos;
            while (to < paragraph.size()) {
                if (TextWidth(dc, paragraph.substr(from, to + 1 - from), to + 1 - from) > width) break;
                if (paragraph[to] == ' ') space = to;
                ++to;
            }
            if (to < paragraph.size()) {
                if (space != std::string::npos && space > from)
                    to = space + 1;  // before the word
                else if (to == from)
                    to = from + 1;  // a character wider than the line
            }
            std::string line = paragraph.substr(from, to - from);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
            from = to;
        } while (from < paragraph.size());
    }
};

Layout LayOut(HWND hwnd)
{
    Measure m(hwnd);
    return Layout(hwnd, m.dc, Get(hwnd).text);
}

// Keeps a multi-line edit's first line in range and its scroll bar in step.
void ScrollLines(HWND hwnd, long long to)
{
    EditState& e = Get(hwnd);
    Layout layout = LayOut(hwnd);
    size_t top = size_t(std::clamp<long long>(to, 0, (long long)layout.LastTop()));
    if (top != e.top) {
        e.top = top;
        Redraw(hwnd);
    }
    if (!(Style(hwnd) & WS_VSCROLL)) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = int(std::max<size_t>(layout.lines.size(), 1) - 1);
    si.nPage = UINT(layout.visible);
    si.nPos = int(e.top);
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void VScroll(HWND hwnd, int request, int thumb)
{
    EditState& e = Get(hwnd);
    const long long page = (long long)LayOut(hwnd).visible, top = (long long)e.top;
    switch (request) {
        case SB_LINEUP:
            ScrollLines(hwnd, top - 1);
            break;
        case SB_LINEDOWN:
            ScrollLines(hwnd, top + 1);
            break;
        case SB_PAGEUP:
            ScrollLines(hwnd, top - page);
            break;
        case SB_PAGEDOWN:
            ScrollLines(hwnd, top + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollLines(hwnd, thumb);
            break;
        case SB_TOP:
            ScrollLines(hwnd, 0);
            break;
        case SB_BOTTOM:
            ScrollLines(hwnd, 1LL << 40);
            break;
        default:
            break;
    }
}

// Scrolls the line sideways so the caret stays in view: past the right
// edge just far enough to show it there; before the first character shown
// so that a quarter of the width shows what comes before it. Text hidden on
// the left comes back while there is room on the right for it (after a
// deletion or a wider field), so the line never ends short of the right
// edge with characters out of sight.
void ScrollToCaret(HWND hwnd, EditState& e)
{
    RECT c;
    GetClientRect(hwnd, &c);
    const int room = std::max(1, int(c.right - c.left - 2 * kMargin));
    e.first = std::min(e.first, e.text.size());
    Measure m(hwnd);
    if (e.caret < e.first) {
        e.first = e.caret;
        while (e.first > 0 && m.Width(e.text, e.first - 1, e.caret) <= room / 4) --e.first;
    }
    while (e.first < e.caret && m.Width(e.text, e.first, e.caret) > room) ++e.first;
    while (e.first > 0 && m.Width(e.text, e.first - 1, e.text.size()) <= room) --e.first;
}

bool WordBreak(char c)
{
    return c == ' ' || c == '\t';
}

// Selects the word at a character: the word and the spaces after it, as
// a double click does; on a run of spaces, that run.
void SelectWord(EditState& e, size_t at)
{
    const std::string& t = e.text;
    if (t.empty()) return;
    size_t from = std::min(at, t.size() - 1), to = from;
    const bool space = WordBreak(t[from]);
    while (from > 0 && WordBreak(t[from - 1]) == space) --from;
    while (to < t.size() && WordBreak(t[to]) == space) ++to;
    if (!space)
        while (to < t.size() && WordBreak(t[to])) ++to;
    e.anchor = from;
    e.caret = to;
}

void Changed(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    if (MultiLine(hwnd)) ScrollLines(hwnd, (long long)Get(hwnd).top);
    Notify(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) Notify(hwnd, EN_CHANGE);
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Replaces the selection with `insert`, cut to the limit. False when the
// limit refused all of it (and it was not empty).
bool ReplaceSelection(HWND hwnd, std::string insert)
{
    EditState& e = Get(hwnd);
    size_t lo = SelLow(e), hi = SelHigh(e);
    size_t kept = e.text.size() - (hi - lo);
    size_t room = e.limit > kept ? e.limit - kept : 0;
    bool cut = insert.size() > room;
    if (cut) insert.resize(room);
    if (insert.empty() && lo == hi) return !cut;
    e.text.replace(lo, hi - lo, insert);
    e.anchor = e.caret = lo + insert.size();
    e.modified = true;
    ScrollToCaret(hwnd, e);
    return !cut || !insert.empty();
}

size_t CharAt(HWND hwnd, const EditState& e, int x)
{
    Measure m(hwnd);
    int pos = x - kMargin;
    size_t best = e.first;
    for (size_t i = e.first; i <= e.text.size(); ++i) {
        int w = m.Width(e.text, e.first, i);
        if (w > pos) {
            if (i == e.first) return i;  // left of the first character shown
            int prev = m.Width(e.text, e.first, i - 1);
            return (pos - prev) * 2 >= (w - prev) ? i : i - 1;
        }
        best = i;
    }
    return best;
}

// The character under client x (the last one right of the text, the first
// shown left of it), for a double click: not the nearest gap, so a click on
// the right half of a word's last letter still takes that word.
size_t CharUnder(HWND hwnd, const EditState& e, int x)
{
    Measure m(hwnd);
    const int pos = x - kMargin;
    for (size_t i = e.first; i < e.text.size(); ++i)
        if (m.Width(e.text, e.first, i + 1) > pos) return i;
    return e.text.empty() ? 0 : e.text.size() - 1;
}

void KeyDown(HWND hwnd, WPARAM vk)
{
    EditState& e = Get(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    size_t to = e.caret;
    switch (vk) {
        case VK_LEFT:
            if (!shift && e.anchor != e.caret)
                to = SelLow(e);
            else if (to > 0)
                --to;
            break;
        case VK_RIGHT:
            if (!shift && e.anchor != e.caret)
                to = SelHigh(e);
            else if (to < e.text.size())
                ++to;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = e.text.size();
            break;
        case VK_DELETE: {
            if (Style(hwnd) & ES_READONLY) return;
            if (e.anchor == e.caret) {
                if (e.caret >= e.text.size()) return;
                e.anchor = e.caret + 1;
            }
            ReplaceSelection(hwnd, "");
            Changed(hwnd);
            return;
        }
        default:
            return;
    }
    e.caret = to;
    if (!shift) e.anchor = to;
    ScrollToCaret(hwnd, e);
    Redraw(hwnd);
}

void Char(HWND hwnd, WPARAM ch)
{
    DWORD style = Style(hwnd);
    EditState& e = Get(hwnd);
    if (ch == 8) {
        if (style & ES_READONLY) return;
        if (e.anchor == e.caret) {
            if (e.caret == 0) return;
            e.anchor = e.caret - 1;
        }
        ReplaceSelection(hwnd, "");
        Changed(hwnd);
        return;
    }
    if (ch < 32 || ch == 127 || ch > 255) return;
    if (style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    if ((style & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
        MessageBeep(0);
        return;
    }
    std::string one = Cased(hwnd, std::string(1, char(ch)));
    if (!ReplaceSelection(hwnd, one)) {
        Notify(hwnd, EN_MAXTEXT);
        return;
    }
    Changed(hwnd);
}

void PaintEdit(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    DWORD style = Style(hwnd);
    bool plain = (style & ES_READONLY) || !IsWindowEnabled(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(hwnd));
    HBRUSH brush = ControlColour(hwnd, dc, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    EditState* e = EditTable().Find(hwnd);
    if (IsWindow(hwnd) && e && (style & ES_MULTILINE)) {
        RECT c;
        GetClientRect(hwnd, &c);
        FillRect(dc, &c, brush);
        if (!IsWindowEnabled(hwnd)) SetTextColor(dc, SysColour(COLOR_GRAYTEXT));
        Layout layout(hwnd, dc, e->text);
        int y = kMargin;
        for (size_t i = e->top; i < layout.lines.size() && y < c.bottom; ++i, y += layout.lineHeight)
            TextOut(dc, kMargin, y, layout.lines[i].data(), int(layout.lines[i].size()));
        // With no caret to show it, the focus shows as a dotted frame round
        // the text, in the margin.
        if (e->focus) {
            RECT f = c;
            InflateRect(&f, -1, -1);
            DrawFocusRect(dc, &f);
        }
    } else if (IsWindow(hwnd) && e) {
        RECT c;
        GetClientRect(hwnd, &c);
        FillRect(dc, &c, brush);
        if (!IsWindowEnabled(hwnd)) SetTextColor(dc, SysColour(COLOR_GRAYTEXT));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        int y = std::max(0, int((c.bottom - c.top - tm.tmHeight) / 2));
        std::string shown = e->text.substr(std::min(e->first, e->text.size()));
        if (style & ES_PASSWORD) shown.assign(shown.size(), '*');
        TextOut(dc, kMargin, y, shown.data(), int(shown.size()));
        bool showSel = e->focus || (style & ES_NOHIDESEL);
        size_t lo = SelLow(*e), hi = SelHigh(*e);
        auto xOf = [&](size_t i) {
            size_t from = std::min(e->first, e->text.size());
            if (i <= from) return kMargin;
            return kMargin + TextWidth(dc, shown, i - from);
        };
        if (showSel && lo != hi && hi > e->first) {
            size_t from = std::max(lo, e->first);
            int x0 = xOf(from), x1 = xOf(hi);
            // Only the edit with the focus shows its selection in the
            // highlight colours; one that keeps its selection without the
            // focus (ES_NOHIDESEL) shows it quietly on the button face, so
            // a screen never shows two highlighted fields at once.
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, SysColour(e->focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            if (e->focus) SetTextColor(dc, SysColour(COLOR_HIGHLIGHTTEXT));
            std::string part = e->text.substr(from, hi - from);
            if (style & ES_PASSWORD) part.assign(part.size(), '*');
            RECT band{x0, y, x1, int(y + tm.tmHeight)};
            ExtTextOut(dc, x0, y, ETO_OPAQUE, &band, part.data(), UINT(part.size()), nullptr);
        } else if (e->focus) {
            int x = xOf(e->caret);
            RECT bar{x, y, x + 1, int(y + tm.tmHeight)};
            InvertRect(dc, &bar);
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

}  // namespace

void ResetEdits()
{
    EditTable().Clear();
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            EditState& e = Get(hwnd);
            e = EditState{};
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) e.text = Cased(hwnd, cs->lpszName);
            break;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT: {
            EditState& e = Get(hwnd);
            e.text = lParam ? Cased(hwnd, reinterpret_cast<const char*>(lParam)) : std::string();
            e.anchor = e.caret = 0;
            e.first = 0;
            e.modified = false;
            DefWindowProc(hwnd, msg, wParam, (LPARAM)e.text.c_str());
            Changed(hwnd);
            return TRUE;
        }
        case WM_GETTEXT: {
            char* out = reinterpret_cast<char*>(lParam);
            if (!out || wParam == 0) return 0;
            const std::string& t = Get(hwnd).text;
            size_t n = std::min(t.size(), size_t(wParam) - 1);
            std::copy_n(t.data(), n, out);
            out[n] = 0;
            return LRESULT(n);
        }
        case WM_GETTEXTLENGTH:
            return LRESULT(Get(hwnd).text.size());
        case WM_CHAR:
            Char(hwnd, wParam);
            return 0;
        case WM_KEYDOWN:
            if (MultiLine(hwnd) && (Style(hwnd) & ES_READONLY)) {
                const int keys[][2] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                                       {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
                for (const auto& k : keys)
                    if (int(wParam) == k[0]) VScroll(hwnd, k[1], 0);
                return 0;
            }
            KeyDown(hwnd, wParam);
            return 0;
        case WM_SETFOCUS: {
            EditState& e = Get(hwnd);
            e.focus = true;
            Redraw(hwnd);
            Notify(hwnd, EN_SETFOCUS);
            return 0;
        }
        case WM_KILLFOCUS: {
            EditState& e = Get(hwnd);
            e.focus = false;
            e.dragging = false;
            Redraw(hwnd);
            Notify(hwnd, EN_KILLFOCUS);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (GetFocus() != hwnd) SetFocus(hwnd);
            if (!IsWindow(hwnd)) return 0;
            EditState& e = Get(hwnd);
            if (msg == WM_LBUTTONDBLCLK && !MultiLine(hwnd)) {
                SelectWord(e, CharUnder(hwnd, e, SHORT(LOWORD(lParam))));
                e.dragging = false;
            } else {
                e.caret = CharAt(hwnd, e, SHORT(LOWORD(lParam)));
                if (!(wParam & MK_SHIFT)) e.anchor = e.caret;
                e.dragging = true;
                SetCapture(hwnd);
            }
            ScrollToCaret(hwnd, e);
            Redraw(hwnd);
            return 0;
        }
        case WM_MOUSEMOVE: {
            EditState& e = Get(hwnd);
            if (!e.dragging || GetCapture() != hwnd) return 0;
            // Past the left edge the selection reaches for the character
            // before the first shown, so dragging out of the field scrolls
            // it; past the right edge the character under the pointer is
            // out of sight already.
            const int x = SHORT(LOWORD(lParam));
            size_t at = x < 0 && e.first > 0 ? e.first - 1 : CharAt(hwnd, e, x);
            if (at != e.caret) {
                e.caret = at;
                ScrollToCaret(hwnd, e);
                Redraw(hwnd);
            }
            return 0;
        }
        case WM_LBUTTONUP:
            Get(hwnd).dragging = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            Get(hwnd).dragging = false;
            return 0;
        case EM_GETSEL: {
            const EditState& e = Get(hwnd);
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(SelLow(e));
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(SelHigh(e));
            return MAKELRESULT(std::min<size_t>(SelLow(e), 0xFFFF), std::min<size_t>(SelHigh(e), 0xFFFF));
        }
        case EM_SETSEL: {
            EditState& e = Get(hwnd);
            int start = int(wParam), end = int(lParam);
            size_t n = e.text.size();
            if (start < 0) {
                e.anchor = e.caret;  // -1 drops the selection
            } else {
                size_t s = std::min(size_t(start), n);
                size_t t = end < 0 ? n : std::min(size_t(end), n);
                e.anchor = s;
                e.caret = t;
            }
            ScrollToCaret(hwnd, e);
            Redraw(hwnd);
            return 0;
        }
        case EM_REPLACESEL: {
            const char* text = reinterpret_cast<const char*>(lParam);
            bool fitted = ReplaceSelection(hwnd, Cased(hwnd, text ? text : ""));
            Changed(hwnd);
            if (!fitted && IsWindow(hwnd)) Notify(hwnd, EN_MAXTEXT);
            return 0;
        }
        case EM_LIMITTEXT:
            Get(hwnd).limit = wParam ? size_t(wParam) : 0x7FFFFFFE;
            return 0;
        case EM_GETLIMITTEXT:
            return LRESULT(Get(hwnd).limit);
        case EM_GETMODIFY:
            return Get(hwnd).modified;
        case EM_SETMODIFY:
            Get(hwnd).modified = wParam != 0;
            return 0;
        case EM_GETLINECOUNT:
            return MultiLine(hwnd) ? LRESULT(std::max<size_t>(LayOut(hwnd).lines.size(), 1)) : 1;
        case EM_GETFIRSTVISIBLELINE:
            // A single-line edit answers with its first character shown.
            return MultiLine(hwnd) ? LRESULT(Get(hwnd).top) : LRESULT(Get(hwnd).first);
        case EM_LINESCROLL:
            if (!MultiLine(hwnd)) return FALSE;
            ScrollLines(hwnd, (long long)Get(hwnd).top + (long long)(int)lParam);
            return TRUE;
        case WM_VSCROLL:
            if (!MultiLine(hwnd)) break;
            VScroll(hwnd, LOWORD(wParam), short(HIWORD(wParam)));
            return 0;
        case EM_CANUNDO:
            return FALSE;
        case EM_SCROLLCARET:
            ScrollToCaret(hwnd, Get(hwnd));
            Redraw(hwnd);
            return TRUE;
        case EM_SETREADONLY: {
            LONG style = GetWindowLong(hwnd, GWL_STYLE);
            SetWindowLong(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~LONG(ES_READONLY)));
            Redraw(hwnd);
            return TRUE;
        }
        case EM_GETRECT: {
            if (auto* r = reinterpret_cast<RECT*>(lParam)) {
                GetClientRect(hwnd, r);
                InflateRect(r, -kMargin, 0);
            }
            return 0;
        }
        case WM_PAINT:
            PaintEdit(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_ENABLE:
            Redraw(hwnd);
            return 0;
        case WM_SIZE:
            ScrollToCaret(hwnd, Get(hwnd));
            if (MultiLine(hwnd)) ScrollLines(hwnd, (long long)Get(hwnd).top);
            break;
        case WM_SETFONT:
            SetControlFont(hwnd, (HFONT)wParam);
            if (!MultiLine(hwnd)) ScrollToCaret(hwnd, Get(hwnd));
            if (lParam) Redraw(hwnd);
            return 0;
        case WM_GETFONT:
            return (LRESULT)ControlFont(hwnd);
        case WM_NCDESTROY:
            EditTable().Erase(hwnd);
            ForgetControlFont(hwnd);
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace plat::dialogs
