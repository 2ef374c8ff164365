/*
 * Test helpers that run the redavira program as a person would and collect what it leaves behind.
 * A Session copies the data directory into a scratch folder. Start builds the argument list and
 * environment, spawns the program (headless, or under xvfb-run with an optional beside script) in
 * its own process group, and waits with a time limit. It then reads the run's stdout and stderr
 * files and checks each message-box line against the script's answer patterns plus those given to
 * ExpectBox. Screenshots are read back as palette PNGs (Picture) or RGB PNGs (WindowPicture) and
 * compared pixel by pixel over rectangles clipped to the picture. ReadFiles and Changes snapshot a
 * folder to report added, changed and removed files.
 */
#include "session.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

// Declared here because Start and StartBeside walk the parent's environment to build the child's.
extern char** environ;

namespace session {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file)
{
    // Binary mode keeps CR LF as stored; a file that cannot be opened yields an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& text)
{
    // Truncates and writes bytes as given, so the "\r\n" line ends SetSetting builds reach the
    // file unchanged.
    std::ofstream(file, std::ios::binary) << text;
}

std::string Lower(std::string s)
{
    // Only ASCII 'A'..'Z' are shifted by 32; every other byte, UTF-8 included, passes unchanged,
    // so lengths and offsets stay equal to the original's.
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

bool PatternMatchesText(const std::string& pattern, const std::string& text)
{
    // A wildcard pattern must match the whole text (fnmatch without flags); any other pattern is a
    // substring search, both lowercased: "toss" matches "Coin Toss Result", but "toss*" does not.
    if (pattern.find_first_of("*?") != std::string::npos)
        return fnmatch(Lower(pattern).c_str(), Lower(text).c_str(), 0) == 0;
    return Lower(text).find(Lower(pattern)) != std::string::npos;
}

// The patterns of the script's "answer box" lines, standing rules included.
std::vector<std::string> AnsweredPatterns(const std::string& script)
{
    std::vector<std::string> patterns;
    const std::string lower = Lower(script);
    auto skipBlanks = [&](size_t at) {
        while (at < lower.size() && (lower[at] == ' ' || lower[at] == '\t')) ++at;
        return at;
    };
    // Searches the lowercased copy so "Answer Box" counts too, but reads the quoted text from the
    // original, so the pattern keeps its case; the offsets agree because Lower maps byte for byte.
    for (size_t at = lower.find("answer"); at != std::string::npos; at = lower.find("answer", at + 1)) {
        size_t k = skipBlanks(at + 6);
        // At least one blank must separate "answer" from "box" and "box" from the quote: `answer
        // box "Save ?" IDOK` yields `Save ?`, while "answerbox" is skipped.
        if (k == at + 6 || lower.compare(k, 3, "box") != 0) continue;
        size_t quote = skipBlanks(k + 3);
        if (quote == k + 3 || quote >= script.size() || script[quote] != '"') continue;
        std::string text;
        // The pattern ends at the closing quote or the line end; a backslash takes the next
        // character literally, so \" puts a quote into the pattern.
        for (k = quote + 1; k < script.size() && script[k] != '"' && script[k] != '\n'; ++k)
            text += script[k] == '\\' && k + 1 < script.size() ? script[++k] : script[k];
        patterns.push_back(text);
    }
    return patterns;
}

void Replace(std::string& text, const std::string& what, const std::string& with)
{
    // The search resumes after the inserted text, so a replacement that itself contains `what` is
    // not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The word as the shell reads it back whatever it holds.
std::string ShellQuoted(const std::string& word)
{
    std::string quoted = "'";
    // Inside single quotes every character is literal; an embedded quote closes the quoting, adds
    // an escaped quote and reopens it, so it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A program of that name in a folder of PATH, or "".
std::string OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    // Empty PATH entries are skipped, and the first executable match wins; an unset PATH gives "".
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((fs::path(folder) / name).c_str(), X_OK) == 0)
            return (fs::path(folder) / name).string();
    return "";
}

// The wait status of the process (leader of its own group), or -1 when it
// had to be ended after `limitSeconds` (0: no limit).
int WaitFor(pid_t pid, int limitSeconds)
{
    int status = 0;
    if (limitSeconds <= 0) {
        // Without a limit this blocks, retrying whenever waitpid fails.
        while (waitpid(pid, &status, 0) < 0) {
        }
        return status;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    // Polls every 20 ms so the deadline is noticed within about that much of its passing.
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A negative pid signals the whole group the child leads (Start spawns it with
    // POSIX_SPAWN_SETPGROUP), so xvfb-run, Xvfb and the beside script end too; SIGTERM gets one
    // second before SIGKILL.
    kill(-pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(-pid, SIGKILL);
    // Reaps the leader so it is not left a zombie; its status is dropped and -1 reported.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

}  // namespace

std::string Unix(std::string text)
{
    // Drops every '\r', not only those before '\n'.
    std::erase(text, '\r');
    return text;
}

std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline splits on '\n' only, so the '\r' of CR LF is removed here; a last line without a
        // newline is still returned, and a final newline adds no empty line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int PixelsOf(const Picture& p, Area r, uint32_t rgb)
{
    int n = 0;
    // The area is clipped to the picture, so on a 640 x 480 shot kScoreBar {22, 450, 640, 480}
    // counts all 618 x 30 pixels and parts outside add nothing.
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, p.height); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, p.width); ++x) n += p.HasColour(x, y, rgb);
    return n;
}

std::string Repeat(const std::string& line, int times)
{
    std::string lines;
    for (int k = 0; k < times; ++k) lines += line + "\n";
    return lines;
}

std::string Press(int x, int y, int ms)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    // Press(10, 20) gives "down 10 20\nafter 150 up 10 20\n": the release goes to the same point,
    // `ms` later.
    return "down " + at + "\nafter " + std::to_string(ms) + " up " + at + "\n";
}

std::string HoldKey(const std::string& key, int ms)
{
    // HoldKey("F2") gives "key F2 down\nafter 120 key F2 up\nadvance 100\n".
    return "key " + key + " down\nafter " + std::to_string(ms) + " key " + key + " up\nadvance 100\n";
}

std::string ShotLines(const std::string& prefix, int count, int every)
{
    std::string lines;
    char line[96];
    for (int k = 1; k <= count; ++k) {
        // %02d pads the number, so ShotLines("watch", 3, 500) writes watch01 to watch03 at 500 ms
        // steps, the names WatchedToTheEnd loads.
        std::snprintf(line, sizeof line, "after %d screenshot \"{shots}/%s%02d\"\n", every, prefix.c_str(),
                      k);
        lines += line;
    }
    return lines;
}

std::vector<Picture> WatchedToTheEnd(const Session& s, int count, int stillLooks)
{
    using namespace room;
    std::vector<Picture> watch;
    for (int k = 1; k <= count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "watch%02d", k);
        watch.push_back(s.Shot(name));
        // A missing shot ends the check at once with an empty result, so the comparisons below
        // never run on a partial set.
        if (!watch.back().Loaded()) {
            ADD_FAILURE() << name << " is missing";
            return {};
        }
    }
    int radarMoves = 0, clockMoves = 0;
    std::vector<const Picture*> quarters{&watch.front()};
    for (size_t k = 1; k < watch.size(); ++k) {
        // Counts consecutive pairs whose radar or clock area changed; more than 20 changes each
        // means both kept moving.
        radarMoves += Differences(watch[k - 1], watch[k], kRadar) > 0;
        clockMoves += Differences(watch[k - 1], watch[k], kClock) > 0;
        // Keeps the first shot and each shot whose quarter field differs from the last kept one: a
        // field that changes four times gives five entries.
        if (Differences(*quarters.back(), watch[k], kQuarter) > 0) quarters.push_back(&watch[k]);
    }
    EXPECT_GT(radarMoves, 20);
    EXPECT_GT(clockMoves, 20);
    EXPECT_EQ(quarters.size(), 5u);  // the four quarters, then the final
    // Every kept quarter must differ from all earlier ones, so the field never returns to a look
    // it had before.
    for (size_t q = 0; q < quarters.size(); ++q)
        for (size_t p = 0; p < q; ++p) EXPECT_GT(Differences(*quarters[p], *quarters[q], kQuarter), 0);
    // Compares each of the last `stillLooks` shots with the one before it; it needs stillLooks <
    // count. With count 40 and stillLooks 3 the looks 38, 39 and 40 are checked.
    for (size_t k = watch.size() - size_t(stillLooks); k < watch.size(); ++k) {
        EXPECT_EQ(Differences(watch[k - 1], watch[k], kGameView), 0) << "look " << k + 1;
        EXPECT_EQ(Differences(watch[k - 1], watch[k], kScoreBar), 0) << "look " << k + 1;
    }
    // The score bar must end other than it began, whatever it showed in between.
    EXPECT_GT(Differences(watch.front(), watch.back(), kScoreBar), 0);
    return watch;
}

bool BoxMatches(const std::string& pattern, const std::string& box)
{
    // Splits at the first " | ": "Save ? | Save the game?" gives caption "Save ?" and text "Save
    // the game?"; without a bar the whole box is the caption and the text is empty.
    size_t bar = box.find(" | ");
    std::string caption = box.substr(0, bar), text = bar == std::string::npos ? "" : box.substr(bar + 3);
    return PatternMatchesText(pattern, caption) || PatternMatchesText(pattern, text);
}

int Picture::Differences(const Picture& other, int x0, int y0, int x1, int y1) const
{
    // Pictures of different sizes count every pixel of this one as different, whatever the
    // rectangle.
    if (width != other.width || height != other.height) return width * height;
    int n = 0;
    // The rectangle is clipped to the picture, so the default bounds of 1 << 30 mean the whole
    // picture.
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) n += At(x, y) != other.At(x, y);
    return n;
}

int Picture::Colours(int x0, int y0, int x1, int y1) const
{
    // Counts distinct palette indices, not colours: two indices with the same RGB value count
    // twice.
    std::set<uint8_t> seen;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) seen.insert(At(x, y));
    return int(seen.size());
}

namespace {

// An 8-bit PNG of one colour type: its rows one after another, and its
// palette (0xRRGGBB) when it has one. False when it is missing or of
// another kind.
bool ReadPng(const fs::path& file, int colourType, int& width, int& height, std::vector<uint8_t>& bytes,
             std::vector<uint32_t>& palette)
{
    // The unique_ptr closes the file on every return, the error branch after a longjmp included.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp; the structs are then freed and false
    // returned. A failed png_create_read_struct leaves info null and takes this branch as well.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    // No transformations are requested, so only the exact colour type at 8 bits is accepted and
    // rows come raw: one byte a pixel for a palette image, three for RGB.
    if (png_get_color_type(png, info) != colourType || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    const size_t row = png_get_rowbytes(png, info);
    bytes.resize(row * size_t(height));
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Every row pointer aims into one contiguous buffer, so `bytes` ends up holding the image row
    // after row.
    for (int y = 0; y < height; ++y) rows[size_t(y)] = &bytes[size_t(y) * row];
    png_read_image(png, rows.data());
    png_colorp colours = nullptr;
    int count = 0;
    // Entries are packed as 0xRRGGBB; LoadWindowPicture passes a vector it then drops, so a PLTE
    // chunk in an RGB file is ignored.
    if (png_get_PLTE(png, info, &colours, &count))
        for (int k = 0; k < count; ++k)
            palette.push_back(uint32_t(colours[k].red) << 16 | uint32_t(colours[k].green) << 8 |
                              colours[k].blue);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

Picture LoadPicture(const fs::path& file)
{
    Picture p;
    // Any failure returns a default Picture, whose Loaded() is false, rather than the partly
    // filled one.
    if (!ReadPng(file, PNG_COLOR_TYPE_PALETTE, p.width, p.height, p.pixels, p.palette)) return Picture{};
    return p;
}

WindowPicture LoadWindowPicture(const fs::path& file)
{
    WindowPicture p;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> none;
    if (!ReadPng(file, PNG_COLOR_TYPE_RGB, p.width, p.height, bytes, none)) return WindowPicture{};
    // An 8-bit RGB row is exactly width * 3 bytes, so the triples can be read straight through and
    // packed as 0xRRGGBB.
    for (size_t k = 0; k + 2 < bytes.size(); k += 3)
        p.pixels.push_back(uint32_t(bytes[k]) << 16 | uint32_t(bytes[k + 1]) << 8 | bytes[k + 2]);
    return p;
}

int Mismatches(const Picture& screen, const WindowPicture& shown, int x0, int y0, int x1, int y1)
{
    // Different sizes count as the larger picture's whole pixel count; requiring 256 palette
    // entries keeps every 8-bit index within the palette below.
    if (screen.width != shown.width || screen.height != shown.height || screen.palette.size() < 256)
        return std::max(screen.width * screen.height, shown.width * shown.height);
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, screen.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, screen.width); ++x)
            n += screen.palette[screen.At(x, y)] != shown.pixels[size_t(y) * size_t(shown.width) + size_t(x)];
    return n;
}

Files ReadFiles(const fs::path& folder)
{
    Files files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).generic_string()] = ReadFile(e.path());
    return files;
}

std::vector<std::string> Changes(const Files& before, const Files& after)
{
    std::vector<std::string> changes;
    // One pass over `after` finds additions and changes; the pass over `before` finds removals.
    for (const auto& [name, text] : after) {
        auto it = before.find(name);
        if (it == before.end())
            changes.push_back("+" + name);
        else if (it->second != text)
            changes.push_back("~" + name);
    }
    for (const auto& [name, text] : before)
        if (!after.count(name)) changes.push_back("-" + name);
    // Sorted by name without the marker, so "+a", "~b" and "-c" interleave by name; no name
    // appears twice.
    std::sort(changes.begin(), changes.end(),
              [](const std::string& a, const std::string& b) { return a.substr(1) < b.substr(1); });
    return changes;
}

Session::Session(const std::string& name)
{
    std::string pattern = (fs::temp_directory_path() / ("session_" + name + "_XXXXXX")).string();
    // mkdtemp replaces the XXXXXX in place, so `pattern` then holds the folder it made.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder for " + name);
    root_ = pattern;
    data_ = root_ / "data";
    shots_ = root_ / "shots";
    // The whole generated data directory is copied, so each session edits only its own copy.
    fs::copy(DATA_DIR, data_, fs::copy_options::recursive);
    fs::create_directories(shots_);
}

Session::~Session()
{
    // Any value keeps the folder, an empty one too, since only presence is checked.
    if (std::getenv("SESSION_KEEP")) {
        std::fprintf(stderr, "session kept in %s\n", root_.c_str());
        return;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void Session::SetSetting(const std::string& section, const std::string& key, const std::string& value)
{
    // The file is rewritten with CR LF line ends whatever it had before.
    const fs::path ini = data_ / "redavira.ini";
    std::istringstream in(ReadFile(ini));
    std::string line, out, current;
    bool done = false;
    // Writes the key at the end of the matching section if it has not been written yet; called at
    // each header, closing the section before it, and after the last line.
    auto add = [&] {
        if (!done && Lower(current) == Lower(section)) out += key + "=" + value + "\r\n", done = true;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            add();
            current = line.substr(1, line.find(']') - 1);
        } else if (Lower(current) == Lower(section) && Lower(line.substr(0, line.find('='))) == Lower(key)) {
            if (!done) out += key + "=" + value + "\r\n";
            done = true;
            continue;
        }
        out += line + "\r\n";
    }
    add();
    // Without the section at all, SetSetting("A", "k", "1") appends "[A]\r\nk=1\r\n" at the end.
    if (!done) out += "[" + section + "]\r\n" + key + "=" + value + "\r\n";
    WriteFile(ini, out);
}

Result Session::Run(const std::string& script, const std::vector<std::string>& extraArgs, int limitSeconds)
{
    return Start(script, extraArgs, false, limitSeconds);
}

Result Session::RunInWindow(const std::string& script, const std::vector<std::string>& extraArgs,
                            int limitSeconds)
{
    return Start(script, extraArgs, true, limitSeconds);
}

namespace {

// An outside program the runs in the real window start, with the Debian
// package that brings it (scripts/deps.sh installs them all).
struct Needed {
    const char* program;
    const char* package;
};
// xvfb-run starts Xvfb and uses xauth, so all three are checked on their own.
constexpr Needed kWindowPrograms[] = {{"xvfb-run", "xvfb"}, {"Xvfb", "xvfb"}, {"xauth", "xauth"}};
// The hands' scripts also find the virtual screen's process with ps.
constexpr Needed kHandsPrograms[] = {{"xdotool", "xdotool"}, {"ps", "procps"}};

void SayMissing(std::string& said, const Needed& needed)
{
    // A program found on the PATH adds nothing; each missing one is joined to the rest with "; ".
    if (!OnPath(needed.program).empty()) return;
    said += std::string(said.empty() ? "" : "; ") + needed.program + " is not on the PATH (Debian package " +
            needed.package + ", which scripts/deps.sh installs)";
}

}  // namespace

std::string Session::WindowMissing()
{
    std::string said;
    for (const Needed& needed : kWindowPrograms) SayMissing(said, needed);
    // The backend is looked for in the program's own folder.
    if (!fs::exists(fs::path(REDAVIRA_PROGRAM).parent_path() / "libplatform_sdl2.so"))
        said += std::string(said.empty() ? "" : "; ") +
                "the real-window backend libplatform_sdl2.so was not built (Debian package libsdl2-dev, "
                "then build again)";
    return said;
}

std::string Session::HandsMissing()
{
    // Hands need the window as well, so its shortfalls come first.
    std::string said = WindowMissing();
    for (const Needed& needed : kHandsPrograms) SayMissing(said, needed);
    return said;
}

namespace {

// What every hands script starts with: `waitfor`, the program's window
// (found by the program's process, $GAME, whatever its title) focused (so
// keys reach it) as $WINDOW, and the press of a
// person. One xdotool holds the button: starting a second one for the
// release can take longer than the hold itself on a busy machine.
constexpr const char* kHandsPrelude = R"(
waitfor() { n=0; while [ ! -e "$1" ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n + 1)); done; }
WINDOW=$(xdotool search --sync --onlyvisible --pid "$GAME" | head -n 1)
xdotool windowfocus "$WINDOW"
press() {
  xdotool mousemove --window "$WINDOW" "$1" "$2" sleep 0.3 mousedown 1 sleep "${3:-0.15}" mouseup 1
  sleep 0.7
}
)";

// Runs the program (its arguments follow) in the background, the script
// beside it ($0) meanwhile, and ends with the program's status.
constexpr const char* kWithBeside = R"("$@" & game=$!; GAME=$game /bin/sh "$0"; wait "$game")";

}  // namespace

void Session::SetWindowCompanion(const std::vector<std::string>& command)
{
    beside_.clear();
    // Each word is single-quoted so the shell running the beside file gets the command word for
    // word; it replaces any hands, since both share beside_.
    for (const std::string& word : command) beside_ += ShellQuoted(word) + " ";
}

void Session::SetHands(const std::string& hands)
{
    // The prelude comes first so the hands can use waitfor, press and $WINDOW; this replaces any
    // companion.
    beside_ = kHandsPrelude + hands;
}

Result Session::Start(const std::string& script, const std::vector<std::string>& extraArgs, bool window,
                      int limitSeconds)
{
    Result r;
    // Numbering each run's files keeps earlier runs' scripts and output in the scratch folder when
    // SESSION_KEEP is set.
    const std::string run = std::to_string(++runs_);
    std::string text = script;
    // The substituted text is both what the program reads and what AnsweredPatterns scans later.
    Replace(text, "{shots}", shots_.string());
    const fs::path scriptFile = root_ / ("script" + run + ".txt");
    const fs::path outFile = root_ / ("out" + run + ".txt"), errFile = root_ / ("err" + run + ".txt");
    WriteFile(scriptFile, text);

    std::vector<std::string> args;
    // A private virtual screen, big enough for the window at its size.
    if (window) args = {OnPath("xvfb-run"), "-a", "-s", "-screen 0 1280x1024x24"};
    // The command becomes xvfb-run ... /bin/sh -c kWithBeside besideFile redavira -D...; the word
    // after the -c string is $0 (the beside file) and the rest are "$@", the program and its
    // arguments.
    if (window && !beside_.empty()) {
        std::string beside = beside_;
        Replace(beside, "{shots}", shots_.string());
        const fs::path besideFile = root_ / ("beside" + run + ".sh");
        WriteFile(besideFile, beside);
        args.insert(args.end(), {"/bin/sh", "-c", kWithBeside, besideFile.string()});
    }
    args.insert(args.end(), {REDAVIRA_PROGRAM, "-D" + data_.string()});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    // The pointers aim into `args`, which stays unchanged until posix_spawn has used them.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Session variables come first; the assignments below override them, but emplace lets a
    // PLATFORM_DEBUG set through SetEnvironment stand.
    std::map<std::string, std::string> set = environment_;
    set["PLATFORM_BACKEND"] = window ? "sdl2" : "headless";
    set["PLATFORM_SCRIPT"] = scriptFile.string();
    if (window) {
        // No sound card is needed; the window system's libraries keep memory
        // the leak checker would blame on the program.
        set["SDL_AUDIODRIVER"] = "dummy";
        // The boxes' lines, which a real window writes to its debug output.
        set.emplace("PLATFORM_DEBUG", "1");
        const char* asan = std::getenv("ASAN_OPTIONS");
        // detect_leaks=0 is appended to any options the test already has, after a ':'.
        set["ASAN_OPTIONS"] = std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    }
    std::vector<std::string> env;
    for (const auto& [name, value] : set) env.push_back(name + "=" + value);
    for (char** e = environ; *e; ++e) {
        std::string entry(*e), name = entry.substr(0, entry.find('='));
        // The test's own environment passes on except every PLATFORM_ variable and every name
        // already set, so those come only from `set`.
        if (name.rfind("PLATFORM_", 0) != 0 && !set.count(name)) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output and errors go to this run's files, and the program starts in the scratch folder, so
    // relative paths land there.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, root_.c_str());
    // A group of its own, so a run that outlives its limit goes with the
    // virtual screen and everything it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    rusage usedBefore{};
    // RUSAGE_CHILDREN counts only children that ended and were waited for, with their waited-for
    // descendants, so the difference across WaitFor is this run's time.
    getrusage(RUSAGE_CHILDREN, &usedBefore);
    pid_t pid = 0;
    // posix_spawn does no PATH search, which is why xvfb-run is given by OnPath's full path; if it
    // is missing, argv[0] is "" and the spawn fails.
    int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed) {
        // The result keeps exitCode -1 and names the program that could not start.
        r.unexpected.push_back(std::string("cannot start ") + argv[0]);
        return r;
    }
    const int status = WaitFor(pid, limitSeconds);
    rusage usedAfter{};
    getrusage(RUSAGE_CHILDREN, &usedAfter);
    auto seconds = [](const rusage& u) {
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    r.cpuSeconds = seconds(usedAfter) - seconds(usedBefore);
    if (status < 0)
        r.unexpected.push_back("the run did not end within " + std::to_string(limitSeconds) + " s");
    // A timeout gives -1; a run ended by a signal gives 128 plus its number, so SIGSEGV (11) gives
    // 139.
    r.exitCode = status < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadFile(outFile);
    r.err = ReadFile(errFile);

    std::vector<std::string> answered = AnsweredPatterns(text);
    // A box counts as answered when any script pattern or ExpectBox pattern matches it.
    answered.insert(answered.end(), expected_.begin(), expected_.end());
    std::istringstream lines(r.err);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("MessageBox: ", 0) == 0) {
            std::string box = line.substr(12);
            // "MessageBox: Save ? | Save the game? | 4" becomes "Save ? | Save the game?": only
            // the part after the last bar is cut.
            box = box.substr(0, box.rfind(" | "));  // the flags
            r.boxes.push_back(box);
            if (std::none_of(answered.begin(), answered.end(),
                             [&](const std::string& p) { return BoxMatches(p, box); }))
                r.unexpected.push_back(line);
        } else if (line.rfind("wakes: ", 0) == 0) {
            // The rest of the line must be a number, or stoll throws out of Start.
            r.wakes.push_back(std::stoll(line.substr(7)));
        } else if (line.rfind("script line ", 0) == 0 || line.rfind("PLATFORM_SCRIPT", 0) == 0) {
            // The script player's complaints and PLATFORM_SCRIPT messages count as unexpected.
            r.unexpected.push_back(line);
        }
    }
    return r;
}

pid_t StartBeside(const Session& s, const std::string& scriptFile, bool keepErrors)
{
    // Only these two PLATFORM_ variables reach the copy; values given to SetEnvironment are not
    // passed.
    std::vector<std::string> env = {"PLATFORM_BACKEND=headless", "PLATFORM_SCRIPT=" + scriptFile};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PLATFORM_", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = REDAVIRA_PROGRAM, dir = "-D" + s.Data().string();
    char* argv[] = {program.data(), dir.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // With keepErrors the copy's errors go to the test's own stderr.
    if (!keepErrors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // No process group and no wait here: the caller must reap the copy, through WaitForExit.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitForExit(pid_t pid)
{
    // 6000 polls of 10 ms give the minute the header promises.
    for (int i = 0; i < 6000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Only this process is killed, not a group, and it is reaped before -1 is returned.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

}  // namespace session
