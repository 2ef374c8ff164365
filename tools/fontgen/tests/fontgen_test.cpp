/*
 * Loads the generated fonts into the headless platform and checks what it measures and draws
 * against the dot designs. The Faces fixture writes and registers both files once per suite. Each
 * test gets a screen device context with the master palette realised, so PALETTEINDEX colours land
 * on exact screen indexes. Each FaceCase pairs a CreateFont request with expected metrics and a
 * per-pixel predicate built straight from the designs.
 */
#include "fontgen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bytes.h"
#include "glyphs.h"
#include "masterdc.h"
#include "plat/headless_screen.h"
#include "plat/windows.h"

namespace fs = std::filesystem;

namespace {

// The generated files, added to the platform once for every test here.
class Faces : public ::testing::Test {
   protected:
    static void SetUpTestSuite()
    {
        // The process id in the directory name keeps concurrent runs of this binary from sharing
        // files.
        dir_ = fs::temp_directory_path() / ("fontgen_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fon_ = (dir_ / "fdlg.fon").string();
        std::string ttf = (dir_ / "scorebrd.ttf").string();
        fot_ = (dir_ / "scorebrd.fot").string();
        ASSERT_TRUE(genlib::WriteWholeFile(fon_, fontgen::MakeDialogFontFile()));
        ASSERT_TRUE(genlib::WriteWholeFile(ttf, fontgen::MakeScoreboardFont()));
        // The counts are the fonts in each file: three in fdlg.fon and one reached through the
        // .fot.
        ASSERT_EQ(AddFontResource(fon_.c_str()), 3);
        ASSERT_TRUE(CreateScalableFontResource(0, fot_.c_str(), ttf.c_str(), nullptr));
        ASSERT_EQ(AddFontResource(fot_.c_str()), 1);
    }
    static void TearDownTestSuite()
    {
        RemoveFontResource(fon_.c_str());
        RemoveFontResource(fot_.c_str());
        fs::remove_all(dir_);
    }
    void SetUp() override
    {
        dc_ = GetDC(nullptr);
        palette_ = RealiseMaster(dc_);
    }
    void TearDown() override
    {
        // The stock palette is selected back first, so the master palette is no longer in the DC
        // when it is deleted.
        SelectPalette(dc_, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
        DeleteObject(palette_);
        ReleaseDC(nullptr, dc_);
    }

    static inline fs::path dir_;
    static inline std::string fon_, fot_;
    HDC dc_ = nullptr;
    HPALETTE palette_ = nullptr;
};

struct FaceCase {
    const char* name;
    int height, width, weight;
    int ascent, average;
    int extraWeight;  // what GetTextMetrics reports
    // Whether pixel (x, y) of the cell of c is lit, from the dot designs.
    std::function<bool(char c, int x, int y)> lit;
};

// A dot at column x - 1 thickened up to `thicken` pixels to the right, but
// never into the pixel just before the next dot of its row.
bool DialogDot(char c, int x, int y, int thicken)
{
    // A design dot at column c sits at pixel c + 1, and each design row covers two pixel rows,
    // hence px - 1 and y / 2. Pixel x is lit when a dot at most thicken pixels to its left reaches
    // it without passing a dark pixel that sits just before another dot. With thicken 2 and dots
    // at pixels 1 and 3, pixel 2 stays dark.
    const genlib::Glyph5x8& g = genlib::GlyphOf(static_cast<unsigned char>(c));
    auto dot = [&](int px) { return px >= 1 && px <= 5 && g.Dot(px - 1, y / 2); };
    for (int base = x - thicken; base <= x; ++base) {
        if (!dot(base)) continue;
        bool reaches = true;
        for (int p = base + 1; p <= x; ++p)
            if (!dot(p) && dot(p + 1)) reaches = false;
        if (reaches) return true;
    }
    return false;
}

const FaceCase kCases[] = {
    {"fdlg", 16, 0, 400, 14, 8, 400, [](char c, int x, int y) { return DialogDot(c, x, y, 1); }},
    {"fdlg", 16, 0, 700, 14, 8, 700, [](char c, int x, int y) { return DialogDot(c, x, y, 2); }},
    {"LiquidCrystal", 18, 10, 400, 16, 10, 400,
     [](char c, int x, int y) {
         // Dots lie at odd x (pitch 2 starting at 1) below a 2-pixel margin, so x / 2 and (y - 2)
         // / 2 recover column and row. For example, pixel (5, 7) is column 2, row 2.
         return y >= 2 && x % 2 == 1 &&
                genlib::GlyphOf(static_cast<unsigned char>(c)).Dot(x / 2, (y - 2) / 2);
     }},
    {"scoreboard", 18, 12, 400, 16, 12, 400,
     [](char c, int x, int y) {
         // At 18 pixels for 1152 units, a 128-unit dot is 2x2 pixels. The ascent is 16 pixels and
         // row 0's top is 7 dots up, so the body starts at y 2. Digits have 3 columns and 7 rows
         // (x < 6, y < 16); other characters have 5 columns (x < 10).
         if (c >= '0' && c <= '9')
             return y >= 2 && y < 16 && x < 6 && genlib::DigitOf(c).Dot(x / 2, (y - 2) / 2);
         return y >= 2 && x < 10 && genlib::GlyphOf(static_cast<unsigned char>(c)).Dot(x / 2, (y - 2) / 2);
     }},
};

}  // namespace

TEST_F(Faces, MetricsAndDotsMatchTheDesign)
{
    for (const FaceCase& f : kCases) {
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.weight));
        HFONT font = CreateFont(f.height, f.width, 0, 0, f.weight, 0, 0, 0, 0, 0, 0, 0, 0, f.name);
        HGDIOBJ old = SelectObject(dc_, font);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(dc_, &tm));
        EXPECT_EQ(tm.tmHeight, f.height);
        EXPECT_EQ(tm.tmAscent, f.ascent);
        EXPECT_EQ(tm.tmAveCharWidth, f.average);
        EXPECT_EQ(tm.tmWeight, f.extraWeight);

        SetTextColor(dc_, PALETTEINDEX(26));
        SetBkMode(dc_, TRANSPARENT);
        // Each character is drawn alone after the 40x40 patch is blackened, so pixels lit by the
        // previous character cannot pass for dots. Any index other than 26 counts as dark.
        for (char c : std::string("HMg8?mw")) {
            RECT cell{100, 100, 140, 140};
            HBRUSH black = CreateSolidBrush(PALETTEINDEX(0));
            FillRect(dc_, &cell, black);
            DeleteObject(black);
            ASSERT_TRUE(TextOut(dc_, 100, 100, &c, 1));
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.average; ++x)
                    ASSERT_EQ(Headless::ScreenIndex(100 + x, 100 + y) == 26, f.lit(c, x, y))
                        << "'" << c << "' at " << x << "," << y;
        }
        SelectObject(dc_, old);
        DeleteObject(font);
    }
}

// At 18 pixels one dot is 2 pixels, so letters advance 12, digits 8, and ':' and space 4. Thus "
// 3:07" is 4 + 8 + 4 + 8 + 8 = 32. Code 0xE9 maps to '?', hence 12.
TEST_F(Faces, ScoreboardFitsTheClockPatches)
{
    HFONT font = CreateFont(18, 12, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "scoreboard");
    HGDIOBJ old = SelectObject(dc_, font);
    const struct {
        const char* text;
        int width;
    } cases[] = {{" 3:07", 32}, {":05", 20}, {"0123456789", 80}, {"A", 12}, {"KORVENDA", 96}, {"\xE9", 12}};
    for (auto c : cases) {
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint(dc_, c.text, int(std::strlen(c.text)), &size));
        EXPECT_EQ(size.cx, c.width) << c.text;
    }
    SelectObject(dc_, old);
    DeleteObject(font);
}

// Neither generator writes a timestamp or other varying value, so repeated calls must match byte
// for byte.
TEST(FontFiles, AreTheSameBytesEachTime)
{
    EXPECT_EQ(fontgen::MakeDialogFontFile(), fontgen::MakeDialogFontFile());
    EXPECT_EQ(fontgen::MakeScoreboardFont(), fontgen::MakeScoreboardFont());
}

// Dots one column apart keep a dark pixel between them in both weights of
// the dialog face: "m" shows three stems, not a solid block.
TEST_F(Faces, DotsOneColumnApartKeepTheirGap)
{
    for (int weight : {400, 700}) {
        HFONT font = CreateFont(16, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, "fdlg");
        HGDIOBJ old = SelectObject(dc_, font);
        SetTextColor(dc_, PALETTEINDEX(26));
        SetBkMode(dc_, TRANSPARENT);
        RECT cell{100, 100, 140, 140};
        HBRUSH black = CreateSolidBrush(PALETTEINDEX(0));
        FillRect(dc_, &cell, black);
        DeleteObject(black);
        ASSERT_TRUE(TextOut(dc_, 100, 100, "m", 1));
        for (int y = 6; y < 14; ++y) {  // the rows of its three stems
            int stems = 0;
            // A stem starts at each lit pixel whose left neighbour is dark, so a thickened dot
            // that ran into the next one would merge two stems into one.
            for (int x = 0; x < 8; ++x)
                stems += Headless::ScreenIndex(100 + x, 100 + y) == 26 &&
                         (x == 0 || Headless::ScreenIndex(100 + x - 1, 100 + y) != 26);
            EXPECT_EQ(stems, 3) << weight << " row " << y;
        }
        SelectObject(dc_, old);
        DeleteObject(font);
    }
}
