// The preferences dialog. It works on a copy of the program settings: the
// controls show it, and Apply and Save take the boxes and the drive letter
// back into it before storing it.
#include "prefs.h"

#include "shell.h"
#include "skin.h"
#include "utils.h"

namespace {

// The caption the dialog answers the skin with; one dialog at a time.
HGLOBAL gCaption = nullptr;

// Returns the settings copy stored in the dialog's DWL_USER slot at WM_INITDIALOG. After the close
// path has cleared the slot it returns null, so every caller checks the pointer.
ProgramSettings* CopyOf(HWND dialog)
{
    return reinterpret_cast<ProgramSettings*>(GetWindowLongPtr(dialog, DWL_USER));
}

// Pushes each field of the copy into its control. Drive indexes 0 to 25 become a letter (for
// example, 2 becomes 'C'). Any other value leaves the edit empty, because the zeroed two-byte
// buffer is already an empty string.
void ShowSettings(HWND dialog, const ProgramSettings& s)
{
    CheckDlgButton(dialog, IDC_PREF_TITLE_MUSIC, s.theme ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PREF_TITLE_SEQUENCE, s.intro ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PREF_TRANS_SOUNDS, s.trans_sounds ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PREF_TRANS_EFFECTS, s.trans_effects ? BST_CHECKED : BST_UNCHECKED);
    // A drive letter only for a drive that is set.
    char drive[2] = {};
    if (s.nCDDrive >= 0 && s.nCDDrive < 26) drive[0] = static_cast<char>('A' + s.nCDDrive);
    SetDlgItemText(dialog, IDC_PREF_CD_DRIVE, drive);
    SetDlgItemText(dialog, IDC_PREF_RUN_DIR, s.szProgramDir);
}

// Reads the four check boxes and the drive edit back into the copy. Only an index of zero or more
// from DriveLetterIndex replaces nCDDrive. Other non-empty text leaves nCDDrive as it was.
void TakeSettings(HWND dialog, ProgramSettings& s)
{
    s.theme = IsDlgButtonChecked(dialog, IDC_PREF_TITLE_MUSIC) == BST_CHECKED;
    s.intro = IsDlgButtonChecked(dialog, IDC_PREF_TITLE_SEQUENCE) == BST_CHECKED;
    s.trans_sounds = IsDlgButtonChecked(dialog, IDC_PREF_TRANS_SOUNDS) == BST_CHECKED;
    s.trans_effects = IsDlgButtonChecked(dialog, IDC_PREF_TRANS_EFFECTS) == BST_CHECKED;
    // An empty edit sets no drive; a text that is no letter keeps the drive.
    char drive[8] = {};
    GetDlgItemText(dialog, IDC_PREF_CD_DRIVE, drive, sizeof drive);
    const int index = DriveLetterIndex(drive);
    if (!drive[0])
        s.nCDDrive = -1;
    else if (index >= 0)
        s.nCDDrive = index;
}

}  // namespace

// The copy lives on this stack frame. DialogBoxParam is modal and returns only after EndDialog, so
// the pointer passed as lParam stays valid for the whole dialog.
INT_PTR ShowPreferences()
{
    ProgramSettings copy;
    GetOptions(&copy);
    return DialogBoxParam(GetShellInstance(), MAKEINTRESOURCE(IDD_PREFERENCES), GetMainWindow(),
                          PreferencesDlgProc, reinterpret_cast<LPARAM>(&copy));
}

INT_PTR CALLBACK PreferencesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG: {
            auto* copy = reinterpret_cast<ProgramSettings*>(lParam);
            // The pointer is stored before anything else so that later WM_COMMAND messages can
            // reach the copy through CopyOf.
            SetWindowLongPtr(dialog, DWL_USER, lParam);
            if (copy) ShowSettings(dialog, *copy);
            // The caption bitmap is loaded on each opening into the single global.
            // WM_SKIN_QUERY_BITMAP then hands it out.
            gCaption = LoadDIBRes(GetShellInstance(), MAKEINTRESOURCE(IDB_PREFERENCES_CAPTION));
            if (gCaption) NormalizeColorTableRes(static_cast<LPBITMAPINFOHEADER>(LockResource(gCaption)));
            return TRUE;
        }
        case WM_CTLCOLOREDIT:
            return DarkControlColours(reinterpret_cast<HDC>(wParam));
        case WM_COMMAND: {
            ProgramSettings* copy = CopyOf(dialog);
            switch (LOWORD(wParam)) {
                // Save runs the same steps as Apply and then writes the settings out. SetOptions
                // runs before WriteIniSettings, so the file gets the new values.
                case IDC_PREF_SAVE:
                    if (copy) {
                        TakeSettings(dialog, *copy);
                        SetOptions(copy);
                        WriteIniSettings();
                    }
                    return TRUE;
                case IDC_PREF_APPLY:
                case IDC_PREF_APPLY_TOO:
                    if (copy) {
                        TakeSettings(dialog, *copy);
                        SetOptions(copy);
                    }
                    return TRUE;
                case IDC_PREF_CLOSE:
                case IDCANCEL:  // Escape
                    // The slot is cleared before EndDialog because it points into ShowPreferences'
                    // stack frame. Any message after this sees a null copy and does nothing with
                    // it.
                    SetWindowLongPtr(dialog, DWL_USER, 0);
                    EndDialog(dialog, IDC_PREF_CLOSE);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before comparing. Closing from
            // the title bar then takes the same path as the Close button.
            if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
            SendMessage(dialog, WM_COMMAND, IDC_PREF_CLOSE, 0);
            return TRUE;
        case WM_SKIN_QUERY_BITMAP:
            // The caption is written through lParam unless wParam is 1. The message counts as
            // handled either way.
            if (wParam != 1 && lParam) *reinterpret_cast<HGLOBAL*>(lParam) = gCaption;
            return TRUE;
        default:
            return FALSE;
    }
}
