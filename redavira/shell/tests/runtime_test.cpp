/*
 * Drives the game runtime on a headless platform with real team, playbook and coach files from the
 * test data. The referee fixture builds a referee on real team files and an engine built right
 * after a fixed seed is set. It feeds engine events through CollectGameEvents and then checks what
 * the clock, the end of play and practice plays make of them. The coin toss tests answer message
 * boxes and dialogs with scripts and timers. The play calling and game window tests build the
 * game's objects and free them again, using the count of live blocks to prove nothing leaks and
 * the message box list to prove what was said.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "cointoss.h"
#include "gamedata.h"
#include "gameflow.h"
#include "gameopts.h"
#include "gamesetup.h"
#include "holmtar.h"
#include "lineup.h"
#include "ombrek.h"
#include "plat/headless.h"
#include "plat/mmsystem.h"
#include "playcall.h"
#include "rules.h"
#include "seasonenv.h"
#include "shell.h"
#include "teamdata.h"
#include "windowtest.h"

namespace {

// Two catalogue teams' files from the test data.
void FillSetup(GameSetup* s, const char* home = "ARROWMER", const char* visitor = "QUENNICK")
{
    // Copies at most 511 characters into each path field of the setup.
    auto put = [](char* field, const std::string& path) { std::strncpy(field, path.c_str(), 511); };
    put(s->szHomeTeamFile, TestDataFile((std::string(home) + ".TDF").c_str()));
    put(s->szVisitorTeamFile, TestDataFile((std::string(visitor) + ".TDF").c_str()));
    put(s->szHomePlaybook, TestDataFile("SPREAD.PBK"));
    put(s->szVisitorPlaybook, TestDataFile("OPTION.PBK"));
    put(s->szHomeCoachFile, TestDataFile("AIRCOACH.CPF"));
    put(s->szVisitorCoachFile, TestDataFile("BALANCE.CPF"));
    // Both sides are computer coached by default, so no dialog or frame needs a person. Tests
    // switch a side to human where they need one.
    s->nHomeCoachKind = s->nVisitorCoachKind = COACH_KIND_COMPUTER;
}

size_t LiveBlocks()
{
    // Counts the blocks the headless layer still holds. Tests compare this before and after a
    // build and free to show every block was returned.
    return Headless::LiveBlocks().size();
}

// A rules record on a task with the real engine, outside any window.
struct RulesFixture : testing::Test {
    // Value-initialised so every path and kind a test does not set starts zeroed.
    GameSetup setup{};
    GameTask task{};
    _REFEREE* referee = nullptr;
    GameEngineState* engine = nullptr;

    void SetUp() override
    {
        // The data directory must be set before NewReferee, which opens the team files named in
        // the setup.
        ASSERT_FALSE(TestDataDir().empty());
        SetSeasonDataDir(TestDataDir().c_str());
        FillSetup(&setup);
        referee = NewReferee(&setup);
        ASSERT_NE(referee, nullptr);
        // The seed is set right before GameInit so the engine starts the same way on every run.
        BrennicSetNextSeed(5);
        engine = GameInit();
        task.pEngine = engine;
        task.pReferee = referee;
    }
    void TearDown() override
    {
        FreeReferee(referee);
        if (engine) GameDestroy(engine);
    }

    // One engine event of this frame, collected as the game flow does.
    void Event(int type, int value, EnginePlayer* player)
    {
        // Replaces the frame's whole event list with this one event, so earlier events are never
        // collected twice.
        engine->nEvents = 1;
        engine->Events[0] = EngineEvent{type, value, player};
        CollectGameEvents(&task);
    }
    // A play that ends with slot 0's player 3 down at y.
    void DownedAt(int y)
    {
        // Slot 0's player 3 is the runner in every play these tests end.
        EnginePlayer* p = engine->pTeam[0][3];
        // x is set to 0 so only y decides the gain.
        p->nX = 0;
        p->nY = y;
        Event(EV_DEAD, RESULT_DOWNED, p);
    }
};

TEST_F(RulesFixture, OpeningKickoffFollowsTheTossAndTheOptions)
{
    // The receiving side decides the possession and which side calls offence plays.
    struct Case {
        int receiving, possession, homeOffense, visitorOffense;
    } cases[] = {{1, 0, 1, 0}, {0, 1, 0, 1}};
    for (const Case& c : cases) {
        // A local play calling block. It is detached at the end of the test so the task never
        // points into a dead frame.
        PlayCalling calling{};
        calling.side[SIDE_HOME].offense = 0;
        calling.side[SIDE_VISITOR].offense = 1;
        task.pPlayCalling = &calling;
        // Only the receiving field and the goal change between the two cases.
        CoinTossResult toss{1, 1, 1, c.receiving, GOAL_EAST};
        ASSERT_EQ(StartKickoff(&task, &toss), 1);
        EXPECT_EQ(referee->nPossession, c.possession);
        // The kicking team is slot 0: its side calls the offence list.
        EXPECT_EQ(calling.side[SIDE_HOME].offense, c.homeOffense);
        EXPECT_EQ(calling.side[SIDE_VISITOR].offense, c.visitorOffense);
        // The kickoff is spotted at -540 and the ball position reads 35.
        EXPECT_EQ(engine->nSpotY, -540);
        EXPECT_EQ(referee->nBallPosition, 35);
        EXPECT_EQ(referee->nDown, 1);
        EXPECT_EQ(referee->nQuarter, 1);
        EXPECT_EQ(referee->nMinutes, GetGameOpts(GAMEOPTS_GAME)->quarterLength);
        EXPECT_EQ(referee->nPlayContext, PLAYCONTEXT_KICKOFF);
        EXPECT_EQ(referee->nGameState, GAMESTATE_NEXTSNAP);
        // The home goal alternates by quarter, starting from the toss's GOAL_EAST.
        EXPECT_EQ(referee->HomeSide[1], GOAL_EAST);
        EXPECT_EQ(referee->HomeSide[2], GOAL_WEST);
        EXPECT_EQ(referee->HomeSide[3], GOAL_EAST);
    }
    task.pPlayCalling = nullptr;
}

TEST_F(RulesFixture, ClockTicks)
{
    // One tick per case with 30 engine ticks, so every case costs exactly one second of live play.
    struct Case {
        int minutes, seconds, playClock;
        UINT status;
        int wantMinutes, wantSeconds, wantPlayClock;
        UINT wantStatus;
    } cases[] = {
        {3, 0, 20, CLOCK_GAME_RUNNING, 2, 59, 20, CLOCK_GAME_RUNNING | CLOCK_TWO_MINUTE},
        {5, 10, 20, CLOCK_GAME_RUNNING, 5, 9, 20, CLOCK_GAME_RUNNING},
        {0, 0, 20, CLOCK_GAME_RUNNING, 0, 0, 20, CLOCK_TIME_EXPIRED},
        {0, 0, 20, CLOCK_TIME_EXPIRED, 0, 0, 20, CLOCK_TIME_EXPIRED},
        // A play clock running out reloads from this game's own options.
        {9, 0, 1, CLOCK_PLAY_RUNNING, 9, 0, 37, CLOCK_PLAY_RUNNING | CLOCK_PLAY_CLOCK_OUT},
    };
    // A frame of a live play that takes a whole second of engine time.
    task.nGameState = GAMESTATE_PLAY;
    referee->nPlayContext = PLAYCONTEXT_SCRIMMAGE;
    engine->nTicksThisFrame = 30;
    for (const Case& c : cases) {
        referee->nMinutes = c.minutes;
        referee->nSeconds = c.seconds;
        referee->nPlayClock = c.playClock;
        // The play clock reloads from nDefPlayClock, so 37 here shows the reload did not come from
        // a fixed value.
        referee->nDefPlayClock = 37;
        referee->uClockStatus = c.status;
        TickGameClock(&task);
        EXPECT_EQ(referee->nMinutes, c.wantMinutes);
        EXPECT_EQ(referee->nSeconds, c.wantSeconds);
        EXPECT_EQ(referee->nPlayClock, c.wantPlayClock);
        EXPECT_EQ(referee->uClockStatus, c.wantStatus);
        // The engine's own clock readout follows the referee's minutes.
        EXPECT_EQ(engine->nClockMinutes, c.wantMinutes);
    }
}

// Every game, in the control room as in a week's tile, has one clock: it
// follows the engine's ticks while a play is live and takes the run-off of
// the simplified college clock between plays, never a second a frame nor
// the wall clock's time between plays.
TEST_F(RulesFixture, GameClockRunsOnEngineTimeAndRunsOffBetweenPlays)
{
    // How the play ends. This decides the run-off after it.
    enum End { kShort, kFirstDown, kIncomplete, kOut };
    struct Case {
        const char* what;
        int context, liveTicks, clockBefore;
        End end;
        int wantClock, wantQuarter;
    } cases[] = {
        {"short gain", PLAYCONTEXT_SCRIMMAGE, 95, 600, kShort, 600 - 3 - 34, 1},
        {"first down", PLAYCONTEXT_SCRIMMAGE, 106, 600, kFirstDown, 600 - 4 - 25, 1},
        {"incomplete", PLAYCONTEXT_SCRIMMAGE, 140, 600, kIncomplete, 600 - 5, 1},
        {"out of bounds", PLAYCONTEXT_SCRIMMAGE, 60, 600, kOut, 600 - 2, 1},
        {"a snap and a fall", PLAYCONTEXT_SCRIMMAGE, 5, 600, kShort, 600 - 1 - 34, 1},
        {"a try", PLAYCONTEXT_TRY, 90, 600, kIncomplete, 600, 1},
        // Time that runs out in the run-off ends the quarter there.
        {"the quarter's last play", PLAYCONTEXT_SCRIMMAGE, 90, 20, kShort,
         60 * GetRefereeQuarterLength(referee), 2},
    };
    // The three frame modes and flags a game can run in. Every case must give the same clock in
    // each.
    struct Kind {
        int frameMode;
        DWORD flags;
    } kinds[] = {{FRAMEMODE_TILE, TASK_RUNNING},
                 {FRAMEMODE_CONTROLROOM, TASK_RUNNING | TASK_FOREGROUND},
                 {FRAMEMODE_TILE_INSIDE, TASK_RUNNING | TASK_FOREGROUND}};
    // Each TickGameClock call below advances the engine by one tick, 30 to a second.
    engine->nTicksThisFrame = 1;
    for (const Kind& k : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(k.frameMode);
            task.nFrameMode = k.frameMode;
            task.dwFlags = k.flags;
            referee->nGameState = GAMESTATE_NEXTSNAP;
            // Each case starts from an empty event list and a fresh first and 10 at y -1000, so
            // cases cannot leak into one another.
            ResetPlayEvents(referee);
            referee->nQuarter = 1;
            referee->nPlayContext = c.context;
            referee->nDown = 1;
            referee->nToGo = 360;
            referee->nYardsToGo = 10;
            referee->ptLOS = POINT{0, -1000};
            referee->nMinutes = c.clockBefore / 60;
            referee->nSeconds = c.clockBefore % 60;
            referee->uClockStatus = CLOCK_GAME_RUNNING;
            // Between plays the engine's time is not game time.
            task.nGameState = GAMESTATE_NEXTSNAP;
            // 200 frames with about 6.6 seconds of wall time between them. The check right after
            // shows none of it reaches the game clock.
            for (int i = 0; i < 200; ++i) {
                TickGameClock(&task);
                Headless::Advance(33);
            }
            EXPECT_EQ(referee->nMinutes * 60 + referee->nSeconds, c.clockBefore);

            task.nGameState = GAMESTATE_PLAY;
            for (int i = 0; i < c.liveTicks; ++i) TickGameClock(&task);
            // The quarter's last play is left out because its 20 seconds run out during the
            // run-off, not during the live ticks.
            if (c.context != PLAYCONTEXT_TRY && c.clockBefore > 30) {
                // Live time is whole seconds of ticks: 95 ticks at 30 a second read as 3.
                EXPECT_EQ(referee->nMinutes * 60 + referee->nSeconds, c.clockBefore - c.liveTicks / 30);
            }
            switch (c.end) {
                case kShort:
                    // 3 yards of 36 units is short of the 10 to gain, so this is a short gain. 12
                    // yards below makes a first down.
                    DownedAt(-1000 + 3 * 36);
                    break;
                case kFirstDown:
                    DownedAt(-1000 + 12 * 36);
                    break;
                case kIncomplete:
                    Event(EV_DEAD, RESULT_INCOMPLETE, nullptr);
                    break;
                case kOut:
                    Event(EV_OUT_OF_BOUNDS, RESULT_DOWNED, engine->pTeam[0][3]);
                    break;
            }
            // Clears the collected frame so the ticks after the whistle see no new event.
            engine->nEvents = 0;
            // The frames from the whistle to the end of the play cost nothing.
            for (int i = 0; i < 20; ++i) TickGameClock(&task);
            // The run-off is charged here, at the end of the play, not while the frames tick.
            EndOfPlay(engine, referee);
            // For the last play, 20 seconds minus 3 live seconds cannot cover the 34 run-off, so
            // the quarter ends and its full length in seconds is loaded for quarter 2.
            EXPECT_EQ(referee->nMinutes * 60 + referee->nSeconds, c.wantClock);
            EXPECT_EQ(referee->nQuarter, c.wantQuarter);
        }
}

TEST_F(RulesFixture, QuartersEndAfterThePlayAndTheFourthEndsTheGame)
{
    struct Case {
        int quarter, possession, received;
        bool touchdown;
        int wantQuarter, wantState, wantContext, wantSpotY;
    } cases[] = {
        {1, 1, 0, false, 2, GAMESTATE_NEXTSNAP, PLAYCONTEXT_SCRIMMAGE, -900},
        // The team that received the opening kickoff kicks off the second half.
        {2, 1, 1, false, 3, GAMESTATE_NEXTSNAP, PLAYCONTEXT_KICKOFF, -540},
        {2, 1, 0, false, 3, GAMESTATE_CHANGE, PLAYCONTEXT_KICKOFF, -540},
        {4, 0, 0, false, 4, GAMESTATE_GAME_OVER, PLAYCONTEXT_SCRIMMAGE, -900},
        // A touchdown as time runs out still earns its try.
        {4, 0, 0, true, 4, GAMESTATE_NEXTSNAP, PLAYCONTEXT_TRY, 1728},
    };
    for (const Case& c : cases) {
        ResetPlayEvents(referee);
        referee->nQuarter = c.quarter;
        referee->nPossession = c.possession;
        // The side that received the opening kickoff. Comparing it with the possession decides
        // whether the second half begins with a change.
        referee->nReceivingTeam[0] = c.received;
        referee->nPlayContext = PLAYCONTEXT_SCRIMMAGE;
        referee->nDown = 1;
        referee->nToGo = 360;
        referee->nYardsToGo = 10;
        referee->ptLOS = POINT{0, -1000};
        // The clock has already expired, so this play's end must also end the quarter.
        referee->uClockStatus = CLOCK_TIME_EXPIRED;
        referee->nMinutes = referee->nSeconds = 0;
        // A stop at -900 keeps the ball with the same side and spots the next snap there.
        DownedAt(c.touchdown ? 1850 : -900);
        // The touchdown is marked both in the engine's event and in the referee's copy that was
        // already collected, so the end of play reads it as a score.
        if (c.touchdown) engine->Events[0].nValue = RESULT_TOUCHDOWN;
        if (c.touchdown) referee->pEvent[0].penalty = RESULT_TOUCHDOWN;
        EndOfPlay(engine, referee);
        EXPECT_EQ(referee->nQuarter, c.wantQuarter) << c.quarter;
        EXPECT_EQ(referee->nGameState, c.wantState) << c.quarter;
        EXPECT_EQ(referee->nPlayContext, c.wantContext) << c.quarter;
        EXPECT_EQ(engine->nSpotY, c.wantSpotY) << c.quarter;
        // Only a quarter that actually ended reloads the clock and clears its status.
        if (c.wantQuarter != c.quarter) {
            EXPECT_EQ(referee->nMinutes, GetRefereeQuarterLength(referee));
            EXPECT_EQ(referee->uClockStatus, 0u);
        }
    }
}

TEST_F(RulesFixture, CollectKeepsAtMostFiftyEventsAndNamesTheCarrier)
{
    // Any event without a player of its own is credited to the engine's ball carrier.
    EnginePlayer* carrier = engine->pTeam[1][2];
    carrier->nX = 70;
    engine->pBallCarrier = carrier;
    // Sixty engine events go in. The referee keeps the first fifty and drops the rest.
    engine->nEvents = 60;
    for (auto& e : engine->Events) e = EngineEvent{EV_TACKLE, 1, nullptr};
    // Returns the type of the collected events, here all tackles.
    EXPECT_EQ(CollectGameEvents(&task), EV_TACKLE);
    ASSERT_EQ(referee->nEvents, 50);
    EXPECT_EQ(referee->pEvent[49].pPlayer, carrier);
    // Naming the carrier does not copy its x of 70 into the event's point.
    EXPECT_EQ(referee->pEvent[49].ptPlayer.x, 0);
    engine->pBallCarrier = nullptr;
    ResetPlayEvents(referee);
    EXPECT_EQ(referee->nEvents, 0);
}

TEST_F(RulesFixture, ScanMarksTurnoversAndReadsTheFieldHalfFromY)
{
    // The defender intercepts and the runner's event places him at (300, -400).
    EnginePlayer* defender = engine->pTeam[1][0];
    EnginePlayer* runner = engine->pTeam[0][0];
    runner->nX = 300;
    runner->nY = -400;
    _FBEVENT events[] = {{EV_PLAY_START, 1, {0, 0}, {0, 0}, nullptr},
                         {EV_GAIN, GAIN_INTERCEPTION, {0, 0}, {0, 0}, defender},
                         {18, 0, {300, -400}, {0, 0}, runner}};
    PlayOutcome outcome{};
    DWORD flags = ScanPlayEvents(events, 3, PLAYCONTEXT_SCRIMMAGE, &outcome);
    // The scan sets these bits for the interception and its return, and no PLAYFLAG_STARTED even
    // though the list opens with EV_PLAY_START.
    EXPECT_EQ(flags & 0x800802u, 0x800802u);
    EXPECT_EQ(flags & PLAYFLAG_STARTED, 0u);
    // The field half is read from y alone: -400 is negative, so it is the own half.
    EXPECT_TRUE(flags & PLAYFLAG_OWN_HALF);
    EXPECT_FALSE(flags & PLAYFLAG_FAR_HALF);
}

TEST_F(RulesFixture, APracticePlayStartsAndIsMeasuredWhereTheBallPlacerPutTheBall)
{
    // A practice play starts from a scrimmage set up on the task, with no kickoff.
    ASSERT_EQ(StartScrimmage(&task), 1);
    struct Case {
        int x, y;
        int wantX, wantPosition;
    } cases[] = {{120, -1620, 120, 5}, {500, 1440, 240, 90}, {-600, 0, -240, 50}};
    // A runner of slot 0 downed three yards past the line the play started on,
    // and what the coach books for that play.
    auto threeYardRun = [&](int fromY) {
        Event(EV_PLAY_START, 1, nullptr);
        DownedAt(fromY + 3 * 36);
        // Sized to the referee's count so FillRulesInput has room for every collected event.
        std::vector<RulesEvent> events(size_t(referee->nEvents));
        RulesInput in;
        FillRulesInput(referee, engine, &in, events.data(), referee->nEvents);
        t_playres results[3];
        BuildPlayResults(in, DecidePlayOutcome(in), results);
        return results[0].nYardage;
    };
    for (const Case& c : cases) {
        // The spot applied during a play is taken when that play ends.
        SetPendingBallSpot(c.x, c.y);
        // This first run's yardage is not checked. It only gives EndOfPracticePlay a play to
        // close.
        threeYardRun(referee->ptLOS.y);
        EndOfPracticePlay(engine, referee);
        // Events are cleared after each practice play so the next play does not measure old ones.
        ResetPracticePlayEvents(referee);
        EXPECT_EQ(engine->nSpotX, c.wantX) << c.y;
        EXPECT_EQ(engine->nSpotY, c.y);
        EXPECT_EQ(referee->ptLOS.x, c.wantX) << c.y;
        EXPECT_EQ(referee->ptLOS.y, c.y);
        EXPECT_EQ(referee->nBallPosition, c.wantPosition) << c.y;
        // The next play runs from there; without a new spot the ball comes
        // back to it afterwards.
        EXPECT_EQ(threeYardRun(c.y), 3) << c.y;
        EndOfPracticePlay(engine, referee);
        ResetPracticePlayEvents(referee);
        // With no new spot, the ball goes back to the last one instead of where the runner fell.
        EXPECT_EQ(engine->nSpotY, c.y);
        EXPECT_EQ(referee->ptLOS.y, c.y);
        EXPECT_EQ(referee->nGameState, GAMESTATE_NEXTSNAP);
    }
}

// ---- Coin toss ------------------------------------------------------------------

TEST(CoinToss, ComputerCoachesTossThroughBoxesAndTheWinnerReceives)
{
    // The toss keeps its result between calls, so it is reset before each test.
    ResetCoinToss();
    HWND owner = CreateWindow("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Two computer coaches answer every box themselves, so the call returns 1 without a person.
    ASSERT_EQ(CoinToss(owner, "Home U", "Away St", COACH_KIND_COMPUTER, COACH_KIND_COMPUTER, "", 0, 0, 0), 1);
    std::vector<std::string> captions;
    for (const auto& box : Headless::MessageBoxes()) captions.push_back(box.caption);
    CoinTossResult* r = GetCoinTossResult();
    ASSERT_NE(r, nullptr);
    // Exactly five boxes, in this order: the call, the result, the winner, who receives, and the
    // recap.
    ASSERT_EQ(captions.size(), 5u);
    EXPECT_EQ(captions[0], "Visitor Calls Coin in air");
    EXPECT_EQ(captions[1], "Coin Toss Result");
    EXPECT_EQ(captions[2], r->winner ? "Visitor Wins" : "Home Wins");
    EXPECT_EQ(captions[3], r->winner ? "Visitor Will Receive" : "Home Team Will Receive");
    EXPECT_EQ(captions[4], "Coin Toss Recap");
    // The winner is the visitor exactly when the call matched the coin.
    EXPECT_EQ(r->winner, r->call == r->toss ? 1 : 0);
    EXPECT_EQ(r->receiving, r->winner ? 0 : 1);
    DestroyWindow(owner);
}

// What a person's toss dialogs need: the skin, the palette, the controls
// and the dialog font.
void PrepareTossDialogs()
{
    // These steps must run before a toss shows a person's dialog. Callers wrap this in
    // ASSERT_NO_FATAL_FAILURE because an ASSERT here only returns from the helper.
    ResetCoinToss();
    SetUpSkin();
    UseMasterPalette();
    ASSERT_EQ(LoadControlLibraries(), 1);
    AddFontResource(TestDataFile("fdlg.fon").c_str());
}

// The rules take their direction origin from the home stadium's orientation,
// one less, 0 giving 3; a damaged value wraps as a 32-bit subtraction (the
// least one overflowed).
TEST(Referee, TakesItsDirectionFromTheHomeStadium)
{
    // The process id in the name keeps parallel test runs from writing the same copy.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("origin_" + std::to_string(::getpid()) + ".TDF");
    std::filesystem::copy_file(TestDataFile("ARROWMER.TDF"), copy,
                               std::filesystem::copy_options::overwrite_existing);
    GameSetup setup{};
    FillSetup(&setup);
    std::strncpy(setup.szHomeTeamFile, copy.c_str(), 511);
    for (auto [stored, want] : {std::pair{0, 3}, std::pair{1, 0}, std::pair{4, 3},
                                std::pair{INT32_MIN, INT32_MAX}}) {
        // Each pass fetches the STAD chunk, writes one orientation, stores the chunk back into the
        // copy and frees it. Only then is a referee built, and that referee reads the stored
        // value.
        HGLOBAL chunk = TeamFetchChunk(nullptr, copy.c_str(), "STAD");
        ASSERT_NE(chunk, nullptr);
        static_cast<StadiumChunk*>(GlobalLock(chunk))->orientation = stored;
        GlobalUnlock(chunk);
        ASSERT_TRUE(TeamModifyResource(nullptr, copy.c_str(), "STAD", chunk));
        GlobalFree(chunk);
        _REFEREE* referee = NewReferee(&setup);
        ASSERT_NE(referee, nullptr);
        EXPECT_EQ(referee->nDirOrigin, want) << stored;
        FreeReferee(referee);
    }
    std::filesystem::remove(copy);
}

// Two human coaches answer the three dialogs: the visitor calls tails, the
// winner elects to kick and then picks the goal he defends.
TEST(CoinToss, HumanCoachesAnswerTheDialogsAndTheKickerPicksTheGoal)
{
    ASSERT_NO_FATAL_FAILURE(PrepareTossDialogs());
    const std::string team = TestDataFile("ARROWMER.TDF");
    // The goal dialog's buttons depend on the stadium, so the test picks the first one for
    // whichever layout the team file has.
    const bool eastWest = TestStadiumOrientation(team.c_str()) == 1;
    const int firstGoalButton = eastWest ? 1206 : 1204;  // West or North
    std::filesystem::create_directories(PICTURE_DIR);
    // Each line waits for a named window and then acts on it: the visitor's call, the winner's
    // choice, then a screenshot and a click in the goal dialog.
    std::string script =
        "when \"Coin Toss\" click control 1201 in \"Coin Toss\"\n"
        "advance 200\n"
        "when \"Coin Toss\" click control 1202 in \"Coin Toss\"\n"
        "advance 200\n"
        "when \"Choose Your Goal\" screenshot \"" +
        std::string(PICTURE_DIR) + "/goaldialog\"\n" + "click control " + std::to_string(firstGoalButton) +
        " in \"Choose Your Goal\"\n";
    ASSERT_TRUE(Headless::Script(script));
    HWND owner = CreateWindow("STATIC", "", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The count before the toss lets the test find the boxes this toss adds.
    size_t boxes = Headless::MessageBoxes().size();
    ASSERT_EQ(
        CoinToss(owner, "Home U", "Away St", COACH_KIND_HUMAN, COACH_KIND_HUMAN, team.c_str(), 2, 12, 0), 1);
    const CoinTossResult* r = GetCoinTossResult();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->call, 0);
    EXPECT_EQ(r->winner, r->toss == 0 ? 1 : 0);
    EXPECT_EQ(r->receiving, r->winner);  // the winner kicks
    // The winner chose the goal he defends.
    const int chosen = eastWest ? GOAL_WEST : GOAL_NORTH;
    // The chosen goal is the winner's. When the visitor wins, the home side gets the opposite
    // goal, two steps round the four directions.
    EXPECT_EQ(r->homeGoal, r->winner ? (chosen + 2) % 4 : chosen);
    auto all = Headless::MessageBoxes();
    ASSERT_GT(all.size(), boxes);
    EXPECT_EQ(all.back().caption, "Coin Toss Recap");
    DestroyWindow(owner);
}

// The game window destroyed while a toss dialog waits (its game left the
// room): the toss ends and takes its dialog along, though the dialog's owner
// (the game window's top-level window) stays.
HWND gTossGameWindow = nullptr;

TEST(CoinToss, AGameWindowGoneMidTossLeavesNoDialogBehind)
{
    ASSERT_NO_FATAL_FAILURE(PrepareTossDialogs());
    HWND room =
        CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    gTossGameWindow =
        CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 480, 336, room, nullptr, nullptr, nullptr);
    // Polls every 50 ms until the toss dialog exists. It then stops itself and destroys the game
    // window under the waiting dialog.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        if (FindWindow(nullptr, "Coin Toss")) {
            KillTimer(nullptr, id);
            DestroyWindow(gTossGameWindow);
        }
    });
    // The toss gives up with 0 when its window goes away.
    EXPECT_EQ(CoinToss(gTossGameWindow, "Home U", "Away St", COACH_KIND_HUMAN, COACH_KIND_HUMAN,
                       TestDataFile("ARROWMER.TDF").c_str(), 2, 12, 0),
              0);
    EXPECT_FALSE(IsWindow(gTossGameWindow));
    // No toss dialog survives, though the room window that owned the game window is still there.
    EXPECT_EQ(FindWindow(nullptr, "Coin Toss"), nullptr);
    DestroyWindow(room);
}

// ---- Play calling, lineups and the game's objects -----------------------------------

TEST(PlayCalling, CompactRosterKeepsFilledRecordsInOrder)
{
    // GHND gives zeroed memory, so fields the loop does not set start at 0.
    HGLOBAL block = GlobalAlloc(GHND, 5 * sizeof(RosterPlayer));
    auto* players = static_cast<RosterPlayer*>(GlobalLock(block));
    // A position of -1 marks an empty record. Position 0 is kept as filled.
    const int positions[5] = {-1, 4, -1, 7, 0};
    for (int i = 0; i < 5; ++i) {
        players[i].position = static_cast<int16_t>(positions[i]);
        players[i].number = static_cast<int16_t>(10 + i);
    }
    GlobalUnlock(block);
    // Three filled records are moved to the front, keeping their order: numbers 11, 13 and 14.
    EXPECT_EQ(CompactRoster(block, 5), 3);
    players = static_cast<RosterPlayer*>(GlobalLock(block));
    EXPECT_EQ(players[0].number, 11);
    EXPECT_EQ(players[1].number, 13);
    EXPECT_EQ(players[2].number, 14);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(PlayCalling, PlayerGrades)
{
    RosterPlayer kicker{};
    kicker.kick = 90;
    kicker.presence = 60;
    char text[32];
    EXPECT_EQ(GetPlayerGrade(&kicker, 8, text), 78);
    EXPECT_STREQ(text, "Average");
    // Position 15 gives a grade of 0.
    EXPECT_EQ(GetPlayerGrade(&kicker, 15, text), 0);
}

// What could not be read is said, naming the side, its team (as the team
// list names its data file) and the file: "a team's playbook, roster or
// depth chart could not be read" named neither.
TEST(PlayCalling, AMissingFileIsRefusedWithoutLeaksAndNamed)
{
    ASSERT_FALSE(TestDataDir().empty());
    const std::filesystem::path lists =
        std::filesystem::temp_directory_path() / ("playcall_" + std::to_string(::getpid()));
    std::filesystem::create_directories(lists);
    GameSetup setup{};
    FillSetup(&setup);
    // The second field of the line is the name the messages use.
    std::ofstream(lists / "teams.inf")
        << "[Teams]\n0=Quennick,Quennick Tech," << setup.szVisitorTeamFile << ",BALANCE.CPF,OPTION.PBK\n";
    SetSeasonDataDir(lists.c_str());
    // Clears the cached team list so the new teams.inf is read.
    ResetTeamInfoLookup();
    size_t before = LiveBlocks();
    std::string why;
    std::strcpy(setup.szVisitorPlaybook, "/nonexistent/NONE.PBK");
    // On every failure the call returns null and writes the reason into why.
    EXPECT_EQ(NewPlayCalling(&setup, &why), nullptr);
    EXPECT_EQ(why, "the playbook /nonexistent/NONE.PBK of the visitors (Quennick Tech) could not be read");
    setup.szVisitorPlaybook[0] = 0;
    EXPECT_EQ(NewPlayCalling(&setup, &why), nullptr);
    EXPECT_EQ(why, "no playbook is chosen for the visitors (Quennick Tech)");
    FillSetup(&setup);
    setup.nHomeCoachKind = COACH_KIND_HUMAN;
    std::strcpy(setup.szHomeTeamFile, "/nonexistent/NONE.TDF");
    EXPECT_EQ(NewPlayCalling(&setup, &why), nullptr);
    EXPECT_EQ(why, "the roster of the home team in /nonexistent/NONE.TDF could not be read");
    // A side handed no team data file (its list line cut short) is said so.
    setup.szHomeTeamFile[0] = 0;
    EXPECT_EQ(NewPlayCalling(&setup, &why), nullptr);
    EXPECT_EQ(why, "no team data file is named for the home team");
    // Failures are only reported through the text, never through a box, and nothing leaks.
    EXPECT_TRUE(Headless::MessageBoxes().empty());
    EXPECT_EQ(LiveBlocks(), before);
    // Puts the season data directory back for the tests that follow.
    SetSeasonDataDir(nullptr);
    std::filesystem::remove_all(lists);
}

// A human side is played, not refused: its frame waits hidden until the side
// is asked for a play, and a computer side's never shows. Without its panes
// (here, before the skin's dialog class exists) a human side could never call
// a play, so the game is refused rather than left waiting.
TEST(PlayCalling, AHumanSideGetsAFrameThatShowsWhenItIsAskedForAPlay)
{
    ASSERT_FALSE(TestDataDir().empty());
    GameSetup setup{};
    FillSetup(&setup);
    setup.nVisitorCoachKind = COACH_KIND_HUMAN;
    WNDCLASS skin{};
    // The skin's dialog class exists only after SetUpSkin. If it has not been registered yet, the
    // test first checks the refusal and its debug message.
    if (!GetClassInfo(GetModuleHandle(nullptr), "CW20DialogClass", &skin)) {
        size_t before = LiveBlocks();
        EXPECT_EQ(NewPlayCalling(&setup), nullptr);
        EXPECT_EQ(LiveBlocks(), before);
        EXPECT_NE(Headless::DebugText().find("the Visitors side's play-calling panes cannot be made"),
                  std::string::npos);
    }
    SetUpSkin();
    ASSERT_EQ(LoadControlLibraries(), 1);
    AddFontResource(TestDataFile("fdlg.fon").c_str());
    PlayCalling* calling = NewPlayCalling(&setup);
    ASSERT_NE(calling, nullptr);
    EXPECT_TRUE(Headless::MessageBoxes().empty());
    PlayCallSide& visitor = calling->side[SIDE_VISITOR];
    PlayCallSide& home = calling->side[SIDE_HOME];
    EXPECT_EQ(visitor.coachKind, COACH_KIND_HUMAN);
    // A human side still reports computerPlays as 1.
    EXPECT_EQ(visitor.computerPlays, 1);
    ASSERT_NE(visitor.hFrame, nullptr);
    EXPECT_FALSE(IsWindowVisible(visitor.hFrame));
    // RequestPlay waits on this state until a person answers.
    int state = CALLSTATE_CALLING;
    visitor.pSubState = &state;
    // Returns 0 and leaves the state at calling while it waits for a person.
    EXPECT_EQ(RequestPlay(&visitor, nullptr, nullptr), 0);
    EXPECT_EQ(state, CALLSTATE_CALLING);  // waits for the person
    EXPECT_TRUE(IsWindowVisible(visitor.hFrame));
    EXPECT_TRUE(IsWindowVisible(visitor.hPanes[0]));
    EXPECT_FALSE(home.hFrame && IsWindowVisible(home.hFrame));
    // The playbooks are taken before the free. The test closes them itself afterwards.
    PBK_REF* books[2] = {visitor.playbook, home.playbook};
    EXPECT_EQ(FreePlayCalling(calling), 1);
    for (PBK_REF* book : books) ClosePlaybook(book);
}

TEST(PlayCalling, HistoryGrowsByOnePerPlay)
{
    ASSERT_FALSE(TestDataDir().empty());
    GameSetup setup{};
    FillSetup(&setup);
    PlayCalling* calling = NewPlayCalling(&setup);
    ASSERT_NE(calling, nullptr);
    // Only the home side's chosen play is set. The visitor's history records it in slot 6.
    calling->side[SIDE_HOME].chosenPlay = 4;
    // Each call adds one entry to the visitor's history.
    for (int i = 0; i < 3; ++i) AddPlayHistory(calling);
    EXPECT_EQ(calling->side[SIDE_VISITOR].historyCount, 3);
    auto* plays = static_cast<int32_t*>(GlobalLock(calling->side[SIDE_VISITOR].hHistoryPlays));
    EXPECT_EQ(plays[6], 4);
    EXPECT_EQ(plays[8], 0);  // the visitor started on defence
    GlobalUnlock(calling->side[SIDE_VISITOR].hHistoryPlays);
    // After the swap the visitor is on offence and the home side is not.
    SwapOffense(&calling->side[SIDE_HOME], &calling->side[SIDE_VISITOR]);
    EXPECT_EQ(PlayCallingOffenseFlag(calling, 1), 1);
    EXPECT_EQ(PlayCallingOffenseFlag(calling, 0), 0);
    PBK_REF* books[2] = {calling->side[0].playbook, calling->side[1].playbook};
    EXPECT_EQ(FreePlayCalling(calling), 1);
    for (PBK_REF* book : books) ClosePlaybook(book);
}

struct GameWindow : testing::Test {
    HWND window = nullptr;
    void SetUp() override
    {
        ASSERT_FALSE(TestDataDir().empty());
        SetSeasonDataDir(TestDataDir().c_str());
        WNDCLASS wc{};
        wc.lpfnWndProc = GameWndProc;
        // The window keeps the game's object slots in its extra bytes.
        wc.cbWndExtra = GAME_WND_EXTRA;
        wc.lpszClassName = "TEST_GAME_WINDOW";
        RegisterClass(&wc);
        window = CreateWindow("TEST_GAME_WINDOW", "", 0, 0, 0, 600, 440, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // The options are loaded once here and stay loaded for the whole process.
        GetGameOpts(GAMEOPTS_GAME);  // the process-wide options stay loaded
    }
    void TearDown() override { DestroyWindow(window); }
};

TEST_F(GameWindow, ObjectsAreBuiltAndFreedWhole)
{
    size_t before = LiveBlocks();
    GameSetup setup{};
    FillSetup(&setup);
    // The last argument 0 builds the objects quietly. The failure test below passes 1 and expects
    // one box per failure.
    ASSERT_EQ(InitGameObjects(window, &setup, 0), 1);
    for (int n : {GAMESLOT_SETUP, GAMESLOT_ENGINE, GAMESLOT_COACH, GAMESLOT_PLAYCALLING, GAMESLOT_REFEREE,
                  GAMESLOT_TEAMTEXTS})
        EXPECT_NE(GetGameWindowSlot(window, n), 0) << n;
    EXPECT_EQ(FreeGameObjects(window), 1);
    // Slot 0 is not checked here, while the failure test checks every slot from 0.
    for (int n = 1; n < GAMESLOT_COUNT; ++n) EXPECT_EQ(GetGameWindowSlot(window, n), 0) << n;
    EXPECT_EQ(LiveBlocks(), before);
}

// The advice record a side reads is the coach's for its role, and reading it
// leaves the coach and its blocks unlocked again.
TEST_F(GameWindow, TheAdviceBlockFollowsTheSidesRole)
{
    SetUpSkin();
    ASSERT_EQ(LoadControlLibraries(), 1);
    GameSetup setup{};
    FillSetup(&setup);
    setup.nHomeCoachKind = COACH_KIND_HUMAN;
    ASSERT_EQ(InitGameObjects(window, &setup, 0), 1);
    // The coach record holds the offence and defence advice blocks.
    auto coach = reinterpret_cast<HGLOBAL>(GetGameWindowSlot(window, GAMESLOT_COACH));
    auto* calling = reinterpret_cast<PlayCalling*>(GetGameWindowSlot(window, GAMESLOT_PLAYCALLING));
    ASSERT_NE(calling, nullptr);
    auto* record = static_cast<t_game_coach*>(GlobalLock(coach));
    HGLOBAL blocks[2] = {record->hOffAdvice, record->hDefAdvice};
    GlobalUnlock(coach);
    for (int role : {0, 1}) {
        auto* advice = static_cast<_ADVICE_DATA*>(GlobalLock(blocks[role]));
        // 10 marks offence and 11 marks defence, so the value read back shows which block was
        // handed out.
        advice->nGoal = 10 + role;
        GlobalUnlock(blocks[role]);
    }
    PlayCallSide& home = calling->side[SIDE_HOME];
    EXPECT_EQ(GetAdviceBlock(&home), nullptr);  // not yet asked for a play: no game window
    // A side can only reach the coach through its game window.
    home.hGameWnd = window;
    for (int role : {0, 1}) {
        home.offense = role;
        _ADVICE_DATA* advice = GetAdviceBlock(&home);
        ASSERT_NE(advice, nullptr);
        EXPECT_EQ(advice->nGoal, 10 + role);
        ReleaseAdviceBlock(&home, advice);
        // Releasing must undo every lock the read took, on the advice block and on the coach
        // record.
        EXPECT_EQ(GlobalFlags(blocks[role]) & GMEM_LOCKCOUNT, 0u);
        EXPECT_EQ(GlobalFlags(coach) & GMEM_LOCKCOUNT, 0u);
    }
    EXPECT_EQ(FreeGameObjects(window), 1);
}

TEST_F(GameWindow, AFailedObjectRollsEverythingBack)
{
    size_t before = LiveBlocks();
    struct Case {
        const char* name;
        void (*spoil)(GameSetup*);
    } cases[] = {
        {"playbook", [](GameSetup* s) { std::strcpy(s->szHomePlaybook, "/nonexistent/NONE.PBK"); }},
        {"team", [](GameSetup* s) { std::strcpy(s->szVisitorTeamFile, "/nonexistent/NONE.TDF"); }},
        {"human side's team",
         [](GameSetup* s) {
             s->nHomeCoachKind = COACH_KIND_HUMAN;
             std::strcpy(s->szHomeTeamFile, "/nonexistent/NONE.TDF");
         }},
    };
    for (const Case& c : cases) {
        GameSetup setup{};
        FillSetup(&setup);
        c.spoil(&setup);
        // Building stops at the bad file and frees whatever was already built.
        EXPECT_EQ(InitGameObjects(window, &setup, 1), 0) << c.name;
        for (int n = 0; n < GAMESLOT_COUNT; ++n) EXPECT_EQ(GetGameWindowSlot(window, n), 0) << c.name << n;
        EXPECT_EQ(LiveBlocks(), before) << c.name;
    }
    // One box a failure, saying why.
    auto boxes = Headless::MessageBoxes();
    // One box per case, three in all.
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) EXPECT_EQ(box.caption, "Game Setup");
}

TEST_F(GameWindow, ADamagedUniformPictureKeepsTheTableColours)
{
    // The home team's uniform picture claims a header of 1 GiB, which would
    // put its colour table far outside the chunk.
    GameSetup setup{};
    FillSetup(&setup);
    std::string damaged = (std::filesystem::temp_directory_path() / "damaged_unif.TDF").string();
    std::filesystem::copy_file(setup.szHomeTeamFile, damaged,
                               std::filesystem::copy_options::overwrite_existing);
    HGLOBAL unif = TeamFetchChunk(nullptr, damaged.c_str(), "UNIF");
    ASSERT_NE(unif, nullptr);
    // Only the header size is changed. The rest of the picture stays as it was.
    static_cast<BITMAPINFOHEADER*>(GlobalLock(unif))->biSize = 0x40000000;
    GlobalUnlock(unif);
    ASSERT_TRUE(TeamModifyResource(nullptr, damaged.c_str(), "UNIF", unif));
    GlobalFree(unif);
    std::strncpy(setup.szHomeTeamFile, damaged.c_str(), 511);

    HGLOBAL visitor = TeamFetchChunk(nullptr, setup.szVisitorTeamFile, "UNIF");
    ASSERT_NE(visitor, nullptr);
    // The colour table starts 40 bytes in, right after a BITMAPINFOHEADER.
    auto* colours = reinterpret_cast<const RGBQUAD*>(static_cast<const BYTE*>(GlobalLock(visitor)) + 40);

    // The setup is put in the window slot just for SetGamePalette to read, then taken out again.
    SetGameWindowSlot(window, GAMESLOT_SETUP, reinterpret_cast<LONG_PTR>(&setup));
    SetGamePalette(window);
    SetGameWindowSlot(window, GAMESLOT_SETUP, 0);
    HPALETTE* master = GetMasterPaletteSlot();
    ASSERT_TRUE(master && *master);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(*master, 0, 256, e), 256u);
    // Entries 64 to 95 stay black because the damaged home picture supplies no colours.
    for (int i = 64; i <= 95; ++i) EXPECT_EQ(e[i].peRed | e[i].peGreen | e[i].peBlue, 0) << i;
    for (int i = 192; i <= 223; ++i) {
        // Entries 192 to 223 copy the visitor's table at the same indices.
        EXPECT_EQ(e[i].peRed, colours[i].rgbRed) << i;
        EXPECT_EQ(e[i].peBlue, colours[i].rgbBlue) << i;
    }
    GlobalUnlock(visitor);
    GlobalFree(visitor);
    std::filesystem::remove(damaged);
}

TEST_F(GameWindow, DebugCommandsAndTheSaveQuestion)
{
    // With no person present, the default button answers and the call returns 1.
    EXPECT_EQ(ConfirmSaveGame(window), 1);  // the default button answers
    EXPECT_EQ(SendMessage(window, WM_USER + 100, 0, 0), 0);
    MINMAXINFO info{};
    SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The tracking limits match the 600 by 440 window the fixture made.
    EXPECT_EQ(info.ptMaxTrackSize.x, 600);
    EXPECT_EQ(info.ptMinTrackSize.y, 440);
}

}  // namespace
