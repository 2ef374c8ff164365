#include "gamedriver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "brennic/brennic.h"
#include "catalog.h"
#include "cointoss.h"
#include "gameflow.h"
#include "gameopts.h"
#include "gamesetup.h"
#include "gametask.h"
#include "plat/crt.h"
#include "plat/headless.h"
#include "plat/windows.h"
#include "rules.h"
#include "seasonenv.h"
#include "shell.h"

namespace gamedriver {

namespace {

constexpr const char* kWindowClass = "DRIVER_GAME_WNDCLASS";

bool RegisterGameClass()
{
    WNDCLASS existing{};
    if (GetClassInfo(GetModuleHandle(nullptr), kWindowClass, &existing)) return true;
    WNDCLASS wc{};
    wc.lpfnWndProc = GameWndProc;
    wc.cbWndExtra = GAME_WND_EXTRA;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = kWindowClass;
    return RegisterClass(&wc) != 0;
}

// The catalogue entry's data file, coach file and playbook as full paths.
bool FillTeam(const std::string& dir, int index, char* teamFile, char* coachFile, char* playbook)
{
    char entry[TEAM_INFO_ENTRY];
    if (!ReadTeamInfoEntry(index, entry)) return false;
    char fields[5][TEAM_INFO_ENTRY] = {};
    for (int k = 4; k >= 0; --k) {
        // GetCommaField cuts the text after the field it takes: read from the back.
        if (!GetCommaField(entry, k, fields[k], TEAM_INFO_ENTRY)) return false;
    }
    auto put = [&dir](char* out, const char* name) {
        std::string path = dir + "/" + name;
        if (path.size() >= 512) return false;
        std::memcpy(out, path.c_str(), path.size() + 1);
        return true;
    };
    return put(teamFile, fields[TEAM_FIELD_DATA_FILE]) && put(coachFile, fields[TEAM_FIELD_COACH_FILE]) &&
           put(playbook, fields[TEAM_FIELD_PLAYBOOK_FILE]);
}

// One game under way: its window, set-up and task, and what it has played.
struct Running {
    const Options* options = nullptr;
    Report report;
    HWND window = nullptr;
    GameSetup* setup = nullptr;
    GameTask* task = nullptr;
    bool openingSeen = false;
};

void RecordPlay(GameTask* task, const RulesInput& play, const RulesDecision& decision, void* user)
{
    auto* runs = static_cast<std::vector<Running>*>(user);
    Running* run = nullptr;
    for (Running& r : *runs)
        if (r.task == task) run = &r;
    if (!run) return;
    PlayLine line;
    const _REFEREE* referee = task->pReferee;
    line.quarter = referee->nQuarter;
    line.minutes = referee->nMinutes;
    line.seconds = referee->nSeconds;
    line.possession = play.possession;
    line.context = play.context;
    line.down = play.down;
    line.toGo = play.toGo;
    line.losY = play.losY;
    for (int i = 0; i < play.count; ++i)
        if (play.events[i].type == EV_DEAD || play.events[i].type == EV_OUT_OF_BOUNDS)
            line.terminal = play.events[i].value & RESULT_CODE_MASK;
    line.row = decision.row;
    line.pointsVisitor = decision.pointsVisitor;
    line.pointsHome = decision.pointsHome;
    line.nextSpotY = decision.spotY;
    line.change = decision.possessionChange != 0;
    run->report.plays.push_back(line);
    if (run->options->onPlay) run->options->onPlay(run->report.plays.back(), play, decision);
}

// The set-up, window, objects and running task of one game; false (and
// nothing left) when the game cannot be had.
bool StartGame(Running& run)
{
    const Options& options = *run.options;
    GameSetup* setup = NewGameSetup();
    if (!RegisterGameClass() || !setup) {
        if (setup) GlobalFree(GlobalHandle(setup));
        return false;
    }
    bool teams = FillTeam(options.dataDir, options.homeTeam, setup->szHomeTeamFile, setup->szHomeCoachFile,
                          setup->szHomePlaybook) &&
                 FillTeam(options.dataDir, options.visitorTeam, setup->szVisitorTeamFile,
                          setup->szVisitorCoachFile, setup->szVisitorPlaybook);
    setup->nHomeTeam = options.homeTeam;
    setup->nVisitorTeam = options.visitorTeam;
    setup->nHomeCoachKind = setup->nVisitorCoachKind = COACH_KIND_COMPUTER;
    setup->nHomeController = setup->nVisitorController = 2;

    HWND window = CreateWindow(kWindowClass, "Game", WS_OVERLAPPEDWINDOW, 0, 0, 600, 440, nullptr, nullptr,
                               GetModuleHandle(nullptr), nullptr);
    Headless::SetSeed(static_cast<unsigned>(options.seed));
    plat_srand(static_cast<unsigned>(options.seed));
    BrennicSetNextSeed(options.seed);
    // The player display reads its animation files from the current
    // directory, as the program runs in its data directory.
    char saved[MAX_PATH] = {};
    GetCurrentDirectory(MAX_PATH, saved);
    SetCurrentDirectory(options.dataDir.c_str());
    bool built = teams && window && InitGameObjects(window, setup, options.frameMode == FRAMEMODE_CONTROLROOM);
    SetCurrentDirectory(saved);
    if (!built || !CreateGameTask(window, options.frameMode)) {
        if (window) {
            FreeGameObjects(window);
            DestroyWindow(window);
        }
        GlobalFree(GlobalHandle(setup));
        return false;
    }
    RunGameTask(window);
    if (options.frameMode == FRAMEMODE_CONTROLROOM) ActivateGameTask(window);
    run.window = window;
    run.setup = setup;
    run.task = FindGameTask(window);
    return true;
}

void NoteOpening(Running& run)
{
    const GameTask* task = run.task;
    if (run.openingSeen || task->nGameState != GAMESTATE_NEXTSNAP) return;
    run.openingSeen = true;
    run.report.openingSpotY = task->pEngine->nSpotY;
    run.report.openingDown = task->pReferee->nDown;
    run.report.openingQuarter = task->pReferee->nQuarter;
    run.report.openingMinutes = task->pReferee->nMinutes;
    run.report.openingContext = task->pReferee->nPlayContext;
}

void EndGame(Running& run)
{
    Report& report = run.report;
    GameTask* task = run.task;
    report.finished = task->nGameState == GAMESTATE_OVER;
    report.score[0] = task->pReferee->nScore[0];
    report.score[1] = task->pReferee->nScore[1];
    report.quarter = task->pReferee->nQuarter;
    report.quarterLength = GetRefereeQuarterLength(task->pReferee);
    if (run.options->frameMode == FRAMEMODE_CONTROLROOM) DeactivateGameTask(run.window);
    ForgetGameFlow(task);
    DeleteGameTask(run.window);
    FreeGameObjects(run.window);
    DestroyWindow(run.window);
    GlobalFree(GlobalHandle(run.setup));
}

void PrepareRun(const Options& options)
{
    std::string line = "-D" + options.dataDir;
    ParseCommandLine(line.c_str());
    ReadIniSettings();
    SetSeasonDataDir(options.dataDir.c_str());
    FreeGameOpts();
    InitGameTasks();
    ResetGameFlow();
    ResetCoinToss();
}

// Steps the pump until one frame has run: false when none would.
bool OneFrame(HWND window, int msPerFrame)
{
    const GameTaskTable* table = GetGameTaskTable();
    DWORD before = table->dwFrameCounter;
    Headless::Advance(static_cast<uint32_t>(msPerFrame));
    // In manual mode one step lets a single frame or message through.
    for (int tries = 0; tries < 64 && table->dwFrameCounter == before; ++tries) {
        StepTask(window);
        PumpGameTask();
    }
    return table->dwFrameCounter != before;
}

}  // namespace

std::string Report::PlayByPlay() const
{
    std::string text;
    char line[160];
    for (const PlayLine& p : plays) {
        std::snprintf(line, sizeof line, "Q%d %2d:%02d %s ctx %d %d&%d at %d: result %d row %d +%d/+%d%s\n", p.quarter,
                      p.minutes, p.seconds, p.possession ? "home" : "visitor", p.context, p.down, p.toGo, p.losY,
                      p.terminal, p.row, p.pointsVisitor, p.pointsHome, p.change ? " change" : "");
        text += line;
    }
    std::snprintf(line, sizeof line, "Final: visitor %d, home %d\n", score[0], score[1]);
    return text + line;
}

bool Report::ScoreLegal(int team) const
{
    if (team != 0 && team != 1) return false;
    int sum = 0;
    for (const PlayLine& p : plays) {
        const int points = team == 0 ? p.pointsVisitor : p.pointsHome;
        if (points != 0 && points != 1 && points != 2 && points != 3 && points != 6) return false;
        // A single point is only ever a try's.
        if (points == 1 && p.context != PLAYCONTEXT_TRY) return false;
        sum += points;
    }
    return sum == score[team];
}

bool PrepareDataDir(const std::string& source, const std::string& dir, int quarterMinutes)
{
    CreateDirectory(dir.c_str(), nullptr);
    plat_finddata_t found{};
    intptr_t search = plat_findfirst((source + "/*").c_str(), &found);
    if (search == -1) return false;
    bool ok = true;
    do {
        if (found.attrib & PLAT_A_SUBDIR) continue;
        ok = ok && CopyFile((source + "/" + found.name).c_str(), (dir + "/" + found.name).c_str(), FALSE);
    } while (plat_findnext(search, &found) == 0);
    plat_findclose(search);
    if (!ok) return false;

    std::string ini = dir + "/redavira.ini";
    ok = WritePrivateProfileString("DEBUG", "manual", "1", ini.c_str()) &&
         WritePrivateProfileString("DEBUG", "maxframes", "900", ini.c_str()) &&
         WritePrivateProfileString("DEBUG", "nocoin", "0", ini.c_str());
    SetSeasonDataDir(dir.c_str());
    for (int kind : {GAMEOPTS_GAME, GAMEOPTS_SEASON}) {
        GameOpts* opts = GetGameOpts(kind);
        if (!opts) return false;
        opts->quarterLength = quarterMinutes;
        ok = ok && WriteGameOpts() == 1;
    }
    FreeGameOpts();
    return ok;
}

Report PlayGame(const Options& options)
{
    std::vector<Options> one{options};
    return PlayWeek(one).front();
}

std::vector<Report> PlayWeek(const std::vector<Options>& games)
{
    std::vector<Running> runs(games.size());
    for (size_t i = 0; i < games.size(); ++i) runs[i].options = &games[i];
    auto refuseAll = [&runs]() {
        std::vector<Report> reports;
        for (Running& run : runs) {
            run.report.refused = true;
            reports.push_back(run.report);
        }
        return reports;
    };
    if (games.empty()) return {};
    PrepareRun(games.front());
    if (!CheckGameTaskRoom(nullptr, static_cast<int>(games.size()))) return refuseAll();
    for (size_t i = 0; i < runs.size(); ++i) {
        if (StartGame(runs[i])) continue;
        for (size_t j = 0; j < i; ++j) EndGame(runs[j]);
        Headless::ClearSeed();
        return refuseAll();
    }
    SetPlayObserver(RecordPlay, &runs);

    // The pump runs the current task's frame; a tile hands over to the next
    // running tile after each of its frames.
    const int msPerFrame = games.front().msPerFrame;
    auto over = [](const Running& r) { return r.task->nGameState == GAMESTATE_OVER; };
    while (!std::all_of(runs.begin(), runs.end(), over)) {
        GameTask* current = GetCurrentGameTask();
        if (!current) break;
        Running* run = nullptr;
        for (Running& r : runs)
            if (r.task == current) run = &r;
        if (!run || run->report.frames >= run->options->maxFrames) break;
        if (!OneFrame(current->hGameWnd, msPerFrame)) break;
        ++run->report.frames;
        NoteOpening(*run);
        if (over(*run)) StopGameTask(run->window);
    }

    SetPlayObserver(nullptr, nullptr);
    std::vector<Report> reports;
    for (Running& run : runs) {
        EndGame(run);
        reports.push_back(run.report);
    }
    Headless::ClearSeed();
    return reports;
}

}  // namespace gamedriver
