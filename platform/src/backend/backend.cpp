#include "backend/backend.h"

#include <vector>

namespace plat {

namespace {
std::unique_ptr<Backend>& Slot()
{
    static std::unique_ptr<Backend> backend = MakeHeadlessBackend();
    return backend;
}
}  // namespace

Backend& CurrentBackend()
{
    return *Slot();
}

void SetBackend(std::unique_ptr<Backend> backend)
{
    Slot() = std::move(backend);
}

namespace {
std::vector<void (*)()>& ResetHooks()
{
    static std::vector<void (*)()> hooks;
    return hooks;
}
}  // namespace

void RegisterResetHook(void (*hook)())
{
    ResetHooks().push_back(hook);
}

void RunResetHooks()
{
    for (auto hook : ResetHooks()) hook();
}

namespace {
std::vector<void (*)()>& InitHooks()
{
    static std::vector<void (*)()> hooks;
    return hooks;
}
}  // namespace

void RegisterInitHook(void (*hook)())
{
    InitHooks().push_back(hook);
}

void RunInitHooks()
{
    for (auto hook : InitHooks()) hook();
}

bool InstallRealBackend()
{
    // The windowed backend arrives with the graphics layer; until then
    // every run is headless.
    return false;
}

}  // namespace plat
