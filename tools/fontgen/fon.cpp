#include <string>

#include "bytes.h"
#include "fontgen.h"
#include "glyphs.h"

namespace fontgen {

namespace {

using genlib::Bytes;

constexpr int kFirst = 32, kLast = 255;

// How one face lays the 5x8 dots into its cell.
struct FaceSpec {
    const char* name;
    int cellWidth, cellHeight, ascent, internalLeading;
    int weight;
    int dotLeft;   // x of column 0
    int pitchX;    // pixels from one column to the next
    int dotWidth;  // lit pixels per dot across, thickening included
    int top;       // y of row 0
};

constexpr FaceSpec kFaces[] = {
    // 16-pixel cell, a dot 1 x 2 pixels, thickened one pixel to the right.
    {"fdlg", 8, 16, 14, 0, 400, 1, 1, 2, 0},
    // The same thickened two pixels, for default push buttons.
    {"fdlg", 8, 16, 14, 0, 700, 1, 1, 3, 0},
    // Dots 1 x 2 at a pitch of 2 x 2, so the gaps between them show,
    // below a 2-pixel top margin.
    {"LiquidCrystal", 10, 18, 16, 2, 400, 1, 2, 1, 2},
};

// Pixel rows of one character in its cell. A dot is thickened to the
// right only while a pixel stays dark before the next dot of its row, so
// dots one column apart ("m", "w", "M") keep their gap instead of running
// into a solid bar.
std::vector<std::vector<bool>> Cell(const FaceSpec& f, unsigned char c)
{
    std::vector<std::vector<bool>> px(size_t(f.cellHeight), std::vector<bool>(size_t(f.cellWidth), false));
    const genlib::Glyph5x8& g = genlib::GlyphOf(c);
    for (int row = 0; row < 8; ++row) {
        auto dotAt = [&](int x) {
            for (int col = 0; col < 5; ++col)
                if (g.Dot(col, row) && f.dotLeft + col * f.pitchX == x) return true;
            return false;
        };
        for (int col = 0; col < 5; ++col) {
            if (!g.Dot(col, row)) continue;
            const int left = f.dotLeft + col * f.pitchX;
            for (int dx = 0; dx < f.dotWidth; ++dx) {
                const int x = left + dx;
                if (dx > 0 && !dotAt(x) && dotAt(x + 1)) break;
                for (int dy = 0; dy < 2; ++dy) {
                    const int y = f.top + 2 * row + dy;
                    if (x < f.cellWidth && y < f.cellHeight) px[size_t(y)][size_t(x)] = true;
                }
            }
        }
    }
    return px;
}

// A font in the 2.0 layout: 118-byte header, the character table (width and
// offset of each character, plus one entry past the last), the glyphs as
// columns of bytes, then the face name.
std::vector<uint8_t> FontResource(const FaceSpec& f)
{
    const int count = kLast - kFirst + 1;
    const int columns = (f.cellWidth + 7) / 8;
    const int glyphBytes = columns * f.cellHeight;
    const int printable = 127 - kFirst;  // 32..126 have bitmaps; the rest share '?'
    const size_t tableAt = 118;
    const size_t bitsAt = tableAt + size_t(count + 1) * 4;
    const size_t faceAt =
        bitsAt + size_t(printable + 1) * size_t(glyphBytes);  // + a blank for the last entry
    const size_t total = faceAt + std::string(f.name).size() + 1;

    Bytes b;
    b.U16(0x0200);
    b.U32(uint32_t(total));
    b.Field("Vosklund dialog and panel faces", 60);
    b.U16(0);   // raster
    b.U16(12);  // points at 96 dpi: 16 pixels to the em
    b.U16(96);
    b.U16(96);
    b.U16(unsigned(f.ascent));
    b.U16(unsigned(f.internalLeading));
    b.U16(0);
    b.U8(0);  // italic
    b.U8(0);  // underline
    b.U8(0);  // strike-out
    b.U16(unsigned(f.weight));
    b.U8(0);                       // ANSI
    b.U16(unsigned(f.cellWidth));  // fixed width
    b.U16(unsigned(f.cellHeight));
    b.U8(0x30);                    // fixed pitch (bit 0 clear), modern family
    b.U16(unsigned(f.cellWidth));  // average width
    b.U16(unsigned(f.cellWidth));  // maximum width
    b.U8(kFirst);
    b.U8(kLast);
    b.U8('?' - kFirst);                          // default character
    b.U8(' ' - kFirst);                          // break character
    b.U16(unsigned((printable + 1) * columns));  // bytes in a row of all glyphs
    b.U32(0);                                    // device name
    b.U32(uint32_t(faceAt));
    b.U32(0);
    b.U32(uint32_t(bitsAt));
    b.U8(0);

    auto offsetOf = [&](int c) {
        if (c > 126) c = '?';
        return uint32_t(bitsAt + size_t(c - kFirst) * size_t(glyphBytes));
    };
    for (int c = kFirst; c <= kLast; ++c) {
        b.U16(unsigned(f.cellWidth));
        b.U16(offsetOf(c));
    }
    b.U16(unsigned(f.cellWidth));
    b.U16(uint32_t(bitsAt + size_t(printable) * size_t(glyphBytes)));  // the blank past the end

    for (int c = kFirst; c <= 126; ++c) {
        auto px = Cell(f, static_cast<unsigned char>(c));
        for (int col = 0; col < columns; ++col)
            for (int y = 0; y < f.cellHeight; ++y) {
                unsigned byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    int x = col * 8 + bit;
                    if (x < f.cellWidth && px[size_t(y)][size_t(x)]) byte |= 0x80u >> bit;
                }
                b.U8(byte);
            }
    }
    b.Zeros(size_t(glyphBytes));
    b.Text(f.name);
    b.U8(0);
    return std::move(b.data);
}

// The font directory: per font its resource number, the header up to the
// face-name offset, then empty device name and the face name.
std::vector<uint8_t> FontDirectory(const std::vector<std::vector<uint8_t>>& fonts)
{
    Bytes b;
    b.U16(unsigned(fonts.size()));
    for (size_t i = 0; i < fonts.size(); ++i) {
        b.U16(unsigned(i + 1));
        b.data.insert(b.data.end(), fonts[i].begin(), fonts[i].begin() + 109);
        b.U32(0);
        b.U8(0);
        b.Text(kFaces[i].name);
        b.U8(0);
    }
    return std::move(b.data);
}

// A DOS stub that says what the file is and exits.
void DosStub(Bytes& b, uint32_t newHeaderAt)
{
    b.Text("MZ");
    b.U16(newHeaderAt);  // bytes in the last page
    b.U16(1);            // pages
    b.U16(0);            // relocations
    b.U16(4);            // header paragraphs
    b.U16(0);
    b.U16(0xFFFF);
    b.U16(0);     // ss
    b.U16(0xB8);  // sp
    b.U16(0);     // checksum
    b.U16(0);     // ip
    b.U16(0);     // cs
    b.U16(0x40);  // relocation table
    b.U16(0);     // overlay
    b.Zeros(0x3C - b.Size());
    b.U32(newHeaderAt);
    // push cs; pop ds; mov dx, 0Eh; mov ah, 9; int 21h; mov ax, 4C01h; int 21h
    const uint8_t code[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                            0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
    for (uint8_t c : code) b.U8(c);
    b.Text("This is a font resource file.\r\r\n$");
    b.Zeros(newHeaderAt - b.Size());
}

}  // namespace

std::vector<uint8_t> MakeDialogFontFile()
{
    constexpr unsigned kShift = 4;
    constexpr uint32_t kNe = 0x80;
    std::vector<std::vector<uint8_t>> fonts;
    for (const FaceSpec& f : kFaces) fonts.push_back(FontResource(f));
    std::vector<uint8_t> dir = FontDirectory(fonts);

    // Tables after the 64-byte new header, offsets from its start.
    Bytes res;
    res.U16(kShift);
    size_t dirEntry = 0;
    std::vector<size_t> fontEntries;
    res.U16(0x8007);  // font directory
    res.U16(1);
    res.U32(0);
    dirEntry = res.Size();
    res.Zeros(12);
    res.U16(0x8008);  // fonts
    res.U16(unsigned(fonts.size()));
    res.U32(0);
    for (size_t i = 0; i < fonts.size(); ++i) {
        fontEntries.push_back(res.Size());
        res.Zeros(12);
    }
    res.U16(0);
    size_t dirName = res.Size();
    res.U8(7);
    res.Text("FONTDIR");
    res.U8(0);

    Bytes resident;
    resident.U8(4);
    resident.Text("FDLG");
    resident.U16(0);
    resident.U8(0);

    std::string description = "FONTRES 100,96,96 : fdlg 12, fdlg 12 bold, LiquidCrystal 12";
    Bytes nonresident;
    nonresident.U8(unsigned(description.size()));
    nonresident.Text(description);
    nonresident.U16(0);
    nonresident.U8(0);

    const uint32_t resAt = 0x40;
    const uint32_t residentAt = resAt + uint32_t(res.Size());
    const uint32_t modRefAt = residentAt + uint32_t(resident.Size());
    const uint32_t importAt = modRefAt;  // no module references
    const uint32_t entryAt = importAt + 1;
    const uint32_t nonresidentFileAt = kNe + entryAt + 1;

    // Resources follow, each on a 16-byte boundary.
    uint32_t at = nonresidentFileAt + uint32_t(nonresident.Size());
    auto align = [](uint32_t v) { return (v + (1u << kShift) - 1) & ~((1u << kShift) - 1); };
    auto place = [&](size_t entry, const std::vector<uint8_t>& data, unsigned id, unsigned flags) {
        at = align(at);
        res.SetU16(entry, at >> kShift);
        res.SetU16(entry + 2, align(uint32_t(data.size())) >> kShift);
        res.SetU16(entry + 4, flags);
        res.SetU16(entry + 6, id);
        uint32_t mine = at;
        at += uint32_t(data.size());
        return mine;
    };
    std::vector<uint32_t> positions;
    positions.push_back(place(dirEntry, dir, unsigned(dirName), 0x0070));  // named, preloaded
    for (size_t i = 0; i < fonts.size(); ++i)
        positions.push_back(place(fontEntries[i], fonts[i], 0x8000u | unsigned(i + 1), 0x1030));

    Bytes b;
    DosStub(b, kNe);
    b.Text("NE");
    b.U8(5);
    b.U8(10);
    b.U16(entryAt);
    b.U16(1);
    b.U32(0);
    b.U16(0x8000);  // a library
    b.U16(0);
    b.U16(0);
    b.U16(0);
    b.U32(0);
    b.U32(0);
    b.U16(0);  // segments
    b.U16(0);  // module references
    b.U16(unsigned(nonresident.Size()));
    b.U16(0x40);  // segment table (empty)
    b.U16(resAt);
    b.U16(residentAt);
    b.U16(modRefAt);
    b.U16(importAt);
    b.U32(nonresidentFileAt);
    b.U16(0);
    b.U16(kShift);
    b.U16(0);
    b.U8(2);  // for Windows
    b.U8(0);
    b.U16(0);
    b.U16(0);
    b.U16(0);
    b.U16(0x0300);
    b.Append(res.data);
    b.Append(resident.data);
    b.U8(0);  // imported names
    b.U8(0);  // entry table
    b.Append(nonresident.data);
    std::vector<const std::vector<uint8_t>*> blocks = {&dir};
    for (auto& f : fonts) blocks.push_back(&f);
    for (size_t i = 0; i < blocks.size(); ++i) {
        b.Zeros(positions[i] - b.Size());
        b.Append(*blocks[i]);
    }
    b.PadTo(1u << kShift);
    return std::move(b.data);
}

}  // namespace fontgen
