#include "coachedit.h"

#include <cstring>

#include "seasonenv.h"
#include "skin.h"
#include "teamexport.h"

namespace {

t_coach coach;
HANDLE file = INVALID_HANDLE_VALUE;
HWND opener = nullptr;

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

void CloseCoachFile()
{
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
}

// The 76 bytes over the file's start: true when all were written.
bool WriteCoach()
{
    DWORD done = 0;
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
           WriteFile(file, &coach, sizeof coach, &done, nullptr) && done == sizeof coach;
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
    if (file == INVALID_HANDLE_VALUE) {
        MessageBox(dialog, "This coach has no personality file, so nothing was saved.", "Vosklund!",
                   MB_OK | MB_ICONWARNING);
    } else if (!WriteCoach()) {
        MessageBox(dialog, "The coaching personality file could not be written. Nothing was saved.",
                   "Vosklund!", MB_OK | MB_ICONWARNING);
        return;  // the editor stays open with the edits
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
    CloseCoachFile();
    NewCoach(&coach);
    if (path) {
        file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        t_coach read;
        DWORD got = 0;
        if (file != INVALID_HANDLE_VALUE && ReadFile(file, &read, sizeof read, &got, nullptr) &&
            got == sizeof read) {
            coach = read;
        } else {
            // Missing, unreadable or shorter than a record: a new coach, and
            // no file to write it over.
            CloseCoachFile();
            SeasonMessage("Bad file open", "Unable to open coaching personality file");
        }
    }
    opener = openerWindow;
    HWND dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_COACH_EDITOR), owner,
                                    CoachDlgProc, 0);
    if (!dialog) {
        CloseCoachFile();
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
            CloseCoachFile();
            if (opener) ShowWindow(opener, SW_SHOW);
            opener = nullptr;
            return TRUE;
    }
    return FALSE;
}
