// The season teams dialog: which catalogue teams play the season, each
// team's playbook and coach, how often two teams may meet and the specific
// matchups the generator places first. It works on copies of the teams and
// of the matchups and stores them only on OK.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "catalog.h"
#include "jurvel.h"
#include "mainwnd.h"
#include "quorvex32.h"
#include "seasondlg.h"
#include "seasonenv.h"
#include "shell.h"
#include "skin.h"

namespace {

// Grid coordinates: the included-teams grid has a logo column and a name column whose three lines
// per row are name, playbook and coach. The matchup grid's columns are week, visitor, a fixed "
// AT" column (kVisitorColumn + 1) and home.
constexpr int kTeamLogoColumn = 1;
constexpr int kTeamNameColumn = 2;
constexpr int kPlaybookLine = 1;
constexpr int kCoachLine = 2;
constexpr int kWeekColumn = 1;
constexpr int kVisitorColumn = 2;
constexpr int kHomeColumn = 4;

// Set by edits and cleared when the dialog opens and on Cancel. OK leaves it as it is, so
// GetSeasonTeamsChanged tells the caller whether anything was touched before the dialog closed.
int gChanged = 0;

// A catalogue's display names, and the display name of each file asked
// for, read once while the dialog is open.
struct Catalogue {
    const char* file;
    // Built on the first call to Names and released by Free, which WM_DESTROY calls.
    char* names = nullptr;
    std::map<std::string, std::string> displays;

    const char* Names()
    {
        if (!names) BuildCatalogueList(file, &names);
        return names;
    }
    const char* Display(const char* fileName)
    {
        // The key is cut at SEASON_FILE_CHARS because a team's file field need not hold a
        // terminator within it.
        std::string key(fileName, strnlen(fileName, SEASON_FILE_CHARS));
        auto found = displays.find(key);
        if (found == displays.end()) {
            char display[TEAM_INFO_ENTRY] = {};
            // A file the catalogue cannot resolve is cached with an empty display, so it is looked
            // up only once and shows blank.
            if (GetCatalogueDisplayName(file, key.c_str(), display, sizeof display) != 0) display[0] = 0;
            found = displays.emplace(key, display).first;
        }
        return found->second.c_str();
    }
    void Free()
    {
        if (names) FreeNameList(names);
        names = nullptr;
        displays.clear();
    }
};

struct TeamsDialog {
    HWND window = nullptr;
    HWND owner = nullptr;
    int* seasonCount = nullptr;
    std::vector<SeasonTeam> teams;  // all W records, the first count included
    int count = 0;
    std::vector<SeasonMatchup> matchups;  // room for 2 x W and one more
    // Matchups below complete have both teams; when mark exceeds complete, the entry at index
    // complete is the one still waiting.
    int complete = 0;
    int mark = 0;  // complete + 1 while a matchup waits for its home team
    int maximum = 1;
    LPARAM selection = 0;  // grid 1807's selection before the last click
    HWND fileEdit = nullptr;
    HWND weekEdit = nullptr;
    // The cell under whichever in-place editor is open. EndSeasonTeamsEdit closes both editors
    // before either is created, so one field serves both.
    JURVELCELL editedCell{};
    Catalogue playbooks{PLAYBOOK_INFO_FILE, nullptr, {}};
    Catalogue coaches{COACH_INFO_FILE, nullptr, {}};
};
// One dialog at a time: OpenSeasonTeamsDialog refuses while this is set. WM_DESTROY deletes it and
// resets it to null, after which the dialog procedure ignores every message.
TeamsDialog* gTeams = nullptr;

// Keys outside the catalogue, such as the -1 home of a waiting matchup, give an empty name.
const char* ListName(int key)
{
    const char* names = GetSeasonTeamNameList();
    return names && key >= 0 && key < GetTeamListCount() ? GetListItem(names, key) : "";
}

HWND Item(int id)
{
    return GetDlgItem(gTeams->window, id);
}

// The grid reports no selection with 0xFFFF in the low word, which is returned as -1.
int GridRow(int id)
{
    const LRESULT selection = SendMessage(Item(id), JM_GETSEL, 0, 0);
    return LOWORD(selection) == 0xFFFF ? -1 : int(LOWORD(selection));
}

void SetChanged()
{
    gChanged = 1;
}

// Only the included range [0, count) is sorted; the available records behind it keep their order.
// The comparison is bounded by the field, and the sort is stable, so equal names keep their order.
void SortSeasonTeamsByName()
{
    auto& t = gTeams->teams;
    std::stable_sort(t.begin(), t.begin() + gTeams->count, [](const SeasonTeam& a, const SeasonTeam& b) {
        return std::strncmp(a.name, b.name, sizeof a.name) < 0;
    });
}

// Only complete matchups are sorted, so a waiting matchup at index complete stays last.
void SortMatchupsByWeek()
{
    auto& m = gTeams->matchups;
    std::stable_sort(m.begin(), m.begin() + gTeams->complete,
                     [](const SeasonMatchup& a, const SeasonMatchup& b) { return a.week < b.week; });
}

// After a list-box deletion the old index can be one past the end, e.g. removing the last of 4
// items leaves index 3, so the previous row is taken. The grid row is clamped into the included
// teams (row 0 when there are none), and the new selection is recorded for the next click to
// compare against.
void SelectTeamListRow(int id, int row)
{
    if (id == IDC_TEAMS_AVAILABLE) {
        HWND list = Item(id);
        if (SendMessage(list, LB_SETCURSEL, WPARAM(row), 0) == LB_ERR && row > 0)
            SendMessage(list, LB_SETCURSEL, WPARAM(row - 1), 0);
        return;
    }
    HWND grid = Item(IDC_TEAMS_INCLUDED);
    row = std::max(0, std::min(row, gTeams->count - 1));
    SendMessage(grid, JM_SETSEL, MAKELONG(row, 1), 0);
    gTeams->selection = SendMessage(grid, JM_GETSEL, 0, 0);
}

// Shifts the later entries, the waiting one included, down by one. Example: with complete 3, mark
// 4 and index 1, entries 2 and 3 move to 1 and 2, complete becomes 2 and mark 3, so the waiting
// matchup again sits at index complete.
void RemoveMatchup(int index, int* mark)
{
    auto& m = gTeams->matchups;
    if (index < 0 || index >= *mark) return;
    std::copy(m.begin() + index + 1, m.begin() + *mark, m.begin() + index);
    if (index < gTeams->complete) --gTeams->complete;
    --*mark;
}

void RefreshIncludedTeamGrid()
{
    HWND grid = Item(IDC_TEAMS_INCLUDED);
    // Three lines per team row: name, playbook and coach.
    SendMessage(grid, JM_SETROWS, WPARAM(gTeams->count), MAKELONG(3, 1));
    InvalidateRect(grid, nullptr, TRUE);
}

void RefreshMatchupGrid(int rows)
{
    HWND grid = Item(IDC_TEAMS_MATCHUPS);
    SendMessage(grid, JM_SETROWS, WPARAM(rows), MAKELONG(1, 1));
    InvalidateRect(grid, nullptr, TRUE);
}

// Closes whichever in-place editor is open, the file combo on the teams grid or the week spin on
// the matchup grid, and repaints that grid. It is called before an editor is created and before
// commands that change rows, so no editor outlives the row it edits.
void EndSeasonTeamsEdit()
{
    struct Editor {
        HWND* edit;
        int grid;
    };
    for (const Editor& e :
         {Editor{&gTeams->fileEdit, IDC_TEAMS_INCLUDED}, Editor{&gTeams->weekEdit, IDC_TEAMS_MATCHUPS}}) {
        if (!*e.edit) continue;
        if (IsWindow(*e.edit)) DestroyWindow(*e.edit);
        *e.edit = nullptr;
        InvalidateRect(Item(e.grid), nullptr, TRUE);
    }
}

// Answers the grid's request for one cell from the record at that row. Playbook and coach show the
// catalogue's display names, not the file names.
void TeamCellText()
{
    auto* request =
        reinterpret_cast<JURVELCELLREQ*>(SendMessage(Item(IDC_TEAMS_INCLUDED), JM_GETCELLREQ, 0, 0));
    if (!request || request->row < 0 || request->row >= gTeams->count) return;
    SeasonTeam& team = gTeams->teams[size_t(request->row)];
    if (request->column == kTeamLogoColumn && request->line == 0) {
        request->hDib = GetSeasonTeamLogo(&team);
    } else if (request->column == kTeamNameColumn) {
        const char* text = request->line == 0               ? team.name
                           : request->line == kPlaybookLine ? gTeams->playbooks.Display(team.playbook)
                                                            : gTeams->coaches.Display(team.coach);
        lstrcpyn(request->text, text, sizeof request->text);
    }
}

// Rows run to mark, so a waiting matchup is drawn with its visitor and a blank home. Weeks are
// stored from 0 and shown from 1.
void MatchupCellText()
{
    auto* request =
        reinterpret_cast<JURVELCELLREQ*>(SendMessage(Item(IDC_TEAMS_MATCHUPS), JM_GETCELLREQ, 0, 0));
    if (!request || request->row < 0 || request->row >= gTeams->mark) return;
    const SeasonMatchup& m = gTeams->matchups[size_t(request->row)];
    switch (request->column) {
        case kWeekColumn:
            wsprintf(request->text, "%d", m.week + 1);
            break;
        case kVisitorColumn:
            lstrcpyn(request->text, ListName(m.visitor), sizeof request->text);
            break;
        case kVisitorColumn + 1:
            lstrcpy(request->text, " AT");
            break;
        case kHomeColumn:
            if (request->row < gTeams->complete)
                lstrcpyn(request->text, ListName(m.home), sizeof request->text);
            break;
    }
}

// The playbook or coach of the included team in the row already selected.
void IncludedTeamClick()
{
    HWND grid = Item(IDC_TEAMS_INCLUDED);
    EndSeasonTeamsEdit();
    const LPARAM previous = gTeams->selection;
    gTeams->selection = SendMessage(grid, JM_GETSEL, 0, 0);
    auto* cell = reinterpret_cast<const JURVELCELL*>(SendMessage(grid, JM_GETCURCELL, 0, 0));
    // An editor opens only on a second click on the row that was already selected, and only on its
    // playbook or coach line; the first click just selects the row.
    if (!cell || cell->row < 0 || cell->row >= gTeams->count || cell->row != LOWORD(previous) ||
        cell->column != kTeamNameColumn || (cell->line != kPlaybookLine && cell->line != kCoachLine))
        return;
    Catalogue& catalogue = cell->line == kPlaybookLine ? gTeams->playbooks : gTeams->coaches;
    const SeasonTeam& team = gTeams->teams[size_t(cell->row)];
    const char* names = catalogue.Names();
    int count = 0;
    while (names && GetListItem(names, count)) ++count;
    HWND combo =
        CreateWindowEx(0, "CC20ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL,
                       cell->left, cell->top, cell->right - cell->left, InPlaceListHeight(count), grid,
                       reinterpret_cast<HMENU>(INT_PTR(IDC_TEAMS_FILE_EDIT)), GetShellInstance(), nullptr);
    if (!combo) return;
    for (int k = 0; k < count; ++k) SendMessage(combo, CB_ADDSTRING, 0, LPARAM(GetListItem(names, k)));
    const char* current = catalogue.Display(cell->line == kPlaybookLine ? team.playbook : team.coach);
    // A current file whose display is empty or not in the list leaves the combo open with nothing
    // selected.
    const LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(current));
    if (at >= 0) SendMessage(combo, CB_SETCURSEL, WPARAM(at), 0);
    gTeams->fileEdit = combo;
    gTeams->editedCell = *cell;
}

// The file of the chosen display name; a name that does not fit the
// team's field leaves the team as it was.
void FileChosen(LPARAM control)
{
    HWND combo = reinterpret_cast<HWND>(control);
    const JURVELCELL& cell = gTeams->editedCell;
    if (!IsWindow(combo) || cell.row < 0 || cell.row >= gTeams->count) return;
    const int sel = int(SendMessage(combo, CB_GETCURSEL, 0, 0));
    char display[TEAM_INFO_ENTRY] = {}, file[TEAM_INFO_ENTRY] = {};
    // No selection, or a display name that does not fit the buffer, leaves the team unchanged.
    if (sel < 0 || SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(sel), 0) >= LRESULT(sizeof display)) return;
    SendMessage(combo, CB_GETLBTEXT, WPARAM(sel), LPARAM(display));
    const bool playbook = cell.line == kPlaybookLine;
    // The display name is mapped back to its file. A file as long as SEASON_FILE_CHARS or longer
    // is refused rather than cut.
    if (GetCatalogueFileName(playbook ? PLAYBOOK_INFO_FILE : COACH_INFO_FILE, file, sizeof file, display) !=
            0 ||
        std::strlen(file) >= SEASON_FILE_CHARS)
        return;
    SeasonTeam& team = gTeams->teams[size_t(cell.row)];
    lstrcpyn(playbook ? team.playbook : team.coach, file, SEASON_FILE_CHARS);
    InvalidateRect(Item(IDC_TEAMS_INCLUDED), nullptr, FALSE);
}

void AddToMatchup()
{
    // A double-click on an included team either starts a matchup with it as visitor and home -1,
    // or completes the waiting one with it as home. Example: with complete 2 and mark 2, team 5
    // gives entry 2 visitor 5 and mark 3; team 7 then sets entry 2's home to 7 and complete to 3.
    // Double-clicking the visitor again does nothing.
    const int row = GridRow(IDC_TEAMS_INCLUDED);
    if (row < 0 || row >= gTeams->count) return;
    const int key = gTeams->teams[size_t(row)].key;
    auto& m = gTeams->matchups;
    if (gTeams->mark == gTeams->complete) {
        // No new matchup starts once complete reaches GetMaxSeasonMatchups.
        if (gTeams->complete >= GetMaxSeasonMatchups()) return;
        m[size_t(gTeams->complete)] = {key, -1, 0};
        ++gTeams->mark;
    } else if (m[size_t(gTeams->complete)].visitor != key) {
        m[size_t(gTeams->complete)].home = key;
        ++gTeams->complete;
    }
}

void RemoveFromMatchups()
{
    // A double-click on a matchup row. Any complete row but the last is dropped whole, and a
    // waiting last row is dropped. On a complete last row the clicked side goes: the home column
    // drops the home, and the visitor column moves the home into the visitor's place. Either way
    // the matchup waits again for a home team; other columns change nothing.
    const LRESULT selection = SendMessage(Item(IDC_TEAMS_MATCHUPS), JM_GETSEL, 0, 0);
    const int row = LOWORD(selection) == 0xFFFF ? -1 : int(LOWORD(selection)), column = HIWORD(selection);
    TeamsDialog& t = *gTeams;
    if (row < 0 || row >= t.mark) return;
    const bool last = row == t.mark - 1;
    if (!last && row < t.complete) {
        RemoveMatchup(row, &t.mark);
    } else if (last && t.mark > t.complete) {
        --t.mark;
    } else if (last) {
        // The last complete matchup goes back to waiting for a home team.
        SeasonMatchup& m = t.matchups[size_t(row)];
        if (column == kVisitorColumn) {
            m.visitor = m.home;
            --t.complete;
        } else if (column == kHomeColumn) {
            // The old home value stays in the entry, but it is neither drawn nor searched, since
            // both read home only below complete.
            --t.complete;
        }
    }
}

void MatchupClick()
{
    HWND grid = Item(IDC_TEAMS_MATCHUPS);
    EndSeasonTeamsEdit();
    auto* cell = reinterpret_cast<const JURVELCELL*>(SendMessage(grid, JM_GETCURCELL, 0, 0));
    // Only the week column of a complete matchup opens the week editor.
    if (!cell || cell->column != kWeekColumn || cell->row < 0 || cell->row >= gTeams->complete) return;
    HWND spin =
        CreateWindowEx(0, "CC20SpinEdit", "1:20:1", WS_CHILD | WS_VISIBLE, cell->left, cell->top,
                       cell->right - cell->left, cell->bottom - cell->top, grid,
                       reinterpret_cast<HMENU>(INT_PTR(IDC_TEAMS_WEEK_EDIT)), GetShellInstance(), nullptr);
    if (!spin) return;
    const int week = gTeams->matchups[size_t(cell->row)].week + 1;
    // The spin shows the matchup's week counted from 1 and is limited to the season's weeks.
    SendMessage(spin, CWM_SETRANGE, WPARAM(week), MAKELONG(1, GetSeasonWeeks()));
    gTeams->weekEdit = spin;
    gTeams->editedCell = *cell;
}

void WeekChosen(LPARAM control)
{
    HWND spin = reinterpret_cast<HWND>(control);
    const int row = gTeams->editedCell.row;
    if (!IsWindow(spin) || row < 0 || row >= gTeams->complete) return;
    const int week = int(SendMessage(spin, CWM_GETVALUE, 0, 0)) - 1;
    // Back to the week counted from 0, clamped into the season should the spin give a value
    // outside it.
    gTeams->matchups[size_t(row)].week = std::clamp(week, 0, GetSeasonWeeks() - 1);
}

void SwapMatchup()
{
    const int row = GridRow(IDC_TEAMS_MATCHUPS);
    // A waiting matchup has no home to swap.
    if (row < 0 || row >= gTeams->complete) return;
    SeasonMatchup& m = gTeams->matchups[size_t(row)];
    std::swap(m.visitor, m.home);
}

// The record of that key moves to the end of the included teams, with the
// files of "teams.inf".
void IncludeKey(int key)
{
    // Only records from count on are searched, so an already included key is left alone, and the
    // rotation keeps the other available records in order. Example: records A B C D E with count 2
    // and E's key give A B E C D, and count becomes 3.
    auto& t = gTeams->teams;
    auto found =
        std::find_if(t.begin() + gTeams->count, t.end(), [key](const SeasonTeam& s) { return s.key == key; });
    if (found == t.end()) return;
    std::rotate(t.begin() + gTeams->count, found, found + 1);
    SetSeasonTeamFiles(&t[size_t(gTeams->count)]);
    ++gTeams->count;
}

void AddSelectedTeam()
{
    HWND list = Item(IDC_TEAMS_AVAILABLE);
    const int sel = int(SendMessage(list, LB_GETCURSEL, 0, 0));
    if (sel < 0) return;
    char name[NAME_LIST_NAME_CHARS + 2] = {};
    // An item longer than the buffer sized for name-list names is refused.
    if (SendMessage(list, LB_GETTEXTLEN, WPARAM(sel), 0) >= LRESULT(sizeof name)) return;
    SendMessage(list, LB_GETTEXT, WPARAM(sel), LPARAM(name));
    // The team's key is its index in the season team name list, the same list FillAvailableTeams
    // draws its names from.
    const int key = IndexInNameList(GetSeasonTeamNameList(), name);
    if (key < 0) return;
    SendMessage(list, LB_DELETESTRING, WPARAM(sel), 0);
    IncludeKey(key);
    SortSeasonTeamsByName();
    SetChanged();
    RefreshIncludedTeamGrid();
    // The same index now selects the next item, or the previous one if the deleted item was last.
    SelectTeamListRow(IDC_TEAMS_AVAILABLE, sel);
}

void RemoveSelectedTeam()
{
    const int row = GridRow(IDC_TEAMS_INCLUDED);
    if (row < 0 || row >= gTeams->count) return;
    const int key = gTeams->teams[size_t(row)].key;
    // The search covers a waiting visitor too, so a team waiting in a matchup also brings the
    // warning.
    if (FindTeamMatchup(key, gTeams->mark) >= 0) {
        if (MessageBox(gTeams->window,
                       "Removing this team will delete one or more Matchups.\nDo you wish to proceed?",
                       "Warning!", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
        // Each removal shifts the entries, so the search starts again until the team is in none.
        for (int i; (i = FindTeamMatchup(key, gTeams->mark)) >= 0;) RemoveMatchup(i, &gTeams->mark);
    }
    auto& t = gTeams->teams;
    // The record moves to just past the included range, where it counts among the available teams
    // again; it is not deleted.
    std::rotate(t.begin() + row, t.begin() + row + 1, t.begin() + gTeams->count);
    --gTeams->count;
    SetChanged();
    FillAvailableTeams(gTeams->window);
    SelectTeamListRow(IDC_TEAMS_INCLUDED, row);
    RefreshIncludedTeamGrid();
    RefreshMatchupGrid(gTeams->mark);
}

void AddAllTeams()
{
    SendMessage(Item(IDC_TEAMS_AVAILABLE), LB_RESETCONTENT, 0, 0);
    // With count 0 every record lies in the searched range, so IncludeKey finds each catalogue key
    // once. Matchups are kept, since every team stays included.
    gTeams->count = 0;
    for (int key = 0; key < GetTeamListCount(); ++key) IncludeKey(key);
    SortSeasonTeamsByName();
    SetChanged();
    RefreshIncludedTeamGrid();
}

void RemoveAllTeams()
{
    // Asked only when a matchup, complete or waiting, would be lost.
    if (gTeams->mark > 0 &&
        MessageBox(gTeams->window, "This action will delete All Matchups.\nDo you wish to proceed?",
                   "Warning!", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    // The records stay in the vector behind the included range.
    gTeams->count = gTeams->complete = gTeams->mark = 0;
    SetChanged();
    FillAvailableTeams(gTeams->window);
    RefreshIncludedTeamGrid();
    RefreshMatchupGrid(0);
}

// The teams, the matchups and the maximum go to the season.
void StoreAndClose()
{
    TeamsDialog& t = *gTeams;
    // maximum is set before the checks because CheckMaxMeetings reads it. CheckWeekConflicts also
    // sorts the matchups by week, and that is the order stored below.
    t.maximum = std::clamp(int(SendMessage(Item(IDC_TEAMS_MAX_MEETINGS), CWM_GETVALUE, 0, 0)), 1, 10);
    if (!CheckMaxMeetings(t.window) || !CheckWeekConflicts(t.window)) return;
    if (t.count < 2) {
        SeasonMessage("Warning!", "A season needs at least two teams; %d %s included.", t.count,
                      t.count == 1 ? "is" : "are");
        return;
    }
    // All W records go to the season, with the included ones first. Only complete matchups are
    // stored; a waiting one is dropped.
    SetSeasonTeams(t.count, t.teams.data());
    if (t.seasonCount) *t.seasonCount = t.count;
    SeasonMatchup* list = nullptr;
    CollectSpecificMatchups(&list);
    if (list) std::copy(t.matchups.begin(), t.matchups.begin() + t.complete, list);
    SetSpecificMatchupCount(list ? t.complete : 0);
    SetMaxMeetings(t.maximum);
    // Destroying the window runs WM_DESTROY, which frees the dialog state.
    DestroyWindow(t.window);
}

void SetupGrid(int id, std::initializer_list<int> dividers, int lines, double lineHeight)
{
    HWND grid = Item(id);
    // Dividers are column positions. The line height is scaled from the grid's own, e.g. 1.4 times
    // it for the teams grid.
    std::vector<int> positions(dividers);
    SendMessage(grid, JM_SETCOLUMNS, WPARAM(positions.size()), LPARAM(positions.data()));
    SetSeasonGridLook(grid);
    SendMessage(grid, JM_SETROWS, 0, MAKELONG(lines, 1));
    SendMessage(grid, JM_SETLINEHEIGHT,
                WPARAM(lineHeight * double(SendMessage(grid, JM_GETLINEHEIGHT, 0, 0))), 0);
}

void InitTeamsDialog(HWND dialog)
{
    TeamsDialog& t = *gTeams;
    t.window = dialog;
    gChanged = 0;
    SortSeasonTeamsByName();
    FillAvailableTeams(dialog);
    SetupGrid(IDC_TEAMS_INCLUDED, {60}, 3, 1.4);
    // Cleared first; SelectTeamListRow below then selects row 0 and records that selection.
    SendMessage(Item(IDC_TEAMS_INCLUDED), JM_SETSEL, MAKELONG(0xFFFF, 0), 0);
    // Without a schedule the season's list is the one kept since the last
    // OK; with one it is read from the schedule's games.
    const int kept = GetSpecificMatchupCount();
    // The kept count is read before CollectSpecificMatchups and written back when there is no
    // schedule.
    SeasonMatchup* list = nullptr;
    int count = CollectSpecificMatchups(&list);
    if (!GetSeasonInfo()->games) {
        count = kept;
        SetSpecificMatchupCount(kept);
    }
    // Every slot starts with the same placeholder, and the copy is cut at GetMaxSeasonMatchups.
    // The dialog opens with no waiting matchup, since complete equals mark.
    t.matchups.assign(size_t(GetMaxSeasonMatchups() + 1), SeasonMatchup{0, 0, -1});
    if (list) std::copy(list, list + std::min(count, GetMaxSeasonMatchups()), t.matchups.begin());
    t.complete = t.mark = list ? std::min(count, GetMaxSeasonMatchups()) : 0;
    SetupGrid(IDC_TEAMS_MATCHUPS, {30, 130, 160}, 1, 1.35);
    SelectTeamListRow(IDC_TEAMS_AVAILABLE, 0);
    SelectTeamListRow(IDC_TEAMS_INCLUDED, 0);
    RefreshIncludedTeamGrid();
    RefreshMatchupGrid(t.complete);
    SendMessage(Item(IDC_TEAMS_MAX_MEETINGS), CWM_SETVALUE, WPARAM(GetMaxMeetings()), 0);
}

// Returns TRUE for every control it handles and FALSE otherwise. Commands that change rows first
// close any open editor.
INT_PTR TeamsCommand(HWND dialog, int id, int code, LPARAM control)
{
    switch (id) {
        case IDC_TEAMS_INCLUDED:
            if (code == JN_CELLTEXT) {
                TeamCellText();
            } else if (code == JN_CLICK) {
                IncludedTeamClick();
            } else if (code == JN_DBLCLK) {
                SetChanged();
                AddToMatchup();
                RefreshMatchupGrid(gTeams->mark);
            } else if (code >= JN_TOGGLED && code <= JN_KILLFOCUS) {
                EndSeasonTeamsEdit();
            }
            return TRUE;
        case IDC_TEAMS_MATCHUPS:
            if (code == JN_CELLTEXT) {
                MatchupCellText();
            } else if (code == JN_CLICK) {
                SetChanged();
                MatchupClick();
            } else if (code == JN_DBLCLK) {
                SetChanged();
                EndSeasonTeamsEdit();
                RemoveFromMatchups();
                RefreshMatchupGrid(gTeams->mark);
            } else if (code >= JN_TOGGLED && code <= JN_KILLFOCUS) {
                EndSeasonTeamsEdit();
            }
            return TRUE;
        case IDC_TEAMS_FILE_EDIT:
            if (code == CBN_SELCHANGE) FileChosen(control);
            return TRUE;
        case IDC_TEAMS_WEEK_EDIT:
            if (code == CWN_CHANGE) WeekChosen(control);
            return TRUE;
        case IDC_TEAMS_ADD:
            AddSelectedTeam();
            return TRUE;
        case IDC_TEAMS_REMOVE:
            EndSeasonTeamsEdit();
            RemoveSelectedTeam();
            return TRUE;
        case IDC_TEAMS_ADD_ALL:
            EndSeasonTeamsEdit();
            AddAllTeams();
            return TRUE;
        case IDC_TEAMS_REMOVE_ALL:
            EndSeasonTeamsEdit();
            RemoveAllTeams();
            return TRUE;
        case IDC_TEAMS_SWAP:
            SetChanged();
            EndSeasonTeamsEdit();
            SwapMatchup();
            RefreshMatchupGrid(gTeams->mark);
            return TRUE;
        case IDOK:
            EndSeasonTeamsEdit();
            StoreAndClose();
            return TRUE;
        case IDCANCEL:
            // Cancel clears the change flag; the season's teams and matchups were never touched,
            // only the dialog's copies.
            gChanged = 0;
            DestroyWindow(dialog);
            return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK SeasonTeamsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const CatalogueBoxOnce oneBoxACatalogue;
    if (!gTeams) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            InitTeamsDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            // Commands are taken only after WM_INITDIALOG has recorded this window.
            if (gTeams->window != dialog) return FALSE;
            return TeamsCommand(dialog, LOWORD(wParam), HIWORD(wParam), lParam);
        case WM_QUERYNEWPALETTE:
        case WM_PALETTECHANGED:
            RealizeMasterPaletteIn(dialog);
            return TRUE;
        case WM_DESTROY: {
            // The owner is read before gTeams is deleted. It was hidden when the dialog opened and
            // is shown again here.
            EndSeasonTeamsEdit();
            HWND owner = gTeams->owner;
            gTeams->playbooks.Free();
            gTeams->coaches.Free();
            delete gTeams;
            gTeams = nullptr;
            if (owner && IsWindow(owner)) ShowWindow(owner, SW_SHOW);
            SetScreenCaption(IDB_SEASON_CAPTION);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

int GetSeasonTeamsChanged()
{
    return gChanged;
}

void SetSeasonTeamsChanged(int changed)
{
    // Any nonzero value is stored as 1.
    gChanged = changed ? 1 : 0;
}

// Lists, in key order, every catalogue team not among the included records, by its name-list
// entry. Without an open dialog the list is only emptied.
void FillAvailableTeams(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_TEAMS_AVAILABLE);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    if (!gTeams) return;
    for (int key = 0; key < GetTeamListCount(); ++key) {
        const auto end = gTeams->teams.begin() + gTeams->count;
        if (std::none_of(gTeams->teams.begin(), end, [key](const SeasonTeam& s) { return s.key == key; }))
            SendMessage(list, LB_ADDSTRING, 0, LPARAM(ListName(key)));
    }
}

// Visitors are searched up to mark, so a waiting matchup's visitor is found. Homes are searched
// only below complete, since a waiting entry's home is -1 or left over. Returns the first index,
// or -1.
int FindTeamMatchup(int key, int mark)
{
    if (!gTeams) return -1;
    const auto& m = gTeams->matchups;
    for (int i = 0; i < std::min(mark, int(m.size())); ++i)
        if (m[size_t(i)].visitor == key) return i;
    for (int i = 0; i < gTeams->complete; ++i)
        if (m[size_t(i)].home == key) return i;
    return -1;
}

// Meetings are counted both ways in a W by W table, so A at B and B at A add to the same total.
// Example: with maximum 1, A at B and then B at A give 2, and the warning names both teams. Keys
// outside the catalogue are skipped.
int CheckMaxMeetings(HWND)
{
    if (!gTeams) return 1;
    const int w = GetTeamListCount();
    std::vector<int> met(size_t(w) * size_t(w), 0);
    for (int i = 0; i < gTeams->complete; ++i) {
        const SeasonMatchup& m = gTeams->matchups[size_t(i)];
        if (m.visitor < 0 || m.visitor >= w || m.home < 0 || m.home >= w) continue;
        met[size_t(m.home) * size_t(w) + size_t(m.visitor)]++;
        const int count = ++met[size_t(m.visitor) * size_t(w) + size_t(m.home)];
        if (count > gTeams->maximum) {
            SeasonMessage("Warning!", "%s %s %s %s", ListName(m.home), "and", ListName(m.visitor),
                          "are playing each other \nmore than the maximum number of times allowed.\nEither "
                          "increase the limit or modify the Matchup roster.");
            return 0;
        }
    }
    return 1;
}

// Sorting first makes the stored order follow the weeks and repaints the grid. A team that appears
// twice among one week's matchups fails, with the week shown from 1.
int CheckWeekConflicts(HWND)
{
    if (!gTeams || gTeams->complete == 0) return 1;
    SortMatchupsByWeek();
    InvalidateRect(Item(IDC_TEAMS_MATCHUPS), nullptr, TRUE);
    std::map<int, std::vector<int>> weeks;  // the teams of each week
    for (int i = 0; i < gTeams->complete; ++i) {
        const SeasonMatchup& m = gTeams->matchups[size_t(i)];
        std::vector<int>& playing = weeks[m.week];
        for (int key : {m.home, m.visitor}) {
            if (std::find(playing.begin(), playing.end(), key) != playing.end()) {
                SeasonMessage("Warning!", "%s %s %d", ListName(key), "cannot play more than once in week #",
                              m.week + 1);
                return 0;
            }
            playing.push_back(key);
        }
    }
    return 1;
}

HWND OpenSeasonTeamsDialog(HWND owner, SeasonTeam* teams, int* count)
{
    const int w = GetTeamListCount();
    // One dialog at a time, and the catalogue must have teams. teams must hold W records, all of
    // which are copied.
    if (gTeams || !teams || !count || w <= 0) return nullptr;
    gTeams = new TeamsDialog;
    gTeams->owner = owner;
    gTeams->seasonCount = count;
    gTeams->teams.assign(teams, teams + w);
    // The included count is clamped into 0..W.
    gTeams->count = std::clamp(*count, 0, w);
    gTeams->maximum = GetMaxMeetings();
    // WM_INITDIALOG is handled inside CreateDialogParam, so gTeams must be filled before this
    // call.
    HWND dialog = CreateDialogParam(GetShellInstance(), MAKEINTRESOURCE(IDD_SEASON_TEAMS), owner,
                                    SeasonTeamsDlgProc, 0);
    if (!dialog) {
        delete gTeams;
        gTeams = nullptr;
        return nullptr;
    }
    // The owner stays hidden until WM_DESTROY shows it again.
    if (owner) ShowWindow(owner, SW_HIDE);
    return dialog;
}
