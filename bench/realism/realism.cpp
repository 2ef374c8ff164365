// realism N S [--data DIR] [--flow [--quarter M] [--tiles [--week N]]] [--csv FILE] [--maxframes N]
// [--check]
// realism N S --onside [--data DIR] [--check]:
// plays N computer-against-computer games, first seed S, and prints the
// season's football figures, one "name: value" line each, then the number of
// play invariants the run broke. --check turns a figure out of its range or a
// breach into exit status 1.
//
// Without --flow the games are driven here, straight through the engine: the
// generated teams and playbooks of the data directory, the lineups from the
// depth charts as the runtime builds them, the computer coach calling both
// sides, the runtime's rules judging each play, and a simplified college clock.
// With --flow every game runs through the program's own game flow instead;
// with --tiles too, as the tiles of a season's week, N games at a time with
// --week (half the catalogue's teams without it). --quarter sets the minutes
// of a quarter there (1-15, 15 without it). With --onside N onside kicks
// are played instead of games (onside.cpp).
#include "realism.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../outside/brennic/src/random.h"
#include "brennic/testkit.h"
#include "catalog.h"
#include "figures.h"
#include "holmtar.h"
#include "judged.h"
#include "ombrek.h"
#include "plat/crt.h"
#include "plat/platform.h"
#include "plat/windows.h"
#include "rulescore.h"
#include "seasonenv.h"
#include "teamdata.h"
#include "teams.h"
#include "zorbel.h"

#ifndef REALISM_DATA_DIR
#define REALISM_DATA_DIR "."
#endif

using namespace brennic;
using namespace brennic::testkit;
using realism::Breaches;
using realism::ReportedStats;
using realism::Team;
using realism::TeamStats;

namespace {

// Where a player may stand at all, in inches from the centre of the field:
// the sidelines and end lines with room for a run-out past them.
constexpr int kWorldX = 1100, kWorldY = 2300;
// The shell ends a play on the second frame past its limit and then spends one
// frame on the end command: a play's dead ball comes no later than this many
// frames past the limit.
constexpr int kShellEndFrames = 3;
// The share of plays the shell may have to end itself.
constexpr double kMaxForcedShare = 0.005;

// What the offence called, read from its play body.
enum class Design { kNone, kRun, kPass, kKick };

Design DesignOf(const std::vector<uint8_t>& body)
{
    if (body.empty()) return Design::kNone;  // the engine's default play
    bool pass = false, kick = false;
    size_t at = 0;
    for (int rec = 0; rec < BRENNIC_PLAY_RECORDS && at + sizeof(BrennicControlTag) <= body.size(); ++rec) {
        BrennicControlTag tag;
        std::memcpy(&tag, body.data() + at, sizeof tag);
        at += sizeof tag;
        for (int c = 0; c < tag.numcommands && at + sizeof(BrennicCommandTag) <= body.size(); ++c) {
            BrennicCommandTag cmd;
            std::memcpy(&cmd, body.data() + at, sizeof cmd);
            at += sizeof cmd;
            pass = pass || cmd.command == BRENNIC_CMD_PASS;
            kick = kick || cmd.command == BRENNIC_CMD_PUNT || cmd.command == BRENNIC_CMD_FIELD_GOAL ||
                   cmd.command == BRENNIC_CMD_TRY_KICK || cmd.command == BRENNIC_CMD_KICKOFF ||
                   cmd.command == BRENNIC_CMD_ONSIDE;
        }
    }
    return kick ? Design::kKick : pass ? Design::kPass : Design::kRun;
}

int FieldGoalBand(int yards)
{
    return yards < 30 ? 0 : yards < 40 ? 1 : yards < 50 ? 2 : 3;
}

// One game between two catalogue teams, played straight through the engine.
class Game {
   public:
    Game(uint64_t seed, Team& visitor, Team& home, int maxFrames, Breaches& breaches)
        : sh_(seed), rng_(seed, 7), seed_(seed), team_{&visitor, &home}, breaches_(breaches)
    {
        sh_.SetMaxFrames(maxFrames);
        maxFrames_ = maxFrames;
        sh_.onFrame = [this](GameEngineState* s, int) { WatchFrame(s); };
    }
    ~Game()
    {
        if (coach_) ShutdownGameCoach(coach_);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // False when the game could not be set up or a play never ended.
    bool Play(TeamStats out[2], ReportedStats reported[2], int& forcedPlays, int& snaps,
              realism::TouchdownCount& touchdowns);
    // The points the outcome table's rows gave over the game.
    int TablePoints() const { return tablePoints_; }

   private:
    // The side's call from the coach, retrieved; an empty body when every try fails.
    std::vector<uint8_t> Call(int team, bool offense);
    void Count(const PlayResult& r, TeamStats st[2]) const;
    void CountReported(const PlaySetup& p, const PlayResult& r, const RulesDecision& d,
                       ReportedStats rep[2]) const;
    void FillReferee();
    void WatchFrame(const GameEngineState* s);
    void CheckPlay(const PlayResult& r, const RulesDecision* d);

    FakeShell sh_;
    Pcg32 rng_;
    uint64_t seed_;
    Team* team_[2];  // [0] visitor, [1] home
    HGLOBAL coach_ = nullptr;
    _REFEREE ref_{};
    int score_[2] = {};
    int possession_ = 0;  // the team in slot 0
    int context_ = PLAYCONTEXT_KICKOFF, down_ = 0, yardsToGo_ = 0, toGo_ = 0;
    int spotX_ = 0, spotY_ = -540;
    int quarter_ = 1, clock_ = 900;
    Breaches& breaches_;
    int maxFrames_ = 900;
    int tablePoints_ = 0;
    bool outsideWorld_ = false, eventOverflow_ = false;  // seen on some frame of the current play
};

void Game::WatchFrame(const GameEngineState* s)
{
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i) {
            const EnginePlayer* pl = s->pTeam[t][i];
            if (pl && (std::abs(pl->nX) > kWorldX || std::abs(pl->nY) > kWorldY)) outsideWorld_ = true;
        }
    if (s->nEvents < 0 || s->nEvents > ENGINE_MAX_EVENTS) eventOverflow_ = true;
}

// The invariants one play keeps; d is null for a play the rules never saw.
void Game::CheckPlay(const PlayResult& r, const RulesDecision* d)
{
    if (outsideWorld_) breaches_.Add(realism::kPlayerOutsideWorld);
    if (eventOverflow_) breaches_.Add(realism::kEventsPerFrame);
    outsideWorld_ = eventOverflow_ = false;
    if (!r.snapped) return;
    int terminals = 0;
    for (const Collected& e : r.events)
        if (e.type == EV_DEAD || e.type == EV_OUT_OF_BOUNDS) ++terminals;
    if (terminals != 1) breaches_.Add(realism::kTerminalEvents);
    if (r.terminalFrame < 0 || r.terminalFrame - r.snapFrame > maxFrames_ + kShellEndFrames)
        breaches_.Add(realism::kPlayPastMaxFrames);
    if (!d) return;
    if (!realism::PointsFromRow(d->row, possession_, d->pointsVisitor, d->pointsHome))
        breaches_.Add(realism::kPointsOutsideRules);
}

void Game::FillReferee()
{
    ref_ = _REFEREE{};
    ref_.nScore[0] = score_[0];
    ref_.nScore[1] = score_[1];
    ref_.nPossession = possession_;
    ref_.nQuarter = quarter_;
    ref_.nMinutes = clock_ / 60;
    ref_.nSeconds = clock_ % 60;
    ref_.nDown = down_;
    ref_.nYardsToGo = yardsToGo_;
    ref_.nToGo = toGo_;
    ref_.nHashPosition = 2;
    ref_.nBallPosition = 50 + spotY_ / 36;
    ref_.ptLOS = POINT{spotX_, spotY_};
    ref_.nPlayContext = context_;
}

std::vector<uint8_t> Game::Call(int team, bool offense)
{
    for (int tries = 0; tries < 3; ++tries) {
        int index =
            offense ? CallOffensivePlay(coach_, team, &ref_) : CallDefensivePlay(coach_, team, &ref_, 0);
        std::vector<uint8_t> body = team_[team]->PlayBody(offense ? 0 : 1, index);
        if (!body.empty()) return body;
        breaches_.Add(realism::kCoachCallFailed);
    }
    return {};  // the engine runs its default play
}

// The figures of one play, booked to the teams.
void Game::Count(const PlayResult& r, TeamStats st[2]) const
{
    TeamStats& off = st[possession_];
    bool passed = false, caught = false, intercepted = false, punted = false, placeKick = false;
    int fumbleSlot = -1;
    for (const Collected& e : r.events) {
        if (e.type == EV_PASS) passed = true;
        if (e.type == EV_GAIN && e.value == GAIN_CATCH && e.team == 0) caught = true;
        if (e.type == EV_GAIN && e.value == GAIN_INTERCEPTION) intercepted = true;
        if (e.type == EV_PUNT) punted = true;
        if (e.type == EV_PLACE_KICK && e.value == PLACE_KICK_FIELD_GOAL) placeKick = true;
        if (e.type == EV_FUMBLE) fumbleSlot = e.team;
        if (e.type == EV_GAIN && e.value == GAIN_RECOVERY && fumbleSlot >= 0 && e.team != fumbleSlot)
            st[fumbleSlot == 0 ? possession_ : 1 - possession_].fumblesLost++;
    }
    if ((r.terminalValue & RESULT_CODE_MASK) == RESULT_LOOSE_DEAD && fumbleSlot == 0 &&
        (r.terminalValue & RESULT_SLOT1_KEEPS))
        off.fumblesLost++;
    if (context_ != PLAYCONTEXT_SCRIMMAGE) return;
    off.plays++;
    if (punted) off.punts++;
    if (placeKick) off.fieldGoals++;
    if (passed) {
        off.attempts++;
        if (intercepted) off.interceptions++;
        if (caught && !intercepted) {
            off.completions++;
            off.completionInches += r.spotY - spotY_;
        }
    } else if (!punted && !placeKick) {
        off.rushes++;
        off.rushInches += r.spotY - spotY_;
    }
}

// The figures without a range, booked to the teams. Called before the
// decision moves the game on: context, down, spot and possession are the play's.
void Game::CountReported(const PlaySetup& p, const PlayResult& r, const RulesDecision& d,
                         ReportedStats rep[2]) const
{
    ReportedStats& off = rep[possession_];
    ReportedStats& def = rep[1 - possession_];
    off.frames += r.frames;
    off.snaps++;

    const Collected* terminal = nullptr;
    const Collected* kick = nullptr;        // the free kick or punt
    const Collected* kickCaught = nullptr;  // slot 1 first gains the kicked ball
    const Collected* afterPunt = nullptr;   // the first gain after a punt
    const Collected* placeKick = nullptr;
    const Collected* returnerFumble = nullptr;
    const Collected* catchAt = nullptr;
    int passer = -1;
    bool passed = false, caught = false, intercepted = false, passerTackled = false;
    for (const Collected& e : r.events) {
        if (e.type == EV_DEAD || e.type == EV_OUT_OF_BOUNDS) terminal = &e;
        if (e.type == EV_GAIN && e.value == GAIN_SNAP && e.team == 0 && passer < 0) passer = e.index;
        if (e.type == EV_TACKLE && e.team == 1 && e.value == passer && !passed) passerTackled = true;
        if (e.type == EV_PASS) passed = true;
        if (e.type == EV_GAIN && e.value == GAIN_CATCH && e.team == 0 && passed && !caught) {
            caught = true;
            catchAt = &e;
        }
        if (e.type == EV_GAIN && e.value == GAIN_INTERCEPTION) intercepted = true;
        if ((e.type == EV_FREE_KICK || e.type == EV_PUNT) && !kick) kick = &e;
        if (e.type == EV_GAIN && kick && kick->type == EV_PUNT && !afterPunt) afterPunt = &e;
        if (e.type == EV_GAIN && e.value == GAIN_KICK_SLOT1 && e.team == 1 && kick && !kickCaught)
            kickCaught = &e;
        if (e.type == EV_FUMBLE && e.team == 1 && kickCaught) returnerFumble = &e;
        if (e.type == EV_PLACE_KICK && e.value == PLACE_KICK_FIELD_GOAL) placeKick = &e;
    }
    if (!terminal) return;
    const int code = terminal->value & RESULT_CODE_MASK;

    // A kick the receivers gained and ran back: from the catch to the end of
    // the run, a touchdown counting to the goal line.
    // A fair catch is no return: the ball is dead where it was caught, with no
    // tackle between the catch and the whistle.
    const bool fairCatch = kickCaught && terminal == kickCaught + 1 && terminal->type == EV_DEAD &&
                           code == RESULT_DOWNED && r.spotY == kickCaught->py;
    if (kickCaught && code != RESULT_TOUCHBACK && !fairCatch) {
        const bool kept = code == RESULT_LOOSE_DEAD ? (terminal->value & RESULT_SLOT1_KEEPS) != 0
                                                    : terminal->named && terminal->team == 1;
        const Collected* end = kept ? terminal : returnerFumble;
        if (end) {
            const int endY = std::max(end == terminal ? r.spotY : end->py, -1800);
            const int inches = kickCaught->py - endY;
            if (kick->type == EV_FREE_KICK) {
                def.kickReturns++;
                def.kickReturnInches += inches;
            } else {
                def.puntReturns++;
                def.puntReturnInches += inches;
            }
        }
    }
    if (d.row == 2) def.returnTouchdowns++;
    if (context_ != PLAYCONTEXT_SCRIMMAGE) {
        if (d.row == 1) off.returnTouchdowns++;
        return;
    }

    const Design design = DesignOf(p.play[0]);
    if (design == Design::kRun) off.designedRuns++;
    if (design == Design::kPass) off.designedPasses++;
    if (design == Design::kRun && !passed && !kick && !placeKick) {
        const int gain = r.spotY - spotY_;
        off.runs++;
        if (gain < 0) off.runsLost++;
        if (gain >= 10 * 36) off.runsTenPlus++;
    }
    if (catchAt && !intercepted) {
        off.completions++;
        if (catchAt->py - spotY_ >= 20 * 36) off.completionsDeep++;
    }
    if (design == Design::kPass && !passed && passerTackled && terminal->type == EV_DEAD &&
        code == RESULT_DOWNED && terminal->named && terminal->team == 0 && terminal->index == passer &&
        terminal->py < spotY_)
        off.sacks++;
    if (down_ == 3) {
        off.thirdDowns++;
        if (d.row == 1 || ((d.row == 18 || d.row == 19) && !d.possessionChange && d.down == 1))
            off.thirdDownsConverted++;
    }
    if (kick && kick->type == EV_PUNT) {
        const int landed = afterPunt ? afterPunt->by : terminal->by;
        off.punts++;
        off.puntInches += std::min(landed, 1800) - spotY_;
    }
    if (placeKick) {
        const int band = FieldGoalBand((2160 - placeKick->by) / 36);
        off.fieldGoalsTried[band]++;
        if (d.row == 8) off.fieldGoalsMade[band]++;
    }
    if (d.row == 1) {
        if (caught && !intercepted)
            off.passingTouchdowns++;
        else if (!passed && !kick && !placeKick)
            off.rushingTouchdowns++;
        else
            off.returnTouchdowns++;
    }
}

bool Game::Play(TeamStats out[2], ReportedStats reported[2], int& forcedPlays, int& snaps,
                realism::TouchdownCount& touchdowns)
{
    coach_ = InitGameCoach(team_[1]->pbk, team_[0]->pbk);
    if (!coach_) return false;
    SetPersonality(coach_, 1, team_[1]->coachFile.c_str());
    SetPersonality(coach_, 0, team_[0]->coachFile.c_str());
    // The coach draws from the platform's generator.
    plat_srand(static_cast<unsigned>(seed_));

    // The toss: the receiving team kicks off the second half.
    const int receiver = static_cast<int>(rng_.Next() & 1);
    possession_ = 1 - receiver;
    const int secondHalfKicker = receiver;
    bool owedTry = false, swapPending = false;
    std::vector<RulesEvent> events;
    for (int guard = 0; guard < 1000; ++guard) {
        if (clock_ <= 0 && !owedTry) {
            if (quarter_ == 4) return true;
            ++quarter_;
            clock_ = 900;
            if (quarter_ == 3) {
                if (possession_ != secondHalfKicker) {
                    possession_ = secondHalfKicker;
                    swapPending = !swapPending;
                }
                context_ = PLAYCONTEXT_KICKOFF;
                spotX_ = 0;
                spotY_ = -540;
                down_ = yardsToGo_ = toGo_ = 0;
            }
        }
        GameEngineState* s = sh_.State();
        if (swapPending) {
            s->nSwapSides = 1;
            swapPending = false;
        }
        FillReferee();
        PlaySetup p;
        p.spotX = spotX_;
        p.spotY = spotY_;
        p.context = context_;
        p.down = down_;
        p.toGo = toGo_;
        p.play[0] = Call(possession_, true);
        p.play[1] = Call(1 - possession_, false);
        p.lineup[0] = team_[possession_]->LineupOf(p.play[0]);
        p.lineup[1] = team_[1 - possession_]->LineupOf(p.play[1]);
        PlayResult r = sh_.RunPlay(p);
        if (!r.snapped || r.terminalType < 0) {
            CheckPlay(r, nullptr);
            return false;
        }
        ++snaps;
        if (r.forced) ++forcedPlays;
        Count(r, out);

        const RulesInput in = realism::RulesInputOf(p, r, possession_, yardsToGo_, events);
        const RulesDecision d = DecidePlayOutcome(in);
        if (!touchdowns.Add(in, d)) breaches_.Add(realism::kTouchdownUnscored);
        t_playres results[3];
        BuildPlayResults(in, d, results);
        UpdateStats(coach_, results);
        CheckPlay(r, &d);
        CountReported(p, r, d, reported);
        tablePoints_ += realism::RowPoints(d.row);

        score_[0] += d.pointsVisitor;
        score_[1] += d.pointsHome;
        out[0].points += d.pointsVisitor;
        out[1].points += d.pointsHome;
        const int playContext = context_;
        context_ = d.nextContext;
        down_ = d.down;
        yardsToGo_ = d.yardsToGo;
        toGo_ = d.toGo;
        spotX_ = d.spotX;
        spotY_ = d.spotY;
        if (d.possessionChange) {
            possession_ = 1 - possession_;
            swapPending = true;
        }
        owedTry = context_ == PLAYCONTEXT_TRY;

        // The clock: the play itself, then the run-off before the next snap.
        if (playContext != PLAYCONTEXT_TRY) {
            clock_ -= PlayClockSeconds(playContext, s->nPlayTicks);
            if (clock_ > 0) clock_ -= RunoffSeconds(playContext, r.terminalType, r.terminalValue, d);
        }
    }
    return false;
}

}  // namespace

namespace realism {

int RunDirect(const RunOptions& o)
{
    const std::string& dir = o.dataDir;
    SetSeasonDataDir(dir.c_str());
    const int teams = CountTeams();
    if (teams < 2) {
        std::fprintf(stderr, "realism: %s/teams.inf lists fewer than two teams\n", dir.c_str());
        return 1;
    }
    if (o.csv) WriteCsvHeader(o.csv);
    TeamStats sum;
    ReportedStats reported;
    Breaches breaches;
    realism::TouchdownCount touchdowns;
    int stalled = 0, forcedPlays = 0, allSnaps = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (long g = 0; g < o.games; ++g) {
        const uint64_t gs = o.seed + static_cast<uint64_t>(g);
        Team home, visitor;
        std::string error;
        if (!home.Load(dir, static_cast<int>((2 * g) % teams), error) ||
            !visitor.Load(dir, static_cast<int>((2 * g + 1) % teams), error)) {
            std::fprintf(stderr, "realism: %s\n", error.c_str());
            return 1;
        }
        Game game(gs, visitor, home, o.maxFrames, breaches);
        TeamStats st[2];
        ReportedStats rep[2];
        int forced = 0, snaps = 0;
        const bool ok = game.Play(st, rep, forced, snaps, touchdowns);
        if (!ok || snaps < kMinSnaps) ++stalled;
        if (snaps < kMinSnaps) breaches.Add(kTooFewSnaps);
        if (game.TablePoints() != st[0].points + st[1].points) breaches.Add(kPointsOutsideRules);
        forcedPlays += forced;
        allSnaps += snaps;
        sum.Add(st[0]);
        sum.Add(st[1]);
        reported.Add(rep[0]);
        reported.Add(rep[1]);
        if (o.csv) WriteCsvRow(o.csv, gs, visitor.name.c_str(), home.name.c_str(), st);
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (forcedPlays > kMaxForcedShare * allSnaps) {
        std::fprintf(stderr, "realism: the shell ended %d of %d plays\n", forcedPlays, allSnaps);
        breaches.Add(kForcedEnds);
    }
    const int games = static_cast<int>(o.games);
    PrintFigures(sum, games, stalled, secs);
    PrintReported(reported, games);
    touchdowns.Print();
    std::printf("invariant_breaches: %d\n", breaches.Total());
    breaches.Report();
    if (!o.check) return 0;
    const int outOfRange = CheckTargets(sum, games) + CheckReported(reported, games);
    return outOfRange || breaches.Total() ? 1 : 0;
}

}  // namespace realism

namespace {

// A whole number in [low, high] from text, or false.
bool ParseCount(const char* text, long low, long high, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && end != text && !*end && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: realism GAMES SEED [--data DIR] [--flow [--quarter M] [--tiles [--week N]]] [--csv FILE] "
            "[--maxframes N] "
            "[--check]\n"
            "       realism KICKS SEED --onside [--data DIR] [--check]\n");
        return 2;
    }
    realism::RunOptions o;
    if (!ParseCount(argv[1], 1, 100000, o.games)) {
        std::fprintf(stderr, "realism: the number of games must be 1-100000\n");
        return 2;
    }
    char* end = nullptr;
    o.seed = std::strtoull(argv[2], &end, 10);
    if (!end || *end || argv[2][0] == '-') {
        std::fprintf(stderr, "realism: the seed must be a number\n");
        return 2;
    }
    const char* csvPath = nullptr;
    o.dataDir = REALISM_DATA_DIR;
    bool flow = false, quarterGiven = false, onside = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc)
            csvPath = argv[++i];
        else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            o.dataDir = argv[++i];
        else if (std::strcmp(argv[i], "--flow") == 0)
            flow = true;
        else if (std::strcmp(argv[i], "--onside") == 0)
            onside = true;
        else if (std::strcmp(argv[i], "--tiles") == 0)
            o.tiles = true;
        else if (std::strcmp(argv[i], "--check") == 0)
            o.check = true;
        else if (std::strcmp(argv[i], "--week") == 0 && i + 1 < argc) {
            if (!ParseCount(argv[++i], 1, 1000, o.weekGames)) {
                std::fprintf(stderr, "realism: --week must be 1-1000\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--quarter") == 0 && i + 1 < argc) {
            if (!ParseCount(argv[++i], 1, 15, o.quarterMinutes)) {
                std::fprintf(stderr, "realism: --quarter must be 1-15\n");
                return 2;
            }
            quarterGiven = true;
        } else if (std::strcmp(argv[i], "--maxframes") == 0 && i + 1 < argc) {
            long frames = 0;
            if (!ParseCount(argv[++i], 1, 100000, frames)) {
                std::fprintf(stderr, "realism: --maxframes must be 1-100000\n");
                return 2;
            }
            o.maxFrames = static_cast<int>(frames);
        } else {
            std::fprintf(stderr, "realism: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (onside && (flow || csvPath)) {
        std::fprintf(stderr, "realism: --onside plays kicks, not games: no --flow or --csv with it\n");
        return 2;
    }
    if (quarterGiven && !flow) {
        std::fprintf(stderr, "realism: --quarter sets the game flow's quarters: give --flow too\n");
        return 2;
    }
    if ((o.tiles || o.weekGames) && !flow) {
        std::fprintf(stderr, "realism: --tiles plays through the game flow: give --flow too\n");
        return 2;
    }
    if (o.weekGames && !o.tiles) {
        std::fprintf(stderr, "realism: --week sets the games of a week of tiles: give --tiles too\n");
        return 2;
    }
    PlatInit();
    if (csvPath) {
        o.csv = plat_fopen(csvPath, "w");
        if (!o.csv) {
            std::fprintf(stderr, "realism: cannot write %s\n", csvPath);
            return 1;
        }
    }
    const int rc = onside ? realism::RunOnside(o) : flow ? realism::RunFlow(o) : realism::RunDirect(o);
    if (o.csv) std::fclose(o.csv);
    return rc;
}
