/*
 * Edits one roster record in a modal dialog and moves that player within a depth chart. The dialog
 * reads a PlayerEditRequest, which carries the player, the chart and the player's current depth
 * position and depth. It keeps that request in DWLP_USER so later messages can reach it. On OK it
 * writes the name, position, year and spin values back into the record, then moves the player in
 * the chart through MoveInDepthChart. The depth helpers treat each position's slots as a packed
 * run, starting at DepthGroupStarts, in which 0 marks an empty slot.
 */
#include "playedit.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "backdrop.h"
#include "quorvex32.h"
#include "skin.h"
#include "teamexport.h"

namespace {

PlayerEditRequest* Request(HWND dialog)
{
    // Null before WM_INITDIALOG stores the pointer, and null when the dialog was opened without a
    // request.
    return reinterpret_cast<PlayerEditRequest*>(GetWindowLongPtr(dialog, DWLP_USER));
}

int GroupEnd(int position)
{
    // One past the last slot of the position's depth group.
    return DepthGroupStarts[position] + DepthGroupSize(position);
}

int FilterBit(int position)
{
    // 0 for a position outside the table, which the dialog treats as having no position.
    return position >= 0 && position < NUM_POSITIONS ? PositionFilterBits[position] : 0;
}

// Combo index equals the year value: index 0 is year 0.
const char* const kYears[NUM_YEARS] = {"Freshman", "Sophomore", "Junior", "Senior"};

// Spin 1065 + k edits the record's int16 at byte 38 + 2k (height, weight and
// the ten ratings).
int16_t SpinValue(const RosterPlayer* p, int id)
{
    // Spin ids run consecutively from IDC_PLAYER_HEIGHT over consecutive int16 fields. The id
    // IDC_PLAYER_HEIGHT + 2 reads the field 4 bytes past height. memcpy reads the field without
    // relying on its alignment.
    int16_t v;
    std::memcpy(
        &v, reinterpret_cast<const char*>(p) + offsetof(RosterPlayer, height) + 2 * (id - IDC_PLAYER_HEIGHT),
        sizeof v);
    return v;
}

void SetSpinValue(RosterPlayer* p, int id, int16_t v)
{
    // The write-side mirror of SpinValue, with the same offset rule.
    std::memcpy(reinterpret_cast<char*>(p) + offsetof(RosterPlayer, height) + 2 * (id - IDC_PLAYER_HEIGHT),
                &v, sizeof v);
}

}  // namespace

int FindDepthSlot(const DepthChartChunk* chart, int number)
{
    // 0 marks an empty slot, so number 0 is never searched for. Otherwise the first slot across
    // the whole chart holding the number is returned, or -1.
    if (number == 0) return -1;
    for (int s = 0; s < DEPTH_SLOTS; ++s)
        if (chart->slot[s] == number) return s;
    return -1;
}

int FilledDepthSlots(const DepthChartChunk* chart, int position, int except)
{
    int n = 0;
    // The player numbered except is left out, so an edited player does not count his own slot.
    for (int s = DepthGroupStarts[position]; s < GroupEnd(position); ++s)
        if (chart->slot[s] != 0 && chart->slot[s] != except) ++n;
    return n;
}

int RemoveFromEditedDepthChart(DepthChartChunk* chart, int slot)
{
    int g = DepthSlotPosition(slot);
    if (g < 0) return 0;
    int first = DepthGroupStarts[g], end = GroupEnd(g);
    // The first slot can only be emptied when someone stands behind him to move up.
    if (slot == first && (end - first < 2 || chart->slot[first + 1] == 0)) {
        MessageBox(
            nullptr,
            "This is the only player in his position in the depth chart.\nHe cannot be removed at this time.",
            "Vosklund!", MB_OK | MB_ICONSTOP);
        return 0;
    }
    // Later slots shift up one and the last is emptied. Removing 9 from [5,9,12,0] gives
    // [5,12,0,0]. Returns 1 on removal, 0 when refused or when the slot lies in no group.
    for (int s = slot; s + 1 < end; ++s) chart->slot[s] = chart->slot[s + 1];
    chart->slot[end - 1] = 0;
    return 1;
}

void InsertIntoEditedDepthChart(DepthChartChunk* chart, int slot, int number)
{
    int g = DepthSlotPosition(slot);
    if (g < 0) return;
    // Slots from the target onward shift down one, so a full group drops its last player.
    // Inserting 9 at the second slot of [5,12,0,0] gives [5,9,12,0].
    for (int s = GroupEnd(g) - 1; s > slot; --s) chart->slot[s] = chart->slot[s - 1];
    chart->slot[slot] = int16_t(number);
}

int MoveInDepthChart(DepthChartChunk* chart, int number, int wanted)
{
    // wanted is an absolute slot, or -1 to take the player out of the chart.
    int current = FindDepthSlot(chart, number);
    if (wanted == current) return 1;
    if (current < 0) {
        // A player not yet in the chart is inserted, or left out if wanted is -1.
        if (wanted >= 0) InsertIntoEditedDepthChart(chart, wanted, number);
        return 1;
    }
    // A refused removal returns 0 and inserts nothing. After removal, wanted counts in the shifted
    // group: moving 5 in [5,9,12,0] to the third slot gives [9,12,0,0] and then [9,12,5,0].
    if (!RemoveFromEditedDepthChart(chart, current)) return 0;
    if (wanted >= 0) InsertIntoEditedDepthChart(chart, wanted, number);
    return 1;
}

void FillDepthCombo(HWND dialog)
{
    PlayerEditRequest* r = Request(dialog);
    HWND combo = GetDlgItem(dialog, IDC_PLAYER_DEPTH);
    // Read before the reset clears it, so a still-valid depth survives a refill.
    int kept = int(SendMessage(combo, CB_GETCURSEL, 0, 0));
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    // Index 0 of the depth position combo is "<None>", so subtracting 1 gives the position, or -1.
    int position = int(SendDlgItemMessage(dialog, IDC_PLAYER_DEPTH_POSITION, CB_GETCURSEL, 0, 0)) - 1;
    if (position < 0 || position >= NUM_POSITIONS || !r) {
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM("--"));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        EnableWindow(combo, FALSE);
        return;
    }
    // Offers one more depth than the slots other players fill, capped at the group size. With two
    // others filled in a four-slot group, depths 1 to 3 are offered.
    int offered = FilledDepthSlots(r->chart, position, r->player->number) + 1;
    if (offered > DepthGroupSize(position)) offered = DepthGroupSize(position);
    for (int d = 1; d <= offered; ++d) {
        char text[8];
        wsprintf(text, "%d", d);
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(text));
    }
    EnableWindow(combo, TRUE);
    // Keeps the earlier pick when it is still offered; otherwise selects the deepest offered
    // depth.
    SendMessage(combo, CB_SETCURSEL, WPARAM(kept >= 0 && kept < offered ? kept : offered - 1), 0);
}

int ApplyEditedDepthChoice(HWND dialog, DepthChartChunk* chart)
{
    PlayerEditRequest* r = Request(dialog);
    if (!r || !chart) return 0;
    int position = int(SendDlgItemMessage(dialog, IDC_PLAYER_DEPTH_POSITION, CB_GETCURSEL, 0, 0)) - 1;
    int wanted = -1;
    if (position >= 0 && position < NUM_POSITIONS) {
        int depth = int(SendDlgItemMessage(dialog, IDC_PLAYER_DEPTH, CB_GETCURSEL, 0, 0));
        // Depth index 0 is the group's first slot, and no selection is treated as the first slot
        // too. "<None>" leaves wanted at -1, which removes the player.
        wanted = DepthGroupStarts[position] + (depth < 0 ? 0 : depth);
    }
    return MoveInDepthChart(chart, r->player->number, wanted);
}

void FormatHeight(int inches, char* out)
{
    // Inches become feet and inches, so 74 gives "6-2".
    wsprintf(out, "%d-%d", inches / 12, inches % 12);
}

// Set when OK is pressed; this file never clears it.
bool TeamEditorChanged = false;

INT_PTR CALLBACK PlayerEditorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every control draws through the program's palette: the spin edits'
    // arrows are pictures of palette indices, black without it.
    if (AnswerPaletteMessage(dialog, message, wParam)) return TRUE;
    switch (message) {
        case WM_INITDIALOG: {
            auto* r = reinterpret_cast<PlayerEditRequest*>(lParam);
            // Stored before the check so Request sees the same pointer in every later message.
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            if (!r || !r->player) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            RosterPlayer* p = r->player;
            SetDlgItemInt(dialog, IDC_PLAYER_NUMBER, UINT(p->number), TRUE);
            char name[sizeof p->name];
            lstrcpyn(name, p->name, sizeof name);
            SetDlgItemText(dialog, IDC_PLAYER_NAME, name);
            // Limits typing to the buffer less its terminator.
            SendDlgItemMessage(dialog, IDC_PLAYER_NAME, EM_LIMITTEXT, sizeof name - 1, 0);
            for (const char* year : kYears)
                SendDlgItemMessage(dialog, IDC_PLAYER_YEAR, CB_ADDSTRING, 0, LPARAM(year));
            SendDlgItemMessage(dialog, IDC_PLAYER_YEAR, CB_SETCURSEL,
                               WPARAM(p->year >= 0 && p->year < NUM_YEARS ? p->year : -1), 0);
            // "<None>" goes first, so a position's index in this combo is one more than its value.
            SendDlgItemMessage(dialog, IDC_PLAYER_DEPTH_POSITION, CB_ADDSTRING, 0, LPARAM("<None>"));
            for (const char* pos : PositionNames) {
                SendDlgItemMessage(dialog, IDC_PLAYER_POSITION, CB_ADDSTRING, 0, LPARAM(pos));
                SendDlgItemMessage(dialog, IDC_PLAYER_DEPTH_POSITION, CB_ADDSTRING, 0, LPARAM(pos));
            }
            // An empty record (position -1) selects no position.
            SendDlgItemMessage(dialog, IDC_PLAYER_POSITION, CB_SETCURSEL,
                               WPARAM(FilterBit(p->position) ? p->position : -1), 0);
            // placed is true only for a depth position within the position table.
            bool placed = r->depthPosition >= 0 && r->depthPosition < NUM_POSITIONS;
            SendDlgItemMessage(dialog, IDC_PLAYER_DEPTH_POSITION, CB_SETCURSEL,
                               WPARAM(placed ? r->depthPosition + 1 : 0), 0);
            // The depth choices must exist before the request's depth can be selected from them.
            FillDepthCombo(dialog);
            if (placed && r->depth >= 1)
                SendDlgItemMessage(dialog, IDC_PLAYER_DEPTH, CB_SETCURSEL, WPARAM(r->depth - 1), 0);
            // Loads height, weight and the ratings into the consecutive spin controls.
            for (int id = IDC_PLAYER_HEIGHT; id <= IDC_PLAYER_LAST_SPIN; ++id)
                SendDlgItemMessage(dialog, id, CWM_SETVALUE, WPARAM(SpinValue(p, id)), 0);
            // The dialog manager puts the focus in the first field, Name,
            // with its text selected, so what is typed goes there at once.
            return TRUE;
        }
        // The dialog background and its edit fields both take the dark colours.
        case WM_CTLCOLORDLG:
        case WM_CTLCOLOREDIT:
            return DarkControlColours(reinterpret_cast<HDC>(wParam));
        case WM_COMMAND: {
            PlayerEditRequest* r = Request(dialog);
            int id = LOWORD(wParam), code = HIWORD(wParam);
            // The height spin asks for display text: lParam is its buffer, which holds the number
            // and is rewritten in place as feet and inches.
            if (id == IDC_PLAYER_HEIGHT && code == CWN_FORMAT) {
                char* text = reinterpret_cast<char*>(lParam);
                FormatHeight(atoi(text), text);
                return TRUE;
            }
            // Picking a different depth position rebuilds the depth choices for that group.
            if (id == IDC_PLAYER_DEPTH_POSITION && code == CBN_SELCHANGE) {
                FillDepthCombo(dialog);
                return TRUE;
            }
            if (id == IDOK && r) {
                RosterPlayer* p = r->player;
                // Captured before the position is overwritten, so the end result can compare old
                // and new.
                int oldBit = FilterBit(p->position);
                GetDlgItemText(dialog, IDC_PLAYER_NAME, p->name, sizeof p->name);
                int position = int(SendDlgItemMessage(dialog, IDC_PLAYER_POSITION, CB_GETCURSEL, 0, 0));
                // No selection keeps the old position; the year below follows the same rule.
                if (position >= 0 && position < NUM_POSITIONS) p->position = int16_t(position);
                int year = int(SendDlgItemMessage(dialog, IDC_PLAYER_YEAR, CB_GETCURSEL, 0, 0));
                if (year >= 0 && year < NUM_YEARS) p->year = int16_t(year);
                for (int c = IDC_PLAYER_HEIGHT; c <= IDC_PLAYER_LAST_SPIN; ++c)
                    SetSpinValue(p, c, int16_t(SendDlgItemMessage(dialog, c, CWM_GETVALUE, 0, 0)));
                // A refused removal shows its message, but the rest of the edit is still kept.
                ApplyEditedDepthChoice(dialog, r->chart);
                TeamEditorChanged = true;
                // Ends with 1 when the player's new position has a different filter bit than
                // before, otherwise 0.
                EndDialog(dialog, FilterBit(p->position) != oldBit ? 1 : 0);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            break;
        }
    }
    return FALSE;
}
