// The renderer's records and arrays live in locked global memory blocks.
#include "internal.h"

#include "plat/kernel.h"

void* AllocLocked(size_t bytes)
{
    HGLOBAL h = GlobalAlloc(GHND, bytes);
    if (!h) return nullptr;
    void* p = GlobalLock(h);
    if (!p) GlobalFree(h);
    return p;
}

void FreeLocked(void* p)
{
    if (!p) return;
    HGLOBAL h = GlobalHandle(p);
    if (!h) return;
    GlobalUnlock(h);
    GlobalFree(h);
}
