/*
 * Tests the Global and Local memory functions: sizes, zero fill, moveable handles against fixed
 * pointers, lock counts, reallocation, bad sizes, double frees, stale handles, the live-block list
 * and resource handles. Headless hooks let a test read the debug text, make large allocations fail
 * and list the live blocks. GetLastError and the debug text are shared by every call, so a test
 * that checks the debug text clears it first. A limit set by RefuseAllocationsAbove stays in
 * effect until Headless::Reset.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plat/headless.h"
#include "plat/kernel.h"

namespace {

// Checks each byte in turn; it returns true when n is 0.
bool AllZero(const void* p, size_t n)
{
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

// The parameter is the requested size in bytes, and each size is tried as a moveable block (GHND)
// and as a fixed block (GPTR).
class GlobalSizeIsExact : public ::testing::TestWithParam<DWORD_PTR> {};

TEST_P(GlobalSizeIsExact, ForMoveableAndFixedBlocks)
{
    for (UINT flags : {UINT(GHND), UINT(GPTR)}) {
        HGLOBAL h = GlobalAlloc(flags, GetParam());
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GlobalSize(h), GetParam());
        auto* p = static_cast<unsigned char*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllZero(p, GetParam()));
        p[GetParam() - 1] = 0xAB;  // the last byte is ours (the sanitizers check)
        GlobalUnlock(h);
        EXPECT_EQ(GlobalFree(h), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlobalSizeIsExact, ::testing::Values(1, 1063, 1102, 70000));

TEST(GlobalMemory, MoveableHandleIsNotThePointerAndMapsBack)
{
    HGLOBAL h = GlobalAlloc(GHND, 64);
    void* p = GlobalLock(h);
    // A moveable block's handle differs from its locked pointer, and GlobalHandle maps the pointer
    // back to the handle.
    EXPECT_NE(static_cast<void*>(h), p);
    EXPECT_EQ(GlobalHandle(p), h);
    // The pointer used as a handle is refused, loudly.
    Headless::ClearDebugText();
    // The pointer given in place of the handle gives size 0, sets ERROR_INVALID_HANDLE and writes
    // a debug message that names GlobalSize.
    EXPECT_EQ(GlobalSize(static_cast<HGLOBAL>(p)), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_NE(Headless::DebugText().find("GlobalSize"), std::string::npos);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(GlobalMemory, FixedBlockPointerIsTheHandle)
{
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 16);
    // For a fixed block, locking returns the handle's own value.
    EXPECT_EQ(GlobalLock(h), static_cast<void*>(h));
    EXPECT_EQ(GlobalHandle(h), h);
    GlobalFree(h);
}

TEST(GlobalMemory, ForeignOrInteriorPointerHasNoHandle)
{
    int local = 0;
    HGLOBAL h = GlobalAlloc(GHND, 32);
    auto* p = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(GlobalHandle(&local), nullptr);
    // Only the start of a block maps to a handle: one byte in gives null.
    EXPECT_EQ(GlobalHandle(p + 1), nullptr);
    EXPECT_EQ(GlobalHandle(nullptr), nullptr);
    GlobalFree(h);
}

TEST(GlobalMemory, LockCountsAndNeverGoesBelowZero)
{
    HGLOBAL h = GlobalAlloc(GHND, 8);
    void* first = GlobalLock(h);
    EXPECT_EQ(GlobalLock(h), first);  // blocks do not move between locks
    // Two locks give a count of 2 in the GMEM_LOCKCOUNT bits.
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    // The count goes 2 to 1 (TRUE), then 1 to 0 (FALSE). Once the count is 0, a further unlock
    // also returns FALSE and sets ERROR_NOT_LOCKED.
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(h);
    // A freed handle reports GMEM_INVALID_HANDLE and no longer reports flags.
    EXPECT_EQ(GlobalFlags(h), UINT(GMEM_INVALID_HANDLE));
}

TEST(GlobalMemory, ReAllocKeepsHandleContentAndZeroFillsGrowth)
{
    HGLOBAL h = GlobalAlloc(GHND, 100);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    // Bytes 1 to 100 are all nonzero, so any zero after byte 100 must come from GMEM_ZEROINIT.
    for (int i = 0; i < 100; ++i) p[i] = static_cast<unsigned char>(i + 1);
    GlobalUnlock(h);

    EXPECT_EQ(GlobalReAlloc(h, 300, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 300u);
    auto* q = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_NE(q, p);  // the data moved, so a stale pointer shows
    for (int i = 0; i < 100; ++i) ASSERT_EQ(q[i], i + 1);
    EXPECT_TRUE(AllZero(q + 100, 200));
    EXPECT_EQ(GlobalHandle(q), h);
    // The pointer from before the move no longer maps to any handle.
    EXPECT_EQ(GlobalHandle(p), nullptr);
    GlobalUnlock(h);

    // Shrinking keeps the first 10 bytes: q[9] was written as 9 + 1 = 10.
    EXPECT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), 10u);
    q = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(q[9], 10);
    GlobalFree(h);
}

TEST(GlobalMemory, ReAllocWithoutMoveableNeverMovesAHeldBlock)
{
    HGLOBAL moveable = GlobalAlloc(GHND, 100);
    HGLOBAL fixed = GlobalAlloc(GPTR, 100);
    for (HGLOBAL h : {moveable, fixed}) {
        auto* p = static_cast<unsigned char*>(GlobalLock(h));
        p[0] = 42;
        // Without GMEM_MOVEABLE a locked block cannot move. Growing fails and leaves the size at
        // 100, while shrinking to 50 works in place.
        EXPECT_EQ(GlobalReAlloc(h, 200, 0), nullptr);  // growing would move it
        EXPECT_EQ(GlobalSize(h), 100u);
        EXPECT_EQ(GlobalReAlloc(h, 50, 0), h);
        EXPECT_EQ(GlobalSize(h), 50u);
        // This second lock returns the same pointer, which is why the loop unlocks twice.
        EXPECT_EQ(GlobalLock(h), p);
        EXPECT_EQ(p[0], 42);
        GlobalUnlock(h);
        GlobalUnlock(h);
    }
    // An unlocked moveable block may still move.
    EXPECT_EQ(GlobalReAlloc(moveable, 200, 0), moveable);
    EXPECT_EQ(GlobalSize(moveable), 200u);
    GlobalFree(moveable);
    GlobalFree(fixed);
}

TEST(GlobalMemory, ZeroAndAbsurdSizesAreRefused)
{
    // A size of 0 fails with ERROR_INVALID_PARAMETER, and the largest DWORD_PTR value fails as
    // well.
    EXPECT_EQ(GlobalAlloc(GHND, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GlobalAlloc(GHND, DWORD_PTR(-1)), nullptr);
    EXPECT_EQ(LocalAlloc(LPTR, 0), nullptr);
    HGLOBAL h = GlobalAlloc(GHND, 4);
    // A failed reallocation to size 0 leaves the block as it was.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(h), 4u);  // the block is untouched
    GlobalFree(h);
}

// A test can make the heap refuse large blocks, as a full one would.
TEST(GlobalMemory, RefusedSizesFailAsOnAFullHeapUntilLifted)
{
    // The limit is "above": 4096 bytes still succeed, 4097 fail with ERROR_NOT_ENOUGH_MEMORY, and
    // LocalAlloc is limited too.
    Headless::RefuseAllocationsAbove(4096);
    EXPECT_EQ(GlobalAlloc(GHND, 4097), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(LocalAlloc(LPTR, 70000), nullptr);
    HGLOBAL small = GlobalAlloc(GHND, 4096);
    EXPECT_NE(small, nullptr);
    GlobalFree(small);
    Headless::Reset();
    HGLOBAL large = GlobalAlloc(GHND, 70000);
    EXPECT_NE(large, nullptr);
    GlobalFree(large);
}

TEST(GlobalMemory, FreeWorksWhileLockedAndDoubleFreeIsReported)
{
    HGLOBAL h = GlobalAlloc(GHND, 24);
    GlobalLock(h);
    // Freeing a locked block succeeds and returns null. A second free returns the handle as its
    // failure value.
    EXPECT_EQ(GlobalFree(h), nullptr);
    Headless::ClearDebugText();
    // Clearing the error first means that ERROR_INVALID_HANDLE must come from the second free.
    SetLastError(0);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_NE(Headless::DebugText().find("GlobalFree: already freed"), std::string::npos);

    // Its slot reused by a new block: the old handle still does not reach it.
    HGLOBAL other = GlobalAlloc(GHND, 24);
    // Even if the new block reuses the old slot, the stale handle locks to null and reports size
    // 0.
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalSize(other), 24u);
    GlobalFree(other);

    HGLOBAL fixed = GlobalAlloc(GPTR, 8);
    EXPECT_EQ(GlobalFree(fixed), nullptr);
    // A fixed block freed twice also returns its handle, and freeing null returns null.
    EXPECT_EQ(GlobalFree(fixed), fixed);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(LocalMemory, SharesTheAllocator)
{
    HLOCAL h = LocalAlloc(LHND, 12);
    void* p = LocalLock(h);
    EXPECT_EQ(LocalHandle(p), h);
    // GlobalSize accepts a handle from LocalAlloc, since both use one allocator.
    EXPECT_EQ(GlobalSize(h), 12u);
    EXPECT_EQ(LocalReAlloc(h, 20, LMEM_MOVEABLE), h);
    EXPECT_EQ(LocalSize(h), 20u);
    EXPECT_EQ(LocalFree(h), nullptr);
}

TEST(LiveBlocks, ListsBlocksWithTheirSizeAndSite)
{
    // Comparing with the count from before makes the test ignore blocks that were already live.
    auto before = Headless::LiveBlocks().size();
    HGLOBAL h = GlobalAlloc(GHND, 1102);
    auto live = Headless::LiveBlocks();
    ASSERT_EQ(live.size(), before + 1);
    auto it = std::find_if(live.begin(), live.end(), [&](const Headless::Block& b) { return b.handle == h; });
    ASSERT_NE(it, live.end());
    EXPECT_EQ(it->size, 1102u);
    // The site string of a block names the module that allocated it, here the test binary.
    EXPECT_NE(it->site.find("platform_kernel_tests"), std::string::npos) << it->site;
    GlobalFree(h);
    EXPECT_EQ(Headless::LiveBlocks().size(), before);
}

}  // namespace

namespace {

TEST(GlobalMemory, ResourceHandlesAreLockedAndMeasuredButNeverFreed)
{
    // The test binary must hold RCDATA resource 101, whose data begins "0123456789".
    HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(101), RT_RCDATA);
    ASSERT_NE(res, nullptr);
    HGLOBAL h = LoadResource(nullptr, res);
    ASSERT_NE(h, nullptr);
    Headless::ClearDebugText();
    EXPECT_EQ(GlobalSize(h), SizeofResource(nullptr, res));
    auto* p = static_cast<const char*>(GlobalLock(h));
    EXPECT_EQ(p, LockResource(h));
    EXPECT_EQ(GlobalHandle(p), h);
    // Unlock returns FALSE and free returns null for a resource handle, yet the data stays, and
    // neither call writes any debug text.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(Headless::DebugText(), "");
    // Still there for the next load.
    EXPECT_EQ(LoadResource(nullptr, res), h);
    EXPECT_EQ(std::string(p, 10), "0123456789");
}

}  // namespace
