// The common dialogs as small modal dialogs of our own: a file box (name,
// matching files, folders, file types) and a colour box (red, green and blue
// bars over a swatch). A box browses folders by itself and never changes the
// process's current directory. Headless, every box is recorded and answered
// from the script, or takes its default button.
#include "plat/commdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/headless/script.h"
#include "dialogs/dialogs_internal.h"
#include "plat/crt.h"
#include "plat/headless_commdlg.h"

namespace plat::commdlg {

namespace {

// The controls' ids in the templates built below, looked up again by the box procedures. The
// colour ids must stay consecutive: ShowColour, the WM_INITDIALOG loop and the WM_HSCROLL case
// reach the red, green and blue bars as kRed + i, for i from 0 to 2.
constexpr WORD kNameEdit = 1152;
constexpr WORD kFileList = 1120;
constexpr WORD kFolderList = 1121;
constexpr WORD kFolderLabel = 1088;
constexpr WORD kTypeList = 1136;
constexpr WORD kRed = 706, kGreen = 707, kBlue = 708, kSwatch = 709;

// The code of the last call's failure, for CommDlgExtendedError. Each entry point sets it to 0
// first, so a success after a failure reads back 0; ResetRecords clears it as well.
DWORD lastError = 0;

std::vector<Headless::CommonDialogRecord>& Records()
{
    // Made with new and never deleted, so the list stays usable even by code that runs while other
    // static objects are being destroyed.
    static auto* r = new std::vector<Headless::CommonDialogRecord>;
    return *r;
}

void ResetRecords()
{
    Records().clear();
    lastError = 0;
}

// The comma expression hands ResetRecords to RegisterResetHook while statics are initialised,
// before main, with no function of its own to call.
const bool commdlgRegistered = (RegisterResetHook(ResetRecords), true);

// ---- a dialog template built in memory ----

class Template {
   public:
    // Writes the dialog header in order: style, extended style, control count, x, y, width,
    // height, menu, class and caption. countAt_ keeps the count's offset so that Control can
    // rewrite it later.
    Template(const char* caption, short cx, short cy)
    {
        Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
        Dword(0);
        countAt_ = bytes_.size();
        Word(0);
        // The position stays 0, 0; DS_CENTER in the style centres the box over its owner.
        for (short v : {short(0), short(0), cx, cy}) Word(WORD(v));
        Word(0);  // menu
        Word(0);  // class: "#32770"
        String(caption);
    }
    // Appends one control: it is padded to a 4-byte boundary, then style, extended style, place
    // and size, id, 0xFFFF followed by a class atom, the text, and an empty extra-data word. The
    // count is rewritten low byte first after each control, so the template is whole after any
    // number of calls.
    void Control(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls, const char* text)
    {
        while (bytes_.size() % 4) bytes_.push_back(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (short v : {x, y, cx, cy}) Word(WORD(v));
        Word(id);
        Word(0xFFFF);
        Word(cls);
        String(text);
        Word(0);
        ++count_;
        bytes_[countAt_] = BYTE(count_);
        bytes_[countAt_ + 1] = BYTE(count_ >> 8);
    }
    const BYTE* Data() const { return bytes_.data(); }
    size_t Size() const { return bytes_.size(); }

   private:
    void Word(WORD w)
    {
        bytes_.push_back(BYTE(w));
        bytes_.push_back(BYTE(w >> 8));
    }
    void Dword(DWORD d)
    {
        Word(WORD(d));
        Word(WORD(d >> 16));
    }
    void String(const char* s)
    {
        // Each character is widened through BYTE to a 16-bit word, so bytes above 127 are not
        // sign-extended. A null text is written as an empty string.
        for (; s && *s; ++s) Word(BYTE(*s));
        Word(0);
    }
    std::vector<BYTE> bytes_;
    size_t countAt_ = 0;
    WORD count_ = 0;
};

// The atoms of the predefined control classes that Control writes after its 0xFFFF marker.
constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84;

// ---- paths ----

bool IsAbsolute(const std::string& p)
{
    // Rooted at a slash or a backslash, or with a drive letter such as "C:"; "C:x" counts as
    // absolute here.
    return !p.empty() && (p[0] == '/' || p[0] == '\\' || (p.size() > 1 && p[1] == ':'));
}

std::string Join(const std::string& dir, const std::string& name)
{
    // An absolute name replaces the folder rather than being appended to it: Join("saves",
    // "a.dat") gives "saves\a.dat", while Join("saves", "/tmp/a.dat") gives "/tmp/a.dat".
    if (dir.empty() || IsAbsolute(name)) return name;
    return dir + "\\" + name;
}

// Splits at either separator and drops "." and the ".." that can go.
std::vector<std::string> Parts(const std::string& p)
{
    std::vector<std::string> out;
    std::string cur;
    // The "/" appended to the path flushes the last part. "a/./b/../c" gives a, c, while "../x"
    // keeps its ".." because there is nothing left to pop. The root and its leading separator are
    // dropped, and "C:" stays as an ordinary first part.
    for (char c : p + "/") {
        if (c != '/' && c != '\\') {
            cur += c;
            continue;
        }
        if (cur == "..") {
            if (!out.empty() && out.back() != "..")
                out.pop_back();
            else
                out.push_back(cur);
        } else if (!cur.empty() && cur != ".") {
            out.push_back(cur);
        }
        cur.clear();
    }
    return out;
}

// The path as handed back: relative to the current directory when the file
// lies under it, absolute otherwise, with backslashes.
std::string Present(const std::string& path)
{
    // With the current directory /home/u/game, "/home/u/game/saves/a.dat" becomes "saves\a.dat".
    // The parts must be strictly more than the directory's, so the directory itself stays
    // absolute. The comparison is exact, so it is case-sensitive.
    bool absolute = IsAbsolute(path);
    std::vector<std::string> parts = Parts(path);
    if (absolute) {
        char cwd[MAX_PATH] = "";
        GetCurrentDirectory(sizeof cwd, cwd);
        std::vector<std::string> base = Parts(cwd);
        if (parts.size() > base.size() && std::equal(base.begin(), base.end(), parts.begin())) {
            parts.erase(parts.begin(), parts.begin() + long(base.size()));
            absolute = false;
        }
    }
    // Only a path rooted at a separator gets a leading backslash back. A drive path such as "C:\x"
    // starts with its "C:" part instead.
    std::string out = absolute && (path[0] == '/' || path[0] == '\\') ? "\\" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
    return out;
}

// The separator a path is written with: its first one, or fallback when
// it has none.
char SeparatorOf(const std::string& p, char fallback)
{
    // "a/b\c" gives '/'; "a.dat" gives the fallback.
    const size_t at = p.find_first_of("/\\");
    return at == std::string::npos ? fallback : p[at];
}

// A path as the box shows it to the person (its folder, its questions):
// as Present hands it back, with the separator the person writes paths
// with, so a path typed with slashes is not shown back with backslashes.
std::string Shown(const std::string& path, char separator)
{
    // When Present gives "saves\a.dat" and the separator is '/', the box shows "saves/a.dat". Only
    // the text shown to the person changes; the result handed back keeps its backslashes.
    std::string shown = Present(path);
    for (char& c : shown)
        if (c == '\\') c = separator;
    return shown;
}

bool HasWildcard(const std::string& s)
{
    return s.find_first_of("*?") != std::string::npos;
}

size_t NameStart(const std::string& p)
{
    // "saves\a.dat" gives 6, the offset of "a.dat", and a bare name gives 0.
    size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// ---- the file box ----

struct FileBox {
    // The caller's structure. Accept reads its flags and default extension, WM_INITDIALOG reads
    // nFilterIndex, and a change of file type writes nFilterIndex back.
    OPENFILENAME* ofn = nullptr;
    bool save = false;
    std::string caption;
    std::string dir;  // the folder shown, relative to the current directory when not absolute
    // Each pair holds the text shown in the type list and its pattern, which may be several
    // patterns joined by ';'.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string pattern = "*.*";
    std::string initial;  // a plain initial name, or empty
    // The accepted path in Present's form, filled only when Accept returns true.
    std::string result;
    // Set once the idle handler has pressed OK with the initial name, so a name that is refused
    // leads to Cancel on the next idle pass rather than to a loop.
    bool defaultTried = false;
    char separator = '/';  // the one the person writes paths with (Shown)
};

FileBox* BoxOf(HWND dlg)
{
    // The pointer stored by WM_INITDIALOG. Until then it reads null, so every handler checks it
    // before use.
    return reinterpret_cast<FileBox*>(GetWindowLongPtr(dlg, DWL_USER));
}

// Fills one list from scratch. Files are matched against each ';'-separated pattern. Folders are
// matched against "*", shown in brackets with "[..]" first, and "." and ".." from the search are
// skipped. A name already present is not added twice when two patterns match it.
void ListMatches(HWND list, const std::string& dir, const std::string& pattern, bool folders)
{
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    if (folders) SendMessage(list, LB_ADDSTRING, 0, (LPARAM) "[..]");
    std::string patterns = folders ? "*" : pattern;
    size_t start = 0;
    // Using <= lets the last piece after the final ';' be read as well; empty pieces, such as the
    // one after a trailing ';', are skipped.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string one = patterns.substr(start, end - start);
        start = end + 1;
        if (one.empty()) continue;
        plat_finddata_t fd;
        intptr_t h = plat_findfirst(Join(dir, one).c_str(), &fd);
        // more starts at -1 when plat_findfirst found nothing, so the body is skipped; otherwise
        // it runs until plat_findnext returns nonzero.
        for (int more = h == -1 ? -1 : 0; more == 0; more = plat_findnext(h, &fd)) {
            bool isDir = (fd.attrib & PLAT_A_SUBDIR) != 0;
            if (isDir != folders || !std::strcmp(fd.name, ".") || !std::strcmp(fd.name, "..")) continue;
            std::string shown = folders ? "[" + std::string(fd.name) + "]" : std::string(fd.name);
            if (SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), (LPARAM)shown.c_str()) == LB_ERR)
                SendMessage(list, LB_ADDSTRING, 0, (LPARAM)shown.c_str());
        }
        if (h != -1) plat_findclose(h);
    }
}

void Refill(HWND dlg, FileBox& box)
{
    ListMatches(GetDlgItem(dlg, kFileList), box.dir, box.pattern, false);
    ListMatches(GetDlgItem(dlg, kFolderList), box.dir, box.pattern, true);
    // An empty folder means the current directory and is labelled ".".
    SetDlgItemText(dlg, kFolderLabel, box.dir.empty() ? "." : Shown(box.dir, box.separator).c_str());
}

bool Confirm(HWND dlg, const FileBox& box, const std::string& text, UINT flags)
{
    // True for Yes when the box asks Yes or No, and for OK otherwise.
    return MessageBox(dlg, text.c_str(), box.caption.c_str(), flags | MB_ICONEXCLAMATION) ==
           ((flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK);
}

// The OK button: true when the name is accepted as the box's answer.
bool Accept(HWND dlg, FileBox& box)
{
    // Every outcome other than true leaves the box open: an empty name does nothing, a wildcard
    // becomes the new file pattern, and a folder is entered with the name field cleared.
    char typed[MAX_PATH] = "";
    GetDlgItemText(dlg, kNameEdit, typed, sizeof typed);
    std::string name = typed;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (name.empty()) return false;
    if (HasWildcard(name)) {
        box.pattern = name;
        Refill(dlg, box);
        return false;
    }
    // The first separator typed in the name decides how later paths are shown; a name with none
    // keeps the box's current separator.
    box.separator = SeparatorOf(name, box.separator);
    std::string path = Join(box.dir, name);
    DWORD attrs = GetFileAttributes(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        box.dir = path;
        SetDlgItemText(dlg, kNameEdit, "");
        Refill(dlg, box);
        return false;
    }
    const OPENFILENAME& ofn = *box.ofn;
    // The default extension is added only when the file's own name has no dot: "save" with "sav"
    // gives "save.sav", while "my.game" stays as it is. A folder's dot does not count, because the
    // search starts at nameAt.
    size_t nameAt = NameStart(path);
    if (ofn.lpstrDefExt && *ofn.lpstrDefExt && path.find('.', nameAt) == std::string::npos)
        path += std::string(".") + ofn.lpstrDefExt;
    const std::string shown = Shown(path, box.separator);
    // The attributes are read again because the name may now carry the extension just added.
    attrs = GetFileAttributes(path.c_str());
    bool exists = attrs != INVALID_FILE_ATTRIBUTES;
    if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && nameAt > 0) {
        DWORD parent = GetFileAttributes(path.substr(0, nameAt - 1).c_str());
        // The parent is the text before the last separator. When nameAt is 1 the name sits right
        // after the root, as in "/x", and no parent is checked.
        if (nameAt > 1 && (parent == INVALID_FILE_ATTRIBUTES || !(parent & FILE_ATTRIBUTE_DIRECTORY))) {
            Confirm(dlg, box, shown + "\nPath does not exist.\nPlease verify the correct path was given.",
                    MB_OK);
            return false;
        }
    }
    if (!box.save && (ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        Confirm(dlg, box, shown + "\nFile not found.\nPlease verify the correct file name was given.", MB_OK);
        return false;
    }
    if (box.save && (ofn.Flags & OFN_OVERWRITEPROMPT) && exists &&
        !Confirm(dlg, box, shown + " already exists.\nDo you want to replace it?", MB_YESNO))
        return false;
    // The answer is kept in Present's form, relative to the current directory when the file lies
    // under it.
    box.result = Present(path);
    return true;
}

INT_PTR CALLBACK FileBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_INITDIALOG: {
            auto* box = reinterpret_cast<FileBox*>(lParam);
            SetWindowLongPtr(dlg, DWL_USER, lParam);
            HWND types = GetDlgItem(dlg, kTypeList);
            for (auto& f : box->filters) SendMessage(types, LB_ADDSTRING, 0, (LPARAM)f.first.c_str());
            // nFilterIndex counts from 1. A value of 0 or one past the number of filters selects
            // the first filter.
            DWORD index = box->ofn->nFilterIndex;
            if (!box->filters.empty()) {
                size_t pick = index >= 1 && index <= box->filters.size() ? index - 1 : 0;
                SendMessage(types, LB_SETCURSEL, pick, 0);
                // The filter's pattern is used only while the pattern is still the default, so a
                // wildcard given as the initial name wins over the chosen type.
                if (box->pattern == "*.*") box->pattern = box->filters[pick].second;
            }
            SetDlgItemText(dlg, kNameEdit, box->initial.c_str());
            Refill(dlg, *box);
            return TRUE;
        }
        case WM_COMMAND: {
            FileBox* box = BoxOf(dlg);
            if (!box) return FALSE;
            WORD id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == IDOK && code == BN_CLICKED) {
                if (Accept(dlg, *box)) EndDialog(dlg, IDOK);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dlg, IDCANCEL);
                return TRUE;
            }
            // A single click copies the file's name into the name field; a double click also tries
            // to accept it.
            if (id == kFileList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
                char name[MAX_PATH] = "";
                LRESULT sel = SendDlgItemMessage(dlg, kFileList, LB_GETCURSEL, 0, 0);
                LRESULT len = sel == LB_ERR
                                  ? LB_ERR
                                  : SendDlgItemMessage(dlg, kFileList, LB_GETTEXTLEN, WPARAM(sel), 0);
                if (len == LB_ERR || len >= LRESULT(sizeof name)) return TRUE;
                SendDlgItemMessage(dlg, kFileList, LB_GETTEXT, WPARAM(sel), (LPARAM)name);
                SetDlgItemText(dlg, kNameEdit, name);
                if (code == LBN_DBLCLK && Accept(dlg, *box)) EndDialog(dlg, IDOK);
                return TRUE;
            }
            if (id == kFolderList && code == LBN_DBLCLK) {
                char name[MAX_PATH] = "";
                LRESULT sel = SendDlgItemMessage(dlg, kFolderList, LB_GETCURSEL, 0, 0);
                LRESULT len = sel == LB_ERR
                                  ? LB_ERR
                                  : SendDlgItemMessage(dlg, kFolderList, LB_GETTEXTLEN, WPARAM(sel), 0);
                // A folder entry is at least its two brackets: "[saves]" gives "saves", and "[..]"
                // gives "..", which Parts folds away later.
                if (len == LB_ERR || len < 2 || len >= LRESULT(sizeof name)) return TRUE;
                SendDlgItemMessage(dlg, kFolderList, LB_GETTEXT, WPARAM(sel), (LPARAM)name);
                std::string folder(name + 1, size_t(len - 2));
                box->dir = Join(box->dir.empty() ? "." : box->dir, folder);
                Refill(dlg, *box);
                return TRUE;
            }
            if (id == kTypeList && code == LBN_SELCHANGE) {
                LRESULT sel = SendDlgItemMessage(dlg, kTypeList, LB_GETCURSEL, 0, 0);
                if (sel >= 0 && size_t(sel) < box->filters.size()) {
                    box->pattern = box->filters[size_t(sel)].second;
                    // The list counts from 0 and the structure from 1, and the new index is
                    // written back to the caller.
                    box->ofn->nFilterIndex = DWORD(sel + 1);
                    Refill(dlg, *box);
                }
                return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

void PressOk(HWND dlg)
{
    // Sends the same message a click on OK would send, so a scripted name goes through every check
    // in Accept, including its questions.
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
}

// The idle callback given to RunModal. A script answer is taken first on any backend. Only
// headless, and only when no answer is still to come, does the box take its default: it presses OK
// once with a plain initial name, and if Accept refuses it, the next pass cancels.
void FileBoxIdle(HWND dlg)
{
    FileBox* box = BoxOf(dlg);
    if (!box) return;
    script::DialogAnswer a;
    if (script::TakeDialogAnswer(&a)) {
        if (a.kind == script::DialogAnswer::File) {
            SetDlgItemText(dlg, kNameEdit, a.file.c_str());
            PressOk(dlg);
        } else {
            if (a.kind == script::DialogAnswer::Color)
                OutputDebugString("Common dialog: a colour answer for a file box; Cancel taken\r\n");
            EndDialog(dlg, IDCANCEL);
        }
        return;
    }
    if (!CurrentBackend().IsHeadless() || script::DialogAnswerComing()) return;
    // The default button: OK closes the box only on a plain initial name.
    if (!box->initial.empty() && !box->defaultTried) {
        box->defaultTried = true;
        SetDlgItemText(dlg, kNameEdit, box->initial.c_str());
        PressOk(dlg);
        return;
    }
    EndDialog(dlg, IDCANCEL);
}

std::string JoinFilter(const std::vector<std::pair<std::string, std::string>>& filters)
{
    std::string out;
    // {("Games", "*.sav"), ("All", "*.*")} becomes "Games|*.sav|All|*.*".
    for (auto& [text, pattern] : filters) out += (out.empty() ? "" : "|") + text + "|" + pattern;
    return out;
}

// Keeps the record for Headless::CommonDialogs and writes it as a "commondialog" event with JSON
// fields, the flags in decimal.
void Record(const Headless::CommonDialogRecord& r)
{
    Records().push_back(r);
    char flags[32];
    std::snprintf(flags, sizeof flags, "%lu", (unsigned long)r.flags);
    RecordEvent("commondialog", "\"kind\":" + JsonString(r.kind) + ",\"title\":" + JsonString(r.title) +
                                    ",\"filter\":" + JsonString(r.filter) +
                                    ",\"initial\":" + JsonString(r.initial) + ",\"flags\":" + flags +
                                    ",\"accepted\":" + (r.accepted ? "true" : "false") +
                                    ",\"result\":" + JsonString(r.result));
}

BOOL RunFileBox(LPOPENFILENAME ofn, bool save)
{
    lastError = 0;
    // The structure's size must match this build's OPENFILENAME exactly, and a missing or empty
    // name buffer is refused as well; neither case opens a box.
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    FileBox box;
    box.ofn = ofn;
    box.save = save;
    box.caption = ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Save As" : "Open";
    box.dir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    char cwd[MAX_PATH] = "";
    GetCurrentDirectory(sizeof cwd, cwd);
    // The initial folder's first separator is used; without one, the current directory's; and
    // without that, '/'.
    box.separator = SeparatorOf(box.dir, SeparatorOf(cwd, '/'));
    // The filter is a list of text and pattern pairs, each part ending in a null and the whole
    // list ending in an empty string. A text with no pattern after it gets "*.*", and p is then
    // left on the final null, so the loop ends.
    for (const char* p = ofn->lpstrFilter; p && *p;) {
        std::string text = p;
        p += text.size() + 1;
        std::string pattern = *p ? p : "*.*";
        if (*p) p += pattern.size() + 1;
        box.filters.emplace_back(text, pattern);
    }
    // strnlen keeps the read inside nMaxFile even when the caller's buffer has no terminating
    // null.
    std::string initial(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    if (HasWildcard(initial))
        box.pattern = initial;  // "*.FTD": an empty name with that pattern
    else
        box.initial = initial;

    // Sizes and positions are in dialog units: the name field and file list sit on the left, the
    // folder list in the middle, the buttons on the right and the type list along the bottom.
    Template t(box.caption.c_str(), 250, 150);
    t.Control(SS_LEFT, 6, 6, 110, 8, 0xFFFF, kStatic, "File &name:");
    t.Control(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 110, 12, kNameEdit, kEdit, "");
    t.Control(LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 32, 110, 82, kFileList,
              kListBox, "");
    t.Control(SS_LEFT | SS_NOPREFIX, 124, 6, 70, 8, kFolderLabel, kStatic, "");
    t.Control(LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 124, 32, 70, 82, kFolderList,
              kListBox, "");
    t.Control(SS_LEFT, 6, 118, 110, 8, 0xFFFF, kStatic, "Files of &type:");
    t.Control(LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 128, 188, 18, kTypeList, kListBox, "");
    t.Control(BS_DEFPUSHBUTTON | WS_TABSTOP, 200, 16, 44, 14, IDOK, kButton, save ? "Save" : "OK");
    t.Control(BS_PUSHBUTTON | WS_TABSTOP, 200, 34, 44, 14, IDCANCEL, kButton, "Cancel");

    INT_PTR answer = dialogs::RunModal(ofn->hInstance, t.Data(), t.Size(), ofn->hwndOwner, FileBoxProc,
                                       (LPARAM)&box, FileBoxIdle);
    bool accepted = answer == IDOK;
    // The path and its null must fit in nMaxFile; a result that does not fit is reported as
    // FNERR_BUFFERTOOSMALL and the call returns FALSE.
    if (accepted && box.result.size() + 1 > ofn->nMaxFile) {
        lastError = FNERR_BUFFERTOOSMALL;
        accepted = false;
    }
    if (accepted) {
        std::memcpy(ofn->lpstrFile, box.result.c_str(), box.result.size() + 1);
        // For "saves\a.dat", nFileOffset is 6 and nFileExtension is 8. A dot that lies only in a
        // folder's name, or no dot at all, gives an extension offset of 0.
        size_t nameAt = NameStart(box.result);
        size_t dot = box.result.find_last_of('.');
        ofn->nFileOffset = WORD(nameAt);
        ofn->nFileExtension = WORD(dot != std::string::npos && dot >= nameAt ? dot + 1 : 0);
        if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
            std::string title = box.result.substr(nameAt);
            // The file title is cut to fit its buffer and always ends in a null.
            size_t n = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
            std::memcpy(ofn->lpstrFileTitle, title.data(), n);
            ofn->lpstrFileTitle[n] = 0;
        }
    }
    // Every box that opened is recorded, whether accepted or not, with its initial name as the
    // caller gave it.
    Record(Headless::CommonDialogRecord{save ? "save" : "open", box.caption, JoinFilter(box.filters), initial,
                                        ofn->Flags, accepted, accepted ? box.result : ""});
    return accepted ? TRUE : FALSE;
}

// ---- the colour box ----

struct ColourBox {
    // Red, green and blue, in that order, matching kRed + i.
    BYTE rgb[3] = {0, 0, 0};
    // Owned by the box: ShowColour replaces it, and ChooseColor deletes the last one after the
    // dialog ends.
    HBRUSH swatch = nullptr;
};

ColourBox* ColourOf(HWND dlg)
{
    return reinterpret_cast<ColourBox*>(GetWindowLongPtr(dlg, DWL_USER));
}

void ShowColour(HWND dlg, ColourBox& box)
{
    // The old brush is deleted before a new one is made, so each change of colour holds only one
    // brush.
    if (box.swatch) DeleteObject(box.swatch);
    // A plain colour reference: drawn as the nearest hardware colour.
    box.swatch = CreateSolidBrush(RGB(box.rgb[0], box.rgb[1], box.rgb[2]));
    // The bars follow the colour, so that a script's answer also moves them; TRUE redraws each
    // bar.
    for (int i = 0; i < 3; ++i) SetScrollPos(GetDlgItem(dlg, kRed + i), SB_CTL, box.rgb[i], TRUE);
    InvalidateRect(GetDlgItem(dlg, kSwatch), nullptr, TRUE);
}

INT_PTR CALLBACK ColourBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtr(dlg, DWL_USER, lParam);
            auto* box = reinterpret_cast<ColourBox*>(lParam);
            // The range 0 to 255 covers every value of one byte.
            for (int i = 0; i < 3; ++i) SetScrollRange(GetDlgItem(dlg, kRed + i), SB_CTL, 0, 255, FALSE);
            ShowColour(dlg, *box);
            return TRUE;
        }
        case WM_HSCROLL: {
            ColourBox* box = ColourOf(dlg);
            if (!box) return FALSE;
            // The bar's id minus kRed picks the channel; a message from any other control falls
            // outside 0 to 2 and is left alone.
            int i = GetDlgCtrlID((HWND)lParam) - kRed;
            if (i < 0 || i > 2) return FALSE;
            int v = box->rgb[i];
            switch (LOWORD(wParam)) {
                case SB_LINELEFT:
                    v -= 1;
                    break;
                case SB_LINERIGHT:
                    v += 1;
                    break;
                case SB_PAGELEFT:
                    v -= 16;
                    break;
                case SB_PAGERIGHT:
                    v += 16;
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION:
                    // The thumb position is read from the high word as a signed value.
                    v = SHORT(HIWORD(wParam));
                    break;
                case SB_LEFT:
                    v = 0;
                    break;
                case SB_RIGHT:
                    v = 255;
                    break;
                default:
                    return TRUE;
            }
            // A step past either end is clamped: 250 plus a page of 16 gives 266, which is stored
            // as 255.
            box->rgb[i] = BYTE(std::clamp(v, 0, 255));
            ShowColour(dlg, *box);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC: {
            ColourBox* box = ColourOf(dlg);
            // Returning the swatch's brush paints that static control in the chosen colour; the
            // other statics keep their default look.
            if (box && (HWND)lParam == GetDlgItem(dlg, kSwatch) && box->swatch) return (INT_PTR)box->swatch;
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dlg, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

// The colour box's counterpart of FileBoxIdle. A colour answer sets the bars and ends the box with
// OK, while any other answer ends it with Cancel.
void ColourBoxIdle(HWND dlg)
{
    ColourBox* box = ColourOf(dlg);
    if (!box) return;
    script::DialogAnswer a;
    if (script::TakeDialogAnswer(&a)) {
        if (a.kind == script::DialogAnswer::Color) {
            box->rgb[0] = a.r;
            box->rgb[1] = a.g;
            box->rgb[2] = a.b;
            ShowColour(dlg, *box);
            EndDialog(dlg, IDOK);
            return;
        }
        if (a.kind == script::DialogAnswer::File)
            OutputDebugString("Common dialog: a file answer for a colour box; Cancel taken\r\n");
        EndDialog(dlg, IDCANCEL);
        return;
    }
    if (!CurrentBackend().IsHeadless() || script::DialogAnswerComing()) return;
    // The starting colour is the one CC_RGBINIT gave, or black without it.
    EndDialog(dlg, IDOK);  // the default button keeps the colour it started with
}

std::string ColourText(const BYTE rgb[3])
{
    // The three channels in decimal, separated by spaces: "255 128 0".
    return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
}

}  // namespace

}  // namespace plat::commdlg

using namespace plat::commdlg;

namespace Headless {

std::vector<CommonDialogRecord> CommonDialogs()
{
    // Hands back a copy, so later boxes do not change a list the caller already holds.
    return Records();
}

}  // namespace Headless

extern "C" {

BOOL GetOpenFileName(LPOPENFILENAME ofn)
{
    return RunFileBox(ofn, false);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn)
{
    return RunFileBox(ofn, true);
}

BOOL ChooseColor(LPCHOOSECOLOR cc)
{
    lastError = 0;
    // As with the file box, only a CHOOSECOLOR of this build's exact size is accepted.
    if (!cc || cc->lStructSize != sizeof(CHOOSECOLOR)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    ColourBox box;
    if (cc->Flags & CC_RGBINIT) {
        box.rgb[0] = GetRValue(cc->rgbResult);
        box.rgb[1] = GetGValue(cc->rgbResult);
        box.rgb[2] = GetBValue(cc->rgbResult);
    }
    // Taken before the dialog runs, so the record keeps the starting colour even when the colour
    // is changed.
    std::string initial = ColourText(box.rgb);
    Template t("Color", 160, 96);
    const char* names[] = {"&Red", "&Green", "&Blue"};
    for (int i = 0; i < 3; ++i) {
        // The three rows are 16 dialog units apart, each with its label and its bar.
        t.Control(SS_LEFT, 6, short(8 + 16 * i), 30, 8, 0xFFFF, kStatic, names[i]);
        t.Control(SBS_HORZ | WS_TABSTOP, 40, short(6 + 16 * i), 110, 10, WORD(kRed + i), kScrollBar, "");
    }
    t.Control(SS_LEFT | WS_BORDER, 6, 56, 60, 30, kSwatch, kStatic, "");
    t.Control(BS_DEFPUSHBUTTON | WS_TABSTOP, 72, 72, 38, 14, IDOK, kButton, "OK");
    t.Control(BS_PUSHBUTTON | WS_TABSTOP, 114, 72, 38, 14, IDCANCEL, kButton, "Cancel");
    INT_PTR answer = plat::dialogs::RunModal(nullptr, t.Data(), t.Size(), cc->hwndOwner, ColourBoxProc,
                                             (LPARAM)&box, ColourBoxIdle);
    // The last brush is deleted only after the dialog has ended, because WM_CTLCOLORSTATIC hands
    // it out until then.
    if (box.swatch) DeleteObject(box.swatch);
    bool accepted = answer == IDOK;
    // rgbResult is written only when the box is accepted; Cancel leaves the caller's colour as it
    // was.
    if (accepted) cc->rgbResult = RGB(box.rgb[0], box.rgb[1], box.rgb[2]);
    Record(Headless::CommonDialogRecord{"color", "Color", "", initial, cc->Flags, accepted,
                                        accepted ? ColourText(box.rgb) : ""});
    return accepted ? TRUE : FALSE;
}

DWORD CommDlgExtendedError(void)
{
    // The failure code of the latest GetOpenFileName, GetSaveFileName or ChooseColor call, or 0
    // when that call did not fail.
    return lastError;
}

}  // extern "C"
