// Pictures: loading, scratch pictures, palettes and text pictures.
#include <cstring>
#include <string>

#include "host.h"

namespace {

using ctltest::ControlsTest;

// Holds a picture returned as an HGLOBAL. It takes the bytes pointer with one lock/unlock pair,
// reads the size with CCGetDIBSize, and frees through CCFreeDIB with the bytes pointer rather than
// the handle. A null handle leaves bits null, the sizes 0, and frees nothing.
struct TextPicture {
    HGLOBAL handle = nullptr;
    LPBYTE bits = nullptr;
    int width = 0, height = 0;
    explicit TextPicture(HGLOBAL h) : handle(h)
    {
        if (!h) return;
        bits = static_cast<LPBYTE>(GlobalLock(h));
        GlobalUnlock(h);
        CCGetDIBSize(bits, &width, &height);
    }
    ~TextPicture()
    {
        if (handle) CCFreeDIB(bits);
    }
    BYTE At(int x, int y) { return *CCGetDIBPixel(bits, x, y); }
};

TEST_F(ControlsTest, TextPicturesAreAsWideAsTheirGlyphsAndUpperCaseTheText)
{
    struct {
        const char* text;
        int width;
        const char* after;
    } const cases[] = {
        {"ab", 17, "AB"},    // A 8 + 1, B 7 + 1
        {"a,b", 18, "A,B"},  // anything else advances 1
        {"a b", 25, "A B"},  // a blank advances as far as C
        {"i9", 5, "I9"},     // digits have no glyph and advance 1
    };
    for (const auto& c : cases) {
        char text[16];
        // Copied into a writable buffer because StringToBitmap rewrites the text.
        std::strcpy(text, c.text);
        TextPicture p(StringToBitmap(nullptr, 16, text));
        ASSERT_NE(p.handle, nullptr) << c.text;
        EXPECT_EQ(p.width, c.width) << c.text;
        EXPECT_EQ(p.height, 16) << c.text;
        EXPECT_STREQ(text, c.after);
    }
}

// The picture is 20 rows high, but only rows 1 to 15 copy the strip (picture 29000) at the same y,
// from column 12 for B's 7 columns. Rows 0 and 16 to 19 stay 0. The lit count guards against two
// blank areas comparing equal.
TEST_F(ControlsTest, TextPictureCopiesGlyphRowsOneToFifteen)
{
    LPBYTE strip = LoadDIB(GetModuleHandle("YANTIC32"), MAKEINTRESOURCE(29000));
    ASSERT_NE(strip, nullptr);
    char text[] = "b";
    TextPicture p(StringToBitmap(nullptr, 20, text));
    ASSERT_NE(p.handle, nullptr);
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 7; ++x) {
            BYTE want = (y >= 1 && y <= 15) ? *CCGetDIBPixel(strip, 12 + x, y) : 0;
            EXPECT_EQ(p.At(x, y), want) << x << "," << y;
            lit += want != 0;
        }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(p.At(7, 5), 0);  // the advance column stays clear
}

TEST_F(ControlsTest, TextPicturesThatWouldBeWrittenOutsideAreRefused)
{
    char text[] = "ab";
    // Height 15 is refused for the text that height 16 accepts.
    EXPECT_EQ(StringToBitmap(nullptr, 15, text), nullptr);
    EXPECT_STREQ(text, "ab");  // a refusal leaves the caller's text alone
    EXPECT_EQ(StringToBitmap(nullptr, 16, nullptr), nullptr);

    LPBYTE strip = LoadDIB(GetModuleHandle("YANTIC32"), MAKEINTRESOURCE(29000));
    // A font built from the same strip, with a cell width of 12, a glyph height of 15 and every
    // letter 6 wide. "az" then comes out 6+1 + 6+1 = 14.
    CCBITMAPFONT font{};
    font.lpStrip = strip;
    font.nCellWidth = 12;
    font.nGlyphHeight = 15;
    font.nSpaceIndex = 2;
    font.nOtherIndex = 38;
    for (int i = 0; i < 26; ++i) font.nWidths[i] = 6;
    char ok[] = "az";
    TextPicture good(StringToBitmap(&font, 16, ok));
    EXPECT_EQ(good.width, 14);
    struct {
        const char* what;
        void (*spoil)(CCBITMAPFONT&);
    } const faults[] = {
        {"a glyph past the strip", [](CCBITMAPFONT& f) { f.nWidths[25] = 40; }},
        {"a width that steps back", [](CCBITMAPFONT& f) { f.nWidths[0] = -5; }},
        {"an index outside the table", [](CCBITMAPFONT& f) { f.nOtherIndex = 400; }},
        {"glyphs taller than the strip", [](CCBITMAPFONT& f) { f.nGlyphHeight = 40; }},
    };
    for (const auto& fault : faults) {
        // Each fault spoils a fresh copy of the good font, so exactly one field breaks a bound.
        // The string "a.z" reaches letter 0, the other index and letter 25.
        CCBITMAPFONT bad = font;
        fault.spoil(bad);
        char t[] = "a.z";
        EXPECT_EQ(StringToBitmap(&bad, 60, t), nullptr) << fault.what;
    }
}

TEST_F(ControlsTest, ScratchPicturesAndTheirPixels)
{
    // Width 5 pads to a row stride of 8, so 3 rows take 24 bytes. Pixels start at byte 1064, after
    // the 40-byte header and 1024 bytes of colour table.
    LPBYTE p = CCCreateDIB(5, 3);
    ASSERT_NE(p, nullptr);
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(p);
    EXPECT_EQ(h->biSizeImage, 8u * 3u);  // rows padded to 4 bytes
    EXPECT_EQ(h->biClrUsed, 256u);
    const WORD* table = reinterpret_cast<const WORD*>(p + 40);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[255], 255);
    // Row 0 counted from the top is the last stored row.
    EXPECT_EQ(CCGetDIBPixel(p, 2, 0), p + 1064 + 2 * 8 + 2);
    // x = 5, y = 3, a negative x and a null picture each give null; a zero width makes no picture.
    EXPECT_EQ(CCGetDIBPixel(p, 5, 0), nullptr);
    EXPECT_EQ(CCGetDIBPixel(p, 0, 3), nullptr);
    EXPECT_EQ(CCGetDIBPixel(p, -1, 0), nullptr);
    EXPECT_EQ(CCGetDIBPixel(nullptr, 0, 0), nullptr);
    EXPECT_EQ(CCCreateDIB(0, 4), nullptr);
    CCFreeDIB(p);
}

TEST_F(ControlsTest, LoadDIBFindsPicturesByIdAndNameOnly)
{
    HMODULE y = GetModuleHandle("YANTIC32");
    // Ids 30011 and 12345 find nothing. Names match regardless of case and give the same pointer,
    // so repeated loads return one shared picture.
    EXPECT_EQ(LoadDIB(y, MAKEINTRESOURCE(30011)), nullptr);
    EXPECT_EQ(LoadDIB(y, MAKEINTRESOURCE(12345)), nullptr);
    EXPECT_EQ(LoadDIB(y, "comboboxbtn_u"), LoadDIB(y, "COMBOBOXBTN_U"));
    EXPECT_NE(LoadDIB(y, "COMBOBOXBTN_U"), nullptr);
}

TEST_F(ControlsTest, PaletteOfAPictureTakesItsColourTable)
{
    LPBYTE face = LoadDIB(GetModuleHandle("YANTIC32"), MAKEINTRESOURCE(1047));
    ASSERT_NE(face, nullptr);
    // The 256 entries must equal the master palette's colours at the sampled indices, so picture
    // 1047's table follows genlib::MasterPalette. A null picture gives a null palette.
    HPALETTE pal = CreateDIBPalette(face);
    ASSERT_NE(pal, nullptr);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
    const genlib::Palette& m = genlib::MasterPalette();
    for (int i : {0, 26, 27, 170, 255}) {
        EXPECT_EQ(e[i].peRed, m[i].r) << i;
        EXPECT_EQ(e[i].peGreen, m[i].g) << i;
        EXPECT_EQ(e[i].peBlue, m[i].b) << i;
    }
    DeleteObject(pal);
    EXPECT_EQ(CreateDIBPalette(nullptr), nullptr);
}

}  // namespace
