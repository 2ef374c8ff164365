// Global and local memory. Moveable handles are tagged table indexes, never
// the data pointer, so a pointer passed where a handle belongs (or a stale
// handle) is caught here instead of corrupting the heap. Blocks keep their
// exact requested size and only move in GlobalReAlloc, where they always
// move when the size changes so that stale pointers show under the
// sanitizers; a fixed or locked block without GMEM_MOVEABLE only shrinks in
// place.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/backend.h"
#include "kernel/resource_data.h"
#include "plat/headless.h"
#include "plat/kernel.h"

namespace {

// Largest block handed out; a negative size cast to unsigned is refused
// instead of reaching the allocator.
constexpr size_t kMaxBlock = 0x7FFFFFFF;

// A test's stand-in for a full heap: new blocks larger than this are refused
// (0: none is).
size_t refuseAbove = 0;
// The comma expression registers the reset hook during static initialisation, so whatever runs
// plat's reset hooks also clears any refusal limit a test set; the bool only gives the call a
// place to run.
const bool memoryRegistered = (plat::RegisterResetHook([] { refuseAbove = 0; }), true);

// Top byte outside any canonical user address; generation in bits 32-47 so
// a handle freed and its slot reused is still recognised as stale.
constexpr uintptr_t kTag = uintptr_t(0x4B) << 56;
// A handle packs the tag into bits 56-63, the generation into bits 32-47 and the slot index into
// bits 0-31: slot 5 at generation 2 becomes 0x4B00000200000005. IsTagged compares only the top
// byte.
constexpr uintptr_t kTagMask = uintptr_t(0xFF) << 56;

// One slot of the table. A fixed block (no GMEM_MOVEABLE) is named by its data pointer and a
// moveable one by a tagged handle. A freed slot has live false and keeps only its raised
// generation. site is the return address of the allocating call.
struct Block {
    void* data = nullptr;
    size_t size = 0;
    UINT locks = 0;
    uint16_t generation = 0;
    bool live = false;
    bool fixed = false;
    const void* site = nullptr;
};

// blocks is indexed by slot and freeSlots is reused last-in first-out. byData maps every live
// block's data pointer, fixed or moveable, to its slot. All three are read and changed only under
// lock.
struct Heap {
    std::mutex lock;
    std::vector<Block> blocks;
    std::vector<uint32_t> freeSlots;
    std::unordered_map<const void*, uint32_t> byData;
};

Heap& TheHeap()
{
    static Heap* heap = new Heap;  // outlives every static destructor that frees blocks
    return *heap;
}

HGLOBAL MakeHandle(uint32_t index, uint16_t generation)
{
    return reinterpret_cast<HGLOBAL>(kTag | (uintptr_t(generation) << 32) | uintptr_t(index));
}

bool IsTagged(HGLOBAL h)
{
    return (reinterpret_cast<uintptr_t>(h) & kTagMask) == kTag;
}

// Stale means a tagged handle whose index is in range but names a freed slot, an older generation
// or a fixed block. Invalid covers null, a tagged index past the table, and an unknown pointer
// that is not a resource.
enum class Kind { Block, Resource, Stale, Invalid };

struct Found {
    Kind kind = Kind::Invalid;
    Block* block = nullptr;
    uint32_t index = 0;
    DWORD resourceSize = 0;
};

// Resource lookups are made before the heap lock is taken, so the
// resource table never runs under it.
DWORD ResourceSizeOf(HGLOBAL h, bool& isResource)
{
    DWORD size = 0;
    // Only a non-null, untagged value can be a resource.
    isResource = h && !IsTagged(h) && plat::ResourceBlockSize(h, &size);
    return size;
}

// Caller holds the heap lock.
Found Find(Heap& heap, HGLOBAL h, bool isResource = false, DWORD resourceSize = 0)
{
    Found f;
    if (!h) return f;
    if (IsTagged(h)) {
        auto v = reinterpret_cast<uintptr_t>(h);
        uint32_t index = uint32_t(v & 0xFFFFFFFF);
        auto generation = uint16_t((v >> 32) & 0xFFFF);
        // A tagged index past the end of the table reports as invalid, not stale.
        if (index < heap.blocks.size()) {
            Block& b = heap.blocks[index];
            // A tagged handle naming a fixed block is refused, because fixed blocks are reached
            // only by their data pointer.
            if (b.generation == generation && b.live && !b.fixed) {
                f.kind = Kind::Block;
                f.block = &b;
                f.index = index;
                return f;
            }
            f.kind = Kind::Stale;
        }
        return f;
    }
    auto it = heap.byData.find(h);
    // An untagged value matches only a fixed block. The data pointer of a moveable block falls
    // through here, so passing the pointer from GlobalLock where its handle belongs is reported
    // rather than accepted.
    if (it != heap.byData.end() && heap.blocks[it->second].fixed) {
        f.kind = Kind::Block;
        f.block = &heap.blocks[it->second];
        f.index = it->second;
        return f;
    }
    // The heap is checked first, so a pointer known to both the heap and the resource table is
    // treated as a heap block.
    if (isResource) {
        f.kind = Kind::Resource;
        f.resourceSize = resourceSize;
    }
    return f;
}

HGLOBAL HandleOf(const Block& b, uint32_t index)
{
    return b.fixed ? static_cast<HGLOBAL>(b.data) : MakeHandle(index, b.generation);
}

void Report(const char* call, HGLOBAL h, Kind kind)
{
    char line[128];
    std::snprintf(line, sizeof line, "%s: %s handle %p\r\n", call,
                  kind == Kind::Stale ? "already freed" : "invalid", h);
    OutputDebugString(line);
    SetLastError(ERROR_INVALID_HANDLE);
}

HGLOBAL Alloc(UINT flags, DWORD_PTR bytes, const void* site)
{
    // A size of 0 fails with ERROR_INVALID_PARAMETER. A size over 0x7FFFFFFF, or over a nonzero
    // refuseAbove (4097 bytes when the limit is 4096), fails with ERROR_NOT_ENOUGH_MEMORY.
    if (bytes == 0 || bytes > kMaxBlock || (refuseAbove && bytes > refuseAbove)) {
        SetLastError(bytes == 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Every block starts zeroed, GMEM_ZEROINIT or not, so that a reader of
    // bytes nobody wrote behaves the same in every run.
    void* data = std::calloc(1, bytes);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    uint32_t index;
    // A reused slot keeps the generation that Free raised, so handles given out for its earlier
    // block stay stale.
    if (!heap.freeSlots.empty()) {
        index = heap.freeSlots.back();
        heap.freeSlots.pop_back();
    } else {
        index = uint32_t(heap.blocks.size());
        heap.blocks.emplace_back();
    }
    Block& b = heap.blocks[index];
    b.data = data;
    b.size = bytes;
    b.locks = 0;
    b.live = true;
    b.fixed = (flags & GMEM_MOVEABLE) == 0;
    b.site = site;
    // Moveable blocks are mapped as well, so that GlobalHandle and LocalHandle can turn their
    // locked pointer back into a handle.
    heap.byData[data] = index;
    return HandleOf(b, index);
}

HGLOBAL Free(HGLOBAL h, const char* call)
{
    // Freeing null succeeds quietly, with no report.
    if (!h) return nullptr;
    Heap& heap = TheHeap();
    void* data = nullptr;
    Kind bad = Kind::Invalid;
    bool isResource;
    DWORD resourceSize = ResourceSizeOf(h, isResource);
    {
        std::lock_guard guard(heap.lock);
        Found f = Find(heap, h, isResource, resourceSize);
        if (f.kind == Kind::Resource) return nullptr;  // resources live with their module
        if (f.kind == Kind::Block) {
            Block& b = *f.block;
            data = b.data;
            heap.byData.erase(data);
            // Raising the generation is what makes every earlier handle to this slot read as stale
            // in Find.
            b = Block{nullptr, 0, 0, uint16_t(b.generation + 1), false, false, nullptr};
            heap.freeSlots.push_back(f.index);
        } else {
            bad = f.kind;
        }
    }
    // Failure returns the handle itself, as the Windows free calls do. The memory is released only
    // after the lock is dropped.
    if (!data) {
        Report(call, h, bad);
        return h;
    }
    std::free(data);
    return nullptr;
}

HGLOBAL ReAlloc(HGLOBAL h, DWORD_PTR bytes, UINT flags, const char* call)
{
    Heap& heap = TheHeap();
    // GMEM_MODIFY changes nothing here. It returns h for a live block and nullptr otherwise,
    // without a report.
    if (flags & GMEM_MODIFY) {
        std::lock_guard guard(heap.lock);
        Found f = Find(heap, h);
        return f.kind == Kind::Block ? h : nullptr;
    }
    if (bytes == 0 || bytes > kMaxBlock || (refuseAbove && bytes > refuseAbove)) {
        SetLastError(bytes == 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Kind bad = Kind::Invalid;
    void* old = nullptr;
    HGLOBAL result = nullptr;
    {
        std::lock_guard guard(heap.lock);
        Found f = Find(heap, h);
        if (f.kind == Kind::Block) {
            Block& b = *f.block;
            // Asking for the current size returns the same handle with no copy.
            if (bytes == b.size) return HandleOf(b, f.index);
            // For example, a locked moveable block of 100 bytes resized to 50 without
            // GMEM_MOVEABLE keeps its address and reports 50. Resized to 200, the call fails with
            // ERROR_NOT_ENOUGH_MEMORY.
            if (!(flags & GMEM_MOVEABLE) && (b.fixed || b.locks > 0)) {
                // The caller holds a pointer into the block: it may shrink
                // where it is, but cannot move to grow.
                if (bytes > b.size) {
                    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                    return nullptr;
                }
                b.size = bytes;
                return HandleOf(b, f.index);
            }
            // Any other size change moves the block, shrinking included. Growing from 100 to 150
            // copies 100 bytes and zeroes the last 50, matching the zeroed start Alloc gives.
            void* data = std::malloc(bytes);
            if (!data) {
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return nullptr;
            }
            size_t keep = bytes < b.size ? bytes : b.size;
            std::memcpy(data, b.data, keep);
            std::memset(static_cast<char*>(data) + keep, 0, bytes - keep);
            old = b.data;
            heap.byData.erase(old);
            // The moveable handle stays the same. A fixed block's handle is its new data pointer,
            // so the caller must use the value returned.
            heap.byData[data] = f.index;
            b.data = data;
            b.size = bytes;
            result = HandleOf(b, f.index);
        } else {
            bad = f.kind;
        }
    }
    if (!old) {
        // A resource cannot grow: it is a part of its module's image.
        Report(call, h, bad);
        return nullptr;
    }
    std::free(old);
    return result;
}

LPVOID Lock(HGLOBAL h, const char* call)
{
    if (!h) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Heap& heap = TheHeap();
    Kind bad;
    bool isResource;
    DWORD resourceSize = ResourceSizeOf(h, isResource);
    {
        std::lock_guard guard(heap.lock);
        Found f = Find(heap, h, isResource, resourceSize);
        if (f.kind == Kind::Resource) return h;
        if (f.kind == Kind::Block) {
            // The count stops at GMEM_LOCKCOUNT, and further locks leave it unchanged. Fixed
            // blocks count locks too, which is what keeps them from growing in ReAlloc.
            if (f.block->locks < GMEM_LOCKCOUNT) ++f.block->locks;
            return f.block->data;
        }
        bad = f.kind;
    }
    Report(call, h, bad);
    return nullptr;
}

BOOL Unlock(HGLOBAL h, const char* call)
{
    Heap& heap = TheHeap();
    Kind bad;
    bool isResource;
    DWORD resourceSize = ResourceSizeOf(h, isResource);
    {
        std::lock_guard guard(heap.lock);
        Found f = Find(heap, h, isResource, resourceSize);
        if (f.kind == Kind::Resource) return FALSE;
        if (f.kind == Kind::Block) {
            Block& b = *f.block;
            if (b.locks == 0) {
                SetLastError(ERROR_NOT_LOCKED);
                return FALSE;
            }
            --b.locks;
            // While the block stays locked the result is TRUE. At zero the result is FALSE with
            // NO_ERROR, so a caller can tell the last unlock apart from a failure by GetLastError.
            if (b.locks == 0) SetLastError(NO_ERROR);
            return b.locks != 0;
        }
        bad = f.kind;
    }
    // Null gives FALSE without a report, unlike a bad non-null handle.
    if (h) Report(call, h, bad);
    return FALSE;
}

DWORD_PTR Size(HGLOBAL h, const char* call)
{
    Heap& heap = TheHeap();
    Kind bad;
    bool isResource;
    DWORD resourceSize = ResourceSizeOf(h, isResource);
    {
        std::lock_guard guard(heap.lock);
        Found f = Find(heap, h, isResource, resourceSize);
        if (f.kind == Kind::Resource) return f.resourceSize;
        if (f.kind == Kind::Block) return f.block->size;
        bad = f.kind;
    }
    if (h) Report(call, h, bad);
    return 0;
}

// Only the exact start of a block is found, because byData is keyed by data pointers. A resource
// pointer is its own handle.
HGLOBAL HandleFromPointer(LPCVOID p)
{
    if (!p) return nullptr;
    Heap& heap = TheHeap();
    {
        std::lock_guard guard(heap.lock);
        auto it = heap.byData.find(p);
        if (it != heap.byData.end()) return HandleOf(heap.blocks[it->second], it->second);
    }
    DWORD size = 0;
    if (plat::ResourceBlockSize(p, &size)) return const_cast<LPVOID>(p);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// Produces "file!symbol+0xoffset" when dladdr names a symbol, "file+0xoffset" from the object's
// base otherwise, and the bare address when dladdr finds no object.
std::string DescribeSite(const void* site)
{
    if (!site) return {};
    Dl_info info{};
    char text[512];
    if (!dladdr(site, &info) || !info.dli_fname) {
        std::snprintf(text, sizeof text, "%p", site);
        return text;
    }
    const char* file = std::strrchr(info.dli_fname, '/');
    file = file ? file + 1 : info.dli_fname;
    if (info.dli_sname)
        std::snprintf(text, sizeof text, "%s!%s+0x%zx", file, info.dli_sname,
                      size_t(static_cast<const char*>(site) - static_cast<const char*>(info.dli_saddr)));
    else
        std::snprintf(text, sizeof text, "%s+0x%zx", file,
                      size_t(static_cast<const char*>(site) - static_cast<const char*>(info.dli_fbase)));
    return text;
}

}  // namespace

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, DWORD_PTR bytes)
{
    // The caller of GlobalAlloc is recorded as the block's site for LiveBlocks.
    return Alloc(flags, bytes, __builtin_return_address(0));
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD_PTR bytes, UINT flags)
{
    return ReAlloc(mem, bytes, flags, "GlobalReAlloc");
}

HGLOBAL GlobalFree(HGLOBAL mem)
{
    return Free(mem, "GlobalFree");
}

LPVOID GlobalLock(HGLOBAL mem)
{
    return Lock(mem, "GlobalLock");
}

BOOL GlobalUnlock(HGLOBAL mem)
{
    return Unlock(mem, "GlobalUnlock");
}

DWORD_PTR GlobalSize(HGLOBAL mem)
{
    return Size(mem, "GlobalSize");
}

HGLOBAL GlobalHandle(LPCVOID p)
{
    return HandleFromPointer(p);
}

// Returns the lock count for a block, 0 for a resource and GMEM_INVALID_HANDLE for anything else,
// without calling Report.
UINT GlobalFlags(HGLOBAL mem)
{
    bool isResource;
    DWORD resourceSize = ResourceSizeOf(mem, isResource);
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    Found f = Find(heap, mem, isResource, resourceSize);
    if (f.kind == Kind::Resource) return 0;
    if (f.kind != Kind::Block) return GMEM_INVALID_HANDLE;
    return f.block->locks & GMEM_LOCKCOUNT;
}

DWORD_PTR GlobalCompact(DWORD minFree)
{
    return 0x04000000;  // memory is never the limit here
}

HLOCAL LocalAlloc(UINT flags, DWORD_PTR bytes)
{
    return Alloc(flags, bytes, __builtin_return_address(0));
}

HLOCAL LocalReAlloc(HLOCAL mem, DWORD_PTR bytes, UINT flags)
{
    return ReAlloc(mem, bytes, flags, "LocalReAlloc");
}

HLOCAL LocalFree(HLOCAL mem)
{
    return Free(mem, "LocalFree");
}

LPVOID LocalLock(HLOCAL mem)
{
    return Lock(mem, "LocalLock");
}

BOOL LocalUnlock(HLOCAL mem)
{
    return Unlock(mem, "LocalUnlock");
}

DWORD_PTR LocalSize(HLOCAL mem)
{
    return Size(mem, "LocalSize");
}

HLOCAL LocalHandle(LPCVOID p)
{
    return HandleFromPointer(p);
}

}  // extern "C"

namespace Headless {

// A value of 0 removes the limit. Blocks already given out are not affected.
void RefuseAllocationsAbove(size_t bytes)
{
    refuseAbove = bytes;
}

// Slots are copied under the heap lock, and DescribeSite's dladdr calls run only after the lock is
// released. Each entry holds the handle callers use, the block's exact size and its described
// site.
std::vector<Block> LiveBlocks()
{
    std::vector<std::pair<HGLOBAL, std::pair<size_t, const void*>>> raw;
    {
        Heap& heap = TheHeap();
        std::lock_guard guard(heap.lock);
        for (uint32_t i = 0; i < heap.blocks.size(); ++i) {
            const auto& b = heap.blocks[i];
            if (b.live) raw.push_back({HandleOf(b, i), {b.size, b.site}});
        }
    }
    std::vector<Block> out;
    out.reserve(raw.size());
    for (auto& [h, rest] : raw) out.push_back(Block{h, rest.first, DescribeSite(rest.second)});
    return out;
}

}  // namespace Headless
