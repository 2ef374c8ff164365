// Resources compiled into each module. A resource's bytes live in its
// module's writable data, so a change made through LoadResource stays for
// the module's life and every later load sees it: the title's colour save,
// LoadDIBRes and the palette-index conversions rely on that.
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "kernel/module_table.h"
#include "kernel/resource_data.h"
#include "plat/kernel.h"

namespace plat {

namespace {

// Every resource of every recorded module, by entry and by data address;
// rebuilt when a module comes or goes.
struct Index {
    uint64_t generation = ~uint64_t(0);
    std::unordered_map<const PLAT_RESOURCE*, Module*> entries;
    std::unordered_map<const void*, DWORD> blocks;
};

// The memory calls ask from any thread (sound buffers are global blocks).
std::mutex& IndexLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Called with IndexLock held.
Index& CurrentIndex()
{
    static Index* index = new Index;  // in use until the last detach
    if (index->generation != ModulesGeneration()) {
        index->entries.clear();
        index->blocks.clear();
        for (Module* m : AllModules()) {
            const PLAT_MODULE_DESC* d = m->desc;
            for (size_t i = 0; i < d->resourceCount; ++i) {
                const PLAT_RESOURCE* r = &d->resources[i];
                index->entries.emplace(r, m);
                index->blocks.emplace(r->data, r->size);
            }
        }
        index->generation = ModulesGeneration();
    }
    return *index;
}

// A requested type or name: an id (MAKEINTRESOURCE or "#123") or a string.
struct Key {
    bool isId = false;
    WORD id = 0;
    const char* name = nullptr;
};

bool ParseKey(LPCSTR s, Key* k)
{
    if (IS_INTRESOURCE(s)) {
        k->isId = true;
        k->id = LOWORD(reinterpret_cast<ULONG_PTR>(s));
        return true;
    }
    if (s[0] != '#') {
        k->name = s;
        return true;
    }
    unsigned long v = 0;
    const char* p = s + 1;
    if (!*p) return false;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + unsigned(*p - '0');
        if (v > 0xFFFF) return false;
    }
    k->isId = true;
    k->id = WORD(v);
    return true;
}

bool SameText(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
        if (!x) return true;
    }
}

bool Matches(const Key& k, const char* entryName, WORD entryId)
{
    if (k.isId) return !entryName && entryId == k.id;
    return entryName && SameText(entryName, k.name);
}

Module* ModuleOrProgram(HMODULE module)
{
    return module ? FindModule(module) : ProgramModule();
}

const PLAT_RESOURCE* Lookup(Module* m, const Key& name, const Key& type, DWORD* error)
{
    const PLAT_MODULE_DESC* d = m->desc;
    bool typeSeen = false;
    for (size_t i = 0; i < d->resourceCount; ++i) {
        const PLAT_RESOURCE& r = d->resources[i];
        if (!Matches(type, r.typeName, r.typeId)) continue;
        typeSeen = true;
        if (Matches(name, r.name, r.id)) return &r;
    }
    *error = typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
    return nullptr;
}

const PLAT_RESOURCE* Entry(HRSRC res)
{
    if (!res) return nullptr;
    auto* r = reinterpret_cast<const PLAT_RESOURCE*>(res);
    std::lock_guard guard(IndexLock());
    const Index& index = CurrentIndex();
    return index.entries.count(r) ? r : nullptr;
}

}  // namespace

bool ResourceBlockSize(const void* p, DWORD* size)
{
    if (!p) return false;
    std::lock_guard guard(IndexLock());
    const Index& index = CurrentIndex();
    auto it = index.blocks.find(p);
    if (it == index.blocks.end()) return false;
    if (size) *size = it->second;
    return true;
}

}  // namespace plat

using namespace plat;

extern "C" {

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type)
{
    Module* m = ModuleOrProgram(module);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Key n, t;
    if (!ParseKey(name, &n) || !ParseKey(type, &t)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    DWORD error = 0;
    const PLAT_RESOURCE* r = Lookup(m, n, t, &error);
    if (!r) {
        SetLastError(error);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<PLAT_RESOURCE*>(r));
}

HGLOBAL LoadResource(HMODULE module, HRSRC res)
{
    const PLAT_RESOURCE* r = Entry(res);
    if (!r) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return r->data;
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

DWORD SizeofResource(HMODULE module, HRSRC res)
{
    const PLAT_RESOURCE* r = Entry(res);
    if (!r) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return r->size;
}

BOOL FreeResource(HGLOBAL data)
{
    // Resources stay for the module's life; a shared bitmap freed by one
    // user is still there for the next.
    return FALSE;
}

int LoadString(HINSTANCE inst, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    Module* m = ModuleOrProgram(inst);
    if (!m || id > 0xFFFF) return 0;
    Key name, type;
    name.isId = true;
    name.id = WORD(id);
    type.isId = true;
    type.id = LOWORD(reinterpret_cast<ULONG_PTR>(RT_STRING));
    DWORD error = 0;
    const PLAT_RESOURCE* r = Lookup(m, name, type, &error);
    if (!r) {
        SetLastError(error);
        return 0;
    }
    DWORD n = r->size < DWORD(size - 1) ? r->size : DWORD(size - 1);
    std::memcpy(buffer, r->data, n);
    buffer[n] = '\0';
    return int(n);
}

BOOL VirtualProtect(LPVOID address, DWORD_PTR size, DWORD protect, LPDWORD oldProtect)
{
    // Resource images are always writable; callers unprotect before editing
    // a bitmap in place and find nothing to do.
    if (oldProtect) *oldProtect = PAGE_READWRITE;
    return TRUE;
}

}  // extern "C"
