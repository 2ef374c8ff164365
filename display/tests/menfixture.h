// Small stand-ins for the two animation files a drawing display loads, with
// the sequences, directions and frame counts of the real ones, written into
// a folder of their own that becomes the current directory.
#pragma once


#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "plat/windows.h"
#include "vimbra/anxcode.h"
#include "vimbra/dib.h"

namespace menfixture {

// One group of the animation file: a class, an animation number, and how many direction sequences
// of how many frames each it holds.
struct Group {
    int cls, animation, directions, frames;
};

// "CHUNK1.MEN" group by group, with the frames of each animation.
inline std::vector<Group> ChunkGroups()
{
    // Pairs of animation number and direction count, in file order. -1 marks the one class 1
    // group, animation 1 with 8 frames.
    const int order[][2] = {{33, 5}, {2, 5},  {34, 5}, {3, 5},  {4, 8},  {7, 5},  {40, 5}, {41, 5}, {8, 8},  {9, 8},
                            {10, 5}, {12, 5}, {13, 8}, {14, 9}, {15, 5}, {16, 8}, {17, 5}, {-1, 5}, {0, 5},  {5, 5},
                            {18, 5}, {19, 5}, {6, 5},  {31, 5}, {35, 5}, {38, 5}, {48, 5}, {49, 5}, {23, 8}, {22, 8},
                            {24, 8}, {25, 8}, {11, 5}, {32, 8}, {36, 5}, {39, 5}, {70, 5}, {71, 5}, {72, 8}, {73, 8},
                            {74, 5}, {27, 8}, {28, 8}, {29, 5}, {30, 5}, {1, 9},  {26, 5}, {45, 5}, {46, 5}, {44, 5},
                            {43, 5}, {42, 5}, {37, 5}, {20, 5}, {21, 5}, {75, 5}, {76, 5}, {77, 5}, {78, 5}, {79, 5},
                            {80, 5}, {81, 5}, {82, 5}, {83, 5}, {84, 5}, {85, 5}, {86, 5}, {87, 8}, {88, 5}, {89, 5},
                            {90, 5}};
    // The same frame counts as the counting table, so a drawn sequence ends on the same frame as a
    // counted one.
    const int frames[91] = {1,  15, 18, 10, 7,  15, 9,  7,  9,  18,   // 0-9
                            18, 18, 17, 10, 15, 10, 19, 32, 13, 34,   // 10-19
                            15, 18, 9,  6,  5,  14, 16, 14, 10, 12,   // 20-29
                            17, 13, 17, 16, 12, 14, 17, 17, 9,  13,   // 30-39
                            7,  7,  15, 18, 18, 18, 15, 0,  9,  8,    // 40-49
                            0,  0,  0,  0,  0,  0,  0,  0,  0,  0,    // 50-59
                            0,  0,  0,  0,  0,  0,  0,  0,  0,  0,    // 60-69
                            9,  13, 17, 20, 16, 16, 16, 14, 14, 18,   // 70-79
                            18, 19, 8,  7,  20, 17, 7,  14, 16, 16,   // 80-89
                            16};
    std::vector<Group> g;
    for (auto& o : order)
        g.push_back(o[0] < 0 ? Group{1, 1, o[1], 8} : Group{2, o[0], o[1], frames[o[0]]});
    // Two closing one-frame groups numbered 2048, one for each class.
    g.push_back({1, 2048, 5, 1});
    g.push_back({2, 2048, 1, 1});
    return g;
}

// Figures are 20 x 100 pixels standing on their bottom centre: a helmet,
// a jersey in the uniform range (so the second colour set shows), pants.
constexpr int kWidth = 20, kHeight = 100;
// Rows 0 to 11 take 68, rows 12 to 54 take 72, and rows 55 to 99 take 82. The column is ignored.
inline BYTE Figure(int, int y) { return y < 12 ? 68 : y < 55 ? 72 : 82; }
inline BYTE Star(int, int) { return 161; }

// Little-endian byte writer: U16 of 0x1234 appends 34 then 12, and Align4 pads with zeros to a
// multiple of 4.
struct Bytes {
    std::vector<BYTE> b;
    void U8(unsigned v) { b.push_back(BYTE(v)); }
    void U16(unsigned v) { U8(v & 0xFF), U8(v >> 8); }
    void U32(DWORD v) { U16(v & 0xFFFF), U16(v >> 16); }
    void Raw(const std::vector<BYTE>& v) { b.insert(b.end(), v.begin(), v.end()); }
    void Align4() { while (b.size() % 4) U8(0); }
};

struct CodedFrame {
    std::vector<BYTE> bytes;
    WORD table[256];
    DWORD decoded;
};

// Draws the figure into a DIB and copies it to a frame whose hotspot is the bottom centre, -10,-99
// for 20 x 100. It then builds a decompression table from the frame's pixels and codes the frame
// with it. Table entries equal to entry 0 are given distinct values 0x100 + i. The coded bytes are
// copied out by the size of their global block before the frame is deleted.
inline CodedFrame Code(BYTE (*pixel)(int, int), int w, int h)
{
    PDIB dib = CreateDIB(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *GetDIBPixelAddress(dib, x, y) = pixel(x, y);
    RECT r{0, 0, w - 1, h - 1};
    PANXFRAMEHEADER raw = CopyDIBToAnxFrame(dib, POINT{-w / 2, -(h - 1)}, &r, 1);
    DeleteDIB(dib);
    struct Counts {
        FHARLECOUNTS c;
    };
    auto counts = std::make_unique<Counts>();
    FHARLEStartDecompTable(counts->c);
    FHARLEUpdateDecompTableLineByLine(ANX_PIXELS(raw), int(DIB_STRIDE(w)), h, counts->c);
    CodedFrame f{};
    FHARLEFinishDecompTable(counts->c, f.table, 0, 0xFFFF);
    for (int i = 1; i < 256; ++i)
        if (f.table[i] == f.table[0]) f.table[i] = WORD(0x100 + i);
    f.decoded = 40 + raw->BufSize;
    PANXFRAMEHEADER coded = AnxFHARLEFrameLineByLine(raw, f.table, w, h);
    const BYTE* p = reinterpret_cast<const BYTE*>(coded);
    f.bytes.assign(p, p + GlobalSize(GlobalHandle(coded)));
    DeleteAnxFrame(coded);
    return f;
}

// Writes the frame count, the bytes 4 and 0, the decoded and coded sizes, two zero words, the
// 256-entry table and a zero word. Then come count offsets, each one step apart, where the step is
// the coded size rounded up to 4 (37 bytes give 0, 40, 80), count zero words, and the same frame
// count times, each padded to 4.
inline std::vector<BYTE> Sequence(const CodedFrame& f, int count)
{
    Bytes s;
    s.U16(WORD(count));
    s.U8(4), s.U8(0);
    s.U32(f.decoded), s.U32(DWORD(f.bytes.size())), s.U32(0), s.U32(0);
    for (WORD w : f.table) s.U16(w);
    s.U32(0);
    const DWORD step = DWORD((f.bytes.size() + 3) & ~size_t(3));
    for (int i = 0; i < count; ++i) s.U32(DWORD(i) * step);
    for (int i = 0; i < count; ++i) s.U32(0);
    for (int i = 0; i < count; ++i) {
        s.Raw(f.bytes);
        s.Align4();
    }
    return s.b;
}

// The header holds 1, the sequence count, two zeros and the data size twice, then per sequence its
// offset from the start of the data and a zero word. Every sequence starts 4-aligned.
inline std::vector<BYTE> MenFile(const std::vector<std::vector<BYTE>>& seqs)
{
    Bytes data;
    std::vector<DWORD> at;
    for (auto& s : seqs) {
        at.push_back(DWORD(data.b.size()));
        data.Raw(s);
        data.Align4();
    }
    Bytes file;
    file.U16(1), file.U16(WORD(seqs.size())), file.U16(0), file.U16(0);
    file.U32(DWORD(data.b.size())), file.U32(DWORD(data.b.size()));
    for (DWORD a : at) file.U32(a), file.U32(0);
    file.Raw(data.b);
    return file.b;
}

// Fails if the file cannot be created or fewer bytes than given were written.
inline bool Write(const std::string& path, const std::vector<BYTE>& bytes)
{
    HFILE f = _lcreat(path.c_str(), 0);
    if (f == HFILE_ERROR) return false;
    const bool ok = _lwrite(f, reinterpret_cast<LPCSTR>(bytes.data()), UINT(bytes.size())) == bytes.size();
    _lclose(f);
    return ok;
}

// A folder with "CHUNK1.MEN", "STARS.MEN" and "field1.bmp", made once per
// test program and made the current directory while a test needs it.
class DataDir {
public:
    // The function-local static makes Make run once per test program, on the first call.
    static const std::string& Path()
    {
        static const std::string dir = Make();
        return dir;
    }

private:
    // Every direction of every group gets its own copy of the same figure sequence. The star file
    // holds 12 sequences of 8 frames. The 1280 x 480 field matches the last column and row the
    // flat background scrolls within, with stripes 45 pixels wide alternating two colour indices.
    static std::string Make()
    {
        std::filesystem::path dir = Headless::ScratchFolder("pellan32_data");
        const CodedFrame figure = Code(Figure, kWidth, kHeight);
        std::vector<std::vector<BYTE>> seqs;
        for (const Group& g : ChunkGroups())
            for (int k = 0; k < g.directions; ++k) seqs.push_back(Sequence(figure, g.frames));
        Write((dir / "CHUNK1.MEN").string(), MenFile(seqs));
        const CodedFrame star = Code(Star, 9, 9);
        std::vector<std::vector<BYTE>> stars(12, Sequence(star, 8));
        Write((dir / "STARS.MEN").string(), MenFile(stars));
        PDIB field = CreateDIB(1280, 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 1280; ++x) *GetDIBPixelAddress(field, x, y) = BYTE(32 + (x / 45) % 2 * 3);
        WriteDIB((dir / "field1.bmp").string().c_str(), field);
        DeleteDIB(field);
        return dir.string();
    }
};

// Makes the data folder (or another) the current directory for a scope.
class InDirectory {
public:
    // Saves the current directory into a 1024-character buffer and restores it on destruction, so
    // the change lasts only for the enclosing scope.
    explicit InDirectory(const std::string& dir)
    {
        GetCurrentDirectory(sizeof saved_, saved_);
        SetCurrentDirectory(dir.c_str());
    }
    ~InDirectory() { SetCurrentDirectory(saved_); }

private:
    char saved_[1024] = {};
};

}  // namespace menfixture
