// Modules: the descriptors recorded by each library and program, their
// attach and detach entries, and LoadLibrary/GetProcAddress over dlopen.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "kernel/module_table.h"
#include "plat/module.h"
#include "plat/platform.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

struct ModuleTable {
    std::vector<Module*> modules;  // recording order
    bool initialised = false;
};

ModuleTable& Table()
{
    static ModuleTable* table = new ModuleTable;  // outlives every static destructor
    return *table;
}

std::string Upper(std::string s)
{
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string ObjectPathOf(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) && info.dli_fname) return info.dli_fname;
    return {};
}

bool Attach(Module* m)
{
    if (m->attached) return true;
    m->attached = true;
    if (m->desc->attach && !m->desc->attach(m->Instance(), DLL_PROCESS_ATTACH, nullptr)) {
        m->attached = false;
        return false;
    }
    return true;
}

void Detach(Module* m)
{
    if (!m->attached) return;
    m->attached = false;
    if (m->desc->attach) m->desc->attach(m->Instance(), DLL_PROCESS_DETACH, nullptr);
}

void DetachAll()
{
    auto& mods = Table().modules;
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) Detach(*it);
}

}  // namespace

HINSTANCE Module::Instance()
{
    return reinterpret_cast<HINSTANCE>(this);
}

Module* FindModule(HMODULE handle)
{
    for (auto* m : Table().modules)
        if (m->Instance() == handle) return m;
    return nullptr;
}

Module* ProgramModule()
{
    for (auto* m : Table().modules)
        if (m->desc->isProgram) return m;
    return nullptr;
}

const std::vector<Module*>& AllModules()
{
    return Table().modules;
}

std::string ProgramDirectory()
{
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

}  // namespace plat

using namespace plat;

extern "C" {

void PlatRecordModule(const PLAT_MODULE_DESC* desc)
{
    auto* m = new Module;
    m->desc = desc;
    m->path = ObjectPathOf(desc);
    m->refs = 1;
    Table().modules.push_back(m);
    // A module loaded after start-up is attached by LoadLibrary.
}

BOOL PlatInit(void)
{
    auto& t = Table();
    if (t.initialised) return TRUE;
    t.initialised = true;
    const char* choice = std::getenv("PLATFORM_BACKEND");
    bool headless = (choice && std::strcmp(choice, "headless") == 0) ||
                    (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
    if (headless || !InstallRealBackend()) SetBackend(MakeHeadlessBackend());
    RunInitHooks();
    for (auto* m : std::vector<Module*>(t.modules)) Attach(m);
    std::atexit(DetachAll);
    return TRUE;
}

BOOL PlatIsHeadless(void)
{
    return CurrentBackend().IsHeadless();
}

HMODULE LoadLibrary(LPCSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // "X.DLL", "x", "C:\\dir\\X.dll" all name libx.so beside the program.
    std::string base = name;
    auto slash = base.find_last_of("\\/");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    auto dot = base.rfind('.');
    if (dot != std::string::npos && Upper(base.substr(dot)) == ".DLL") base = base.substr(0, dot);
    std::string wanted = Upper(base);

    for (auto* m : Table().modules) {
        if (Upper(m->desc->name) == wanted && !m->desc->isProgram) {
            if (!m->attached && !Attach(m)) {
                SetLastError(ERROR_MOD_NOT_FOUND);
                return nullptr;
            }
            ++m->refs;
            return m->Instance();
        }
    }

    std::string path;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(ProgramDirectory(), ec)) {
        std::string file = entry.path().filename().string();
        if (Upper(file) == "LIB" + wanted + ".SO") {
            path = entry.path().string();
            break;
        }
    }
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    size_t before = Table().modules.size();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        OutputDebugString(dlerror());
        OutputDebugString("\r\n");
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Constructors of the library and of anything it pulled in have recorded
    // their descriptors; attach them in that order.
    Module* loaded = nullptr;
    auto& mods = Table().modules;
    for (size_t i = before; i < mods.size(); ++i) {
        Module* m = mods[i];
        if (!Attach(m)) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        if (Upper(m->desc->name) == wanted) loaded = m;
    }
    if (!loaded) {
        dlclose(handle);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    loaded->dl = handle;
    return loaded->Instance();
}

BOOL FreeLibrary(HMODULE module)
{
    Module* m = FindModule(module);
    if (!m || m->desc->isProgram) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (m->refs > 1) {
        --m->refs;
        return TRUE;
    }
    // The last reference of a library loaded at run time: detach and unload.
    // Libraries linked at build time stay, as they cannot leave the process.
    if (!m->dl) return TRUE;
    Detach(m);
    void* dl = m->dl;
    auto& mods = Table().modules;
    mods.erase(std::remove(mods.begin(), mods.end(), m), mods.end());
    delete m;
    dlclose(dl);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    Module* m = module ? FindModule(module) : ProgramModule();
    if (!m || !name) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const PLAT_MODULE_DESC* d = m->desc;
    const char* symbol = nullptr;
    for (size_t i = 0; i < d->exportCount; ++i) {
        const auto& e = d->exports[i];
        bool match = IS_INTRESOURCE(name) ? e.ordinal == LOWORD(name) : std::strcmp(e.name, name) == 0;
        if (match) {
            symbol = e.name;
            break;
        }
    }
    // A program's own functions can be found by name without an export list.
    if (!symbol && d->isProgram && !IS_INTRESOURCE(name)) symbol = name;
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* dl = m->dl;
    bool opened = false;
    if (!dl) {
        dl = dlopen(d->isProgram ? nullptr : m->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        opened = dl != nullptr;
    }
    void* proc = dl ? dlsym(dl, symbol) : nullptr;
    if (opened) dlclose(dl);
    if (!proc) SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(proc);
}

HMODULE GetModuleHandle(LPCSTR name)
{
    if (!name) {
        Module* p = ProgramModule();
        return p ? p->Instance() : nullptr;
    }
    std::string base = name;
    auto slash = base.find_last_of("\\/");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    auto dot = base.rfind('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    for (auto* m : Table().modules)
        if (Upper(m->desc->name) == Upper(base)) return m->Instance();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size)
{
    Module* m = module ? FindModule(module) : ProgramModule();
    if (!m || !buffer || size == 0) return 0;
    const std::string& path = m->path;
    DWORD n = DWORD(std::min<size_t>(path.size(), size - 1));
    std::memcpy(buffer, path.data(), n);
    buffer[n] = 0;
    return n;
}

}  // extern "C"
