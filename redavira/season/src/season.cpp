// The season's teams, its schedule and the generator that builds it.
#include "season.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "catalog.h"
#include "plat/crt.h"
#include "seasonenv.h"

namespace {

// Keeps the season in one SeasonState, built on first use, which holds the team name list, the
// teams, the week and meeting limits, the specific matchups and the SeasonInfo with its games.
// ScheduleSeason first checks that the limits and matchups can fit. A Generator then draws each
// week into slots, where for an odd team count one team plays the phantom key W. It repairs any
// week where a pair meets too often, restarts the whole draw when a repair gives up, and evens out
// home counts. Only the real games are copied into a new array that the SeasonInfo owns. Results
// are kept in the games and marked unsaved until saving clears the mark. Records, the current week
// and the matchup list are found by scanning the stored games.
struct SeasonState {
    char* names = nullptr;  // the season-name list
    // Team keys run 0..listCount - 1, and the generator uses listCount itself as the phantom key.
    int listCount = 0;      // W
    std::vector<SeasonTeam> teams;
    // Can be lower than listCount after SetSeasonTeams; FindSeasonTeam looks only at the first
    // teamCount teams.
    int teamCount = 0;  // n
    SeasonInfo info{};
    // The setters clamp these defaults: weeks to 1..SEASON_WEEKS and meetings to 1..10.
    int weeks = 8;
    int maxMeetings = 1;
    // Sized 2 × W + 1: room for GetMaxSeasonMatchups entries plus the week -1 end marker that
    // ScheduleSeason writes.
    std::vector<SeasonMatchup> matchups;
    int matchupCount = 0;
    bool resultsUnsaved = false;  // a game played since the last save or load
};

SeasonState& State()
{
    // A function-local static, built on the first call.
    static SeasonState state;
    return state;
}

void FreeGames(SeasonInfo* info)
{
    // delete[] pairs with the new[] in ScheduleSeason; the pointer is nulled afterwards, so
    // freeing twice does nothing.
    delete[] info->games;
    info->games = nullptr;
}

// The name and the files of "teams.inf" for that season name, with defaults.
void FillTeamFiles(SeasonTeam& team, const char* name)
{
    lstrcpyn(team.name, name, sizeof team.name);
    struct FileField {
        int field;
        char* out;
        const char* fallback;
    };
    const FileField files[] = {{TEAM_FIELD_PLAYBOOK_FILE, team.playbook, "Korvenda.PBK"},
                               {TEAM_FIELD_COACH_FILE, team.coach, "Korvenda.CPF"},
                               {TEAM_FIELD_DATA_FILE, team.teamDataFile, "Korvenda.TDF"}};
    for (const FileField& f : files) {
        // A nonzero lookup result counts as not found, and the matching default file name is
        // written instead.
        if (LookupTeamInfoField(TEAM_FIELD_SEASON_NAME, name, f.field, f.out, SEASON_FILE_CHARS) != 0)
            lstrcpyn(f.out, f.fallback, SEASON_FILE_CHARS);
    }
}

void FillSeasonTeam(SeasonTeam& team, int key, const char* name)
{
    team = {};
    team.key = key;
    FillTeamFiles(team, name);
    // Truncated toward zero: key 0 gives 61, key 1 gives 120.5 → 120, and key 2 gives 178.
    const int statistic = static_cast<int>(key * 60.5 + 61 - double(key) * key);
    // Every week starts with the same value.
    std::fill(std::begin(team.statistic), std::end(team.statistic), statistic);
}

// Meeting counts of every pair of keys 0..W (W the phantom), both directions.
class Meetings {
   public:
    // Side w + 1 leaves room for the phantom key w; counts are kept in a square row-major table.
    explicit Meetings(int w) : side_(w + 1), counts_(size_t(side_) * side_, 0) {}
    int Count(int a, int b) const { return counts_[Index(a, b)]; }
    // Both directions change together, so Count(a, b) always equals Count(b, a).
    void Add(int a, int b, int delta)
    {
        counts_[Index(a, b)] += delta;
        counts_[Index(b, a)] += delta;
    }
    void Clear() { std::fill(counts_.begin(), counts_.end(), 0); }

   private:
    size_t Index(int a, int b) const { return size_t(a) * side_ + size_t(b); }
    int side_;
    std::vector<int> counts_;
};

// The generator's working schedule: every week has n/2 + odd slots, the
// rest game against the phantom key W among them.
struct Generator {
    // odd is 1 for an odd team count, and slots is half the count rounded up. For example, 5 teams
    // give 3 slots, one of them a game against w.
    int n, w, weeks, maximum, odd, slots;
    const int16_t* weatherTable;
    // A reference into the state, so the generator must not outlive it.
    const std::vector<SeasonTeam>& teams;
    // The week -1 end marker keeps DrawWeek from matching past the last matchup.
    const SeasonMatchup* matchups;
    std::vector<SeasonGame> work;
    Meetings meetings;
    // -1 means the zone has not been fetched yet.
    std::vector<int> zones;  // by season team, read when first needed

    Generator(const SeasonState& s, const int16_t* table)
        : n(s.teamCount),
          w(s.listCount),
          weeks(s.weeks),
          maximum(s.maxMeetings),
          odd(s.teamCount % 2),
          slots(s.teamCount / 2 + s.teamCount % 2),
          weatherTable(table),
          teams(s.teams),
          matchups(s.matchups.data()),
          work(size_t(s.weeks) * size_t(slots)),
          meetings(s.listCount),
          zones(size_t(s.teamCount), -1)
    {
    }

    // The slots of one week sit side by side in work.
    SeasonGame* Week(int week) { return work.data() + size_t(week) * slots; }

    int Zone(int key)
    {
        // A key that is not a season team gets zone 0; the zone is fetched by season index, not by
        // key.
        const int i = FindSeasonTeam(key);
        if (i < 0) return 0;
        if (zones[size_t(i)] < 0) zones[size_t(i)] = GetTeamClimateZone(i);
        return zones[size_t(i)];
    }

    // Draws the week's games; the specific matchups of the week first take
    // their slots in list order.
    void DrawWeek(int week, int& next)
    {
        // left holds the keys not yet placed this week, with the phantom added for an odd count,
        // so every slot takes exactly two.
        std::vector<int> left;
        for (int i = 0; i < n; ++i) left.push_back(teams[size_t(i)].key);
        if (odd) left.push_back(w);
        auto take = [&left](int key) { left.erase(std::find(left.begin(), left.end(), key)); };
        SeasonGame* games = Week(week);
        for (int s = 0; s < slots; ++s) {
            SeasonGame& g = games[s];
            g = {};
            g.week = week;
            g.visitorController = g.homeController = 2;
            // MatchupsFit keeps the matchups in week order and next carries over from week to
            // week, so this week's matchups come one after another; the -1 end marker never
            // matches.
            if (matchups[next].week == week) {
                g.visitor = matchups[next].visitor;
                g.home = matchups[next].home;
                g.specific = 1;
                ++next;
                take(g.visitor);
                take(g.home);
            } else {
                // The two positions drawn are distinct; at least two keys remain, because each
                // slot removes two of the 2 × slots entries.
                const size_t v = size_t(plat_rand()) % left.size();
                size_t h = v;
                while (h == v) h = size_t(plat_rand()) % left.size();
                g.visitor = left[v];
                g.home = left[h];
                // The higher index is erased first, so the lower one still points at the same key.
                left.erase(left.begin() + ptrdiff_t(std::max(v, h)));
                left.erase(left.begin() + ptrdiff_t(std::min(v, h)));
            }
            // Weather follows the home team's climate zone; a game with the phantom at home gets
            // none.
            if (g.home != w) PickWeather(&g.weather, weatherTable, week, Zone(g.home));
            // Pairs with the phantom are counted too, so the maximum also limits how often a team
            // can rest.
            meetings.Add(g.home, g.visitor, 1);
        }
    }

    bool OverMaximum(const SeasonGame& g) const { return meetings.Count(g.home, g.visitor) > maximum; }

    // Gives the key's opponent in that week and points game at the slot, or gives -1 and a null
    // game when the key has no slot.
    int Opponent(int key, int week, SeasonGame** game)
    {
        SeasonGame* games = Week(week);
        for (int s = 0; s < slots; ++s) {
            SeasonGame& g = games[s];
            if (g.visitor == key || g.home == key) {
                *game = &g;
                return g.visitor == key ? g.home : g.visitor;
            }
        }
        *game = nullptr;
        return -1;
    }

    // Trades visitors between games until no pair of the week has met more
    // often than allowed. False when too many draws failed.
    bool RepairWeek(int week)
    {
        // The attempt count covers the whole week, not each slot.
        constexpr int kAttempts = 9990;
        int attempts = 0;
        SeasonGame* games = Week(week);
        for (int s = 0; s < slots; ++s) {
            SeasonGame& g = games[s];
            // A specific matchup keeps its teams whatever they met before.
            if (g.specific) continue;
            while (OverMaximum(g)) {
                const int h = g.home, v = g.visitor;
                // Any key 0..W can be drawn; with an even count the phantom has no slot, Opponent
                // gives -1 for it, and the draw is skipped.
                const int d = plat_rand() % (w + 1);
                SeasonGame* other = nullptr;
                const int e = Opponent(d, week, &other);
                if (++attempts > kAttempts) return false;
                // The draw is rejected when d has no game, when d is the home team itself, when e
                // == h (d is already g's visitor), when d's game is specific, or when h has
                // already met d the maximum number of times.
                if (!other || d == h || e == h || other->specific || meetings.Count(h, d) >= maximum)
                    continue;
                // d moves into g and v takes d's place in the other game, keeping d's home or
                // visitor role. For example, 1 vs 2 and 3 vs 4 with d = 3 become 1 vs 3 and 2 vs
                // 4.
                g.visitor = d;
                (other->visitor == d ? other->visitor : other->home) = v;
                meetings.Add(h, v, -1);
                meetings.Add(d, e, -1);
                meetings.Add(h, d, 1);
                meetings.Add(v, e, 1);
                // The trade creates the pair v–e, which may now break the limit, so after the
                // break the loop's ++s starts the week again from slot 0.
                s = -1;  // every slot of the week again
                break;
            }
        }
        return true;
    }

    bool WeekOverMaximum(int week)
    {
        SeasonGame* games = Week(week);
        return std::any_of(games, games + slots, [this](const SeasonGame& g) { return OverMaximum(g); });
    }

    // The whole schedule, started again from the first week while a week
    // cannot be repaired, at most SEASON_SCHEDULE_RESTARTS times.
    bool Draw()
    {
        // Up to SEASON_SCHEDULE_RESTARTS + 1 draws in all. Each one clears the meetings and starts
        // at the first matchup again, and the draws are random, so each attempt differs.
        for (int restart = 0; restart <= SEASON_SCHEDULE_RESTARTS; ++restart) {
            meetings.Clear();
            int next = 0;
            bool whole = true;
            for (int week = 0; whole && week < weeks; ++week) {
                DrawWeek(week, next);
                // A week is repaired only when it breaks the limit, and a failed repair abandons
                // the whole draw.
                if (WeekOverMaximum(week)) whole = RepairWeek(week);
            }
            if (whole) return true;
        }
        return false;
    }

    bool IsRest(const SeasonGame& g) const { return g.home == w || g.visitor == w; }

    // Turns generated games around until every team is at home in 40-60% of
    // the weeks where it can be. False when a team had to be given up.
    bool Balance()
    {
        // Home games per key. The phantom's entry exists but is never counted.
        std::vector<int> home(size_t(w) + 1, 0);
        for (const SeasonGame& g : work)
            if (!IsRest(g)) ++home[size_t(g.home)];
        bool failed = false;
        auto swap = [&home](SeasonGame& g) {
            --home[size_t(g.home)];
            ++home[size_t(g.visitor)];
            std::swap(g.home, g.visitor);
        };
        constexpr int kExchanges = 1000;
        int exchanges = 0;
        for (int c = 0; c < w; ++c) {
            // With 8 weeks the threshold is 4.8, so 5 or more home games trigger a swap with the
            // visitor that has the fewest home games. Visitors already at home every week are
            // passed over.
            while (home[size_t(c)] > weeks * 0.6) {
                SeasonGame* best = nullptr;
                for (SeasonGame& g : work) {
                    if (g.specific || IsRest(g) || g.home != c || home[size_t(g.visitor)] >= weeks) continue;
                    if (!best || home[size_t(g.visitor)] < home[size_t(best->visitor)]) best = &g;
                }
                // When a team cannot be fixed it is given up and the counter is reset. Otherwise
                // exchanges keep adding up across teams.
                if (!best || ++exchanges > kExchanges) {
                    failed = true;
                    exchanges = 0;
                    break;
                }
                swap(*best);
            }
        }
        // Only the season's teams are raised, and only when there is more than one week. With 8
        // weeks the threshold is 3.2, so 3 or fewer home games trigger a swap with the home team
        // that has the most home games.
        for (int i = 0; weeks > 1 && i < n; ++i) {
            const int c = teams[size_t(i)].key;
            while (home[size_t(c)] < weeks * 0.4) {
                SeasonGame* best = nullptr;
                for (SeasonGame& g : work) {
                    if (g.specific || IsRest(g) || g.visitor != c || home[size_t(g.home)] < 1) continue;
                    if (!best || home[size_t(g.home)] > home[size_t(best->home)]) best = &g;
                }
                if (!best || ++exchanges > kExchanges) {
                    failed = true;
                    exchanges = 0;
                    break;
                }
                swap(*best);
            }
        }
        return !failed;
    }
};

// The specific matchups must fit the season they are to be scheduled in:
// season teams, weeks of the season in order, and no team twice in a week.
bool MatchupsFit(const SeasonState& s)
{
    // Only real games count here: teamCount / 2 per week.
    const int slots = s.teamCount / 2;
    // The last week each key was seen in a matchup, with -1 for never.
    std::vector<int> seen(size_t(s.listCount), -1);
    int lastWeek = 0, inWeek = 0;
    for (int i = 0; i < s.matchupCount; ++i) {
        const SeasonMatchup& m = s.matchups[size_t(i)];
        auto inSeason = [&s](int key) { return key >= 0 && key < s.listCount && FindSeasonTeam(key) >= 0; };
        // Weeks must not decrease and must lie inside the season; both teams must be distinct
        // season members.
        if (m.week < lastWeek || m.week >= s.weeks || !inSeason(m.visitor) || !inSeason(m.home) ||
            m.visitor == m.home)
            return false;
        // Counts the matchups in the current week: weeks 2, 2, 3 give 1, 2, 1.
        inWeek = m.week == lastWeek ? inWeek + 1 : 1;
        lastWeek = m.week;
        // A week cannot hold more matchups than games, nor the same team twice.
        if (inWeek > slots || seen[size_t(m.visitor)] == m.week || seen[size_t(m.home)] == m.week)
            return false;
        seen[size_t(m.visitor)] = seen[size_t(m.home)] = m.week;
    }
    return true;
}

}  // namespace

int BuildSeasonTeams()
{
    SeasonState& s = State();
    int count = 0;
    // If the list cannot be built, 0 is returned and the state stays as it was.
    char* names = BuildTeamInfoList(TEAM_FIELD_SEASON_NAME, &count);
    if (!names) return 0;
    std::vector<SeasonTeam> teams(static_cast<size_t>(count));
    // Each team's key is its position in the list, and every listed team becomes a season team.
    for (int k = 0; k < count; ++k) FillSeasonTeam(teams[size_t(k)], k, GetListItem(names, k));
    // The old list is freed only once the new one exists.
    FreeNameList(s.names);
    s.names = names;
    s.listCount = count;
    s.teams = std::move(teams);
    s.teamCount = count;
    // The matchups are sized for the new count, and any earlier ones are dropped.
    s.matchups.assign(size_t(2 * count + 1), SeasonMatchup{});
    s.matchupCount = 0;
    return 1;
}

void SetSeasonTeamFiles(SeasonTeam* team)
{
    const SeasonState& s = State();
    // A key outside the list is ignored.
    if (!team || !s.names || team->key < 0 || team->key >= s.listCount) return;
    FillTeamFiles(*team, GetListItem(s.names, team->key));
}

int ResetSeasonData()
{
    SeasonInfo& info = State().info;
    FreeGames(&info);
    // The teams and limits are kept; only the games and their info are dropped, and the weeks are
    // taken again from the current setting.
    info = {};
    info.weeks = State().weeks;
    // No games, no results to lose.
    State().resultsUnsaved = false;
    return 1;
}

void FreeSeasonData()
{
    SeasonState& s = State();
    // Freed by hand first, because assigning a fresh state would drop these raw pointers without
    // freeing them.
    FreeGames(&s.info);
    FreeNameList(s.names);
    s = SeasonState{};
}

SeasonInfo* GetSeasonInfo()
{
    return &State().info;
}

const char* GetSeasonTeamNameList()
{
    return State().names;
}

int GetTeamListCount()
{
    return State().listCount;
}

int GetSeasonTeams(SeasonTeam** out)
{
    SeasonState& s = State();
    if (out) *out = s.teams.empty() ? nullptr : s.teams.data();
    return s.teamCount;
}

void SetSeasonTeams(int count, const SeasonTeam* source)
{
    SeasonState& s = State();
    // A count of 0, a null source or more teams than the list holds is ignored.
    if (count == 0 || !source || count > s.listCount) return;
    s.teamCount = count;
    std::copy(source, source + s.listCount, s.teams.begin());
}

int FindSeasonTeam(int key)
{
    const SeasonState& s = State();
    // A linear scan over the active teams only.
    for (int i = 0; i < s.teamCount; ++i)
        if (s.teams[size_t(i)].key == key) return i;
    return -1;
}

int IsSeasonTeam(int key)
{
    return FindSeasonTeam(key) >= 0 ? 1 : 0;
}

int GetSeasonWeeks()
{
    return State().weeks;
}

void SetSeasonWeeks(int weeks)
{
    State().weeks = std::clamp(weeks, 1, SEASON_WEEKS);
}

int GetMaxMeetings()
{
    return State().maxMeetings;
}

void SetMaxMeetings(int maximum)
{
    State().maxMeetings = std::clamp(maximum, 1, 10);
}

int GetGamesPerWeek(const SeasonInfo* info)
{
    // An odd team's rest game is not stored, so only teams / 2 games count per week.
    return info ? info->teams / 2 : 0;
}

int GetSeasonGameCount(const SeasonInfo* info)
{
    // Matches the size of the array that ScheduleSeason allocates.
    return info ? info->weeks * (info->teams / 2) : 0;
}

int GetMaxSeasonMatchups()
{
    return 2 * State().listCount;
}

// The week in progress: that of the first game not yet played, so a week
// whose games are all played gives way to the next; the last week once
// every game is played.
int GetCurrentSeasonWeek(const SeasonInfo* info)
{
    if (!info || !info->games) return 0;
    int week = 0;
    const int count = GetSeasonGameCount(info);
    for (int i = 0; i < count; ++i) {
        // Games are stored in week order, so the first unplayed game ends the scan. If week 0 is
        // all played and week 1 is not, the result is 1; with 3 weeks all played it is 2.
        week = std::max(week, info->games[i].week);
        if (info->games[i].state != SEASON_GAME_PLAYED) break;
    }
    return week;
}

int CollectSpecificMatchups(SeasonMatchup** out)
{
    SeasonState& s = State();
    // Makes sure there is room for the maximum count plus the end marker.
    if (s.matchups.size() < size_t(2 * s.listCount + 1)) s.matchups.assign(size_t(2 * s.listCount + 1), {});
    if (out) *out = s.matchups.data();
    s.matchupCount = 0;
    // out is still set when there are no games, and the count is 0.
    if (!s.info.games) return 0;
    const int count = GetSeasonGameCount(&s.info);
    for (int i = 0; i < count && s.matchupCount < GetMaxSeasonMatchups(); ++i) {
        const SeasonGame& g = s.info.games[i];
        // The specific flag stays on the stored games, so the matchups of an existing schedule can
        // be collected and used again.
        if (g.specific == 1) s.matchups[size_t(s.matchupCount++)] = {g.visitor, g.home, g.week};
    }
    return s.matchupCount;
}

void SetSpecificMatchupCount(int count)
{
    State().matchupCount = std::clamp(count, 0, GetMaxSeasonMatchups());
}

int GetSpecificMatchupCount()
{
    return State().matchupCount;
}

int FindWeekOpponent(int key, SeasonGame* games, SeasonGame** game, int week, int extra)
{
    if (game) *game = nullptr;
    if (!games || week < 0) return -1;
    // extra widens the per-week stride past teams / 2; with 0 it matches the stored SeasonInfo
    // games, which hold no rest games.
    const int perWeek = State().teamCount / 2 + extra;
    SeasonGame* first = games + size_t(week) * size_t(perWeek);
    for (int s = 0; s < perWeek; ++s) {
        SeasonGame& g = first[s];
        if (g.visitor != key && g.home != key) continue;
        if (game) *game = &g;
        return g.visitor == key ? g.home : g.visitor;
    }
    return -1;
}

int ScheduleSeason(SeasonInfo* info, const int16_t* weatherTable)
{
    SeasonState& s = State();
    if (!info || s.teams.empty()) return 0;
    const int n = s.teamCount;
    // Rounds for everyone to meet once: n - 1 for an even n, n for an odd one.
    const long long rounds = n < 2 ? 0 : (long long)n * (n - 1) / (2 * (n / 2));
    if (n < 2 || rounds * s.maxMeetings < s.weeks) {
        SeasonMessage(
            "YO! -- Not Enough Teams",
            "With %d weeks in a season, and teams limited to playing each\nother %d time%s, you need more "
            "teams to set up a season.",
            s.weeks, s.maxMeetings, s.maxMeetings == 1 ? "" : "s");
        return 0;
    }
    // One spare entry is needed for the end marker written below.
    if (s.matchups.size() < size_t(s.matchupCount + 1) || !MatchupsFit(s)) {
        SeasonMessage(
            "YO! -- Bad Matchups",
            "The specific matchups do not fit this season's teams and weeks.\nNo schedule was built.");
        return 0;
    }
    // The end marker that stops DrawWeek from matching past the last matchup.
    s.matchups[size_t(s.matchupCount)].week = -1;

    Generator gen(s, weatherTable);
    if (!gen.Draw()) {
        SeasonMessage(
            "YO! -- No Schedule",
            "No schedule keeps teams to playing each other %d time%s in %d weeks.\nTry fewer weeks, more "
            "teams or fewer specific matchups.",
            s.maxMeetings, s.maxMeetings == 1 ? "" : "s", s.weeks);
        return 0;
    }
    // A balance failure only warns; the schedule is still built.
    if (!gen.Balance()) SeasonNotice("Warning!", "Unable to generate normal HOME/AWAY ratios for all teams");

    // Each week keeps exactly n / 2 real games: an even count has no phantom, and an odd count
    // drops its one rest game.
    auto* games = new SeasonGame[size_t(s.weeks) * size_t(n / 2)];
    size_t kept = 0;
    for (const SeasonGame& g : gen.work)
        if (!gen.IsRest(g)) games[kept++] = g;
    // The old games are freed only after the new ones are ready, so every failure above leaves
    // info untouched.
    FreeGames(info);
    info->weeks = s.weeks;
    info->currentWeek = 0;
    info->teams = n;
    info->games = games;
    return 1;
}

void SetSeasonGameResult(SeasonGame* game, int visitorPoints, int homePoints)
{
    if (!game) return;
    // A tie gives -1 as both winner and loser, which GetSeasonRecord then counts as a tie.
    const bool tie = visitorPoints == homePoints, visitorWon = visitorPoints > homePoints;
    game->winner = tie ? -1 : visitorWon ? game->visitor : game->home;
    game->loser = tie ? -1 : visitorWon ? game->home : game->visitor;
    // The whole score arrays are cleared, and only the first word of each holds the points.
    std::fill(std::begin(game->visitorScore), std::end(game->visitorScore), 0);
    std::fill(std::begin(game->homeScore), std::end(game->homeScore), 0);
    game->visitorScore[0] = visitorPoints;
    game->homeScore[0] = homePoints;
    game->state = SEASON_GAME_PLAYED;
    State().resultsUnsaved = true;
}

int SeasonResultsUnsaved()
{
    return State().resultsUnsaved ? 1 : 0;
}

void SetSeasonResultsSaved()
{
    State().resultsUnsaved = false;
}

int IsSeasonOver(const SeasonInfo* info)
{
    const int count = info && info->games ? GetSeasonGameCount(info) : 0;
    // A season with no games never counts as over.
    return count > 0 && std::all_of(info->games, info->games + count,
                                    [](const SeasonGame& g) { return g.state == SEASON_GAME_PLAYED; });
}

SeasonRecord GetSeasonRecord(const SeasonInfo* info, int key, int week)
{
    SeasonRecord record;
    const int count = info && info->games ? GetSeasonGameCount(info) : 0;
    for (int i = 0; i < count; ++i) {
        const SeasonGame& game = info->games[i];
        // Only played games in weeks up to and including week count, so week 3 covers weeks 0–3.
        if (game.state != SEASON_GAME_PLAYED || game.week > week || (game.visitor != key && game.home != key))
            continue;
        // A played game where the key is neither winner nor loser was a tie.
        if (game.winner == key)
            ++record.wins;
        else if (game.loser == key)
            ++record.losses;
        else
            ++record.ties;
    }
    return record;
}
