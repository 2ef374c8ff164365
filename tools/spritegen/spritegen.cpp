// Coding the sprites: each sequence gets a code table from its own line
// statistics, every frame is coded line by line and decoded again in both
// colour sets before it is kept, and the jersey masks get their own code.
#include "spritegen.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "plat/windows.h"
#include "vimbra/anxcode.h"
#include "vimbra/projector.h"

namespace spritegen {

namespace {

// These are the picture size limits that CodeSequence checks. The second line gives the home
// uniform colours (64 to 95) and the shift that moves them to 192 to 223 in the second colour set.
constexpr int kMaxWidth = 128, kMaxHeight = 160;
constexpr int kHomeFirst = 64, kUniformCount = 32, kAwayShift = 128;

// Wraps the statistics struct so that CodeSequence can hold it on the heap through make_unique.
struct Counts {
    FHARLECOUNTS c;
};

// Little-endian bytes, field by field.
struct Out {
    // b collects the output. U16 and U32 write the low byte first, so U32(0x11223344) appends 44
    // 33 22 11.
    std::vector<uint8_t> b;
    void U8(unsigned v) { b.push_back(uint8_t(v)); }
    void U16(unsigned v) { U8(v & 0xFF), U8((v >> 8) & 0xFF); }
    void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void Bytes(const void* p, size_t n) { b.insert(b.end(), (const uint8_t*)p, (const uint8_t*)p + n); }
    // Appends zero bytes until the length counted from base is a multiple of four. WriteBlocks
    // passes the start of its block area as base.
    void Align4(size_t base = 0)
    {
        while ((b.size() - base) % 4) U8(0);
    }
};

// The pixel values a sprite may use are 0, 10 to 191 and 224 to 243. CodeSequence refuses a
// picture with any other value.
bool ArtColour(uint8_t c)
{
    return c == 0 || (c >= 10 && c <= 191) || (c >= 224 && c <= 243);
}

// Pictures are stored top row first, but the DIB is bottom-up, so picture row y lands in DIB row
// h-1-y. Each copy moves w bytes into a row that is DIB_STRIDE(w) bytes long.
PDIB ToDib(int w, int h, const std::vector<uint8_t>& pixels)
{
    PDIB dib = CreateDIB(w, h);
    if (!dib) return nullptr;
    for (int y = 0; y < h; ++y)
        std::memcpy(DIB_BITS(dib) + size_t(h - 1 - y) * DIB_STRIDE(w), pixels.data() + size_t(y) * size_t(w),
                    size_t(w));
    return dib;
}

// Copies the whole allocation behind a coded frame, as GlobalSize reports it for the frame's
// handle.
std::vector<uint8_t> Block(const ANXFRAMEHEADER* frame)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(frame);
    return std::vector<uint8_t>(p, p + GlobalSize(GlobalHandle(frame)));
}

// The mask frame of a picture, or nothing when no segment shows.
bool CodeMask(const figure::Picture& pic, std::vector<uint8_t>& out, std::string& error)
{
    // An absent or all-zero mask leaves out empty, and WriteBlocks records that as a missing
    // block.
    out.clear();
    if (pic.mask.empty() || std::none_of(pic.mask.begin(), pic.mask.end(), [](uint8_t c) { return c != 0; }))
        return true;
    PDIB dib = ToDib(pic.width, pic.height, pic.mask);
    // The mask is filtered and trimmed to its shown part. Its origin is then taken relative to the
    // picture's anchor, the same way as for the sprite frame.
    AnxFilterJerseyColors(DIB_BITS(dib), int(DIB_STRIDE(pic.width)), pic.height);
    POINT origin{};
    PDIB trimmed = TrimDIB(dib, nullptr, &origin);
    if (!trimmed) {
        DeleteDIB(dib);
        error = "mask cannot be trimmed";
        return false;
    }
    RECT r{0, 0, trimmed->biWidth - 1, trimmed->biHeight - 1};
    PANXFRAMEHEADER raw =
        CopyDIBToAnxFrame(trimmed, POINT{origin.x - pic.anchorX, origin.y - pic.anchorY}, &r, 1);
    const int w = trimmed->biWidth, h = trimmed->biHeight;
    DeleteDIB(trimmed);
    // Unlike the sprite frames, the mask is coded line by line with no code table.
    PANXFRAMEHEADER coded = raw ? AnxFrameLineByLine(raw, nullptr, w, h) : nullptr;
    if (!coded) {
        DeleteAnxFrame(raw);
        error = "mask cannot be coded";
        return false;
    }
    out = Block(coded);
    DeleteAnxFrame(coded);
    return true;
}

// The offsets of the blocks from the first one's start (all ones for an
// empty block, a picture with no mask; a coded frame never is empty), a zero
// word for each, then the blocks, each padded to four bytes from the first.
void WriteBlocks(Out& o, const std::vector<std::vector<uint8_t>>& blocks)
{
    // Example: blocks of 10, 0 and 6 bytes give offsets 0, 0xFFFFFFFF and 12. The empty block adds
    // nothing to at, and the 10-byte block is rounded up to 12.
    uint32_t at = 0;
    for (const auto& f : blocks) {
        o.U32(f.empty() ? 0xFFFFFFFFu : at);
        at += uint32_t((f.size() + 3) & ~size_t(3));
    }
    for (size_t i = 0; i < blocks.size(); ++i) o.U32(0);
    const size_t base = o.b.size();
    for (const auto& f : blocks) {
        o.Bytes(f.data(), f.size());
        // Padding each block keeps the next block at the offset written for it above.
        o.Align4(base);
    }
}

}  // namespace

// A count of 9 steps by 16, giving 0 to 128. Any other count steps by 32, so 5 gives 0 to 128 and
// 8 gives 0 to 224.
std::vector<int> Directions(int count)
{
    std::vector<int> d;
    const int step = count == 9 ? 16 : 32;
    for (int i = 0; i < count; ++i) d.push_back(i * step);
    return d;
}

bool CodeSequence(uint32_t id, const std::vector<figure::Picture>& pictures, bool withNumbers, Coded& out,
                  std::string& error)
{
    out = Coded{};
    out.id = id;
    std::vector<PANXFRAMEHEADER> raws;
    // Every failure frees the frames made so far and prefixes the message with the id in eight hex
    // digits.
    auto fail = [&](const std::string& why) {
        for (auto* f : raws) DeleteAnxFrame(f);
        char text[32];
        std::snprintf(text, sizeof text, "%08X: ", id);
        error = text + why;
        return false;
    };
    if (pictures.empty()) return fail("no frames");
    auto counts = std::make_unique<Counts>();
    // One code table serves every frame of the sequence, because it is built from the line
    // statistics of all the frames together.
    FHARLEStartDecompTable(counts->c);
    DWORD maxDecoded = 0, maxCoded = 0;
    for (const figure::Picture& pic : pictures) {
        const int w = pic.width, h = pic.height;
        if (w < 1 || h < 1 || w > kMaxWidth || h > kMaxHeight) return fail("frame size " + std::to_string(w) + "x" + std::to_string(h));
        // decoded is the frame's pixel rows plus 40 bytes. The largest value goes into the
        // sequence header.
        const DWORD decoded = 32 + 8 + DIB_STRIDE(w) * DWORD(h);
        if (decoded > ANIM_WORK_BUFFER_SIZE) return fail("frame too large for the work buffer");
        if (!std::all_of(pic.pixels.begin(), pic.pixels.end(), ArtColour)) return fail("a colour sprites may not use");
        maxDecoded = std::max(maxDecoded, decoded);
        PDIB dib = ToDib(w, h, pic.pixels);
        RECT r{0, 0, w - 1, h - 1};
        // The anchor is passed negated, so the frame's origin places the anchor at zero.
        PANXFRAMEHEADER raw = dib ? CopyDIBToAnxFrame(dib, POINT{-pic.anchorX, -pic.anchorY}, &r, 1) : nullptr;
        DeleteDIB(dib);
        if (!raw) return fail("out of memory");
        raws.push_back(raw);
        // Statistics are gathered one row at a time, to match the line-by-line coding below.
        for (int y = 0; y < h; ++y)
            FHARLEUpdateDecompTableLineByLine(ANX_PIXELS(raw) + size_t(y) * DIB_STRIDE(w), w, 1, counts->c);
    }
    WORD table[256];
    FHARLEFinishDecompTable(counts->c, table, 0, 0xFFFF);
    const BYTE escape = FHARLE_ESCAPE(table);
    // The escape byte may be neither 0 nor a home uniform colour, and the marker must be 0. The
    // away table built below never moves the escape.
    if (escape == 0 || (escape >= kHomeFirst && escape < kHomeFirst + kUniformCount) || FHARLE_MARKER(table) != 0)
        return fail("unusable escape byte");

    std::vector<std::vector<uint8_t>> frames;
    for (size_t i = 0; i < raws.size(); ++i) {
        const figure::Picture& pic = pictures[i];
        // Each raw frame is replaced by its coded form. The largest coded allocation is recorded
        // for the header.
        PANXFRAMEHEADER coded = AnxFHARLEFrameLineByLine(raws[i], table, pic.width, pic.height);
        if (!coded) return fail("a line too long to code");
        raws[i] = coded;
        maxCoded = std::max<DWORD>(maxCoded, DWORD(GlobalSize(GlobalHandle(coded))));
    }
    // Literals in the form the line decoder reads: high byte 1, their colour.
    for (int i = 1; i < 256; ++i)
        if (table[i] == table[0]) table[i] = WORD(0x100 + i);

    // Both colour sets must give back what was drawn: the second set's
    // table moves the uniform colours as the projector's copy does.
    WORD away[256];
    // Example: an entry with low byte 70 becomes low byte 198 and keeps its high byte. Entry 0 and
    // the escape are never moved.
    for (int i = 0; i < 256; ++i) {
        const WORD e = table[i];
        const int c = e & 0xFF;
        const bool colour = i != 0 && c >= kHomeFirst && c < kHomeFirst + kUniformCount && c != escape;
        away[i] = colour ? WORD((e & 0xFF00) | ((c + kAwayShift) & 0xFF)) : e;
    }
    for (size_t i = 0; i < raws.size(); ++i) {
        const figure::Picture& pic = pictures[i];
        for (int set = 0; set < 2; ++set) {
            // Each coded frame is decoded twice at scale 100, once with each table.
            PANXFRAMEHEADER out = AnxUnFHARLEFrame(raws[i], nullptr, set ? away : table, nullptr, 0, 100, 0, 0, FALSE,
                                                   ANX_DECODE_LINES);
            if (!out) return fail("a frame does not decode");
            bool same = true;
            const size_t stride = DIB_STRIDE(pic.width);
            // Decoded rows come bottom-up, so picture row y is compared with buffer row
            // height-1-y. In the second set, a home colour is expected shifted by 128.
            for (int y = 0; y < pic.height && same; ++y)
                for (int x = 0; x < pic.width; ++x) {
                    uint8_t want = pic.At(x, y);
                    if (set && want >= kHomeFirst && want < kHomeFirst + kUniformCount) want = uint8_t(want + kAwayShift);
                    if (ANX_PIXELS(out)[size_t(pic.height - 1 - y) * stride + size_t(x)] != want) {
                        same = false;
                        break;
                    }
                }
            DeleteAnxFrame(out);
            if (!same) return fail("a frame decodes to other pixels");
        }
        // A frame is kept only after it has decoded exactly in both sets.
        frames.push_back(Block(raws[i]));
    }
    for (auto* f : raws) DeleteAnxFrame(f);
    raws.clear();

    const size_t n = frames.size();
    Out s;
    // The sequence header holds the frame count, the bytes 4 and 0, the largest decoded and coded
    // sizes, two zero words, the 256 table words and a zero word. The frame blocks follow.
    s.U16(uint16_t(n));
    s.U8(4), s.U8(0);
    s.U32(maxDecoded), s.U32(maxCoded), s.U32(0), s.U32(0);
    for (WORD w : table) s.U16(w);
    s.U32(0);
    WriteBlocks(s, frames);
    out.image = std::move(s.b);

    // The number set gets its own block list, with one mask per frame, after a count and four zero
    // words.
    if (withNumbers) {
        std::vector<std::vector<uint8_t>> masks(n);
        for (size_t i = 0; i < n; ++i)
            if (!CodeMask(pictures[i], masks[i], error)) return fail(error);
        Out m;
        m.U16(uint16_t(n));
        for (int k = 0; k < 4; ++k) m.U32(0);
        WriteBlocks(m, masks);
        out.numbers = std::move(m.b);
    }
    return true;
}

bool MakeChunk(std::vector<Coded>& out, std::string& error)
{
    out.clear();
    // All sequences share error. The first failure stops MakeChunk, leaving in out the sequences
    // coded so far.
    auto add = [&](uint32_t id, const std::vector<figure::Picture>& pics, bool numbers) {
        Coded c;
        if (!CodeSequence(id, pics, numbers, c, error)) return false;
        out.push_back(std::move(c));
        return true;
    };
    // There is one sequence per animation and stored direction. Each frame is rendered from the
    // animation's pose at that facing.
    for (const figure::AnimInfo& a : figure::PlayerAnimations()) {
        for (int d : Directions(a.directions)) {
            std::vector<figure::Picture> pics;
            for (int f = 0; f < a.frames; ++f) pics.push_back(figure::RenderPlayer(figure::AnimationPose(a.number, f), d));
            if (!add(AnimId(2, a.number, d), pics, true)) return false;
        }
        // The ball's group follows the touchdown celebration.
        if (a.number == 17) {
            // Adds five ball directions of eight frames each, with no number set.
            for (int d : Directions(5)) {
                std::vector<figure::Picture> pics;
                for (int f = 0; f < 8; ++f) pics.push_back(figure::RenderBall(d, f));
                if (!add(AnimId(1, kBallAnimation, d), pics, false)) return false;
            }
        }
    }
    // The shadows come last: five ball shadows, then one player shadow, each a single frame.
    for (int d : Directions(5))
        if (!add(AnimId(1, kShadowAnimation, d), {figure::RenderBallShadow(d)}, false)) return false;
    return add(AnimId(2, kShadowAnimation, 0), {figure::RenderPlayerShadow()}, false);
}

// Must list ids in exactly MakeChunk's order, because this list is handed to the loader for
// CHUNK1.MEN.
std::vector<uint32_t> ChunkIds()
{
    std::vector<uint32_t> ids;
    for (const figure::AnimInfo& a : figure::PlayerAnimations()) {
        for (int d : Directions(a.directions)) ids.push_back(AnimId(2, a.number, d));
        if (a.number == 17)
            for (int d : Directions(5)) ids.push_back(AnimId(1, kBallAnimation, d));
    }
    for (int d : Directions(5)) ids.push_back(AnimId(1, kShadowAnimation, d));
    ids.push_back(AnimId(2, kShadowAnimation, 0));
    return ids;
}

bool MakeStars(std::vector<Coded>& out, std::string& error)
{
    out.clear();
    // Makes twelve sequences of eight frames, with ids kFirstStar to kFirstStar+11. Team 0's six
    // kinds come first.
    for (int team = 0; team < 2; ++team)
        for (int kind = 1; kind <= 6; ++kind) {
            std::vector<figure::Picture> pics;
            for (int f = 0; f < 8; ++f) pics.push_back(figure::RenderStar(kind, f));
            Coded c;
            if (!CodeSequence(AnimId(2, kFirstStar + team * 6 + kind - 1, 0), pics, false, c, error)) return false;
            out.push_back(std::move(c));
        }
    return true;
}

bool WriteMultiAnim(const std::string& path, const std::vector<Coded>& sequences)
{
    Out data;
    std::vector<uint32_t> seqAt, setAt;
    // All images come first, each padded to four bytes, and each offset into the data area is
    // recorded.
    for (const Coded& c : sequences) {
        seqAt.push_back(uint32_t(data.b.size()));
        data.Bytes(c.image.data(), c.image.size());
        data.Align4();
    }
    // without is the size of the data area before the number sets, which is where they begin.
    const uint32_t without = uint32_t(data.b.size());
    int sets = 0;
    for (const Coded& c : sequences) {
        // A sequence without numbers gets offset 0, which stands for none.
        setAt.push_back(c.numbers.empty() ? 0 : uint32_t(data.b.size()));
        if (c.numbers.empty()) continue;
        ++sets;
        data.Bytes(c.numbers.data(), c.numbers.size());
        data.Align4();
    }
    Out file;
    // The header holds 1, the sequence count, the number-set count, 0, the data size and without.
    // Then come each sequence's image and number-set offsets, counted from the start of the data
    // area.
    file.U16(1), file.U16(uint16_t(sequences.size())), file.U16(uint16_t(sets)), file.U16(0);
    file.U32(uint32_t(data.b.size())), file.U32(without);
    for (size_t i = 0; i < sequences.size(); ++i) file.U32(seqAt[i]), file.U32(setAt[i]);
    file.Bytes(data.b.data(), data.b.size());

    HFILE f = _lcreat(path.c_str(), 0);
    if (f == HFILE_ERROR) return false;
    // Returns true only if every byte was written. The file is closed either way.
    const bool ok = _lwrite(f, reinterpret_cast<LPCSTR>(file.b.data()), UINT(file.b.size())) == file.b.size();
    _lclose(f);
    return ok;
}

}  // namespace spritegen
