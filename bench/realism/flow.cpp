// realism --flow: the same football figures, with every game played through
// the program's own game flow (set-up, objects, coin toss, the frame pump,
// the rules and the clock) by the headless game driver, both coaches on the
// computer. With --tiles the games are a season's week tiles instead: a
// week's games at a time, each a task in frame mode 2, side by side in the
// task table. Adds games_finished, illegal_scores and the touchdowns made and
// scored. Of the play invariants only those the play-by-play shows are
// checked: the points of every play, every touchdown scored, and the snaps of
// every game.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog.h"
#include "figures.h"
#include "gamedriver.h"
#include "plat/crt.h"
#include "plat/platform.h"
#include "plat/windows.h"
#include "realism.h"
#include "rulescore.h"
#include "seasonenv.h"
#include "teams.h"

namespace {

// The benchmark's quarters (minutes), and the frames past which a game has
// stalled: a full game of 60 minutes at the driver's frame rate with its
// dead-ball time fits well inside.
constexpr int64_t kMaxFrames = 2000000;

// Where the offence's carrying ended, in inches along the field: the dead-ball
// spot while it kept the ball or scored, else where its last fumble came out.
int OffenceEndY(const RulesInput& in, const RulesDecision& d)
{
    const RulesEvent* terminal = nullptr;
    const RulesEvent* fumble = nullptr;
    for (int32_t i = 0; i < in.count; ++i) {
        const RulesEvent& e = in.events[i];
        if (e.type == EV_DEAD || e.type == EV_OUT_OF_BOUNDS) terminal = &e;
        if (e.type == EV_FUMBLE && e.team == 0) fumble = &e;
    }
    if (!terminal) return in.losY;
    const int code = terminal->value & RESULT_CODE_MASK;
    const bool named = terminal->team == 0 || terminal->team == 1;
    int holder = terminal->team;
    int spot = named ? terminal->py : terminal->by;
    if (code == RESULT_LOOSE_DEAD) {
        holder = (terminal->value & RESULT_SLOT1_KEEPS) ? 1 : 0;
        spot = terminal->by;
    }
    const bool scored = d.row == 1;
    if (scored || holder == 0 || !fumble) return spot;
    return fumble->py;
}

// One judged play booked to the two teams ([0] visitor, [1] home); slot 0 of
// the play is the team in possession.
void Count(const RulesInput& in, const RulesDecision& d, realism::TeamStats st[2])
{
    const int offence = in.possession == 1 ? 1 : 0;
    realism::TeamStats& off = st[offence];
    bool punted = false, placeKick = false;
    int fumbleSlot = -1;
    for (int32_t i = 0; i < in.count; ++i) {
        const RulesEvent& e = in.events[i];
        if (e.type == EV_PUNT) punted = true;
        if (e.type == EV_PLACE_KICK && e.value == PLACE_KICK_FIELD_GOAL) placeKick = true;
        if (e.type == EV_FUMBLE) fumbleSlot = e.team;
        if (e.type == EV_GAIN && e.value == GAIN_RECOVERY && fumbleSlot >= 0 && e.team != fumbleSlot)
            st[fumbleSlot == 0 ? offence : 1 - offence].fumblesLost++;
        if ((e.type == EV_DEAD || e.type == EV_OUT_OF_BOUNDS) &&
            (e.value & RESULT_CODE_MASK) == RESULT_LOOSE_DEAD && fumbleSlot == 0 &&
            (e.value & RESULT_SLOT1_KEEPS))
            off.fumblesLost++;
    }
    if (in.context != PLAYCONTEXT_SCRIMMAGE) return;

    t_playres results[3];
    BuildPlayResults(in, d, results);
    off.plays++;
    if (punted) off.punts++;
    if (placeKick) off.fieldGoals++;
    switch (results[0].nCompletionStatus) {
        case PC_RUN_NORMAL:
            off.rushes++;
            off.rushInches += OffenceEndY(in, d) - in.losY;
            break;
        case PC_PASS_NORMAL:
            off.attempts++;
            off.completions++;
            off.completionInches += OffenceEndY(in, d) - in.losY;
            break;
        case PC_INCOMPLETE:
            off.attempts++;
            break;
        case PC_INTERCEPTION:
            off.attempts++;
            off.interceptions++;
            break;
        default:
            break;
    }
}

// The prepared copy of the data directory, removed again at the end.
class WorkDir {
   public:
    WorkDir()
    {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        path_ = (base / ("realism-flow-" + std::to_string(getpid()))).string();
    }
    ~WorkDir()
    {
        plat_finddata_t found{};
        intptr_t search = plat_findfirst((path_ + "/*").c_str(), &found);
        if (search != -1) {
            do {
                if (!(found.attrib & PLAT_A_SUBDIR)) DeleteFile((path_ + "/" + found.name).c_str());
            } while (plat_findnext(search, &found) == 0);
            plat_findclose(search);
        }
        std::error_code ec;
        std::filesystem::remove(path_, ec);  // only when empty: never anything it did not write
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    const std::string& Path() const { return path_; }

   private:
    std::string path_;
};

}  // namespace

namespace realism {

int RunFlow(const RunOptions& options)
{
    if (!PlatIsHeadless()) {
        std::fprintf(stderr,
                     "realism: --flow runs on the headless backend only (PLATFORM_BACKEND=headless)\n");
        return 2;
    }
    const std::string& dir = options.dataDir;
    SetSeasonDataDir(dir.c_str());
    const int teams = CountTeams();
    if (teams < 2) {
        std::fprintf(stderr, "realism: %s/teams.inf lists fewer than two teams\n", dir.c_str());
        return 1;
    }
    WorkDir work;
    // The runtime reads its play-frame limit from the copy's settings before every play.
    const std::string ini = work.Path() + "/redavira.ini";
    if (!gamedriver::PrepareDataDir(dir, work.Path(), static_cast<int>(options.quarterMinutes)) ||
        !WritePrivateProfileString("DEBUG", "maxframes", std::to_string(options.maxFrames).c_str(),
                                   ini.c_str())) {
        std::fprintf(stderr, "realism: cannot prepare a copy of %s in %s\n", dir.c_str(),
                     work.Path().c_str());
        return 1;
    }

    if (options.csv) WriteCsvHeader(options.csv);
    TeamStats sum;
    Breaches breaches;
    TouchdownCount touchdowns;
    int stalled = 0, finished = 0, illegal = 0;
    // As week tiles the games run side by side, a week of them at a time.
    const long week =
        options.tiles ? (options.weekGames > 0 ? options.weekGames : std::max(teams / 2, 1)) : 1;
    // The clock runs off time between plays as football's does, so shorter
    // quarters hold fewer snaps: the least a played game has, in proportion.
    const int minSnaps = static_cast<int>(kMinSnaps * options.quarterMinutes / 15);
    auto t0 = std::chrono::steady_clock::now();
    for (long first = 0; first < options.games; first += week) {
        const long count = std::min(week, options.games - first);
        std::vector<gamedriver::Options> games(static_cast<size_t>(count));
        std::vector<std::array<TeamStats, 2>> st(static_cast<size_t>(count));
        for (long i = 0; i < count; ++i) {
            const long g = first + i;
            gamedriver::Options& o = games[static_cast<size_t>(i)];
            o.dataDir = work.Path();
            o.homeTeam = static_cast<int>((2 * g) % teams);
            o.visitorTeam = static_cast<int>((2 * g + 1) % teams);
            o.seed = options.seed + static_cast<uint64_t>(g);
            o.maxFrames = kMaxFrames;
            o.frameMode = options.tiles ? 2 : 1;
            o.onPlay = [stats = st[static_cast<size_t>(i)].data(), &breaches, &touchdowns](
                           const gamedriver::PlayLine&, const RulesInput& in, const RulesDecision& d) {
                Count(in, d, stats);
                if (!PointsFromRow(d.row, in.possession, d.pointsVisitor, d.pointsHome))
                    breaches.Add(kPointsOutsideRules);
                if (!touchdowns.Add(in, d)) breaches.Add(kTouchdownUnscored);
            };
        }
        const std::vector<gamedriver::Report> reports =
            options.tiles ? gamedriver::PlayWeek(games)
                          : std::vector<gamedriver::Report>{gamedriver::PlayGame(games.front())};
        for (long i = 0; i < count; ++i) {
            const gamedriver::Report& r = reports[static_cast<size_t>(i)];
            const gamedriver::Options& o = games[static_cast<size_t>(i)];
            TeamStats* two = st[static_cast<size_t>(i)].data();
            if (r.refused) {
                std::fprintf(stderr, "realism: game %ld (teams %d and %d) could not be set up\n", first + i,
                             o.homeTeam, o.visitorTeam);
                return 1;
            }
            two[0].points = r.score[0];
            two[1].points = r.score[1];
            if (r.finished) ++finished;
            const int snaps = static_cast<int>(r.plays.size());
            if (!r.finished || snaps < minSnaps) ++stalled;
            if (snaps < minSnaps) breaches.Add(kTooFewSnaps);
            const bool legal[2] = {r.ScoreLegal(0), r.ScoreLegal(1)};
            illegal += !legal[0] + !legal[1];
            sum.Add(two[0]);
            sum.Add(two[1]);
            if (options.csv)
                WriteCsvRow(options.csv, o.seed, TeamName(o.visitorTeam).c_str(),
                            TeamName(o.homeTeam).c_str(), two);
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int games = static_cast<int>(options.games);
    PrintFigures(sum, games, stalled, secs);
    std::printf("games_finished: %d\n", finished);
    std::printf("illegal_scores: %d\n", illegal);
    touchdowns.Print();
    std::printf("invariant_breaches: %d\n", breaches.Total());
    breaches.Report();
    if (!options.check) return 0;
    int failed = CheckTargets(sum, games) + breaches.Total();
    if (finished < games) {
        std::fprintf(stderr, "realism: %d of %d games did not finish\n", games - finished, games);
        ++failed;
    }
    if (illegal) {
        std::fprintf(stderr, "realism: %d scores the play-by-play does not explain\n", illegal);
        ++failed;
    }
    return failed ? 1 : 0;
}

}  // namespace realism
