// yantic32 holds exactly its listed bitmaps, all 8-bit pictures over the
// master palette that leave the uniform entries alone. Run in a process
// that never loads the defaults, so every colour table is as stored.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>

#include "palette.h"
#include "plat/windows.h"
#include "yantic32.h"

namespace {

// Width and height in pixels that a listed bitmap must have, compared with biWidth and biHeight.
struct Size {
    int w, h;
};

// Builds the id-to-size table that the whole library must match exactly; a later assignment to an
// id overwrites an earlier one.
std::map<int, Size> ExpectedBitmaps()
{
    std::map<int, Size> m;
    auto range = [&](int first, int last, Size s) {
        for (int id = first; id <= last; ++id) m[id] = s;
    };
    range(30000, 30002, {26, 22});
    range(30003, 30008, {14, 14});
    for (int id : {30009, 30010, 30012, 30013, 30015, 30016, 30018, 30019, 30021, 30022}) m[id] = {15, 15};
    for (int id : {30024, 30025, 30027, 30028}) m[id] = {11, 11};
    for (int id : {30030, 31030, 32030}) m[id] = {15, 18};
    for (int id : {30031, 31031}) m[id] = {15, 29};
    m[29000] = {316, 31};
    const struct {
        int first, last, w, h;
        bool disabled;
    } faces[] = {
        {2, 2, 72, 24, false},         {1047, 1047, 72, 24, false},   {1105, 1110, 160, 32, false},
        {1116, 1120, 72, 24, false},   {1187, 1187, 72, 24, false},   {1191, 1192, 72, 24, false},
        {1200, 1201, 64, 64, false},   {1202, 1203, 96, 32, false},   {1204, 1207, 64, 24, false},
        {1302, 1302, 72, 24, false},   {1308, 1308, 88, 24, false},   {1312, 1314, 88, 24, true},
        {1315, 1315, 72, 24, false},   {1408, 1408, 80, 24, false},   {1409, 1409, 72, 24, false},
        {1413, 1413, 88, 24, false},   {1414, 1414, 72, 24, false},   {1416, 1417, 72, 24, false},
        {3006, 3008, 82, 28, false},   {3010, 3010, 82, 28, false},   {10000, 10008, 32, 24, true},
        {10010, 10018, 30, 20, false}, {10020, 10025, 30, 20, false}, {10050, 10056, 22, 20, true},
        {10060, 10060, 10, 40, false}, {10061, 10061, 40, 10, false}, {10062, 10062, 10, 40, false},
        {10063, 10063, 40, 10, false}, {10067, 10067, 20, 32, false}, {10100, 10100, 72, 24, false},
        {10103, 10104, 72, 24, false}, {10105, 10105, 80, 24, false}, {10108, 10110, 72, 24, false},
        {10112, 10118, 72, 24, false}, {20000, 20002, 72, 24, false}, {20004, 20004, 72, 24, false},
    };
    // Each listed face c comes with a second bitmap at c + 1000 of the same size. A face flagged
    // disabled also has a third at c + 2000. For example, {1312, 1314, 88, 24, true} yields nine
    // 88 by 24 entries: 1312 to 1314, 2312 to 2314 and 3312 to 3314.
    for (const auto& f : faces)
        for (int c = f.first; c <= f.last; ++c) {
            m[c] = m[c + 1000] = {f.w, f.h};
            if (f.disabled) m[c + 2000] = {f.w, f.h};
        }
    return m;
}

// Returns the locked BITMAPINFOHEADER of a bitmap resource, or null when the module has none by
// that name or id. When size is given, it also reports the resource's byte count.
const BITMAPINFOHEADER* Bitmap(HMODULE module, LPCSTR name, DWORD* size = nullptr)
{
    HRSRC res = FindResource(module, name, RT_BITMAP);
    if (!res) return nullptr;
    if (size) *size = SizeofResource(module, res);
    return static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, res)));
}

class YanticBitmaps : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // The library is loaded for each test and freed in TearDown, so every test reads its
        // resources afresh.
        module_ = LoadLibrary("YANTIC32.DLL");
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }
    HMODULE module_ = nullptr;
};

TEST_F(YanticBitmaps, ExactlyTheListedIdsWithTheirSizes)
{
    const auto expected = ExpectedBitmaps();
    // Every 16-bit id is probed, so an extra bitmap fails the test as surely as a missing one.
    for (int id = 1; id <= 0xFFFF; ++id) {
        const BITMAPINFOHEADER* h = Bitmap(module_, MAKEINTRESOURCE(id));
        auto it = expected.find(id);
        if (it == expected.end()) {
            EXPECT_EQ(h, nullptr) << "unlisted bitmap " << id;
            continue;
        }
        ASSERT_NE(h, nullptr) << "missing bitmap " << id;
        EXPECT_EQ(h->biWidth, it->second.w) << id;
        EXPECT_EQ(h->biHeight, it->second.h) << id;
    }
    for (const char* name : {"COMBOBOXBTN_D", "COMBOBOXBTN_U", "COMBOBOXBTN_S"}) {
        // Index 12 is the character after "COMBOBOXBTN_", so the suffixes D, U and S pick 30030,
        // 31030 and 32030.
        int id = name[12] == 'D' ? 30030 : name[12] == 'U' ? 31030 : 32030;
        DWORD a = 0, b = 0;
        const auto* byName = Bitmap(module_, name, &a);
        const auto* byId = Bitmap(module_, MAKEINTRESOURCE(id), &b);
        ASSERT_NE(byName, nullptr) << name;
        ASSERT_EQ(a, b) << name;
        // A named bitmap must be byte for byte the same as its numbered twin; the memcmp length is
        // the common size checked just above.
        EXPECT_EQ(std::memcmp(byName, byId, a), 0) << name;
    }
    auto load = reinterpret_cast<decltype(&LoadButtonRes)>(
        reinterpret_cast<void*>(GetProcAddress(module_, "LoadButtonRes")));
    ASSERT_NE(load, nullptr);
    LPBYTE f[5];
    // Filling the outputs with 0xFF first proves that LoadButtonRes writes each null below rather
    // than leaving a slot untouched.
    std::memset(f, 0xFF, sizeof f);
    // 1105 is not flagged disabled, so only its normal face and its c + 1000 face come back. The
    // disabled, focus and mask slots must be null.
    ASSERT_TRUE(load(1105, &f[0], &f[1], &f[2], &f[3], &f[4]));
    EXPECT_EQ(f[0], reinterpret_cast<LPBYTE>(
                        const_cast<BITMAPINFOHEADER*>(Bitmap(module_, MAKEINTRESOURCE(1105)))));
    EXPECT_EQ(f[1], reinterpret_cast<LPBYTE>(
                        const_cast<BITMAPINFOHEADER*>(Bitmap(module_, MAKEINTRESOURCE(2105)))));
    EXPECT_EQ(f[2], nullptr);
    EXPECT_EQ(f[3], nullptr);
    EXPECT_EQ(f[4], nullptr);
}

TEST_F(YanticBitmaps, EightBitOverTheMasterPaletteWithoutUniformColours)
{
    const genlib::Palette& master = genlib::MasterPalette();
    for (const auto& [id, size] : ExpectedBitmaps()) {
        DWORD bytes = 0;
        const BITMAPINFOHEADER* h = Bitmap(module_, MAKEINTRESOURCE(id), &bytes);
        ASSERT_NE(h, nullptr) << id;
        ASSERT_EQ(h->biBitCount, 8) << id;
        ASSERT_EQ(h->biSize, 40u) << id;
        // The colour table starts right after the 40-byte header, whose size is asserted just
        // above.
        const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(h) + 40);
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(table[i].rgbRed, master[i].r) << id << " entry " << i;
            ASSERT_EQ(table[i].rgbGreen, master[i].g) << id << " entry " << i;
            ASSERT_EQ(table[i].rgbBlue, master[i].b) << id << " entry " << i;
        }
        // Pixels start after the header and 256 four-byte colour entries: 40 + 1024 = 1064.
        const BYTE* pixels = reinterpret_cast<const BYTE*>(h) + 1064;
        // Each 8-bit row is padded to a multiple of four bytes; a width of 15 gives a stride of
        // 16.
        int row = (h->biWidth + 3) & ~3;
        // The resource must hold every row before any pixel is read from it.
        ASSERT_GE(bytes, 1064u + DWORD(row * h->biHeight)) << id;
        for (int y = 0; y < h->biHeight; ++y)
            for (int x = 0; x < h->biWidth; ++x) {
                BYTE p = pixels[y * row + x];
                bool uniform = (p >= 64 && p <= 95) || (p >= 192 && p <= 223) || p == 244 || p == 245;
                ASSERT_FALSE(uniform) << id << " pixel " << x << "," << y << " = " << int(p);
            }
    }
}

}  // namespace
