// The rules and clock record of a game: kickoff, clocks, quarters, the events
// of each play, and what a finished play means for score, ball and down.
#include "rules.h"

#include <algorithm>
#include <map>
#include <vector>

#include "cointoss.h"
#include "dispfeed.h"
#include "gameflow.h"
#include "gameopts.h"
#include "gamesetup.h"
#include "gametask.h"
#include "plat/mmsystem.h"
#include "playcall.h"
#include "teamdata.h"

namespace {

// Positions run in 36 units to the yard with midfield at y 0, so ±1800 are the goal lines:
// BallPosition gives 100 at 1800 and 0 at -1800.
constexpr int32_t kGoalLine = 1800;
// BallPosition turns this spot into 35 and kScrimmageSpotY into 20.
constexpr int32_t kKickoffSpotY = -540;
constexpr int32_t kScrimmageSpotY = -1080;

// What a record keeps beside its fixed fields: the length of its quarters,
// and the engine time of the play under way.
struct RefereeExtra {
    // Set from the game options in NewReferee; CloseQuarter and GetRefereeQuarterLength read it
    // back and fall back to 15 when a record has no entry.
    int quarterLength = 15;
    bool engineClock = false;  // its clocks have run on a game's frames
    int playTicks = 0;         // engine ticks of the live play
    int playSeconds = 0;       // game seconds they have taken off so far
    int playClockTicks = 0;    // engine ticks towards the play clock's next second
    int shownClock = -1;       // the quarter and clock the tile was last told of
};
// Keyed by the record's address. NewReferee creates the entry, TickGameClock's operator[] creates
// it if it is missing, and FreeReferee erases it, so an address used again starts with fresh
// values.
std::map<const _REFEREE*, RefereeExtra> gExtras;

// Shared by EndOfPlay and CloseQuarter: CloseQuarter may replace the spot with the kickoff spot
// before EndOfPlay copies it to the engine.
PlayOutcome gOutcome;
// Decision of the latest ApplyPlayOutcome; EndOfPlay charges the clock from it and GetLastDecision
// hands it out.
RulesDecision gLastDecision;

// One-shot ball spot. A second SetPendingBallSpot before TakePendingBallSpot replaces the first.
struct PendingSpot {
    int x = 0, y = 0;
    bool pending = false;
} gPendingSpot;

int BallPosition(int32_t y)
{
    // Integer division truncates toward zero: -540 gives 35, -1080 gives 20 and -20 gives 50.
    return 50 + y / 36;
}

bool IsSeasonSetup(const GameSetup* setup)
{
    // A setup counts as a season game when it names a week, or when its size and version match the
    // current GameSetup layout.
    return setup->nSeasonWeek > 0 || (setup->nSize == GAMESETUP_SIZE && setup->nVersion == GAMESETUP_VERSION);
}

int DirectionOrigin(LPCSTR homeTeamFile)
{
    // With no STAD chunk, or an orientation of 0, the origin is 3; otherwise it is one less than
    // the stored value, so 1 gives 0 and 4 gives 3.
    int orientation = 0;
    if (HGLOBAL chunk = TeamFetchChunk(nullptr, homeTeamFile, "STAD")) {
        if (auto* stadium = static_cast<const StadiumChunk*>(GlobalLock(chunk))) {
            orientation = stadium->orientation;
            GlobalUnlock(chunk);
        }
        GlobalFree(chunk);
    }
    // The value comes from the team's file: a damaged one wraps as the 32-bit
    // subtraction it is rather than overflow.
    return orientation == 0 ? 3 : int(uint32_t(orientation) - 1u);
}

void SetEngineClock(GameEngineState* engine, const _REFEREE* referee)
{
    // Without an engine nothing is copied; callers need not check.
    if (!engine) return;
    engine->nQuarter = referee->nQuarter;
    engine->nClockMinutes = referee->nMinutes;
    engine->nClockSeconds = referee->nSeconds;
}

void PostRedraw(GameTask* task)
{
    if (task->hMessageWnd)
        PostMessage(task->hMessageWnd, WM_GAME_REDRAW_ALL, reinterpret_cast<WPARAM>(task->hGameWnd), 0);
}

void MapDisplay(GameTask* task)
{
    if (task->pDisplayState) SetDisplayMapping(task->pReferee, task->pDisplayState);
}

RulesEvent ToRulesEvent(const _FBEVENT& e)
{
    // Without a player, team and index stay -1 and jersey 0. FindTerminal treats a team other than
    // 0 or 1 as unnamed and uses the ball's spot.
    RulesEvent r{e.event, e.penalty, -1, -1, 0, e.ptPlayer.x, e.ptPlayer.y, e.ptBall.x, e.ptBall.y};
    if (const EnginePlayer* p = e.pPlayer) {
        r.team = p->nTeam;
        r.index = p->nIndex;
        r.jersey = p->nJersey;
    }
    return r;
}

int OutcomeKind(const RulesDecision& d)
{
    // The kind is 4 after a touchdown (a try follows), 7 when a kickoff follows, and 2 otherwise.
    if (d.nextContext == PLAYCONTEXT_TRY) return 4;
    if (d.nextContext == PLAYCONTEXT_KICKOFF) return 7;
    return 2;
}

// The end of a quarter is judged after the play (and a try it earned): the
// next quarter starts with a fresh clock, the second half with a kickoff by
// the team that received the first, and the fourth ends the game.
void CloseQuarter(_REFEREE* referee)
{
    // The quarter stays open until time has expired, and while a try is still to be run.
    if (!(referee->uClockStatus & CLOCK_TIME_EXPIRED) || referee->nPlayContext == PLAYCONTEXT_TRY) return;
    if (referee->nGameState == GAMESTATE_GAME_OVER) return;
    // A fourth (or later) quarter ends the game: the status keeps only the expired bit and the
    // clock reads 0:00.
    if (referee->nQuarter >= 4) {
        referee->nGameState = GAMESTATE_GAME_OVER;
        referee->uClockStatus = CLOCK_TIME_EXPIRED;
        referee->nMinutes = referee->nSeconds = 0;
        return;
    }
    // The new quarter's clock is the record's quarter length, then 0 seconds; the status clears,
    // so the game clock is not running until something sets it again.
    ++referee->nQuarter;
    auto it = gExtras.find(referee);
    referee->nMinutes = it != gExtras.end() ? it->second.quarterLength : 15;
    referee->nSeconds = 0;
    referee->uClockStatus = 0;
    referee->nPlayClock = referee->nDefPlayClock;
    // Only the start of the third quarter is reset to a kickoff; quarters two and four carry on
    // from the last spot.
    if (referee->nQuarter != 3) return;
    // The team that received the first kickoff kicks now. If it is not the one holding the ball, a
    // change of possession is called before the snap.
    int kicker = referee->nReceivingTeam[0];
    referee->nGameState = kicker != referee->nPossession ? GAMESTATE_CHANGE : GAMESTATE_NEXTSNAP;
    referee->nPlayContext = PLAYCONTEXT_KICKOFF;
    referee->nDown = referee->nYardsToGo = referee->nToGo = 0;
    referee->ptLOS = POINT{0, kKickoffSpotY};
    // EndOfPlay copies gOutcome to the engine after this runs, so the ball ends up at the kickoff
    // spot.
    gOutcome.spotX = 0;
    gOutcome.spotY = kKickoffSpotY;
}

}  // namespace

_REFEREE* NewReferee(GameSetup* setup)
{
    if (!setup) return nullptr;
    // Season and single games read separate option sets; without options no record is made.
    int kind = IsSeasonSetup(setup) ? GAMEOPTS_SEASON : GAMEOPTS_GAME;
    const GameOpts* opts = GetGameOpts(kind);
    if (!opts) return nullptr;
    // GHND allocates moveable zeroed memory, so every field not set below starts at zero. Both
    // blocks stay locked for the record's life, and FreeReferee finds them again through
    // GlobalHandle.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(_REFEREE));
    auto* referee = static_cast<_REFEREE*>(GlobalLock(block));
    // The event block starts at one byte; CollectGameEvents grows it as events come in and
    // ClearPlayEvents shrinks it back.
    HGLOBAL events = GlobalAlloc(GHND, 1);
    auto* first = static_cast<_FBEVENT*>(GlobalLock(events));
    // A failed GlobalAlloc makes GlobalLock fail too, so one test covers both allocation and
    // locking; whatever was allocated is freed.
    if (!referee || !first) {
        if (events) GlobalFree(events);
        if (block) GlobalFree(block);
        return nullptr;
    }
    referee->nTimeouts[0] = referee->nTimeouts[1] = opts->timeOuts;
    referee->nDefPlayClock = opts->playClock;
    referee->nPlayClock = opts->playClock;
    referee->nMinutes = opts->quarterLength;
    referee->nSeconds = 0;
    referee->nDirOrigin = DirectionOrigin(setup->szHomeTeamFile);
    referee->pEvent = first;
    gExtras[referee].quarterLength = opts->quarterLength;
    return referee;
}

void FreeReferee(_REFEREE* referee)
{
    if (!referee) return;
    // The entry goes first, while the pointer is still the key it was stored under.
    gExtras.erase(referee);
    if (referee->pEvent) GlobalFree(GlobalHandle(referee->pEvent));
    GlobalFree(GlobalHandle(referee));
}

int GetRefereeQuarterLength(const _REFEREE* referee)
{
    auto it = gExtras.find(referee);
    return it != gExtras.end() ? it->second.quarterLength : 15;
}

int StartKickoff(GameTask* task, const CoinTossResult* toss)
{
    if (!task || !task->pReferee || !task->pEngine || !toss) return 0;
    _REFEREE* referee = task->pReferee;
    GameEngineState* engine = task->pEngine;
    // The winner is stored in the other slot: a toss winner of 0 is kept as 1 and 1 as 0.
    referee->nTossWinner = toss->winner == 0 ? 1 : 0;
    referee->nReceivingTeam[0] = toss->receiving;
    // The kicking team holds the ball for a kickoff: receiving 1 gives possession 0.
    // nReceivingTeam[1] records that kicking team, and CloseQuarter compares nReceivingTeam[0]
    // with possession at the half.
    referee->nPossession = toss->receiving == 1 ? 0 : 1;
    referee->nReceivingTeam[1] = referee->nPossession;
    // Ends alternate by quarter, as the picture's direction does.
    int goal = toss->homeGoal & 3;
    referee->HomeSide[1] = referee->HomeSide[3] = goal;
    referee->HomeSide[2] = referee->HomeSide[4] = (goal + 2) % 4;

    // The kicking team is slot 0 of the kickoff: its side calls an offence play.
    if (PlayCalling* calling = task->pPlayCalling) {
        PlayCallSide& home = calling->side[SIDE_HOME];
        // The home side's offense flag must be 0 when slot 1 kicks and 1 when slot 0 kicks;
        // otherwise the two sides' calls are exchanged.
        int wanted = referee->nPossession == 1 ? 0 : 1;
        if (home.offense != wanted) SwapOffense(&home, &calling->side[SIDE_VISITOR]);
    }

    engine->nSpotX = 0;
    engine->nSpotY = kKickoffSpotY;
    engine->bGameStarted = 1;
    referee->nDown = 1;
    referee->nQuarter = 1;
    referee->ptLOS = POINT{0, kKickoffSpotY};
    referee->nPlayContext = PLAYCONTEXT_KICKOFF;
    // A millisecond time stamp from the multimedia timer.
    referee->dwMSTimer = timeGetTime();
    // A kickoff has no downs or distance: those fields are 0 until the return is judged.
    referee->nPlayClock = referee->nDefPlayClock;
    referee->nYardsToGo = referee->nToGo = 0;
    referee->nHashPosition = 2;
    referee->nBallPosition = BallPosition(kKickoffSpotY);
    SetEngineClock(engine, referee);
    PostRedraw(task);
    MapDisplay(task);
    // The state moves to the next snap only after the clock, picture and mapping are set.
    referee->nGameState = GAMESTATE_NEXTSNAP;
    return 1;
}

int StartScrimmage(GameTask* task)
{
    if (!task || !task->pReferee || !task->pEngine) return 0;
    _REFEREE* referee = task->pReferee;
    GameEngineState* engine = task->pEngine;
    // A scrimmage starts without a toss: slot 1 holds the ball at its own twenty (BallPosition
    // 20), first and 10.
    referee->HomeSide[1] = 2;
    referee->nTossWinner = 1;
    referee->nReceivingTeam[0] = 1;
    referee->nPossession = 1;
    engine->nSpotX = 0;
    engine->nSpotY = kScrimmageSpotY;
    engine->bGameStarted = 1;
    referee->nDown = 1;
    referee->nQuarter = 1;
    referee->ptLOS = POINT{0, kScrimmageSpotY};
    referee->nPlayContext = PLAYCONTEXT_SCRIMMAGE;
    referee->dwMSTimer = timeGetTime();
    referee->nYardsToGo = 10;
    // The distance is kept twice: 10 in yards and 360 in units, 36 to the yard.
    referee->nToGo = 360;
    referee->nHashPosition = 2;
    referee->nBallPosition = BallPosition(kScrimmageSpotY);
    SetEngineClock(engine, referee);
    PostRedraw(task);
    MapDisplay(task);
    referee->nGameState = GAMESTATE_NEXTSNAP;
    return 1;
}

namespace {

// One second off the game clock; past 0:00 time has expired and both clocks stop.
void GameClockSecond(_REFEREE* referee)
{
    // The clock rolls from 3:00 to 2:59 when the two-minute bit is set. From 0:00 the seconds go
    // to -1 and the minutes to -1, which counts as expired.
    if (--referee->nSeconds < 0) {
        --referee->nMinutes;
        referee->nSeconds = 59;
        if (referee->nMinutes == 2) referee->uClockStatus |= CLOCK_TWO_MINUTE;
    }
    if (referee->nMinutes < 0) {
        // The assignment clears every other bit, the running and two-minute bits included, so
        // RunGameClock stops at once.
        referee->uClockStatus = CLOCK_TIME_EXPIRED;
        referee->nMinutes = referee->nSeconds = 0;
    }
}

void PlayClockSecond(_REFEREE* referee)
{
    --referee->nPlayClock;
    // Under the two-minute bit every second counts as a play clock out. Each time the clock is
    // out, it restarts at its default.
    if (referee->nPlayClock <= 0 || (referee->uClockStatus & CLOCK_TWO_MINUTE)) {
        referee->uClockStatus |= CLOCK_PLAY_CLOCK_OUT;
        referee->nPlayClock = referee->nDefPlayClock;
    }
}

void RunGameClock(_REFEREE* referee, int seconds)
{
    // A zero or negative count runs nothing, and the loop stops as soon as the running bit is
    // cleared.
    for (int i = 0; i < seconds && (referee->uClockStatus & CLOCK_GAME_RUNNING); ++i)
        GameClockSecond(referee);
}

bool DeadBallSeen(const _REFEREE* referee)
{
    for (int i = 0; i < referee->nEvents; ++i)
        if (referee->pEvent[i].event == EV_DEAD || referee->pEvent[i].event == EV_OUT_OF_BOUNDS) return true;
    return false;
}

// A game's clocks follow the engine's own time, in the control room as in a
// week's tile: the game clock runs while a play is live, and the time
// between plays is the run-off that EndOfPlay takes. The play clock runs on
// the engine's ticks too, so it stands while the game waits for a person.
void TickEngineClock(GameTask* task, _REFEREE* referee, RefereeExtra& extra)
{
    // A negative tick count is treated as 0, and so is a missing engine.
    const int ticks = task->pEngine ? std::max(task->pEngine->nTicksThisFrame, 0) : 0;
    // Game time runs only during play, not on a try, while the running bit is set, and until the
    // play has a dead ball or out-of-bounds event.
    const bool live = task->nGameState == GAMESTATE_PLAY && referee->nPlayContext != PLAYCONTEXT_TRY &&
                      (referee->uClockStatus & CLOCK_GAME_RUNNING) && !DeadBallSeen(referee);
    if (live) {
        extra.playTicks += ticks;
        // Whole seconds of the play so far, less those already charged, so odd ticks carry over
        // between frames: after 2.5 seconds' worth with 2 charged, 0 is due.
        const int due = extra.playTicks / kEngineTicksPerSecond - extra.playSeconds;
        RunGameClock(referee, due);
        // The count advances by the full amount even when expiry stopped the clock early.
        extra.playSeconds += due;
    }
    if (referee->uClockStatus & CLOCK_PLAY_RUNNING) {
        extra.playClockTicks += ticks;
        // Ticks beyond a whole second stay in playClockTicks for the next frame.
        for (; extra.playClockTicks >= kEngineTicksPerSecond; extra.playClockTicks -= kEngineTicksPerSecond)
            PlayClockSecond(referee);
    }
    SetEngineClock(task->pEngine, referee);
    // The clock is redrawn when it shows something new, not on every frame.
    const int shown = (referee->nQuarter * 60 + referee->nMinutes) * 60 + referee->nSeconds;
    if (task->hMessageWnd && shown != extra.shownClock) {
        extra.shownClock = shown;
        PostMessage(task->hMessageWnd, WM_GAME_REDRAW_CLOCK, 0, reinterpret_cast<LPARAM>(referee));
    }
}

// The rest of the play's time, rounded, and the run-off before the next snap.
void EndEnginePlay(_REFEREE* referee, RefereeExtra& extra, int context, const RulesDecision& decision)
{
    int terminalType = -1, terminalValue = -1;
    // The last dead-ball or out-of-bounds event of the play sets the type and value the run-off
    // reads.
    for (int i = 0; i < referee->nEvents; ++i) {
        const _FBEVENT& e = referee->pEvent[i];
        if (e.event == EV_DEAD || e.event == EV_OUT_OF_BOUNDS) {
            terminalType = e.event;
            terminalValue = e.penalty;
        }
    }
    if (context != PLAYCONTEXT_TRY) {
        // The whole play is rounded to the nearest second, at least 1, and the seconds already run
        // live are deducted. With 3 charged and 3.6 seconds' worth of ticks, one more runs.
        RunGameClock(referee, PlayClockSeconds(context, extra.playTicks) - extra.playSeconds);
        RunGameClock(referee, RunoffSeconds(context, terminalType, terminalValue, decision));
    }
    // Zeroed so the next play counts from nothing, including after a try.
    extra.playTicks = extra.playSeconds = 0;
}

}  // namespace

void TickGameClock(GameTask* task)
{
    if (!task || !task->pReferee) return;
    _REFEREE* referee = task->pReferee;
    RefereeExtra& extra = gExtras[referee];
    // Marks the record for engine time, so EndOfPlay charges the rest of each play and its
    // run-off.
    extra.engineClock = true;
    TickEngineClock(task, referee, extra);
}

int CollectGameEvents(GameTask* task)
{
    if (!task || !task->pEngine || !task->pReferee) return 0;
    GameEngineState* engine = task->pEngine;
    _REFEREE* referee = task->pReferee;
    // Only 0 to ENGINE_MAX_EVENTS engine events are taken per call.
    int count = std::clamp(engine->nEvents, 0, static_cast<int32_t>(ENGINE_MAX_EVENTS));
    if (count == 0) return 0;

    HGLOBAL block = GlobalHandle(referee->pEvent);
    // The block is unlocked so GlobalReAlloc can move it, and locked again below at its new place.
    GlobalUnlock(block);
    // The new events are appended after those already recorded; GMEM_ZEROINIT zeroes the added
    // room.
    HGLOBAL grown = GlobalReAlloc(block, sizeof(_FBEVENT) * static_cast<size_t>(referee->nEvents + count),
                                  GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) {
        // The play keeps the events it has; the rules judge those.
        referee->pEvent = static_cast<_FBEVENT*>(GlobalLock(block));
        // Either way, the call returns the type of the engine's first event of the frame.
        return engine->Events[0].nType;
    }
    referee->pEvent = static_cast<_FBEVENT*>(GlobalLock(grown));
    const EngineBall* ball = engine->pBall;
    for (int i = 0; i < count; ++i) {
        const EngineEvent& e = engine->Events[i];
        _FBEVENT& out = referee->pEvent[referee->nEvents++];
        out.event = e.nType;
        out.penalty = e.nValue;
        // An event without a player is charged to the ball carrier, but its player point stays at
        // 0,0.
        out.pPlayer = e.pPlayer ? e.pPlayer : engine->pBallCarrier;
        out.ptPlayer = e.pPlayer ? POINT{e.pPlayer->nX, e.pPlayer->nY} : POINT{0, 0};
        // Each event of one frame gets the ball's position at collection time.
        out.ptBall = ball ? POINT{ball->nX, ball->nY} : POINT{0, 0};
    }
    return engine->Events[0].nType;
}

DWORD ScanPlayEvents(const _FBEVENT* events, int count, int context, PlayOutcome* outcome)
{
    DWORD flags = 0;
    bool started = false;
    if (outcome) *outcome = PlayOutcome{0, 0, 0, 0};
    for (int i = 0; events && i < count; ++i) {
        const _FBEVENT& e = events[i];
        const EnginePlayer* p = e.pPlayer;
        bool team0 = p && p->nTeam == 0;
        switch (e.event) {
            case EV_PLAY_START:
                // The start bits depend on the context: scrimmage, try or anything else.
                flags |= context == PLAYCONTEXT_SCRIMMAGE ? 0x41 : context == PLAYCONTEXT_TRY ? 0x21 : 0x11;
                started = true;
                break;
            case EV_HANDOFF:
                // Handed and passed exclude each other: whichever of them the offence does first
                // is kept.
                if (team0 && !(flags & PLAYFLAG_PASSED)) flags |= PLAYFLAG_HANDED;
                break;
            case EV_PASS:
            case EV_PITCH:
                if (team0 && !(flags & PLAYFLAG_HANDED)) flags |= PLAYFLAG_PASSED;
                break;
            case EV_GAIN:
                if (!p) break;
                if (team0) {
                    flags |= PLAYFLAG_STARTED;
                } else {
                    // A gain by the defence clears the started bit and marks the turnover. A later
                    // offence gain sets started again, but the turnover bits stay.
                    flags &= ~static_cast<DWORD>(PLAYFLAG_STARTED);
                    flags |= PLAYFLAG_DEFENCE_GAINED | PLAYFLAG_CHANGE | PLAYFLAG_TURNOVER;
                }
                // A gain seen before the play's start event counts as handed.
                if (!started) flags |= PLAYFLAG_HANDED;
                break;
            case EV_DEAD:
            case EV_OUT_OF_BOUNDS: {
                // A named player's own position gives the spot, else the ball's. With several dead
                // balls the last one leaves its spot in the outcome.
                POINT spot = p ? POINT{p->nX, p->nY} : e.ptBall;
                if (outcome) {
                    outcome->spotX = spot.x;
                    outcome->spotY = spot.y;
                }
                if (spot.y > kGoalLine) flags |= PLAYFLAG_FAR_END | PLAYFLAG_FAR_HALF;
                if (spot.y < -kGoalLine) flags |= PLAYFLAG_OWN_END;
                flags |= PLAYFLAG_HANDED;
                break;
            }
            // Event type 18 marks the half by the player's y: above 0 is the far half.
            case 18:
                if (p) flags |= p->nY > 0 ? PLAYFLAG_FAR_HALF : PLAYFLAG_OWN_HALF;
                break;
            default:
                break;
        }
    }
    return flags;
}

void FillRulesInput(const _REFEREE* referee, const GameEngineState* engine, RulesInput* in,
                    RulesEvent* events, int capacity)
{
    *in = RulesInput{};
    in->context = referee->nPlayContext;
    in->down = referee->nDown;
    in->yardsToGo = referee->nYardsToGo;
    in->toGo = referee->nToGo;
    in->losX = referee->ptLOS.x;
    in->losY = referee->ptLOS.y;
    in->possession = referee->nPossession;
    for (int s = 0; engine && s < 2; ++s)
        for (int i = 0; i < 11; ++i)
            in->jerseys[s][i] = engine->pTeam[s][i] ? engine->pTeam[s][i]->nJersey : 0;
    // The caller's array must hold capacity entries; events past it are left out.
    int count = std::min(referee->nEvents, capacity);
    for (int i = 0; i < count; ++i) events[i] = ToRulesEvent(referee->pEvent[i]);
    in->events = events;
    in->count = count;
}

void ApplyPlayOutcome(_REFEREE* referee, PlayOutcome* outcome, DWORD flags)
{
    if (!referee) return;
    // At least one element, so data() points somewhere even when the play has no events.
    std::vector<RulesEvent> events(static_cast<size_t>(std::max(referee->nEvents, 1)));
    RulesInput in;
    // No engine is passed, so every jersey in the input is 0; the capacity equals the count, so
    // all events are judged.
    FillRulesInput(referee, nullptr, &in, events.data(), referee->nEvents);
    RulesDecision d = DecidePlayOutcome(in);
    gLastDecision = d;

    // Slot 0 of the score is the visitor's, slot 1 the home team's.
    referee->nScore[0] += d.pointsVisitor;
    referee->nScore[1] += d.pointsHome;
    // A game in a week's tile shows its score there: a box, which names no
    // game, would stop every game of the week (about 118 times in a week of
    // sixteen) until somebody answered it.
    const char* score = d.message == RULES_MSG_TOUCHDOWN ? "TOUCHDOWN!"
                        : d.message == RULES_MSG_SAFETY  ? "Safety!"
                                                         : nullptr;
    if (score && !RefereePlaysInTile(referee))
        GameMessageBox(nullptr, score, "Score", MB_OK | MB_ICONWARNING);
    referee->nPlayContext = d.nextContext;
    referee->nDown = d.down;
    referee->nYardsToGo = d.yardsToGo;
    referee->nToGo = d.toGo;
    referee->nGameState = d.nextGameState;
    // The decision's spot replaces whatever ScanPlayEvents left in the outcome.
    if (outcome) *outcome = PlayOutcome{d.spotX, d.spotY, OUTCOME_SPOT_GIVEN, OutcomeKind(d)};
}

int ClampBallX(int x)
{
    // Across the field the ball stays within ±240.
    return std::clamp(x, -240, 240);
}

void EndOfPlay(GameEngineState* engine, _REFEREE* referee)
{
    if (!engine || !referee) return;
    // Taken before ApplyPlayOutcome replaces the context, so a scrimmage play is timed as a
    // scrimmage even when a kickoff follows it.
    const int context = referee->nPlayContext;
    DWORD flags = ScanPlayEvents(referee->pEvent, referee->nEvents, referee->nPlayContext, &gOutcome);
    ApplyPlayOutcome(referee, &gOutcome, flags);
    auto extra = gExtras.find(referee);
    // Only records driven by TickGameClock charge the play's remaining time and run-off.
    if (extra != gExtras.end() && extra->second.engineClock)
        EndEnginePlay(referee, extra->second, context, gLastDecision);
    // Run after the run-off, so a quarter that expires during the run-off closes on this play.
    CloseQuarter(referee);
    // Only x is clamped; y comes from the decision or from CloseQuarter's kickoff spot.
    engine->nSpotX = ClampBallX(gOutcome.spotX);
    engine->nSpotY = gOutcome.spotY;
    referee->ptLOS = POINT{engine->nSpotX, engine->nSpotY};
    referee->nBallPosition = BallPosition(engine->nSpotY);
    SetEngineClock(engine, referee);
    referee->nPlayClock = referee->nDefPlayClock;
}

void EndOfPracticePlay(GameEngineState* engine, _REFEREE* referee)
{
    if (!engine || !referee) return;
    int x = 0, y = 0;
    // Without a placed ball, the engine's spot stays where the play left it.
    if (TakePendingBallSpot(&x, &y)) {
        engine->nSpotX = ClampBallX(x);
        engine->nSpotY = y;
    }
    // The next play is measured from where it starts: a placed ball moves the
    // line the coaches read and the gains are booked from.
    referee->ptLOS = POINT{engine->nSpotX, engine->nSpotY};
    referee->nBallPosition = BallPosition(engine->nSpotY);
    // Practice downs cycle 1 to 4, with 4 going back to 1. No distance is kept.
    referee->nDown = referee->nDown >= 4 ? 1 : referee->nDown + 1;
}

namespace {
void ClearPlayEvents(_REFEREE* referee)
{
    // The count is zeroed whatever happens to the block.
    referee->nEvents = 0;
    HGLOBAL block = GlobalHandle(referee->pEvent);
    GlobalUnlock(block);
    // If shrinking fails, the old block is kept and locked again.
    if (HGLOBAL shrunk = GlobalReAlloc(block, 1, GMEM_MOVEABLE)) block = shrunk;
    referee->pEvent = static_cast<_FBEVENT*>(GlobalLock(block));
}
}  // namespace

void ResetPlayEvents(_REFEREE* referee)
{
    if (!referee) return;
    ClearPlayEvents(referee);
    // A state ordered before GAMESTATE_CALL is reported in a box and replaced by
    // GAMESTATE_NEXTSNAP.
    if (referee->nGameState < GAMESTATE_CALL) {
        MessageBox(nullptr, "Not MarkBall", "BUG!", MB_OK | MB_ICONWARNING);
        referee->nGameState = GAMESTATE_NEXTSNAP;
    }
}

void ResetPracticePlayEvents(_REFEREE* referee)
{
    if (!referee) return;
    ClearPlayEvents(referee);
    // A practice play always goes back to the next snap.
    referee->nGameState = GAMESTATE_NEXTSNAP;
}

int SetPendingBallSpot(int x, int y)
{
    gPendingSpot = PendingSpot{x, y, true};
    return 1;
}

int TakePendingBallSpot(int* x, int* y)
{
    if (!gPendingSpot.pending) return 0;
    // Either pointer may be null; the spot is taken all the same.
    if (x) *x = gPendingSpot.x;
    if (y) *y = gPendingSpot.y;
    gPendingSpot.pending = false;
    return 1;
}

const RulesDecision* GetLastDecision()
{
    // Points to one shared record; its contents change with every ApplyPlayOutcome.
    return &gLastDecision;
}
