// Resources compiled from resource.rc into this program: lookup by id and by
// name, the exact bytes of each resource kind, strings, and bitmaps edited in
// place.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/resource_data.h"
#include "plat/headless_screen.h"
#include "plat/kernel.h"
#include "plat/user.h"
#include "resource_ids.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ResourceBytes(LPCSTR name, LPCSTR type)
{
    HRSRC r = FindResource(nullptr, name, type);
    if (!r) return {};
    auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, r)));
    return Bytes(p, p + SizeofResource(nullptr, r));
}

Bytes FileBytes(const char* path)
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint16_t Word(const Bytes& b, size_t at)
{
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}

uint32_t Dword(const Bytes& b, size_t at)
{
    return Word(b, at) | uint32_t(Word(b, at + 2)) << 16;
}

// ---- lookup ------------------------------------------------------------------

struct LookupCase {
    LPCSTR name;
    LPCSTR type;
    DWORD error;  // 0: found
};

// A name or type as text, a number as "id n" (a string "#n" stays as it
// is). Rows are printed (in the tests' names, too) by what they hold: the
// bytes GoogleTest prints otherwise hold addresses that change from build
// to build.
std::string ResourceName(LPCSTR name)
{
    return IS_INTRESOURCE(name) ? "id " + std::to_string(reinterpret_cast<uintptr_t>(name))
                                : std::string(name);
}

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << ResourceName(c.name) << " of type " << ResourceName(c.type);
}

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsByIdOrCaselessNameOnly)
{
    const LookupCase& c = GetParam();
    SetLastError(0);
    HRSRC r = FindResource(nullptr, c.name, c.type);
    if (c.error == 0) {
        EXPECT_NE(r, nullptr);
    } else {
        EXPECT_EQ(r, nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, Lookup,
    ::testing::Values(LookupCase{"coordinatesystem", RT_DIALOG, 0}, LookupCase{"COORDINATESYSTEM", RT_DIALOG, 0},
                      LookupCase{"bmp_blank", RT_BITMAP, 0}, LookupCase{"#56", RT_GROUP_ICON, 0},
                      LookupCase{MAKEINTRESOURCE(IDI_BALL), RT_GROUP_ICON, 0}, LookupCase{"field", "#4", 0},
                      LookupCase{"INTRO", "wave", 0}, LookupCase{MAKEINTRESOURCE(IDR_BLOB), "#10", 0},
                      // A string name never matches an id, nor an id a string name.
                      LookupCase{"56", RT_GROUP_ICON, ERROR_RESOURCE_NAME_NOT_FOUND},
                      LookupCase{"#9021x", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
                      LookupCase{"#70000", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
                      LookupCase{"BMP_BLANK", RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
                      LookupCase{MAKEINTRESOURCE(IDB_SWATCH), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
                      LookupCase{MAKEINTRESOURCE(1), "NOSUCHTYPE", ERROR_RESOURCE_TYPE_NOT_FOUND}));

TEST(Resource, ProgramIsTheNullModuleAndBadHandlesAreRefused)
{
    HRSRC viaNull = FindResource(nullptr, "FIELD", RT_MENU);
    ASSERT_NE(viaNull, nullptr);
    EXPECT_EQ(FindResource(GetModuleHandle(nullptr), "FIELD", RT_MENU), viaNull);

    int local = 0;
    EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(&local), "FIELD", RT_MENU), nullptr);
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&local)), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(&local)), 0u);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

// ---- bitmaps -------------------------------------------------------------------

TEST(Resource, BitmapIsThePackedDibOfItsFile)
{
    Bytes file = FileBytes("data/swatch.bmp");
    ASSERT_EQ(file.size(), 1086u);
    Bytes dib = ResourceBytes(MAKEINTRESOURCE(IDB_SWATCH), RT_BITMAP);
    EXPECT_EQ(dib, Bytes(file.begin() + 14, file.end()));
    EXPECT_EQ(ResourceBytes("BMP_BLANK", RT_BITMAP), dib);
}

TEST(Resource, BitmapWithAGapBeforeItsPixelsIsPacked)
{
    // 40-byte header, two colours, then the pixels; the six stray bytes the
    // file holds before its pixels are gone.
    Bytes dib = ResourceBytes(MAKEINTRESOURCE(IDB_GAP), RT_BITMAP);
    ASSERT_EQ(dib.size(), 40u + 8u + 4u);
    EXPECT_EQ(Dword(dib, 0), 40u);
    EXPECT_EQ(Bytes(dib.begin() + 40, dib.end()), (Bytes{1, 2, 3, 0, 4, 5, 6, 0, 1, 0, 1, 0}));
}

TEST(Resource, BitmapChangedInPlaceReadsBackChangedOnTheNextLoad)
{
    HRSRC r = FindResource(nullptr, MAKEINTRESOURCE(IDB_SWATCH), RT_BITMAP);
    ASSERT_NE(r, nullptr);
    HGLOBAL h = LoadResource(nullptr, r);
    auto* dib = static_cast<uint8_t*>(LockResource(h));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib, h) << "a bitmap's handle is its packed DIB";
    DWORD old = 0;
    EXPECT_TRUE(VirtualProtect(dib, SizeofResource(nullptr, r), PAGE_READWRITE, &old));

    const size_t colour5 = 40 + 5 * 4, firstPixel = 40 + 1024;
    Bytes saved(dib, dib + SizeofResource(nullptr, r));
    dib[colour5] = 0x77;
    dib[firstPixel] = 200;
    FreeResource(h);

    HRSRC again = FindResource(nullptr, "#9021", RT_BITMAP);
    auto* reloaded = static_cast<uint8_t*>(LockResource(LoadResource(nullptr, again)));
    EXPECT_EQ(reloaded, dib);
    EXPECT_EQ(reloaded[colour5], 0x77);
    EXPECT_EQ(reloaded[firstPixel], 200);
    std::memcpy(dib, saved.data(), saved.size());
}

TEST(Resource, MemoryCallsMeasureAResourceHandle)
{
    HRSRC r = FindResource(nullptr, MAKEINTRESOURCE(IDB_SWATCH), RT_BITMAP);
    HGLOBAL h = LoadResource(nullptr, r);
    DWORD size = 0;
    EXPECT_TRUE(plat::ResourceBlockSize(h, &size));
    EXPECT_EQ(size, 1072u);
    EXPECT_FALSE(plat::ResourceBlockSize(static_cast<uint8_t*>(h) + 1, &size));
    EXPECT_EQ(GlobalSize(h), 1072u);
    EXPECT_EQ(GlobalLock(h), h);
}

// ---- strings -------------------------------------------------------------------

struct StringCase {
    UINT id;
    int size;
    const char* text;
};

void PrintTo(const StringCase& c, std::ostream* os)
{
    *os << "string " << c.id << " into " << c.size << " bytes";
}

class Strings : public ::testing::TestWithParam<StringCase> {};

TEST_P(Strings, CopyAtMostSizeLessOneAndEndWithNul)
{
    const StringCase& c = GetParam();
    char buf[160];
    std::memset(buf, '#', sizeof buf);
    int n = LoadString(nullptr, c.id, buf, c.size);
    EXPECT_EQ(n, int(std::strlen(c.text)));
    EXPECT_STREQ(buf, c.text);
    EXPECT_EQ(buf[c.size], '#') << "wrote past the buffer";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Strings,
    ::testing::Values(
        StringCase{IDS_TITLE, 100, "Vosklund!"}, StringCase{IDS_TITLE, 10, "Vosklund!"},
        StringCase{IDS_TITLE, 9, "Vosklund"}, StringCase{IDS_TITLE, 1, ""}, StringCase{IDS_EMPTY, 100, ""},
        StringCase{IDS_QUOTED, 100, "Say \"hi\" \\ now"},
        StringCase{IDS_LONG, 150,
                   "This is the only player in his position in the depth chart.\nHe cannot be removed at this time."},
        StringCase{IDS_LONG, 61, "This is the only player in his position in the depth chart.\n"},
        StringCase{4242, 100, ""}));

TEST(Resource, LoadStringWithoutRoomWritesNothing)
{
    char buf[4] = {'x', 'y', 'z', 0};
    EXPECT_EQ(LoadString(nullptr, IDS_TITLE, buf, 0), 0);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(LoadString(nullptr, IDS_TITLE, nullptr, 10), 0);
}

// ---- templates and tables --------------------------------------------------------

TEST(Resource, DialogTemplateLayout)
{
    // style, extended style, count, x y cx cy, menu ordinal 7, class "K",
    // title "Hi", font 12 "f"; the item on a 4-byte boundary.
    const Bytes expected = {
        0x40, 0x00, 0x00, 0x90, 0, 0, 0, 0, 0x01, 0x00, 1, 0, 2, 0, 30, 0, 40, 0, 0xFF, 0xFF, 7, 0,
        'K', 0, 0, 0, 'H', 0, 'i', 0, 0, 0, 12, 0, 'f', 0, 0, 0, 0, 0,
        // item: style, extended style, x y cx cy, id 9, class "X", text "Go", no data
        0x00, 0x04, 0x00, 0x50, 0, 0, 0, 0, 3, 0, 4, 0, 5, 0, 6, 0, 9, 0, 'X', 0, 0, 0, 'G', 0, 'o', 0, 0, 0,
        0, 0};
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDD_TINY), RT_DIALOG), expected);
}

TEST(Resource, ExtendedDialogTemplateLayout)
{
    // version 1, 0xFFFF, help id 77, extended style, style, count, x y cx cy,
    // no menu, no class, no title, font 12 weight 700 italic charset 0 "f".
    const Bytes expected = {
        1, 0, 0xFF, 0xFF, 77, 0, 0, 0, 0x80, 0, 0, 0, 0x40, 0x00, 0x00, 0x40, 1, 0, 0, 0, 0, 0, 8, 0, 9, 0,
        0, 0, 0, 0, 0, 0, 12, 0, 0xBC, 0x02, 1, 0, 'f', 0, 0, 0, 0, 0,
        // item: help id 5, extended style, style, x y cx cy, 32-bit id 70000,
        // class ordinal 0x82 (static), text "A", no data
        5, 0, 0, 0, 0x20, 0, 0, 0, 0x80, 0x00, 0x02, 0x50, 1, 0, 2, 0, 3, 0, 4, 0, 0x70, 0x11, 0x01, 0x00,
        0xFF, 0xFF, 0x82, 0x00, 'A', 0, 0, 0, 0, 0};
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDD_TINYEX), RT_DIALOG), expected);
}

// The items of a plain template, read as a dialog manager would.
struct Item {
    uint32_t style, exStyle;
    uint16_t id;
    std::string cls;  // "#128" for an ordinal
    std::string text;
};

std::string ReadSzOrOrd(const Bytes& b, size_t& at)
{
    if (Word(b, at) == 0xFFFF) {
        std::string s = "#" + std::to_string(Word(b, at + 2));
        at += 4;
        return s;
    }
    std::string s;
    for (; Word(b, at); at += 2) s.push_back(char(Word(b, at)));
    at += 2;
    return s;
}

std::vector<Item> ReadItems(const Bytes& b)
{
    size_t at = 8;
    uint16_t count = Word(b, at);
    at += 10;
    ReadSzOrOrd(b, at);  // menu
    ReadSzOrOrd(b, at);  // class
    ReadSzOrOrd(b, at);  // title
    if (Dword(b, 0) & 0x40) {
        at += 2;
        ReadSzOrOrd(b, at);
    }
    std::vector<Item> items;
    for (uint16_t i = 0; i < count; ++i) {
        at = (at + 3) & ~size_t(3);
        Item it;
        it.style = Dword(b, at);
        it.exStyle = Dword(b, at + 4);
        it.id = Word(b, at + 16);
        at += 18;
        it.cls = ReadSzOrOrd(b, at);
        it.text = ReadSzOrOrd(b, at);
        at += 2 + Word(b, at);
        items.push_back(it);
    }
    EXPECT_EQ(at, b.size());
    return items;
}

TEST(Resource, ControlStatementsGiveTheirClassAndDefaultStyle)
{
    const std::vector<Item> expected = {
        {0x50020000, 0, 1, "#130", "l"},        // LTEXT: static, group
        {0x50020002, 0, 2, "#130", "r"},        // RTEXT
        {0x50020001, 0, 3, "#130", "c"},        // CTEXT
        {0x50010000, 0, 4, "#128", "p"},        // PUSHBUTTON: button, tab stop
        {0x50010001, 0, 5, "#128", "d"},        // DEFPUSHBUTTON
        {0x50010002, 0, 6, "#128", "k"},        // CHECKBOX
        {0x50010003, 0, 7, "#128", "a"},        // AUTOCHECKBOX
        {0x50010004, 0, 8, "#128", "o"},        // RADIOBUTTON
        {0x50010009, 0, 9, "#128", "u"},        // AUTORADIOBUTTON
        {0x50000007, 0, 10, "#128", "g"},       // GROUPBOX
        {0x50810000, 0, 1077, "#129", ""},      // EDITTEXT: edit, border, tab stop
        {0x50800001, 0, 12, "#131", ""},        // LISTBOX: notify, border
        {0x50210003, 0, 13, "#133", ""},        // COMBOBOX with its own style added
        {0x50000001, 0, 14, "#132", ""},        // SCROLLBAR SBS_VERT
        {0x50000003, 0, 15, "#130", "#56"},     // ICON by ordinal
        {0x50000009, 0, 16, "#128", "b"},       // CONTROL of a predefined class
        {0x40000001, 0, 17, "CC20Static", ""},  // NOT WS_VISIBLE clears the default
        {0x58000000, 0, 18, "#128", "n"},       // NOT WS_TABSTOP | WS_DISABLED
        {0x50000005, 0x200, 0xFFFF, "JURVEL", ""},
    };
    std::vector<Item> items = ReadItems(ResourceBytes(MAKEINTRESOURCE(IDD_CONTROLS), RT_DIALOG));
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_EQ(items[i].style, expected[i].style);
        EXPECT_EQ(items[i].exStyle, expected[i].exStyle);
        EXPECT_EQ(items[i].id, expected[i].id);
        EXPECT_EQ(items[i].cls, expected[i].cls);
        EXPECT_EQ(items[i].text, expected[i].text);
    }
}

TEST(Resource, DialogWithoutStyleGetsPopupBorderSysMenuAndCaption)
{
    Bytes b = ResourceBytes(MAKEINTRESOURCE(IDD_DEFAULTS), RT_DIALOG);
    ASSERT_GE(b.size(), 8u);
    EXPECT_EQ(Dword(b, 0), 0x80C80000u);
    EXPECT_EQ(Word(b, 8), 0) << "no controls";
}

TEST(Resource, MenuTemplateLayout)
{
    const Bytes expected = {
        0, 0, 0, 0,                                    // version, header size
        0x10, 0x00, '&', 0, 'F', 0, 0, 0,              // POPUP "&F"
        0x08, 0x00, 10, 0, '&', 0, 'O', 0, 0, 0,       //   "&O" 10 CHECKED
        0x00, 0x00, 0, 0, 0, 0,                        //   SEPARATOR
        0xC1, 0x00, 11, 0, 'X', 0, 0, 0,               //   "X" 11 GRAYED MENUBREAK, last
        0x80, 0x40, 12, 0, 'H', 0, 0, 0};              // "H" 12 HELP, last
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDM_GAME), RT_MENU), expected);
}

TEST(Resource, AcceleratorTableLayout)
{
    const Bytes expected = {
        0x01, 0, 0x74, 0, 20, 0, 0, 0,  // VK_F5 VIRTKEY
        0x09, 0, 'O', 0, 24, 0, 0, 0,   // Ctrl+O
        0x00, 0, 3, 0, 30, 0, 0, 0,     // "^C" is character 3
        0x12, 0, 'a', 0, 31, 0, 0, 0,   // ALT NOINVERT, ASCII keeps its case
        0x85, 0, 'K', 0, 32, 0, 0, 0};  // VIRTKEY letters are capitals; last entry
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDA_GAME), RT_ACCELERATOR), expected);
}

TEST(Resource, InlineDataWordsLongsAndStrings)
{
    const Bytes expected = {1, 0, 0xFE, 0xFF, 0x34, 0x12, 0, 0, 'a', 'b', 'c', 0, 11, 0, 0};
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDR_MIXED), RT_RCDATA), expected);
}

TEST(Resource, DataFromFilesIsTheFile)
{
    Bytes file = FileBytes("data/blob.bin");
    ASSERT_EQ(file.size(), 10u);
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDR_BLOB), RT_RCDATA), file);
    EXPECT_EQ(ResourceBytes("Intro", "WAVE"), file);
}

TEST(Resource, IconGroupNamesEachImage)
{
    Bytes file = FileBytes("data/ball.ico");
    Bytes group = ResourceBytes(MAKEINTRESOURCE(IDI_BALL), RT_GROUP_ICON);
    ASSERT_EQ(group.size(), 6u + 2 * 14u);
    EXPECT_EQ(Word(group, 2), 1);
    EXPECT_EQ(Word(group, 4), 2);
    for (size_t i = 0; i < 2; ++i) {
        size_t g = 6 + i * 14, f = 6 + i * 16;
        SCOPED_TRACE("image " + std::to_string(i));
        EXPECT_EQ(Bytes(group.begin() + g, group.begin() + g + 12), Bytes(file.begin() + f, file.begin() + f + 12));
        Bytes image = ResourceBytes(MAKEINTRESOURCE(Word(group, g + 12)), RT_ICON);
        uint32_t at = Dword(file, f + 12), size = Dword(file, f + 8);
        EXPECT_EQ(image, Bytes(file.begin() + at, file.begin() + at + size));
    }
}

TEST(Resource, IconLoadsTheImageNearest32Once)
{
    HINSTANCE inst = GetModuleHandle(nullptr);
    HICON icon = LoadIcon(inst, MAKEINTRESOURCE(IDI_BALL));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(inst, "#56"), icon);
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = Headless::IconPixels(icon, &width, &height);
    ASSERT_EQ(width, 32);
    ASSERT_EQ(height, 32);
    // The file's 1-bit image: columns alternate black and white, none masked.
    EXPECT_EQ(pixels[0], 0xFF000000u);
    EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[31 * 32 + 31], 0xFFFFFFFFu);

    SetLastError(0);
    EXPECT_EQ(LoadIcon(inst, MAKEINTRESOURCE(999)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, "ball"), nullptr);
}

TEST(Resource, FirstTopLevelClassIconIsTheProgramsIcon)
{
    HINSTANCE inst = GetModuleHandle(nullptr);
    HICON ball = LoadIcon(inst, MAKEINTRESOURCE(IDI_BALL));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = inst;
    wc.lpszClassName = "IconChild";
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);  // no pixels: never shown
    ASSERT_TRUE(RegisterClass(&wc));
    wc.lpszClassName = "IconMain";
    wc.hIcon = ball;
    ASSERT_TRUE(RegisterClass(&wc));

    HWND plain = CreateWindow("IconChild", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, inst, nullptr);
    EXPECT_EQ(Headless::AppIcon(), nullptr);
    HWND main =
        CreateWindow("IconMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, inst, nullptr);
    EXPECT_EQ(Headless::AppIcon(), ball);
    DestroyWindow(main);
    DestroyWindow(plain);
}

}  // namespace
