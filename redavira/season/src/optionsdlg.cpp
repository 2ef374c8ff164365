// The game options dialog of both kinds and its opening over the calling
// screen.
#include "optionsdlg.h"

#include <algorithm>
#include <cstring>

#include "backdrop.h"
#include "mainwnd.h"
#include "quorvex32.h"
#include "seasonenv.h"
#include "seasonscreens.h"
#include "skin.h"
#include "teamexport.h"

namespace {

HWND gDialog = nullptr;
HWND gCalling = nullptr;
int gKind = GAMEOPTS_GAME;

struct SpinField {
    int32_t GameOpts::*field;
    int id;
    int lo, hi;
    bool seasonOnly;
};
const SpinField kSpins[] = {
    {&GameOpts::quarterLength, IDC_OPTIONS_OF(quarterLength), 1, 15, false},
    {&GameOpts::timeOuts, IDC_OPTIONS_OF(timeOuts), 0, 5, false},
    {&GameOpts::playClock, IDC_OPTIONS_OF(playClock), 5, 60, false},
    {&GameOpts::longGainDistance, IDC_OPTIONS_OF(longGainDistance), 5, 40, true},
};

// The switches each kind reads back, as ranges of words (ids): the game
// rules and the penalties for both kinds, the highlights for the season.
struct SwitchRange {
    int first, last;
    bool seasonOnly;
};
const SwitchRange kSwitches[] = {
    {IDC_OPTIONS_OF(nationalAnthem), IDC_OPTIONS_OF(logFile), false},
    {IDC_OPTIONS_OF(weatherPatterns), IDC_OPTIONS_OF(strictRules), false},
    {IDC_OPTIONS_OF(highlightTouchdowns), IDC_OPTIONS_OF(highlightLongGains), true},
};
constexpr int kLogNameId = IDC_OPTIONS_OF(logFileName);
constexpr int kLogNameLimit = int(sizeof(GameOpts::logFileName)) - 1;

bool Reads(bool seasonOnly, int kind)
{
    return !seasonOnly || kind == GAMEOPTS_SEASON;
}

// The word of the record that control id stands for.
size_t WordOffset(int id)
{
    return size_t(id - IDC_OPTIONS_BASE) * 4;
}

bool NullRecord(const GameOpts* opts)
{
    if (opts) return false;
    SeasonMessage("YO! -- NULL POINTER!", "GameOpts pointer in DisplaySettings is NULL!");
    return true;
}

// The record of the dialog's kind; asking again reloads it should another
// kind have been taken meanwhile.
GameOpts* Record()
{
    return GetGameOpts(gKind);
}

void Close(HWND dialog)
{
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(dialog);
}

}  // namespace

void ShowGameOpts(HWND dialog, const GameOpts* opts, int kind)
{
    if (NullRecord(opts)) return;
    for (const SpinField& s : kSpins) {
        if (!Reads(s.seasonOnly, kind)) continue;
        SendDlgItemMessage(dialog, s.id, CWM_SETRANGE, WPARAM(opts->*s.field), MAKELONG(s.lo, s.hi));
        SendDlgItemMessage(dialog, s.id, CWM_SETVALUE, WPARAM(opts->*s.field), 0);
    }
    for (const SwitchRange& r : kSwitches)
        for (int id = r.first; id <= r.last; ++id) {
            int32_t on;
            std::memcpy(&on, reinterpret_cast<const char*>(opts) + WordOffset(id), sizeof on);
            CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
        }
    if (kind == GAMEOPTS_GAME) {
        SendDlgItemMessage(dialog, kLogNameId, EM_LIMITTEXT, WPARAM(kLogNameLimit), 0);
        if (opts->logFileName[0]) {
            char name[sizeof opts->logFileName];
            lstrcpyn(name, opts->logFileName, sizeof name);
            SetDlgItemText(dialog, kLogNameId, name);
        }
    }
}

void ReadGameOptsDialog(HWND dialog, GameOpts* opts, int kind)
{
    if (NullRecord(opts)) return;
    for (const SpinField& s : kSpins) {
        HWND spin = GetDlgItem(dialog, s.id);
        if (!spin || !Reads(s.seasonOnly, kind)) continue;
        // A number typed over the spin is held to its range, as a file's is.
        opts->*s.field =
            std::clamp(int32_t(SendMessage(spin, CWM_GETVALUE, 0, 0)), int32_t(s.lo), int32_t(s.hi));
    }
    for (const SwitchRange& r : kSwitches) {
        if (!Reads(r.seasonOnly, kind)) continue;
        for (int id = r.first; id <= r.last; ++id) {
            int32_t on = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
            std::memcpy(reinterpret_cast<char*>(opts) + WordOffset(id), &on, sizeof on);
        }
    }
    if (kind == GAMEOPTS_GAME) {
        char name[sizeof opts->logFileName] = {};
        GetDlgItemText(dialog, kLogNameId, name, kLogNameLimit + 1);
        std::memcpy(opts->logFileName, name, sizeof name);
    }
}

HWND GetOptionsDialog()
{
    return gDialog;
}

GameOpts* OpenOptionsDialog(HWND owner, int kind)
{
    GameOpts* opts = GetGameOpts(kind);
    if (!opts) {
        if (kind == GAMEOPTS_GAME || kind == GAMEOPTS_SEASON) NullRecord(nullptr);
        return nullptr;
    }
    // One options dialog at a time.
    if (gDialog && IsWindow(gDialog)) return opts;
    if (!owner) owner = GetMainWindow();
    // The screen that opened it: the screen dialog shown (the exhibition
    // set-up or the season), else an owner of its own.
    HWND calling = GetScreenDialog();
    if (!calling && owner != GetMainWindow()) calling = owner;
    gCalling = calling;
    gKind = kind;
    if (calling) ShowWindow(calling, SW_HIDE);
    HWND dialog =
        CreateDialogParam(GetModuleHandle(nullptr),
                          MAKEINTRESOURCE(kind == GAMEOPTS_GAME ? IDD_GAME_OPTIONS : IDD_SEASON_OPTIONS),
                          owner, OptionsDlgProc, LPARAM(kind));
    if (!dialog && calling) {
        ShowWindow(calling, SW_SHOW);
        gCalling = nullptr;
    }
    return opts;
}

INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The edits (the log file name, the spins' numbers) in gold on night blue.
    if (message == WM_CTLCOLOREDIT) return DarkControlColours(reinterpret_cast<HDC>(wParam));
    if (AnswerPaletteMessage(dialog, message, wParam)) return TRUE;
    switch (message) {
        case WM_INITDIALOG:
            gDialog = dialog;
            gKind = int(lParam) == GAMEOPTS_SEASON ? GAMEOPTS_SEASON : GAMEOPTS_GAME;
            ShowGameOpts(dialog, Record(), gKind);
            // The focus on Save, so no number is shown selected.
            SetFocus(GetDlgItem(dialog, IDC_OPTIONS_SAVE));
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_OPTIONS_SAVE:
                    if (GameOpts* opts = Record()) {
                        ReadGameOptsDialog(dialog, opts, gKind);
                        WriteGameOpts();
                    } else {
                        NullRecord(nullptr);
                    }
                    return TRUE;
                case IDC_OPTIONS_DEFAULTS:
                    // The file's values (or the defaults) are shown; the
                    // record takes them only through Save or Apply, so Cancel
                    // still leaves it as it was.
                    if (GameOpts* opts = Record()) {
                        GameOpts kept = *opts, shown{};
                        ReadGameOpts();
                        shown = *opts;
                        *opts = kept;
                        ShowGameOpts(dialog, &shown, gKind);
                    } else {
                        NullRecord(nullptr);
                    }
                    return TRUE;
                case IDC_OPTIONS_APPLY:
                    ShowWindow(dialog, SW_HIDE);
                    ReadGameOptsDialog(dialog, Record(), gKind);
                    DestroyWindow(dialog);
                    return TRUE;
                case IDCANCEL:
                    Close(dialog);
                    return TRUE;
            }
            break;
        case WM_DESTROY:
            if (gDialog == dialog) gDialog = nullptr;
            if (gCalling && IsWindow(gCalling)) ShowWindow(gCalling, SW_SHOW);
            gCalling = nullptr;
            SetScreenCaption(gKind == GAMEOPTS_GAME ? IDB_CAPTION_EXHIBITION : IDB_CAPTION_SEASON);
            return TRUE;
    }
    return FALSE;
}
