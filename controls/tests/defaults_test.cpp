// The defaults table, the resource library and the export tables.
#include <cstdio>
#include <cstring>

#include "host.h"
#include "yantic32.h"

namespace {

using ctltest::ControlsTest;

// Loads the module, then reads the definition file line by line. Each line that parses as a name
// followed by "@ordinal" must resolve by name to a non-null address, and by ordinal to that same
// address. The number of such lines must equal expected.
void CheckDefTable(const char* module, const char* defPath, int expected)
{
    HMODULE m = LoadLibrary(module);
    ASSERT_NE(m, nullptr) << module;
    FILE* def = plat_fopen(defPath, "r");
    ASSERT_NE(def, nullptr) << defPath;
    char line[256];
    int count = 0;
    while (std::fgets(line, sizeof line, def)) {
        char name[64];
        int ordinal;
        // The width limit of 63 keeps name inside its 64 bytes. A line such as "Foo @3" yields two
        // fields and is checked; a header like "EXPORTS" yields one and is skipped.
        if (std::sscanf(line, " %63[A-Za-z0-9_] @%d", name, &ordinal) != 2) continue;
        FARPROC byName = GetProcAddress(m, name);
        EXPECT_NE(byName, nullptr) << name;
        // MAKEINTRESOURCE turns the ordinal into the low-word pointer that GetProcAddress looks up
        // as an ordinal rather than as a name.
        EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(ordinal)), byName) << name;
        ++count;
    }
    std::fclose(def);
    EXPECT_EQ(count, expected) << module;
    FreeLibrary(m);
}

TEST(Exports, BothTablesResolveByNameAndOrdinal)
{
    // The two libraries must list exactly 12 and 9 numbered exports respectively.
    CheckDefTable("QUORVEX32.DLL", QUORVEX_DEF_PATH, 12);
    CheckDefTable("YANTIC32.DLL", YANTIC_DEF_PATH, 9);
    // The static painter reaches the table only through its slot.
    HMODULE y = LoadLibrary("YANTIC32.DLL");
    EXPECT_EQ(GetProcAddress(y, "PaintStatic"), nullptr);
    FreeLibrary(y);
}

// Each class must be registered. A superclass must carry more extra window bytes than its base,
// and its style must be exactly the base's style plus the listed bits. A class with no base must
// have exactly the listed bits as its style.
TEST(Classes, EightRegisteredWithTheirBasesAndStyles)
{
    struct {
        const char* name;
        UINT styleBits;
        const char* base;  // superclass base, or null for an own class
    } const cases[] = {
        {"CC20Button", 0x400B, "Button"},     {"CC20Static", 0x4000, "STATIC"},
        {"CC20Scroll", 0x4083, nullptr},      {"CC20SpinEdit", 0x408B, nullptr},
        {"CC20ListBox", 0x4000, "LISTBOX"},   {"CC20ComboBox", 0x4088, nullptr},
        {"CC20ComboList", 0x4800, "LISTBOX"}, {"CC20Edit", 0x4000, "edit"},
    };
    for (const auto& c : cases) {
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(nullptr, c.name, &wc)) << c.name;
        EXPECT_EQ(wc.style & c.styleBits, c.styleBits) << c.name;
        if (c.base) {
            WNDCLASS base{};
            ASSERT_TRUE(GetClassInfo(nullptr, c.base, &base));
            // The superclass keeps its own per-window data beyond what its base needs, so its
            // count must be strictly larger, not merely equal.
            EXPECT_GT(wc.cbWndExtra, base.cbWndExtra) << c.name;
            EXPECT_EQ(wc.style, base.style | c.styleBits) << c.name;
        } else {
            EXPECT_EQ(wc.style, c.styleBits) << c.name;
        }
    }
}

TEST_F(ControlsTest, StartUpLeavesTheSizesAndTimingsOfThePictures)
{
    LPCCDEFAULTDATA d = nullptr;
    ASSERT_EQ(CCGetDefault(&d), 1);
    EXPECT_EQ(d->nScrollWidth, 15);
    EXPECT_EQ(d->nScrollHeight, 15);
    EXPECT_EQ(d->nScrollbarHalfSize, 11);  // the resource library said 10; the pictures say 11
    EXPECT_EQ(d->nComboHeight, 18);
    EXPECT_EQ(d->nSlowScroll, 200);
    EXPECT_EQ(d->nFastScroll, 25);
    EXPECT_EQ(d->nBorderWidth, 1);
    EXPECT_NE(d->lpOnBitBtnPaint, nullptr);
    EXPECT_NE(d->lpStaticPaint, nullptr);
    EXPECT_NE(d->lpButtonLoadRes, nullptr);
    EXPECT_EQ(d->lpDrawThumb, nullptr);
    // The table names YANTIC32 as its library. That library's CCResGetDefaultData must return the
    // same pointer CCGetDefault gave, so both sides work on one shared record.
    EXPECT_EQ(d->hResource, GetModuleHandle("YANTIC32"));
    // The cast goes through void* to turn the FARPROC into a typed function pointer.
    auto get = reinterpret_cast<LPCCDEFAULTDATA (*)()>(
        reinterpret_cast<void*>(GetProcAddress(d->hResource, "CCResGetDefaultData")));
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(), d);
}

// CCGetDefault rejects a null out-pointer with 0. CCSetDefault(nullptr) still returns 1, but
// memcmp against the copy taken first shows no byte of the record changed.
TEST_F(ControlsTest, NullArgumentsAndForeignHandlesChangeNothing)
{
    EXPECT_EQ(CCGetDefault(nullptr), 0);
    LPCCDEFAULTDATA d = nullptr;
    CCGetDefault(&d);
    CCDEFAULTDATA before = *d;
    EXPECT_EQ(CCSetDefault(nullptr), 1);
    EXPECT_EQ(std::memcmp(&before, d, sizeof before), 0);
    // A handle that is not the resource library frees nothing.
    EXPECT_EQ(CCUnloadResource(GetModuleHandle(nullptr)), 1);
    // After the unload attempt, the library handle and the painter pointer must still match the
    // copy.
    EXPECT_EQ(d->hResource, before.hResource);
    EXPECT_EQ(d->lpOnBitBtnPaint, before.lpOnBitBtnPaint);
}

// With a library set, CCSetDefault runs the loaders after copying, so the copied nSlowScroll of 5
// is reset to 200, while nComboHeight 30 and the null static painter stay as copied. With
// hResource null no loader runs, and the 5 survives.
TEST_F(ControlsTest, SetDefaultCopiesTheWholeRecordAndRunsTheLoaders)
{
    LPCCDEFAULTDATA d = nullptr;
    CCGetDefault(&d);
    const CCDEFAULTDATA saved = *d;
    CCDEFAULTDATA copy = *d;
    copy.nComboHeight = 30;
    copy.nSlowScroll = 5;
    copy.lpStaticPaint = nullptr;
    EXPECT_EQ(CCSetDefault(&copy), 1);
    EXPECT_EQ(d->nComboHeight, 30);
    EXPECT_EQ(d->lpStaticPaint, nullptr);
    EXPECT_EQ(d->nSlowScroll, 200);  // the loaders ran with the copied library
    copy.hResource = nullptr;
    copy.nSlowScroll = 5;
    CCSetDefault(&copy);
    EXPECT_EQ(d->nSlowScroll, 5);  // no library, no loaders
    // Puts the start-up record back so later tests see the usual defaults.
    CCSetDefault(&saved);
}

TEST_F(ControlsTest, LoadResourceWithAModuleLoadsNoLibraryAndRunsTheLoaders)
{
    LPCCDEFAULTDATA d = nullptr;
    CCGetDefault(&d);
    HMODULE yantic = d->hResource;
    // Poisoned values of 3 and 7 show which fields each load resets: the timing comes back as 200,
    // the half-size stays 3 until YANTIC32 is loaded again and restores 11.
    d->nScrollbarHalfSize = 3;
    d->nSlowScroll = 7;
    // The program has no scroll pictures: the timings are set, the sizes kept.
    ASSERT_EQ(CCLoadResource(GetModuleHandle(nullptr)), 1);
    EXPECT_EQ(d->hResource, GetModuleHandle(nullptr));
    EXPECT_EQ(d->nSlowScroll, 200);
    EXPECT_EQ(d->nScrollbarHalfSize, 3);
    ASSERT_EQ(CCLoadResource(yantic), 1);
    EXPECT_EQ(d->nScrollbarHalfSize, 11);
}

TEST_F(ControlsTest, UnloadingTheLibraryLeavesNothingOfItInTheTable)
{
    LPCCDEFAULTDATA d = nullptr;
    CCGetDefault(&d);
    HMODULE yantic = d->hResource;
    EXPECT_EQ(CCUnloadResource(yantic), 1);
    // Earlier loads in this process may hold references of their own.
    while (GetModuleHandle("YANTIC32")) FreeLibrary(yantic);
    EXPECT_EQ(d->lpOnBitBtnPaint, nullptr);
    EXPECT_EQ(d->lpStaticPaint, nullptr);
    EXPECT_EQ(d->lpButtonLoadRes, nullptr);
    EXPECT_EQ(d->lpDrawBarTop, nullptr);
    EXPECT_EQ(d->hResource, nullptr);
    EXPECT_EQ(d->hDefaultBorderBrush, GetStockObject(NULL_BRUSH));
    // A control made now draws its own fallback instead of calling into the
    // freed library.
    HWND later = Make("CC20Button", "After", BS_CHECKBOX, 10, 10, 100, 16, 6);
    ASSERT_NE(later, nullptr);
    UpdateWindow(later);
    DestroyWindow(later);
    // Loading with a null handle returns 1 and restores the painter, leaving the library in place
    // for the tests that follow.
    ASSERT_EQ(CCLoadResource(nullptr), 1);
    EXPECT_NE(d->lpOnBitBtnPaint, nullptr);
}

// For id 1105 the loader fills the first two faces with pictures 1105 and 2105. These are the same
// pointers LoadDIB returns for those ids, and the other three faces are set to null.
TEST_F(ControlsTest, LoadButtonResGivesTheFacesOfAnIdAndNullsForTheRest)
{
    LPBYTE faces[5] = {};
    HMODULE y = GetModuleHandle("YANTIC32");
    auto load = reinterpret_cast<decltype(&LoadButtonRes)>(
        reinterpret_cast<void*>(GetProcAddress(y, "LoadButtonRes")));
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(load(1105, &faces[0], &faces[1], &faces[2], &faces[3], &faces[4]), 1);
    EXPECT_EQ(faces[0], LoadDIB(y, MAKEINTRESOURCE(1105)));
    EXPECT_EQ(faces[1], LoadDIB(y, MAKEINTRESOURCE(2105)));
    EXPECT_NE(faces[0], nullptr);
    EXPECT_NE(faces[1], nullptr);
    EXPECT_EQ(faces[2], nullptr);
    EXPECT_EQ(faces[3], nullptr);
    EXPECT_EQ(faces[4], nullptr);
}

}  // namespace
