#include "coachedit.h"

#include <cstring>
#include <string>

#include "catalog.h"
#include "datachange.h"
#include "seasonenv.h"
#include "skin.h"
#include "teamexport.h"

namespace {

t_coach coach;
// The file the record was read from, written back by Save; empty for a new
// coach. It is opened only to read it and to save: reading needs no write
// access, so a coach in a read-only folder is shown as it is.
std::string file;
// A file the editor was opened on that could not be read, and why: Save
// says so rather than that the coach has no file.
std::string unread, unreadWhy;
HWND opener = nullptr;
// The name the file held when it was read or last saved: the coach list
// shows the coach under it.
std::string savedName;

// Personality bytes with a scroll bar; byte 10 is the only one without a
// value static.
constexpr int kEdited[] = {0, 1, 2, 3, 4, 5, 8, 9, 10};
constexpr int kRunVsPass = 10;

uint8_t* Bytes(t_coach* c)
{
    return reinterpret_cast<uint8_t*>(c) + sizeof c->szName;
}

void ShowValue(HWND dialog, int k, int value)
{
    if (k != kRunVsPass) SetDlgItemInt(dialog, IDC_COACH_FIRST_STATIC + k, UINT(value), FALSE);
}

// The whole record from the file's start: true when it was all there, else
// why not, as a box says it.
bool ReadCoach(const char* path, t_coach* out, std::string& why)
{
    HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        why = ReadErrorReason(path, GetLastError());
        return false;
    }
    DWORD got = 0;
    const bool read = ReadFile(f, out, sizeof *out, &got, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(f);
    if (!read) why = FileErrorReason(error);
    else if (got != sizeof *out)
        why = "it holds " + std::to_string(got) + " bytes, not the " + std::to_string(sizeof *out) +
              " of a coaching personality";
    return read && got == sizeof *out;
}

// The 76 bytes over the file's start: true when all were written, else the
// last error says why.
bool WriteCoach()
{
    HANDLE f = CreateFile(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    bool ok =
        SetFilePointer(f, 0, nullptr, FILE_BEGIN) == 0 && WriteFile(f, &coach, sizeof coach, &done, nullptr);
    if (ok && done != sizeof coach) {
        ok = false;
        SetLastError(ERROR_DISK_FULL);
    }
    const DWORD error = GetLastError();
    const bool closed = CloseHandle(f);
    if (!ok) SetLastError(error);
    return closed && ok;
}

// The coach's line of "coach.inf" shows its new name, as an import lists a
// coach: under its own name, with its file's name after it in brackets
// when another line already shows that name, under the file's name when it
// has none. The list changes in one step (datachange.h); a failure says why
// and leaves it as it was.
void ListCoachName(HWND dialog, const char* name)
{
    const std::string base = file.substr(file.find_last_of("/\\") + 1);
    std::string shown = *name && IsListableName(name) ? name : base;
    char other[MAX_PATH], path[MAX_PATH];
    if (GetCatalogueFileName(COACH_INFO_FILE, other, sizeof other, shown.c_str()) == 0) {
        BuildMemberPath(other, path, sizeof path);
        if (file != path) shown += " (" + base + ")";
    }
    std::string text;
    if (CatalogueTextRenamingFile(COACH_INFO_FILE, file.c_str(), shown.c_str(), text) != 1) return;
    DataChange change;
    if (change.Allows(COACH_INFO_FILE) && change.Stage(COACH_INFO_FILE, text) && change.Commit()) return;
    const std::string why = "The coach list " + JoinDataPath(SeasonDataDir(), COACH_INFO_FILE) +
                            " could not show the new name: " + change.FailureReason(GetLastError()) +
                            ".\nThe coaching personality file was saved.";
    MessageBox(dialog, why.c_str(), "Vosklund!", MB_OK | MB_ICONWARNING);
}

void Save(HWND dialog)
{
    for (int k : kEdited) {
        HWND bar = GetDlgItem(dialog, IDC_COACH_FIRST_SCROLL + k);
        if (bar) Bytes(&coach)[k] = uint8_t(SendMessage(bar, SBM_GETPOS, 0, 0));
    }
    // The edit holds at most 63 characters; what follows the name's NUL in
    // the field is kept as the file had it.
    char name[sizeof coach.szName];
    GetDlgItemText(dialog, IDC_COACH_NAME, name, sizeof name);
    if (std::strcmp(name, coach.szName) != 0) {
        std::memset(coach.szName, 0, sizeof coach.szName);
        lstrcpyn(coach.szName, name, sizeof coach.szName);
    }
    if (!unread.empty()) {
        const std::string text = "The coaching personality file " + ShownPath(unread.c_str()) +
                                 " could not be read: " + unreadWhy + ".\nNothing was saved.";
        MessageBox(dialog, text.c_str(), "Vosklund!", MB_OK | MB_ICONWARNING);
    } else if (file.empty()) {
        MessageBox(dialog, "This coach has no personality file, so nothing was saved.", "Vosklund!",
                   MB_OK | MB_ICONWARNING);
    } else if (!WriteCoach()) {
        const std::string text = "The coaching personality file " + ShownPath(file.c_str()) +
                                 " could not be written: " + WriteErrorReason(file.c_str(), GetLastError()) +
                                 ".\nNothing was saved.";
        MessageBox(dialog, text.c_str(), "Vosklund!", MB_OK | MB_ICONWARNING);
        return;  // the editor stays open with the edits
    } else if (savedName != name) {
        ListCoachName(dialog, name);
        savedName = name;
    }
    DestroyWindow(dialog);
}

}  // namespace

t_coach* EditedCoach()
{
    return &coach;
}

void NewCoach(t_coach* c)
{
    std::memset(c, 0, sizeof *c);
    std::strcpy(c->szName, "New Coach");
    std::memset(Bytes(c), 5, COACH_VALUES);
}

HWND OpenCoachEditor(HWND owner, const char* path, HWND openerWindow)
{
    file.clear();
    unread.clear();
    NewCoach(&coach);
    if (path) {
        t_coach read;
        if (ReadCoach(path, &read, unreadWhy)) {
            coach = read;
            file = path;
            char name[sizeof coach.szName];
            lstrcpyn(name, coach.szName, sizeof name);
            savedName = name;
        } else {
            // Missing, unreadable or shorter than a record: a new coach, and
            // no file to write it over.
            // A file that is there but cannot be read is named again by
            // Save; a missing one is a coach with no file.
            if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) unread = path;
            SeasonMessage("Bad file open", "Unable to open coaching personality file %s: %s.",
                          ShownPath(path).c_str(), unreadWhy.c_str());
        }
    }
    opener = openerWindow;
    HWND dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_COACH_EDITOR), owner,
                                    CoachDlgProc, 0);
    if (!dialog) {
        file.clear();
        if (opener) ShowWindow(opener, SW_SHOW);
        opener = nullptr;
    }
    return dialog;
}

void ShowCoachPersonality(HWND dialog, const t_coach* c)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c) + sizeof c->szName;
    for (int k : kEdited) {
        HWND bar = GetDlgItem(dialog, IDC_COACH_FIRST_SCROLL + k);
        if (!bar) continue;
        SendMessage(bar, SBM_SETPOS, bytes[k], TRUE);
        ShowValue(dialog, k, bytes[k]);
    }
    char name[sizeof c->szName];
    lstrcpyn(name, c->szName, sizeof name);
    SetDlgItemText(dialog, IDC_COACH_NAME, name);
}

int CoachScrollValue(int code, int thumb, int value)
{
    switch (code) {
        case SB_LINELEFT:
        case SB_PAGELEFT:
            --value;
            break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT:
            ++value;
            break;
        case SB_LEFT:
            value = COACH_MIN_VALUE;
            break;
        case SB_RIGHT:
            value = COACH_MAX_VALUE;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            value = thumb;
            break;
        default:
            break;
    }
    return value < COACH_MIN_VALUE ? COACH_MIN_VALUE : value > COACH_MAX_VALUE ? COACH_MAX_VALUE : value;
}

INT_PTR CALLBACK CoachDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG:
            for (int k : kEdited)
                SendDlgItemMessage(dialog, IDC_COACH_FIRST_SCROLL + k, SBM_SETRANGE, COACH_MIN_VALUE,
                                   COACH_MAX_VALUE);
            SendDlgItemMessage(dialog, IDC_COACH_NAME, EM_LIMITTEXT, sizeof coach.szName - 1, 0);
            ShowCoachPersonality(dialog, &coach);
            // The focus on the first bar, so the name is not shown selected.
            SetFocus(GetDlgItem(dialog, IDC_COACH_FIRST_SCROLL));
            return FALSE;
        case WM_CTLCOLOREDIT:
            return DarkControlColours(reinterpret_cast<HDC>(wParam));
        case WM_HSCROLL: {
            HWND bar = reinterpret_cast<HWND>(lParam);
            int k = GetDlgCtrlID(bar) - IDC_COACH_FIRST_SCROLL;
            if (!bar || k < 0 || k >= COACH_VALUES) break;
            int value = CoachScrollValue(LOWORD(wParam), short(HIWORD(wParam)),
                                         int(SendMessage(bar, SBM_GETPOS, 0, 0)));
            SendMessage(bar, SBM_SETPOS, WPARAM(value), TRUE);
            ShowValue(dialog, k, value);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_COACH_SAVE:
                    Save(dialog);
                    return TRUE;
                case IDCANCEL:
                    DestroyWindow(dialog);
                    return TRUE;
                case IDC_COACH_DEFAULTS:
                case IDC_COACH_PRINT:
                    return TRUE;
            }
            break;
        case WM_DESTROY:
            file.clear();
            unread.clear();
            if (opener) ShowWindow(opener, SW_SHOW);
            opener = nullptr;
            return TRUE;
    }
    return FALSE;
}
