// The Roster, depth-chart and attributes panes of a side during a game.
#include <cstdio>
#include <cstring>

#include "debugout.h"
#include "depthchart.h"
#include "jurvel.h"
#include "playcall.h"
#include "playpane.h"
#include "teamdata.h"

namespace {

// These are the x positions of the grid columns. A computer-played side gets all seven, and any
// other side uses only the first three.
constexpr int kColumnX[8] = {30, 140, 190, 230, 270, 310, 350, 390};

HWND Grid(HWND pane)
{
    return GetDlgItem(pane, IDC_ROSTER_GRID);
}

// Sets the row count and the number of columns for the side, selects row 0, applies the roster
// look and repaints. Both the roster pane and the depth pane build their grid here.
void SetUpGrid(HWND pane, const PlayCallSide* side, int rows)
{
    HWND grid = Grid(pane);
    SendMessage(grid, JM_SETROWS, rows, 0x10001);
    SendMessage(grid, JM_SETCOLUMNS, side->computerPlays ? 7 : 3, reinterpret_cast<LPARAM>(kColumnX));
    SendMessage(grid, JM_SETSEL, 0, 0);
    SetRosterGridLook(grid);
    SendMessage(grid, WM_PAINT, 0, 0);
}

// Locks the side's roster and depth chart handles for the life of the object, and unlocks only
// those it locked. Its pointers are valid only inside the scope, so callers keep that scope short.
struct Locked {
    PlayCallSide* side;
    const RosterPlayer* roster;
    const DepthChartChunk* chart;
    explicit Locked(PlayCallSide* s)
        : side(s),
          roster(s && s->hRoster ? static_cast<const RosterPlayer*>(GlobalLock(s->hRoster)) : nullptr),
          chart(s && s->hDepthChart ? static_cast<const DepthChartChunk*>(GlobalLock(s->hDepthChart))
                                    : nullptr)
    {
    }
    ~Locked()
    {
        if (roster) GlobalUnlock(side->hRoster);
        if (chart) GlobalUnlock(side->hDepthChart);
    }
    // Returns the selected player only when a roster is locked and selectedPlayer is within 0 to
    // rosterCount-1. A value of -1 gives null.
    const RosterPlayer* Selected() const
    {
        return roster && side->selectedPlayer >= 0 && side->selectedPlayer < side->rosterCount
                   ? roster + side->selectedPlayer
                   : nullptr;
    }
};

// The source pane is hidden even when the target is null.
void SwitchPane(HWND from, HWND to)
{
    ShowWindow(from, SW_HIDE);
    if (to) ShowWindow(to, SW_SHOW);
    FocusPlayCallPane(to);
}

// Maps the grid's selected row through the position filter to a player and records that player's
// roster index. The depth text goes into a local buffer so the lock is released before the target
// pane gets it through WM_SHOWPLAYER.
void ShowPlayerPane(HWND pane, PlayCallSide* side, int which)
{
    int row = LOWORD(SendMessage(Grid(pane), JM_GETSEL, 0, 0));
    char depth[16] = NO_NAME_TEXT;
    {
        Locked data(side);
        const RosterPlayer* player = FilteredPlayer(data.roster, side->rosterCount, side->rosterFilter, row);
        // Returning here runs the Locked destructor. The selection and the panes stay as they
        // were.
        if (!player) return;
        side->selectedPlayer = static_cast<int>(player - data.roster);
        DepthText(data.chart, player->number, depth, sizeof depth);
    }
    HWND to = side->hPanes[which];
    if (to) SendMessage(to, WM_SHOWPLAYER, 0, reinterpret_cast<LPARAM>(depth));
    SwitchPane(pane, to);
}

void RosterCommand(HWND pane, PlayCallSide* side, int id, int code)
{
    // The grid asks for each cell's text. The request's row is a filtered row, so it is mapped to
    // a player before the text is filled in.
    if (id == IDC_ROSTER_GRID && code == JN_CELLTEXT) {
        auto* request = reinterpret_cast<JURVELCELLREQ*>(SendMessage(Grid(pane), JM_GETCELLREQ, 0, 0));
        if (!request) return;
        Locked data(side);
        const RosterPlayer* player =
            FilteredPlayer(data.roster, side->rosterCount, side->rosterFilter, request->row);
        RosterCellText(player, data.chart, request->column, request->text, sizeof request->text);
        return;
    }
    // A double click on the grid and the Attributes button both open the attributes pane.
    // Substitute opens the depth chart pane.
    if ((id == IDC_ROSTER_GRID && code == JN_DBLCLK) || id == IDC_ATTRIBUTES) {
        ShowPlayerPane(pane, side, PANE_ATTRIBUTES);
    } else if (id == IDC_SUBSTITUTE) {
        ShowPlayerPane(pane, side, PANE_DEPTH_CHART);
    } else if (id >= IDC_POSITION_GROUP_FIRST && id < IDC_POSITION_GROUP_FIRST + POSITION_GROUP_BOXES) {
        // When the new filter is accepted, the row count is recomputed for it. Otherwise the user
        // is told and the unchecked box is checked again, so the filter never becomes empty.
        if (GetPositionFilter(pane, &side->rosterFilter)) {
            Locked data(side);
            SendMessage(Grid(pane), JM_SETROWS,
                        CountFilteredPlayers(data.roster, side->rosterCount, side->rosterFilter), 0x10001);
            InvalidateRect(Grid(pane), nullptr, TRUE);
        } else {
            MessagePrintf("Where'd they all go!?", "You have to show at least SOME players, for God's Sake!");
            CheckDlgButton(pane, id, BST_CHECKED);
        }
    }
}

// Writes the depth choice from the radio buttons and returns 1 when a group and a depth are both
// checked. The first checked group and the first checked depth win. For example, group 0 with
// depth button index 1 gives PositionAbbrevs[0] followed by 2. "None", or no complete choice,
// gives NO_NAME_TEXT and 0.
int CheckedDepthChoice(HWND pane, char* text, size_t size)
{
    if (IsDlgButtonChecked(pane, IDC_DEPTH_NONE) == BST_CHECKED) {
        std::snprintf(text, size, "%s", NO_NAME_TEXT);
        return 0;
    }
    for (int g = 0; g < NUM_POSITIONS; ++g)
        if (IsDlgButtonChecked(pane, IDC_DEPTH_GROUP_FIRST + g) == BST_CHECKED)
            for (int d = 0; d < DEPTH_BUTTONS; ++d)
                if (IsDlgButtonChecked(pane, IDC_DEPTH_FIRST + d) == BST_CHECKED) {
                    std::snprintf(text, size, "%s%d", PositionAbbrevs[g], d + 1);
                    return 1;
                }
    std::snprintf(text, size, "%s", NO_NAME_TEXT);
    return 0;
}

// The roster grid is invalidated so that any depth change shows when the pane comes back.
void BackToRoster(HWND pane, PlayCallSide* side)
{
    HWND roster = side->hPanes[PANE_ROSTER];
    SwitchPane(pane, roster);
    if (roster) InvalidateRect(Grid(roster), nullptr, TRUE);
}

// Handles the depth pane's single-row grid. While a player is selected, the depth column shows the
// pending button choice instead of the stored chart entry.
void DepthCommand(HWND pane, PlayCallSide* side, int id, int code)
{
    if (id == IDC_ROSTER_GRID && code == JN_CELLTEXT) {
        auto* request = reinterpret_cast<JURVELCELLREQ*>(SendMessage(Grid(pane), JM_GETCELLREQ, 0, 0));
        if (!request) return;
        Locked data(side);
        if (request->column == ROSTER_COLUMN_DEPTH && data.Selected())
            CheckedDepthChoice(pane, request->text, sizeof request->text);
        else
            RosterCellText(data.Selected(), data.chart, request->column, request->text, sizeof request->text);
        return;
    }
    // Group buttons sit in the ids from IDC_DEPTH_GROUP_FIRST up to IDC_DEPTH_NONE. Picking one
    // sets which depth buttons are enabled.
    if (id >= IDC_DEPTH_GROUP_FIRST && id < IDC_DEPTH_NONE) {
        EnableDepthButtons(pane, id - IDC_DEPTH_GROUP_FIRST);
    } else if (id == IDC_DEPTH_NONE) {
        ShowDepthSlot(pane, nullptr, -1);
    } else if (id == IDOK) {
        // The choice is applied before switching, so the roster repaint shows it.
        ApplyDepthChoice(pane, side);
        BackToRoster(pane, side);
        return;
    } else if (id == IDCANCEL) {
        BackToRoster(pane, side);
        return;
    } else if (id < IDC_DEPTH_FIRST || id >= IDC_DEPTH_FIRST + DEPTH_BUTTONS) {
        return;
    }
    InvalidateRect(Grid(pane), nullptr, TRUE);
}

// Finds the selected player's slot in the depth chart and stores it in selectedSlot, or -1 when no
// player is selected. The buttons then show that slot.
void ShowInDepthPane(HWND pane, PlayCallSide* side)
{
    {
        Locked data(side);
        const RosterPlayer* player = data.Selected();
        side->selectedSlot = player ? FindDepthChartSlot(data.chart, player->number, nullptr, nullptr) : -1;
        ShowDepthSlot(pane, data.chart, side->selectedSlot);
    }
    InvalidateRect(Grid(pane), nullptr, TRUE);
}

// Fills the attributes pane for the selected player, or does nothing when there is none. The name
// is cut to 31 characters. Height in inches splits into feet and inches, so 74 shows as 6'2".
void ShowAttributes(HWND pane, PlayCallSide* side, LPCSTR depth)
{
    Locked data(side);
    const RosterPlayer* p = data.Selected();
    if (!p) return;
    char text[80], year[32];
    std::snprintf(text, sizeof text, "Name: %.31s", p->name);
    SetDlgItemText(pane, 1012, text);
    SetDlgItemInt(pane, 1061, p->number, TRUE);
    GetPositionName(p->position, text);
    SetDlgItemText(pane, 1062, text);
    SetDlgItemText(pane, 1063, depth ? depth : NO_NAME_TEXT);
    GetYearName(p->year, year, sizeof year);
    std::snprintf(text, sizeof text, "Year: %s", year);
    SetDlgItemText(pane, 1064, text);
    std::snprintf(text, sizeof text, "%d'%d\"", p->height / 12, p->height % 12);
    SetDlgItemText(pane, 1065, text);
    SetDlgItemInt(pane, 1066, p->weight, TRUE);
    // The order here matches controls 1067 to 1076, one rating per control.
    const int16_t ratings[10] = {p->acceleration, p->endurance, p->speed,  p->throwing, p->catching,
                                 p->run,          p->block,     p->tackle, p->kick,     p->presence};
    for (int i = 0; i < 10; ++i) SetDlgItemInt(pane, 1067 + i, ratings[i], TRUE);
}

// Keeps the side given at creation; the other messages need it.
PlayCallSide* Keep(HWND pane, UINT message, LPARAM lParam)
{
    // Messages that arrive before WM_INITDIALOG find no side, and each pane procedure returns
    // FALSE for them.
    if (message == WM_INITDIALOG) SetWindowLongPtr(pane, GWLP_USERDATA, lParam);
    return SideOf(pane);
}

}  // namespace

INT_PTR CALLBACK RosterPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    PlayCallSide* side = Keep(pane, message, lParam);
    if (!side) return FALSE;
    if (message == WM_INITDIALOG) {
        // The filter is reset to all players and every group box is checked, so the boxes agree
        // with the filter. The grid starts with the whole roster.
        side->rosterFilter = POSITION_FILTER_ALL;
        for (int i = 0; i < POSITION_GROUP_BOXES; ++i)
            CheckDlgButton(pane, IDC_POSITION_GROUP_FIRST + i, BST_CHECKED);
        SetUpGrid(pane, side, side->rosterCount);
        // Return on the grid shows the player, as a double click does.
        SendMessage(pane, DM_SETDEFID, IDC_ATTRIBUTES, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    // Every WM_COMMAND is reported as handled, including ids that RosterCommand ignores.
    RosterCommand(pane, side, LOWORD(wParam), HIWORD(wParam));
    return TRUE;
}

INT_PTR CALLBACK DepthChartPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    PlayCallSide* side = Keep(pane, message, lParam);
    if (!side) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            // The depth pane's grid always has a single row, for the selected player.
            SetUpGrid(pane, side, 1);
            SendMessage(pane, DM_SETDEFID, IDOK, 0);
            return TRUE;
        case WM_SHOWPLAYER:
            ShowInDepthPane(pane, side);
            return TRUE;
        case WM_COMMAND:
            DepthCommand(pane, side, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK AttributesPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    PlayCallSide* side = Keep(pane, message, lParam);
    if (!side) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            SendMessage(pane, DM_SETDEFID, IDOK, 0);
            return TRUE;
        case WM_SHOWPLAYER:
            ShowAttributes(pane, side, reinterpret_cast<LPCSTR>(lParam));
            return TRUE;
        case WM_COMMAND:
            // OK returns to the roster. Any other command is swallowed.
            if (LOWORD(wParam) == IDOK) BackToRoster(pane, side);
            return TRUE;
        default:
            return FALSE;
    }
}
