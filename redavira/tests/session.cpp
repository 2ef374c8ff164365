#include "session.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <png.h>
#include <spawn.h>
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
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace session {

namespace fs = std::filesystem;

namespace {

// CTest ends a test after 300 s; a run is stopped before that.
constexpr int kRunLimitSeconds = 240;

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

std::string Lower(std::string s)
{
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

bool PatternMatchesText(const std::string& pattern, const std::string& text)
{
    if (pattern.find_first_of("*?") != std::string::npos)
        return fnmatch(Lower(pattern).c_str(), Lower(text).c_str(), 0) == 0;
    return Lower(text).find(Lower(pattern)) != std::string::npos;
}

// The patterns of the script's "answer box" lines, standing rules included.
std::vector<std::string> AnsweredPatterns(const std::string& script)
{
    std::vector<std::string> patterns;
    static const std::regex answer(R"re(answer\s+box\s+"((?:[^"\\]|\\.)*)")re", std::regex::icase);
    for (std::sregex_iterator it(script.begin(), script.end(), answer), end; it != end; ++it) {
        std::string raw = (*it)[1], text;
        for (size_t k = 0; k < raw.size(); ++k) text += raw[k] == '\\' && k + 1 < raw.size() ? raw[++k] : raw[k];
        patterns.push_back(text);
    }
    return patterns;
}

void Replace(std::string& text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

bool BoxMatches(const std::string& pattern, const std::string& box)
{
    size_t bar = box.find(" | ");
    std::string caption = box.substr(0, bar), text = bar == std::string::npos ? "" : box.substr(bar + 3);
    return PatternMatchesText(pattern, caption) || PatternMatchesText(pattern, text);
}

int Picture::Differences(const Picture& other, int x0, int y0, int x1, int y1) const
{
    if (width != other.width || height != other.height) return width * height;
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) n += At(x, y) != other.At(x, y);
    return n;
}

int Picture::Colours(int x0, int y0, int x1, int y1) const
{
    std::set<uint8_t> seen;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) seen.insert(At(x, y));
    return int(seen.size());
}

Picture LoadPicture(const fs::path& file)
{
    Picture p;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!f) return p;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Picture{};
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return p;
    }
    p.width = int(png_get_image_width(png, info));
    p.height = int(png_get_image_height(png, info));
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    std::vector<png_bytep> rows(size_t(p.height));
    for (int y = 0; y < p.height; ++y) rows[size_t(y)] = &p.pixels[size_t(y) * size_t(p.width)];
    png_read_image(png, rows.data());
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count))
        for (int k = 0; k < count; ++k)
            p.palette.push_back(uint32_t(colours[k].red) << 16 | uint32_t(colours[k].green) << 8 | colours[k].blue);
    png_destroy_read_struct(&png, &info, nullptr);
    return p;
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
    for (const auto& [name, text] : after) {
        auto it = before.find(name);
        if (it == before.end()) changes.push_back("+" + name);
        else if (it->second != text) changes.push_back("~" + name);
    }
    for (const auto& [name, text] : before)
        if (!after.count(name)) changes.push_back("-" + name);
    std::sort(changes.begin(), changes.end(),
              [](const std::string& a, const std::string& b) { return a.substr(1) < b.substr(1); });
    return changes;
}

Session::Session(const std::string& name)
{
    std::string pattern = (fs::temp_directory_path() / ("session_" + name + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder for " + name);
    root_ = pattern;
    data_ = root_ / "data";
    shots_ = root_ / "shots";
    fs::copy(DATA_DIR, data_, fs::copy_options::recursive);
    fs::create_directories(shots_);
}

Session::~Session()
{
    if (std::getenv("SESSION_KEEP")) {
        std::fprintf(stderr, "session kept in %s\n", root_.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void Session::SetSetting(const std::string& section, const std::string& key, const std::string& value)
{
    const fs::path ini = data_ / "redavira.ini";
    std::istringstream in(ReadFile(ini));
    std::string line, out, current;
    bool done = false;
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
    if (!done) out += "[" + section + "]\r\n" + key + "=" + value + "\r\n";
    WriteFile(ini, out);
}

Result Session::Run(const std::string& script, const std::vector<std::string>& extraArgs)
{
    Result r;
    const std::string run = std::to_string(++runs_);
    std::string text = script;
    Replace(text, "{shots}", shots_.string());
    const fs::path scriptFile = root_ / ("script" + run + ".txt");
    const fs::path outFile = root_ / ("out" + run + ".txt"), errFile = root_ / ("err" + run + ".txt");
    WriteFile(scriptFile, text);

    std::vector<std::string> args{REDAVIRA_PROGRAM, "-D" + data_.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"PLATFORM_BACKEND=headless", "PLATFORM_SCRIPT=" + scriptFile.string()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PLATFORM_", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, root_.c_str());
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        r.unexpected.push_back(std::string("cannot start ") + argv[0]);
        return r;
    }
    // A program that hangs is ended well before CTest's own limit, so the
    // session fails with what it showed and wrote until then.
    int status = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(kRunLimitSeconds);
    bool killed = false;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (!killed && std::chrono::steady_clock::now() > limit) {
            kill(pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (killed)
        r.unexpected.push_back("the program did not end within " + std::to_string(kRunLimitSeconds) + " s");
    r.out = ReadFile(outFile);
    r.err = ReadFile(errFile);

    std::vector<std::string> answered = AnsweredPatterns(text);
    answered.insert(answered.end(), expected_.begin(), expected_.end());
    std::istringstream lines(r.err);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("MessageBox: ", 0) == 0) {
            std::string box = line.substr(12);
            box = box.substr(0, box.rfind(" | "));  // the flags
            r.boxes.push_back(box);
            if (std::none_of(answered.begin(), answered.end(), [&](const std::string& p) { return BoxMatches(p, box); }))
                r.unexpected.push_back(line);
        } else if (line.rfind("script line ", 0) == 0 || line.rfind("PLATFORM_SCRIPT", 0) == 0) {
            r.unexpected.push_back(line);
        }
    }
    return r;
}

}  // namespace session
