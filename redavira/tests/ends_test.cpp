// Sessions that end where a person was asked something or elsewhere than
// the program expects: the window's close or a signal at each question of
// the program changes no stored file, a close at a touchdown box ends the
// game, and a second copy of the program on a data directory is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "session.h"

namespace {

namespace fs = std::filesystem;
using session::Session;
using session::WaitForExit;

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The team editor from the title, and the first player's speed edited
// through the player editor: the team has unsaved changes.
const std::string kEditAPlayer = R"(
at 2000 click 539 318
after 300 click 100 160 double
when "Edit Player" click control 1069 in "Edit Player"
after 100 key BACK
after 100 key BACK
after 100 type "91"
after 100 click control 1 in "Edit Player"
)";

// An exhibition the computer coaches on both sides, started from the title.
const std::string kWatchGame =
    "at 2000 click 539 192\n"
    "after 500 click 55 228\n"
    "after 500 click 71 444\n";

// Every box a watch game may show before a question of the test.
const std::vector<std::string> kWatchGameBoxes = {std::begin(session::room::kTossBoxes),
                                                  std::end(session::room::kTossBoxes)};

// Korvenda exported to "{scratch}/korvenda.FTD" and taken off the team lists;
// then a file of the player's own where its team file was.
void ExportRemoveAndReplace(Session& s)
{
    const std::string scratch = s.Data().parent_path().string();
    const session::Result r = s.Run(Replaced(R"(
at 2000 click 539 318
after 300 answer file "{scratch}/korvenda.FTD"
click control 1417 in "CW20DialogClass"
when "Export Team" click control 1 in "Export Team"
after 300 answer box "Remove Korvenda University*" IDYES
click control 1192 in "CW20DialogClass"
after 300 click control 10100 in "CW20DialogClass"
after 500 click 539 401
)",
                                             "{scratch}", scratch));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(fs::exists(scratch + "/korvenda.FTD"));
    std::ofstream(s.Data() / "Korvenda.TDF", std::ios::binary) << "my own Korvenda.TDF, not the game's";
}

// A saved season of four teams, three weeks and quarters of two minutes,
// nothing played: built through the season's screens, its options saved.
void SaveASeason(Session& s)
{
    std::string script =
        "at 2000 click 539 234\n"
        "after 800 click 535 440\n"
        "after 800 click 279 234\n";
    for (int k = 0; k < 4; ++k) script += "after 300 click 100 66\nafter 300 click 279 114\n";
    script += "after 300 click 507 464\n" + session::Repeat("after 300 click 614 106", 5) +
              "after 300 click 71 440\n"
              "after 300 click 231 466\n" +
              session::Repeat("after 300 click 222 66", 13) +
              "after 300 click 75 444\n"
              "after 300 click 247 444\n"
              "after 500 click 71 466\n"
              "after 300 click 587 466\n"
              "after 800 click 539 401\n";
    const session::Result r = s.Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(fs::exists(s.Data() / "season.bin"));
}

// A question of the program: how a person gets to it, and its box.
struct Question {
    const char* name;
    std::function<void(Session&)> prepare;  // before the run that reaches it
    std::string script;                     // "{scratch}" the session's folder, "{data}" its data,
                                            // "{ending}" where the ending's rule is set (else first)
    const char* window;                     // the box's caption (or class), for the script's rule
    const char* box;                        // the box's text, as the script's patterns take it
    std::vector<std::string> before;        // boxes shown on the way
};

// A question is named by its name in test names and messages.
void PrintTo(const Question& q, std::ostream* out)
{
    *out << q.name;
}

std::vector<Question> Questions()
{
    return {
        {"save_changes",
         nullptr,
         kEditAPlayer + "after 300 click control 1047 in \"CW20DialogClass\"\n",
         "MessageBox",
         "Save changes to Korvenda University?",
         {}},
        {"cancel_changes",
         nullptr,
         kEditAPlayer + "after 300 click control 10100 in \"CW20DialogClass\"\n",
         "MessageBox",
         "Cancel changes to Korvenda University?",
         {}},
        // Delete with edits: Remove answered, then the save offered first.
        // The ending's rule is set once the Remove box has gone and the
        // next box is up, so only that one is ended.
        {"remove_unsaved",
         nullptr,
         kEditAPlayer + "after 300 answer box \"Remove Korvenda University*\" IDYES\n"
                        "click control 1192 in \"CW20DialogClass\"\n"
                        "when \"MessageBox\" move 320 240\n"
                        "when new \"MessageBox\" move 320 240\n"
                        "{ending}",
         "MessageBox",
         "Save changes to Korvenda University?",
         {}},
        {"remove_team",
         nullptr,
         "at 2000 click 539 318\nafter 1500 click control 1192 in \"CW20DialogClass\"\n",
         "MessageBox",
         "Remove Korvenda University from the Vosklund team lists?",
         {}},
        {"import_overwrite",
         ExportRemoveAndReplace,
         "at 2000 click 539 318\n"
         "after 300 answer file \"{scratch}/korvenda.FTD\"\n"
         "click control 1416 in \"CW20DialogClass\"\n",
         "MessageBox",
         "The Korvenda.TDF file for this team already exists. Overwrite or Rename?",
         {}},
        // The export over a file of the player's own in the data directory.
        {"export_replace",
         [](Session& s) { std::ofstream(s.Data() / "mine.FTD", std::ios::binary) << "mine"; },
         "at 2000 click 539 318\n"
         "after 300 answer file \"{data}/mine.FTD\"\n"
         "click control 1417 in \"CW20DialogClass\"\n"
         "when \"Export Team\" click control 1 in \"Export Team\"\n",
         "MessageBox",
         "mine.FTD already exists.",
         {}},
        {"customise_cancel",
         nullptr,
         "at 2000 click 539 318\n"
         "after 300 click control 1413 in \"CW20DialogClass\"\n"
         "after 300 answer color 200 30 40\n"
         "click control 1124 in \"CW20DialogClass\"\n"
         "after 300 click control 2 in \"CW20DialogClass\"\n",
         "MessageBox",
         "Cancel customization changes to Korvenda University?",
         {}},
        // The season's teams: the grid's middle team double-clicked (the
        // visitor of a new matchup), then Remove, or Remove All.
        {"remove_matchup_team",
         nullptr,
         "at 2000 click 539 234\n"
         "after 300 click control 1315 in \"CW20DialogClass\"\n"
         "after 300 click control 1807 in \"CW20DialogClass\" double\n"
         "after 300 click control 1802 in \"CW20DialogClass\"\n",
         "Warning!",
         "Removing this team will delete one or more Matchups.",
         {}},
        {"remove_all_matchups",
         nullptr,
         "at 2000 click 539 234\n"
         "after 300 click control 1315 in \"CW20DialogClass\"\n"
         "after 300 click control 1807 in \"CW20DialogClass\" double\n"
         "after 300 click control 1805 in \"CW20DialogClass\"\n",
         "Warning!",
         "This action will delete All Matchups.",
         {}},
        // A schedule built for the default teams, then one week less.
        {"season_length",
         nullptr,
         "at 2000 click 539 234\n"
         "after 300 click control 1302 in \"CW20DialogClass\"\n"
         "after 300 click 614 106\n",
         "Warning!",
         "Changing Season Length will require you to build a new Season Schedule",
         {}},
        // The saved season loaded, its first week played in the tiles, and
        // the screen's CANCEL.
        {"season_save",
         SaveASeason,
         "at 2000 click 539 234\n"
         "after 800 click 151 466\n"
         "after 300 click 255 440\n"
         "after 600000 click 579 456\n"
         "after 800 click 587 466\n",
         "MessageBox",
         "Save changes to the season?",
         {}},
        // The command bar's leave button in the middle of a game.
        {"leave_game", nullptr, kWatchGame + "after 3000 click 10 464\nafter 300 click 67 464\n", "Save ?",
         "Save the game in progress?", kWatchGameBoxes},
    };
}

class EndedSession : public testing::TestWithParam<Question> {};

// The answer the platform's record gives the last message box of a run: its
// "answer" field, -1 when the record holds no box.
int LastBoxAnswer(const fs::path& record)
{
    std::ifstream in(record);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find("\"kind\":\"messagebox\"") != std::string::npos) last = line;
    const std::string field = "\"answer\":";
    const size_t at = last.find(field);
    return at == std::string::npos ? -1 : std::atoi(last.c_str() + at + field.size());
}

// The window's close, or a signal, at a question ends the program (exit
// status 0), the box answered with no button, and leaves every file of the
// data directory byte for byte as it was: nobody answered, so nothing is
// overwritten, removed, replaced or saved, whatever the box's default
// button. The files tell where a question's confirming answer writes
// (save_changes, remove_unsaved, remove_team, import_overwrite,
// export_replace); the others' confirming answers change only what the
// program holds (an editor closed, a schedule dropped, a game left), so
// there the box's recorded answer tells.
TEST_P(EndedSession, AtAQuestionChangesNoStoredFile)
{
    const Question& q = GetParam();
    for (const char* ending : {"close", "signal TERM"}) {
        SCOPED_TRACE(ending);
        Session s(std::string("ended_") + q.name);
        if (q.prepare) q.prepare(s);
        if (HasFatalFailure()) return;
        for (const std::string& box : q.before) s.ExpectBox(box);
        const session::Files before = session::ReadFiles(s.Data());
        const fs::path record = s.Shots() / "record.jsonl";
        s.SetEnvironment("PLATFORM_RECORD", record.string());
        // The rule that ends the session, at the start or where the script
        // says (after the boxes it answers).
        const std::string rule = std::string("on \"") + q.window + "\" " + ending + "\n";
        std::string script =
            (q.script.find("{ending}") == std::string::npos ? rule + q.script
                                                            : Replaced(q.script, "{ending}", rule)) +
            // Held back: a box the ending left standing waits for it.
            "after 600000 answer box \"*\" IDCANCEL\n";
        script = Replaced(Replaced(script, "{scratch}", s.Data().parent_path().string()), "{data}",
                          s.Data().string());
        const session::Result r = s.Run(script, {}, 120);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        ASSERT_FALSE(r.boxes.empty());
        EXPECT_TRUE(session::BoxMatches(q.box, r.boxes.back())) << r.boxes.back();
        EXPECT_EQ(LastBoxAnswer(record), 0);
        EXPECT_EQ(session::Changes(before, session::ReadFiles(s.Data())), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, EndedSession, testing::ValuesIn(Questions()),
                         [](const testing::TestParamInfo<Question>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// The touchdown and safety boxes have no owner: a window manager's close
// reached the box itself, which closed as its OK, and the game played on.
// The close there ends the program as it does everywhere else.
TEST(Sessions, ACloseAtATouchdownBoxEndsTheProgram)
{
    Session s("close_touchdown");
    for (const std::string& box : kWatchGameBoxes) s.ExpectBox(box);
    s.ExpectBox("Score");
    const session::Result r = s.Run("on \"Score\" close\n" + kWatchGame +
                                        // Far off: a program the close left running plays on to it.
                                        "at 3600000 screenshot \"{shots}/later\"\n",
                                    {}, 240);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_FALSE(r.boxes.empty());
    EXPECT_TRUE(session::BoxMatches("Score", r.boxes.back())) << r.boxes.back();
    int scores = 0;
    for (const std::string& box : r.boxes) scores += session::BoxMatches("Score", box);
    EXPECT_EQ(scores, 1);
    EXPECT_FALSE(s.Shot("later").Loaded());
    // The toss's winner is named with one space after the name, in its win
    // and in its choice.
    int winners = 0;
    for (const std::string& box : r.boxes)
        if (box.find("won the toss") != std::string::npos || box.find("has elected") != std::string::npos) {
            ++winners;
            EXPECT_EQ(box.find("  "), std::string::npos) << box;
        }
    EXPECT_EQ(winners, 2);
}

// The program on the session's data directory, headless with that script,
// started beside the test (a copy that runs on while others start).
pid_t StartWithScript(const Session& s, const std::string& script)
{
    const std::string file = (s.Shots() / "beside.script").string();
    std::ofstream(file) << script;
    return session::StartBeside(s, file);
}

// A copy playing a game holds its data directory: a second copy started on
// it says so in its box and ends before it reads, sweeps or replays anything
// there. The first copy killed (SIGKILL: no end of its own runs), the next
// start plays as ever, and its sweep takes the leftover the refused copy
// left alone.
TEST(Sessions, ASecondCopyIsRefusedAndAKilledCopyBlocksNoLaterStart)
{
    Session s("second_copy");
    const fs::path up = s.Shots() / "up.png";
    const pid_t first = StartWithScript(
        s, kWatchGame + "after 3000 screenshot \"" + up.string() + "\"\n" + "at 3600000 quit\n");
    ASSERT_GT(first, 0);
    // However the test ends, the first copy does not outlive it.
    struct Reaper {
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
        }
    } reaper{first};
    for (int i = 0; i < 12000 && !fs::exists(up); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Stopped in its game, it holds on as a running copy does.
    kill(first, SIGSTOP);
    ASSERT_TRUE(fs::exists(up));
    // A leftover of a save cut short, which a start-up's sweep removes.
    std::ofstream(s.Data() / ".copy.Ab12Cd", std::ios::binary) << "left over";
    const session::Files before = session::ReadFiles(s.Data());

    s.ExpectBox("Sorry, you may only run one copy of this program at a time.");
    const session::Result second = s.Run("at 600000 quit\n", {}, 60);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_EQ(second.unexpected, std::vector<std::string>{});
    EXPECT_EQ(second.boxes, std::vector<std::string>{
                                "Sorry, you may only run one copy of this program at a time. | Error!!"});
    EXPECT_EQ(session::Changes(before, session::ReadFiles(s.Data())), std::vector<std::string>{});

    // In the real window the refused copy shows its box alone, in a window
    // of the box's size (not the 640 x 480 screen behind a box), and a
    // person's press on its OK ends it.
    const std::string missing = Session::HandsMissing();
    EXPECT_EQ(missing, "");
    if (missing.empty()) {
        s.SetHands(R"(
xdotool getwindowgeometry --shell "$WINDOW" | grep -E "WIDTH|HEIGHT" > "{shots}/geometry.txt"
press 255 88
)");
        const session::Result shown = s.RunInWindow("at 600000 quit\n", {}, 60);
        EXPECT_NE(shown.exitCode, 0);
        EXPECT_EQ(shown.unexpected, std::vector<std::string>{});
        std::ifstream geometry(s.Shots() / "geometry.txt");
        const std::string size{std::istreambuf_iterator<char>(geometry), {}};
        EXPECT_EQ(size, "WIDTH=514\nHEIGHT=116\n");
        EXPECT_EQ(session::Changes(before, session::ReadFiles(s.Data())), std::vector<std::string>{});
    }

    kill(first, SIGKILL);
    const int status = WaitForExit(first);
    reaper.pid = 0;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const session::Result next =
        s.Run("at 2000 screenshot \"{shots}/title\"\nafter 500 click 539 401\n", {}, 60);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.boxes, std::vector<std::string>{});
    EXPECT_TRUE(s.Shot("title").Loaded());
    EXPECT_FALSE(fs::exists(s.Data() / ".copy.Ab12Cd"));
}

}  // namespace
