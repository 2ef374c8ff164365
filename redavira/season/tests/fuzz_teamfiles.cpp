// The team files as their readers in the program take them: the coach
// editor's raw personality record, and a sound team file with one chunk
// replaced (the roster's records, the depth chart, the stadium, the logo or
// the artwork) as the team editor, the season's logos, the matchup, the
// weather and the coin toss read it; and the depth chart as the game's play
// calling (its panes and lineups), the stadium as the game's rules and the
// logo or artwork as the customisation dialog read them. The first byte picks
// which, the rest is its bytes. Every picture that is taken is drawn, and
// each reader keeps its promise: a climate zone of the weather table, one of
// the coin toss's two orientations, a logo of the logo's size, artwork that
// fits the screen.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog.h"
#include "coachedit.h"
#include "cointoss.h"
#include "custom.h"
#include "fuzzing.h"
#include "gamesetup.h"
#include "holmtar.h"
#include "jurvel.h"
#include "lineup.h"
#include "matchup.h"
#include "playcall.h"
#include "playpane.h"
#include "rules.h"
#include "seasonenv.h"
#include "teamdialogs.h"
#include "teamedit.h"
#include "utils.h"
#include "weather.h"

namespace {

void Quiet(const char*, const char*) {}

constexpr const char* kChunks[] = {"DPTH", "STAD", "SMLG", "IMAG"};
// The team's set-up name: the second field of its catalogue line, the one the
// team editor loads a team by.
constexpr const char* kSetupName = "Sample U";

HGLOBAL Block(const uint8_t* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GHND, size ? size : 1);
    if (size) std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    return block;
}

void Show(HWND dialog)
{
    if (!dialog) return;
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    DestroyWindow(dialog);
}

void CoachFile(const uint8_t* data, size_t size)
{
    std::string path = fuzzing::WriteFile("C.CPF", data, size);
    Show(OpenCoachEditor(nullptr, path.c_str()));
}

// The sample team with the input as its roster (kind 0) or as one of its
// chunks (kChunks[kind - 1]); its path.
std::string WriteTeam(int kind, const uint8_t* data, size_t size)
{
    static const std::vector<char> sample = [] {
        std::vector<char> bytes;
        FILE* f = std::fopen(fuzzing::DataFile("Korvenda.TDF").c_str(), "rb");
        FUZZ_CHECK(f);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
        return bytes;
    }();
    std::string path =
        fuzzing::WriteFile("T.TDF", reinterpret_cast<const uint8_t*>(sample.data()), sample.size());
    if (kind == 0) {
        // Roster records, each laid over the sample's players by number.
        for (size_t at = 0; at + sizeof(RosterPlayer) <= size; at += sizeof(RosterPlayer)) {
            RosterPlayer p;
            std::memcpy(&p, data + at, sizeof p);
            TeamModifyPlayer(nullptr, path.c_str(), &p);
        }
    } else {
        HGLOBAL block = Block(data, size);
        TeamModifyResource(nullptr, path.c_str(), kChunks[kind - 1], block);
        GlobalFree(block);
    }
    return path;
}

void TeamFile(int kind, const uint8_t* data, size_t size)
{
    const std::string path = WriteTeam(kind, data, size);
    const int zone = ReadTeamClimateZone(path.c_str());
    FUZZ_CHECK(zone >= 0 && zone < CLIMATE_ZONES);
    const int orientation = TestStadiumOrientation(path.c_str());
    FUZZ_CHECK(orientation == 0 || orientation == 1);

    HDC dc = GetDC(nullptr);
    if (HGLOBAL logo = LoadTeamLogo(path.c_str())) {
        auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(logo));
        FUZZ_CHECK(h->biWidth == SMLG_WIDTH && h->biHeight == SMLG_HEIGHT);
        GlobalUnlock(logo);
        DrawGlobalDIBRGB(dc, 0, 0, SMLG_WIDTH, SMLG_HEIGHT, 0, 0, logo);
        GlobalFree(logo);
    }
    if (HGLOBAL art = LoadMatchupArt(path.c_str())) {
        auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(art));
        const int width = int(h->biWidth), height = int(h->biHeight);
        GlobalUnlock(art);
        FUZZ_CHECK(width > 0 && width <= 620 && height > 0 && height <= 460);
        DrawGlobalDIBRGB(dc, 10, 10, width, height, 0, 0, art);
        GlobalFree(art);
    }
    ReleaseDC(nullptr, dc);

    // The team editor: its roster grid and logo drawn, every cell's text.
    HWND editor = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEAM_EDITOR), nullptr,
                                    TeamEditorDlgProc, 0);
    if (LoadTeamByName(kSetupName)) {
        EditedTeam* team = GetEditedTeam();
        auto* roster = static_cast<const RosterPlayer*>(GlobalLock(team->roster));
        auto* depth = team->depth ? static_cast<const DepthChartChunk*>(GlobalLock(team->depth)) : nullptr;
        static const DepthChartChunk none{};
        char text[256];
        for (int i = 0; i < team->count; ++i)
            for (int column = 1; column <= TEAM_GRID_COLUMNS; ++column) {
                RosterCellText(&roster[i], depth ? depth : &none, column, text);
                FUZZ_CHECK(std::strlen(text) < 128);
            }
        if (depth) GlobalUnlock(team->depth);
        GlobalUnlock(team->roster);
    }
    Show(editor);
    FreeEditedTeam();
}

// The game with the team on both sides: the rules read its stadium, the play
// calling its depth chart. The home side's panes are made for a human coach
// and show every player on the roster pane and the depth chart pane, and each
// side builds the lineups of its first plays.
void Game(int chunk, const uint8_t* data, size_t size)
{
    const std::string path = WriteTeam(chunk + 1, data, size);
    GameSetup setup{};
    const std::string playbook = fuzzing::DataFile("Korvenda.PBK");
    lstrcpyn(setup.szHomeTeamFile, path.c_str(), sizeof setup.szHomeTeamFile);
    lstrcpyn(setup.szVisitorTeamFile, path.c_str(), sizeof setup.szVisitorTeamFile);
    lstrcpyn(setup.szHomePlaybook, playbook.c_str(), sizeof setup.szHomePlaybook);
    lstrcpyn(setup.szVisitorPlaybook, playbook.c_str(), sizeof setup.szVisitorPlaybook);
    setup.nHomeCoachKind = setup.nVisitorCoachKind = COACH_KIND_COMPUTER;
    if (std::strcmp(kChunks[chunk], "STAD") == 0) {
        _REFEREE* referee = NewReferee(&setup);
        FUZZ_CHECK(referee);
        FreeReferee(referee);
        return;
    }
    PlayCalling* calling = NewPlayCalling(&setup);
    if (!calling) return;
    for (PlayCallSide& side : calling->side) {
        int count = 0;
        PLAYLIST* list = SidePlayList(&side, &count);
        for (int i = 0; i < count && i < 4; ++i)
            if (t_playdef* play = RetrievePlay(side.playbook, &list[i])) {
                BuildLineup(play, &side);
                GlobalFree(GlobalHandle(play));
            }
    }
    PlayCallSide& home = calling->side[SIDE_HOME];
    DestroyPlayCallPanes(&home);
    home.coachKind = COACH_KIND_HUMAN;
    home.computerPlays = 0;
    if (CreatePlayCallPanes(&home)) {
        ShowWindow(home.hFrame, SW_SHOW);
        SendMessage(home.hFrame, WM_COMMAND, MAKEWPARAM(IDC_FRAME_CALL_PLAY + PANE_ROSTER, BN_CLICKED), 0);
        HWND roster = home.hPanes[PANE_ROSTER];
        UpdateWindow(home.hFrame);
        // Drawn once for the first player; the others' depths are only read.
        for (int row = 0; row < home.rosterCount && roster; ++row) {
            SendDlgItemMessage(roster, IDC_ROSTER_GRID, JM_SETSEL, MAKELONG(row, 1), 0);
            SendMessage(roster, WM_COMMAND, MAKEWPARAM(IDC_SUBSTITUTE, BN_CLICKED), 0);
            if (row == 0) UpdateWindow(home.hFrame);
            SendMessage(home.hPanes[PANE_DEPTH_CHART], WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    }
    for (PlayCallSide& side : calling->side) {
        if (side.playbook) ClosePlaybook(side.playbook);
        side.playbook = nullptr;
    }
    FreePlayCalling(calling);
}

// The customisation dialog of the team editor's team, its logos drawn, then
// applied.
void Customise(int chunk, const uint8_t* data, size_t size)
{
    WriteTeam(chunk + 1, data, size);
    HWND editor = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEAM_EDITOR), nullptr,
                                    TeamEditorDlgProc, 0);
    if (LoadTeamByName(kSetupName))
        if (HWND dialog = OpenCustomiseDialog(editor, GetEditedTeam(), nullptr)) {
            ShowWindow(dialog, SW_SHOW);
            UpdateWindow(dialog);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            if (IsWindow(dialog)) DestroyWindow(dialog);
        }
    if (editor) DestroyWindow(editor);
    FreeEditedTeam();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    teamtest::PrepareDialogs();
    SetSeasonDataDir(fuzzing::Dir().c_str());
    SetSeasonMessageSink(Quiet);
    static const bool catalogue = [] {
        const char inf[] = "[Teams]\n0=Sample,Sample U,T.TDF,C.CPF,Korvenda.PBK\n";
        fuzzing::WriteFile("teams.inf", reinterpret_cast<const uint8_t*>(inf), sizeof inf - 1);
        ResetTeamInfoLookup();
        return true;
    }();
    (void)catalogue;
    fuzzing::Steer steer{data, size};
    // 0-4 the team editor and the season's readers (the roster, then
    // kChunks), 5 the coach file, 6-7 the game's (kChunks' "DPTH" and
    // "STAD"), 8-9 the customisation dialog's ("SMLG" and "IMAG").
    const int kind = steer.Next() % 10;
    if (kind < 5)
        TeamFile(kind, steer.data, steer.size);
    else if (kind == 5)
        CoachFile(steer.data, steer.size);
    else if (kind < 8)
        Game(kind - 6, steer.data, steer.size);
    else
        Customise(kind - 6, steer.data, steer.size);
    SetSeasonMessageSink(nullptr);
    fuzzing::Finish();
    return 0;
}
