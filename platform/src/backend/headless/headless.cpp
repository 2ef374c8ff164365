#include "backend/headless/headless.h"

#include "kernel/path.h"
#include "plat/headless.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <system_error>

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
        auto path = std::filesystem::temp_directory_path(ignored) / (prefix + "_" + std::to_string(::getpid()));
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

void Reset()
{
    if (gFileSizeLimit.saved) LimitFileSize(0);
    plat::KillAtFileCall(0);
    plat::RunResetHooks();
    if (auto* h = plat::headless::Current()) {
        h->ResetClock();
        h->SetPollStepMs(1);
    }
}

}  // namespace Headless
