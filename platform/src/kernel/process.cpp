// Starting other programs and ending this one. Headless runs never start a
// program: the command line is recorded for the tests instead.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "kernel/module_table.h"
#include "kernel/path.h"
#include "plat/headless.h"
#include "plat/kernel.h"

extern char** environ;

namespace {

// WinExec's answers: above 31 is success.
constexpr UINT kStarted = 33;
constexpr UINT kNotFound = ERROR_FILE_NOT_FOUND;

std::mutex recordLock;
std::vector<std::string>& Recorded()
{
    static std::vector<std::string> commands;
    return commands;
}

const bool processRegistered = (plat::RegisterResetHook([] {
                                    std::lock_guard guard(recordLock);
                                    Recorded().clear();
                                }),
                                true);

// Blank-separated words; double quotes group blanks into one word.
std::vector<std::string> SplitCommand(const char* line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char* p = line; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((*p == ' ' || *p == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += *p;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool IsProgram(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// "editor.exe" is looked for beside this program, in the current directory
// and on PATH, with and without its ".exe", without regard to case.
std::string FindProgram(const std::string& name)
{
    std::vector<std::string> spellings{name};
    if (name.size() > 4) {
        std::string ext = name.substr(name.size() - 4);
        for (auto& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".exe") spellings.push_back(name.substr(0, name.size() - 4));
    }
    bool hasDirectory = name.find_first_of("\\/") != std::string::npos;
    std::vector<std::string> dirs;
    if (hasDirectory) {
        dirs.emplace_back();
    } else {
        dirs.push_back(plat::ProgramDirectory() + "/");
        dirs.emplace_back();
        if (const char* path = std::getenv("PATH")) {
            std::string all = path;
            size_t pos = 0;
            while (pos <= all.size()) {
                size_t end = all.find(':', pos);
                if (end == std::string::npos) end = all.size();
                if (end > pos) dirs.push_back(all.substr(pos, end - pos) + "/");
                pos = end + 1;
            }
        }
    }
    for (const auto& dir : dirs)
        for (const auto& spelling : spellings) {
            std::string found = plat::ResolvePath((dir + spelling).c_str(), false);
            if (IsProgram(found)) return found;
        }
    return {};
}

}  // namespace

extern "C" {

UINT WinExec(LPCSTR commandLine, UINT show)
{
    if (!commandLine) return kNotFound;
    std::vector<std::string> words = SplitCommand(commandLine);
    std::string program = words.empty() ? std::string() : FindProgram(words[0]);
    if (plat::CurrentBackend().IsHeadless()) {
        std::lock_guard guard(recordLock);
        Recorded().push_back(commandLine);
        return program.empty() ? kNotFound : kStarted;
    }
    if (program.empty()) return kNotFound;
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (size_t i = 1; i < words.size(); ++i) argv.push_back(words[i].data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return kNotFound;
    // The started program runs on its own; reap it when it ends.
    std::thread([pid] {
        int status;
        ::waitpid(pid, &status, 0);
    }).detach();
    return kStarted;
}

void ExitProcess(UINT code)
{
    // Through exit, so the modules' detach entries run while the layer is up.
    std::exit(int(code));
}

}  // extern "C"

namespace Headless {

std::vector<std::string> WinExecCommands()
{
    std::lock_guard guard(recordLock);
    return Recorded();
}

}  // namespace Headless
