// The roster and depth chart of a side during a game. Team files come from
// users and editors, so every position and year code read from a record is
// checked before it names anything.
#include "depthchart.h"

#include <cstdio>
#include <cstring>

#include "jurvel.h"
#include "playcall.h"
#include "shell.h"
#include "teamdata.h"
#include "teamedit.h"

namespace {

// Base string resource ID for year names: GetYearName adds the year code, so year code 2 loads
// resource kYearStrings + 2.
constexpr int kYearStrings = 592;  // "Freshman" .. "Senior"
// Resource IDs for the text and caption of the message RemoveFromDepthChart shows when it refuses
// to empty a group.
constexpr int kOnlyPlayerString = 591;
constexpr int kProgramCaption = 500;

// Any number of zero or less counts as empty; RemoveFromDepthChart writes 0 into the slot it frees
// at a group's end.
bool EmptySlot(int16_t number)
{
    return number <= 0;
}

// Returns the index of the first checked group button, or -1 when none of the NUM_POSITIONS
// buttons is checked, as when the none button is.
int CheckedGroup(HWND dialog)
{
    for (int g = 0; g < NUM_POSITIONS; ++g)
        if (IsDlgButtonChecked(dialog, IDC_DEPTH_GROUP_FIRST + g) == BST_CHECKED) return g;
    return -1;
}

// Depth is 1-based: if the third button is checked this returns 3. It returns 0 when none is
// checked, which callers reject with depth < 1.
int CheckedDepth(HWND dialog)
{
    for (int d = 0; d < DEPTH_BUTTONS; ++d)
        if (IsDlgButtonChecked(dialog, IDC_DEPTH_FIRST + d) == BST_CHECKED) return d + 1;
    return 0;
}

// Checks the none button and the last depth button, then disables every depth button, because a
// player with no slot has no depth to pick.
void ShowNone(HWND dialog)
{
    CheckRadioButton(dialog, IDC_DEPTH_GROUP_FIRST, IDC_DEPTH_NONE, IDC_DEPTH_NONE);
    CheckRadioButton(dialog, IDC_DEPTH_FIRST, IDC_DEPTH_FIRST + DEPTH_BUTTONS - 1,
                     IDC_DEPTH_FIRST + DEPTH_BUTTONS - 1);
    for (int d = 0; d < DEPTH_BUTTONS; ++d) EnableWindow(GetDlgItem(dialog, IDC_DEPTH_FIRST + d), FALSE);
}

// One past a group's last slot: a group starting at slot 10 with 3 slots covers slots 10 to 12 and
// ends at 13. The group must be a valid position index.
int GroupEnd(int group)
{
    return DepthGroupStarts[group] + DepthGroupSize(group);
}

}  // namespace

// Out-of-range codes, including -1, give NO_NAME_TEXT. The copy is not length-checked, so the
// buffer must hold the longest abbreviation.
void GetPositionName(int position, LPSTR buffer)
{
    if (!buffer) return;
    std::strcpy(buffer, position >= 0 && position < NUM_POSITIONS ? PositionAbbrevs[position] : NO_NAME_TEXT);
}

// Returns the first slot holding the number, so a number that appears twice reports the lower
// slot. A null chart or an unknown number gives -1. Depth is 1-based within the group: slot 12 in
// a group starting at 10 gives depth 3.
int FindDepthChartSlot(const DepthChartChunk* chart, int number, LPSTR group, int* depth)
{
    int slot = -1;
    for (int s = 0; chart && s < DEPTH_SLOTS && slot < 0; ++s)
        if (chart->slot[s] == number) slot = s;
    int position = DepthSlotPosition(slot);
    if (group) GetPositionName(position, group);
    if (depth) *depth = slot < 0 ? -1 : slot - DepthGroupStarts[position] + 1;
    return slot;
}

// Writes the group abbreviation followed directly by the depth, such as the abbreviation then 2
// for a second-string player. A player not on the chart gets NO_NAME_TEXT.
void DepthText(const DepthChartChunk* chart, int number, LPSTR buffer, size_t size)
{
    char group[8];
    int depth = -1;
    if (FindDepthChartSlot(chart, number, group, &depth) < 0)
        std::snprintf(buffer, size, "%s", NO_NAME_TEXT);
    else
        std::snprintf(buffer, size, "%s%d", group, depth);
}

// Year codes outside 0 to NUM_YEARS-1, or a string that LoadString cannot load, fall back to
// NO_NAME_TEXT, truncated to size.
void GetYearName(int year, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return;
    if (year < 0 || year >= NUM_YEARS ||
        LoadString(GetShellInstance(), kYearStrings + year, buffer, size) <= 0)
        lstrcpyn(buffer, NO_NAME_TEXT, size);
}

void RosterCellText(const RosterPlayer* player, const DepthChartChunk* chart, int column, LPSTR buffer,
                    size_t size)
{
    if (!buffer || size == 0) return;
    // The team editor's cell texts, for no player as well and bounded by the
    // caller's buffer.
    char word[160] = NO_NAME_TEXT;
    // The four-argument global overload fills the fixed word buffer. The snprintf below then
    // truncates that text to the caller's size.
    if (player) ::RosterCellText(player, chart, column, word);
    std::snprintf(buffer, size, "%s", word);
}

// A corrupt position code never indexes PositionFilterBits. A filter of 0 passes nobody.
bool PassesPositionFilter(const RosterPlayer* player, int filter)
{
    return player && player->position >= 0 && player->position < NUM_POSITIONS &&
           (PositionFilterBits[player->position] & filter) != 0;
}

// The post-decrement counts down only on players that pass the filter, so row 2 returns the third
// passing player. A negative or too-large row gives nullptr.
const RosterPlayer* FilteredPlayer(const RosterPlayer* roster, int count, int filter, int row)
{
    for (int i = 0; roster && i < count; ++i)
        if (PassesPositionFilter(&roster[i], filter) && row-- == 0) return &roster[i];
    return nullptr;
}

int CountFilteredPlayers(const RosterPlayer* roster, int count, int filter)
{
    int n = 0;
    for (int i = 0; roster && i < count; ++i)
        if (PassesPositionFilter(&roster[i], filter)) ++n;
    return n;
}

// Enables depths 1 to the group's size and disables the rest. If the checked depth lies past the
// group, such as depth 4 in a 3-slot group, the group's last depth is checked instead.
void EnableDepthButtons(HWND dialog, int group)
{
    int slots = DepthGroupSize(group);
    if (slots < 0) return;
    int checked = CheckedDepth(dialog);
    for (int d = 1; d <= DEPTH_BUTTONS; ++d)
        EnableWindow(GetDlgItem(dialog, IDC_DEPTH_FIRST + d - 1), d <= slots);
    if (checked > slots)
        CheckRadioButton(dialog, IDC_DEPTH_FIRST, IDC_DEPTH_FIRST + DEPTH_BUTTONS - 1,
                         IDC_DEPTH_FIRST + slots - 1);
}

// The chart goes unused: the slot alone picks the buttons, and a slot in no group shows the none
// state.
void ShowDepthSlot(HWND dialog, const DepthChartChunk*, int slot)
{
    int group = DepthSlotPosition(slot);
    if (group < 0) {
        ShowNone(dialog);
        return;
    }
    CheckRadioButton(dialog, IDC_DEPTH_GROUP_FIRST, IDC_DEPTH_NONE, IDC_DEPTH_GROUP_FIRST + group);
    CheckRadioButton(dialog, IDC_DEPTH_FIRST, IDC_DEPTH_FIRST + DEPTH_BUTTONS - 1,
                     IDC_DEPTH_FIRST + slot - DepthGroupStarts[group]);
    EnableDepthButtons(dialog, group);
}

// Returns 1 after removing the player, or 0 when it changed nothing. The chart is unlocked before
// the modal message box.
int RemoveFromDepthChart(HWND, PlayCallSide* side, int slot)
{
    int group = DepthSlotPosition(slot);
    auto* chart = side ? Lock<DepthChartChunk>(side->hDepthChart) : nullptr;
    if (!chart || group < 0) {
        if (chart) GlobalUnlock(side->hDepthChart);
        return 0;
    }
    int16_t* d = chart->slot;
    int end = GroupEnd(group);
    // The slot is the group's first and no filled slot follows it, so removing it would leave the
    // group with no player.
    if (slot == DepthGroupStarts[group] && (slot + 1 >= end || EmptySlot(d[slot + 1]))) {
        GlobalUnlock(side->hDepthChart);
        char text[256], caption[64];
        LoadString(GetShellInstance(), kOnlyPlayerString, text, sizeof text);
        LoadString(GetShellInstance(), kProgramCaption, caption, sizeof caption);
        MessageBox(GetMainWindow(), text, caption, MB_OK | MB_ICONERROR);
        return 0;
    }
    // Closes the gap: group slots 10 to 12 holding A, B, C, with slot 10 removed, become B, C, 0.
    for (int s = slot; s + 1 < end; ++s) d[s] = d[s + 1];
    d[end - 1] = 0;
    GlobalUnlock(side->hDepthChart);
    return 1;
}

void InsertIntoDepthChart(HWND, PlayCallSide* side, int slot)
{
    int group = DepthSlotPosition(slot);
    RosterPlayer* player = LockSelectedPlayer(side);
    // The number is copied before the roster is unlocked, because the player points into the
    // locked block.
    int number = player ? player->number : 0;
    if (player) GlobalUnlock(side->hRoster);
    auto* chart = player && group >= 0 ? Lock<DepthChartChunk>(side->hDepthChart) : nullptr;
    if (!chart) return;
    int16_t* d = chart->slot;
    int end = GroupEnd(group);
    // Lineups read each group from its first slot on, so a gap would leave a
    // depth the plays ask for without a player.
    for (int s = DepthGroupStarts[group]; s < slot; ++s)
        if (EmptySlot(d[s])) {
            // With only slot 10 filled in a group starting at 10, a request for slot 12 moves to
            // 11.
            slot = s;
            break;
        }
    // Shifts the later entries down: A, B, C with X inserted at slot 11 become A, X, B, and C
    // falls off the group's end.
    for (int s = end - 1; s > slot; --s) d[s] = d[s - 1];
    d[slot] = static_cast<int16_t>(number);
    // Records where the player actually landed, which may differ from the requested slot after the
    // gap check.
    side->selectedSlot = slot;
    GlobalUnlock(side->hDepthChart);
}

// When a player moves within a group, it is removed first and the target then counts in the
// shortened chart. For example, A, B, C with A moved to depth 3 become B, C, 0 and then B, C, A.
// If the removal is refused, the player stays where it was.
void ApplyDepthChoice(HWND dialog, PlayCallSide* side)
{
    if (!side || side->selectedPlayer < 0) return;
    int target = -1;
    if (IsDlgButtonChecked(dialog, IDC_DEPTH_NONE) != BST_CHECKED) {
        int group = CheckedGroup(dialog);
        int depth = CheckedDepth(dialog);
        if (group < 0 || depth < 1 || depth > DepthGroupSize(group)) return;
        target = DepthGroupStarts[group] + depth - 1;
    }
    int from = side->selectedSlot;
    if (target == from) return;
    if (from < 0) {
        InsertIntoDepthChart(dialog, side, target);
        return;
    }
    if (!RemoveFromDepthChart(dialog, side, from)) return;
    side->selectedSlot = -1;
    if (target >= 0) InsertIntoDepthChart(dialog, side, target);
}

// On a non-null result the caller must GlobalUnlock side->hRoster. An index outside the roster
// returns null without locking.
RosterPlayer* LockSelectedPlayer(PlayCallSide* side)
{
    if (!side || side->selectedPlayer < 0 || side->selectedPlayer >= side->rosterCount) return nullptr;
    auto* roster = Lock<RosterPlayer>(side->hRoster);
    return roster ? roster + side->selectedPlayer : nullptr;
}

// Sends the grid its normal and selected text and background colours, then three style messages
// with zero arguments.
void SetRosterGridLook(HWND grid)
{
    SendMessage(grid, JM_SETTEXTCOLOR, 0x07D3E7, 0);
    SendMessage(grid, JM_SETBKCOLOR, 0x732737, 0);
    SendMessage(grid, JM_SETSELTEXTCOLOR, 0xFFFFFF, 0);
    SendMessage(grid, JM_SETSELBKCOLOR, 0xBB4300, 0);
    SendMessage(grid, JM_COLUMNLINES, 0, 0);
    SendMessage(grid, JM_ROWLINES, 0, 0);
    SendMessage(grid, JM_ROWSELECT, 0, 0);
}
