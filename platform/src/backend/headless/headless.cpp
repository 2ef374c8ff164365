#include "backend/headless/headless.h"

#include "plat/headless.h"

#include <unistd.h>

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

void Reset()
{
    plat::RunResetHooks();
    if (auto* h = plat::headless::Current()) {
        h->ResetClock();
        h->SetPollStepMs(1);
    }
}

}  // namespace Headless
