#include "teamedit.h"

#include <cstring>
#include <string>
#include <utility>

#include "backdrop.h"
#include "catalog.h"
#include "coachedit.h"
#include "custom.h"
#include "datachange.h"
#include "depthchart.h"
#include "holmtar.h"
#include "jurvel.h"
#include "lineup.h"
#include "playedit.h"
#include "season.h"
#include "seasonenv.h"
#include "teamexport.h"
#include "utils.h"

namespace {

EditedTeam team = {nullptr, 0,  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, -1, {},      {},      255,     {},      {}};

// The school names of the loaded team's "TEXT" as it was read or last saved:
// the lists show the team under them, so a save that changes one changes
// the lists too.
struct ListedNames {
    char school[sizeof TeamTextChunk::schoolName];
    char shortName[sizeof TeamTextChunk::shortSchoolName];
};
ListedNames loadedNames{};

// The school names of the edited "TEXT" (empty without one).
ListedNames TextNames()
{
    ListedNames names{};
    auto* text = team.text ? static_cast<const TeamTextChunk*>(GlobalLock(team.text)) : nullptr;
    if (!text) return names;
    lstrcpyn(names.school, text->schoolName, sizeof names.school);
    lstrcpyn(names.shortName, text->shortSchoolName, sizeof names.shortName);
    GlobalUnlock(team.text);
    return names;
}

constexpr const char* kEditorCaption = "Vosklund!";
constexpr int kDividers[TEAM_GRID_COLUMNS - 1] = {30, 140, 190, 235, 270, 310, 350};
constexpr int kEditorLogoX = 444, kEditorLogoY = 15;

// The team's chunks in the order they are saved.
struct ChunkSlot {
    const char* type;
    HGLOBAL EditedTeam::*block;
};
constexpr ChunkSlot kChunks[] = {
    {"DPTH", &EditedTeam::depth},   {"TEXT", &EditedTeam::text},  {"STAD", &EditedTeam::stadium},
    {"SMLG", &EditedTeam::logo},    {"STRT", &EditedTeam::start}, {"UNIF", &EditedTeam::uniform},
    {"IMAG", &EditedTeam::artwork},
};

int Ask(HWND owner, const char* format, const char* name)
{
    char text[WSPRINTF_LIMIT + 1];
    wsprintf(text, format, name);
    return MessageBox(owner, text, kEditorCaption, MB_YESNO | MB_ICONQUESTION);
}

void Warn(HWND owner, const char* text)
{
    MessageBox(owner, text, kEditorCaption, MB_OK | MB_ICONWARNING);
}

// The sub-editors work on the loaded blocks; a team that did not load has
// none, and they refuse.
bool Loaded(HWND owner)
{
    if (team.roster && team.depth && team.text && team.logo && team.uniform) return true;
    Warn(owner, "No team is loaded: choose a team whose data file opens.");
    return false;
}

// The display name chosen in a combo box.
bool ChosenText(HWND dialog, int id, char* out, int size)
{
    HWND combo = GetDlgItem(dialog, id);
    int sel = int(SendMessage(combo, CB_GETCURSEL, 0, 0));
    if (sel < 0 || SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(sel), 0) >= size) return false;
    return SendMessage(combo, CB_GETLBTEXT, WPARAM(sel), LPARAM(out)) > 0;
}

// Fills a combo box anew; the name chosen before stays chosen, else the first.
void FillCombo(HWND dialog, int id, const char* list)
{
    char chosen[TEAM_INFO_ENTRY];
    if (!ChosenText(dialog, id, chosen, sizeof chosen)) chosen[0] = 0;
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (int k = 0; const char* name = GetListItem(list, k); ++k)
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, LPARAM(name));
    LRESULT at = SendDlgItemMessage(dialog, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(chosen));
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(chosen[0] && at != CB_ERR ? at : 0), 0);
}

// The playbook and coach combos, each with its catalogue and the edited
// team's file it shows.
struct FileChoice {
    int id;
    const char* catalogue;
    int field;
};
constexpr FileChoice kFileChoices[] = {
    {IDC_TEAM_PLAYBOOKS, PLAYBOOK_INFO_FILE, TEAM_FIELD_PLAYBOOK_FILE},
    {IDC_TEAM_COACHES, COACH_INFO_FILE, TEAM_FIELD_COACH_FILE},
};

// An editor with no team to show says why: the team list is not a file
// (a folder stands at its name, as a change of it cut short may find), or
// lists none. It stood empty without a word.
void SayNoTeamToShow()
{
    char path[MAX_PATH];
    if (const char* why = TeamListUnreadable(path, sizeof path))
        SeasonMessage("Team Editor", "There is no team to show: the team list %s cannot be read: %s.", path,
                      why);
    else
        SeasonMessage("Team Editor", "There is no team to show: the team list %s lists none.", path);
}

// The team list and the playbook and coach catalogues into their combos.
void FillLists(HWND dialog)
{
    int count = 0;
    if (char* teams = BuildTeamInfoList(TEAM_FIELD_SETUP_NAME, &count)) {
        FillCombo(dialog, IDC_TEAM_TEAMS, teams);
        FreeNameList(teams);
    }
    if (team.loaded >= 0)
        team.loaded = int(SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_FINDSTRINGEXACT, WPARAM(-1),
                                             LPARAM(team.setupName)));
    for (const FileChoice& c : kFileChoices) {
        char* list = nullptr;
        if (BuildCatalogueList(c.catalogue, &list) >= 0 && list) {
            FillCombo(dialog, c.id, list);
            FreeNameList(list);
        }
        // The team's coach or playbook by its file: its display name may
        // have changed (a coach renamed in the coach editor).
        char display[TEAM_INFO_ENTRY];
        const char* file = c.id == IDC_TEAM_PLAYBOOKS ? team.playbookFile : team.coachFile;
        if (team.loaded < 0 || !file[0] ||
            GetCatalogueDisplayName(c.catalogue, file, display, sizeof display) != 0)
            continue;
        const LRESULT at = SendDlgItemMessage(dialog, c.id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(display));
        if (at != CB_ERR) SendDlgItemMessage(dialog, c.id, CB_SETCURSEL, WPARAM(at), 0);
    }
}

char* FileOf(const FileChoice& c)
{
    return c.id == IDC_TEAM_PLAYBOOKS ? team.playbookFile : team.coachFile;
}

// Takes the team's file from "teams.inf" and selects its display name in
// the combo box. A file the catalogue does not list leaves the selection.
void SelectCatalogueEntry(HWND dialog, const FileChoice& c)
{
    char* file = FileOf(c);
    char display[TEAM_INFO_ENTRY];
    file[0] = 0;
    if (LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, team.setupName, c.field, file, MAX_PATH) != 0) return;
    if (GetCatalogueDisplayName(c.catalogue, file, display, sizeof display) != 0) return;
    LRESULT at = SendDlgItemMessage(dialog, c.id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(display));
    if (at != CB_ERR) SendDlgItemMessage(dialog, c.id, CB_SETCURSEL, WPARAM(at), 0);
}

// Whether the coach or playbook held differs from the team's entry.
bool FilesChosen()
{
    for (const FileChoice& c : kFileChoices) {
        char stored[MAX_PATH] = "";
        LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, team.setupName, c.field, stored, sizeof stored);
        if (FileOf(c)[0] && lstrcmp(stored, FileOf(c)) != 0) return true;
    }
    return false;
}

// A new playbook or coach chosen for the loaded team is an edit, saved with
// the team.
void ChooseFile(HWND dialog, const FileChoice& c)
{
    char display[TEAM_INFO_ENTRY], file[TEAM_INFO_ENTRY];
    if (team.loaded < 0 || !ChosenText(dialog, c.id, display, sizeof display)) return;
    if (GetCatalogueFileName(c.catalogue, file, sizeof file, display) != 0) return;
    if (lstrcmp(file, FileOf(c)) == 0) return;
    lstrcpyn(FileOf(c), file, MAX_PATH);
    TeamEditorChanged = true;
}

// The data file path of the entry chosen in a catalogue combo (playbook or
// coach).
bool ChosenCatalogueFile(HWND dialog, int id, const char* catalogue, char* path, int size)
{
    char display[TEAM_INFO_ENTRY], file[TEAM_INFO_ENTRY];
    if (!ChosenText(dialog, id, display, sizeof display)) return false;
    if (GetCatalogueFileName(catalogue, file, sizeof file, display) != 0) return false;
    BuildMemberPath(file, path, size);
    return true;
}

void SetUpGrid(HWND grid)
{
    int dividers[TEAM_GRID_COLUMNS - 1];
    std::memcpy(dividers, kDividers, sizeof dividers);
    SendMessage(grid, JM_SETCOLUMNS, TEAM_GRID_COLUMNS - 1, LPARAM(dividers));
    SetRosterGridLook(grid);
    SendMessage(grid, WM_PAINT, 0, 0);
}

void RefreshGrid(HWND dialog)
{
    HWND grid = GetDlgItem(dialog, IDC_TEAM_GRID);
    SetRosterGridRowCount(grid);
    InvalidateRect(grid, nullptr, TRUE);
}

void AnswerCell(HWND grid)
{
    auto* req = reinterpret_cast<JURVELCELLREQ*>(SendMessage(grid, JM_GETCELLREQ, 0, 0));
    if (!req || !team.roster) return;
    int index = FilteredPlayerIndex(req->row, team.filter);
    if (index < 0) return;
    auto* roster = static_cast<RosterPlayer*>(GlobalLock(team.roster));
    auto* depth = team.depth ? static_cast<DepthChartChunk*>(GlobalLock(team.depth)) : nullptr;
    RosterCellText(&roster[index], depth, req->column, req->text);
    if (depth) GlobalUnlock(team.depth);
    GlobalUnlock(team.roster);
}

void EditPlayer(HWND dialog, int row)
{
    if (!Loaded(dialog)) return;
    int index = FilteredPlayerIndex(row, team.filter);
    if (index < 0) return;
    auto* roster = static_cast<RosterPlayer*>(GlobalLock(team.roster));
    auto* depth = static_cast<DepthChartChunk*>(GlobalLock(team.depth));
    PlayerEditRequest request{&roster[index], depth, -1, -1};
    FindPlayerDepth(depth, roster[index].number, &request.depthPosition, &request.depth);
    INT_PTR regroup = DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_PLAYER_EDITOR), dialog,
                                     PlayerEditorDlgProc, LPARAM(&request));
    GlobalUnlock(team.depth);
    GlobalUnlock(team.roster);
    HWND grid = GetDlgItem(dialog, IDC_TEAM_GRID);
    if (regroup > 0) SetRosterGridRowCount(grid);
    InvalidateRect(grid, nullptr, TRUE);
}

// The loaded team's line of the team combo under the name it is listed by
// (a save may have renamed it), in its place; the choice stays.
void ShowTeamName(HWND dialog)
{
    char shown[TEAM_INFO_ENTRY];
    const WPARAM at = WPARAM(team.loaded);
    if (team.loaded < 0 ||
        SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_GETLBTEXTLEN, at, 0) >= LRESULT(sizeof shown))
        return;
    SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_GETLBTEXT, at, LPARAM(shown));
    if (lstrcmp(shown, team.setupName) == 0) return;
    const LRESULT chosen = SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_GETCURSEL, 0, 0);
    SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_DELETESTRING, at, 0);
    SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_INSERTSTRING, at, LPARAM(team.setupName));
    SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_SETCURSEL, WPARAM(chosen), 0);
}

// Asks whether to save a changed team and saves it on Yes. False when the
// save was wanted and failed, or when the box got no answer (the session
// ended at it): what was to follow the question is not done either.
bool OfferSave(HWND dialog)
{
    if (!TeamEditorChanged || team.loaded < 0) return true;
    const int answer = AskSaveChanges(dialog, team.setupName, MB_YESNO);
    if (answer != IDYES) return answer == IDNO;
    HCURSOR arrow = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    int saved = SaveEditedTeam();
    SetCursor(arrow);
    if (saved) ShowTeamName(dialog);
    return saved != 0;
}

void SwitchTeam(HWND dialog)
{
    if (!OfferSave(dialog)) {
        // The edits stay loaded; the combo shows their team again.
        SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_SETCURSEL, WPARAM(team.loaded), 0);
        return;
    }
    FreeEditedTeam();
    LoadEditedTeam(dialog);
    TeamEditorChanged = false;
    RefreshGrid(dialog);
}

void Export(HWND dialog)
{
    if (!Loaded(dialog)) return;
    char name[TEAM_INFO_ENTRY];
    if (!ChosenText(dialog, IDC_TEAM_TEAMS, name, sizeof name)) return;
    auto* text = static_cast<TeamTextChunk*>(GlobalLock(team.text));
    ExportRequest request{name, text};
    DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_EXPORT_TEAM), dialog, ExportDlgProc,
                   LPARAM(&request));
    GlobalUnlock(team.text);
}

void SayTeamStaysInSeason(HWND dialog, const char* name)
{
    char text[WSPRINTF_LIMIT + 1];
    wsprintf(text,
             "%s plays in the saved season, so it stays in the team lists.\nBuild and save a season "
             "without it first.",
             name);
    Warn(dialog, text);
}

void Delete(HWND dialog)
{
    char name[TEAM_INFO_ENTRY];
    if (!ChosenText(dialog, IDC_TEAM_TEAMS, name, sizeof name)) return;
    // The saved season knows its teams by their place in the list: a team
    // it plays with stays, and that is said before anything is asked.
    if (TeamPlaysInSavedSeason(name)) {
        SayTeamStaysInSeason(dialog, name);
        return;
    }
    if (Ask(dialog, "Remove %s from the Vosklund team lists?", name) != IDYES) return;
    // Unsaved edits are offered first: the team's file stays where it is.
    if (!OfferSave(dialog)) return;
    // The places of the later teams move with them.
    const int removed = RemoveTeamFromLists(name);
    if (removed == TEAM_IN_SEASON) SayTeamStaysInSeason(dialog, name);
    if (removed != TEAM_REMOVED) return;
    // The team leaves the list, and the one that took its place is shown.
    int chosen = int(SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_GETCURSEL, 0, 0));
    SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_DELETESTRING, WPARAM(chosen), 0);
    int left = int(SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_GETCOUNT, 0, 0));
    SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_SETCURSEL, WPARAM(chosen < left ? chosen : left - 1), 0);
    FreeEditedTeam();
    LoadEditedTeam(dialog);
    TeamEditorChanged = false;
    RefreshGrid(dialog);
}

void Close(HWND dialog)
{
    if (TeamEditorChanged && team.loaded >= 0 &&
        Ask(dialog, "Cancel changes to %s?", team.setupName) != IDYES)
        return;
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(dialog);
    if (HWND main = TeamScreensOwner()) PostMessage(main, WM_USER + 103, WPARAM(-1), 0);
}

}  // namespace

EditedTeam* GetEditedTeam()
{
    return &team;
}

bool PassesFilter(const RosterPlayer* p, int filter)
{
    if (p->position == EMPTY_POSITION) return true;
    return p->position >= 0 && p->position < NUM_POSITIONS && (PositionFilterBits[p->position] & filter);
}

int CountFilteredPlayers(int filter)
{
    if (!team.roster) return 0;
    auto* roster = static_cast<RosterPlayer*>(GlobalLock(team.roster));
    int n = 0;
    for (int i = 0; i < team.count; ++i) n += PassesFilter(&roster[i], filter);
    GlobalUnlock(team.roster);
    return n;
}

int FilteredPlayerIndex(int row, int filter)
{
    if (!team.roster || row < 0) return -1;
    auto* roster = static_cast<RosterPlayer*>(GlobalLock(team.roster));
    int found = -1;
    for (int i = 0; i < team.count && found < 0; ++i)
        if (PassesFilter(&roster[i], filter) && row-- == 0) found = i;
    GlobalUnlock(team.roster);
    return found;
}

void FindPlayerDepth(const DepthChartChunk* depth, int number, int* position, int* rank)
{
    *position = -1;
    *rank = -1;
    int slot = depth ? FindDepthSlot(depth, number) : -1;
    if (slot < 0) return;
    *position = DepthSlotPosition(slot);
    *rank = slot - DepthGroupStarts[*position] + 1;
}

void RosterCellText(const RosterPlayer* p, const DepthChartChunk* depth, int column, char* out)
{
    const bool known = p->position >= 0 && p->position < NUM_POSITIONS;
    if (column != 1 && !known) {
        lstrcpy(out, "--");
        return;
    }
    switch (column) {
        case 1:
            wsprintf(out, "%d", p->number);
            break;
        case 2:
            lstrcpyn(out, p->name, sizeof p->name);
            break;
        case 3:
            lstrcpy(out, PositionAbbrevs[p->position]);
            break;
        case 4: {
            int position, rank;
            FindPlayerDepth(depth, p->number, &position, &rank);
            if (position < 0)
                lstrcpy(out, "--");
            else
                wsprintf(out, "%s%d", PositionAbbrevs[position], rank);
            break;
        }
        case 5:
            lstrcpy(out, p->year >= 0 && p->year < NUM_YEARS ? YearAbbrevs[p->year] : "--");
            break;
        case 6:
            FormatHeight(p->height, out);
            break;
        case 7:
            wsprintf(out, "%d", p->weight);
            break;
        case 8:
            GetPlayerGrade(p, p->position, out);
            break;
        default:
            out[0] = 0;
    }
}

void SetRosterGridRowCount(HWND grid)
{
    SendMessage(grid, JM_SETROWS, WPARAM(CountFilteredPlayers(team.filter)), 1);
}

void PaintTeamLogo(HDC dc)
{
    if (team.logo) DrawGlobalDIBRGB(dc, kEditorLogoX, kEditorLogoY, SMLG_WIDTH, SMLG_HEIGHT, 0, 0, team.logo);
}

int GetPositionFilter(HWND dialog, int* mask)
{
    int m = 0;
    for (int id = IDC_TEAM_GROUP_FIRST; id <= IDC_TEAM_GROUP_LAST; ++id)
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) m |= 128 >> (id - IDC_TEAM_GROUP_FIRST);
    if (m) *mask = m;
    return m;
}

void FreeEditedTeam()
{
    if (team.roster) GlobalFree(team.roster);
    for (const ChunkSlot& c : kChunks)
        if (team.*c.block) GlobalFree(team.*c.block);
    for (const ChunkSlot& c : kChunks) team.*c.block = nullptr;
    team.roster = nullptr;
    team.count = 0;
    team.loaded = -1;
    team.coachFile[0] = team.playbookFile[0] = 0;
}

int LoadTeamByName(const char* setupName)
{
    FreeEditedTeam();
    char file[TEAM_INFO_ENTRY] = "";
    lstrcpyn(team.setupName, setupName, sizeof team.setupName);
    // The box says why: what stood at the file's name, or what the list lacks.
    auto refuse = [&](const std::string& why) {
        SeasonMessage("No Team Data File!", "Unable to open team data file for %s (%s): %s.", setupName, file,
                      why.c_str());
        return 0;
    };
    if (LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, setupName, TEAM_FIELD_DATA_FILE, file, sizeof file) != 0)
        return refuse(NoTeamDataFileReason(setupName));
    BuildMemberPath(file, team.dataFile, sizeof team.dataFile);
    // Opened to be read only: a team whose file its owner keeps read-only is
    // shown all the same (its save says why it cannot be written).
    HMMIO h = mmioOpen(team.dataFile, nullptr, MMIO_READ);
    const DWORD error = h ? NO_ERROR : GetLastError();
    if (h) {
        team.roster = TeamGetRoster(h, nullptr, &team.count);
        for (const ChunkSlot& c : kChunks) team.*c.block = TeamFetchChunk(h, nullptr, c.type);
        mmioClose(h, 0);
    }
    if (!team.roster) {
        FreeEditedTeam();
        return refuse(h ? std::string("it holds no roster") : ReadErrorReason(team.dataFile, error));
    }
    loadedNames = TextNames();
    return 1;
}

int LoadEditedTeam(HWND dialog)
{
    char name[TEAM_INFO_ENTRY];
    int chosen = int(SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_GETCURSEL, 0, 0));
    if (!ChosenText(dialog, IDC_TEAM_TEAMS, name, sizeof name) || !LoadTeamByName(name)) {
        InvalidateRect(dialog, nullptr, TRUE);
        return 0;
    }
    team.loaded = chosen;
    for (const FileChoice& c : kFileChoices) SelectCatalogueEntry(dialog, c);
    InvalidateRect(dialog, nullptr, TRUE);
    return 1;
}

// Why names the team lists cannot take were refused, before anything was
// written.
void SayNamesRefused(int refusal, const ListedNames& names)
{
    if (refusal == TEAM_NAME_TAKEN)
        SeasonMessage("Save Team",
                      "Another team in the team lists is named %s or %s.\nChoose other names in Customize; "
                      "the changes were not saved.",
                      names.school, names.shortName);
    else
        SeasonMessage(
            "Save Team",
            "The team lists cannot show a School Name or Short School Name that is empty or holds a "
            "comma (\"%s\", \"%s\").\nChoose other names in Customize; the changes were not saved.",
            names.school, names.shortName);
}

int SaveEditedTeam()
{
    if (!team.roster) return 0;
    // A new School Name is the team's name in the set-up lists and
    // "teamdata.inf", a new Short School Name its name in the season lists:
    // names the lists cannot take are refused before anything is written.
    const ListedNames names = TextNames();
    const bool schoolRenamed = team.text && lstrcmp(names.school, loadedNames.school) != 0;
    const bool shortRenamed = team.text && lstrcmp(names.shortName, loadedNames.shortName) != 0;
    const TeamListNames listed{
        shortRenamed ? names.shortName : nullptr, schoolRenamed ? names.school : nullptr,
        team.coachFile[0] ? team.coachFile : nullptr, team.playbookFile[0] ? team.playbookFile : nullptr};
    if (schoolRenamed || shortRenamed) {
        const int refusal = TeamRenameRefusal(team.setupName, listed);
        if (refusal == TEAM_NAME_TAKEN || refusal == TEAM_NAME_UNLISTABLE) {
            SayNamesRefused(refusal, names);
            return 0;
        }
    }
    // Each failure says why (a full disk, a read-only file or folder): the
    // system's error of the call that failed.
    auto fail = [](const char* what) {
        const std::string reason = WriteErrorReason(team.dataFile, GetLastError());
        SeasonMessage("Save Team", "Could not %s the team data file %s: %s.\nThe changes were not saved.",
                      what, ShownPath(team.dataFile).c_str(), reason.c_str());
        return 0;
    };
    // A new name, coach or playbook goes into the team list: a list that cannot
    // take it (read-only, or not a file) stops the save before the team's
    // file is written, with one box.
    char list[MAX_PATH];
    BuildDataPath(TEAM_INFO_FILE, list, sizeof list);
    const bool listsChange = schoolRenamed || shortRenamed || FilesChosen();
    const char* entry = schoolRenamed || shortRenamed ? "names, coach and playbook" : "coach and playbook";
    auto choicesNotWritten = [&list, entry](const std::string& why, const char* lost) {
        SeasonMessage("Save Team", "Could not write the %s of %s into %s: %s.\n%s", entry, team.setupName, list,
                      why.c_str(), lost);
        return 0;
    };
    if (listsChange && !DataChange().Allows(TEAM_INFO_FILE))
        return choicesNotWritten(WriteErrorReason(list, ERROR_ACCESS_DENIED), "The changes were not saved.");
    HMMIO h = mmioOpen(team.dataFile, nullptr, MMIO_READWRITE);
    if (!h) return fail("open");
    bool ok = true;
    auto* roster = static_cast<RosterPlayer*>(GlobalLock(team.roster));
    for (int i = 0; i < team.count && ok; ++i) ok = TeamModifyPlayer(h, nullptr, &roster[i]);
    GlobalUnlock(team.roster);
    for (const ChunkSlot& c : kChunks)
        if (ok) ok = TeamModifyResource(h, nullptr, c.type, team.*c.block);
    if (mmioClose(h, 0) != 0) return fail("write");
    if (!ok) {
        SeasonMessage("Save Team", "Could not write the team data file %s.\nThe changes were not saved.",
                      ShownPath(team.dataFile).c_str());
        return 0;
    }
    // The names, coach and playbook are the catalogue's, not the data
    // file's; its entry (with "teamdata.inf" and the saved season for a new
    // name) is rewritten in one step only when one of them changed. A list
    // that could not be written has said why in its own box.
    if (listsChange) {
        const int listedResult = SetTeamInLists(team.setupName, listed);
        if (listedResult == TEAM_NOT_LISTED)
            return choicesNotWritten(NoTeamDataFileReason(team.setupName), "They were not saved.");
        if (listedResult == TEAM_NAME_TAKEN || listedResult == TEAM_NAME_UNLISTABLE) {
            SayNamesRefused(listedResult, names);
            return 0;
        }
        if (listedResult != TEAM_LISTED) return 0;
    }
    if (schoolRenamed) lstrcpyn(team.setupName, names.school, sizeof team.setupName);
    loadedNames = names;
    TeamEditorChanged = false;
    return 1;
}

void SayPlaybookEditorIsNotIncluded(HWND owner)
{
    // Nothing is started: a program found on the search path under that name
    // is not ours and would be handed a playbook to do with as it likes.
    MessageBox(owner,
               "The playbook editor is an outside program that Vosklund does not include, so playbooks "
               "cannot be edited here.\nNothing was started.",
               kEditorCaption, MB_OK | MB_ICONINFORMATION);
}

INT_PTR CALLBACK TeamEditorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const CatalogueBoxOnce oneBoxACatalogue;
    // The lists filled at creation serve the first showing.
    static bool listsFresh = false;
    switch (message) {
        case WM_INITDIALOG: {
            TeamEditorChanged = false;
            FillLists(dialog);
            listsFresh = true;
            if (SendDlgItemMessage(dialog, IDC_TEAM_TEAMS, CB_GETCOUNT, 0, 0) <= 0) SayNoTeamToShow();
            for (int id = IDC_TEAM_GROUP_FIRST; id <= IDC_TEAM_GROUP_LAST; ++id)
                CheckDlgButton(dialog, id, BST_CHECKED);
            team.filter = ALL_POSITION_GROUPS;
            LoadEditedTeam(dialog);
            HWND grid = GetDlgItem(dialog, IDC_TEAM_GRID);
            SetRosterGridRowCount(grid);
            SetUpGrid(grid);
            TakeBackdropColours();
            return TRUE;
        }
        case WM_SHOWWINDOW:
            // Back from the coach editor: a coach it renamed shows under its
            // new name.
            if (wParam && !std::exchange(listsFresh, false)) FillLists(dialog);
            return FALSE;
        case WM_ERASEBKGND:
            return EraseWithBackdrop(dialog, reinterpret_cast<HDC>(wParam));
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(dialog, &ps);
            PaintTeamLogo(dc);
            EndPaint(dialog, &ps);
            return TRUE;
        }
        case WM_COMMAND: {
            int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == IDC_TEAM_GRID) {
                if (code == JN_CELLTEXT) AnswerCell(reinterpret_cast<HWND>(lParam));
                if (code == JN_DBLCLK) {
                    LRESULT sel = SendMessage(reinterpret_cast<HWND>(lParam), JM_GETSEL, 0, 0);
                    if (LOWORD(sel) != 0xFFFF) EditPlayer(dialog, LOWORD(sel));
                }
                return TRUE;
            }
            if (id >= IDC_TEAM_GROUP_FIRST && id <= IDC_TEAM_GROUP_LAST) {
                if (GetPositionFilter(dialog, &team.filter)) {
                    RefreshGrid(dialog);
                } else {
                    MessageBox(dialog, "You have to show at least SOME players, for God's Sake!",
                               "Where'd they all go!?", MB_OK | MB_ICONEXCLAMATION);
                    CheckDlgButton(dialog, id, BST_CHECKED);
                }
                return TRUE;
            }
            switch (id) {
                case IDC_TEAM_TEAMS:
                    // Only a new choice switches: opening or closing the list does not.
                    if (code == CBN_SELCHANGE) SwitchTeam(dialog);
                    return TRUE;
                case IDC_TEAM_PLAYBOOKS:
                case IDC_TEAM_COACHES:
                    for (const FileChoice& c : kFileChoices)
                        if (c.id == id && code == CBN_SELCHANGE) ChooseFile(dialog, c);
                    return TRUE;
                case IDC_TEAM_SAVE:
                    OfferSave(dialog);
                    return TRUE;
                case IDC_TEAM_PLAYBOOK_EDITOR:
                    SayPlaybookEditorIsNotIncluded(dialog);
                    return TRUE;
                case IDC_TEAM_COACH_EDITOR: {
                    char path[MAX_PATH];
                    bool found =
                        ChosenCatalogueFile(dialog, IDC_TEAM_COACHES, COACH_INFO_FILE, path, sizeof path);
                    ShowWindow(dialog, SW_HIDE);
                    if (!OpenCoachEditor(TeamScreensOwner(), found ? path : nullptr, dialog))
                        ShowWindow(dialog, SW_SHOW);
                    return TRUE;
                }
                case IDC_TEAM_CUSTOMIZE:
                    if (!Loaded(dialog)) return TRUE;
                    ShowWindow(dialog, SW_HIDE);
                    if (!OpenCustomiseDialog(TeamScreensOwner(), &team, dialog)) ShowWindow(dialog, SW_SHOW);
                    return TRUE;
                case IDC_TEAM_EXPORT:
                    Export(dialog);
                    return TRUE;
                case IDC_TEAM_IMPORT:
                    ImportTeam(nullptr);
                    // An imported team, playbook or coach is listed now.
                    FillLists(dialog);
                    return TRUE;
                case IDC_TEAM_DELETE:
                    Delete(dialog);
                    return TRUE;
                case IDC_TEAM_CLOSE:
                case IDCANCEL:
                    Close(dialog);
                    return TRUE;
                case IDC_TEAM_NEW:
                case IDC_TEAM_DEFAULTS:
                case IDC_TEAM_PRINT:
                    return TRUE;
            }
            break;
        }
        case WM_DESTROY:
            FreeEditedTeam();
            TeamEditorChanged = false;
            return TRUE;
    }
    return FALSE;
}
