/*
 * Tests three pieces: the uniform colour ramps written into a 256-entry palette, the import of
 * bitmap files into the logo and artwork blocks, and the shortening of a fight song's path for its
 * label. UniformColours fills every palette entry with one colour, and Changed() lists the entries
 * a ramp wrote. ArtImport allocates two blocks filled with 0xEE, writes a teamtest Bmp to art.bmp
 * and calls ImportArtFile. A refusal must leave the blocks as they were and show exactly one box.
 * Its TearDown checks that no global block is still live.
 */
#include "custom.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "seasonenv.h"
#include "teamdata.h"
#include "teamtest.h"

namespace fs = std::filesystem;

namespace {

using teamtest::Bmp;
using teamtest::Contents;

struct Rgb {
    int r, g, b;
    // The defaulted == compares r, g and b in order, so a test can state a colour with a braced
    // triple.
    bool operator==(const Rgb&) const = default;
};

Rgb At(const RGBQUAD* table, int entry)
{
    // Reads the channels as red, green, blue, whatever order RGBQUAD stores them in.
    return {table[entry].rgbRed, table[entry].rgbGreen, table[entry].rgbBlue};
}

class UniformColours : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // RGBQUAD's members run blue, green, red, reserved. So {1, 2, 3, 0} reads back through At
        // as {3, 2, 1}, the colour Changed() treats as untouched.
        for (int i = 0; i < 256; ++i) table_[i] = RGBQUAD{1, 2, 3, 0};
    }
    // Entries that differ from the untouched table.
    std::vector<int> Changed() const
    {
        std::vector<int> out;
        // Scans every entry in ascending order, so the result comes out sorted.
        for (int i = 0; i < 256; ++i)
            if (!(At(table_, i) == Rgb{3, 2, 1})) out.push_back(i);
        return out;
    }
    RGBQUAD table_[256];
};

TEST_F(UniformColours, AJerseyRampFallsSixteenAShadeAndStopsAtZero)
{
    // Each step down subtracts 16 from each channel and stops at 0. For example, green runs 100,
    // 84, 68, 52, 36, 20, 4, 0, while red still reaches 200 − 9·16 = 56 at entry 79.
    ApplyUniformRamp(table_, UNIFORM_JERSEY, UNIFORM_HOME, 200, 100, 50);
    const Rgb expect[10] = {{200, 100, 50}, {184, 84, 34}, {168, 68, 18}, {152, 52, 2}, {136, 36, 0},
                            {120, 20, 0},   {104, 4, 0},   {88, 0, 0},    {72, 0, 0},   {56, 0, 0}};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(At(table_, 70 + k), expect[k]) << 70 + k;
    std::vector<int> changed = Changed();
    ASSERT_EQ(changed.size(), 10u);
    EXPECT_EQ(changed.front(), 70);
    EXPECT_EQ(changed.back(), 79);
}

TEST_F(UniformColours, EachPartWritesItsOwnEntries)
{
    struct {
        int part, side;
        Rgb colour;
        std::vector<int> entries;
    } cases[] = {
        {UNIFORM_HELMET, UNIFORM_AWAY, {200, 100, 150}, {67, 68, 69, 195, 196, 197}},
        {UNIFORM_NUMBERS, UNIFORM_AWAY, {9, 9, 9}, {245}},
        {UNIFORM_NUMBERS, UNIFORM_HOME, {9, 9, 9}, {244}},
        {UNIFORM_PANTS, UNIFORM_AWAY, {90, 90, 90}, {208, 209, 210, 211, 212, 213, 214, 215, 216, 217}},
        {UNIFORM_SHOES, UNIFORM_AWAY, {250, 250, 250}, {218, 219, 220, 221, 222, 223}},
        {UNIFORM_SHOES, UNIFORM_HOME, {100, 100, 100}, {90, 91, 92, 93, 94, 95}},
    };
    for (auto& c : cases) {
        // SetUp restores the uniform table so each case sees only its own writes.
        SetUp();
        ApplyUniformRamp(table_, c.part, c.side, c.colour.r, c.colour.g, c.colour.b);
        EXPECT_EQ(Changed(), c.entries) << c.part << " " << c.side;
    }
    // The helmet's second and third shades, on both sets.
    SetUp();
    // The home helmet writes entries 68 and 197, which the away case above also lists.
    ApplyUniformRamp(table_, UNIFORM_HELMET, UNIFORM_HOME, 200, 100, 150);
    EXPECT_EQ(At(table_, 68), (Rgb{130, 60, 90}));
    EXPECT_EQ(At(table_, 197), (Rgb{60, 20, 30}));
    // The away helmet's first entry is 67, the lowest of the entries it writes.
    EXPECT_EQ(UniformPartEntry(UNIFORM_HELMET, UNIFORM_AWAY), 67);
}

// The contrast entry 95 is black for light shoes and white for dark ones. The gray 128, 128, 128
// still counts as dark, and one more in blue makes it light. The table is not reset between cases
// because each case rewrites 94 and 95.
TEST_F(UniformColours, TheShoesContrastIsBlackOnLightShoesAndWhiteOnDark)
{
    struct {
        Rgb shoes;
        Rgb contrast;
    } cases[] = {{{250, 250, 250}, {0, 0, 0}},
                 {{100, 100, 100}, {255, 255, 255}},
                 {{128, 128, 128}, {255, 255, 255}},
                 {{128, 128, 129}, {0, 0, 0}}};
    for (auto& c : cases) {
        ApplyUniformRamp(table_, UNIFORM_SHOES, UNIFORM_HOME, c.shoes.r, c.shoes.g, c.shoes.b);
        EXPECT_EQ(At(table_, 95), c.contrast) << c.shoes.r << " " << c.shoes.b;
        // Four steps of 44 below the shoes. For example, 250 gives 250 − 176 = 74, and 100 falls
        // below zero and stops at 0.
        EXPECT_EQ(At(table_, 94).r, std::max(0, c.shoes.r - 4 * 44));
    }
}

class ArtImport : public ::testing::Test {
   protected:
    void SetUp() override
    {
        Headless::Reset();
        dir_ = fs::temp_directory_path() / ("artimport_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Each block is a packed header followed by one byte per pixel. The 0xEE fill marks a
        // block no import has written, as the artwork check after the logo import relies on.
        logo_ = Block(PACKED_DIB_HEADER + SMLG_WIDTH * SMLG_HEIGHT);
        artwork_ = Block(PACKED_DIB_HEADER + IMAG_WIDTH * IMAG_HEIGHT);
    }
    void TearDown() override
    {
        // Both blocks are freed before LiveBlocks() is checked, so only a block the import
        // allocated and kept would remain.
        GlobalFree(logo_);
        GlobalFree(artwork_);
        fs::remove_all(dir_);
        EXPECT_TRUE(Headless::LiveBlocks().empty());
    }
    static HGLOBAL Block(size_t n)
    {
        // GHND makes a moveable, zero-filled block. The memset then overwrites the zeros with
        // 0xEE.
        HGLOBAL h = GlobalAlloc(GHND, n);
        std::memset(GlobalLock(h), 0xEE, n);
        GlobalUnlock(h);
        return h;
    }
    int Import(const Bmp& bmp)
    {
        std::vector<char> b = bmp.Bytes();
        fs::path p = dir_ / "art.bmp";
        // trunc keeps a longer earlier art.bmp from leaving bytes past the new file's end.
        std::ofstream(p, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
        return ImportArtFile(p.c_str(), logo_, artwork_);
    }
    fs::path dir_;
    HGLOBAL logo_ = nullptr, artwork_ = nullptr;
};

TEST_F(ArtImport, ALogoOrArtworkOfTheRightKindReplacesItsBlockWhole)
{
    Bmp logo;
    logo.gap = 6;  // rows found where the file header says
    // A default Bmp has the logo's size, so it lands in logo_.
    ASSERT_EQ(Import(logo), 1);
    std::vector<BYTE> l = Contents(logo_);
    // The block starts with the 40-byte info header, whose width field sits at offset 4.
    EXPECT_EQ(l[0], 40);
    EXPECT_EQ(l[4], SMLG_WIDTH);
    EXPECT_EQ(l[40 + 5], 5);  // the colour table
    // The pixel rows follow the packed header directly. Both the first and the last pixel hold the
    // Bmp's fill of 7.
    EXPECT_EQ(l[PACKED_DIB_HEADER], 7);
    EXPECT_EQ(l.back(), 7);
    // A logo import leaves the artwork block unwritten.
    EXPECT_EQ(Contents(artwork_)[0], 0xEE);

    Bmp art;
    art.width = IMAG_WIDTH;
    art.height = IMAG_HEIGHT;
    art.colours = 256;
    art.fill = 9;
    ASSERT_EQ(Import(art), 1);
    EXPECT_EQ(Contents(artwork_).back(), 9);
    EXPECT_TRUE(Headless::MessageBoxes().empty());
}

TEST_F(ArtImport, AnythingElseIsRefusedWithABoxAndChangesNothing)
{
    // Builds a default Bmp with one change, so each refusal below is caused by that field alone.
    auto with = [](auto change) {
        Bmp b;
        change(b);
        return b;
    };
    struct {
        const char* what;
        Bmp bmp;
        const char* text;
    } cases[] = {
        {"45 wide", with([](Bmp& b) { b.width = 45; }), "valid dimensions"},
        {"top-down", with([](Bmp& b) { b.height = -SMLG_HEIGHT; }), "valid dimensions"},
        {"4 bits", with([](Bmp& b) { b.bits = 4; }), "256-color"},
        {"no planes", with([](Bmp& b) { b.planes = 0; }), "256-color"},
        {"2 planes", with([](Bmp& b) { b.planes = 2; }), "256-color"},
        {"compressed", with([](Bmp& b) { b.compression = 1; }), "256-color"},
        {"16 colours", with([](Bmp& b) { b.colours = 16; }), "256-color"},
        {"a byte short", with([](Bmp& b) { b.cut = 1; }), "256-color"},
        {"header only", with([](Bmp& b) { b.cut = 44 * 36 + 1024; }), "256-color"},
    };
    // Every case is checked against this copy at the end, so no refusal may write into the logo.
    std::vector<BYTE> before = Contents(logo_);
    for (auto& c : cases) {
        Headless::Reset();
        EXPECT_EQ(Import(c.bmp), 0) << c.what;
        auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].caption, "Vosklund!");
        EXPECT_NE(boxes[0].text.find(c.text), std::string::npos) << c.what << ": " << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("art.bmp"), std::string::npos);
    }
    EXPECT_EQ(Contents(logo_), before);
    // A missing file and null blocks are both refused with 0.
    EXPECT_EQ(ImportArtFile((dir_ / "missing.bmp").c_str(), logo_, artwork_), 0);
    EXPECT_EQ(ImportArtFile((dir_ / "art.bmp").c_str(), nullptr, nullptr), 0);
}

// A file that cannot be read is refused for what stands in its way, not
// for what a bitmap must be; the path shows as the program's boxes show
// paths, not as the file box hands it back ("sub\\art.bmp").
TEST_F(ArtImport, AFileThatCannotBeReadIsRefusedForWhatStandsInItsWay)
{
    // The relative "sub\\..." paths resolve against the current folder, so it is moved to dir_ and
    // restored at the end.
    char was[MAX_PATH] = "";
    GetCurrentDirectory(sizeof was, was);
    ASSERT_TRUE(SetCurrentDirectory(dir_.c_str()));
    SetSeasonDataDir(dir_.c_str());
    // A folder named like a bitmap gives a path that exists but cannot be read as a file.
    fs::create_directories(dir_ / "sub" / "folder.bmp");
    // Each backslash becomes the data directory's '/', and the relative path is made whole under
    // the current folder.
    const std::string shown = (dir_ / "sub").string() + "/";
    const struct {
        const char* path;
        std::string text;
    } cases[] = {
        {"sub\\missing.bmp", "The bitmap file " + shown +
                                 "missing.bmp cannot be imported into Vosklund.\nThere is no such file."},
        {"sub\\folder.bmp", "The bitmap file " + shown +
                                "folder.bmp cannot be imported into Vosklund.\nA folder stands at that name."},
    };
    const std::vector<BYTE> before = Contents(logo_);
    for (const auto& c : cases) {
        Headless::Reset();
        EXPECT_EQ(ImportArtFile(c.path, logo_, artwork_), 0) << c.path;
        const auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.path;
        EXPECT_EQ(boxes[0].text, c.text);
    }
    EXPECT_EQ(Contents(logo_), before);
    SetSeasonDataDir(nullptr);
    SetCurrentDirectory(was);
}

// The label shows a path with one kind of separator, the one the program's
// messages use (the data directory's), however it was typed or handed back
// by the file box.
TEST(FightSongName, AFolderIsShortenedToTheDrivesCharactersAndTheFileName)
{
    // The data directory picks the separator. The label keeps the path's first two characters,
    // then "..", the separator and the file name. For example, "/data/songs/fight.wav" with
    // "C:\\GAME" becomes "\\d..\\fight.wav". A bare name and an empty path are left as they are.
    const struct {
        const char* dataDir;
        const char* path;
        const char* shown;
    } cases[] = {
        {"/x/data", "C:\\SOUNDS\\TEAMS\\FIGHT.WAV", "C:../FIGHT.WAV"},
        {"/x/data", "/data/songs/fight.wav", "/d../fight.wav"},
        {"/x/data", "\\home\\me\\fight.wav", "/h../fight.wav"},
        {"/x/data", "sounds\\CHEER.WAV", "so../CHEER.WAV"},
        {"C:\\GAME", "C:\\SOUNDS\\TEAMS\\FIGHT.WAV", "C:..\\FIGHT.WAV"},
        {"C:\\GAME", "/data/songs/fight.wav", "\\d..\\fight.wav"},
        {"/x/data", "FIGHT.WAV", "FIGHT.WAV"},
        {"/x/data", "", ""},
    };
    for (const auto& c : cases) {
        SetSeasonDataDir(c.dataDir);
        char shown[64];
        FormatFightSongName(c.path, shown, sizeof shown);
        EXPECT_STREQ(shown, c.shown) << c.dataDir << " " << c.path;
    }
    // Restores the default data directory for later tests.
    SetSeasonDataDir(nullptr);
}

}  // namespace
