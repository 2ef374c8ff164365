// realism N S [--csv FILE]: plays N computer-against-computer games through
// the engine, first seed S, and prints the season's football figures, one
// "name: value" line each.
//
// Until the shell's game flow can run headless, the games are driven here:
// the test kit's plays and profile lineups, a plain play caller, the outcome
// of each play from its terminal event, and a simplified college clock.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "brennic/testkit.h"
#include "plat/crt.h"
#include "../../outside/brennic/src/random.h"

using namespace brennic;
using namespace brennic::testkit;

namespace {

struct TeamStats {
    int points = 0;
    int rushes = 0, rushInches = 0;
    int attempts = 0, completions = 0, completionInches = 0;
    int interceptions = 0, fumblesLost = 0;
    int plays = 0, punts = 0, fieldGoals = 0;
};

struct Totals {
    TeamStats sum;
    int teamGames = 0, games = 0, stalled = 0, forced = 0, totalPlays = 0;
};

int ClampX(int x) { return x < -240 ? -240 : (x > 240 ? 240 : x); }

// One game between two teams of the given strengths.
class Game {
public:
    Game(uint64_t seed, int strengthHome, int strengthVisitor)
        : sh_(seed), rng_(seed, 7), strength_{strengthVisitor, strengthHome}
    {
    }

    bool Play(TeamStats out[2], int& forcedPlays, int& snaps);

private:
    struct Call {
        std::vector<uint8_t> off, def;
        bool pass = false;
    };
    Call Choose();
    // Applies the play's result; false when the game must stop.
    void Outcome(const PlayResult& r, const Call& call, TeamStats st[2]);
    void ChangePossession(int x, int y);
    int Rand(int n) { return static_cast<int>(rng_.Next() % static_cast<uint32_t>(n)); }

    FakeShell sh_;
    Pcg32 rng_;
    int strength_[2];
    int possession_ = 0; // 0 visitor, 1 home: the team in slot 0
    int context_ = 0, down_ = 0, toGo_ = 0;
    int spotX_ = 0, spotY_ = -540;
    int quarter_ = 1, clock_ = 900;
    int secondHalfKicker_ = 0;
    bool swapPending_ = false;
    int runoff_ = 0;
};

Game::Call Game::Choose()
{
    Call c;
    if (context_ == 0) {
        c.off = plays::Kickoff();
        c.def = plays::KickReturn();
        return c;
    }
    if (context_ == 2) {
        c.off = plays::FieldGoal(true);
        c.def = plays::FieldGoalBlock();
        return c;
    }
    const int yardLine = 50 + spotY_ / 36; // slot 0's own goal is 0
    const int yardsToGo = (toGo_ + 35) / 36;
    if (down_ == 4) {
        if (yardLine >= 65) {
            c.off = plays::FieldGoal(false);
            c.def = plays::FieldGoalBlock();
            return c;
        }
        if (!(yardsToGo <= 1 && yardLine >= 45)) {
            c.off = plays::Punt();
            c.def = plays::PuntReturn();
            return c;
        }
    }
    int passPct = 40;
    if (down_ == 3 && yardsToGo >= 7) passPct = 85;
    else if (down_ >= 2 && yardsToGo >= 8) passPct = 60;
    else if (yardsToGo <= 2) passPct = 25;
    c.pass = Rand(100) < passPct;
    if (c.pass) {
        c.off = Rand(3) == 0 ? plays::ShotgunVerticals() : plays::IFormSlant(Rand(2) ? 1 : -1);
    } else {
        switch (Rand(5)) {
        case 0: c.off = plays::IFormToss(Rand(2) ? 1 : -1); break;
        case 1: c.off = plays::Option(Rand(2) ? 1 : -1); break;
        default: c.off = plays::IFormDive(Rand(2) ? 1 : -1); break;
        }
    }
    switch (Rand(3)) {
    case 0: c.def = plays::Base43(); break;
    case 1: c.def = plays::Cover2(); break;
    default: c.def = plays::ManBlitz(); break;
    }
    return c;
}

void Game::ChangePossession(int x, int y)
{
    possession_ = 1 - possession_;
    spotX_ = -ClampX(x);
    spotY_ = -y;
    swapPending_ = true;
}

void Game::Outcome(const PlayResult& r, const Call& call, TeamStats st[2])
{
    TeamStats& off = st[possession_];
    TeamStats& def = st[1 - possession_];
    const int ctx = context_;
    const int losY = spotY_;
    // What happened, from the events.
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
    if ((r.terminalValue & RESULT_CODE_MASK) == RESULT_LOOSE_DEAD && fumbleSlot == 0 && (r.terminalValue & RESULT_SLOT1_KEEPS))
        off.fumblesLost++;
    if (ctx == 1) {
        off.plays++;
        if (punted) off.punts++;
        if (placeKick) off.fieldGoals++;
        if (passed) {
            off.attempts++;
            if (intercepted) off.interceptions++;
            if (caught && !intercepted) {
                off.completions++;
                off.completionInches += r.spotY - losY;
            }
        } else if (!punted && !placeKick) {
            off.rushes++;
            off.rushInches += r.spotY - losY;
        }
    }
    (void)call;

    const int code = r.terminalValue & RESULT_CODE_MASK;
    int holder = -1;
    for (const Collected& e : r.events)
        if (e.type == EV_DEAD || e.type == EV_OUT_OF_BOUNDS) holder = e.team;
    if (code == RESULT_LOOSE_DEAD) holder = (r.terminalValue & RESULT_SLOT1_KEEPS) ? 1 : 0;
    const int sx = r.spotX, sy = r.spotY;
    runoff_ = 32;
    if (r.terminalType == EV_OUT_OF_BOUNDS || code == RESULT_INCOMPLETE) runoff_ = 0;
    switch (code) {
    case RESULT_TOUCHDOWN:
        if (ctx == 2) {
            (sy > 1800 ? off : def).points += 2;
            context_ = 0;
            spotX_ = 0;
            spotY_ = -540;
        } else if (sy > 1800) {
            off.points += 6;
            context_ = 2;
            spotX_ = 0;
            spotY_ = 1728;
        } else {
            def.points += 6;
            ChangePossession(0, -1728);
            context_ = 2;
            spotX_ = 0;
            spotY_ = 1728;
        }
        runoff_ = 0;
        return;
    case RESULT_SAFETY:
        if (ctx == 2) {
            (sy < 0 ? def : off).points += 1;
            context_ = 0;
            spotX_ = 0;
            spotY_ = -540;
        } else if (sy < 0) {
            def.points += 2;
            context_ = 0;
            spotX_ = 0;
            spotY_ = -720;
        } else {
            off.points += 2;
            ChangePossession(0, 720);
            context_ = 0;
            spotX_ = 0;
            spotY_ = -720;
        }
        runoff_ = 0;
        return;
    case RESULT_KICK_GOOD:
        off.points += ctx == 2 ? 1 : 3;
        context_ = 0;
        spotX_ = 0;
        spotY_ = -540;
        runoff_ = 0;
        return;
    default:
        break;
    }
    if (ctx == 2) {
        context_ = 0;
        spotX_ = 0;
        spotY_ = -540;
        runoff_ = 0;
        return;
    }
    auto newSeries = [&](int x, int y, bool change) {
        if (change) ChangePossession(x, y);
        else {
            spotX_ = ClampX(x);
            spotY_ = y;
        }
        context_ = 1;
        down_ = 1;
        toGo_ = 360;
        if (change) runoff_ = 0;
    };
    if (code == RESULT_KICK_MISSED) {
        newSeries(0, std::min(losY, 1080), true);
        return;
    }
    if (code == RESULT_TOUCHBACK) {
        if (sy > 0) newSeries(0, 1080, true);
        else newSeries(0, -1080, false);
        return;
    }
    if (code == RESULT_KICK_DEAD) {
        if (ctx == 0 && (r.terminalValue & RESULT_OUT_UNTOUCHED)) newSeries(0, 540, true);
        else newSeries(sx, sy, true);
        return;
    }
    if (holder == 1) {
        newSeries(sx, sy, true);
        return;
    }
    if (ctx == 0) {
        newSeries(sx, sy, false);
        return;
    }
    // Scrimmage: down and distance.
    int endY = code == RESULT_INCOMPLETE ? losY : sy;
    int endX = code == RESULT_INCOMPLETE ? spotX_ : sx;
    int gain = endY - losY;
    if (gain > toGo_) {
        spotX_ = ClampX(endX);
        spotY_ = endY;
        down_ = 1;
        toGo_ = 360;
        if (runoff_) runoff_ = 12;
        return;
    }
    if (++down_ > 4) {
        newSeries(endX, endY, true);
        return;
    }
    spotX_ = ClampX(endX);
    spotY_ = endY;
    toGo_ -= gain;
}

bool Game::Play(TeamStats out[2], int& forcedPlays, int& snaps)
{
    // The toss: the receiving side kicks off the second half.
    int receiver = static_cast<int>(rng_.Next() & 1);
    possession_ = 1 - receiver;
    secondHalfKicker_ = receiver;
    context_ = 0;
    spotX_ = 0;
    spotY_ = -540;
    bool owedTry = false;
    int guard = 0;
    while (guard++ < 1000) {
        bool quarterOver = clock_ <= 0;
        if (quarterOver && !owedTry) {
            if (quarter_ == 4) break;
            ++quarter_;
            clock_ = 900;
            if (quarter_ == 3) {
                if (possession_ != secondHalfKicker_) {
                    possession_ = secondHalfKicker_;
                    swapPending_ = true;
                }
                context_ = 0;
                spotX_ = 0;
                spotY_ = -540;
            }
        }
        GameEngineState* s = sh_.State();
        if (swapPending_) {
            s->nSwapSides = 1;
            swapPending_ = false;
        }
        Call call = Choose();
        PlaySetup p;
        p.spotX = spotX_;
        p.spotY = spotY_;
        p.context = context_;
        p.down = down_;
        p.toGo = toGo_;
        p.play[0] = call.off;
        p.play[1] = call.def;
        p.lineup[0] = LineupFor(call.off, 1, strength_[possession_]);
        p.lineup[1] = LineupFor(call.def, 50, strength_[1 - possession_]);
        PlayResult r = sh_.RunPlay(p);
        if (!r.snapped || r.terminalType < 0) return false;
        ++snaps;
        if (r.forced) ++forcedPlays;
        const int ctx = context_;
        Outcome(r, call, out);
        owedTry = context_ == 2;
        if (ctx != 2) {
            int t = (s->nPlayTicks + 15) / 30;
            clock_ -= t < 1 ? 1 : t;
            if (clock_ > 0) clock_ -= runoff_;
        }
    }
    return true;
}

double Div(double a, double b) { return b > 0 ? a / b : 0.0; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: realism GAMES SEED [--csv FILE]\n");
        return 2;
    }
    char* end = nullptr;
    long games = std::strtol(argv[1], &end, 10);
    if (!end || *end || games <= 0 || games > 100000) {
        std::fprintf(stderr, "realism: the number of games must be 1-100000\n");
        return 2;
    }
    unsigned long long seed = std::strtoull(argv[2], &end, 10);
    if (!end || *end) {
        std::fprintf(stderr, "realism: the seed must be a number\n");
        return 2;
    }
    const char* csvPath = nullptr;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) csvPath = argv[++i];
        else {
            std::fprintf(stderr, "realism: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    std::FILE* csv = nullptr;
    if (csvPath) {
        csv = plat_fopen(csvPath, "w");
        if (!csv) {
            std::fprintf(stderr, "realism: cannot write %s\n", csvPath);
            return 1;
        }
        std::fprintf(csv, "seed,visitor,home,plays,forced\n");
    }
    Totals tot;
    auto t0 = std::chrono::steady_clock::now();
    for (long g = 0; g < games; ++g) {
        uint64_t gs = seed + static_cast<uint64_t>(g);
        Pcg32 teams(gs, 11);
        int home = static_cast<int>(teams.Next() % 13) - 6, visitor = static_cast<int>(teams.Next() % 13) - 6;
        Game game(gs, home, visitor);
        TeamStats st[2];
        int forced = 0, snaps = 0;
        bool ok = game.Play(st, forced, snaps);
        if (!ok || snaps < 100) ++tot.stalled;
        tot.forced += forced;
        tot.totalPlays += snaps;
        for (const TeamStats& t : st) {
            TeamStats& s = tot.sum;
            s.points += t.points;
            s.rushes += t.rushes;
            s.rushInches += t.rushInches;
            s.attempts += t.attempts;
            s.completions += t.completions;
            s.completionInches += t.completionInches;
            s.interceptions += t.interceptions;
            s.fumblesLost += t.fumblesLost;
            s.plays += t.plays;
            s.punts += t.punts;
            s.fieldGoals += t.fieldGoals;
        }
        tot.teamGames += 2;
        ++tot.games;
        if (csv) std::fprintf(csv, "%llu,%d,%d,%d,%d\n", static_cast<unsigned long long>(gs), st[0].points, st[1].points, snaps, forced);
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const TeamStats& s = tot.sum;
    const double tg = tot.teamGames;
    std::printf("points_per_team_game: %.2f\n", Div(s.points, tg));
    std::printf("yards_per_rush: %.2f\n", Div(s.rushInches / 36.0, s.rushes));
    std::printf("completion_pct: %.1f\n", 100.0 * Div(s.completions, s.attempts));
    std::printf("yards_per_attempt: %.2f\n", Div(s.completionInches / 36.0, s.attempts));
    std::printf("interceptions_per_team_game: %.2f\n", Div(s.interceptions, tg));
    std::printf("fumbles_lost_per_team_game: %.2f\n", Div(s.fumblesLost, tg));
    std::printf("plays_per_team_game: %.1f\n", Div(s.plays, tg));
    std::printf("punts_per_team_game: %.2f\n", Div(s.punts, tg));
    std::printf("field_goal_attempts_per_game: %.2f\n", Div(s.fieldGoals, tot.games));
    std::printf("stalled_games: %d\n", tot.stalled);
    std::printf("games_per_second: %.2f\n", Div(tot.games, secs));
    if (csv) std::fclose(csv);
    return 0;
}
