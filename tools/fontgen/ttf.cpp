/*
 * Builds a TrueType file in memory from the 5x8 letter design and the 3x7 digit design, each lit
 * dot becoming its own square contour. Outlines assigns glyphs: glyph 0 is a '?'-shaped .notdef,
 * 32-126 follow in order, and 127-255 reuse '?'. MakeScoreboardFont fills glyf and loca while
 * gathering bounds and maxima, then builds the fixed tables. It lays the ten tables out in tag
 * order with checksums and patches head's checksum adjustment over the finished file.
 */
#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "fontgen.h"
#include "glyphs.h"

namespace fontgen {

namespace {

// Outline fonts are big-endian throughout.
struct BeBytes {
    std::vector<uint8_t> data;
    void U8(unsigned v) { data.push_back(uint8_t(v)); }
    void U16(unsigned v)
    {
        U8((v >> 8) & 0xFF);
        U8(v & 0xFF);
    }
    // Negative values are written as their 16-bit two's complement, so -128 becomes 0xFF80.
    void I16(int v) { U16(uint16_t(int16_t(v))); }
    void U32(uint32_t v)
    {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    // Copies exactly four bytes, so t must have at least four characters.
    void Tag(const char* t) { data.insert(data.end(), t, t + 4); }
    void Zeros(size_t n) { data.insert(data.end(), n, 0); }
    // Each table must start on a 4-byte boundary and checksums read whole words, so tables are
    // padded with zeros.
    void Pad4()
    {
        while (data.size() % 4) data.push_back(0);
    }
    // Overwrites a word already written; used for the checksum adjustment once the whole file
    // exists.
    void SetU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i) data[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    }
};

// 1152 is 9 dots of 128: 8 above the baseline and one below.
constexpr int kUnitsPerEm = 1152;
constexpr int kP = 128;  // one dot
constexpr int kAscender = 8 * kP, kDescender = -kP;

struct Outline {
    int advance = 0;
    std::vector<std::pair<int, int>> dots;  // (column, row), row 0 at the top of the body
};

// Row r of the design covers y from (6 - r) P to (7 - r) P: rows 0-6 stand
// on the baseline and row 7 hangs below it.
std::vector<Outline> Outlines(std::vector<int>* glyphOfChar)
{
    std::vector<Outline> glyphs;
    auto design = [](unsigned char c) {
        Outline o;
        o.advance = 6 * kP;
        const genlib::Glyph5x8& g = genlib::GlyphOf(c);
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 5; ++col)
                if (g.Dot(col, r)) o.dots.push_back({col, r});
        return o;
    };
    // Glyph 0 must be .notdef, so a '?' shape is pushed first; the real '?' still gets its own
    // glyph in the loop. Codes 0-31 stay on glyph 0.
    glyphs.push_back(design('?'));  // .notdef
    glyphOfChar->assign(256, 0);
    for (int c = 32; c <= 126; ++c) {
        Outline o;
        if (c >= '0' && c <= '9') {
            // The clock's digits: a narrower segment design, 4 dots a digit.
            o.advance = 4 * kP;
            const genlib::Digit3x7& d = genlib::DigitOf(char(c));
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 3; ++col)
                    if (d.Dot(col, r)) o.dots.push_back({col, r});
        } else if (c == ':') {
            // Two dots in column 0 at rows 2 and 4, on an advance of 2 dots like the space.
            o.advance = 2 * kP;
            o.dots = {{0, 2}, {0, 4}};
        } else if (c == ' ') {
            o.advance = 2 * kP;
        } else {
            o = design(static_cast<unsigned char>(c));
        }
        (*glyphOfChar)[size_t(c)] = int(glyphs.size());
        glyphs.push_back(o);
    }
    // Codes 127-255 share the '?' glyph, index 63 - 31 = 32.
    for (int c = 127; c < 256; ++c) (*glyphOfChar)[size_t(c)] = (*glyphOfChar)['?'];
    return glyphs;
}

struct Box {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

Box BoxOf(const Outline& o)
{
    // Starting from out-of-range extremes lets the first dot set all four edges; an empty outline
    // yields the all-zero box. For example, a dot at column 4, row 7 spans x 512..640 and y
    // -128..0.
    Box b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (auto [col, r] : o.dots) {
        b.xMin = std::min(b.xMin, col * kP);
        b.xMax = std::max(b.xMax, (col + 1) * kP);
        b.yMin = std::min(b.yMin, (6 - r) * kP);
        b.yMax = std::max(b.yMax, (7 - r) * kP);
    }
    return o.dots.empty() ? Box{} : b;
}

// A simple glyph: one clockwise square per dot, every point on the curve.
std::vector<uint8_t> GlyphData(const Outline& o)
{
    BeBytes b;
    // An empty outline returns no bytes, which gives that glyph a zero length in loca.
    if (o.dots.empty()) return {};
    Box box = BoxOf(o);
    b.I16(int(o.dots.size()));
    b.I16(box.xMin);
    b.I16(box.yMin);
    b.I16(box.xMax);
    b.I16(box.yMax);
    // Dot i owns points 4i..4i+3, so its contour ends at 4i + 3.
    for (size_t i = 0; i < o.dots.size(); ++i) b.U16(unsigned(4 * i + 3));
    b.U16(0);  // no instructions
    // Flag 0x01 alone marks an on-curve point whose x and y are both signed 16-bit deltas, one
    // flag per point with no repeat runs.
    for (size_t i = 0; i < 4 * o.dots.size(); ++i) b.U8(0x01);
    std::vector<std::pair<int, int>> points;
    for (auto [col, r] : o.dots) {
        int x0 = col * kP, x1 = x0 + kP, y0 = (6 - r) * kP, y1 = y0 + kP;
        // The points go up the left side, across the top, then down the right side, which is
        // clockwise with y pointing up.
        points.insert(points.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
    }
    // Coordinates are deltas from the previous point across all contours, starting from 0, with
    // the x values first and the y values second.
    int last = 0;
    for (auto& p : points) {
        b.I16(p.first - last);
        last = p.first;
    }
    last = 0;
    for (auto& p : points) {
        b.I16(p.second - last);
        last = p.second;
    }
    return b.data;
}

uint32_t Checksum(const std::vector<uint8_t>& d)
{
    // Sums the data as big-endian 32-bit words with wraparound, zero-padding a short final word;
    // bytes 00 01 02 give 0x00010200.
    uint32_t sum = 0;
    for (size_t i = 0; i < d.size(); i += 4) {
        uint32_t w = 0;
        for (size_t k = 0; k < 4; ++k) w = w << 8 | (i + k < d.size() ? d[i + k] : 0);
        sum += w;
    }
    return sum;
}

std::vector<uint8_t> NameTable()
{
    // IDs 1 to 6 are family, subfamily, unique identifier, full name, version and PostScript name.
    const std::pair<int, std::string> names[] = {
        {1, "scoreboard"}, {2, "Regular"}, {3, "scoreboard"}, {4, "scoreboard"}, {5, "Version 1.0"}, {6, "scoreboard"}};
    BeBytes strings;
    struct Record {
        int platform, encoding, language, id;
        size_t length, offset;
    };
    std::vector<Record> records;
    for (auto& [id, text] : names) {
        records.push_back({1, 0, 0, id, text.size(), strings.data.size()});
        for (char c : text) strings.U8(uint8_t(c));
    }
    // The texts are ASCII, so each char widens to one big-endian UTF-16 unit by zero extension.
    for (auto& [id, text] : names) {
        records.push_back({3, 1, 0x0409, id, text.size() * 2, strings.data.size()});
        for (char c : text) strings.U16(uint8_t(c));
    }
    BeBytes b;
    b.U16(0);
    b.U16(unsigned(records.size()));
    // Strings start after the 6-byte header and 12 bytes per record: 6 + 12 x 12 = 150.
    b.U16(unsigned(6 + 12 * records.size()));
    for (auto& r : records) {
        b.U16(unsigned(r.platform));
        b.U16(unsigned(r.encoding));
        b.U16(unsigned(r.language));
        b.U16(unsigned(r.id));
        b.U16(unsigned(r.length));
        b.U16(unsigned(r.offset));
    }
    b.data.insert(b.data.end(), strings.data.begin(), strings.data.end());
    return b.data;
}

std::vector<uint8_t> CmapTable(const std::vector<int>& glyphOfChar)
{
    // Byte encoding for platform 1, and segments for platform 3: 32-126 by
    // delta, 127-255 through the glyph array (all '?'), and the end mark.
    BeBytes mac;
    // Format 0 takes 262 bytes: 6 of header plus one glyph byte per code. Codes below 32 map to
    // glyph 0, and the 96 glyph indexes fit a byte.
    mac.U16(0);
    mac.U16(262);
    mac.U16(0);
    for (int c = 0; c < 256; ++c) mac.U8(c < 32 ? 0 : unsigned(glyphOfChar[size_t(c)]));

    BeBytes win;
    const int segments = 3;
    // The 16 fixed bytes are the header words plus the reserved pad, 8 bytes per segment cover the
    // four arrays, and 129 words form the glyph array: 16 + 24 + 258 = 298.
    const int length = 16 + 8 * segments + 2 * 129;
    win.U16(4);
    win.U16(unsigned(length));
    win.U16(0);
    win.U16(2 * segments);
    win.U16(4);  // search range: 2 x the largest power of two <= 3
    win.U16(1);
    win.U16(2 * segments - 4);
    for (unsigned end : {126u, 255u, 0xFFFFu}) win.U16(end);
    win.U16(0);
    for (unsigned start : {32u, 127u, 0xFFFFu}) win.U16(start);
    // A delta of -31 maps 32..126 onto glyphs 1..95, and 0 suits the segment read through the
    // glyph array. A delta of 1 wraps 0xFFFF to glyph 0 modulo 65536.
    for (int delta : {glyphOfChar[32] - 32, 0, 1}) win.U16(uint16_t(delta));
    win.U16(0);
    win.U16(4);  // from this word to the glyph array past the last offset
    win.U16(0);
    // Code 200 reads word 200 - 127 = 73 of this array.
    for (int c = 127; c < 256; ++c) win.U16(unsigned(glyphOfChar[size_t(c)]));

    // Version 0 has two 8-byte encoding records, so the format 0 subtable starts at 4 + 16 = 20
    // and the format 4 one right after its 262 bytes, at 282.
    BeBytes b;
    b.U16(0);
    b.U16(2);
    b.U16(1);
    b.U16(0);
    b.U32(4 + 2 * 8);
    b.U16(3);
    b.U16(1);
    b.U32(uint32_t(4 + 2 * 8 + mac.data.size()));
    b.data.insert(b.data.end(), mac.data.begin(), mac.data.end());
    b.data.insert(b.data.end(), win.data.begin(), win.data.end());
    return b.data;
}

}  // namespace

std::vector<uint8_t> MakeScoreboardFont()
{
    std::vector<int> glyphOfChar;
    std::vector<Outline> glyphs = Outlines(&glyphOfChar);
    const unsigned n = unsigned(glyphs.size());

    BeBytes glyf, loca;
    Box all{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    int maxPoints = 0, maxContours = 0, maxAdvance = 0, minRight = 1 << 20, maxExtent = 0;
    for (const Outline& o : glyphs) {
        // Each glyph's start goes into loca before its bytes, and one end offset follows the loop,
        // so glyph i spans loca[i] to loca[i+1]. An empty glyph has two equal offsets.
        loca.U32(uint32_t(glyf.data.size()));
        std::vector<uint8_t> g = GlyphData(o);
        glyf.data.insert(glyf.data.end(), g.begin(), g.end());
        // Padding each glyph to 4 bytes keeps every loca offset a multiple of 4.
        glyf.Pad4();
        maxAdvance = std::max(maxAdvance, o.advance);
        // The space still counts toward the largest advance but not toward bounds or point and
        // contour maxima.
        if (o.dots.empty()) continue;
        Box b = BoxOf(o);
        all = {std::min(all.xMin, b.xMin), std::min(all.yMin, b.yMin), std::max(all.xMax, b.xMax),
               std::max(all.yMax, b.yMax)};
        maxPoints = std::max(maxPoints, int(4 * o.dots.size()));
        maxContours = std::max(maxContours, int(o.dots.size()));
        // minRight is the least right side bearing. A letter reaching column 4 ends at 640 of a
        // 768 advance, giving 128.
        minRight = std::min(minRight, o.advance - b.xMax);
        maxExtent = std::max(maxExtent, b.xMax);
    }
    loca.U32(uint32_t(glyf.data.size()));

    BeBytes head;
    head.U32(0x00010000);
    head.U32(0x00010000);
    head.U32(0);  // checksum adjustment, set below
    // The magic number every head table must carry.
    head.U32(0x5F0F3CF5);
    head.U16(0x000B);
    head.U16(kUnitsPerEm);
    head.Zeros(16);  // no creation or modification time
    head.I16(all.xMin);
    head.I16(all.yMin);
    head.I16(all.xMax);
    head.I16(all.yMax);
    // Mac style 0 and a smallest readable size of 8 pixels are followed by direction hint 2, long
    // loca offsets to match the 32-bit entries written to loca, and glyph data format 0.
    head.U16(0);
    head.U16(8);
    head.I16(2);
    head.I16(1);  // long offsets
    head.I16(0);

    BeBytes hhea;
    hhea.U32(0x00010000);
    hhea.I16(kAscender);
    hhea.I16(kDescender);
    hhea.I16(0);
    hhea.U16(unsigned(maxAdvance));
    hhea.I16(0);  // every glyph starts at x 0
    hhea.I16(minRight);
    hhea.I16(maxExtent);
    // A caret rise of 1 and run of 0 makes the caret vertical.
    hhea.I16(1);
    hhea.I16(0);
    hhea.I16(0);
    hhea.Zeros(8);
    hhea.I16(0);
    // Every glyph has its own full hmtx entry, so numberOfHMetrics equals the glyph count.
    hhea.U16(n);

    BeBytes maxp;
    maxp.U32(0x00010000);
    maxp.U16(n);
    maxp.U16(unsigned(maxPoints));
    maxp.U16(unsigned(maxContours));
    // No composite glyphs, two zones, and the 18 zero bytes are the nine remaining limits, all 0
    // because no glyph has instructions.
    maxp.U16(0);
    maxp.U16(0);
    maxp.U16(2);
    maxp.Zeros(18);

    BeBytes os2;
    os2.U16(3);
    os2.I16(6 * kP);  // average width: the letters' advance
    os2.U16(400);
    os2.U16(5);
    os2.U16(0);
    // Subscript and superscript sizes and offsets, then strikeout size and position, all in font
    // units.
    for (int v : {4 * kP, 4 * kP, 0, kP, 4 * kP, 4 * kP, 0, 4 * kP, kP / 2, 3 * kP}) os2.I16(v);
    os2.I16(0);
    os2.Zeros(10);  // classification
    os2.U32(1);     // Basic Latin
    os2.U32(0);
    os2.U32(0);
    os2.U32(0);
    os2.Tag("VOSK");
    os2.U16(0x0040);  // regular
    os2.U16(32);
    os2.U16(255);
    os2.I16(kAscender);
    os2.I16(kDescender);
    os2.I16(0);
    // The Windows ascent and descent, 1024 and 128 units, cover the 1152-unit em, so at 18 pixels
    // the cell is 16 pixels above the baseline plus 2 below.
    os2.U16(kAscender);
    os2.U16(-kDescender);
    os2.U32(1);  // Latin 1
    os2.U32(0);
    // x-height is 5 dots and cap height 7 dots, the rows that stand on the baseline.
    os2.I16(5 * kP);
    os2.I16(7 * kP);
    os2.U16(0);
    os2.U16(32);
    os2.U16(1);

    BeBytes hmtx;
    for (const Outline& o : glyphs) {
        hmtx.U16(unsigned(o.advance));
        // The left side bearing is each glyph's xMin, which is 0 for an empty outline.
        hmtx.I16(BoxOf(o).xMin);
    }

    BeBytes post;
    // Format 3 carries no glyph names. The underline sits one dot below the baseline and is half a
    // dot thick, and the pitch is marked proportional since letters, digits and ':' differ in
    // advance.
    post.U32(0x00030000);
    post.U32(0);
    post.I16(-kP);
    post.I16(kP / 2);
    post.U32(0);
    post.Zeros(16);

    // std::map keeps the tags sorted, as the table directory requires; "OS/2" comes first because
    // capitals sort before lowercase letters.
    std::map<std::string, std::vector<uint8_t>> tables = {
        {"OS/2", os2.data},   {"cmap", CmapTable(glyphOfChar)}, {"glyf", glyf.data}, {"head", head.data},
        {"hhea", hhea.data},  {"hmtx", hmtx.data},              {"loca", loca.data}, {"maxp", maxp.data},
        {"name", NameTable()}, {"post", post.data}};

    BeBytes out;
    out.U32(0x00010000);
    out.U16(unsigned(tables.size()));
    out.U16(128);  // 16 x the largest power of two <= 10
    // entrySelector is log2 of 8, which is 3, and rangeShift is 10 x 16 - 128 = 32.
    out.U16(3);
    out.U16(unsigned(tables.size() * 16 - 128));
    // Table data starts after the 12-byte header and 16 bytes per directory entry: 12 + 160 = 172.
    uint32_t offset = uint32_t(12 + 16 * tables.size());
    size_t headAt = 0;
    for (auto& [tag, data] : tables) {
        out.Tag(tag.c_str());
        out.U32(Checksum(data));
        out.U32(offset);
        out.U32(uint32_t(data.size()));
        if (tag == "head") headAt = offset;
        // Each offset advances by the size rounded up to 4, matching the Pad4 in the second loop,
        // while the recorded length stays unpadded.
        offset += uint32_t((data.size() + 3) & ~size_t(3));
    }
    for (auto& [tag, data] : tables) {
        out.data.insert(out.data.end(), data.begin(), data.end());
        out.Pad4();
    }
    // The sum is taken while head's adjustment field is still 0, the same state its table checksum
    // was computed in. The whole file then sums to the format's constant 0xB1B0AFBA.
    out.SetU32(headAt + 8, 0xB1B0AFBAu - Checksum(out.data));
    return out.data;
}

}  // namespace fontgen
