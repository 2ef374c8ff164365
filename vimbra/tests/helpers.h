// Small pictures and checks shared by the library's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "vimbra/vimbra32.h"

namespace vimbra_test {

// A picture whose pixel (x, y), y from the top, is f(x, y).
inline PDIB MakeDib(int w, int h, const std::function<BYTE(int, int)>& f)
{
    PDIB dib = CreateDIB(w, h);
    if (!dib) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *GetDIBPixelAddress(dib, x, y) = f(x, y);
    return dib;
}

inline BYTE Pixel(PDIB dib, int x, int y)
{
    return *GetDIBPixelAddress(dib, x, y);
}

// A fresh file name in the system's temporary folder.
inline std::string TempPath(const std::string& name)
{
    return (std::filesystem::path(Headless::ScratchFolder("vimbra_tests")) / name).string();
}

inline bool WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    HFILE f = _lcreat(path.c_str(), 0);
    if (f == HFILE_ERROR) return false;
    const bool ok = _lwrite(f, reinterpret_cast<LPCSTR>(bytes.data()), UINT(bytes.size())) == bytes.size();
    _lclose(f);
    return ok;
}

inline std::vector<BYTE> ReadBytes(const std::string& path)
{
    std::vector<BYTE> bytes;
    HFILE f = _lopen(path.c_str(), OF_READ);
    if (f == HFILE_ERROR) return bytes;
    BYTE chunk[4096];
    for (UINT n; (n = _lread(f, chunk, sizeof chunk)) > 0 && n != UINT(HFILE_ERROR);)
        bytes.insert(bytes.end(), chunk, chunk + n);
    _lclose(f);
    return bytes;
}

// A search without a marker sets the process-wide same-edges mode and nothing else.
inline void SetSameEdges(bool on)
{
    PDIB dib = CreateDIB(1, 1);
    RECT r;
    int n = 1;
    DIBFindNewRects(dib, &r, &n, 0, FALSE, on, 2);
    DeleteDIB(dib);
}

inline void ResetJoinSettings()
{
    SetJoinRectOverhead(3000);
    SetSameEdges(false);
}

// Fails a test that leaves global blocks behind (or frees one it does not own).
class NoLeaks : public ::testing::Test {
   protected:
    void SetUp() override { blocksBefore_ = Headless::LiveBlocks().size(); }
    void TearDown() override
    {
        EXPECT_EQ(Headless::LiveBlocks().size(), blocksBefore_) << "global blocks leaked";
    }

   private:
    size_t blocksBefore_ = 0;
};

inline bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace vimbra_test
