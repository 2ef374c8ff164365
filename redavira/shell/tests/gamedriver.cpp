#include "gamedriver.h"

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

struct Recorder {
    Report* report;
    GameTask* task;
    const PlayHook* onPlay;
};

void RecordPlay(GameTask* task, const RulesInput& play, const RulesDecision& decision, void* user)
{
    auto* recorder = static_cast<Recorder*>(user);
    if (task != recorder->task) return;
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
    recorder->report->plays.push_back(line);
    if (recorder->onPlay) (*recorder->onPlay)(recorder->report->plays.back(), play, decision);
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
    Report report;
    std::string line = "-D" + options.dataDir;
    ParseCommandLine(line.c_str());
    ReadIniSettings();
    SetSeasonDataDir(options.dataDir.c_str());
    FreeGameOpts();
    InitGameTasks();
    ResetGameFlow();
    ResetCoinToss();

    GameSetup* setup = NewGameSetup();
    if (!RegisterGameClass() || !setup) {
        report.refused = true;
        return report;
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
    auto seed = static_cast<unsigned>(options.seed);
    Headless::SetSeed(seed);
    plat_srand(seed);
    BrennicSetNextSeed(options.seed);
    if (!teams || !window || !InitGameObjects(window, setup, options.frameMode == FRAMEMODE_CONTROLROOM) ||
        !CreateGameTask(window, options.frameMode)) {
        report.refused = true;
        if (window) {
            FreeGameObjects(window);
            DestroyWindow(window);
        }
        GlobalFree(GlobalHandle(setup));
        Headless::ClearSeed();
        return report;
    }
    RunGameTask(window);
    if (options.frameMode == FRAMEMODE_CONTROLROOM) ActivateGameTask(window);
    GameTask* task = FindGameTask(window);
    Recorder recorder{&report, task, options.onPlay ? &options.onPlay : nullptr};
    SetPlayObserver(RecordPlay, &recorder);

    const GameTaskTable* table = GetGameTaskTable();
    bool openingSeen = false;
    while (task->nGameState != GAMESTATE_OVER && report.frames < options.maxFrames) {
        DWORD before = table->dwFrameCounter;
        Headless::Advance(static_cast<uint32_t>(options.msPerFrame));
        // In manual mode one step lets a single frame or message through.
        for (int tries = 0; tries < 64 && table->dwFrameCounter == before; ++tries) {
            StepTask(window);
            PumpGameTask();
        }
        if (table->dwFrameCounter == before) break;
        ++report.frames;
        const _REFEREE* referee = task->pReferee;
        if (!openingSeen && task->nGameState == GAMESTATE_NEXTSNAP) {
            openingSeen = true;
            report.openingSpotY = task->pEngine->nSpotY;
            report.openingDown = referee->nDown;
            report.openingQuarter = referee->nQuarter;
            report.openingMinutes = referee->nMinutes;
            report.openingContext = referee->nPlayContext;
        }
    }

    SetPlayObserver(nullptr, nullptr);
    report.finished = task->nGameState == GAMESTATE_OVER;
    report.score[0] = task->pReferee->nScore[0];
    report.score[1] = task->pReferee->nScore[1];
    report.quarter = task->pReferee->nQuarter;
    report.quarterLength = GetRefereeQuarterLength(task->pReferee);

    if (options.frameMode == FRAMEMODE_CONTROLROOM) DeactivateGameTask(window);
    ForgetGameFlow(task);
    DeleteGameTask(window);
    FreeGameObjects(window);
    DestroyWindow(window);
    GlobalFree(GlobalHandle(setup));
    Headless::ClearSeed();
    return report;
}

}  // namespace gamedriver
