/*
 * Drives whole games without a screen for the tests and reports what each played. PlayWeek
 * prepares the run from the first game's options, checks the task table has room for every game,
 * and starts each one with its window, set-up, objects and task. It then registers RecordPlay as
 * the play observer, so each judged play becomes a PlayLine in its game's Report. Next it steps
 * the pump one frame at a time, or lets it run at its own pace, until every game is over, a game
 * reaches its frame limit, or no frame runs. HumanCoaches scripts the mouse clicks of human sides
 * and answers the coin toss from a timer, and EndGame reads the final score and frees each game.
 */
#include "gamedriver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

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
#include "playcall.h"
#include "playpane.h"
#include "playsel.h"
#include "referee.h"
#include "rules.h"
#include "seasonenv.h"
#include "shell.h"

namespace gamedriver {

namespace {

constexpr const char* kWindowClass = "DRIVER_GAME_WNDCLASS";

// When the class already exists, GetClassInfo succeeds and nothing is registered again, so every
// game in a week shares one class. Each window gets GAME_WND_EXTRA extra bytes.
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
    // A joined path of 512 characters or more fails the whole fill instead of being cut short.
    auto put = [&dir](char* out, const char* name) {
        std::string path = dir + "/" + name;
        if (path.size() >= 512) return false;
        std::memcpy(out, path.c_str(), path.size() + 1);
        return true;
    };
    // The && chain stops at the first failed path and leaves the later buffers untouched.
    return put(teamFile, fields[TEAM_FIELD_DATA_FILE]) && put(coachFile, fields[TEAM_FIELD_COACH_FILE]) &&
           put(playbook, fields[TEAM_FIELD_PLAYBOOK_FILE]);
}

// One game under way: its window, set-up and task, and what it has played.
struct Running {
    // This points into the caller's games vector, which must outlive the run.
    const Options* options = nullptr;
    Report report;
    HWND window = nullptr;
    GameSetup* setup = nullptr;
    GameTask* task = nullptr;
    // Ensures the opening spot is recorded once, on the first frame that reaches the next snap.
    bool openingSeen = false;
};

void RecordPlay(GameTask* task, const RulesInput& play, const RulesDecision& decision, void* user)
{
    // The user pointer is PlayWeek's vector of runs, and the run is found by its task. A play from
    // a task outside the vector is dropped.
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
    // Any punt event marks the play as a punt. For dead-ball and out-of-bounds events the result
    // code, forced flag and travel are taken, and a later such event overwrites an earlier one.
    // Travel is the event's by minus the line of scrimmage: by 180 from losY -540 gives 720.
    for (int i = 0; i < play.count; ++i) {
        const RulesEvent& e = play.events[i];
        if (e.type == EV_PUNT) line.punt = true;
        if (e.type != EV_DEAD && e.type != EV_OUT_OF_BOUNDS) continue;
        line.terminal = e.value & RESULT_CODE_MASK;
        line.forced = (e.value & RESULT_FORCED) != 0;
        line.ballTravel = e.by - play.losY;
    }
    line.row = decision.row;
    line.pointsVisitor = decision.pointsVisitor;
    line.pointsHome = decision.pointsHome;
    line.nextSpotY = decision.spotY;
    line.change = decision.possessionChange != 0;
    run->report.plays.push_back(line);
    // The optional hook receives the stored copy of the line along with the engine's input and
    // decision.
    if (run->options->onPlay) run->options->onPlay(run->report.plays.back(), play, decision);
}

// The set-up, window, objects and running task of one game; false (and
// nothing left) when the game cannot be had.
bool StartGame(Running& run)
{
    const Options& options = *run.options;
    GameSetup* setup = NewGameSetup();
    // When registration fails but the set-up was allocated, it is freed here.
    if (!RegisterGameClass() || !setup) {
        if (setup) GlobalFree(GlobalHandle(setup));
        return false;
    }
    // A failed team fill is not acted on until built is computed; the window is still created and
    // the seeds set first.
    bool teams = FillTeam(options.dataDir, options.homeTeam, setup->szHomeTeamFile, setup->szHomeCoachFile,
                          setup->szHomePlaybook) &&
                 FillTeam(options.dataDir, options.visitorTeam, setup->szVisitorTeamFile,
                          setup->szVisitorCoachFile, setup->szVisitorPlaybook);
    setup->nHomeTeam = options.homeTeam;
    setup->nVisitorTeam = options.visitorTeam;
    // Any coach value other than human counts as computer.
    auto kind = [](int coach) { return coach == COACH_KIND_HUMAN ? COACH_KIND_HUMAN : COACH_KIND_COMPUTER; };
    setup->nHomeCoachKind = kind(options.homeCoach);
    setup->nVisitorCoachKind = kind(options.visitorCoach);
    // The set-up's controllers: the mouse for a person, else the computer.
    setup->nHomeController = setup->nHomeCoachKind == COACH_KIND_HUMAN ? 4 : 2;
    setup->nVisitorController = setup->nVisitorCoachKind == COACH_KIND_HUMAN ? 4 : 2;

    HWND window = CreateWindow(kWindowClass, "Game", WS_OVERLAPPEDWINDOW, 0, 0, 600, 440, nullptr, nullptr,
                               GetModuleHandle(nullptr), nullptr);
    // All three random sources get the same seed, which is what lets a seed repeat its
    // play-by-play.
    Headless::SetSeed(static_cast<unsigned>(options.seed));
    plat_srand(static_cast<unsigned>(options.seed));
    BrennicSetNextSeed(options.seed);
    // The player display reads its animation files from the current
    // directory, as the program runs in its data directory.
    char saved[MAX_PATH] = {};
    // The working directory changes only around InitGameObjects and is put back even when that
    // call fails.
    GetCurrentDirectory(MAX_PATH, saved);
    SetCurrentDirectory(options.dataDir.c_str());
    bool built = teams && window && InitGameObjects(window, setup, options.frameMode == FRAMEMODE_CONTROLROOM);
    SetCurrentDirectory(saved);
    // On failure the objects and window are freed only if a window was made, and the set-up is
    // always freed.
    if (!built || !CreateGameTask(window, options.frameMode)) {
        if (window) {
            FreeGameObjects(window);
            DestroyWindow(window);
        }
        GlobalFree(GlobalHandle(setup));
        return false;
    }
    // Without a control room the frames of two human sides stand where it
    // would put them: the visitor's beside the home side's.
    auto* calling = reinterpret_cast<PlayCalling*>(GetGameWindowSlot(window, GAMESLOT_PLAYCALLING));
    if (calling && setup->nHomeCoachKind == COACH_KIND_HUMAN &&
        setup->nVisitorCoachKind == COACH_KIND_HUMAN && calling->side[SIDE_VISITOR].hFrame)
        SetWindowPos(calling->side[SIDE_VISITOR].hFrame, nullptr, 320, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A control-room game is also activated once its task runs, and EndGame deactivates it to
    // match.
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
    // Any frame before the first next-snap state, and any frame after it has been seen, records
    // nothing.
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
    // Only the over state counts as finished; a game stopped by the frame limit or an idle pump
    // reports false.
    report.finished = task->nGameState == GAMESTATE_OVER;
    report.score[0] = task->pReferee->nScore[0];
    report.score[1] = task->pReferee->nScore[1];
    report.quarter = task->pReferee->nQuarter;
    report.quarterLength = GetRefereeQuarterLength(task->pReferee);
    // Teardown runs in the reverse of StartGame's build order: the task first, then the objects,
    // the window and the set-up.
    if (run.options->frameMode == FRAMEMODE_CONTROLROOM) DeactivateGameTask(run.window);
    ForgetGameFlow(task);
    DeleteGameTask(run.window);
    FreeGameObjects(run.window);
    DestroyWindow(run.window);
    GlobalFree(GlobalHandle(run.setup));
}

void PrepareRun(const Options& options)
{
    // The run is set up from a "-D" command line with the data folder, followed by the settings
    // and options read again from there. PlayWeek calls this with the first game only, so every
    // game in a week shares its folder.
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
    // Progress is judged by the task table's shared frame counter, which any game's frame
    // advances.
    DWORD before = table->dwFrameCounter;
    Headless::Advance(static_cast<uint32_t>(msPerFrame));
    // In manual mode one step lets a single frame or message through. A game
    // that waits for a person's call runs none until the call's clicks come.
    for (int tries = 0; tries < 64 && table->dwFrameCounter == before; ++tries) {
        StepTask(window);
        PumpGameTask();
        if (table->dwFrameCounter == before)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(msPerFrame), QS_ALLINPUT);
    }
    return table->dwFrameCounter != before;
}

// The games at the pump's own pace, as the program's loop runs them: the
// pump returns only when no game runs any more (or one waits for a person).
void RunPaced(std::vector<Running>& runs)
{
    const GameTaskTable* table = GetGameTaskTable();
    auto over = [](const Running& r) { return r.task->nGameState == GAMESTATE_OVER; };
    // Stops when every game is over, when no task is current, or when a pump returns without
    // running a frame.
    while (!std::all_of(runs.begin(), runs.end(), over) && GetCurrentGameTask()) {
        const DWORD before = table->dwFrameCounter;
        PumpGameTask();
        if (table->dwFrameCounter == before) break;
    }
    // Every report receives the table's total count, not a per-game one.
    for (Running& r : runs) r.report.frames = table->dwFrameCounter;
}

}  // namespace

std::string Report::PlayByPlay() const
{
    std::string text;
    char line[160];
    for (const PlayLine& p : plays) {
        // The 160-byte buffer truncates any longer line. Nonzero possession prints as home, giving
        // for example "Q1 14:05 home ctx 0 1&10 at -540: result 3 row 2 +0/+6".
        std::snprintf(line, sizeof line, "Q%d %2d:%02d %s ctx %d %d&%d at %d: result %d row %d +%d/+%d%s\n",
                      p.quarter, p.minutes, p.seconds, p.possession ? "home" : "visitor", p.context, p.down,
                      p.toGo, p.losY, p.terminal, p.row, p.pointsVisitor, p.pointsHome,
                      p.change ? " change" : "");
        text += line;
    }
    std::snprintf(line, sizeof line, "Final: visitor %d, home %d\n", score[0], score[1]);
    return text + line;
}

bool Report::ScoreLegal(int team) const
{
    // Team 0 is the visitor and 1 the home side; any other value is never legal.
    if (team != 0 && team != 1) return false;
    int sum = 0;
    for (const PlayLine& p : plays) {
        const int points = team == 0 ? p.pointsVisitor : p.pointsHome;
        // Each play may score only 0, 1, 2, 3 or 6, and a point of 1 only in a try, and the sum
        // must equal the final score: a touchdown and its try give 6 + 1 = 7.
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
        // Only the folder's top-level files are copied. After one copy fails, the && skips every
        // later copy, though the listing still runs to its end.
        if (found.attrib & PLAT_A_SUBDIR) continue;
        ok = ok && CopyFile((source + "/" + found.name).c_str(), (dir + "/" + found.name).c_str(), FALSE);
    } while (plat_findnext(search, &found) == 0);
    plat_findclose(search);
    if (!ok) return false;

    std::string ini = dir + "/redavira.ini";
    // Manual stepping, a 900-frame limit and the nocoin value are written into the copy's
    // settings.
    ok = WritePrivateProfileString("DEBUG", "manual", "1", ini.c_str()) &&
         WritePrivateProfileString("DEBUG", "maxframes", "900", ini.c_str()) &&
         WritePrivateProfileString("DEBUG", "nocoin", "0", ini.c_str());
    // This sets the season data folder to the copy for the whole process, so the options below are
    // written there.
    SetSeasonDataDir(dir.c_str());
    for (int kind : {GAMEOPTS_GAME, GAMEOPTS_SEASON}) {
        GameOpts* opts = GetGameOpts(kind);
        if (!opts) return false;
        // Both the game options and the season options get the same quarter length.
        opts->quarterLength = quarterMinutes;
        ok = ok && WriteGameOpts() == 1;
    }
    FreeGameOpts();
    return ok;
}

// A single game is played as a week of one.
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
    // An empty week returns no reports and touches no game state.
    if (games.empty()) return {};
    PrepareRun(games.front());
    // Room is checked for the whole week before any game starts, so too many games means none run.
    if (!CheckGameTaskRoom(nullptr, static_cast<int>(games.size()))) return refuseAll();
    for (size_t i = 0; i < runs.size(); ++i) {
        // When one game cannot start, every game already started is ended and all reports come
        // back refused.
        if (StartGame(runs[i])) continue;
        for (size_t j = 0; j < i; ++j) EndGame(runs[j]);
        Headless::ClearSeed();
        return refuseAll();
    }
    // The observer is installed only once every game is running.
    SetPlayObserver(RecordPlay, &runs);
    bool humans = false;
    for (const Options& o : games)
        humans = humans || o.homeCoach == COACH_KIND_HUMAN || o.visitorCoach == COACH_KIND_HUMAN;
    std::unique_ptr<HumanCoaches> people;
    // One set of human coaches serves every game in the week, seeded from the first game.
    if (humans) people = std::make_unique<HumanCoaches>(games.front().seed);

    // The pump runs the current task's frame; a tile hands over to the next
    // running tile after each of its frames.
    const int msPerFrame = games.front().msPerFrame;
    auto over = [](const Running& r) { return r.task->nGameState == GAMESTATE_OVER; };
    // Paced running is used only without people. The loop below then steps any game that is still
    // not over.
    if (games.front().paced && !people) RunPaced(runs);
    int idle = 0;
    while (!std::all_of(runs.begin(), runs.end(), over)) {
        GameTask* current = GetCurrentGameTask();
        if (!current) break;
        Running* run = nullptr;
        for (Running& r : runs)
            if (r.task == current) run = &r;
        // Stops the whole week when the current task is unknown or its game has run maxFrames
        // frames.
        if (!run || run->report.frames >= run->options->maxFrames) break;
        // The people act before each frame to start clicks and after it to record finished calls.
        if (people) people->Act(current->hGameWnd);
        if (!OneFrame(current->hGameWnd, msPerFrame)) {
            // No frame runs while the game waits for a person's call: the
            // person has their time to act.
            if (people && GameAwaitsPerson(current) && ++idle < 1000) continue;
            break;
        }
        idle = 0;
        ++run->report.frames;
        if (people) {
            people->Act(current->hGameWnd);
            for (HumanCall& call : people->TakeCalls()) run->report.humanCalls.push_back(call);
        }
        NoteOpening(*run);
        // A game that has just ended is stopped so the pump moves on to the others.
        if (over(*run)) StopGameTask(run->window);
    }

    SetPlayObserver(nullptr, nullptr);
    if (people) {
        // Toss answers and lost clicks are counted across the week but reported only on the first
        // game.
        runs.front().report.tossAnswers = people->TossAnswers();
        runs.front().report.lostClicks = people->LostClicks();
        people.reset();
    }
    std::vector<Report> reports;
    for (Running& run : runs) {
        EndGame(run);
        reports.push_back(run.report);
    }
    Headless::ClearSeed();
    return reports;
}

// The timer callback has no user pointer, so it reaches the live coaches through this. A newer
// instance takes it over, and the destructor clears it only if it still holds that instance.
HumanCoaches* HumanCoaches::current_ = nullptr;

// A 50 ms thread timer with no window calls AnswerToss while the coaches exist.
HumanCoaches::HumanCoaches(uint64_t seed) : state_(seed * 2654435761u + 1)
{
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { AnswerToss(); });
}

HumanCoaches::~HumanCoaches()
{
    if (timer_) KillTimer(nullptr, timer_);
    if (current_ == this) current_ = nullptr;
}

int HumanCoaches::Next(int range)
{
    // A 64-bit linear congruential step. The bits from 33 up are taken modulo range, so Next(2)
    // gives 0 or 1; a range of 0 or less gives 0 but still advances the state.
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return range > 0 ? static_cast<int>((state_ >> 33) % static_cast<uint64_t>(range)) : 0;
}

namespace {

// A visible window of the caption holding the control, or NULL.
HWND ShownDialogWith(const char* caption, int id)
{
    HWND found = FindWindow(nullptr, caption);
    // The window must exist, be visible and hold the control; otherwise the result is null.
    return found && IsWindowVisible(found) && GetDlgItem(found, id) ? found : nullptr;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

}  // namespace

// The coin toss runs its own message loop inside a frame, so its dialogs are
// answered from a timer, one click at a time.
void HumanCoaches::AnswerToss()
{
    HumanCoaches* self = current_;
    // Nothing happens while earlier script lines are still pending, so at most one dialog click is
    // queued at a time.
    if (!self || !Headless::ScriptDone()) return;
    struct Answer {
        const char* caption;
        int present;  // a control that tells the dialog apart
        int choices[2];
    };
    // The caption alone is not enough, since each caption names two dialogs, so a control each
    // dialog holds tells them apart.
    static const Answer kAnswers[] = {{"Coin Toss", 1200, {1200, 1201}},          // heads or tails
                                      {"Coin Toss", 1202, {1202, 1203}},          // kick or receive
                                      {"Choose Your Goal", 1204, {1204, 1205}},   // North or South
                                      {"Choose Your Goal", 1206, {1206, 1207}}};  // West or East
    for (const Answer& a : kAnswers) {
        HWND dialog = ShownDialogWith(a.caption, a.present);
        if (!dialog) continue;
        char text[128] = {};
        // The goal dialogs' prompt is read from control 1211 and the coin-toss dialogs' from 1208.
        GetDlgItemText(dialog, a.present >= 1204 ? 1211 : 1208, text, sizeof text);
        self->tossTexts_.push_back(text);
        RECT client{};
        GetClientRect(dialog, &client);
        // Each child whose rectangle reaches outside the dialog's client area is noted by caption
        // and control id.
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
            if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom)
                self->tossCut_.push_back(std::string(a.caption) + ": " + std::to_string(GetDlgCtrlID(child)));
        }
        int button = a.choices[self->Next(2)];
        std::string picture;
        // Before a goal dialog's click, a screenshot is taken when a picture name is set.
        if (a.present >= 1204 && !self->goalPicture_.empty())
            picture = "screenshot " + Quoted(self->goalPicture_) + "\n";
        Headless::Script(picture + "click control " + std::to_string(button) + " in " + Quoted(a.caption));
        ++self->tossAnswers_;
        // Only the first shown dialog is answered on each tick.
        return;
    }
}

void HumanCoaches::Act(HWND gameWindow)
{
    GameTask* task = gameWindow ? FindGameTask(gameWindow) : nullptr;
    if (!task || !task->pPlayCalling) return;
    for (int s : {SIDE_VISITOR, SIDE_HOME}) {
        PlayCallSide& side = task->pPlayCalling->side[s];
        if (side.coachKind != COACH_KIND_HUMAN) continue;
        const int state = s == SIDE_VISITOR ? task->nVisitorCallState : task->nHomeCallState;
        HWND pane = side.hPanes[PANE_CALL_PLAY];
        Pending& p = pending_[s];
        // Once the side's call state has left calling, the pending call is finished with the name
        // of the chosen play and whether it fits a kickoff. The retrieved play is freed after that
        // check.
        if (p.active && state != CALLSTATE_CALLING) {
            // Called: note the play the side runs.
            int count = 0;
            PLAYLIST* list = SidePlayList(&side, &count);
            if (list && side.chosenPlay >= 0 && side.chosenPlay < count) {
                p.call.called = list[side.chosenPlay].playDef.szPlayName;
                t_playdef* play = RetrievePlay(side.playbook, &list[side.chosenPlay]);
                p.call.fitsKickoff = PlayFitsKickoff(play, side.offense);
                if (play) GlobalFree(GlobalHandle(play));
            }
            done_.push_back(p.call);
            p = Pending{};
            continue;
        }
        // A new call begins only while the side is calling and its Call Play pane is visible.
        if (state != CALLSTATE_CALLING || !pane || !IsWindowVisible(pane)) continue;
        if (p.active) {
            // Lines still to come, or clicks that changed nothing: click again
            // once they have had their time.
            if (!Headless::ScriptDone() || ++p.waited < 40) continue;
            ++lostClicks_;
            p.waited = 0;
            Headless::Script(p.lines);
            continue;
        }
        char caption[64] = {};
        GetWindowText(pane, caption, sizeof caption);
        const std::string in = " in " + Quoted(caption) + "\n";
        const int views = CountPlayViews(pane);
        const int count = static_cast<int>(SendDlgItemMessage(pane, IDC_PLAY_LIST, LB_GETCOUNT, 0, 0));
        p.active = true;
        p.call.side = s;
        p.call.context = side.pReferee ? side.pReferee->nPlayContext : -1;
        p.call.offense = side.offense;
        p.call.caption = caption;
        // Gesture 0 clicks the hint and then Call Play, 1 clicks a view and then Call Play, and 2
        // double-clicks a view. Gesture 0 is forced when there are no views or no list rows.
        p.call.gesture = views > 0 && count > 0 ? Next(3) : 0;
        ++calls_[s];
        if (p.call.gesture == 0) {
            p.lines = "click control " + std::to_string(IDC_PLAY_HINT) + in + "click control " +
                      std::to_string(IDC_CALL_PLAY) + in;
        } else {
            int selection = static_cast<int>(SendDlgItemMessage(pane, IDC_PLAY_LIST, LB_GETCURSEL, 0, 0));
            int first = FirstShownRow(selection, count, views);
            // k stays below both the view count and the rows left after first: with 12 rows, 4
            // views and first at 10, k is 0 or 1.
            int k = Next(std::min(views, count - first));
            char name[64] = {};
            SendDlgItemMessage(pane, IDC_PLAY_LIST, LB_GETTEXT, first + k, reinterpret_cast<LPARAM>(name));
            p.call.view = k;
            p.call.shown = name;
            std::string view = "click control " + std::to_string(IDC_PLAY_VIEW_FIRST + k);
            p.lines = p.call.gesture == 1 ? view + in + "click control " + std::to_string(IDC_CALL_PLAY) + in
                                          : view + " in " + Quoted(caption) + " double\n";
        }
        Headless::Script(p.lines);
    }
}

std::vector<HumanCall> HumanCoaches::TakeCalls()
{
    // The swap empties done_, so each call is handed out once.
    std::vector<HumanCall> calls;
    calls.swap(done_);
    return calls;
}

}  // namespace gamedriver
