// A session of the real program as a person plays it: `redavira` started on
// a private copy of the generated data directory, headless, with a script of
// clicks, keys and answers, and what it left behind to look at afterwards.
#pragma once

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
};
Picture LoadPicture(const std::filesystem::path& file);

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
    // stopped because it did not end within four minutes.
    std::vector<std::string> unexpected;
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

    // Runs the program to its end. "{shots}" in the script stands for the
    // screenshot folder, so "screenshot \"{shots}/title\"" writes there.
    Result Run(const std::string& script, const std::vector<std::string>& extraArgs = {});
    // A screenshot the last run wrote, by name without ".png".
    Picture Shot(const std::string& name) const { return LoadPicture(shots_ / (name + ".png")); }

   private:
    std::filesystem::path root_, data_, shots_;
    std::vector<std::string> expected_;
    int runs_ = 0;
};

// Whether a box "caption | text" matches a pattern: a pattern with * or ?
// must match the whole caption or text, any other is looked for inside them;
// case never matters (as the script player matches).
bool BoxMatches(const std::string& pattern, const std::string& box);

}  // namespace session
