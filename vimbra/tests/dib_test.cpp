// Packed DIBs: files, copies, crops, checksums, difference pictures, the
// changed-rectangle search and the joining rule.
#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "helpers.h"
#include "plat/user.h"

using namespace vimbra_test;

namespace {

// Tests change the global join overhead and same-edges settings, so TearDown resets them before
// the leak check.
class Dib : public NoLeaks {
   protected:
    void TearDown() override
    {
        ResetJoinSettings();
        NoLeaks::TearDown();
    }
};

// The file a writer of the supported form makes for a w x h picture.
std::vector<BYTE> BitmapFile(int w, int h, bool fileHeader, BYTE first = 1)
{
    const DWORD stride = DIB_STRIDE(w);
    std::vector<BYTE> out;
    auto put = [&out](const void* p, size_t n) {
        out.insert(out.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
    };
    if (fileHeader) {
        // 0x4D42 is "BM" in little-endian order. Pixels start at 14 + 1064 = 1078.
        BITMAPFILEHEADER fh{0x4D42, DWORD(14 + 1064 + stride * h), 0, 0, 14 + 1064};
        put(&fh, sizeof fh);
    }
    BITMAPINFOHEADER bi{40, w, h, 1, 8, 0, stride * DWORD(h), 0, 0, 0, 0};
    put(&bi, sizeof bi);
    for (int i = 0; i < 256; ++i) {
        // Entry i is blue i, green 255 - i and red i / 2, so entry 3 has green 252.
        RGBQUAD q{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
        put(&q, 4);
    }
    // Pixel bytes wrap modulo 256, padding included.
    for (DWORD i = 0; i < stride * DWORD(h); ++i) out.push_back(BYTE(first + i));
    return out;
}

// Assumes the file has a 14-byte file header in front.
BITMAPINFOHEADER& InfoOf(std::vector<BYTE>& file)
{
    return *reinterpret_cast<BITMAPINFOHEADER*>(file.data() + 14);
}

TEST_F(Dib, CreateDIB_FiveByThreeHoldsTwentyFourPixelBytesAndAnIndexTable)
{
    PDIB dib = CreateDIB(5, 3);
    ASSERT_NE(dib, nullptr);
    // Rows of 5 round up to 8 bytes, so 3 rows take 24.
    EXPECT_EQ(dib->biSizeImage, 24u);
    EXPECT_EQ(GlobalSize(GlobalHandle(dib)), 1064u + 24u);
    const WORD* table = reinterpret_cast<const WORD*>(DIB_COLORS(dib));
    // The table holds 256 WORD indices 0 to 255 in its first 512 bytes; the other 256 WORDs are
    // zero.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], i);
    for (int i = 256; i < 512; ++i) ASSERT_EQ(table[i], 0);
    DeleteDIB(dib);
    // Zero or negative dimensions create nothing.
    EXPECT_EQ(CreateDIB(0, 3), nullptr);
    EXPECT_EQ(CreateDIB(3, -1), nullptr);
}

TEST_F(Dib, WriteDIB_WritesFileHeaderTableAndPixelsThatReadBack)
{
    PDIB dib = MakeDib(5, 3, [](int x, int y) { return BYTE(10 * y + x + 1); });
    const std::string path = TempPath("five.bmp");
    ASSERT_TRUE(WriteDIB(path.c_str(), dib));
    std::vector<BYTE> bytes = ReadBytes(path);
    // 14 + 1064 + 24 = 1102 bytes.
    ASSERT_EQ(bytes.size(), 1102u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    auto dword = [&bytes](size_t at) {
        DWORD v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    EXPECT_EQ(dword(2), 1102u);
    EXPECT_EQ(dword(10), 1078u);

    PDIB back = OpenDIB(path.c_str());
    ASSERT_NE(back, nullptr);
    // A DIB read from a file reports 256 used colours, so the original is set the same way before
    // comparing.
    dib->biClrUsed = 256;
    EXPECT_EQ(std::memcmp(back, dib, 1064 + 24), 0);
    DeleteDIB(back);
    DeleteDIB(dib);
}

TEST_F(Dib, OpenDIB_ReadsFilesWithAndWithoutFileHeaderAlike)
{
    const std::string with = TempPath("with.bmp"), without = TempPath("without.bmp");
    ASSERT_TRUE(WriteBytes(with, BitmapFile(6, 4, true)));
    ASSERT_TRUE(WriteBytes(without, BitmapFile(6, 4, false)));
    PDIB a = OpenDIB(with.c_str());
    PDIB b = OpenDIB(without.c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->biClrUsed, 256u);
    // Both files hold a 6 x 4 picture with 8-byte rows, 32 pixel bytes, and compare equal header,
    // table and pixels.
    EXPECT_EQ(std::memcmp(a, b, 1064 + 32), 0);
    EXPECT_EQ(DIB_BITS(a)[0], 1);
    EXPECT_EQ(DIB_COLORS(a)[3].rgbGreen, 252);
    DeleteDIB(a);
    DeleteDIB(b);
}

TEST_F(Dib, OpenDIB_ComputesAMissingImageSizeAndZeroFillsAShortFile)
{
    std::vector<BYTE> file = BitmapFile(7, 5, true);
    // With no stored size, 7-wide rows round to 8 bytes and 5 rows give 40.
    InfoOf(file).biSizeImage = 0;
    // 12 bytes are dropped, leaving 28 pixel bytes holding 1 to 28; the rest of the 40 must read
    // as zero.
    file.erase(file.end() - 12, file.end());  // the top row and a bit are missing
    const std::string path = TempPath("short.bmp");
    ASSERT_TRUE(WriteBytes(path, file));
    PDIB dib = OpenDIB(path.c_str());
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biSizeImage, 40u);
    EXPECT_EQ(DIB_BITS(dib)[27], 28);
    for (int i = 28; i < 40; ++i) EXPECT_EQ(DIB_BITS(dib)[i], 0) << i;
    DeleteDIB(dib);
}

TEST_F(Dib, OpenDIB_RefusesHeadersItCannotTrust)
{
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"longer header", [](BITMAPINFOHEADER& bi) { bi.biSize = 108; }},
        {"24 bits", [](BITMAPINFOHEADER& bi) { bi.biBitCount = 24; }},
        {"4 bits", [](BITMAPINFOHEADER& bi) { bi.biBitCount = 4; }},
        {"top-down height", [](BITMAPINFOHEADER& bi) { bi.biHeight = -bi.biHeight; }},
        {"zero width", [](BITMAPINFOHEADER& bi) { bi.biWidth = 0; }},
        {"negative width", [](BITMAPINFOHEADER& bi) { bi.biWidth = -8; }},
        {"huge width", [](BITMAPINFOHEADER& bi) { bi.biWidth = 0x7FFFFFF0; }},
        {"run-length coded", [](BITMAPINFOHEADER& bi) { bi.biCompression = BI_RLE8; }},
        {"image size too small", [](BITMAPINFOHEADER& bi) { bi.biSizeImage = 3; }},
    };
    // Every spoiled header gives null and the same message in the debug text.
    for (const Case& c : cases) {
        std::vector<BYTE> file = BitmapFile(8, 4, true);
        c.spoil(InfoOf(file));
        const std::string path = TempPath("bad.bmp");
        ASSERT_TRUE(WriteBytes(path, file));
        // Clearing first lets the search see only this case's message.
        Headless::ClearDebugText();
        EXPECT_EQ(OpenDIB(path.c_str()), nullptr) << c.what;
        EXPECT_NE(Headless::DebugText().find("not an 8-bit bitmap"), std::string::npos) << c.what;
    }
}

TEST_F(Dib, OpenDIB_ReportsMissingFilesAndNamesToTheDebugger)
{
    Headless::ClearDebugText();
    EXPECT_EQ(OpenDIB(nullptr), nullptr);
    EXPECT_EQ(OpenDIB("no such picture.bmp"), nullptr);
    EXPECT_EQ(Headless::DebugText(),
              "DIB: Bad filename pointer.\r\nDIB: Can't open \"no such picture.bmp\" for reading.\r\n");
    const std::string tiny = TempPath("tiny.bmp");
    // Four bytes are too short for any header.
    ASSERT_TRUE(WriteBytes(tiny, {'B', 'M', 1, 2}));
    EXPECT_EQ(OpenDIB(tiny.c_str()), nullptr);
}

TEST_F(Dib, WriteDIB_RemovesThePartialFileWhenTheDiskRefuses)
{
    PDIB dib = CreateDIB(64, 64);
    const std::string path = TempPath("full.bmp");
    // A file size limit makes the writes fail part way, as a full disk would.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored so the oversized write fails with an error instead of ending the process;
    // the limit and handler are restored right after.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &small);
    const BOOL written = WriteDIB(path.c_str(), dib);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    // The partial file must not be left behind.
    EXPECT_EQ(GetFileAttributes(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(WriteDIB(TempPath("no/such/folder/x.bmp").c_str(), dib));
    EXPECT_FALSE(WriteDIB(path.c_str(), nullptr));
    DeleteDIB(dib);
}

TEST_F(Dib, ChecksumDIB_IsCrc16ArcOverThePixelsWithoutPadding)
{
    PDIB dib = MakeDib(9, 1, [](int x, int) { return BYTE('1' + x); });
    // The pixels are the ASCII digits "123456789", whose CRC-16/ARC is 0xBB3D. Rows of 9 round to
    // 12, leaving 3 padding bytes.
    EXPECT_EQ(ChecksumDIB(dib), 0xBB3D);
    std::memset(DIB_BITS(dib) + 9, 0xEE, 3);  // padding does not count
    EXPECT_EQ(ChecksumDIB(dib), 0xBB3D);
    DeleteDIB(dib);
    EXPECT_EQ(ChecksumDIB(nullptr), 0);
}

TEST_F(Dib, ChecksumDIB_LeavesACodedPictureWithItsOwner)
{
    PDIB dib = CreateDIB(4, 4);
    // Any non-zero coding makes ChecksumDIB return 0 without freeing the block.
    dib->biCompression = 7;
    EXPECT_EQ(ChecksumDIB(dib), 0);
    EXPECT_NE(GlobalHandle(dib), nullptr);
    DeleteDIB(dib);  // the fixture sees a double free or a leak otherwise
}

TEST_F(Dib, DeltaOffsetDIB_KeepsOnlyTheChangedPixelsAndUpdatesTheReference)
{
    PDIB ref = MakeDib(8, 6, [](int x, int y) { return BYTE(x + y); });
    // Placed at (2, 3), each new pixel equals the reference pixel there, x + 2 + y + 3, except (1,
    // 1), which is 200.
    PDIB next = MakeDib(3, 2, [](int x, int y) { return BYTE(x == 1 && y == 1 ? 200 : x + 2 + y + 3); });
    PDIB delta = DeltaOffsetDIB(next, 2, 3, ref);
    ASSERT_EQ(delta, next);
    const BYTE marker = BYTE(DIB_MARKER(delta));
    EXPECT_EQ(marker, 1);  // the smallest colour the new picture does not use
    EXPECT_EQ(DIB_CODING(delta), 0u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(delta, x, y), x == 1 && y == 1 ? 200 : marker);
    // The changed pixel is written into the reference at (2 + 1, 3 + 1); unchanged places keep
    // their values, such as 2 + 3 = 5.
    EXPECT_EQ(Pixel(ref, 3, 4), 200);
    EXPECT_EQ(Pixel(ref, 2, 3), 5);
    // Already a difference picture: refused and freed.
    PDIB again = CopyDIB(delta);
    EXPECT_EQ(DeltaOffsetDIB(again, 0, 0, ref), nullptr);
    DeleteDIB(delta);
    DeleteDIB(ref);
}

TEST_F(Dib, DeltaOffsetDIB_RefusesPlacesOutsideTheReferenceWithoutTouchingIt)
{
    struct Case {
        int x, y;
    } cases[] = {{-1, 0}, {0, -1}, {-3, -3}, {6, 0}, {0, 5}};
    PDIB ref = MakeDib(8, 6, [](int x, int y) { return BYTE(x * y); });
    const WORD before = ChecksumDIB(ref);
    for (const Case& c : cases) {
        PDIB next = MakeDib(3, 2, [](int, int) { return BYTE(99); });
        EXPECT_EQ(DeltaOffsetDIB(next, c.x, c.y, ref), nullptr) << c.x << "," << c.y;  // next is freed
        // An unchanged checksum shows the reference was not written.
        EXPECT_EQ(ChecksumDIB(ref), before);
    }
    DeleteDIB(ref);
}

TEST_F(Dib, DeltaDIB_OfAPictureUsingEveryColourHasNoMarker)
{
    // Every colour 0 to 255 is in use, so no marker is free. The difference keeps all pixels and
    // coding 0, and (5, 5) stays 16 * 5 + 5 = 85.
    PDIB ref = MakeDib(16, 16, [](int x, int y) { return BYTE(16 * y + x); });
    PDIB next = MakeDib(16, 16, [](int x, int y) { return BYTE(16 * y + x); });
    PDIB delta = DeltaDIB(next, ref);
    ASSERT_EQ(delta, next);
    EXPECT_EQ(delta->biCompression, 0u);
    EXPECT_EQ(Pixel(delta, 5, 5), 85);
    DeleteDIB(delta);
    DeleteDIB(ref);
}

TEST_F(Dib, DIBFindNewRects_IdenticalPicturesGiveTheOneEmptyRectangle)
{
    PDIB ref = MakeDib(20, 10, [](int x, int) { return BYTE(x); });
    PDIB delta = DeltaDIB(MakeDib(20, 10, [](int x, int) { return BYTE(x); }), ref);
    RECT rects[8];
    int count = 8;
    // With no changed pixel, the result is one all-zero rectangle.
    DIBFindNewRects(delta, rects, &count, 4, TRUE, FALSE, 2);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(rects[0].left | rects[0].top | rects[0].right | rects[0].bottom, 0);
    DeleteDIB(delta);
    DeleteDIB(ref);
}

TEST_F(Dib, DIBFindNewRects_CoversEveryChangedPixelAndEnds)
{
    // Small regions, tiny minimum sizes and a split factor of 1 once split
    // regions into themselves for ever.
    struct Case {
        int minSize, split;
        BOOL tighten, sameEdges;
    } cases[] = {{4, 2, TRUE, FALSE},  {0, 2, TRUE, FALSE}, {-1, 2, FALSE, FALSE}, {-5, 1, TRUE, FALSE},
                 {0, 0, FALSE, FALSE}, {1, 3, TRUE, TRUE},  {0, 2, FALSE, TRUE}};
    auto changed = [](int x, int y) {
        // One single pixel and a 4 x 3 block: 13 changed pixels.
        return (x == 3 && y == 2) || (x >= 30 && x <= 33 && y >= 15 && y <= 17);
    };
    for (const Case& c : cases) {
        PDIB ref = CreateDIB(40, 20);
        PDIB delta =
            DeltaDIB(MakeDib(40, 20, [&](int x, int y) { return BYTE(changed(x, y) ? 9 : 0); }), ref);
        ASSERT_NE(delta, nullptr);
        // Joining is given no overhead in every case; TearDown restores the default.
        SetJoinRectOverhead(0);
        RECT rects[16];
        int count = 16;
        DIBFindNewRects(delta, rects, &count, c.minSize, c.tighten, c.sameEdges, c.split);
        ASSERT_GE(count, 1);
        ASSERT_LE(count, 16);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                if (!changed(x, y)) continue;
                bool covered = false;
                for (int i = 0; i < count; ++i)
                    covered |= x >= rects[i].left && x <= rects[i].right && y >= rects[i].top &&
                               y <= rects[i].bottom;
                EXPECT_TRUE(covered) << x << "," << y << " min " << c.minSize << " split " << c.split;
            }
        // Only tightened rectangles without the same-edges rule are held to cover exactly the
        // changed pixels.
        if (c.tighten && !c.sameEdges) {
            long area = 0;
            for (int i = 0; i < count; ++i)
                area += (rects[i].right - rects[i].left + 1) * (rects[i].bottom - rects[i].top + 1);
            EXPECT_EQ(area, 1 + 12) << "tightened rectangles hold only changed pixels";
        }
        DeleteDIB(delta);
        DeleteDIB(ref);
    }
}

TEST_F(Dib, DIBFindNewRects_WritesNothingIntoAnEmptyArray)
{
    PDIB dib = CreateDIB(4, 4);
    RECT sentinel{7, 7, 7, 7};
    // A count of 0 means no room, so the sentinel must stay as it was.
    int count = 0;
    DIBFindNewRects(dib, &sentinel, &count, 1, TRUE, FALSE, 2);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sentinel.left, 7);
    count = 1;
    DIBFindNewRects(dib, &sentinel, &count, 1, TRUE, FALSE, 2);  // no marker: the whole picture
    EXPECT_EQ(count, 1);
    // The whole 4 x 4 picture spans columns 0 to 3.
    EXPECT_EQ(sentinel.right, 3);
    DeleteDIB(dib);
}

TEST_F(Dib, ShouldJoinRect_FollowsOverheadAndSameEdgesRules)
{
    struct Case {
        LONG overhead;
        bool sameEdges;
        RECT a, b;
        bool join;
    } cases[] = {
        {3000, false, {0, 0, 9, 9}, {50, 0, 59, 9}, true},     // 81 + 81 + 3000 > 59 x 9
        {3000, false, {0, 0, 9, 9}, {410, 0, 419, 9}, false},  // 3162 < 419 x 9
        {0, false, {0, 0, 9, 9}, {5, 5, 14, 14}, false},       // 162 > 196 fails
        {0, false, {0, 0, 9, 9}, {0, 0, 9, 9}, true},
        {-1, false, {0, 0, 9, 9}, {0, 9, 9, 18}, true},      // 162 < 1.2 x 162
        {-1, false, {0, 0, 9, 9}, {0, 30, 9, 39}, false},    // 351 < 194.4 fails
        {3000, true, {0, 0, 9, 9}, {0, 500, 9, 600}, true},  // equal left and right
        {3000, true, {0, 0, 9, 9}, {500, 0, 600, 9}, true},  // equal top and bottom
        {3000, true, {0, 0, 9, 9}, {1, 1, 9, 9}, false},
        {3000, false, {0, 0, 40000, 40000}, {80000, 80000, 120000, 120000}, false},  // no 32-bit wrap
    };
    for (const Case& c : cases) {
        // Both settings are global, so each case sets both before asking.
        SetJoinRectOverhead(c.overhead);
        SetSameEdges(c.sameEdges);
        RECT a = c.a, b = c.b;
        EXPECT_EQ(ShouldJoinRect(&a, &b) != 0, c.join)
            << c.a.left << "," << c.b.left << " overhead " << c.overhead;
    }
}

TEST_F(Dib, TrimDIB_CropsToContentOrToARectangleClippedToThePicture)
{
    // Content sits in columns 2 to 4 and rows 1 to 2, with value 10 * y + x.
    auto content = [](int x, int y) { return BYTE(x >= 2 && x <= 4 && y >= 1 && y <= 2 ? 10 * y + x : 0); };
    PDIB dib = MakeDib(7, 5, content);
    POINT origin{};
    PDIB trimmed = TrimDIB(dib, nullptr, &origin);  // frees dib
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->biWidth, 3);
    EXPECT_EQ(trimmed->biHeight, 2);
    // 3-wide rows round to 4 bytes, so 2 rows take 8.
    EXPECT_EQ(trimmed->biSizeImage, 8u);
    EXPECT_EQ(origin.x, 2);
    EXPECT_EQ(origin.y, 1);
    EXPECT_EQ(Pixel(trimmed, 0, 0), 12);
    EXPECT_EQ(Pixel(trimmed, 2, 1), 24);

    // Clipped to the 3 x 2 picture, this keeps columns 0 to 1 of row 0, which hold 12 and 13. The
    // input is freed.
    RECT outside{-5, -5, 1, 0};
    PDIB corner = TrimDIB(trimmed, &outside, &origin);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->biWidth, 2);
    EXPECT_EQ(corner->biHeight, 1);
    EXPECT_EQ(Pixel(corner, 1, 0), 13);
    RECT away{50, 50, 60, 60};
    EXPECT_EQ(TrimDIB(corner, &away, &origin), nullptr);  // kept by the caller
    DeleteDIB(corner);

    // An all-zero picture has no content to crop to, so TrimDIB returns null and the caller keeps
    // the picture.
    PDIB empty = CreateDIB(4, 4);
    EXPECT_EQ(TrimDIB(empty, nullptr, &origin), nullptr);
    DeleteDIB(empty);
}

TEST_F(Dib, GetDIBMinRect_OfAnEmptyPictureIsInsideOut)
{
    PDIB dib = CreateDIB(6, 4);
    int l, r, b, t;
    // With no set pixel, left starts at width - 1 and right at 0, bottom at height - 1 and top at
    // 0, so the box is inside out.
    EXPECT_EQ(GetDIBMinRect(dib, &l, &r, &b, &t), dib);
    EXPECT_EQ(l, 5);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(t, 0);
    *GetDIBPixelAddress(dib, 4, 0) = 1;  // top row: row 3 from the bottom
    GetDIBMinRect(dib, &l, &r, &b, &t);
    EXPECT_EQ(l, 4);
    EXPECT_EQ(r, 4);
    // Rows are counted from the bottom, so the top picture row is row 3.
    EXPECT_EQ(b, 3);
    EXPECT_EQ(t, 3);
    DeleteDIB(dib);
}

TEST_F(Dib, GetDIBTemplateNumbers_FindsTheCellFromTheCornerColour)
{
    struct Case {
        int w, h, cellW, cellH;
    } cases[] = {{12, 10, 4, 5}, {12, 10, 12, 10}, {9, 9, 3, 9}};
    for (const Case& c : cases) {
        // Grid lines of colour 7 at every cell origin; an unrepeated corner gives the whole sheet.
        PDIB sheet = MakeDib(c.w, c.h, [&](int x, int y) {
            if (x == 0 && y == 0) return BYTE(7);
            const bool line =
                (c.cellW < c.w && x % c.cellW == 0) && (c.cellH < c.h ? y % c.cellH == 0 : y == 0);
            return BYTE(line ? 7 : 3);
        });
        POINT cell{};
        // The result is the cell height, and the cell size comes back in cell.
        EXPECT_EQ(GetDIBTemplateNumbers(sheet, &cell), c.cellH);
        EXPECT_EQ(cell.x, c.cellW);
        EXPECT_EQ(cell.y, c.cellH);
        DeleteDIB(sheet);
    }
}

TEST_F(Dib, PadAndRectCopiesPadRowsAsWritten)
{
    PDIB dib = MakeDib(3, 2, [](int x, int y) { return BYTE(1 + x + 3 * y); });
    // Arguments are left, top, right and bottom padding: 3 + 1 + 0 = 4 wide and 2 + 2 + 1 = 5
    // high. Original (0, 0) moves to (1, 2), and original (2, 1), which is 6, moves to (3, 3).
    PDIB padded = PadCopyDIB(dib, 1, 2, 0, 1);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(padded->biWidth, 4);
    EXPECT_EQ(padded->biHeight, 5);
    EXPECT_EQ(Pixel(padded, 0, 2), 0);
    EXPECT_EQ(Pixel(padded, 1, 2), 1);
    EXPECT_EQ(Pixel(padded, 3, 3), 6);
    EXPECT_EQ(Pixel(padded, 3, 4), 0);
    EXPECT_EQ(PadCopyDIB(dib, -1, 0, 0, 0), nullptr);

    BOOL allZero = TRUE;
    // Columns 1 to 2 of rows 0 to 1. Original (1, 1) = 5 becomes (0, 1), and the rectangle holds
    // non-zero pixels, so allZero is cleared.
    PDIB part = CopyDIBRectToDIB(dib, 1, 0, 2, 1, &allZero);
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(allZero);
    EXPECT_EQ(Pixel(part, 0, 1), 5);
    // Index 2 is the padding of the first stored row, which is picture row 1 (5, 6).
    EXPECT_EQ(DIB_BITS(part)[2], 6);  // the padding repeats the row's last pixel
    // Column 3 is past the 3-wide picture.
    EXPECT_EQ(CopyDIBRectToDIB(dib, 1, 0, 3, 1, &allZero), nullptr);
    PDIB blank = CreateDIB(3, 3);
    PDIB none = CopyDIBRectToDIB(blank, 0, 0, 1, 1, &allZero);
    EXPECT_TRUE(allZero);
    for (PDIB p : {dib, padded, part, blank, none}) DeleteDIB(p);
}

TEST_F(Dib, FillDIBRect_ClampsAndHonoursBothRowOrders)
{
    for (bool topDown : {false, true}) {
        // The same 6 x 4 picture, bottom up and then top down, over 8-byte rows.
        BITMAPINFOHEADER bi{40, 6, topDown ? -4 : 4, 1, 8, 0, 0, 0, 0, 0, 0};
        BYTE bits[8 * 4] = {};
        // Clamped to the picture, this fills columns 4 to 5 of rows 0 to 1.
        RECT r{4, -3, 20, 1};
        ASSERT_TRUE(FillDIBRect(&bi, bits, &r, 9));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const DWORD at = GetPixelOffsetTopDown(x, y, 6, 4, topDown);
                EXPECT_EQ(bits[at], x >= 4 && y <= 1 ? 9 : 0)
                    << x << "," << y << (topDown ? " top-down" : "");
            }
        RECT away{7, 0, 9, 3};
        // A rectangle wholly outside, or a null rectangle, fills nothing and returns FALSE.
        EXPECT_FALSE(FillDIBRect(&bi, bits, &away, 9));
        EXPECT_FALSE(FillDIBRect(&bi, bits, nullptr, 9));
    }
}

TEST_F(Dib, PixelAddressesCountYFromTheTop)
{
    struct Case {
        int x, y;
        BOOL topDown;
        DWORD offset;
    } cases[] = {{0, 0, FALSE, 16}, {2, 1, FALSE, 10}, {2, 1, TRUE, 10}, {4, 0, TRUE, 4},
                 {5, 0, FALSE, 0},  {-1, 0, TRUE, 0},  {0, 3, FALSE, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPixelOffsetTopDown(c.x, c.y, 5, 3, c.topDown), c.offset) << c.x << c.y;
    PDIB dib = CreateDIB(5, 3);
    // y 2 is the bottom row, stored first.
    EXPECT_EQ(GetDIBPixelAddress(dib, 1, 2), DIB_BITS(dib) + 1);
    EXPECT_EQ(GetDIBPixelAddress(dib, 5, 0), nullptr);
    EXPECT_EQ(GetPixelAddress(DIB_BITS(dib), 0, -1, 5, 3), nullptr);
    DeleteDIB(dib);
}

TEST_F(Dib, CopiesKeepTheirSourceAndBlockSize)
{
    PDIB dib = MakeDib(5, 2, [](int x, int) { return BYTE(x + 1); });
    // Palette entry 7 is changed so the copies can show whether colours travel.
    DIB_COLORS(dib)[7] = RGBQUAD{1, 2, 3, 0};
    PDIB copy = CopyDIB(dib);
    EXPECT_EQ(std::memcmp(copy, dib, 1064 + 16), 0);
    PDIB compatible = CreateCompatibleDIB(dib);
    EXPECT_EQ(GlobalSize(GlobalHandle(compatible)), GlobalSize(GlobalHandle(dib)));
    EXPECT_EQ(Pixel(compatible, 1, 0), 0);
    // A compatible DIB has the source's block size but zero pixels and the index table, where
    // entry 7 reads 7.
    EXPECT_EQ(reinterpret_cast<WORD*>(DIB_COLORS(compatible))[7], 7);
    CopyDIBPaletteToDIB(compatible, dib);
    // RGBQUAD is blue, green, red, so the copied entry's red is 3.
    EXPECT_EQ(DIB_COLORS(compatible)[7].rgbRed, 3);
    EXPECT_EQ(CopyDIB(nullptr), nullptr);
    for (PDIB p : {dib, copy, compatible}) DeleteDIB(p);
}

TEST_F(Dib, RectangleHelpers)
{
    RECT e;
    DibSetRectEmpty(&e);
    EXPECT_TRUE(DibIsRectEmpty(&e));
    RECT a{0, 0, 4, 4}, b{3, 2, 9, 9}, out;
    // Rectangles are inclusive: {0,0,4,4} and {3,2,9,9} overlap in {3,2,4,4}.
    EXPECT_TRUE(DibIntersectRect(&out, &a, &b));
    EXPECT_EQ(out.left, 3);
    EXPECT_EQ(out.bottom, 4);
    RECT c{5, 5, 6, 6};
    // {5,5,6,6} begins past column and row 4, so the rectangles do not touch.
    EXPECT_FALSE(DibIntersectRect(&out, &a, &c));
    EXPECT_TRUE(DibUnionRect(&out, &a, &c));
    EXPECT_EQ(out.right, 6);
    RECT single{2, 2, 2, 2};
    // Being inclusive, a rectangle of one pixel is not empty.
    EXPECT_FALSE(DibIsRectEmpty(&single));
}

TEST(DibOutlets, PumpingPutsAQuitBackForTheCallersLoop)
{
    PostQuitMessage(7);
    // Pumping takes the quit message and posts it again with its code, so the caller's own loop
    // still sees it.
    DibPumpMessages();
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(DibOutlets, TraceLinesNameTheSourceAndLine)
{
    struct Case {
        const char* source;
        int line;
        const char* text;
    } cases[] = {{"DIB", 0, "DIB: m\r\n"},
                 {"ANIMATE", 12, "ANIMATE line 12: m\r\n"},
                 {nullptr, 0, "m\r\n"},
                 {nullptr, 3, " line 3: m\r\n"}};
    for (const Case& c : cases) {
        Headless::ClearDebugText();
        // A line has the source, " line N" when N is not 0, then ": ", the text and CRLF; the last
        // argument does not show in the text.
        AnimDebugTrace(c.source, c.line, "m", 99);
        EXPECT_EQ(Headless::DebugText(), c.text);
    }
}

TEST(DibOutletsDeathTest, AssertionEndsTheProcessWithCodeThree)
{
    // The threadsafe style runs the death test in a freshly started copy of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An assertion failure ends the process with exit code 3.
    EXPECT_EXIT(AnimAssertFail("DIB", 42), ::testing::ExitedWithCode(3), "");
}

}  // namespace
