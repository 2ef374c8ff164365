// A session of the real program as a person plays it: `redavira` started on
// a private copy of the generated data directory, headless, with a script of
// clicks, keys and answers, and what it left behind to look at afterwards.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace session {

// A headless screenshot: one palette index a pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> palette;  // 0xRRGGBB

    bool Loaded() const { return width > 0; }
    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Pixels of the rectangle [x0, x1) x [y0, y1) that differ from `other`.
    int Differences(const Picture& other, int x0 = 0, int y0 = 0, int x1 = 1 << 30, int y1 = 1 << 30) const;
    // Different indices in the rectangle: a blank area has one or two.
    int Colours(int x0, int y0, int x1, int y1) const;
    // Whether the pixel shows that colour (0xRRGGBB) through the palette.
    bool HasColour(int x, int y, uint32_t rgb) const
    {
        const uint8_t index = At(x, y);
        return index < palette.size() && palette[index] == rgb;
    }
};
Picture LoadPicture(const std::filesystem::path& file);

// What a real window showed at a screenshot: 0xRRGGBB a pixel.
struct WindowPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    bool Loaded() const { return width > 0; }
};
WindowPicture LoadWindowPicture(const std::filesystem::path& file);
// Pixels of the rectangle where the window does not show the screen's index
// through the screenshot's palette (all of them when the sizes differ).
int Mismatches(const Picture& screen, const WindowPicture& shown, int x0 = 0, int y0 = 0, int x1 = 1 << 30,
               int y1 = 1 << 30);

// A rectangle of the screen: [x0, x1) x [y0, y1).
struct Area {
    int x0, y0, x1, y1;
};
// The pixels of the area that differ between two pictures.
inline int Differences(const Picture& a, const Picture& b, Area r)
{
    return a.Differences(b, r.x0, r.y0, r.x1, r.y1);
}

// Different indices in the area.
inline int Colours(const Picture& p, Area r)
{
    return p.Colours(r.x0, r.y0, r.x1, r.y1);
}
// Pixels of the area shown in that colour (0xRRGGBB).
int PixelsOf(const Picture& p, Area r, uint32_t rgb);

// The control room's screen: the game view over the coach panels, the radar
// in the first panel slot on the right, and the score bar along the bottom
// with its clock and quarter.
namespace room {
constexpr Area kGameView{0, 0, 480, 336};
constexpr Area kRadar{482, 2, 638, 148};
constexpr Area kScoreBar{22, 450, 640, 480};
constexpr Area kClock{496, 452, 540, 476};
constexpr Area kQuarter{596, 452, 636, 476};

// Standing rules that answer a person's coin-toss dialogs: heads when the
// side calls, the north goal when it kicks.
inline const std::string kTossRules =
    "on \"Coin Toss\" click control 1203 in \"Coin Toss\"\n"
    "on \"Choose Your Goal\" click control 1204 in \"Choose Your Goal\"\n";
// The boxes of a toss the computer answers for a side.
inline constexpr const char* kTossBoxes[] = {
    "Visitor Calls Coin in air", "Coin Toss Result",       "Visitor Wins",   "Home Wins",
    "Visitor Will Receive",      "Home Team Will Receive", "Coin Toss Recap"};
// Script lines that answer every toss box with OK (a run in the real window
// records no expected boxes).
inline std::string TossAnswers()
{
    std::string answers;
    for (const char* box : kTossBoxes) answers += "answer box \"" + std::string(box) + "\" IDOK\n";
    return answers;
}
// The real window's start of a watched game (the computer on both sides):
// the room as it stands 3 s in is `ready`, and as the "Save ?" box comes up
// (the hands' Ctrl+L) `done`.
inline std::string WatchInWindow()
{
    return TossAnswers() + kTossRules +
           "on \"Save ?\" screenshot \"{shots}/done\"\n"
           "when \"&Help\" move 600 470\n"
           "after 1000 click 539 192\n"
           "after 1000 click 55 228\n"
           "after 1000 click 71 444\n"
           "after 3000 screenshot \"{shots}/ready\"\n";
}
// The real window's hands at the end of a game: Ctrl+L, No to saving once
// the screenshot `shown` says the question is up, Escape back to the title
// and its QUIT.
inline std::string HandsLeaveAndQuit(const std::string& shown)
{
    return "xdotool key ctrl+l\n"
           "waitfor \"{shots}/" +
           shown +
           ".png\"\n"
           "sleep 1\n"
           "xdotool key n\n"
           "sleep 1.5\n"
           "xdotool key Escape\n"
           "sleep 1.5\n"
           "press 539 401\n";
}
}  // namespace room

// Script lines: the line `times` times over.
std::string Repeat(const std::string& line, int times);
// Script lines of a person's press of the left button at the screen point:
// down, held `ms` milliseconds (150 by default), and up, where it went down.
std::string Press(int x, int y, int ms = 150);
// Script lines of a person's press of a key (a name as `key` takes, with
// its modifiers: "F2", "TAB shift"): down, held `ms` milliseconds, up, and
// 100 ms before the next line.
std::string HoldKey(const std::string& key, int ms = 120);
// Script lines taking `count` screenshots "<prefix>01", "<prefix>02", ...,
// one every `every` milliseconds.
std::string ShotLines(const std::string& prefix, int count, int every);

// The text with its carriage returns dropped, so files compare whatever
// their line ends.
std::string Unix(std::string text);
// The lines of a text file, without their line ends (LF or CR LF).
std::vector<std::string> TextLines(const std::string& text);

// Every file of a folder (names relative to it) with its contents.
using Files = std::map<std::string, std::string>;
Files ReadFiles(const std::filesystem::path& folder);
// The names added, changed or removed between two readings, each with a
// leading '+', '~' or '-'.
std::vector<std::string> Changes(const Files& before, const Files& after);

struct Result {
    int exitCode = -1;
    std::string out, err;
    // "caption | text" of every message box the program showed, in order.
    std::vector<std::string> boxes;
    // The boxes neither the script answered nor the test expected, and the
    // script's own complaints (a control it could not find, say), and a run
    // stopped because it did not end within its limit.
    std::vector<std::string> unexpected;
    // Processor time (user and system) of the run and everything it started
    // (in a window, the virtual screen too).
    double cpuSeconds = 0;
    // The script's `wakes` readings in order: how many times the program's
    // loops had found their queue empty by then.
    std::vector<long long> wakes;
};

class Session {
   public:
    // A scratch folder holding "data" (a copy of the generated data) and
    // "shots" (the screenshots). It goes when the session does, unless
    // SESSION_KEEP is set in the environment.
    explicit Session(const std::string& name);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::filesystem::path& Data() const { return data_; }
    const std::filesystem::path& Shots() const { return shots_; }
    // Sets `key=value` in [section] of the copy's redavira.ini.
    void SetSetting(const std::string& section, const std::string& key, const std::string& value);
    // Boxes the script leaves to their default button but the test expects
    // (a pattern as the script's "answer box" takes).
    void ExpectBox(const std::string& pattern) { expected_.push_back(pattern); }
    // An environment variable for the program of every later run
    // (PLATFORM_SEED, say, so a run in the window draws what one headless does).
    void SetEnvironment(const std::string& name, const std::string& value) { environment_[name] = value; }
    // A command started beside the program of every later run in the window,
    // on the same virtual screen (a window manager's close from outside, say).
    void SetWindowCompanion(const std::vector<std::string>& command);

    // Runs the program to its end. "{shots}" in the script stands for the
    // screenshot folder, so "screenshot \"{shots}/title\"" writes there. A
    // run still going after `limitSeconds` (0: no limit; by default well
    // before CTest's own limit of 300 s) is ended and counts as unexpected.
    Result Run(const std::string& script, const std::vector<std::string>& extraArgs = {},
               int limitSeconds = 240);
    // A screenshot the last run wrote, by name without ".png".
    Picture Shot(const std::string& name) const { return LoadPicture(shots_ / (name + ".png")); }

    // What a real window here lacks, each with the Debian package that
    // brings it, or "" when it can be had: xvfb-run, Xvfb and xauth on the
    // PATH and the real-window backend built beside the program. A test
    // that needs the window fails with it (ASSERT_EQ(WindowMissing(), "")):
    // a machine set up by scripts/deps.sh has them all.
    static std::string WindowMissing();
    // Runs the program as Run does, but in a real window on a private
    // virtual screen (times in the script are then real milliseconds). Each
    // screenshot also writes "name.window.png".
    Result RunInWindow(const std::string& script, const std::vector<std::string>& extraArgs = {},
                       int limitSeconds = 90);
    // What a person's hands at the window lack besides (xdotool, and ps for
    // the scripts that find the virtual screen), or "".
    static std::string HandsMissing();
    // A shell script that plays a person at the window in the later runs in
    // the window, with real X input ("{shots}" stands for the screenshot
    // folder, as in a script). The program's window is $WINDOW, focused;
    // `waitfor FILE` waits (60 s at most) for a file the program's script
    // writes, so the hands keep pace with the program on a loaded machine;
    // `press x y [seconds]` presses the left button at the client point
    // x, y of the 640 x 480 window and holds it that long (0.15 s by
    // default), as a person does. The run ends when the program does.
    void SetHands(const std::string& hands);
    // What the window showed at a screenshot of the last run in the window.
    WindowPicture WindowShot(const std::string& name) const
    {
        return LoadWindowPicture(shots_ / (name + ".window.png"));
    }

   private:
    Result Start(const std::string& script, const std::vector<std::string>& extraArgs, bool window,
                 int limitSeconds);

    std::filesystem::path root_, data_, shots_;
    std::vector<std::string> expected_;
    std::map<std::string, std::string> environment_;
    // The shell script run beside the program in the window (hands or a companion).
    std::string beside_;
    int runs_ = 0;
};

// The screenshots "watch01" ... "watch<count>" of a game in the control
// room (ShotLines("watch", ...)), checked as a person watching it would: the
// radar follows the ball and the clock runs, the quarter field shows four
// quarters in turn and then the final, the score bar ends other than it began, and the game
// view and score bar stand still over the last `stillLooks` looks. Empty,
// with a failure, when a picture is missing.
std::vector<Picture> WatchedToTheEnd(const Session& s, int count, int stillLooks);

// Whether a box "caption | text" matches a pattern: a pattern with * or ?
// must match the whole caption or text, any other is looked for inside them;
// case never matters (as the script player matches).
bool BoxMatches(const std::string& pattern, const std::string& box);

// The program on the session's data directory, headless with the script
// file (a file or a pipe), started beside the test: a copy that runs on
// while the test goes on. Its output goes to /dev/null (its errors too,
// unless `keepErrors`). -1 when it could not start.
pid_t StartBeside(const Session& s, const std::string& scriptFile, bool keepErrors = false);
// Waits up to a minute for such a copy; -1 when it is still running (it is
// then killed).
int WaitForExit(pid_t pid);

}  // namespace session
