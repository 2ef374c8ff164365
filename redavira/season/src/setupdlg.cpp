// The exhibition and practice set-up screens and the demo's random set-up.
#include "setupdlg.h"

#include <cstring>
#include <initializer_list>

#include "backdrop.h"
#include "catalog.h"
#include "controlroom.h"
#include "mainwnd.h"
#include "optionsdlg.h"
#include "plat/crt.h"
#include "quorvex32.h"
#include "seasonenv.h"
#include "seasonscreens.h"
#include "shell.h"
#include "teamexport.h"
#include "weather.h"

namespace {

constexpr int kExhibitionMode = 1;
constexpr int kPracticeMode = 3;
// InitSetupDialog adds these names to the weather combo in this order, and ReadGameSetupDialog
// stores the selected index in nWeather, so an entry's place here is the value the record gets.
constexpr const char* kWeatherNames[] = {"Sun", "Clouds", "Rain", "Snow"};
// Added to the wind direction combo in this order; the selected index becomes nWindDirection.
constexpr const char* kDirectionNames[] = {"North", "Northeast", "East", "Southeast",
                                           "South", "Southwest", "West", "Northwest"};

// The three name lists, held while a set-up dialog is open.
char* gTeams = nullptr;
// The count reported by BuildTeamInfoList. FreeSetupLists resets it to zero, and Go does nothing
// while it is below two.
int gTeamCount = 0;
char* gPlaybooks = nullptr;
char* gCoaches = nullptr;
// The open dialog's set-up record.
GameSetup* gSetup = nullptr;
// Built by MakeDemoGameSetup and handed out by GetDemoGameSetup. It is kept apart from gSetup and
// freed only when the next demo set-up is made.
GameSetup* gDemoSetup = nullptr;
// Kept across dialogs: the home side starts on the mouse, the visitor on
// the computer.
int gController[2] = {CONTROLLER_COMPUTER, CONTROLLER_MOUSE};  // visitor, home

// Null lists are skipped and every pointer is reset, so a second call is harmless. InitSetupDialog
// and WM_DESTROY both call it on the same lists.
void FreeSetupLists()
{
    for (char** list : {&gTeams, &gPlaybooks, &gCoaches}) {
        if (*list) FreeNameList(*list);
        *list = nullptr;
    }
    gTeamCount = 0;
}

// The record is turned back into its handle with GlobalHandle before GlobalFree. The caller's
// pointer is cleared through the reference, so a repeat call does nothing.
void FreeSetup(GameSetup*& setup)
{
    if (setup) GlobalFree(GlobalHandle(setup));
    setup = nullptr;
}

void FillList(HWND dialog, int id, const char* list)
{
    // Stops at the first null item, and a null list adds nothing at all.
    for (int k = 0; const char* name = list ? GetListItem(list, k) : nullptr; ++k)
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, LPARAM(name));
}

// False when the control is missing, nothing is selected, or the text does not fit with its
// terminator. For example, with size 32 a 32-character line is refused.
bool ComboText(HWND dialog, int id, char* out, int size)
{
    HWND combo = GetDlgItem(dialog, id);
    int sel = combo ? int(SendMessage(combo, CB_GETCURSEL, 0, 0)) : -1;
    if (sel < 0 || SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(sel), 0) >= size) return false;
    return SendMessage(combo, CB_GETLBTEXT, WPARAM(sel), LPARAM(out)) > 0;
}

// Two different teams of n (at least two), home first: the visitor is drawn
// from the others, so the draw always ends.
void DrawTwoTeams(int n, int* home, int* visitor)
{
    *home = plat_rand() % n;
    *visitor = plat_rand() % (n - 1);
    // Worked example: n = 5 and home = 2. The visitor draw gives 0 to 3, and 2 or 3 is moved up to
    // 3 or 4. That leaves 0, 1, 3 and 4 equally likely and never 2.
    if (*visitor >= *home) ++*visitor;
}

// Callers pass 0 when no list was built, so a missing list also gets the box. True means the
// caller must stop.
bool RefuseFewTeams(int count)
{
    if (count >= 2) return false;
    SeasonMessage("Exhibition Game", "A game needs at least two teams %s.", TeamListCountText(count).c_str());
    return true;
}

// The catalogue file of the display name chosen in a combo box.
void ChosenFile(HWND dialog, int id, const char* catalogue, char* out, int size)
{
    // With no readable selection, out is left untouched. ReadGameSetupDialog has zeroed it, so it
    // stays empty.
    char display[TEAM_INFO_ENTRY];
    if (ComboText(dialog, id, display, sizeof display)) GetCatalogueFileName(catalogue, out, size, display);
}

// The control ids of one side's team, playbook and coach combos. SelectTeamDefaults picks a box
// among them through member pointers.
struct SideBoxes {
    int team, playbook, coach;
};
constexpr SideBoxes kHomeBoxes{IDC_SETUP_HOME_TEAM, IDC_SETUP_HOME_PLAYBOOK, IDC_SETUP_HOME_COACH};
constexpr SideBoxes kVisitorBoxes{IDC_SETUP_VISITOR_TEAM, IDC_SETUP_VISITOR_PLAYBOOK,
                                  IDC_SETUP_VISITOR_COACH};

// Points into one side's fields of a GameSetup, so one reader and writer serves both home and
// visitor. It is only valid while that record lives.
struct Side {
    int32_t* team;
    char* teamFile;
    char* playbook;
    char* coach;
    int32_t* coachKind;
    int32_t* controller;
};

Side SideOf(GameSetup* s, bool home)
{
    if (home)
        return {&s->nHomeTeam,      s->szHomeTeamFile,  s->szHomePlaybook,
                s->szHomeCoachFile, &s->nHomeCoachKind, &s->nHomeController};
    return {&s->nVisitorTeam,      s->szVisitorTeamFile,  s->szVisitorPlaybook,
            s->szVisitorCoachFile, &s->nVisitorCoachKind, &s->nVisitorController};
}

// The team index is the raw combo selection and is -1 with none. The team file is found by the
// listed setup name, and if the lookup fails the zeroed field stays empty. The coach kind follows
// the controller: computer gets the computer coach, anything else a human one.
void ReadSide(HWND dialog, const SideBoxes& boxes, const Side& side, int controller)
{
    char name[TEAM_INFO_ENTRY];
    *side.team = int32_t(SendDlgItemMessage(dialog, boxes.team, CB_GETCURSEL, 0, 0));
    if (ComboText(dialog, boxes.team, name, sizeof name))
        LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, name, TEAM_FIELD_DATA_FILE, side.teamFile, MAX_PATH);
    ChosenFile(dialog, boxes.playbook, PLAYBOOK_INFO_FILE, side.playbook, MAX_PATH);
    ChosenFile(dialog, boxes.coach, COACH_INFO_FILE, side.coach, MAX_PATH);
    *side.controller = controller;
    *side.coachKind = controller == CONTROLLER_COMPUTER ? COACH_KIND_COMPUTER : COACH_KIND_HUMAN;
}

// A chosen team whose list line names no team data file (cut short) cannot
// play: one box names the side and the team, before the control room is
// entered (whose box could only say "the home team").
bool RefuseTeamWithoutFile(HWND dialog, GameSetup* setup)
{
    // A side is skipped when its file was found or its combo yields no name. The first failing
    // side shows the only box and returns true.
    for (bool home : {true, false}) {
        char name[TEAM_INFO_ENTRY] = "";
        if (SideOf(setup, home).teamFile[0] ||
            !ComboText(dialog, home ? kHomeBoxes.team : kVisitorBoxes.team, name, sizeof name))
            continue;
        SeasonMessage("Game Setup", "The game cannot start: %s (%s) cannot be read: %s.",
                      home ? "the home team" : "the visitors", name, NoTeamDataFileReason(name).c_str());
        return true;
    }
    return false;
}

// The weather is drawn for the home team's data file. With an empty file name, PickGameWeather is
// passed null instead of a path.
void NewWeather(HWND dialog, GameSetup* setup)
{
    char path[MAX_PATH];
    BuildMemberPath(setup->szHomeTeamFile, path, sizeof path);
    WeatherRecord weather{};
    PickGameWeather(dialog, &weather, setup->szHomeTeamFile[0] ? path : nullptr);
    setup->nWeather = weather.type;
    setup->nWindSpeed = weather.windSpeed;
    setup->nWindDirection = weather.windDirection;
}

// SetScreenDialog(nullptr) drops the screen's reference to the destroyed window, then the main
// window is told through WM_USER + 103 with -1.
void CloseSetup(HWND dialog)
{
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(dialog);
    SetScreenDialog(nullptr);
    if (HWND main = GetMainWindow()) PostMessage(main, WM_USER + 103, WPARAM(-1), 0);
}

void Compare(HWND dialog)
{
    char names[2][TEAM_INFO_ENTRY] = {};
    ComboText(dialog, IDC_SETUP_HOME_TEAM, names[0], sizeof names[0]);
    ComboText(dialog, IDC_SETUP_VISITOR_TEAM, names[1], sizeof names[1]);
    TeamMatchup(dialog, names[0], names[1]);
}

// What the two set-up dialogs share; mode is the control room's.
INT_PTR SetupDialog(HWND dialog, UINT message, WPARAM wParam, int mode)
{
    // Palette messages are answered before anything else reaches the switch.
    if (AnswerPaletteMessage(dialog, message, wParam)) return TRUE;
    // Filling the lists and choosing a team's playbook and coach reads each
    // catalogue more than once: one box for one that does not open.
    const CatalogueBoxOnce oneBoxACatalogue;
    switch (message) {
        case WM_INITDIALOG:
            TakeBackdropColours();
            // Any record left from an earlier opening is freed before a new one is made.
            FreeSetup(gSetup);
            gSetup = NewGameSetup();
            if (!gSetup || !InitSetupDialog(dialog, gSetup)) {
                // Nothing to choose from: back to the screen before.
                PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                return TRUE;
            }
            // Reading first and drawing the weather second matters, because the read clears the
            // record and would wipe a weather drawn before it.
            ReadGameSetupDialog(dialog, gSetup);
            NewWeather(dialog, gSetup);
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam), code = HIWORD(wParam);
            // Each side owns CONTROLLER_COUNT consecutive ids, home's block first. For example,
            // IDC_SETUP_VISITOR_CONTROLLER + 1 gives home false and sets gController[0] to 1. The
            // record only picks the change up at its next read.
            if (id >= IDC_SETUP_HOME_CONTROLLER && id < IDC_SETUP_VISITOR_CONTROLLER + CONTROLLER_COUNT) {
                bool home = id < IDC_SETUP_HOME_CONTROLLER + CONTROLLER_COUNT;
                gController[home] = id - (home ? IDC_SETUP_HOME_CONTROLLER : IDC_SETUP_VISITOR_CONTROLLER);
                return TRUE;
            }
            switch (id) {
                // The weather depends on the home team's file, so only a new home team redraws it.
                // A new visitor just gets its defaults.
                case IDC_SETUP_HOME_TEAM:
                    if (code != CBN_SELCHANGE) return TRUE;
                    SelectTeamDefaults(dialog, id);
                    if (gSetup) {
                        ReadGameSetupDialog(dialog, gSetup);
                        NewWeather(dialog, gSetup);
                    }
                    return TRUE;
                case IDC_SETUP_VISITOR_TEAM:
                    if (code == CBN_SELCHANGE) SelectTeamDefaults(dialog, id);
                    return TRUE;
                case IDC_SETUP_GO:
                    // Go reads the boxes again, so the game gets the weather, wind and controllers
                    // shown now, not those drawn at the last team change.
                    if (!gSetup || gTeamCount < 2) return TRUE;
                    ReadGameSetupDialog(dialog, gSetup);
                    if (!RefuseTeamWithoutFile(dialog, gSetup)) SetControlRoom(gSetup, nullptr, mode);
                    return TRUE;
                case IDCANCEL:
                    CloseSetup(dialog);
                    return TRUE;
                case IDC_SETUP_COMPARE:
                    Compare(dialog);
                    return TRUE;
                case IDC_SETUP_OPTIONS:
                    SetScreenCaption(IDB_CAPTION_GAME_OPTIONS);
                    OpenOptionsDialog(GetMainWindow(), GAMEOPTS_GAME);
                    // No record, no dialog: the set-up keeps its caption.
                    if (!GetOptionsDialog()) SetScreenCaption(IDB_CAPTION_EXHIBITION);
                    return TRUE;
                case IDC_SETUP_LOAD:
                case IDC_SETUP_DELETE:
                case IDC_SETUP_PRINT:
                    return TRUE;
            }
            break;
        }
        case WM_ERASEBKGND:
            return EraseWithBackdrop(dialog, reinterpret_cast<HDC>(wParam));
        // Destruction frees the lists and the record, so the next dialog starts from nothing.
        case WM_DESTROY:
            FreeSetupLists();
            FreeSetup(gSetup);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

// Any non-zero home maps to slot 1, the home side's; zero maps to the visitor's slot 0.
int GetSetupController(int home)
{
    return gController[home ? 1 : 0];
}

int InitSetupDialog(HWND dialog, GameSetup* setup)
{
    // Lists from an earlier opening are freed before the new ones replace them.
    FreeSetupLists();
    gTeams = BuildTeamInfoList(TEAM_FIELD_SETUP_NAME, &gTeamCount);
    if (RefuseFewTeams(gTeams ? gTeamCount : 0)) return 0;
    BuildCatalogueList(PLAYBOOK_INFO_FILE, &gPlaybooks);
    BuildCatalogueList(COACH_INFO_FILE, &gCoaches);
    // Only the exhibition dialog has visitor boxes; their absence marks the practice one.
    const bool visitor = GetDlgItem(dialog, IDC_SETUP_VISITOR_TEAM) != nullptr;
    for (int id : {IDC_SETUP_HOME_TEAM, IDC_SETUP_VISITOR_TEAM}) FillList(dialog, id, gTeams);
    for (int id : {IDC_SETUP_HOME_PLAYBOOK, IDC_SETUP_VISITOR_PLAYBOOK}) FillList(dialog, id, gPlaybooks);
    for (int id : {IDC_SETUP_HOME_COACH, IDC_SETUP_VISITOR_COACH}) FillList(dialog, id, gCoaches);
    // Seeded from the clock, so each opening draws a different pair.
    plat_srand(static_cast<unsigned>(plat_time(nullptr)));
    int home = 0, away = 0;
    DrawTwoTeams(gTeamCount, &home, &away);
    SendDlgItemMessage(dialog, IDC_SETUP_HOME_TEAM, CB_SETCURSEL, WPARAM(home), 0);
    // Setting the selection with CB_SETCURSEL sends no CBN_SELCHANGE, so the defaults are applied
    // here by hand.
    SelectTeamDefaults(dialog, IDC_SETUP_HOME_TEAM);
    if (visitor) {
        SendDlgItemMessage(dialog, IDC_SETUP_VISITOR_TEAM, CB_SETCURSEL, WPARAM(away), 0);
        SelectTeamDefaults(dialog, IDC_SETUP_VISITOR_TEAM);
    }
    // The buttons show the controllers the game will get: those last chosen.
    CheckDlgButton(dialog, IDC_SETUP_HOME_CONTROLLER + gController[1], BST_CHECKED);
    if (visitor) CheckDlgButton(dialog, IDC_SETUP_VISITOR_CONTROLLER + gController[0], BST_CHECKED);
    // The wind speed spinner runs from 0 to WIND_SPEED_MAX.
    SendDlgItemMessage(dialog, IDC_WIND_SPEED, CWM_SETRANGE, WPARAM(-1), MAKELONG(0, WIND_SPEED_MAX));
    for (const char* name : kDirectionNames)
        SendDlgItemMessage(dialog, IDC_WIND_DIRECTION, CB_ADDSTRING, 0, LPARAM(name));
    for (const char* name : kWeatherNames)
        SendDlgItemMessage(dialog, IDC_WEATHER_TYPE, CB_ADDSTRING, 0, LPARAM(name));
    // These show the values in the record passed in. The WM_INITDIALOG path then reads the boxes
    // back and draws new weather.
    SendDlgItemMessage(dialog, IDC_WIND_SPEED, CWM_SETVALUE, WPARAM(setup->nWindSpeed), 0);
    SendDlgItemMessage(dialog, IDC_WIND_DIRECTION, CB_SETCURSEL, WPARAM(setup->nWindDirection), 0);
    SendDlgItemMessage(dialog, IDC_WEATHER_TYPE, CB_SETCURSEL, WPARAM(setup->nWeather), 0);
    return 1;
}

void SelectTeamDefaults(HWND dialog, int teamCombo)
{
    const bool home = teamCombo == IDC_SETUP_HOME_TEAM;
    // Any id other than the two team combos is ignored.
    if (!home && teamCombo != IDC_SETUP_VISITOR_TEAM) return;
    const SideBoxes& boxes = home ? kHomeBoxes : kVisitorBoxes;
    char name[TEAM_INFO_ENTRY];
    if (!ComboText(dialog, teamCombo, name, sizeof name)) return;
    static const struct {
        int field;
        const char* catalogue;
        int SideBoxes::*box;
    } kDefaults[] = {{TEAM_FIELD_PLAYBOOK_FILE, PLAYBOOK_INFO_FILE, &SideBoxes::playbook},
                     {TEAM_FIELD_COACH_FILE, COACH_INFO_FILE, &SideBoxes::coach}};
    for (const auto& d : kDefaults) {
        char file[TEAM_INFO_ENTRY], display[TEAM_INFO_ENTRY];
        LRESULT at = CB_ERR;
        if (LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, name, d.field, file, sizeof file) == 0 &&
            GetCatalogueDisplayName(d.catalogue, file, display, sizeof display) == 0)
            at = SendDlgItemMessage(dialog, boxes.*d.box, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(display));
        // A team whose line names no file the catalogue lists (a line cut
        // short) keeps the choice shown, or gets the first when none is:
        // the box stood empty, and the game could not start.
        if (at < 0 && SendDlgItemMessage(dialog, boxes.*d.box, CB_GETCURSEL, 0, 0) < 0) at = 0;
        if (at >= 0) SendDlgItemMessage(dialog, boxes.*d.box, CB_SETCURSEL, WPARAM(at), 0);
    }
}

// Every field is cleared first, so anything the boxes do not supply, such as a team file whose
// lookup failed, ends up empty.
void ReadGameSetupDialog(HWND dialog, GameSetup* setup)
{
    if (!setup) return;
    std::memset(setup, 0, sizeof *setup);
    const bool visitor = GetDlgItem(dialog, IDC_SETUP_VISITOR_TEAM) != nullptr;
    // gController[1] is the home side's controller.
    ReadSide(dialog, kHomeBoxes, SideOf(setup, true), gController[1]);
    // The practice has no visitor boxes: its visitor is the same team, left
    // to the computer, as no controller for it is shown.
    ReadSide(dialog, visitor ? kVisitorBoxes : kHomeBoxes, SideOf(setup, false),
             visitor ? gController[0] : CONTROLLER_COMPUTER);
    // Each combo read gives -1 when nothing is selected.
    setup->nWeather = int32_t(SendDlgItemMessage(dialog, IDC_WEATHER_TYPE, CB_GETCURSEL, 0, 0));
    // The spin edit's value is what it shows; its window text is only the
    // creation text and never changes with the number.
    setup->nWindSpeed = int32_t(SendDlgItemMessage(dialog, IDC_WIND_SPEED, CWM_GETVALUE, 0, 0));
    setup->nWindDirection = int32_t(SendDlgItemMessage(dialog, IDC_WIND_DIRECTION, CB_GETCURSEL, 0, 0));
}

// Any earlier demo set-up is freed first. A refusal leaves gDemoSetup null after its box.
void MakeDemoGameSetup()
{
    FreeSetup(gDemoSetup);
    int count = 0;
    char* teams = BuildTeamInfoList(TEAM_FIELD_SETUP_NAME, &count);
    if (RefuseFewTeams(teams ? count : 0)) {
        if (teams) FreeNameList(teams);
        return;
    }
    gDemoSetup = NewGameSetup();
    if (!gDemoSetup) {
        FreeNameList(teams);
        return;
    }
    plat_srand(static_cast<unsigned>(plat_time(nullptr)));
    int picks[2];
    // picks is indexed by the bool home, so picks[1] is home and picks[0] the visitor, matching
    // DrawTwoTeams' home-first order.
    DrawTwoTeams(count, &picks[1], &picks[0]);
    // Both sides get a human coach kind. Their controller fields are not set here.
    for (bool home : {true, false}) {
        Side side = SideOf(gDemoSetup, home);
        const char* name = GetListItem(teams, picks[home]);
        *side.team = picks[home];
        *side.coachKind = COACH_KIND_HUMAN;
        LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, name, TEAM_FIELD_DATA_FILE, side.teamFile, MAX_PATH);
        LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, name, TEAM_FIELD_PLAYBOOK_FILE, side.playbook, MAX_PATH);
        LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, name, TEAM_FIELD_COACH_FILE, side.coach, MAX_PATH);
    }
    // The names were copied into the record by the lookups, so the list can go.
    FreeNameList(teams);
}

// Null until MakeDemoGameSetup succeeds, or after it refused.
GameSetup* GetDemoGameSetup()
{
    return gDemoSetup;
}

// The exhibition and practice procedures differ only in the control room mode they pass; lParam is
// not used.
INT_PTR CALLBACK GameSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    return SetupDialog(dialog, message, wParam, kExhibitionMode);
}

INT_PTR CALLBACK PracticeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    return SetupDialog(dialog, message, wParam, kPracticeMode);
}
