// One team's schedule week by week (11008), where a game's home and away
// can be turned around, and the standings of the season's teams (11007).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "jurvel.h"
#include "mainwnd.h"
#include "seasonenv.h"
#include "seasonscreens.h"
#include "seasonviews.h"
#include "skin.h"
#include "views.h"

namespace {

// Grid colours (COLORREF): grey cells, gold text and rules.
constexpr COLORREF kGold = 0xE2E2;
// Two modeless views over the season data: one team's schedule as a grid of weeks, and the
// standings of every season team. Opening the schedule stores the team array and SeasonInfo in
// gSchedule. WM_INITDIALOG then fills the team combo, styles the grid, sizes the row cache to the
// season's weeks and fills it for the first team. The grid asks for each cell through JN_CELLTEXT,
// which is answered from the cached rows. A click turns home and away around in the stored game
// itself. The standings rank a copy of the season's teams at the current week, and each dialog's
// WM_DESTROY resets its state and hands the saved opener to ShowViewOpener.
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kWhite = 0xFFFFFF;
// Handed to the grid through JM_SETCOLUMNS as its SCHEDULE_COLUMNS - 1 dividers; SetupScheduleGrid
// copies them into a non-const array first.
constexpr int kDividers[SCHEDULE_COLUMNS - 1] = {25, 75, 270, 315};

// State of the one schedule view; dialog stays non-null while it is open, which makes
// OpenScheduleDialog return that window instead of opening another.
struct ScheduleState {
    HWND dialog = nullptr;
    HWND opener = nullptr;
    SeasonTeam* teams = nullptr;
    SeasonInfo* info = nullptr;
    // One entry per season week, sized in WM_INITDIALOG and filled by FillSchedule;
    // ScheduleCellText and ToggleScheduleHomeAway use the grid row as an index into it.
    std::vector<ScheduleInfo> rows;
    int team = -1;  // index among the season's teams whose rows are shown
    // Gives the column 2 bitmaps and is freed on WM_DESTROY.
    TeamLogoCache logos;
};

ScheduleState gSchedule;

// State of the one standings view, cleared as a whole on WM_DESTROY.
struct StandingsState {
    HWND dialog = nullptr;
    HWND opener = nullptr;
    SeasonInfo* info = nullptr;
};

StandingsState gStandings;

// "HOME", "AWAY" and "BYE", loaded once per run.
char gHome[16] = "HOME", gAway[16] = "AWAY", gBye[16] = "BYE";

// The static flag lets only the first call load. Each string replaces its default only when
// LoadString copied at least one character, and lstrcpyn keeps the 16-byte buffers terminated.
void LoadPlaceNames()
{
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    HINSTANCE instance = GetModuleHandle(nullptr);
    char text[16];
    if (LoadString(instance, 770, text, sizeof text) > 0) lstrcpyn(gHome, text, sizeof gHome);
    if (LoadString(instance, 771, text, sizeof text) > 0) lstrcpyn(gAway, text, sizeof gAway);
    if (LoadString(instance, 772, text, sizeof text) > 0) lstrcpyn(gBye, text, sizeof gBye);
}

// Resolves an opponent key to its team for the logo cache.
const SeasonTeam* TeamByKey(int key)
{
    return ViewTeamByKey(gSchedule.teams, key);
}

// The row goes in the low word and the column in the high word of lParam.
void SetCheck(HWND grid, int row, int column, int state)
{
    SendMessage(grid, JM_SETCHECK, MAKELONG(row, column), state);
}

// A bye row: opponent -1 keeps ScheduleCellText from asking for a logo and keeps the toggle from
// acting, and result 0 leaves the result and score columns blank. Weeks shown are 1-based, so row
// 4 reads week 5.
ScheduleInfo RestRow(int row)
{
    ScheduleInfo info{};
    info.week = row + 1;
    info.opponent = -1;
    lstrcpyn(info.name, gBye, sizeof info.name);
    info.place = 'B';
    return info;
}

// The season-list name of a key, or "" when the key names no team of the list.
void SeasonName(int key, char* out, int size)
{
    // Cleared first, so every early return leaves an empty name.
    out[0] = 0;
    const char* list = GetSeasonTeamNameList();
    if (!list || key < 0 || key >= GetTeamListCount()) return;
    // The list holds the names back to back, each ended by a NUL; key 2 skips the first two names.
    for (int k = 0; k < key; ++k) list += std::strlen(list) + 1;
    lstrcpyn(out, list, size);
}

INT_PTR CALLBACK ScheduleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Palette messages are handled before the switch and end processing there.
    if (ViewPaletteMessage(dialog, message, wParam)) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            gSchedule.dialog = dialog;
            LoadPlaceNames();
            FillScheduleTeams(dialog);
            SetupScheduleGrid(dialog);
            // One row per week, with a negative week count giving none. FillSchedule takes its
            // week count from this size, so the rows must be sized before it runs.
            gSchedule.rows.assign(size_t(std::max(gSchedule.info ? gSchedule.info->weeks : 0, 0)),
                                  ScheduleInfo{});
            // Team 0 matches the combo's initial selection set in FillScheduleTeams.
            FillSchedule(0, dialog);
            SetFocus(GetDlgItem(dialog, IDC_SCHEDULE_TEAM));
            return FALSE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == IDC_SCHEDULE_TEAM && code == CBN_SELCHANGE) {
                int chosen = int(SendDlgItemMessage(dialog, IDC_SCHEDULE_TEAM, CB_GETCURSEL, 0, 0));
                // CB_GETCURSEL gives -1 when nothing is selected, and then the rows are left as
                // they were; the grid is repainted in either case.
                if (chosen >= 0) FillSchedule(chosen, dialog);
                InvalidateRect(GetDlgItem(dialog, IDC_SCHEDULE_GRID), nullptr, TRUE);
                return TRUE;
            }
            if (id == IDC_SCHEDULE_GRID) {
                // A single click and a double click both turn the selected game around.
                if (code == JN_CLICK || code == JN_DBLCLK) ToggleScheduleHomeAway(dialog);
                if (code == JN_CELLTEXT) ScheduleCellText(dialog);
                return TRUE;
            }
            if (id == IDC_VIEW_CLOSE || id == IDCANCEL) {
                DestroyWindow(dialog);
                return TRUE;
            }
            break;
        }
        case WM_DESTROY: {
            // Saved before the reset below, which clears gSchedule.opener.
            HWND opener = gSchedule.opener;
            gSchedule.logos.Free();
            gSchedule.rows.clear();
            // shrink_to_fit gives the rows' memory back while the view is closed.
            gSchedule.rows.shrink_to_fit();
            gSchedule.dialog = gSchedule.opener = nullptr;
            gSchedule.team = -1;
            ShowViewOpener(opener);
            return TRUE;
        }
    }
    return FALSE;
}

// Standings: equal statistics keep their order.
INT_PTR CALLBACK StandingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (ViewPaletteMessage(dialog, message, wParam)) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            gStandings.dialog = dialog;
            DisplayTeam(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_VIEW_CLOSE || LOWORD(wParam) == IDCANCEL) {
                DestroyWindow(dialog);
                return TRUE;
            }
            break;
        case WM_DESTROY: {
            HWND opener = gStandings.opener;
            // Assigning a fresh state also drops info, so a later OpenStandingsDialog must pass it
            // again.
            gStandings = StandingsState{};
            ShowViewOpener(opener);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

HWND OpenScheduleDialog(HWND owner, SeasonTeam* teams, SeasonInfo* info)
{
    // A second call while the view is open returns the same window and keeps the teams and info it
    // already has.
    if (gSchedule.dialog) return gSchedule.dialog;
    gSchedule.teams = teams;
    gSchedule.info = info;
    // OpenView gets the address of opener; WM_DESTROY later passes that value on to
    // ShowViewOpener.
    return OpenView(owner, IDD_SCHEDULE, ScheduleDlgProc, SCHEDULE_CAPTION_BITMAP, &gSchedule.opener);
}

void FillScheduleTeams(HWND dialog)
{
    // Entries are added in season team order, so a combo index is also an index into
    // gSchedule.teams, which FillSchedule relies on.
    HWND combo = GetDlgItem(dialog, IDC_SCHEDULE_TEAM);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    const SeasonInfo* info = gSchedule.info;
    const int n = info && gSchedule.teams ? info->teams : 0;
    for (int k = 0; k < n; ++k) SendMessage(combo, CB_ADDSTRING, 0, LPARAM(gSchedule.teams[k].name));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
}

void SetupScheduleGrid(HWND dialog)
{
    HWND grid = GetDlgItem(dialog, IDC_SCHEDULE_GRID);
    int dividers[SCHEDULE_COLUMNS - 1];
    std::memcpy(dividers, kDividers, sizeof dividers);
    SendMessage(grid, JM_SETCOLUMNS, SCHEDULE_COLUMNS - 1, LPARAM(dividers));
    SendMessage(grid, JM_SETTEXTCOLOR, 0, 0);
    SendMessage(grid, JM_SETTEXTCOLOR, kGold, 0);
    SendMessage(grid, JM_SETLINEHEIGHT, SCHEDULE_ROW_HEIGHT, 0);
    // One grid row per week, the same count the row cache gets.
    SendMessage(grid, JM_SETROWS, WPARAM(gSchedule.info ? std::max(gSchedule.info->weeks, 0) : 0), 1);
    SendMessage(grid, JM_ROWLINES, 0, 0);
    SendMessage(grid, JM_SETBKCOLOR, kGrey, 0);
    SendMessage(grid, JM_SETLINECOLOR, kGold, 0);
    SendMessage(grid, JM_SETCHECKTEXTCOLOR, kWhite, 0);
    SendMessage(grid, JM_SETCHECKBKCOLOR, kGrey, 0);
    SendMessage(grid, JM_COLUMNLINES, 0, 0);
    SendMessage(grid, JM_SETSELBKCOLOR, kGrey, 0);
}

// Walks the games in stored order and keeps r as the next week without a row. A gap before one of
// the team's games becomes bye rows, and so do the weeks after its last game. For example, with 4
// weeks and games in weeks 0 and 2, the rows are game, bye, game, bye.
void FillSchedule(int team, HWND dialog)
{
    HWND grid = GetDlgItem(dialog, IDC_SCHEDULE_GRID);
    const SeasonInfo* info = gSchedule.info;
    std::vector<ScheduleInfo>& rows = gSchedule.rows;
    const int weeks = int(rows.size());
    // A bad index leaves the rows and gSchedule.team untouched.
    if (!info || !gSchedule.teams || team < 0 || team >= info->teams) return;
    gSchedule.team = team;
    const int key = gSchedule.teams[team].key;
    // A week's cells start unchecked, whatever the last team's rows left.
    for (int r = 0; r < weeks; ++r)
        for (int c = 1; c <= SCHEDULE_COLUMNS; ++c) SetCheck(grid, r, c, 0);

    int r = 0;
    // The count is weeks × (teams / 2), the size of the stored games array.
    const int count = info->games ? GetSeasonGameCount(info) : 0;
    // Stops early once every week has a row.
    for (int i = 0; i < count && r < weeks; ++i) {
        const SeasonGame& game = info->games[i];
        if (game.visitor != key && game.home != key) continue;
        // Rows are one a week: a game in a week that already has its row
        // (or in no week of the season) gets none.
        if (game.week < r || game.week >= weeks) continue;
        // Weeks skipped before this game become byes, and only their column 1 is checked.
        for (; r < game.week; ++r) {
            rows[size_t(r)] = RestRow(r);
            SetCheck(grid, r, 1, 1);
        }
        ScheduleInfo& row = rows[size_t(r)];
        // Resetting the row keeps an earlier team's result and score from carrying over into an
        // unplayed game.
        row = ScheduleInfo{};
        row.week = r + 1;
        const bool home = game.home == key;
        row.opponent = home ? game.visitor : game.home;
        SeasonName(row.opponent, row.name, sizeof row.name);
        row.place = home ? 'H' : 'A';
        // Column 1 is checked for away games and cleared for home games, the same rule
        // ToggleScheduleHomeAway applies.
        SetCheck(grid, r, 1, home ? 0 : 1);
        if (game.state == SEASON_GAME_PLAYED) {
            // A tie stores -1 as winner and loser, so neither matches the key and the row gets
            // 'T'.
            row.result = game.winner == key ? 'W' : game.loser == key ? 'L' : 'T';
            // The score words hold each side's points in their first word.
            const int own = home ? game.homeScore[0] : game.visitorScore[0];
            const int other = home ? game.visitorScore[0] : game.homeScore[0];
            // The score is shown from this team's side: if the home team won 21-14, the visitor's
            // row reads "14-21".
            std::snprintf(row.score, sizeof row.score, "%d-%d", own, other);
        }
        ++r;
    }
    for (; r < weeks; ++r) {
        rows[size_t(r)] = RestRow(r);
        // Trailing bye rows check every column, while byes between games check only column 1.
        for (int c = 1; c <= SCHEDULE_COLUMNS; ++c) SetCheck(grid, r, c, 1);
    }
}

void ScheduleCellText(HWND dialog)
{
    HWND grid = GetDlgItem(dialog, IDC_SCHEDULE_GRID);
    // The grid hands over the request to fill; a missing request or a row outside the cache is
    // ignored.
    auto* req = reinterpret_cast<JURVELCELLREQ*>(SendMessage(grid, JM_GETCELLREQ, 0, 0));
    if (!req || req->row < 0 || req->row >= int(gSchedule.rows.size())) return;
    const ScheduleInfo& row = gSchedule.rows[size_t(req->row)];
    const size_t size = sizeof req->text;
    switch (req->column) {
        case 1:
            // The leading spaces indent the week number inside its cell.
            std::snprintf(req->text, size, "  %d", row.week);
            break;
        case 2:
            // Byes have opponent -1 and so get no logo.
            if (row.opponent >= 0) req->hDib = gSchedule.logos.Get(TeamByKey(row.opponent));
            break;
        case 3:
            // Away games get an "at " prefix; home games and byes show the name alone.
            std::snprintf(req->text, size, "%s%s", row.place == 'A' ? "at " : "", row.name);
            break;
        case 4:
            // result stays 0 for unplayed games and byes, which leaves columns 4 and 5 blank.
            if (row.result) std::snprintf(req->text, size, "%c", row.result);
            break;
        case 5:
            if (row.result) std::snprintf(req->text, size, "%s", row.score);
            break;
    }
}

void ToggleScheduleHomeAway(HWND dialog)
{
    HWND grid = GetDlgItem(dialog, IDC_SCHEDULE_GRID);
    // The low word holds the selected row, and 0xFFFF means there is no selection.
    const LRESULT selection = SendMessage(grid, JM_GETSEL, 0, 0);
    const int r = LOWORD(selection);
    SeasonInfo* info = gSchedule.info;
    if (r == 0xFFFF || r >= int(gSchedule.rows.size()) || !info || !info->games || gSchedule.team < 0) return;
    ScheduleInfo& row = gSchedule.rows[size_t(r)];
    // A bye has no game to turn around.
    if (row.place == 'B' || row.opponent < 0) return;
    const int key = gSchedule.teams[gSchedule.team].key;
    SeasonGame* game = nullptr;
    // The row index is the week. The game is searched in the stored layout of teams / 2 games per
    // week, and nothing changes unless its opponent still matches the row's.
    if (FindWeekOpponent(key, info->games, &game, r, 0) != row.opponent || !game) return;
    // The controllers are swapped together with the teams, so each controller stays with its own
    // team.
    std::swap(game->visitor, game->home);
    std::swap(game->visitorController, game->homeController);
    const bool nowHome = game->home == key;
    row.place = nowHome ? 'H' : 'A';
    // The selected text turns gold for a home game and white for an away game.
    SendMessage(grid, JM_SETSELTEXTCOLOR, nowHome ? kGold : kWhite, 0);
    SetCheck(grid, r, 1, nowHome ? 0 : 1);
    // The whole selection value goes back to the grid to name the row to repaint.
    SendMessage(grid, JM_REDRAWROW, WPARAM(selection), 0);
}

// The count is written even when the rows are empty and the result is null.
const ScheduleInfo* GetScheduleRows(int* count)
{
    if (count) *count = int(gSchedule.rows.size());
    return gSchedule.rows.empty() ? nullptr : gSchedule.rows.data();
}

HWND OpenStandingsDialog(HWND owner, SeasonInfo* info)
{
    // Same single-view rule as the schedule.
    if (gStandings.dialog) return gStandings.dialog;
    gStandings.info = info;
    return OpenView(owner, IDD_STANDINGS, StandingsDlgProc, STANDINGS_CAPTION_BITMAP, &gStandings.opener);
}

// The week whose results and statistic rank the teams: the season's current
// week, within the weeks a team keeps.
static int StatWeek(int week)
{
    // Keeps the index into team.statistic in 0..SEASON_WEEKS - 1: a negative week gives 0, and any
    // week past the end gives the last one.
    return std::clamp(week, 0, SEASON_WEEKS - 1);
}

namespace {

// A team's standing through a week: wins less losses first, then the
// team's statistic of that week.
struct Standing {
    // Wins minus losses; ties count on neither side.
    int balance;
    int statistic;
    bool operator>(const Standing& other) const
    {
        // Example: 5-2 (3) beats 4-2 (2). With equal balances the higher statistic wins, and when
        // both are equal neither is greater.
        return balance != other.balance ? balance > other.balance : statistic > other.statistic;
    }
};

Standing StandingOf(const SeasonTeam& team, int week)
{
    // The record counts every played game up to and including week, read from the global season
    // info.
    const SeasonRecord record = GetSeasonRecord(GetSeasonInfo(), team.key, week);
    return Standing{record.wins - record.losses, team.statistic[week]};
}

}  // namespace

void DisplayTeam(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_STANDINGS_LIST);
    HWND victories = GetDlgItem(dialog, IDC_STANDINGS_VICTORIES);
    HWND losses = GetDlgItem(dialog, IDC_STANDINGS_LOSSES);
    for (HWND box : {list, victories, losses}) SendMessage(box, LB_RESETCONTENT, 0, 0);
    SeasonTeam* teams = nullptr;
    const int n = GetSeasonTeams(&teams);
    if (!teams || n <= 0) return;
    const int week = StatWeek(gStandings.info ? gStandings.info->currentWeek : 0);
    // The sort works on a copy, so the season's own team array keeps its order.
    std::vector<SeasonTeam> order(teams, teams + n);
    // The comparison puts the stronger standing first, and stable_sort keeps the array order for
    // teams that are fully equal.
    std::stable_sort(order.begin(), order.end(), [week](const SeasonTeam& a, const SeasonTeam& b) {
        return StandingOf(a, week) > StandingOf(b, week);
    });
    for (const SeasonTeam& team : order) {
        char line[96];
        // The extra zeroed byte keeps the copied name terminated even when team.name fills its
        // whole array.
        char name[sizeof team.name + 1] = {};
        std::memcpy(name, team.name, sizeof team.name);
        // The rank is 1 plus the number of teams strictly ahead, so tied teams share it: two teams
        // tied for first both show 1 and the next shows 3.
        std::snprintf(line, sizeof line, "%3d %s", GetTeamStatRank(team.key, week), name);
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(line));
        // Each team's wins and losses, in the standings' order.
        const SeasonRecord record = GetSeasonRecord(GetSeasonInfo(), team.key, week);
        std::snprintf(line, sizeof line, "%2d %s", record.wins, name);
        SendMessage(victories, LB_ADDSTRING, 0, LPARAM(line));
        std::snprintf(line, sizeof line, "%2d %s", record.losses, name);
        SendMessage(losses, LB_ADDSTRING, 0, LPARAM(line));
    }
    // Selects the top team.
    SendMessage(list, LB_SETCURSEL, 0, 0);
}

int GetTeamStatRank(int key, int week)
{
    SeasonTeam* teams = nullptr;
    const int n = GetSeasonTeams(&teams);
    const int index = FindSeasonTeam(key);
    // An unknown key or an empty team list gives rank 0.
    if (!teams || index < 0) return 0;
    week = StatWeek(week);
    const Standing own = StandingOf(teams[index], week);
    int rank = 1;
    for (int k = 0; k < n; ++k)
        if (StandingOf(teams[k], week) > own) ++rank;
    return rank;
}
