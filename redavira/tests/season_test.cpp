// A season as a person makes and plays it: built from scratch through the
// screens and saved, the program ended and started again, the season loaded
// unchanged, its first week played: one game watched to its end in the
// control room, the other in its tile, and the standings agreeing with the
// scores afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Area;
using session::Differences;
using session::Picture;
using session::Session;
using namespace session::room;

// ---- "season.bin" as the game writes it -------------------------------------------------------

constexpr size_t kHeadBytes = 12, kTeamBytes = 196, kInfoBytes = 80, kGameBytes = 92;

int32_t Word(const std::string& bytes, size_t at)
{
    int32_t word = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

struct StoredGame {
    int visitor, home, week, winner, loser, visitorPoints, homePoints, state;
};

struct StoredSeason {
    int weeks = 0, currentWeek = 0;
    std::vector<std::pair<int, std::string>> teams;  // key and name, in the file's order
    std::vector<StoredGame> games;
};

StoredSeason ReadSeason(const std::string& bytes)
{
    StoredSeason s;
    const int n = Word(bytes, 8);
    for (int t = 0; t < n; ++t) {
        const size_t at = kHeadBytes + size_t(t) * kTeamBytes;
        if (at + kTeamBytes > bytes.size()) break;
        s.teams.emplace_back(Word(bytes, at),
                             std::string(bytes.data() + at + 4, strnlen(bytes.data() + at + 4, 64)));
    }
    const size_t info = kHeadBytes + size_t(std::max(n, 0)) * kTeamBytes;
    s.weeks = Word(bytes, info);
    s.currentWeek = Word(bytes, info + 4);
    for (size_t at = info + kInfoBytes; at + kGameBytes <= bytes.size(); at += kGameBytes)
        s.games.push_back(StoredGame{Word(bytes, at + 4), Word(bytes, at + 8), Word(bytes, at + 20),
                                     Word(bytes, at + 40), Word(bytes, at + 44), Word(bytes, at + 48),
                                     Word(bytes, at + 68), Word(bytes, at + 88)});
    return s;
}

// ---- Text lines of a list box as a person reads them -------------------------------------------

// Ink: on each pixel row of an area the most frequent index is the
// background (the list's grey, or a highlighted line's blue), the rest ink.
struct Ink {
    int width = 0, height = 0;
    std::vector<char> on;
    bool At(int x, int y) const { return on[size_t(y) * size_t(width) + size_t(x)]; }
};

Ink InkOf(const Picture& p, int x0, int y0, int x1, int y1)
{
    Ink ink{x1 - x0, y1 - y0, std::vector<char>(size_t(x1 - x0) * size_t(y1 - y0), 0)};
    for (int y = y0; y < y1; ++y) {
        std::map<uint8_t, int> count;
        for (int x = x0; x < x1; ++x) ++count[p.At(x, y)];
        const uint8_t background = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                                       return a.second < b.second;
                                   })->first;
        for (int x = x0; x < x1; ++x)
            ink.on[size_t(y - y0) * size_t(ink.width) + size_t(x - x0)] = p.At(x, y) != background;
    }
    return ink;
}

// The rows [first, last) of each line of text: inked rows next to each other.
std::vector<std::pair<int, int>> LineRows(const Ink& ink)
{
    std::vector<std::pair<int, int>> lines;
    for (int y = 0; y < ink.height;) {
        auto inked = [&](int row) {
            for (int x = 0; x < ink.width; ++x)
                if (ink.At(x, row)) return true;
            return false;
        };
        if (!inked(y)) {
            ++y;
            continue;
        }
        const int first = y;
        while (y < ink.height && inked(y)) ++y;
        lines.emplace_back(first, y);
    }
    return lines;
}

// A line of text cut to its ink.
Ink LineOf(const Ink& ink, std::pair<int, int> rows)
{
    int left = ink.width, right = 0;
    for (int y = rows.first; y < rows.second; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.At(x, y)) left = std::min(left, x), right = std::max(right, x + 1);
    Ink line{right - left, rows.second - rows.first, {}};
    for (int y = rows.first; y < rows.second; ++y)
        for (int x = left; x < right; ++x) line.on.push_back(ink.At(x, y));
    return line;
}

// The fewest pixels by which the text differs from the line's ink at any
// place in it: 0 where the same text stands in the same face.
int Mismatch(const Ink& line, const Ink& text)
{
    int best = text.width * text.height;
    for (int oy = -2; oy + text.height <= line.height + 2; ++oy)
        for (int ox = 0; ox + text.width <= line.width; ++ox) {
            int wrong = 0;
            for (int y = 0; y < text.height && wrong < best; ++y) {
                const int ly = y + oy;
                for (int x = 0; x < text.width; ++x)
                    wrong += text.At(x, y) != (ly >= 0 && ly < line.height && line.At(x + ox, ly));
            }
            best = std::min(best, wrong);
        }
    return best;
}

std::vector<Ink> Lines(const Picture& p, Area a)
{
    const Ink ink = InkOf(p, a.x0, a.y0, a.x1, a.y1);
    std::vector<Ink> lines;
    for (auto rows : LineRows(ink)) lines.push_back(LineOf(ink, rows));
    return lines;
}

// For each line, the index of the name it shows: the name that differs
// least, and by little (a highlighted line may lose a row to its band).
std::vector<int> NamesShown(const std::vector<Ink>& lines, const std::vector<Ink>& names)
{
    std::vector<int> shown;
    for (const Ink& line : lines) {
        int found = -1, least = 1 << 30;
        for (size_t n = 0; n < names.size(); ++n) {
            int inked = 0;
            for (char c : names[n].on) inked += c;
            const int wrong = Mismatch(line, names[n]);
            if (wrong < least && wrong * 6 < inked) least = wrong, found = int(n);
        }
        shown.push_back(found);
    }
    return shown;
}

// The list box areas (inside their borders) of the screens.
constexpr Area kSeasonTeams{481, 149, 608, 401};
constexpr Area kStandings{61, 64, 344, 423};
constexpr Area kVictories{393, 65, 585, 223};
constexpr Area kLosses{393, 264, 585, 423};
// The controller choices dropped from the second game's home line.
constexpr Area kControllerList{287, 196, 448, 297};

// The week's games: the two tiles side by side.
constexpr Area kFirstTile{30, 31, 270, 111}, kSecondTile{270, 31, 510, 111};
constexpr Area kTiles{30, 31, 510, 111};
// The first tile's scores: the visitor's above, the home team's below.
constexpr Area kTileScores[2]{{200, 36, 232, 62}, {200, 80, 232, 106}};

// ---- The screens' places -----------------------------------------------------------------------

// The season grid: lines of 37 pixels from y 56, the points column at
// x 188-226 (one line a team, visitor first).
constexpr int kGridTop = 56, kGridLine = 37;
constexpr int kPointsLeft = 190, kPointsRight = 233;
// The weather column, and the team names of the grid's four lines.
constexpr int kWeatherLeft = 236, kWeatherRight = 285;
constexpr Area kGridNames{92, kGridTop, 188, kGridTop + 4 * kGridLine};

// Title, Season; then the season's teams from scratch: none, then the first
// four of the available list, one after another; three weeks; Build. The
// spin edits and buttons take a moment between clicks, as a hand does.
const char* const kBuildSeason = R"(
at 2000 click 539 234
after 300 click control 1315 in "CW20DialogClass"
after 300 click control 1805 in "CW20DialogClass"
after 100 click 100 66
click control 1803 in "CW20DialogClass"
after 100 click 100 66
click control 1803 in "CW20DialogClass"
after 100 click 100 66
click control 1803 in "CW20DialogClass"
after 100 click 100 66
click control 1803 in "CW20DialogClass"
after 300 screenshot "{shots}/teams"
click control 1 in "CW20DialogClass"
after 300 click 614 106
after 100 click 614 106
after 100 click 614 106
after 100 click 614 106
after 100 click 614 106
after 300 click control 1302 in "CW20DialogClass"
)";

// The season's options: quarters of two minutes, saved and applied.
std::string ShortQuarters()
{
    return "after 300 click control 10104 in \"CW20DialogClass\"\n" +
           session::Repeat("after 100 click 222 66", 13) +
           R"(after 300 screenshot "{shots}/options"
click control 1047 in "CW20DialogClass"
after 300 click control 10109 in "CW20DialogClass"
)";
}

// The season grid's second game selected, then the screen.
std::string SeasonShot(const std::string& name)
{
    return "after 300 click 130 150\nafter 300 screenshot \"{shots}/" + name + "\"\n";
}

// Save, Cancel back to the title, Quit.
const char* const kSaveAndQuit = R"(
after 300 click control 1047 in "CW20DialogClass"
after 300 click control 2 in "CW20DialogClass"
after 500 click 539 401
)";

// Load the season and see it.
const char* const kLoad = R"(
at 2000 click 539 234
after 300 click control 10103 in "CW20DialogClass"
)";

// The controllers of the second game's home team dropped, and the one it
// has (the computer) chosen again. The box stands in the middle of the
// line (167-204), its list below it.
const char* const kLookAtControllers = R"(
after 300 click 320 185
after 300 click 456 185
after 300 screenshot "{shots}/controllers"
click 360 236
)";

// The week's first game, watched in the control room: a look every 5
// seconds, 400 seconds in all: a game of two-minute quarters ends well before.
constexpr int kWatch = 80;

// Load the season; the week's games in their tiles at the program's own
// pace; the first tile's game taken into the
// control room at once and watched to its end, the room left (the game not
// saved) and the other game played on in its tile to its end; back to the
// season, its standings and a team's schedule.
std::string PlayWeekOne()
{
    std::string script = R"(
at 2000 click 539 234
after 300 click control 10103 in "CW20DialogClass"
after 300 click control 1312 in "CW20DialogClass"
after 500 screenshot "{shots}/week_start"
click 150 70
click control 1051 in "CW20DialogClass"
)";
    return script + session::ShotLines("watch", kWatch, 5000) + R"(click 8 458
after 300 screenshot "{shots}/room_bar"
click 66 463
answer box "Save the game in progress?" IDNO
after 1000 screenshot "{shots}/week_back"
after 500000 screenshot "{shots}/week_end"
after 10000 screenshot "{shots}/week_over"
click control 2 in "CW20DialogClass"
after 300 screenshot "{shots}/season_played"
click control 1308 in "CW20DialogClass"
after 300 screenshot "{shots}/standings"
click control 10100 in "CW20DialogClass"
after 300 click control 1313 in "CW20DialogClass"
after 300 screenshot "{shots}/schedule"
click control 10100 in "CW20DialogClass"
)";
}

// Load the season with week 1 played; SIM GAMES plays week 2 in its tiles to
// the end of both games; back to the season.
const char* const kPlayWeekTwo = R"(
at 2000 click 539 234
after 300 click control 10103 in "CW20DialogClass"
after 300 screenshot "{shots}/loaded_played"
after 300 click control 1312 in "CW20DialogClass"
after 600000 click control 2 in "CW20DialogClass"
after 300 screenshot "{shots}/week2_played"
)";

// Points shown in a line of the season grid's points column.
// Pixels of the area shown in other colours: a tile drawn again may take
// other palette entries of the same colours for its logos.
int ColourDifferences(const Picture& a, const Picture& b, Area r)
{
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += a.palette[a.At(x, y)] != b.palette[b.At(x, y)];
    return n;
}

bool ShowsPoints(const Picture& p, int line)
{
    const int y = kGridTop + line * kGridLine;
    return p.Colours(kPointsLeft, y + 4, kPointsRight, y + kGridLine - 4) > 1;
}

// A weather name shown in a line of the season grid's weather column (the
// visitor's line of each game).
bool ShowsWeather(const Picture& p, int line)
{
    const int y = kGridTop + line * kGridLine;
    return p.Colours(kWeatherLeft, y + 4, kWeatherRight, y + kGridLine - 4) > 1;
}

TEST(Sessions, SeasonBuiltSavedLoadedAndItsFirstWeekPlayed)
{
    Session s("season");
    // Each touchdown and safety of the game taken into the room says so in a
    // box (the tiles' games show theirs in their scores).
    s.ExpectBox("TOUCHDOWN!");
    s.ExpectBox("Safety!");
    const session::Files start = session::ReadFiles(s.Data());
    ASSERT_FALSE(start.count("season.bin"));

    // ---- A new season, built and saved; the program ends.
    session::Result built =
        s.Run(std::string(kBuildSeason) + ShortQuarters() + SeasonShot("built") + kSaveAndQuit);
    EXPECT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(built.unexpected, std::vector<std::string>{});
    const session::Files saved = session::ReadFiles(s.Data());
    EXPECT_EQ(session::Changes(start, saved), (std::vector<std::string>{"+season.bin", "~seasopt.bin"}));
    ASSERT_TRUE(saved.count("season.bin"));
    EXPECT_EQ(Word(saved.at("seasopt.bin"), 0), 2);  // the quarter's minutes

    // The season as stored: four teams, three weeks, each team once a week,
    // no pair twice, nothing played.
    const StoredSeason season = ReadSeason(saved.at("season.bin"));
    ASSERT_EQ(season.teams.size(), 4u);
    EXPECT_EQ(season.weeks, 3);
    EXPECT_EQ(season.currentWeek, 0);
    ASSERT_EQ(season.games.size(), 6u);
    std::set<std::pair<int, int>> pairs;
    for (int week = 0; week < 3; ++week) {
        std::multiset<int> playing;
        for (const StoredGame& g : season.games)
            if (g.week == week) playing.insert({g.visitor, g.home});
        EXPECT_EQ(playing.size(), 4u) << week;
        for (const auto& [key, name] : season.teams) EXPECT_EQ(playing.count(key), 1u) << week << " " << name;
    }
    for (const StoredGame& g : season.games) {
        EXPECT_TRUE(pairs.insert({std::min(g.visitor, g.home), std::max(g.visitor, g.home)}).second);
        EXPECT_NE(g.state, 5);
    }

    // What the season screen showed: two games of week 1 (four lines) and
    // nothing below them; the four teams in its list.
    const Picture builtShot = s.Shot("built");
    ASSERT_TRUE(builtShot.Loaded());
    EXPECT_GT(builtShot.Colours(38, kGridTop, 460, kGridTop + 4 * kGridLine), 8);
    EXPECT_LE(builtShot.Colours(38, kGridTop + 4 * kGridLine + 2, 460, 420), 2);
    const std::vector<Ink> teamList = Lines(builtShot, kSeasonTeams);
    EXPECT_EQ(teamList.size(), 4u);
    for (int line = 0; line < 4; ++line) EXPECT_FALSE(ShowsPoints(builtShot, line)) << line;

    // ---- Started again: the season loaded shows as it was built, and saved
    // again (a controller looked at, left as it was) it is the same file,
    // byte for byte.
    session::Result reloaded =
        s.Run(std::string(kLoad) + SeasonShot("loaded") + kLookAtControllers + kSaveAndQuit);
    EXPECT_EQ(reloaded.exitCode, 0) << reloaded.err;
    EXPECT_EQ(reloaded.unexpected, std::vector<std::string>{});
    const Picture loaded = s.Shot("loaded");
    ASSERT_TRUE(loaded.Loaded());
    EXPECT_EQ(loaded.Differences(builtShot), 0);
    // Every controller shows whole in the dropped list.
    const std::vector<Ink> controllers = Lines(s.Shot("controllers"), kControllerList);
    ASSERT_EQ(controllers.size(), 6u);
    EXPECT_EQ(controllers.back().height, controllers.front().height);
    const session::Files resaved = session::ReadFiles(s.Data());
    EXPECT_EQ(resaved.at("season.bin"), saved.at("season.bin"));
    EXPECT_EQ(resaved.at("seasopt.bin"), saved.at("seasopt.bin"));
    for (const std::string& change : session::Changes(saved, resaved)) EXPECT_EQ(change, "~redavira.ini");

    // ---- Started once more: week 1 played.
    session::Result played = s.Run(PlayWeekOne() + kSaveAndQuit);
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.unexpected, std::vector<std::string>{});

    // The week's two games in their tiles; the first one taken into the
    // control room and watched to its end: the radar following the ball and
    // the clock running, the quarter field showing the four quarters in turn,
    // and at the end the game view and the score bar standing still.
    const Picture weekStart = s.Shot("week_start"), back = s.Shot("week_back");
    ASSERT_TRUE(weekStart.Loaded() && back.Loaded());
    EXPECT_GT(session::Colours(weekStart, kTiles), 8);
    const std::vector<Picture> watch = session::WatchedToTheEnd(s, kWatch, 5);
    ASSERT_FALSE(watch.empty());
    const Picture &room = watch.front(), &last = watch.back();
    EXPECT_GT(session::Colours(room, kGameView), 8);
    EXPECT_GT(Differences(weekStart, room, kGameView), 480 * 336 / 2);
    // The command bar shown, then left: the week's games again, the watched
    // game's tile with its final score, the other's as it was left.
    EXPECT_GT(Differences(last, s.Shot("room_bar"), kScoreBar), 1000);
    EXPECT_EQ(back.Differences(weekStart, 0, kTiles.y1 + 1, 640, 480), 0);
    EXPECT_GT(Differences(weekStart, back, kFirstTile), 0);
    // The other game ran on to its end in its tile; the watched one had
    // ended: nothing of either moves any more.
    const Picture end = s.Shot("week_end"), over = s.Shot("week_over");
    ASSERT_TRUE(end.Loaded() && over.Loaded());
    EXPECT_EQ(ColourDifferences(back, end, kFirstTile), 0);
    EXPECT_GT(Differences(back, end, kSecondTile), 0);
    EXPECT_EQ(Differences(end, over, kTiles), 0);

    // The results as the game wrote them: week 1 played, the winner the side
    // with more points; the other weeks still to come.
    const std::string after = session::ReadFiles(s.Data()).at("season.bin");
    const StoredSeason result = ReadSeason(after);
    ASSERT_EQ(result.games.size(), 6u);
    std::map<int, int> balance;  // wins less losses
    for (const StoredGame& g : result.games) {
        if (g.week != 0) {
            EXPECT_NE(g.state, 5);
            continue;
        }
        EXPECT_EQ(g.state, 5);
        const bool tie = g.visitorPoints == g.homePoints, visitorWon = g.visitorPoints > g.homePoints;
        EXPECT_EQ(g.winner, tie ? -1 : visitorWon ? g.visitor : g.home);
        EXPECT_EQ(g.loser, tie ? -1 : visitorWon ? g.home : g.visitor);
        balance[g.visitor] += tie ? 0 : visitorWon ? 1 : -1;
        balance[g.home] += tie ? 0 : visitorWon ? -1 : 1;
    }
    // Only the results changed: the teams and the schedule are as built.
    EXPECT_EQ(result.teams, season.teams);
    for (size_t k = 0; k < result.games.size(); ++k) {
        EXPECT_EQ(result.games[k].visitor, season.games[k].visitor) << k;
        EXPECT_EQ(result.games[k].home, season.games[k].home) << k;
    }

    // The season screen shows the points of week 1's four teams.
    const Picture seasonPlayed = s.Shot("season_played");
    for (int line = 0; line < 4; ++line) EXPECT_TRUE(ShowsPoints(seasonPlayed, line)) << line;
    // The game watched in the room stands in the grid with the score its
    // tile showed at its end, each side's points on its own line.
    for (int line = 0; line < 2; ++line) {
        const int y = kGridTop + line * kGridLine;
        const std::vector<Ink> tile = Lines(back, kTileScores[line]);
        const std::vector<Ink> grid =
            Lines(seasonPlayed, {kPointsLeft, y + 4, kPointsRight, y + kGridLine - 4});
        ASSERT_EQ(tile.size(), 1u) << line;
        ASSERT_EQ(grid.size(), 1u) << line;
        EXPECT_EQ(Mismatch(grid[0], tile[0]), 0) << line;
    }

    // The standings list the teams by their results: each line names a team
    // of the season's list (in the same face), every team once, a better
    // balance of wins and losses never below a worse one; the victories and
    // losses name the teams in the same order.
    const Picture standings = s.Shot("standings");
    const std::vector<Ink> ranked = Lines(standings, kStandings);
    ASSERT_EQ(ranked.size(), 4u);
    ASSERT_EQ(teamList.size(), 4u);
    // The season's list shows the teams in the file's order.
    std::vector<int> order;
    for (int line : NamesShown(ranked, teamList)) {
        ASSERT_GE(line, 0) << "a standings line names no team of the season";
        order.push_back(season.teams[size_t(line)].first);
    }
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 4u);
    for (size_t k = 1; k < order.size(); ++k) EXPECT_GE(balance[order[k - 1]], balance[order[k]]) << k;
    for (Area list : {kVictories, kLosses}) {
        const std::vector<int> shown = NamesShown(Lines(standings, list), teamList);
        ASSERT_EQ(shown.size(), 4u);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(shown[k] >= 0 ? season.teams[size_t(shown[k])].first : -1, order[k]) << k;
    }
    EXPECT_GT(s.Shot("schedule").Colours(120, 96, 480, 206), 8);

    // ---- Loaded again: the screen shows week 1, played; SIM GAMES plays
    // week 2, and the screen shows week 2 with its results and weather.
    session::Result second = s.Run(std::string(kPlayWeekTwo) + kSaveAndQuit);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.unexpected, std::vector<std::string>{});
    const StoredSeason weekTwo = ReadSeason(session::ReadFiles(s.Data()).at("season.bin"));
    ASSERT_EQ(weekTwo.games.size(), 6u);
    for (const StoredGame& g : weekTwo.games) EXPECT_EQ(g.state == 5, g.week <= 1) << g.week;
    const Picture loadedPlayed = s.Shot("loaded_played"), weekTwoPlayed = s.Shot("week2_played");
    ASSERT_TRUE(loadedPlayed.Loaded() && weekTwoPlayed.Loaded());
    EXPECT_EQ(Differences(loadedPlayed, seasonPlayed, kGridNames), 0);
    EXPECT_GT(Differences(loadedPlayed, weekTwoPlayed, kGridNames), 0);
    for (int line = 0; line < 4; ++line) {
        EXPECT_TRUE(ShowsPoints(weekTwoPlayed, line)) << line;
        EXPECT_EQ(ShowsWeather(loadedPlayed, line), line % 2 == 0) << line;
        EXPECT_EQ(ShowsWeather(weekTwoPlayed, line), line % 2 == 0) << line;
    }
}

}  // namespace
