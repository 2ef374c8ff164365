// The team files as their readers in the program take them: the coach
// editor's raw personality record, and a sound team file with one chunk
// replaced (the roster's records, the depth chart, the stadium, the logo or
// the artwork) as the team editor, the season's logos, the matchup, the
// weather and the coin toss read it. The first byte picks which, the rest is
// its bytes. Every picture that is taken is drawn, and each reader keeps its
// promise: a climate zone of the weather table, one of the coin toss's two
// orientations, a logo of the logo's size, artwork that fits the screen.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog.h"
#include "coachedit.h"
#include "cointoss.h"
#include "fuzzing.h"
#include "holmtar.h"
#include "matchup.h"
#include "seasonenv.h"
#include "teamdialogs.h"
#include "teamedit.h"
#include "utils.h"
#include "weather.h"

namespace {

void Quiet(const char*, const char*) {}

constexpr const char* kChunks[] = {"DPTH", "STAD", "SMLG", "IMAG"};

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

// The sample team with the input as its roster or as one of its chunks.
void TeamFile(int kind, const uint8_t* data, size_t size)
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
    if (LoadTeamByName("Sample")) {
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
    const int kind = steer.Next() % 6;
    if (kind == 5)
        CoachFile(steer.data, steer.size);
    else
        TeamFile(kind, steer.data, steer.size);
    SetSeasonMessageSink(nullptr);
    fuzzing::Finish();
    return 0;
}
