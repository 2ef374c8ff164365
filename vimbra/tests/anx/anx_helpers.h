// Frames, tables and small multi-animation files for the frame tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "helpers.h"
#include "vimbra/anxcode.h"
#include "vimbra/projector.h"

namespace anx_test {

using vimbra_test::MakeDib;

// A raw frame of a w x h picture, its anchor at (ax, ay) of the picture.
inline PANXFRAMEHEADER RawFrame(int w, int h, const std::function<BYTE(int, int)>& f, int ax = 0, int ay = 0)
{
    PDIB dib = MakeDib(w, h, f);
    RECT r{0, 0, w - 1, h - 1};
    PANXFRAMEHEADER frame = CopyDIBToAnxFrame(dib, POINT{-ax, -ay}, &r, 1);
    DeleteDIB(dib);
    return frame;
}

inline std::vector<BYTE> Pixels(const ANXFRAMEHEADER* frame)
{
    const BYTE* p = ANX_PIXELS(frame);
    return std::vector<BYTE>(p, p + frame->BufSize);
}

// Row y (from the top) of a raw single-rectangle frame, without padding.
inline std::vector<BYTE> Row(const ANXFRAMEHEADER* frame, int y)
{
    const OLDRECT& r = ANX_RECTS(frame)[0];
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    const BYTE* p = ANX_PIXELS(frame) + size_t(h - 1 - y) * DIB_STRIDE(w);
    return std::vector<BYTE>(p, p + w);
}

struct Counts {
    FHARLECOUNTS c;
};

struct Table {
    WORD t[256];
};

// A table built from the line statistics of the frames, as the sprite
// tools build theirs; with lineLiterals its literals name their colours.
inline Table BuildTable(const std::vector<PANXFRAMEHEADER>& frames, bool lineLiterals)
{
    auto counts = std::make_unique<Counts>();
    FHARLEStartDecompTable(counts->c);
    for (auto* f : frames) {
        const OLDRECT& r = ANX_RECTS(f)[0];
        FHARLEUpdateDecompTableLineByLine(ANX_PIXELS(f), int(DIB_STRIDE(r.right - r.left + 1)), r.bottom - r.top + 1,
                                          counts->c);
    }
    Table table{};
    FHARLEFinishDecompTable(counts->c, table.t, 0, 0xFFFF);
    if (lineLiterals)
        for (int i = 1; i < 256; ++i)
            if (table.t[i] == table.t[0]) table.t[i] = WORD(0x100 + i);
    return table;
}

// Little-endian builder for hand-made files.
struct Bytes {
    std::vector<BYTE> b;
    void U8(unsigned v) { b.push_back(BYTE(v)); }
    void U16(unsigned v) { U8(v & 0xFF), U8(v >> 8); }
    void U32(DWORD v) { U16(v & 0xFFFF), U16(v >> 16); }
    void Raw(const void* p, size_t n) { b.insert(b.end(), (const BYTE*)p, (const BYTE*)p + n); }
    void Align4() { while (b.size() % 4) U8(0); }
    void Set32(size_t at, DWORD v) { std::memcpy(&b[at], &v, 4); }
};

// One sequence image: frames given coded, with their coded sizes.
inline std::vector<BYTE> SequenceImage(int count, const Table& t, const std::vector<std::vector<BYTE>>& frames,
                                       DWORD maxDecoded)
{
    Bytes s;
    s.U16(WORD(SHORT(count)));
    s.U8(4), s.U8(0);
    s.U32(maxDecoded), s.U32(0), s.U32(0), s.U32(0);
    for (WORD w : t.t) s.U16(w);
    s.U32(0);
    std::vector<DWORD> offsets;
    DWORD at = 0;
    for (auto& f : frames) {
        offsets.push_back(at);
        at += DWORD((f.size() + 3) & ~size_t(3));
    }
    for (DWORD o : offsets) s.U32(o);
    for (size_t i = 0; i < frames.size(); ++i) s.U32(0);
    for (auto& f : frames) {
        s.Raw(f.data(), f.size());
        s.Align4();
    }
    return s.b;
}

inline std::vector<BYTE> NumberSetImage(const std::vector<std::vector<BYTE>>& frames)
{
    Bytes s;
    s.U16(WORD(frames.size()));
    for (int i = 0; i < 4; ++i) s.U32(0);
    DWORD at = 0;
    for (auto& f : frames) {
        s.U32(f.empty() ? 0xFFFFFFFFu : at);
        at += DWORD((f.size() + 3) & ~size_t(3));
    }
    for (size_t i = 0; i < frames.size(); ++i) s.U32(0);
    for (auto& f : frames) {
        s.Raw(f.data(), f.size());
        while ((s.b.size() - 18) % 4) s.U8(0);
    }
    return s.b;
}

// A whole file: sequences, then number sets (empty: none).
inline std::vector<BYTE> MenFile(const std::vector<std::vector<BYTE>>& seqs, const std::vector<std::vector<BYTE>>& sets)
{
    Bytes data;
    std::vector<DWORD> seqAt, setAt;
    for (auto& s : seqs) {
        seqAt.push_back(DWORD(data.b.size()));
        data.Raw(s.data(), s.size());
        data.Align4();
    }
    const DWORD without = DWORD(data.b.size());
    int m = 0;
    for (auto& s : sets) {
        setAt.push_back(s.empty() ? 0 : DWORD(data.b.size()));
        if (!s.empty()) ++m;
        data.Raw(s.data(), s.size());
        data.Align4();
    }
    Bytes file;
    file.U16(1), file.U16(WORD(seqs.size())), file.U16(WORD(m)), file.U16(0);
    file.U32(DWORD(data.b.size())), file.U32(without);
    for (size_t i = 0; i < seqs.size(); ++i) file.U32(seqAt[i]), file.U32(i < setAt.size() ? setAt[i] : 0);
    file.Raw(data.b.data(), data.b.size());
    return file.b;
}

// The bytes of a frame block as the library allocated it.
inline std::vector<BYTE> FrameBlock(const ANXFRAMEHEADER* f)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(f);
    return std::vector<BYTE>(p, p + GlobalSize(GlobalHandle(f)));
}

}  // namespace anx_test
