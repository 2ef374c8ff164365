// The dialog manager: templates read with bounds checks, dialogs built from
// them (each control created by its class name at that moment, so classes
// registered late still resolve), the default dialog procedure, modal
// dialogs in the shared modal loop, keyboard navigation, and the helpers
// that reach a dialog's controls by id.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogs/dialogs_internal.h"
#include "user/modal.h"

namespace plat::dialogs {

namespace {

// ---- templates ----

struct ItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    // Position and size in dialog units; CreateFromTemplate turns them into pixels with Units,
    // using a quarter of the base width for x and cx and an eighth of the base height for y and
    // cy.
    short x = 0, y = 0, cx = 0, cy = 0;
    // Read as a 16-bit word from a plain template and as a 32-bit dword from an extended one.
    DWORD id = 0;
    std::string cls;
    // Nonzero when the class field was 0xFFFF plus an ordinal; cls stays empty then and
    // OrdinalClass maps the number to a name.
    WORD clsOrdinal = 0;
    std::string text;
    // True only when the text field was an ordinal; the control is then created with an empty
    // caption.
    bool textIsOrdinal = false;
};

// One parsed template: the header fields, then the items in template order, which become child
// windows in that order and so fix the sibling order that tab order, groups and mnemonics walk.
struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    // The menu comes either as a name in menu or as an ordinal in menuId, never both; both stay
    // empty when the template has none.
    std::string menu;
    WORD menuId = 0;
    std::string cls;
    WORD clsOrdinal = 0;
    std::string caption;
    // The font fields are read only under DS_SETFONT; weight and italic come only from an extended
    // template.
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    std::string face;
    std::vector<ItemTemplate> items;
};

// Little-endian cursor over the template bytes. Once a read would pass size_, ok_ stays false and
// every later read returns 0 or an empty string, so a caller can read a whole block and test ok()
// once.
class Reader {
   public:
    Reader(const BYTE* data, size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    size_t offset() const { return off_; }

    WORD Word()
    {
        if (!Need(2)) return 0;
        // Low byte first: bytes 0x34 0x12 give 0x1234.
        WORD v = WORD(data_[off_] | (data_[off_ + 1] << 8));
        off_ += 2;
        return v;
    }
    DWORD Dword()
    {
        // If the first word runs past the end, the second fails too, so the dword is 0.
        WORD lo = Word();
        WORD hi = Word();
        return DWORD(lo) | (DWORD(hi) << 16);
    }
    short Short() { return short(Word()); }
    BYTE Byte()
    {
        if (!Need(1)) return 0;
        return data_[off_++];
    }
    // A 16-bit string ended by a zero, each character kept as one byte.
    std::string String()
    {
        std::string out;
        for (;;) {
            WORD c = Word();
            if (!ok_ || c == 0) break;
            // Characters above 255 cannot fit in one byte and become '?'.
            out += c < 256 ? char(c) : '?';
        }
        return out;
    }
    // A string, or 0xFFFF and an ordinal.
    void StringOrOrdinal(std::string* text, WORD* ordinal)
    {
        // Peeks at the word without moving, so String reads from the same place when it is not the
        // 0xFFFF marker.
        if (!Need(2)) return;
        WORD first = WORD(data_[off_] | (data_[off_ + 1] << 8));
        if (first == 0xFFFF) {
            off_ += 2;
            *ordinal = Word();
            return;
        }
        *text = String();
    }
    // Rounds the offset up to a multiple of 4, for example 13 to 16; it checks no bounds itself,
    // the next read does.
    void Align4() { off_ = (off_ + 3) & ~size_t(3); }

   private:
    bool Need(size_t n)
    {
        // The last test catches off_ + n wrapping past the top of size_t.
        if (!ok_ || off_ + n > size_ || off_ + n < off_) {
            ok_ = false;
            return false;
        }
        return true;
    }
    const BYTE* data_;
    size_t size_;
    size_t off_ = 0;
    bool ok_ = true;
};

// Fills *t from the template bytes and reports whether every read stayed inside size; on false t
// may be partly filled and is not used.
bool ParseTemplate(const BYTE* data, size_t size, DialogTemplate* t)
{
    if (!data) return false;
    Reader r(data, size);
    // An extended template opens with version 1 and the signature 0xFFFF, the bytes 01 00 FF FF;
    // anything else is read as the plain layout.
    bool ex = size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF;
    WORD count;
    if (ex) {
        // Skips the version and signature words.
        r.Word();
        r.Word();
        r.Dword();  // help id
        // The extended header stores the extended style before the style; the plain header stores
        // them the other way round.
        t->exStyle = r.Dword();
        t->style = r.Dword();
    } else {
        t->style = r.Dword();
        t->exStyle = r.Dword();
    }
    // The item count; the loop below also stops at the first failed read, so a short buffer never
    // yields more items than its bytes hold.
    count = r.Word();
    t->x = r.Short();
    t->y = r.Short();
    t->cx = r.Short();
    t->cy = r.Short();
    r.StringOrOrdinal(&t->menu, &t->menuId);
    r.StringOrOrdinal(&t->cls, &t->clsOrdinal);
    t->caption = r.String();
    if (t->style & DS_SETFONT) {
        t->pointSize = r.Word();
        if (ex) {
            t->weight = r.Word();
            t->italic = r.Byte();
            r.Byte();  // character set
        }
        t->face = r.String();
    }
    for (WORD i = 0; i < count && r.ok(); ++i) {
        // Each item begins on a 4-byte boundary counted from the start of data.
        r.Align4();
        ItemTemplate it;
        if (ex) {
            r.Dword();  // help id
            it.exStyle = r.Dword();
            it.style = r.Dword();
        } else {
            it.style = r.Dword();
            it.exStyle = r.Dword();
        }
        it.x = r.Short();
        it.y = r.Short();
        it.cx = r.Short();
        it.cy = r.Short();
        it.id = ex ? r.Dword() : r.Word();
        r.StringOrOrdinal(&it.cls, &it.clsOrdinal);
        WORD textOrdinal = 0;
        size_t before = r.offset();
        r.StringOrOrdinal(&it.text, &textOrdinal);
        // An ordinal caption takes exactly 4 bytes (0xFFFF and the number) and leaves text empty;
        // an empty string takes 2 bytes and an ordinal of 0 is not counted.
        it.textIsOrdinal = r.ok() && r.offset() == before + 4 && it.text.empty() && textOrdinal;
        // Creation data: a byte count, then that many bytes, which are skipped.
        WORD extra = r.Word();
        for (WORD k = 0; k < extra && r.ok(); ++k) r.Byte();
        t->items.push_back(std::move(it));
    }
    return r.ok();
}

// Maps the predefined class ordinals 0x80 to 0x85 to class names; any other ordinal gives nullptr,
// which makes that item, and so the whole dialog, fail.
const char* OrdinalClass(WORD ordinal)
{
    switch (ordinal) {
        case 0x80:
            return "Button";
        case 0x81:
            return "Edit";
        case 0x82:
            return "Static";
        case 0x83:
            return "ListBox";
        case 0x84:
            return "ScrollBar";
        case 0x85:
            return "ComboBox";
    }
    return nullptr;
}

// ---- per-dialog state ----

struct ModalState {
    // Set by EndDialog; result stays -1 until then.
    bool ended = false;
    INT_PTR result = -1;
    // The loop RunModal runs; EndDialog sets its ended flag so the loop stops.
    plat::user::ModalLoop* loop = nullptr;
};

// Per-dialog record kept in DialogTable, made by CreateFromTemplate once the window exists (or by
// DM_SETDEFID) and erased at WM_NCDESTROY.
struct DialogInfo {
    HFONT font = nullptr;
    // True only when CreateFromTemplate created the font; WM_NCDESTROY then deletes the one in
    // font.
    bool ownFont = false;
    // Base units measured at creation; MapDialogRect reuses them.
    int baseX = 8;
    int baseY = 16;
    // Control id of the dialog's own default button; 0 means none is recorded and DM_GETDEFID
    // looks for a button with the default look.
    WORD defId = 0;
    // The push button that shows the default look only because it has the
    // focus: never the dialog's own default, whatever its look says.
    HWND lent = nullptr;
    // Last focused child, saved on deactivation or hiding and put back by RestoreFocus.
    HWND savedFocus = nullptr;
    // Non-null only while RunModal runs: it points at that call's stack state, and ModelessKey
    // skips any dialog where it is set.
    ModalState* modal = nullptr;
};

StateMap<DialogInfo>& DialogTable()
{
    // Allocated once and never deleted, so the table stays usable during static destruction.
    static auto* m = new StateMap<DialogInfo>;
    return *m;
}

// Average character width and height of font, or of the system font when font is null, measured on
// a screen DC; zero metrics fall back to 8 and 16.
void BaseUnits(HFONT font, int* x, int* y)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The old object goes back into the DC before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    *x = tm.tmAveCharWidth > 0 ? int(tm.tmAveCharWidth) : 8;
    *y = tm.tmHeight > 0 ? int(tm.tmHeight) : 16;
}

// v * base / per, rounded half away from zero, in 64 bits so the product cannot overflow. With v
// 10, base 7, per 4: (70 + 2) / 4 = 18; with v -10 the result is -18.
int Units(int v, int base, int per)
{
    int64_t n = int64_t(v) * base;
    return int(n >= 0 ? (n + per / 2) / per : -((-n + per / 2) / per));
}

void DebugLine(const char* format, const char* name, int number)
{
    char line[256];
    // The formatted line is cut to 255 characters.
    std::snprintf(line, sizeof line, format, name, number);
    OutputDebugString(line);
}

// The direct child of `dlg` that holds `hwnd` (or hwnd itself).
HWND DirectChild(HWND dlg, HWND hwnd)
{
    // Climbs parents until one is dlg; meeting a window without WS_CHILD first means hwnd is not
    // inside dlg, and nullptr comes back. A null hwnd gives nullptr.
    while (hwnd && GetParent(hwnd) != dlg) {
        if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return nullptr;
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

std::vector<HWND> Children(HWND dlg)
{
    std::vector<HWND> out;
    // Children in sibling order, which for a dialog built here is the template's item order.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

// A control that can take the focus once its dialog shows.
bool Usable(HWND c)
{
    // Only the control's own style bits are read, not those of its parents.
    LONG style = GetWindowLong(c, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool ControlParent(HWND c)
{
    return (GetWindowLong(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

// The controls in Tab's order: the dialog's children, with the controls of
// a child marked WS_EX_CONTROLPARENT (a pane of controls) in its place
// rather than the pane itself, as Win32 walks them.
void AddTabOrder(HWND parent, std::vector<HWND>& out, int depth)
{
    // The depth limit bounds the recursion; a hidden or disabled pane adds neither itself nor its
    // controls, and panes nested deeper than 16 add nothing.
    constexpr int kDeepestPane = 16;
    for (HWND c : Children(parent)) {
        if (!ControlParent(c))
            out.push_back(c);
        else if (Usable(c) && depth < kDeepestPane)
            AddTabOrder(c, out, depth + 1);
    }
}

std::vector<HWND> TabOrder(HWND dlg)
{
    std::vector<HWND> out;
    AddTabOrder(dlg, out, 0);
    return out;
}

// The control of Tab's order that holds `hwnd`: the dialog's child that
// holds it, or inside a pane the pane's child that does.
HWND TabItem(HWND dlg, HWND hwnd)
{
    HWND item = DirectChild(dlg, hwnd);
    while (item && item != hwnd && ControlParent(item)) item = DirectChild(item, hwnd);
    return item;
}

void FocusControl(HWND ctl)
{
    if (!ctl) return;
    SetFocus(ctl);
    // SetFocus can run code that destroys the control, so it is checked first; controls reporting
    // DLGC_HASSETSEL then get their whole text selected.
    if (IsWindow(ctl) && (SendMessage(ctl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessage(ctl, EM_SETSEL, 0, -1);
}

// The first direct child that reports the default look; skip lets DM_GETDEFID pass over the button
// that only borrows the look.
HWND FindDefaultButton(HWND dlg, HWND skip = nullptr)
{
    for (HWND c : Children(dlg))
        if (c != skip && (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) return c;
    return nullptr;
}

// Puts the focus back on the saved child while it is still a usable child of dlg, or else on the
// first tab stop; with neither, the focus is left alone.
void RestoreFocus(HWND dlg)
{
    DialogInfo* info = DialogTable().Find(dlg);
    HWND f = info ? info->savedFocus : nullptr;
    if (f && IsWindow(f) && IsChild(dlg, f) && Usable(f)) {
        SetFocus(f);
        return;
    }
    if (HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE)) SetFocus(first);
}

void SaveFocus(HWND dlg)
{
    HWND f = GetFocus();
    // Only a focus inside dlg is saved, and only when dlg has a record.
    if (f && IsChild(dlg, f))
        if (DialogInfo* info = DialogTable().Find(dlg)) info->savedFocus = f;
}

// ---- the dialog keyboard ----

LRESULT DialogCode(HWND ctl, const MSG* m = nullptr)
{
    // The key's wParam and the MSG itself go to the control, so it can claim some keys and not
    // others; without a message both are 0.
    return SendMessage(ctl, WM_GETDLGCODE, m ? m->wParam : 0, (LPARAM)m);
}

bool IsPushButton(LRESULT code)
{
    return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// The default look follows the focus, as on Win32: a focused push button
// shows itself the default (Return presses it); with the focus elsewhere
// the dialog's own default button does, or none when it has none.
void ShowDefaultFor(HWND dlg, HWND focus)
{
    // The dialog's own default comes from DM_GETDEFID, so it is the recorded one, not whichever
    // button happens to show the look.
    HWND own = nullptr;
    if (LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0); HIWORD(def) == DC_HASDEFID)
        own = GetDlgItem(dlg, LOWORD(def));
    HWND want = own;
    if (focus && GetParent(focus) == dlg && IsPushButton(DialogCode(focus))) want = focus;
    // Example: default OK, focus moves to Cancel: want is Cancel and lent is Cancel, OK loses the
    // look and Cancel gains it; focus then moves to an edit: want is OK again and lent goes back
    // to null.
    if (DialogInfo* info = DialogTable().Find(dlg)) info->lent = want != own ? want : nullptr;
    for (HWND c : Children(dlg)) {
        LRESULT code = DialogCode(c);
        // Only buttons whose look differs from the wanted one get BM_SETSTYLE, so a repeated call
        // sends nothing.
        if ((code & DLGC_DEFPUSHBUTTON) && c != want)
            SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && c == want)
            SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

// The keyboard's moves of the focus, with the default look after them.
void MoveFocus(HWND dlg, HWND ctl)
{
    FocusControl(ctl);
    // The dialog is checked again because moving the focus may destroy it.
    if (IsWindow(dlg)) ShowDefaultFor(dlg, GetFocus());
}

bool IsRadio(HWND c)
{
    return c && (DialogCode(c) & DLGC_RADIOBUTTON);
}

// The first control of the group that holds `ctl`: WS_GROUP starts one.
HWND GroupStart(HWND dlg, HWND ctl)
{
    HWND start = nullptr;
    for (HWND c : Children(dlg)) {
        // The first child starts a group even without WS_GROUP.
        if (!start || (GetWindowLong(c, GWL_STYLE) & WS_GROUP)) start = c;
        if (c == ctl) return start;
    }
    // nullptr when ctl is not a direct child of dlg.
    return nullptr;
}

// Scans from the group's first control to the next WS_GROUP child and returns the first usable
// radio button that is checked, or nullptr.
HWND CheckedInGroup(HWND dlg, HWND radio)
{
    HWND start = GroupStart(dlg, radio);
    bool in = false;
    for (HWND c : Children(dlg)) {
        if (c == start)
            in = true;
        else if (in && (GetWindowLong(c, GWL_STYLE) & WS_GROUP))
            break;
        if (in && IsRadio(c) && Usable(c) && SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) return c;
    }
    return nullptr;
}

// Tab's next stop. As on Win32, where a radio button's tab stop follows its
// check, a group of radio buttons is one stop, entered at its checked
// button, whichever of its buttons carry WS_TABSTOP in the template.
HWND NextTabStop(HWND dlg, HWND from, bool back)
{
    // A control inside a pane is located by its tab item; a null from means no current stop.
    HWND at = from ? TabItem(dlg, from) : nullptr;
    HWND next = GetNextDlgTabItem(dlg, at, back);
    if (IsRadio(at)) {
        HWND group = GroupStart(dlg, at);
        // Steps past the rest of the current radio group, at most 256 times, so the whole group
        // counts as one stop.
        for (int k = 0; k < 256 && next && next != at && IsRadio(next) && GroupStart(dlg, next) == group; ++k)
            next = GetNextDlgTabItem(dlg, next, back);
    }
    if (IsRadio(next))
        if (HWND checked = CheckedInGroup(dlg, next)) next = checked;
    return next;
}

// The control's underlined letter: the character after a single '&', upper
// case; 0 when it has none.
char Mnemonic(HWND ctl)
{
    // A static control with SS_NOPREFIX shows its '&' literally and so has no letter.
    if ((DialogCode(ctl) & DLGC_STATIC) && (GetWindowLong(ctl, GWL_STYLE) & SS_NOPREFIX)) return 0;
    char text[256];
    int n = GetWindowText(ctl, text, sizeof text);
    // "&&" is a literal ampersand and is skipped: in "Save && &Quit" the pair at 5 and 6 is passed
    // and the '&' at 8 gives 'Q'; a trailing '&' gives 0. Only the first 255 characters are read.
    for (int i = 0; i + 1 < n; ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return char(std::toupper(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

// A control's letter: a button is pressed (a check box or radio button
// takes the focus first), a label hands the focus to the control after it,
// anything else takes the focus. The search starts after the focus, so the
// same letter on two controls goes from one to the other.
bool PressMnemonic(HWND dlg, char letter)
{
    std::vector<HWND> all = Children(dlg);
    auto at = std::find(all.begin(), all.end(), DirectChild(dlg, GetFocus()));
    // Starts just after the focused control and wraps round: with the letter on children 0 and 2
    // and the focus on 0, child 2 is found. Only the dialog's direct children are searched; with
    // none, the loop does not run.
    size_t start = at == all.end() ? 0 : size_t(at - all.begin()) + 1, n = all.size();
    for (size_t k = 0; k < n; ++k) {
        HWND c = all[(start + k) % n];
        if (!Usable(c) || Mnemonic(c) != letter) continue;
        LRESULT code = DialogCode(c);
        if (code & DLGC_STATIC) {
            // The label's control is the next tab stop after the label.
            MoveFocus(dlg, NextTabStop(dlg, c, false));
        } else if (code & DLGC_BUTTON) {
            // A push button is clicked without taking the focus; the click is sent only if the
            // focus move left the control alive.
            if (!IsPushButton(code)) MoveFocus(dlg, c);
            if (IsWindow(c)) SendMessage(c, BM_CLICK, 0, 0);
        } else {
            MoveFocus(dlg, c);
        }
        return true;
    }
    return false;
}

// Return: the focused push button, else the default one. A modal dialog
// gets IDOK when it has no default, as on Win32; a modeless screen, built
// without a keyboard in mind, only a button it really has. With the focus
// in a pane (WS_EX_CONTROLPARENT) the pane answers for its default and
// hears its buttons, as the dialog does for its own controls.
bool PressDefault(HWND dlg, bool modeless)
{
    HWND focus = GetFocus();
    HWND owner = dlg;
    // owner is the parent of the tab item holding the focus: the dialog itself, or the pane around
    // that control.
    if (HWND item = focus && IsChild(dlg, focus) ? TabItem(dlg, focus) : nullptr) owner = GetParent(item);
    int id = IDOK;
    bool found = false;
    if (focus && IsChild(dlg, focus) && IsPushButton(DialogCode(focus))) {
        id = GetDlgCtrlID(focus);
        found = true;
    } else if (LRESULT def = SendMessage(owner, DM_GETDEFID, 0, 0); HIWORD(def) == DC_HASDEFID) {
        id = LOWORD(def);
        found = true;
    }
    HWND button = GetDlgItem(owner, id);
    // A modeless dialog returns false unless it found a real, usable default, so Return goes on to
    // the focused control.
    if (modeless && (!found || !button || !Usable(button))) return false;
    // A disabled default beeps and still consumes the key.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return true;
    }
    // The button handle may be null, for example IDOK in a modal dialog with no control of that
    // id.
    SendMessage(owner, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
    return true;
}

bool MoveInGroup(HWND dlg, bool back)
{
    // Always returns true, so an arrow is consumed even when the group has no other usable
    // control.
    HWND next = GetNextDlgGroupItem(dlg, GetFocus(), back);
    if (next && next != GetFocus()) {
        MoveFocus(dlg, next);
        // A radio button reached by an arrow is clicked, so its check follows the focus.
        if (IsWindow(next) && (DialogCode(next) & DLGC_RADIOBUTTON)) SendMessage(next, BM_CLICK, 0, 0);
    }
    return true;
}

// Bit 29 of lParam, the context code, which is bit 13 of the high word.
constexpr WORD kAltDown = 0x2000;  // in a key message's high word

bool IsLetterOrDigit(WPARAM vk)
{
    // The virtual-key codes for A to Z and 0 to 9 equal their ASCII capitals and digits, so
    // char(vk) compares directly with Mnemonic's upper-case letter.
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
}

// What a dialog does with a key before its control sees it, as
// IsDialogMessage does: Tab and Shift+Tab go round the tab stops, the arrows
// round a group, Return presses the default button, Escape is Cancel, and a
// letter (with Alt, or alone where the focus takes no characters) presses
// the control it is underlined in. A control that claims every key (a
// combo box with its list dropped) keeps them. In a modeless dialog the
// arrows move only between buttons: the game's own views read them.
bool DialogKey(HWND dlg, const MSG& m, bool modeless)
{
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
    // The code comes from the control the key was sent to.
    LRESULT code = DialogCode(m.hwnd, &m);
    if ((code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) || !IsWindow(dlg)) return false;
    const WPARAM vk = m.wParam;
    const bool alt = m.message == WM_SYSKEYDOWN && (HIWORD(m.lParam) & kAltDown);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Ctrl blocks letters; without Alt a letter counts only when the control takes no characters,
    // so typing into an edit is untouched.
    if (IsLetterOrDigit(vk) && !ctrl && (alt || (m.message == WM_KEYDOWN && !(code & DLGC_WANTCHARS))))
        return PressMnemonic(dlg, char(vk));
    // Past this point only plain WM_KEYDOWN keys are handled; Alt with a non-letter goes on.
    if (m.message != WM_KEYDOWN) return false;
    switch (vk) {
        case VK_TAB:
            // Ctrl+Tab and controls that claim Tab keep the key; Shift reverses the direction.
            if ((code & DLGC_WANTTAB) || ctrl) return false;
            MoveFocus(dlg, NextTabStop(dlg, GetFocus(), GetKeyState(VK_SHIFT) < 0));
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) || (modeless && !(code & DLGC_BUTTON))) return false;
            return MoveInGroup(dlg, vk == VK_LEFT || vk == VK_UP);
        case VK_RETURN:
            return PressDefault(dlg, modeless);
        case VK_ESCAPE:
            // Escape sends IDCANCEL even with no Cancel button, whose handle is then null.
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDCANCEL));
            return true;
    }
    return false;
}

// Messages whose answer is the dialog procedure's return value itself; for every other message
// DefDlgProc returns DWL_MSGRESULT.
bool ReturnsValue(UINT msg)
{
    switch (msg) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
            return true;
    }
    return false;
}

LRESULT DefaultDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_ERASEBKGND: {
            HDC dc = (HDC)wParam;
            if (!dc) return 0;
            // The brush is the dialog's own WM_CTLCOLORDLG answer, or DefWindowProc's when that is
            // null; returning 1 tells the caller the background was erased.
            HBRUSH brush = (HBRUSH)SendMessage(dlg, WM_CTLCOLORDLG, wParam, (LPARAM)dlg);
            if (!brush) brush = (HBRUSH)DefWindowProc(dlg, WM_CTLCOLORDLG, wParam, (LPARAM)dlg);
            RECT c;
            GetClientRect(dlg, &c);
            FillRect(dc, &c, brush);
            return 1;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            // Fields to type in and lists to pick from show on the window colour.
            if (wParam) {
                SetTextColor((HDC)wParam, SysColour(COLOR_WINDOWTEXT));
                SetBkColor((HDC)wParam, SysColour(COLOR_WINDOW));
                SetBkMode((HDC)wParam, OPAQUE);
            }
            // The brush comes back even when no DC was given.
            return (LRESULT)GetSysColorBrush(COLOR_WINDOW);
        case WM_CLOSE:
            // Posted rather than sent, so the cancel runs after the current message has been
            // handled.
            PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDCANCEL));
            return 0;
        case WM_SETFOCUS:
            // Focus given to the dialog window itself goes on to a child.
            RestoreFocus(dlg);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                SaveFocus(dlg);
            else if (!IsChild(dlg, GetFocus()))
                RestoreFocus(dlg);
            return 0;
        case WM_SHOWWINDOW:
            // Hiding saves the focus, then falls through to DefWindowProc.
            if (!wParam) SaveFocus(dlg);
            break;
        case WM_SETFONT:
            // The font is recorded and not passed on; WM_GETFONT reads it back.
            if (DialogInfo* info = DialogTable().Find(dlg)) info->font = (HFONT)wParam;
            return 0;
        case WM_GETFONT: {
            DialogInfo* info = DialogTable().Find(dlg);
            return (LRESULT)(info ? info->font : nullptr);
        }
        case DM_GETDEFID: {
            DialogInfo* info = DialogTable().Find(dlg);
            // The recorded id wins; otherwise a button with the default look other than the lent
            // one; 0 means no default.
            if (info && info->defId) return MAKELRESULT(info->defId, DC_HASDEFID);
            if (HWND b = FindDefaultButton(dlg, info ? info->lent : nullptr))
                return MAKELRESULT(GetDlgCtrlID(b), DC_HASDEFID);
            return 0;
        }
        case DM_SETDEFID: {
            // Get makes the record if the dialog has none.
            DialogInfo& info = DialogTable().Get(dlg);
            // The old look is cleared before the new id is recorded; wParam 0 leaves no recorded
            // default, so DM_GETDEFID falls back to searching looks.
            if (HWND old = FindDefaultButton(dlg)) SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            info.defId = WORD(wParam);
            info.lent = nullptr;
            HWND now = GetDlgItem(dlg, int(wParam));
            if (now && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
                SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            return TRUE;
        }
        case WM_NEXTDLGCTL: {
            // A nonzero lParam means wParam is the control to focus; otherwise wParam nonzero
            // means the previous tab stop.
            HWND next = lParam ? (HWND)wParam : NextTabStop(dlg, GetFocus(), wParam != 0);
            FocusControl(next);
            return 0;
        }
        case WM_NCDESTROY: {
            if (DialogInfo* info = DialogTable().Find(dlg)) {
                // The owned font is deleted and the record erased, then DefWindowProc still runs.
                if (info->ownFont && info->font) DeleteObject(info->font);
                DialogTable().Erase(dlg);
            }
            break;
        }
    }
    return DefWindowProc(dlg, msg, wParam, lParam);
}

// Builds a dialog from template bytes: parses, creates the font, measures base units, sizes and
// places the frame, creates the window and each control, records the default button, sends
// WM_INITDIALOG and sets the focus. Every failure returns nullptr, destroying what was made; a
// non-null modal leaves the showing to RunModal.
HWND CreateFromTemplate(HINSTANCE inst, const BYTE* data, size_t size, HWND owner, DLGPROC proc, LPARAM param,
                        ModalState* modal)
{
    DialogTemplate t;
    if (!ParseTemplate(data, size, &t)) {
        OutputDebugString("CreateDialog: the dialog template is damaged\r\n");
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A stale owner handle is dropped rather than passed on.
    if (owner && !IsWindow(owner)) owner = nullptr;

    HFONT font = nullptr;
    if (t.style & DS_SETFONT) {
        // Dialog faces are used at their own cell height, which is what the
        // templates are laid out for.
        font = CreateFont(16, 0, 0, 0, t.weight, t.italic, 0, 0, 0, 0, 0, 0, 0, t.face.c_str());
    }
    int bx, by;
    // Units come from the created font, or from the system font when the template names none.
    BaseUnits(font, &bx, &by);

    // Client size in pixels: cx 200 with base width 8 gives 400, cy 100 with base height 16 gives
    // 200.
    RECT frame{0, 0, Units(t.cx, bx, 4), Units(t.cy, by, 8)};
    // The window is created hidden; it is shown at the end for a modeless dialog, or by RunModal.
    DWORD style = t.style & ~WS_VISIBLE;
    HMENU menu = nullptr;
    // A child dialog gets no menu.
    if (!(style & WS_CHILD) && (t.menuId || !t.menu.empty()))
        menu = LoadMenu(inst, t.menuId ? MAKEINTRESOURCE(t.menuId) : t.menu.c_str());
    // Grows the client rectangle to the full window size, so left and top go negative by the
    // frame's width.
    AdjustWindowRectEx(&frame, style, menu != nullptr, t.exStyle);
    POINT at{Units(t.x, bx, 4), Units(t.y, by, 8)};
    if (!(style & WS_CHILD)) {
        // Template coordinates are relative to the owner's client area unless DS_ABSALIGN.
        if (owner && !(style & DS_ABSALIGN)) ClientToScreen(owner, &at);
        int w = frame.right - frame.left, h = frame.bottom - frame.top;
        int x = at.x + frame.left, y = at.y + frame.top;
        if (style & DS_CENTER) {
            x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
            y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
        }
        // Keeps the window on the screen; one wider than the screen lands at 0.
        x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - w));
        y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - h));
        at = POINT{x, y};
    } else {
        // A child dialog stays in its parent's client coordinates, shifted by the frame offset.
        at.x += frame.left;
        at.y += frame.top;
    }

    // The class is the ordinal atom, the named class, or the standard dialog class "#32770".
    LPCSTR cls = t.clsOrdinal ? MAKEINTRESOURCE(t.clsOrdinal) : t.cls.empty() ? "#32770" : t.cls.c_str();
    HWND dlg = CreateWindowEx(t.exStyle, cls, t.caption.c_str(), style, at.x, at.y, frame.right - frame.left,
                              frame.bottom - frame.top, owner, menu, inst, reinterpret_cast<LPVOID>(param));
    if (!dlg) {
        DebugLine("CreateDialog: the dialog window of class \"%s\" cannot be created (%d)\r\n",
                  t.clsOrdinal    ? "#atom"
                  : t.cls.empty() ? "#32770"
                                  : t.cls.c_str(),
                  int(GetLastError()));
        if (font) DeleteObject(font);
        if (menu) DestroyMenu(menu);
        return nullptr;
    }
    // The class must reserve DLGWINDOWEXTRA extra bytes, since DWL_DLGPROC and DWL_MSGRESULT are
    // stored there.
    if (GetClassLongPtr(dlg, GCL_CBWNDEXTRA) < DLGWINDOWEXTRA) {
        DebugLine("CreateDialog: class \"%s\" has no room for the dialog's bytes (%d)\r\n", t.cls.c_str(),
                  DLGWINDOWEXTRA);
        DestroyWindow(dlg);
        if (font) DeleteObject(font);
        return nullptr;
    }
    DialogInfo& info = DialogTable().Get(dlg);
    info.font = font;
    info.ownFont = font != nullptr;
    info.baseX = bx;
    info.baseY = by;
    info.modal = modal;
    // Stored before any message below is sent, so DefDlgProc can hand those messages to the
    // procedure.
    SetWindowLongPtr(dlg, DWL_DLGPROC, (LONG_PTR)proc);
    if (font) SendMessage(dlg, WM_SETFONT, (WPARAM)font, FALSE);
    // The procedure may destroy the dialog in any message, so every send is followed by this
    // check.
    if (!IsWindow(dlg)) return nullptr;

    for (const ItemTemplate& it : t.items) {
        const char* cname = it.clsOrdinal ? OrdinalClass(it.clsOrdinal) : it.cls.c_str();
        char text[16] = "";
        const char* label = it.text.c_str();
        // An ordinal caption becomes the empty label in text.
        if (it.textIsOrdinal) label = text;
        HWND ctl = nullptr;
        if (cname)
            ctl = CreateWindowEx(it.exStyle | WS_EX_NOPARENTNOTIFY, cname, label, it.style | WS_CHILD,
                                 Units(it.x, bx, 4), Units(it.y, by, 8), Units(it.cx, bx, 4),
                                 Units(it.cy, by, 8), dlg, reinterpret_cast<HMENU>(UINT_PTR(it.id)), inst,
                                 nullptr);
        if (!ctl) {
            DebugLine("CreateDialog: control %s, id %d, cannot be created; the dialog fails\r\n",
                      cname ? cname : "(unknown ordinal)", int(WORD(it.id)));
            // One control that cannot be created fails the whole dialog.
            if (IsWindow(dlg)) DestroyWindow(dlg);
            return nullptr;
        }
        if (font) SendMessage(ctl, WM_SETFONT, (WPARAM)font, FALSE);
        if (!IsWindow(dlg)) return nullptr;
    }

    // The template's default button stays the default while the keyboard
    // lends its look to the focused push button.
    if (HWND def = FindDefaultButton(dlg)) DialogTable().Get(dlg).defId = WORD(GetDlgCtrlID(def));
    // The first tab stop goes to WM_INITDIALOG; a nonzero answer asks for it to get the focus, and
    // it is saved so reactivation returns there.
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    LRESULT focus = SendMessage(dlg, WM_INITDIALOG, (WPARAM)first, param);
    if (!IsWindow(dlg)) return nullptr;
    if (focus && first && IsWindow(first)) {
        FocusControl(first);
        if (DialogInfo* again = DialogTable().Find(dlg)) again->savedFocus = first;
    }
    if (!IsWindow(dlg)) return nullptr;
    // A modeless dialog appears only if its template asked for WS_VISIBLE.
    if (!modal && (t.style & WS_VISIBLE)) ShowWindow(dlg, SW_SHOWNORMAL);
    return IsWindow(dlg) ? dlg : nullptr;
}

// Finds and locks a dialog resource, writing its byte size to *size; nullptr when there is none.
const BYTE* FindTemplate(HINSTANCE inst, LPCSTR name, size_t* size)
{
    HRSRC res = FindResource(inst, name, RT_DIALOG);
    if (!res) {
        if (IS_INTRESOURCE(name))
            DebugLine("CreateDialog: no dialog template %s%d\r\n", "#", int(LOWORD(name)));
        else
            DebugLine("CreateDialog: no dialog template \"%s\"%.0d\r\n", name ? name : "(null)", 0);
        return nullptr;
    }
    HGLOBAL h = LoadResource(inst, res);
    *size = SizeofResource(inst, res);
    return static_cast<const BYTE*>(LockResource(h));
}

}  // namespace

// Runs a modal dialog on this call's stack state: an EndDialog during WM_INITDIALOG marks the
// state ended and the loop is never entered. Returns the EndDialog result, or -1 when the dialog
// could not be built or never ended.
INT_PTR RunModal(HINSTANCE inst, const BYTE* data, size_t size, HWND owner, DLGPROC proc, LPARAM param,
                 const std::function<void(HWND)>& idle)
{
    if (owner && !IsWindow(owner)) owner = nullptr;
    // The whole top-level window above the owner is the one disabled.
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    ModalState state;
    plat::user::ModalLoop loop;
    state.loop = &loop;
    HWND dlg = CreateFromTemplate(inst, data, size, top, proc, param, &state);
    if (!dlg) return state.ended ? state.result : -1;
    if (!state.ended) {
        // Disabled first, then shown, so the dialog takes the activation.
        if (top && IsWindowEnabled(top)) {
            EnableWindow(top, FALSE);
            loop.disabled.push_back(top);
        }
        ShowWindow(dlg, SW_SHOWNORMAL);
        loop.owner = top;
        loop.self = dlg;
        // IsDialogMessage also translates and dispatches the messages it does not use as keys.
        loop.filter = [dlg](MSG& m) { return IsWindow(dlg) && IsDialogMessage(dlg, &m); };
        if (idle)
            loop.idle = [&] {
                if (IsWindow(dlg)) idle(dlg);
            };
        if (!state.ended && IsWindow(dlg)) plat::user::RunModalLoop(loop);
    }
    // The owner comes back before the dialog goes, so it takes the activation.
    for (HWND h : loop.disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    loop.disabled.clear();
    // The record stops pointing at this stack state before it goes out of scope.
    if (DialogInfo* info = DialogTable().Find(dlg)) info->modal = nullptr;
    if (IsWindow(dlg)) DestroyWindow(dlg);
    // The owner is reactivated only when nothing else became active.
    if (top && IsWindow(top) && !GetActiveWindow()) SetActiveWindow(top);
    return state.ended ? state.result : -1;
}

void ResetDialogs()
{
    // Drops every record without destroying windows or deleting owned fonts.
    DialogTable().Clear();
}

bool ModelessKey(const MSG& m)
{
    if ((m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) || !m.hwnd) return false;
    HWND dlg = m.hwnd;
    DialogInfo* info = nullptr;
    // Climbs from the key's window through child windows to the first with a record; a top-level
    // window without one ends the search.
    while (dlg && !(info = DialogTable().Find(dlg))) {
        if (!(GetWindowLong(dlg, GWL_STYLE) & WS_CHILD)) return false;
        dlg = GetParent(dlg);
    }
    // Modal dialogs get their keys through their loop's filter instead.
    if (!info || info->modal) return false;
    return DialogKey(dlg, m, true);
}

void FocusMoved(HWND focus)
{
    // Starts at the parent of the focus and stops at the nearest ancestor with a record.
    for (HWND dlg = focus; dlg && (GetWindowLong(dlg, GWL_STYLE) & WS_CHILD);) {
        dlg = GetParent(dlg);
        if (dlg && DialogTable().Find(dlg)) {
            ShowDefaultFor(dlg, focus);
            return;
        }
    }
}

}  // namespace plat::dialogs

using namespace plat::dialogs;

extern "C" {

// Calls the dialog procedure stored in DWL_DLGPROC and falls back to DefaultDialog when it returns
// 0; a nonzero return means handled, answered either by the return value or by DWL_MSGRESULT
// according to ReturnsValue.
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(dlg)) return 0;
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dlg, DWL_DLGPROC));
    if (proc) {
        // Cleared before each call, so a handled message whose procedure sets nothing answers 0.
        SetWindowLongPtr(dlg, DWL_MSGRESULT, 0);
        INT_PTR r = proc(dlg, msg, wParam, lParam);
        // WM_NCDESTROY always reaches DefaultDialog, whatever the procedure returns, so the record
        // and owned font are freed.
        if (msg == WM_NCDESTROY) return DefaultDialog(dlg, msg, wParam, lParam);
        if (r) {
            if (ReturnsValue(msg)) return r;
            return IsWindow(dlg) ? GetWindowLongPtr(dlg, DWL_MSGRESULT) : 0;
        }
        // A procedure that destroyed the dialog gets 0 without any default handling.
        if (!IsWindow(dlg)) return 0;
    }
    return DefaultDialog(dlg, msg, wParam, lParam);
}

HWND CreateDialogIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param)
{
    // Without a resource size the template is trusted to its own counts.
    return CreateFromTemplate(inst, reinterpret_cast<const BYTE*>(tmpl), SIZE_MAX / 2, owner, proc, param,
                              nullptr);
}

HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    size_t size = 0;
    // A missing template has already been reported by FindTemplate.
    const BYTE* data = FindTemplate(inst, name, &size);
    if (!data) return nullptr;
    return CreateFromTemplate(inst, data, size, owner, proc, param, nullptr);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param)
{
    // Same size bound as CreateDialogIndirectParam.
    return RunModal(inst, reinterpret_cast<const BYTE*>(tmpl), SIZE_MAX / 2, owner, proc, param, nullptr);
}

INT_PTR DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    size_t size = 0;
    const BYTE* data = FindTemplate(inst, name, &size);
    // A missing template answers -1, like any other failure to build.
    if (!data) return -1;
    return RunModal(inst, data, size, owner, proc, param, nullptr);
}

// For a modal dialog only the result and the loop's flag are set; RunModal destroys the window
// after its loop stops. A modeless dialog is only hidden, not destroyed, and result is not kept.
BOOL EndDialog(HWND dlg, INT_PTR result)
{
    DialogInfo* info = DialogTable().Find(dlg);
    if (!info) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (ModalState* m = info->modal) {
        m->ended = true;
        m->result = result;
        if (m->loop) m->loop->ended = true;
        return TRUE;
    }
    ShowWindow(dlg, SW_HIDE);
    return TRUE;
}

BOOL IsDialogMessage(HWND dlg, LPMSG msg)
{
    // Only messages for dlg or its descendants are taken.
    if (!msg || !dlg || !IsWindow(dlg) || !msg->hwnd) return FALSE;
    if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
    // Anything not used as a dialog key is translated and dispatched here, so every taken message
    // returns TRUE.
    if (DialogKey(dlg, *msg, false)) return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetDlgItem(HWND dlg, int id)
{
    if (!IsWindow(dlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Searches direct children only; the full id or its low 16 bits may match, so id 0x10001 finds
    // a control whose id is 1.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (LONG(GetWindowLongPtr(c, GWL_ID)) == id || WORD(GetWindowLongPtr(c, GWL_ID)) == WORD(id))
            return c;
    SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    // Only child windows carry ids; a top-level window gives 0.
    if (!IsWindow(hwnd) || !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return 0;
    return int(GetWindowLongPtr(hwnd, GWL_ID));
}

UINT GetDlgItemText(HWND dlg, int id, LPSTR buffer, int size)
{
    // The buffer is emptied first, so a missing control leaves an empty string.
    if (buffer && size > 0) buffer[0] = 0;
    HWND c = GetDlgItem(dlg, id);
    if (!c) return 0;
    return UINT(GetWindowText(c, buffer, size));
}

BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? SetWindowText(c, text) : FALSE;
}

// Accepts leading and trailing spaces, an optional sign and digits; anything else gives 0 with
// *translated FALSE. Unsigned covers 0 to 4294967295, signed -2147483648 to 2147483647; "-5"
// signed returns 0xFFFFFFFB. Only the first 63 characters are read.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned)
{
    if (translated) *translated = FALSE;
    char text[64];
    if (!GetDlgItem(dlg, id)) return 0;
    GetDlgItemText(dlg, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    uint64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + uint64_t(*p - '0');
        // Checked after each digit, so v never grows past 33 bits.
        if (v > 0xFFFFFFFFull) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (isSigned && v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    if (translated) *translated = TRUE;
    return negative ? UINT(-int64_t(v)) : UINT(v);
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned)
{
    char text[16];
    // Signed treats value as an int: 0xFFFFFFFF is written "-1".
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", int(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dlg, id, text);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check)
{
    HWND c = GetDlgItem(dlg, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check)
{
    if (!IsWindow(dlg)) return FALSE;
    // Every id from first to last is set, ids with no control are skipped, and the answer is TRUE
    // even when none exist.
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dlg, id))
            SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous)
{
    if (!IsWindow(dlg)) return nullptr;
    std::vector<HWND> all = TabOrder(dlg);
    std::vector<HWND> stops;
    // Stops are the tab-order controls with WS_TABSTOP that are visible and enabled.
    for (HWND c : all)
        if ((GetWindowLong(c, GWL_STYLE) & WS_TABSTOP) && Usable(c)) stops.push_back(c);
    if (stops.empty()) return nullptr;
    HWND at = ctl ? TabItem(dlg, ctl) : nullptr;
    auto it = std::find(stops.begin(), stops.end(), at);
    if (it == stops.end()) {
        // With no current control, forward starts at the first stop and backward at the last.
        if (!at) return previous ? stops.back() : stops.front();
        // A control without a tab stop: the next stop after it in order.
        auto pos = std::find(all.begin(), all.end(), at);
        if (pos == all.end()) return stops.front();
        size_t n = all.size();
        for (size_t k = 1; k <= n; ++k) {
            // Walks the full tab order from a control without a tab stop, wrapping, to the nearest
            // stop in the asked direction.
            size_t i = (size_t(pos - all.begin()) + (previous ? n - k : k)) % n;
            if (std::find(stops.begin(), stops.end(), all[i]) != stops.end()) return all[i];
        }
        return stops.front();
    }
    size_t i = size_t(it - stops.begin()), n = stops.size();
    // Wraps round: with stops A, B, C, forward from C gives (2 + 1) % 3 = 0, A; backward from A
    // gives (0 + 2) % 3 = 2, C.
    return stops[(i + (previous ? n - 1 : 1)) % n];
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous)
{
    if (!IsWindow(dlg)) return nullptr;
    std::vector<HWND> all = Children(dlg);
    HWND at = ctl ? DirectChild(dlg, ctl) : nullptr;
    auto pos = std::find(all.begin(), all.end(), at);
    // A control not in the dialog gives its first child, or nullptr in an empty dialog.
    if (pos == all.end()) return all.empty() ? nullptr : all.front();
    size_t self = size_t(pos - all.begin());
    size_t first = self;
    while (first > 0 && !(GetWindowLong(all[first], GWL_STYLE) & WS_GROUP)) --first;
    size_t end = self + 1;
    while (end < all.size() && !(GetWindowLong(all[end], GWL_STYLE) & WS_GROUP)) ++end;
    size_t n = end - first;
    for (size_t k = 1; k < n; ++k) {
        // Cycles within the group, skipping unusable controls. Children G1 (WS_GROUP), r1, r2, G2
        // (WS_GROUP), from r2: first 0, end 3, n 3; forward gives index 0, G1; backward gives
        // index 1, r1.
        size_t i = first + (self - first + (previous ? n - k : k)) % n;
        if (Usable(all[i])) return all[i];
    }
    // With no other usable control the same one comes back.
    return at;
}

BOOL MapDialogRect(HWND dlg, LPRECT rect)
{
    if (!rect || !IsWindow(dlg)) return FALSE;
    int bx = 8, by = 16;
    // A dialog built here uses its creation base units; any other window uses the system font's.
    if (DialogInfo* info = DialogTable().Find(dlg)) {
        bx = info->baseX;
        by = info->baseY;
    } else {
        BaseUnits(nullptr, &bx, &by);
    }
    rect->left = Units(rect->left, bx, 4);
    rect->right = Units(rect->right, bx, 4);
    rect->top = Units(rect->top, by, 8);
    rect->bottom = Units(rect->bottom, by, 8);
    return TRUE;
}

LONG GetDialogBaseUnits(void)
{
    int bx, by;
    BaseUnits(nullptr, &bx, &by);
    // Width in the low word, height in the high word, both from the system font.
    return MAKELONG(bx, by);
}

}  // extern "C"
