// Modules: the descriptors recorded by each library and program, their
// attach and detach entries, and LoadLibrary/GetProcAddress over dlopen.
#include "plat/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "kernel/module_table.h"
#include "plat/platform.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

struct ModuleTable {
    std::vector<Module*> modules;  // recording order
    bool initialised = false;
    uint64_t generation = 0;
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

// "X.DLL", "x", "C:\\dir\\X.dll" all name module X.
std::string BaseName(const char* name, bool anyExtension)
{
    std::string base = name;
    auto slash = base.find_last_of("\\/");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    auto dot = base.rfind('.');
    if (dot != std::string::npos && (anyExtension || Upper(base.substr(dot)) == ".DLL")) base = base.substr(0, dot);
    return Upper(base);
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

void Forget(Module* m)
{
    auto& t = Table();
    t.modules.erase(std::remove(t.modules.begin(), t.modules.end(), m), t.modules.end());
    for (auto* other : t.modules)
        other->owned.erase(std::remove(other->owned.begin(), other->owned.end(), m), other->owned.end());
    ++t.generation;
    delete m;
}

// The file names an object links against (its DT_NEEDED entries).
std::vector<std::string> NeededNames(void* handle)
{
    std::vector<std::string> names;
    struct link_map* lm = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &lm) != 0 || !lm || !lm->l_ld) return names;
    const char* strtab = nullptr;
    std::vector<ElfW(Xword)> offsets;
    for (const ElfW(Dyn)* d = lm->l_ld; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_STRTAB) {
            // The loader may or may not have relocated the address in place.
            ElfW(Addr) a = d->d_un.d_ptr;
            if (a < lm->l_addr) a += lm->l_addr;
            strtab = reinterpret_cast<const char*>(a);
        } else if (d->d_tag == DT_NEEDED) {
            offsets.push_back(d->d_un.d_val);
        }
    }
    if (strtab)
        for (auto off : offsets) names.emplace_back(strtab + off);
    return names;
}

bool StillMapped(const std::string& path)
{
    void* probe = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (probe) dlclose(probe);
    return probe != nullptr;
}

// Closes our handle on a detached module's object. Windows whose procedure
// lies in it would call into unmapped code when next sent a message (their
// destruction at the latest), so while any lives the object stays mapped;
// the next LoadLibrary or FreeLibrary tries again.
void Unload(Module* m)
{
    if (!m->dl) return;
    DropClassesIn(m->base);
    m->held = WindowCodeIn(m->base);
    if (m->held) return;
    dlclose(m->dl);
    m->dl = nullptr;
}

// Forgets every resting module whose object has now left the process.
void Sweep()
{
    auto mods = Table().modules;
    for (auto* r : mods)
        if (r->runtime && r->refs == 0 && !r->dl && !StillMapped(r->path)) Forget(r);
}

// A run-time module whose last reference went: detach it, release what it
// brought in, and unload. A module another loaded library still links
// against stays mapped; it is kept (detached, without references) until it
// really leaves, so its descriptor never dangles.
void Release(Module* m)
{
    Detach(m);
    std::vector<Module*> owned = std::move(m->owned);
    m->owned.clear();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        Module* d = *it;
        if (--d->refs == 0) Release(d);
    }
    Unload(m);
    Sweep();
}

// Not from the window manager as a window goes: the code that destroyed it
// may itself lie in the held object and still be running.
void UnloadHeld()
{
    bool left = false;
    for (auto* m : std::vector<Module*>(Table().modules)) {
        if (!m->held || m->refs > 0) continue;
        Unload(m);
        left = left || !m->dl;
    }
    if (left) Sweep();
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

uint64_t ModulesGeneration()
{
    return Table().generation;
}

bool LayerUp()
{
    return Table().initialised;
}

const void* ObjectBaseOf(const void* address)
{
    Dl_info info{};
    return address && dladdr(address, &info) ? info.dli_fbase : nullptr;
}

bool HeldModuleCode(const void* code)
{
    auto& mods = Table().modules;
    if (std::none_of(mods.begin(), mods.end(), [](const Module* m) { return m->held; })) return false;
    const void* base = ObjectBaseOf(code);
    return base && std::any_of(mods.begin(), mods.end(),
                               [base](const Module* m) { return m->held && m->base == base; });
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
    auto& t = Table();
    auto* m = new Module;
    m->desc = desc;
    m->path = ObjectPathOf(desc);
    m->base = ObjectBaseOf(desc);
    m->refs = 1;
    m->runtime = t.initialised;  // recorded by a dlopen after start-up
    t.modules.push_back(m);
    ++t.generation;
    // A module loaded after start-up is attached by LoadLibrary.
}

BOOL PlatInit(void)
{
    auto& t = Table();
    if (t.initialised) return TRUE;
    t.initialised = true;
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    const char* choice = std::getenv("PLATFORM_BACKEND");
    bool headless =
        (choice && std::strcmp(choice, "headless") == 0) || (!named("DISPLAY") && !named("WAYLAND_DISPLAY"));
    if (headless || !InstallRealBackend()) SetBackend(MakeHeadlessBackend());
    RunInitHooks();
    // Recording order is dependency order: the loader ran each library's
    // constructors before those of its users.
    for (auto* m : std::vector<Module*>(t.modules)) {
        if (!Attach(m)) OutputDebugString((std::string("PlatInit: ") + m->desc->name + " refused to attach\r\n").c_str());
    }
    std::atexit(DetachAll);
    return TRUE;
}

BOOL PlatIsHeadless(void)
{
    return CurrentBackend().IsHeadless();
}

BOOL PlatHasDisplayFor(const char* program)
{
    // Only a real window, or the headless backend asked for by name, is a
    // place to play: a real-window run that fell back to headless would wait
    // unseen for input that never comes.
    const char* choice = std::getenv("PLATFORM_BACKEND");
    if (!CurrentBackend().IsHeadless() || (choice && std::strcmp(choice, "headless") == 0)) return TRUE;
    std::fprintf(stderr,
                 "%s needs a display for its window, and none can be opened here (DISPLAY or "
                 "WAYLAND_DISPLAY is not set or names no display that can be reached).\n"
                 "To run it without one, give it a script of input: PLATFORM_BACKEND=headless "
                 "PLATFORM_SCRIPT=<file> (docs/headless-script.md).\n",
                 program ? program : "This program");
    return FALSE;
}

HMODULE LoadLibrary(LPCSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string wanted = BaseName(name, false);
    auto& t = Table();
    UnloadHeld();

    for (auto* m : std::vector<Module*>(t.modules)) {
        if (m->desc->isProgram || Upper(m->desc->name) != wanted) continue;
        if (m->runtime && !m->dl) {
            // Resting after its last FreeLibrary while another library kept
            // it mapped: take it up again.
            m->dl = dlopen(m->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
            if (!m->dl) {
                Forget(m);
                break;
            }
        }
        if (!Attach(m)) {
            if (m->runtime && m->refs == 0) {
                Unload(m);
                Sweep();
            }
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        ++m->refs;
        m->held = false;
        return m->Instance();
    }

    // libx.so beside the program, its name in any case.
    std::vector<std::string> candidates;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(ProgramDirectory(), ec)) {
        std::string file = entry.path().filename().string();
        if (Upper(file) == "LIB" + wanted + ".SO") candidates.push_back(entry.path().string());
    }
    if (candidates.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::sort(candidates.begin(), candidates.end());
    size_t before = t.modules.size();
    void* handle = dlopen(candidates.front().c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        OutputDebugString(dlerror());
        OutputDebugString("\r\n");
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }

    // The library's constructors, and those of anything it pulled in, have
    // recorded their descriptors in dependency order.
    std::vector<Module*> batch(t.modules.begin() + std::ptrdiff_t(before), t.modules.end());
    Module* loaded = nullptr;
    for (auto* m : batch)
        if (Upper(m->desc->name) == wanted && !m->desc->isProgram) loaded = m;

    auto undo = [&](size_t attachedCount) {
        for (size_t i = attachedCount; i-- > 0;) Detach(batch[i]);
        if (loaded)
            for (auto* e : loaded->owned)
                if (std::find(batch.begin(), batch.end(), e) == batch.end()) --e->refs;
        for (auto* m : batch)
            if (m != loaded && m->dl) dlclose(m->dl);
        for (auto* m : batch) Forget(m);
        dlclose(handle);
        SetLastError(ERROR_MOD_NOT_FOUND);
    };
    if (!loaded) {
        OutputDebugString(("LoadLibrary: " + candidates.front() + " records no module " + wanted + "\r\n").c_str());
        undo(0);
        return nullptr;
    }
    // What came in with it belongs to it: each gets its own handle so it can
    // outlive the library when also loaded by name.
    for (auto* m : batch) {
        if (m == loaded) continue;
        m->dl = dlopen(m->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        loaded->owned.push_back(m);
    }
    loaded->dl = handle;
    // A library loaded earlier by name that these link against gets a
    // reference from them, so freeing it by name first leaves it attached.
    std::vector<std::string> needed;
    for (auto* m : batch) {
        auto names = NeededNames(m->dl);
        needed.insert(needed.end(), names.begin(), names.end());
    }
    for (auto* e : std::vector<Module*>(t.modules.begin(), t.modules.begin() + std::ptrdiff_t(before))) {
        if (!e->runtime || e->refs <= 0) continue;
        std::string file = fs::path(e->path).filename().string();
        if (std::find(needed.begin(), needed.end(), file) != needed.end()) {
            ++e->refs;
            loaded->owned.push_back(e);
        }
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        if (!Attach(batch[i])) {
            loaded->dl = nullptr;
            undo(i);
            return nullptr;
        }
    }
    return loaded->Instance();
}

BOOL FreeLibrary(HMODULE module)
{
    UnloadHeld();
    Module* m = FindModule(module);
    if (!m || m->desc->isProgram || m->refs <= 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (m->refs > 1 || !m->runtime) {
        // Libraries linked at build time cannot leave the process.
        if (m->refs > 1) --m->refs;
        return TRUE;
    }
    m->refs = 0;
    Release(m);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    Module* m = module ? FindModule(module) : ProgramModule();
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!name) {  // ordinal 0
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const PLAT_MODULE_DESC* d = m->desc;
    const char* symbol = nullptr;
    for (size_t i = 0; i < d->exportCount; ++i) {
        const auto& e = d->exports[i];
        if (!e.name) continue;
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
    std::string wanted = BaseName(name, true);
    for (auto* m : Table().modules)
        if (m->refs > 0 && Upper(m->desc->name) == wanted) return m->Instance();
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
