#include "backend/headless/headless.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <system_error>

#include "kernel/path.h"
#include "plat/headless.h"

namespace plat {

std::unique_ptr<Backend> MakeHeadlessBackend()
{
    return std::make_unique<headless::HeadlessBackend>();
}

namespace headless {
HeadlessBackend* Current()
{
    return dynamic_cast<HeadlessBackend*>(&CurrentBackend());
}
}  // namespace headless

}  // namespace plat

namespace Headless {

uint64_t NowMicros()
{
    return plat::CurrentBackend().NowMicros();
}

void AdvanceMicros(uint64_t us)
{
    if (auto* h = plat::headless::Current()) h->Advance(us);
}

void Advance(uint32_t ms)
{
    AdvanceMicros(uint64_t(ms) * 1000);
}

std::string ScratchFolder(const std::string& prefix)
{
    // Removed when the process that made them ends; a forked child that
    // exits leaves its parent's folders alone.
    struct Folders {
        std::map<std::string, std::string> byPrefix;
        pid_t owner = ::getpid();
        ~Folders()
        {
            if (::getpid() != owner) return;
            std::error_code ignored;
            for (auto& [prefix, path] : byPrefix) std::filesystem::remove_all(path, ignored);
        }
    };
    static Folders folders;
    auto [it, added] = folders.byPrefix.try_emplace(prefix);
    if (added) {
        std::error_code ignored;
        auto path =
            std::filesystem::temp_directory_path(ignored) / (prefix + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, ignored);
        it->second = path.string();
    }
    return it->second;
}

void SetPollStep(uint32_t ms)
{
    if (auto* h = plat::headless::Current()) h->SetPollStepMs(ms);
}

}  // namespace Headless

namespace Headless {

// The limit the process started with, put back by LimitFileSize(0).
struct FileSizeLimit {
    bool saved = false;
    rlimit original{};
};
FileSizeLimit gFileSizeLimit;

void LimitFileSize(size_t bytes)
{
    if (!gFileSizeLimit.saved) {
        if (::getrlimit(RLIMIT_FSIZE, &gFileSizeLimit.original) != 0) return;
        gFileSizeLimit.saved = true;
    }
    rlimit limit = gFileSizeLimit.original;
    if (bytes) {
        // A write past the limit then fails with EFBIG, as on a full disk,
        // instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = std::min<rlim_t>(rlim_t(bytes), limit.rlim_max);
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

void KillAtFileCall(unsigned n)
{
    plat::KillAtFileCall(n);
}

// The folders made read-only, taken back by Reset.
std::vector<std::string> gReadOnlyFolders;

// A current directory in a folder mounted or unmounted since is looked up
// again, so that names relative to it see the change.
void EnterCurrentDirectoryAgain()
{
    char here[4096];
    if (::getcwd(here, sizeof here) && here[0] == '/' && ::chdir(here) != 0) here[0] = 0;
}

bool MakeReadOnly(const std::string& folder)
{
    // Once per process: a namespace of its own, whose mounts the rest of
    // the system never sees, so nothing is left behind when it ends.
    static const bool own =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!own || ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    gReadOnlyFolders.push_back(folder);
    const bool made =
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (!made) {
        ::umount2(folder.c_str(), MNT_DETACH);
        gReadOnlyFolders.pop_back();
    }
    EnterCurrentDirectoryAgain();
    return made;
}

void TraceFileCalls(bool on)
{
    plat::TraceFileCalls(on);
}

std::vector<std::string> TracedFileCalls()
{
    return plat::TracedFileCalls();
}

void Reset()
{
    if (gFileSizeLimit.saved) LimitFileSize(0);
    plat::KillAtFileCall(0);
    plat::TraceFileCalls(false);
    if (!gReadOnlyFolders.empty()) {
        char here[4096];
        const bool known = ::getcwd(here, sizeof here) && here[0] == '/';
        for (; !gReadOnlyFolders.empty(); gReadOnlyFolders.pop_back())
            ::umount2(gReadOnlyFolders.back().c_str(), MNT_DETACH);
        if (known && ::chdir(here) != 0) here[0] = 0;
    }
    plat::RunResetHooks();
    if (auto* h = plat::headless::Current()) {
        h->ResetClock();
        h->SetPollStepMs(1);
    }
}

}  // namespace Headless
