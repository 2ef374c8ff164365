// "season.bin": the maximum of meetings, the weeks, the season teams, the
// SeasonInfo and the games, all little-endian 32-bit words as in memory.
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "catalog.h"
#include "datachange.h"
#include "plat/crt.h"
#include "season.h"
#include "seasonenv.h"
#include "setupdlg.h"
#include "weather.h"

namespace {

constexpr char kProblem[] = "Problem with Stored Season";
constexpr char kFileProblem[] = "YO! -- File Problem!";
// A game's score word holds far less than a thousand points.
constexpr int32_t kMaxPoints = 999;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void SeasonPath(char* out, int size)
{
    BuildDataPath(SEASON_FILE, out, size);
}

bool ReadAll(FILE* f, void* out, size_t bytes)
{
    return std::fread(out, 1, bytes, f) == bytes;
}

bool WriteAll(FILE* f, const void* data, size_t bytes)
{
    return std::fwrite(data, 1, bytes, f) == bytes;
}

// The record's 80 bytes: its words, the zero bytes, and 0 for the games'
// address, which means nothing outside this process.
bool WriteInfo(FILE* f, const SeasonInfo& info)
{
    const int32_t words[4] = {info.weeks, info.currentWeek, info.teams, info.reserved};
    const int32_t address = 0;
    return WriteAll(f, words, sizeof words) && WriteAll(f, info.unused, sizeof info.unused) &&
           WriteAll(f, &address, sizeof address);
}

bool ReadInfo(FILE* f, SeasonInfo& info)
{
    int32_t words[4];
    int32_t address;
    if (!ReadAll(f, words, sizeof words) || !ReadAll(f, info.unused, sizeof info.unused) ||
        !ReadAll(f, &address, sizeof address))
        return false;
    info.weeks = words[0];
    info.currentWeek = words[1];
    info.teams = words[2];
    info.reserved = words[3];
    info.games = nullptr;
    return true;
}

template <size_t N>
void EndText(char (&text)[N])
{
    text[N - 1] = '\0';
}

// A stored team names itself and its files within their fields.
void EndTexts(SeasonTeam& team)
{
    EndText(team.name);
    EndText(team.playbook);
    EndText(team.coach);
    EndText(team.teamDataFile);
}

// The stored teams that do not fit the catalogue, one "key name" line each.
void WriteTeamsError(FILE* season, int n)
{
    char path[MAX_PATH];
    BuildDataPath(SEASON_ERROR_FILE, path, sizeof path);
    File out(plat_fopen(path, "w"));
    if (!out) {
        SeasonMessage("File Creation Problem", "Could not create file %s", SEASON_ERROR_FILE);
        return;
    }
    SeasonTeam team;
    for (int i = 0; i < n && ReadAll(season, &team, sizeof team); ++i) {
        EndTexts(team);
        std::fprintf(out.get(), "%d %s\n", team.key, team.name);
    }
}

// What a game of this program can store: its controllers are the set-up's
// codes, its weather one the weather dialog offers, and a played game's
// scores points a game can reach, with the winner and the loser its own two
// teams as the scores say (both -1 for a tie). An unplayed game's result
// words are never shown or counted.
bool GameIsPossible(const SeasonGame& g)
{
    auto controller = [](int32_t c) { return c >= 0 && c < CONTROLLER_COUNT; };
    if (!controller(g.visitorController) || !controller(g.homeController)) return false;
    if (g.weather.type < WEATHER_SUN || g.weather.type > WEATHER_SNOW || g.weather.windDirection < 0 ||
        g.weather.windDirection > WIND_CALM || g.weather.windSpeed < 0 ||
        g.weather.windSpeed > WIND_SPEED_MAX)
        return false;
    if (g.state != SEASON_GAME_PLAYED) return g.state == 0;
    int visitorPoints = 0, homePoints = 0;
    for (size_t i = 0; i < std::size(g.visitorScore); ++i) {
        if (g.visitorScore[i] < 0 || g.visitorScore[i] > kMaxPoints || g.homeScore[i] < 0 ||
            g.homeScore[i] > kMaxPoints)
            return false;
        visitorPoints += g.visitorScore[i];
        homePoints += g.homeScore[i];
    }
    if (visitorPoints == homePoints) return g.winner == -1 && g.loser == -1;
    const bool visitorWon = visitorPoints > homePoints;
    return g.winner == (visitorWon ? g.visitor : g.home) && g.loser == (visitorWon ? g.home : g.visitor);
}

bool Refuse(const char* why)
{
    SeasonMessage(kProblem, "%s\nThe stored season was not loaded.", why);
    return false;
}

}  // namespace

int SaveSeason()
{
    char path[MAX_PATH];
    char temp[MAX_PATH];
    SeasonPath(path, sizeof path);
    // Written aside first: a write that fails part-way, or a kill, keeps the
    // last saved season.
    DataChange change;
    File f(change.StageFileFor(SEASON_FILE, temp, sizeof temp) ? plat_fopen(temp, "wb") : nullptr);
    if (!f) {
        SeasonMessage(kFileProblem, "Could not open file named %s: %s\nSeason was not saved", path,
                      WriteErrorReason(path, GetLastError()).c_str());
        return 0;
    }
    SeasonTeam* teams = nullptr;
    const int n = GetSeasonTeams(&teams);
    const SeasonInfo* info = GetSeasonInfo();
    const int32_t head[3] = {GetMaxMeetings(), GetSeasonWeeks(), n};
    const size_t games = info->games ? size_t(GetSeasonGameCount(info)) : 0;
    bool ok = WriteAll(f.get(), head, sizeof head) &&
              (n == 0 || WriteAll(f.get(), teams, sizeof *teams * size_t(n))) && WriteInfo(f.get(), *info) &&
              (games == 0 || WriteAll(f.get(), info->games, sizeof(SeasonGame) * games));
    ok = std::fclose(f.release()) == 0 && ok;
    // The stream's error, or the change's.
    const DWORD error = !ok ? plat_doserrno() : change.Commit() ? NO_ERROR : GetLastError();
    if (!ok || error != NO_ERROR) {
        SeasonMessage(kFileProblem, "Could not write file named %s: %s\nSeason was not saved", path,
                      WriteErrorReason(path, error).c_str());
        return 0;
    }
    SetSeasonResultsSaved();
    return 1;
}

int LoadSeason()
{
    char path[MAX_PATH];
    SeasonPath(path, sizeof path);
    // No saved season is said as such, and what else keeps one from being
    // read is named: the bare "Could not open" read as a fault.
    const DWORD attributes = GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        SeasonMessage(kFileProblem,
                      "There is no saved season to load: there is no file named %s.\n"
                      "A season is saved with Save.",
                      path);
        return 0;
    }
    const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    File f(folder ? nullptr : plat_fopen(path, "rb"));
    if (!f) {
        SeasonMessage(kFileProblem, "Could not open file named %s: %s", path,
                      folder ? "a folder stands at that name" : FileErrorReason(GetLastError()).c_str());
        return 0;
    }
    int32_t head[3];
    if (!ReadAll(f.get(), head, sizeof head)) return Refuse("The file ends before its header.");
    const int maximum = head[0], weeks = head[1], n = head[2];
    const int w = GetTeamListCount();
    if (n > w) {
        SeasonMessage(
            kProblem,
            "Number of teams in Stored Season is greater than number of teams in TEAMS.INF file.\nTeams in "
            "stored Season have been written to file TEAMS.ERR");
        WriteTeamsError(f.get(), n);
        return 0;
    }
    if (n <= 0) return Refuse("It holds no teams.");
    if (weeks < 1 || weeks > SEASON_WEEKS) return Refuse("Its number of weeks is not 1 to 20.");
    if (maximum < 1 || maximum > 10) return Refuse("Its limit on meetings is not 1 to 10.");

    std::vector<SeasonTeam> teams(static_cast<size_t>(n));
    if (!ReadAll(f.get(), teams.data(), sizeof(SeasonTeam) * size_t(n)))
        return Refuse("The file ends early.");
    std::vector<bool> stored(static_cast<size_t>(w), false);
    for (SeasonTeam& t : teams) {
        if (t.key < 0 || t.key >= w) return Refuse("A team is not in the TEAMS.INF file.");
        if (stored[size_t(t.key)]) return Refuse("A team is stored twice.");
        stored[size_t(t.key)] = true;
        EndTexts(t);
    }
    SeasonInfo info{};
    if (!ReadInfo(f.get(), info)) return Refuse("The file ends early.");
    // A schedule is stored for the season's own weeks and teams, or none is.
    if (info.weeks != weeks || (info.teams != n && info.teams != 0) || info.currentWeek < 0 ||
        info.currentWeek >= weeks)
        return Refuse("Its schedule does not match its weeks and teams.");
    const size_t count = size_t(weeks) * size_t(info.teams / 2);
    std::vector<SeasonGame> games(count);
    if (count && !ReadAll(f.get(), games.data(), sizeof(SeasonGame) * count))
        return Refuse("The file ends early.");
    for (const SeasonGame& g : games) {
        if (g.visitor < 0 || g.visitor >= w || g.home < 0 || g.home >= w || g.week < 0 || g.week >= weeks)
            return Refuse("A game is not between teams of the TEAMS.INF file.");
        if (g.visitor == g.home || !stored[size_t(g.visitor)] || !stored[size_t(g.home)])
            return Refuse("A game is not between two teams of the season.");
        if (!GameIsPossible(g)) return Refuse("A game's result, weather or controllers are impossible.");
    }

    // Only a whole, sound file replaces the season. The stored teams come
    // first; the catalogue's other teams follow them, each once.
    SeasonTeam* current = nullptr;
    GetSeasonTeams(&current);
    if (!current) return Refuse("The season has no teams to load into.");
    std::vector<SeasonTeam> all = teams;
    for (int i = 0; i < w; ++i)
        if (current[i].key >= 0 && current[i].key < w && !stored[size_t(current[i].key)])
            all.push_back(current[i]);
    if (all.size() != size_t(w)) return Refuse("The season's teams do not match the TEAMS.INF file.");
    SetSeasonTeams(n, all.data());
    SetMaxMeetings(maximum);
    SetSeasonWeeks(weeks);
    ResetSeasonData();
    SeasonInfo* target = GetSeasonInfo();
    *target = info;
    if (count) {
        target->games = new SeasonGame[count];
        std::memcpy(target->games, games.data(), sizeof(SeasonGame) * count);
    }
    SetSeasonResultsSaved();
    return 1;
}
