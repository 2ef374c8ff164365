// The season's games played since its last Save or Load are a person's work:
// leaving the season screen (CANCEL, Escape, the window's close) or LOAD asks
// "Save changes to the season?" first; Yes saves and goes on, No goes on,
// Cancel stays. With nothing played since the last Save or Load nothing is
// asked. Every press and key is held as a person holds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "session.h"

namespace season_leave {

using session::Area;
using session::HoldKey;
using session::Picture;
using session::Press;
using session::Session;

// ---- Where a person presses ------------------------------------------------------------------

// The title's SEASON and QUIT.
const std::string kSeasonButton = Press(539, 234), kQuitButton = Press(539, 401);
// The season screen's buttons.
const std::string kBuild = Press(71, 440), kSim = Press(255, 440), kTeams = Press(535, 440),
                  kSave = Press(71, 466), kLoad = Press(151, 466), kOptions = Press(231, 466),
                  kCancel = Press(587, 466);
// The week's games' CANCEL.
const std::string kWeekCancel = Press(579, 456);

// The title's left part: its buttons, whatever focus they were left with.
constexpr Area kTitle{20, 20, 440, 470};
// The season grid's four lines (two games) and its points column.
constexpr int kGridTop = 54, kGridLine = 37, kPointsLeft = 190, kPointsRight = 233;
constexpr Area kGrid{38, kGridTop, 440, kGridTop + 4 * kGridLine};

constexpr const char* kQuestion = "Vosklund! | Save changes to the season?";
constexpr const char* kAnswerPattern = "Save changes to the season?";

// Title, SEASON; the season's teams from scratch: none, then the first four
// of the available list; three weeks; BUILD; quarters of two minutes in the
// season's options; SAVE; CANCEL (nothing played: no question); QUIT.
std::string BuildAndSave()
{
    std::string script = "at 1900 screenshot \"{shots}/title\"\nat 2000 " + kSeasonButton + "after 800 " +
                         kTeams + "after 800 " + Press(279, 234);
    for (int k = 0; k < 4; ++k) script += "after 300 " + Press(100, 66) + "after 300 " + Press(279, 114);
    script += "after 300 " + Press(507, 464);
    for (int k = 0; k < 5; ++k) script += "after 300 " + Press(614, 106, 100);
    script += "after 300 " + kBuild + "after 300 " + kOptions;
    for (int k = 0; k < 13; ++k) script += "after 300 " + Press(222, 66, 100);
    script += "after 300 " + Press(75, 444) + "after 300 " + Press(247, 444);
    script += "after 500 " + kSave + "after 300 " + kCancel + "after 800 " + kQuitButton;
    return script;
}

// Title, SEASON, LOAD; SIM GAMES plays the first week to the end of both
// games in their tiles; the week's games closed: the season screen with the
// week's results, which no Save has stored.
std::string LoadAndPlayAWeek()
{
    return "at 1900 screenshot \"{shots}/title\"\nat 2000 " + kSeasonButton + "after 800 " + kLoad +
           "after 500 screenshot \"{shots}/loaded\"\nafter 300 " + kSim + "after 600000 " + kWeekCancel +
           "after 800 move 1 1\nafter 300 screenshot \"{shots}/played\"\n";
}

// The answer of the next "Save changes to the season?" box.
std::string Answer(const std::string& answer)
{
    return "answer box \"" + std::string(kAnswerPattern) + "\" " + answer + "\n";
}

// The ways out of the season screen.
enum class Way { CancelButton, Escape, Close };

std::string Leave(Way way)
{
    switch (way) {
        case Way::CancelButton:
            return "after 300 " + kCancel;
        case Way::Escape:
            return "after 300 " + HoldKey("ESCAPE");
        case Way::Close:
            return "after 300 close\n";
    }
    return "";
}

// What follows a way out that left the screen: the title, then QUIT (a close
// has ended the program already).
std::string AtTheTitleQuit(Way way)
{
    if (way == Way::Close) return "after 600000 move 1 1\n";
    return "after 800 screenshot \"{shots}/left\"\nafter 300 " + kQuitButton;
}

struct StoredWeek {
    bool any = false, all = true;
};

// Whether the stored season's first week (its first two games) is played.
StoredWeek FirstWeekPlayed(const std::string& season)
{
    constexpr size_t kHead = 12, kTeam = 196, kInfo = 80, kGame = 92, kState = 88;
    StoredWeek week;
    int32_t n = 0;
    if (season.size() >= kHead) std::memcpy(&n, season.data() + 8, 4);
    const size_t games = kHead + size_t(n) * kTeam + kInfo;
    for (size_t g = 0; g < 2; ++g) {
        int32_t state = 0;
        const size_t at = games + g * kGame + kState;
        if (at + 4 <= season.size()) std::memcpy(&state, season.data() + at, 4);
        week.any = week.any || state == 5;
        week.all = week.all && state == 5;
    }
    return week;
}

bool ShowsPoints(const Picture& p, int line)
{
    const int y = kGridTop + line * kGridLine;
    return p.Colours(kPointsLeft, y + 4, kPointsRight, y + kGridLine - 4) > 1;
}

int Questions(const session::Result& r)
{
    int n = 0;
    for (const std::string& box : r.boxes) n += box == kQuestion;
    return n;
}

class SeasonLeave : public ::testing::Test {
   protected:
    // One saved season of four teams, three weeks and two-minute quarters,
    // nothing played, for every case.
    static void SetUpTestSuite()
    {
        Session s("season_leave_base");
        const session::Result r = s.Run(BuildAndSave());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.unexpected, std::vector<std::string>{});
        const session::Files files = session::ReadFiles(s.Data());
        ASSERT_TRUE(files.count("season.bin"));
        ASSERT_FALSE(FirstWeekPlayed(files.at("season.bin")).any);
        Saved() = files;
    }
    static session::Files& Saved()
    {
        static session::Files files;
        return files;
    }
    // A session on the saved season.
    static void Prepare(Session& s)
    {
        for (const char* name : {"season.bin", "seasopt.bin"}) {
            std::FILE* f = std::fopen((s.Data() / name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            const std::string& bytes = Saved().at(name);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    static const std::string& SavedSeason() { return Saved().at("season.bin"); }
};

const char* WayName(Way way)
{
    return way == Way::CancelButton ? "cancel" : way == Way::Escape ? "escape" : "close";
}

// A week played, then the screen left each way with each answer.
TEST_F(SeasonLeave, LeavingAfterGamesPlayedAsksWhetherToSaveAndDoesAsAnswered)
{
    ASSERT_FALSE(Saved().empty());
    for (Way way : {Way::CancelButton, Way::Escape, Way::Close}) {
        for (const char* answer : {"IDYES", "IDNO", "IDCANCEL"}) {
            SCOPED_TRACE(std::string(WayName(way)) + " " + answer);
            Session s(std::string("season_leave_") + WayName(way) + "_" + answer);
            Prepare(s);
            const bool stays = std::string(answer) == "IDCANCEL";
            // The answer is given first: the box comes as the key or
            // button goes down, and the rest of the press reaches the box.
            std::string script = LoadAndPlayAWeek() + Answer(answer) + Leave(way);
            if (stays) {
                // Still on the season screen with its results: a Save
                // stores them, and the next way out asks nothing.
                script += "after 800 move 1 1\nafter 300 screenshot \"{shots}/stayed\"\n";
                script += "after 300 " + kSave + Leave(way) + AtTheTitleQuit(way);
            } else {
                script += AtTheTitleQuit(way);
            }
            const session::Result r = s.Run(script);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.unexpected, std::vector<std::string>{});
            EXPECT_EQ(Questions(r), 1);
            const std::string season = session::ReadFiles(s.Data()).at("season.bin");
            // No leaves the stored season as it was; Yes, and Save after
            // Cancel, store the week played.
            if (std::string(answer) == "IDNO") {
                EXPECT_TRUE(season == SavedSeason());
            } else {
                EXPECT_TRUE(FirstWeekPlayed(season).all);
            }
            const Picture played = s.Shot("played");
            ASSERT_TRUE(played.Loaded());
            for (int line = 0; line < 4; ++line) EXPECT_TRUE(ShowsPoints(played, line)) << line;
            if (stays) {
                // The box gone, the screen is as it was before the way out.
                const Picture stayed = s.Shot("stayed");
                ASSERT_TRUE(stayed.Loaded());
                EXPECT_EQ(session::Differences(played, stayed, kGrid), 0);
            }
            if (way != Way::Close) {
                const Picture left = s.Shot("left"), title = s.Shot("title");
                ASSERT_TRUE(left.Loaded() && title.Loaded());
                EXPECT_EQ(session::Differences(title, left, kTitle), 0);
            }
        }
    }
}

// Nothing played since the Load: every way out leaves at once.
TEST_F(SeasonLeave, NothingPlayedSinceTheLoadAsksNothing)
{
    ASSERT_FALSE(Saved().empty());
    for (Way way : {Way::CancelButton, Way::Escape, Way::Close}) {
        SCOPED_TRACE(WayName(way));
        Session s(std::string("season_leave_loaded_") + WayName(way));
        Prepare(s);
        const std::string script = "at 1900 screenshot \"{shots}/title\"\nat 2000 " + kSeasonButton +
                                   "after 800 " + kLoad + Leave(way) + AtTheTitleQuit(way);
        const session::Result r = s.Run(script);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        EXPECT_EQ(Questions(r), 0);
        EXPECT_EQ(session::ReadFiles(s.Data()).at("season.bin"), SavedSeason());
        if (way != Way::Close) {
            EXPECT_EQ(session::Differences(s.Shot("title"), s.Shot("left"), kTitle), 0);
        }
    }
}

// LOAD over a week played asks too: Yes stores the week and loads it, No
// loads the stored season without it, Cancel keeps the week on the screen.
// After the Load, nothing is asked on the way out.
TEST_F(SeasonLeave, LoadOverGamesPlayedAsksFirst)
{
    ASSERT_FALSE(Saved().empty());
    for (const char* answer : {"IDYES", "IDNO", "IDCANCEL"}) {
        SCOPED_TRACE(answer);
        Session s(std::string("season_leave_load_") + answer);
        Prepare(s);
        const bool stays = std::string(answer) == "IDCANCEL";
        std::string script = LoadAndPlayAWeek() + Answer(answer) + "after 300 " + kLoad +
                             "after 800 move 1 1\nafter 300 screenshot \"{shots}/after\"\n";
        // After Cancel the week is still unsaved: the way out asks again,
        // and is answered No.
        if (stays) script += Answer("IDNO");
        script += Leave(Way::CancelButton);
        script += AtTheTitleQuit(Way::CancelButton);
        const session::Result r = s.Run(script);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        EXPECT_EQ(Questions(r), stays ? 2 : 1);
        const std::string season = session::ReadFiles(s.Data()).at("season.bin");
        EXPECT_EQ(FirstWeekPlayed(season).all, std::string(answer) == "IDYES");
        if (std::string(answer) == "IDNO") {
            EXPECT_TRUE(season == SavedSeason());
        }
        // What the screen shows after the box: the week played (Yes loads
        // it back, Cancel keeps it), or the stored season without it.
        const Picture after = s.Shot("after");
        ASSERT_TRUE(after.Loaded());
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(ShowsPoints(after, line), std::string(answer) != "IDNO") << line;
    }
}

// The team editor on the saved season's teams.
class TeamsOfTheSavedSeason : public SeasonLeave {};

// A Delete of a team the saved season plays with is refused before anything
// is asked: neither "Remove …?" nor, with the team edited, "Save changes to
// …?" comes before the refusal, and nothing is written.
TEST_F(TeamsOfTheSavedSeason, ADeleteIsRefusedBeforeAnythingIsAsked)
{
    ASSERT_FALSE(Saved().empty());
    Session s("season_leave_delete");
    Prepare(s);
    const session::Files before = session::ReadFiles(s.Data());
    // TEAMS: the first team, Korvenda University, plays in the saved
    // season. Another coach chosen from the keyboard (an edit); DELETE;
    // CLOSE, its "Cancel changes" answered Yes; QUIT.
    const std::string script = "at 2000 " + Press(539, 318) + "after 800 " + Press(245, 108) + "after 300 " +
                               HoldKey("DOWN") + HoldKey("RETURN") +
                               "answer box \"*plays in the saved season*\" IDOK\n"
                               "after 300 " +
                               Press(239, 460) +
                               "after 300 screenshot \"{shots}/refused\"\n"
                               "answer box \"Cancel changes to Korvenda University?\" IDYES\n"
                               "after 300 " +
                               Press(399, 460) + "after 800 " + kQuitButton;
    const session::Result r = s.Run(script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_EQ(r.boxes.size(), 2u);
    EXPECT_EQ(r.boxes[0].rfind("Vosklund! | Korvenda University plays in the saved season, so it stays", 0),
              0u)
        << r.boxes[0];
    EXPECT_EQ(r.boxes[1], "Vosklund! | Cancel changes to Korvenda University?");
    EXPECT_EQ(session::Changes(before, session::ReadFiles(s.Data())), std::vector<std::string>{});
    EXPECT_TRUE(s.Shot("refused").Loaded());
}

}  // namespace season_leave
