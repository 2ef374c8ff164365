// The scroll-bar rows of the camera-tuning dialogs.
#include "tunerows.h"

#include <algorithm>

namespace {

constexpr int kTextOffset = 20;

int Clamp(long long v, const TUNEROW& row)
{
    return int(std::clamp<long long>(v, row.min, row.max));
}

void ShowValue(HWND dlg, int textId, int value)
{
    char text[16];
    wsprintf(text, "%d", value);
    SetDlgItemText(dlg, textId, text);
}

void InitRows(TUNEDIALOG& d, HWND dlg)
{
    // The value texts keep the dialog's font: a 4-pixel face would not be
    // readable. The small font is made and freed with the dialog all the same.
    GetObject(GetStockObject(ANSI_VAR_FONT), sizeof(d.logfont), &d.logfont);
    d.logfont.lfHeight = 4;
    d.hFont = CreateFontIndirect(&d.logfont);
    for (int i = 0; i < d.count; ++i) {
        HWND bar = GetDlgItem(dlg, d.firstId + i);
        const TUNEROW& row = d.rows[i];
        SetScrollRange(bar, SB_CTL, row.min, row.max, FALSE);
        SetScrollPos(bar, SB_CTL, row.value, TRUE);
        ShowValue(dlg, d.firstId + i + kTextOffset, row.value);
    }
}

BOOL Scroll(TUNEDIALOG& d, HWND dlg, WPARAM wParam, HWND bar)
{
    // Only the dialog's own row bars move a row: a window scroll bar (no
    // control) or a stray id would index past the table.
    if (!bar || GetParent(bar) != dlg) return FALSE;
    const int index = GetDlgCtrlID(bar) - d.firstId;
    if (index < 0 || index >= d.count) return FALSE;
    TUNEROW& row = d.rows[index];
    int value;
    if (!StepTuneRow(row, LOWORD(wParam), short(HIWORD(wParam)), &value)) return FALSE;
    row.value = value;
    SetScrollPos(bar, SB_CTL, value, TRUE);
    ShowValue(dlg, d.firstId + index + kTextOffset, value);
    PostMessage(d.hAppWnd, WM_COMMAND, WPARAM(d.firstId + index), LPARAM(value & 0xFFFF));
    return TRUE;
}

}  // namespace

bool StepTuneRow(const TUNEROW& row, WORD code, short thumb, int* value)
{
    const long long v = row.value;
    switch (code) {
        case SB_LINEUP:
            *value = Clamp(v - row.line, row);
            return true;
        case SB_LINEDOWN:
            *value = Clamp(v + row.line, row);
            return true;
        case SB_PAGEUP:
            *value = Clamp(v - (row.page + row.line), row);
            return true;
        case SB_PAGEDOWN:
            *value = Clamp(v + (row.page + row.line), row);
            return true;
        // A thumb cannot leave the bar's range, but a message can claim so.
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            *value = Clamp(thumb, row);
            return true;
        case SB_TOP:
            *value = row.min;
            return true;
        case SB_BOTTOM:
            *value = row.max;
            return true;
        default:
            return false;
    }
}

int RunTuneDialog(TUNEDIALOG& d, HWND owner)
{
    if (d.open) return 0;
    HINSTANCE self = LoadLibrary("FIELD.DLL");
    if (!self) return -1;
    d.hAppWnd = owner;
    for (int i = 0; i < d.count; ++i) {
        d.rows[i].min = d.limits[i].min;
        d.rows[i].max = d.limits[i].max;
        d.rows[i].page = d.limits[i].page;
        d.rows[i].line = d.limits[i].line;
    }
    d.open = true;
    const INT_PTR result = DialogBox(self, d.templateName, owner, d.proc);
    d.open = false;
    FreeLibrary(self);
    return result == 1 ? 1 : result == 0 ? 0 : -1;
}

INT_PTR TuneDialogProc(TUNEDIALOG& d, HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_INITDIALOG:
            InitRows(d, dlg);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dlg, LOWORD(wParam) == IDOK ? 1 : 0);
                return TRUE;
            }
            return FALSE;
        case WM_HSCROLL:
        case WM_VSCROLL:
            return Scroll(d, dlg, wParam, reinterpret_cast<HWND>(lParam));
        case WM_DESTROY:
            if (d.hFont) DeleteObject(d.hFont);
            d.hFont = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}
