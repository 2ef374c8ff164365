// The season dialog: the games of one week in the season grid, the week and
// the season's length, building, saving and loading the schedule, and the
// screens it leads to.
#include "seasondlg.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "catalog.h"
#include "controlroom.h"
#include "gameopts.h"
#include "jurvel.h"
#include "mainwnd.h"
#include "optionsdlg.h"
#include "plat/crt.h"
#include "quorvex32.h"
#include "seasonenv.h"
#include "seasonviews.h"
#include "setupdlg.h"
#include "shell.h"
#include "skin.h"

namespace {

constexpr int kUserGameMode = 1;  // the control room's mode of a game the user plays
constexpr int kRowHeight = 37;    // a 36-pixel logo in each line
constexpr const char* kWeatherNames[] = {"SUN", "CLDY", "RAIN", "SNOW"};
constexpr const char* kControllerNames[] = {"JOYST", "KEYBD", "CMPTR", "JYPAD", "MOUSE", "REMOT"};
constexpr int kWeatherColumn = 4;
constexpr int kControllerColumn = 5;
constexpr int kTeamLineGap = 2;  // pixels between the season team list's names
// Posted, so the box that tells of the season's end comes after the screen
// is shown again rather than inside its showing.
constexpr UINT kSeasonEndMessage = WM_APP + 41;

// The one season dialog and what it keeps.
struct SeasonDialog {
    HWND window = nullptr;
    SeasonInfo* info = nullptr;
    const int16_t* weather = nullptr;
    LPARAM selection = 0;  // the grid's selection before the last click
    HWND weatherEdit = nullptr;
    HWND controllerEdit = nullptr;
    JURVELCELL editedCell{};
    GameSetup* played = nullptr;  // the set-up of the game in the control room
    int teamCount = 0;            // the season teams the dialog shows
    bool over = false;            // the season's end has been told
};
SeasonDialog gSeason;

HWND Grid(HWND dialog)
{
    return GetDlgItem(dialog, IDC_SEASON_GRID);
}

int SpinValue(HWND dialog, int id)
{
    return int(SendDlgItemMessage(dialog, id, CWM_GETVALUE, 0, 0));
}

const SeasonTeam* TeamOfKey(int key)
{
    SeasonTeam* teams = nullptr;
    GetSeasonTeams(&teams);
    const int i = FindSeasonTeam(key);
    return teams && i >= 0 ? &teams[i] : nullptr;
}

// Editing is for the week the season has reached, not a later one.
bool WeekEditable(const SeasonInfo* info)
{
    return info && info->games && info->currentWeek == GetCurrentSeasonWeek(info);
}

// A week the season has reached: its games are played or in progress, so
// their weather stands and the standings can be had.
bool WeekReached(const SeasonInfo* info)
{
    return info && info->currentWeek <= GetCurrentSeasonWeek(info);
}

void FreePlayedSetup()
{
    if (gSeason.played) GlobalFree(GlobalHandle(gSeason.played));
    gSeason.played = nullptr;
}

void FillTeamList(HWND dialog)
{
    SendDlgItemMessage(dialog, IDC_SEASON_TEAM_LIST, LB_RESETCONTENT, 0, 0);
    SeasonTeam* teams = nullptr;
    const int n = GetSeasonTeams(&teams);
    for (int i = 0; teams && i < n; ++i)
        SendDlgItemMessage(dialog, IDC_SEASON_TEAM_LIST, LB_ADDSTRING, 0, LPARAM(teams[i].name));
    gSeason.teamCount = n;
}

// The week spin runs over the season's weeks; the weeks spin shows them.
void ShowWeeks(HWND dialog, int weeks, int week)
{
    SendDlgItemMessage(dialog, IDC_SEASON_WEEK, CWM_SETRANGE, WPARAM(week + 1), MAKELONG(1, weeks));
    SendDlgItemMessage(dialog, IDC_SEASON_WEEKS, CWM_SETVALUE, WPARAM(weeks), 0);
}

void SetupSeasonGrid(HWND dialog)
{
    HWND grid = Grid(dialog);
    SendMessage(grid, JM_SETLINEHEIGHT, kRowHeight, 0);
    SendMessage(grid, JM_SETROWS, WPARAM(GetTeamListCount() / 2), MAKELONG(2, 1));
    // The points column is 48 pixels wide (not 40): its "   %d" fills 40,
    // and two-digit scores ran into the weather ("59SUN").
    static int dividers[] = {50, 150, 198, 250};
    SendMessage(grid, JM_SETCOLUMNS, WPARAM(std::size(dividers)), LPARAM(dividers));
    SetSeasonGridLook(grid);
    SendMessage(grid, JM_SETSEL, MAKELONG(0, 0), 0);
    gSeason.selection = SendMessage(grid, JM_GETSEL, 0, 0);
}

// The line under an open in-place box.
bool CellBeingEdited(int row, int column, int line)
{
    const bool open = (gSeason.weatherEdit && IsWindow(gSeason.weatherEdit)) ||
                      (gSeason.controllerEdit && IsWindow(gSeason.controllerEdit));
    const JURVELCELL& c = gSeason.editedCell;
    return open && c.row == row && c.column == column && c.line == line;
}

void EndSeasonGridEdit(HWND)
{
    for (HWND* edit : {&gSeason.weatherEdit, &gSeason.controllerEdit}) {
        if (*edit && IsWindow(*edit)) DestroyWindow(*edit);
        *edit = nullptr;
    }
}

void RefreshSeasonGrid(HWND dialog)
{
    EndSeasonGridEdit(dialog);
    HWND grid = Grid(dialog);
    const int games = GetGamesPerWeek(gSeason.info);
    SendMessage(grid, JM_SETROWS, WPARAM(games), MAKELONG(2, 1));
    // A grid that lost its games (a dropped schedule) lost its selection
    // too: when games come back the first is selected, as when the screen
    // opens, so the keys have a game to work on at once.
    if (games > 0 && LOWORD(SendMessage(grid, JM_GETSEL, 0, 0)) == 0xFFFF)
        SendMessage(grid, JM_SETSEL, MAKELONG(0, 0), 0);
    gSeason.selection = SendMessage(grid, JM_GETSEL, 0, 0);
    InvalidateRect(grid, nullptr, TRUE);
}

// Once every game is played nothing is left to play: PLAY GAME and SIM
// GAMES go grey, and the season's end is told once (again for a loaded
// season that has ended).
void ShowSeasonEnd(HWND dialog, bool tell)
{
    const bool over = IsSeasonOver(gSeason.info) != 0;
    for (int id : {IDC_SEASON_PLAY, IDC_SEASON_SIM}) EnableWindow(GetDlgItem(dialog, id), !over);
    if (!over) gSeason.over = false;
    if (over && (tell || !gSeason.over)) PostMessage(dialog, kSeasonEndMessage, WPARAM(tell), 0);
}

void TellSeasonEnd(HWND dialog)
{
    char text[256];
    const SeasonInfo* info = gSeason.info;
    if (!IsSeasonOver(info)) return;
    SeasonTeam* teams = nullptr;
    const int n = GetSeasonTeams(&teams);
    const int last = info->weeks - 1;
    const SeasonTeam* leader = nullptr;
    for (int i = 0; teams && i < n && !leader; ++i)
        if (GetTeamStatRank(teams[i].key, last) == 1) leader = &teams[i];
    if (leader) {
        char name[sizeof leader->name + 1] = {};
        std::memcpy(name, leader->name, sizeof leader->name);
        const SeasonRecord record = GetSeasonRecord(info, leader->key, last);
        wsprintf(text,
                 "The season is over: every game has been played.\n%s leads the standings with %d %s, %d %s "
                 "and %d %s.",
                 name, record.wins, record.wins == 1 ? "win" : "wins", record.losses,
                 record.losses == 1 ? "loss" : "losses", record.ties, record.ties == 1 ? "tie" : "ties");
    } else {
        lstrcpy(text, "The season is over: every game has been played.");
    }
    MessageBox(dialog, text, "Season Over", MB_OK | MB_ICONINFORMATION);
}

// The season is dropped: no games until the next Build.
void DropSchedule(HWND dialog)
{
    ResetSeasonData();
    RefreshSeasonGrid(dialog);
    ShowSeasonEnd(dialog, false);
}

int TotalScore(const int32_t (&words)[5])
{
    int total = 0;
    for (int32_t w : words) total += w;
    return total;
}

void SeasonGridCellText(HWND dialog)
{
    auto* request = reinterpret_cast<JURVELCELLREQ*>(SendMessage(Grid(dialog), JM_GETCELLREQ, 0, 0));
    if (!request) return;
    const SeasonGame* game = GetSeasonGridGame(dialog, request->row);
    if (!game || request->line > 1) return;
    if (CellBeingEdited(request->row, request->column, request->line)) return;
    const bool home = request->line == 1;
    switch (request->column) {
        case 1:
            request->hDib = GetSeasonTeamLogo(TeamOfKey(home ? game->home : game->visitor));
            break;
        case 2:
            if (const SeasonTeam* team = TeamOfKey(home ? game->home : game->visitor))
                lstrcpyn(request->text, team->name, sizeof request->text);
            break;
        case 3:
            // The final score once the game is played.
            if (game->state == SEASON_GAME_PLAYED)
                wsprintf(request->text, "   %d", TotalScore(home ? game->homeScore : game->visitorScore));
            break;
        case kWeatherColumn:
            if (!home && WeekReached(gSeason.info)) {
                const int type = game->weather.type;
                lstrcpy(request->text, kWeatherNames[type >= 0 && type < 4 ? type : WEATHER_SUN]);
            }
            break;
        case kControllerColumn: {
            const int controller = home ? game->homeController : game->visitorController;
            if (controller >= 0 && controller < int(std::size(kControllerNames)))
                lstrcpy(request->text, kControllerNames[controller]);
            break;
        }
    }
}

template <size_t N>
HWND OpenCellCombo(HWND grid, int id, const JURVELCELL& cell, const char* const (&names)[N], int selected)
{
    HWND combo = CreateWindowEx(0, "CC20ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL,
                                cell.left, cell.top, cell.right - cell.left, InPlaceListHeight(int(N)), grid,
                                reinterpret_cast<HMENU>(INT_PTR(id)), GetShellInstance(), nullptr);
    if (!combo) return nullptr;
    // The box keeps its own height: it sits in the middle of the line, whose
    // text is left out while the box is open (SeasonGridCellText).
    RECT box;
    GetWindowRect(combo, &box);
    const int spare = (cell.bottom - cell.top) - (box.bottom - box.top);
    if (spare > 0)
        SetWindowPos(combo, nullptr, cell.left, cell.top + spare / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const char* name : names) SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name));
    SendMessage(combo, CB_SETCURSEL, WPARAM(selected), 0);
    return combo;
}

void SeasonGridClick(HWND dialog)
{
    HWND grid = Grid(dialog);
    const LPARAM previous = gSeason.selection;
    gSeason.selection = SendMessage(grid, JM_GETSEL, 0, 0);
    auto* cell = reinterpret_cast<const JURVELCELL*>(SendMessage(grid, JM_GETCURCELL, 0, 0));
    if (!cell || cell->row < 0 || cell->row != LOWORD(previous) || !WeekEditable(gSeason.info)) return;
    SeasonGame* game = GetSeasonGridGame(dialog, cell->row);
    if (!game) return;
    EndSeasonGridEdit(dialog);
    gSeason.editedCell = *cell;
    if (cell->column == kWeatherColumn && cell->line == 0) {
        gSeason.weatherEdit = OpenCellCombo(grid, IDC_SEASON_WEATHER_EDIT, *cell, kWeatherNames,
                                            std::clamp(game->weather.type, 0, 3));
    } else if (cell->column == kControllerColumn) {
        const int controller = cell->line == 1 ? game->homeController : game->visitorController;
        gSeason.controllerEdit =
            OpenCellCombo(grid, IDC_SEASON_CONTROLLER_EDIT, *cell, kControllerNames, controller);
    }
    InvalidateRect(grid, nullptr, FALSE);  // the edited line's text gives way to the box
}

int ComboChoice(LPARAM combo)
{
    HWND window = reinterpret_cast<HWND>(combo);
    return IsWindow(window) ? int(SendMessage(window, CB_GETCURSEL, 0, 0)) : -1;
}

void SetSeasonGameWeather(HWND dialog, int type)
{
    SeasonGame* game = GetSeasonGridGame(dialog, gSeason.editedCell.row);
    if (!game || type < 0 || type > WEATHER_SNOW) return;
    game->weather.type = type;
    InvalidateRect(Grid(dialog), nullptr, FALSE);
}

void SetSeasonGameController(HWND dialog, int controller)
{
    SeasonGame* game = GetSeasonGridGame(dialog, gSeason.editedCell.row);
    if (!game || controller < 0 || controller >= int(std::size(kControllerNames))) return;
    (gSeason.editedCell.line == 1 ? game->homeController : game->visitorController) = controller;
    InvalidateRect(Grid(dialog), nullptr, FALSE);
}

void ToggleSeasonGridCell(HWND dialog)
{
    HWND grid = Grid(dialog);
    auto* cell = reinterpret_cast<const JURVELTOGGLE*>(SendMessage(grid, JM_GETTOGGLED, 0, 0));
    if (!cell) return;
    const WPARAM at = MAKELONG(cell->row, cell->column);
    SendMessage(grid, JM_SETCHECK, at, SendMessage(grid, JM_GETCHECK, at, 0) ? 0 : 1);
}

void BuildSchedule(HWND dialog)
{
    ResetSeasonData();
    SetSeasonWeeks(SpinValue(dialog, IDC_SEASON_WEEKS));
    if (ScheduleSeason(gSeason.info, gSeason.weather))
        gSeason.info->currentWeek =
            std::clamp(SpinValue(dialog, IDC_SEASON_WEEK) - 1, 0, gSeason.info->weeks - 1);
    else
        ResetSeasonData();
    RefreshSeasonGrid(dialog);
    SetSeasonTeamsChanged(0);
    ShowSeasonEnd(dialog, false);
}

void PlaySelectedGame(HWND dialog)
{
    SeasonTeam* teams = nullptr;
    GetSeasonTeams(&teams);
    const SeasonGame* game = GetSeasonGridGame(dialog, GetSeasonGridRow(dialog));
    if (!game) return;
    // A result stands: its game is not played a second time.
    if (game->state == SEASON_GAME_PLAYED) {
        MessageBox(dialog, "This game has been played; its score stands in the season.", "Season",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    GameSetup* setup = BuildSeasonGameSetup(game, teams);
    if (!setup) return;
    // The user's own game: a side that a person controls is the person's to
    // coach, as in an exhibition. The week's tiles keep computer coaches.
    for (auto [controller, kind] : {std::pair{setup->nVisitorController, &setup->nVisitorCoachKind},
                                    std::pair{setup->nHomeController, &setup->nHomeCoachKind}})
        *kind = controller == CONTROLLER_COMPUTER ? COACH_KIND_COMPUTER : COACH_KIND_HUMAN;
    FreePlayedSetup();
    gSeason.played = setup;
    EndSeasonGridEdit(dialog);
    if (!SetControlRoom(setup, nullptr, kUserGameMode)) FreePlayedSetup();
}

// The spin also reports the dialog's own settings of it (its range at
// creation): only a different week is shown anew.
void WeekChanged(HWND dialog)
{
    SeasonInfo* info = gSeason.info;
    if (!info->weeks) return;
    const int week = std::clamp(SpinValue(dialog, IDC_SEASON_WEEK) - 1, 0, info->weeks - 1);
    if (week == info->currentWeek) return;
    info->currentWeek = week;
    RefreshSeasonGrid(dialog);
}

// A new season length asks before it drops a built schedule; the dialog's
// own setting of the spin shows the schedule's length and asks nothing.
void WeeksChanged(HWND dialog)
{
    const int weeks = std::clamp(SpinValue(dialog, IDC_SEASON_WEEKS), 1, SEASON_WEEKS);
    SeasonInfo* info = gSeason.info;
    const bool drop = info->games && weeks != info->weeks;
    if (drop && MessageBox(dialog, "Changing Season Length will require you to build a new Season Schedule",
                           "Warning!", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        ShowWeeks(dialog, info->weeks, info->currentWeek);
        return;
    }
    SetSeasonWeeks(weeks);
    if (drop) DropSchedule(dialog);
    SendDlgItemMessage(dialog, IDC_SEASON_WEEK, CWM_SETRANGE, WPARAM(-1), MAKELONG(1, weeks));
}

// The grid and the week spin on one week of the season.
void ShowSeasonWeek(HWND dialog, int week)
{
    SeasonInfo* info = gSeason.info;
    info->currentWeek = week;
    SendDlgItemMessage(dialog, IDC_SEASON_WEEK, CWM_SETRANGE, WPARAM(week + 1), MAKELONG(1, info->weeks));
    RefreshSeasonGrid(dialog);
}

void LoadStoredSeason(HWND dialog)
{
    if (!LoadSeason()) return;
    SeasonInfo* info = gSeason.info;
    FillTeamList(dialog);
    ShowWeeks(dialog, info->weeks, info->currentWeek);
    CollectSpecificMatchups(nullptr);
    RefreshSeasonGrid(dialog);
    ShowSeasonEnd(dialog, true);
}

// Games played since the last Save or Load are the person's work: leaving
// the screen, or a Load over them, asks first, as the editors do. Yes saves
// and goes on (a save that fails keeps the screen, its box said why), No
// goes on, Cancel stays; a box nobody answered (the session ended at it)
// stays too. With nothing played since, nothing is asked.
bool MayDropResults(HWND dialog)
{
    if (!SeasonResultsUnsaved()) return true;
    EndSeasonGridEdit(dialog);
    const int answer = AskSaveChanges(dialog, "the season", MB_YESNOCANCEL);
    if (answer == IDYES) return SaveSeason() != 0;
    return answer == IDNO;
}

// The screen the season dialog opens takes the caption; without it the
// season's caption comes back.
void OpenScreen(int caption, bool opened)
{
    SetScreenCaption(opened ? caption : IDB_SEASON_CAPTION);
}

// The week's games, the schedules (with a schedule) and the standings (of a
// week the season has reached), each over the season.
void OpenSeasonView(HWND dialog, int id)
{
    SeasonInfo* info = gSeason.info;
    SeasonTeam* teams = nullptr;
    GetSeasonTeams(&teams);
    EndSeasonGridEdit(dialog);
    if (id == IDC_SEASON_SIM && IsSeasonOver(info)) {
        TellSeasonEnd(dialog);  // nothing is left to play
    } else if (id == IDC_SEASON_SIM) {
        // The grid goes to the week whose games are played, so their
        // results show there when the week's games close.
        ShowSeasonWeek(dialog, GetCurrentSeasonWeek(info));
        SetScreenCaption(IDB_WEEK_GAMES_CAPTION);
        OpenScreen(IDB_WEEK_GAMES_CAPTION, OpenWeekGamesDialog(dialog, info, teams) != nullptr);
    } else if (id == IDC_SEASON_SCHEDULES) {
        SetScreenCaption(IDB_SCHEDULES_CAPTION);
        OpenScreen(IDB_SCHEDULES_CAPTION, info->games && OpenScheduleDialog(dialog, teams, info));
    } else {
        SetScreenCaption(IDB_STANDINGS_CAPTION);
        OpenScreen(IDB_STANDINGS_CAPTION, WeekReached(info) && OpenStandingsDialog(dialog, info));
    }
}

void OpenSeasonTeams(HWND dialog)
{
    static int count;
    SeasonTeam* teams = nullptr;
    count = GetSeasonTeams(&teams);
    EndSeasonGridEdit(dialog);
    OpenScreen(IDB_SEASON_TEAMS_CAPTION, OpenSeasonTeamsDialog(dialog, teams, &count) != nullptr);
}

// Shown again after a screen it opened: a schedule of other teams goes.
void ShownAgain(HWND dialog)
{
    EndSeasonGridEdit(dialog);
    const int n = GetSeasonTeams(nullptr);
    if (n == gSeason.teamCount && n == gSeason.info->teams && !GetSeasonTeamsChanged()) {
        // The week's games or the user's game may have ended the season.
        ShowSeasonEnd(dialog, false);
        return;
    }
    FillTeamList(dialog);
    DropSchedule(dialog);
}

INT_PTR SeasonCommand(HWND dialog, int id, int code, LPARAM control)
{
    switch (id) {
        case IDC_SEASON_GRID:
            if (code == JN_CELLTEXT)
                SeasonGridCellText(dialog);
            else if (code == JN_CLICK)
                SeasonGridClick(dialog);
            else if (code == JN_TOGGLED)
                ToggleSeasonGridCell(dialog);
            else if (code == JN_SCROLLED || code == JN_KILLFOCUS)
                EndSeasonGridEdit(dialog);
            return TRUE;
        // The keys change the lists' choice with only CBN_EDITCHANGE (the
        // arrows on the closed list, the highlight of the dropped one): a
        // changed choice is the game's whichever way it was made.
        case IDC_SEASON_WEATHER_EDIT:
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)
                SetSeasonGameWeather(dialog, ComboChoice(control));
            return TRUE;
        case IDC_SEASON_CONTROLLER_EDIT:
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)
                SetSeasonGameController(dialog, ComboChoice(control));
            return TRUE;
        case IDC_SEASON_WEEK:
            if (code == CWN_CHANGE) WeekChanged(dialog);
            return TRUE;
        case IDC_SEASON_WEEKS:
            if (code == CWN_CHANGE) WeeksChanged(dialog);
            return TRUE;
        case IDC_SEASON_BUILD:
            BuildSchedule(dialog);
            return TRUE;
        case IDC_SEASON_PLAY:
            PlaySelectedGame(dialog);
            return TRUE;
        case IDC_SEASON_OPTIONS:
            EndSeasonGridEdit(dialog);
            SetScreenCaption(IDB_SEASON_OPTIONS_CAPTION);
            OpenOptionsDialog(GetMainWindow(), GAMEOPTS_SEASON);
            // No record, no dialog: the season keeps its caption.
            if (!GetOptionsDialog()) SetScreenCaption(IDB_SEASON_CAPTION);
            return TRUE;
        case IDC_SEASON_SIM:
        case IDC_SEASON_SCHEDULES:
        case IDC_SEASON_STANDINGS:
            OpenSeasonView(dialog, id);
            return TRUE;
        case IDC_SEASON_TEAMS:
            OpenSeasonTeams(dialog);
            return TRUE;
        case IDC_SEASON_SAVE:
            SaveSeason();
            return TRUE;
        case IDC_SEASON_LOAD:
            if (MayDropResults(dialog)) LoadStoredSeason(dialog);
            return TRUE;
        case IDC_SEASON_DELETE:
        case IDC_SEASON_PRINT:
            return TRUE;
        case IDCANCEL:
            if (MayDropResults(dialog)) DestroyWindow(dialog);
            return TRUE;
    }
    return FALSE;
}

bool InitSeasonDialog(HWND dialog, SeasonInfo* info)
{
    gSeason.window = dialog;
    SetSeasonNoticeOwner(dialog);
    // Two rows of pixels between the team names, whose letters otherwise
    // touch the line below.
    const LRESULT line = SendDlgItemMessage(dialog, IDC_SEASON_TEAM_LIST, LB_GETITEMHEIGHT, 0, 0);
    if (line > 0) SendDlgItemMessage(dialog, IDC_SEASON_TEAM_LIST, LB_SETITEMHEIGHT, 0, line + kTeamLineGap);
    ShowWeeks(dialog, GetSeasonWeeks(), 0);
    gSeason.info = info;
    plat_srand(static_cast<unsigned>(plat_time(nullptr)));
    gSeason.weather = LoadWeatherTable();
    if (!info || !gSeason.weather) return false;
    if (!ScheduleSeason(info, gSeason.weather)) ResetSeasonData();
    SetupSeasonGrid(dialog);
    FillTeamList(dialog);
    RefreshSeasonGrid(dialog);
    return true;
}

void SeasonDestroyed(HWND dialog)
{
    EndSeasonGridEdit(nullptr);
    FreePlayedSetup();
    ResetSeasonData();
    FreeSeasonLogos();
    FreeSeasonData();
    SetSeasonTeamsChanged(0);
    gSeason = SeasonDialog{};
    SetSeasonNoticeOwner(nullptr);
    if (GetScreenDialog() == dialog) SetScreenDialog(nullptr);
    if (HWND main = GetMainWindow()) PostMessage(main, WM_MAIN_SHOW_SCREEN, WPARAM(-1), SCREEN_POP);
}

}  // namespace

// Rows of the dialog face's 16 pixels, with room for the list's frame and
// margins, so the last row is not cut off.
int InPlaceListHeight(int items)
{
    return (std::clamp(items, 1, kInPlaceListRows) + 1) * 16 + 6;
}

void SetSeasonGridLook(HWND grid)
{
    SendMessage(grid, JM_SETTEXTCOLOR, 0xE2E2, 0);
    SendMessage(grid, JM_SETBKCOLOR, 0x808080, 0);
    SendMessage(grid, JM_SETLINECOLOR, 0xE2E2, 0);
    SendMessage(grid, JM_ROWLINES, 0, 0);
    SendMessage(grid, JM_COLUMNLINES, 0, 0);
}

int GetSeasonGridRow(HWND dialog)
{
    const LRESULT selection = SendMessage(Grid(dialog), JM_GETSEL, 0, 0);
    return LOWORD(selection) == 0xFFFF ? -1 : int(LOWORD(selection));
}

SeasonGame* GetSeasonGridGame(HWND, int row)
{
    const SeasonInfo* info = gSeason.info;
    const int perWeek = GetGamesPerWeek(info);
    if (!info || !info->games || row < 0 || row >= perWeek || info->currentWeek < 0 ||
        info->currentWeek >= info->weeks)
        return nullptr;
    return &info->games[size_t(info->currentWeek) * size_t(perWeek) + size_t(row)];
}

int RecordSeasonGameResult(const GameSetup* setup, int visitorPoints, int homePoints)
{
    SeasonInfo* info = gSeason.info;
    if (!setup || setup != gSeason.played || !info || !info->games) return 0;
    const int count = GetSeasonGameCount(info);
    SeasonGame* game = std::find_if(info->games, info->games + count, [setup](const SeasonGame& g) {
        return g.week == setup->nSeasonWeek && g.visitor == setup->nVisitorTeam && g.home == setup->nHomeTeam;
    });
    if (game == info->games + count) return 0;
    SetSeasonGameResult(game, visitorPoints, homePoints);
    if (gSeason.window) {
        InvalidateRect(Grid(gSeason.window), nullptr, FALSE);
        ShowSeasonEnd(gSeason.window, false);
    }
    return 1;
}

GameSetup* BuildSeasonGameSetup(const SeasonGame* game, const SeasonTeam* teams)
{
    if (!game || !teams) return nullptr;
    const int visitor = FindSeasonTeam(game->visitor), home = FindSeasonTeam(game->home);
    if (visitor < 0 || home < 0) return nullptr;
    GameSetup* setup = NewGameSetup();
    if (!setup) return nullptr;
    setup->nSize = GAMESETUP_SIZE;
    setup->nVersion = GAMESETUP_VERSION;
    struct Side {
        const SeasonTeam& team;
        int32_t* key;
        char *coach, *playbook, *teamFile;
        int32_t *coachKind, *controller;
        int32_t chosen;
    };
    const Side sides[] = {
        {teams[visitor], &setup->nVisitorTeam, setup->szVisitorCoachFile, setup->szVisitorPlaybook,
         setup->szVisitorTeamFile, &setup->nVisitorCoachKind, &setup->nVisitorController,
         game->visitorController},
        {teams[home], &setup->nHomeTeam, setup->szHomeCoachFile, setup->szHomePlaybook, setup->szHomeTeamFile,
         &setup->nHomeCoachKind, &setup->nHomeController, game->homeController}};
    for (const Side& s : sides) {
        *s.key = s.team.key;
        lstrcpyn(s.coach, s.team.coach, SEASON_FILE_CHARS);
        lstrcpyn(s.playbook, s.team.playbook, SEASON_FILE_CHARS);
        lstrcpyn(s.teamFile, s.team.teamDataFile, SEASON_FILE_CHARS);
        *s.coachKind = COACH_KIND_COMPUTER;
        *s.controller = s.chosen;
    }
    setup->nSeasonWeek = game->week;
    setup->nSeasonGameWord6 = game->setupWord;
    setup->nWeather = game->weather.type;
    setup->nWindSpeed = game->weather.windSpeed;
    setup->nWindDirection = game->weather.windDirection;
    std::memcpy(setup->nSeasonGameWords, &game->winner, sizeof setup->nSeasonGameWords);
    return setup;
}

HWND OpenSeasonScreen()
{
    ResetSeasonData();
    if (!GetSeasonTeams(nullptr) && !BuildSeasonTeams()) return nullptr;
    // Nothing to schedule: back to the screen before, saying why.
    if (GetTeamListCount() < 2) {
        SeasonMessage("YO! -- Not Enough Teams", "A season needs at least two teams %s.",
                      TeamListCountText(GetTeamListCount()).c_str());
        FreeSeasonData();
        return nullptr;
    }
    SetSeasonTeamsChanged(0);
    return CreateDialogParam(GetShellInstance(), MAKEINTRESOURCE(IDD_SEASON), GetMainWindow(), SeasonDlgProc,
                             LPARAM(GetSeasonInfo()));
}

INT_PTR CALLBACK SeasonDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG:
            // Without its records the screen goes back to the one before.
            if (!InitSeasonDialog(dialog, reinterpret_cast<SeasonInfo*>(lParam)))
                PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        case WM_COMMAND:
            return SeasonCommand(dialog, LOWORD(wParam), HIWORD(wParam), lParam);
        case WM_SCREEN_QUERY_CLOSE:
            // The window's close ends the program: the season's unsaved
            // games are asked about as for Cancel.
            SetWindowLongPtr(dialog, DWLP_MSGRESULT, MayDropResults(dialog) ? 0 : 1);
            return TRUE;
        case kSeasonEndMessage:
            // Told while the dialog is in view; hidden, it is told when it
            // comes back.
            if (IsWindowVisible(dialog) && IsSeasonOver(gSeason.info) && (wParam || !gSeason.over)) {
                gSeason.over = true;
                TellSeasonEnd(dialog);
            }
            return TRUE;
        case WM_SHOWWINDOW:
            if (wParam && gSeason.info) ShownAgain(dialog);
            return FALSE;
        case WM_QUERYNEWPALETTE:
        case WM_PALETTECHANGED:
            RealizeMasterPaletteIn(dialog);
            return TRUE;
        case WM_DESTROY:
            SeasonDestroyed(dialog);
            return TRUE;
    }
    return FALSE;
}
