// Anx frames: making them from pictures, taking their rectangles back out,
// and decoding FHARLE-coded frames, plainly or line by line with scaling,
// mirroring and the jersey number. Frames arrive from files, so the
// decoders read and write nothing outside the blocks they are given.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "anxint.h"

using namespace vimbra;

namespace {

constexpr size_t kUnknownLimit = SIZE_MAX;

// A colour byte read from a stream. A literal entry in the line decoder's
// form (high byte 1) names the colour it stands for, which is how the
// second colour set recolours literal and escape pixels too.
inline BYTE StreamColour(const WORD* t, BYTE c) { return (t[c] >> 8) == 1 ? BYTE(t[c]) : c; }

// Reads the next byte of a stream; 0 past its end.
struct Reader {
    const BYTE* p;
    size_t left;
    bool More() const { return left > 0; }
    BYTE Next()
    {
        if (!left) return 0;
        --left;
        return *p++;
    }
};

// One code of either decoder: a run of n pixels of colour c.
inline void ReadCode(Reader& in, const WORD* t, bool lineForm, int& n, BYTE& c)
{
    const BYTE escape = FHARLE_ESCAPE(t), marker = FHARLE_MARKER(t);
    const BYTE b = in.Next();
    const WORD e = t[b];
    n = 1;
    if (b == 0 && lineForm) {
        c = 0;
    } else if (b == escape) {
        n = in.Next();
        c = StreamColour(t, in.Next());
    } else if (e == t[0]) {
        c = b;
    } else if ((e >> 8) == 1 && lineForm) {
        c = BYTE(e);
    } else if ((e >> 8) == marker) {
        c = BYTE(e);
        n = in.Next();
    } else if ((e & 0xFF) == escape) {
        n = e >> 8;
        c = StreamColour(t, in.Next());
    } else {
        n = e >> 8;
        c = BYTE(e);
    }
}

// The plain decoder: want pixels straight out; a run that would pass the
// end is cut and a stream that ends early leaves transparent pixels.
void DecodePlain(Reader in, const WORD* t, LPBYTE out, size_t want)
{
    size_t o = 0;
    while (o < want && in.More()) {
        int n;
        BYTE c;
        ReadCode(in, t, false, n, c);
        const size_t k = std::min(size_t(n), want - o);
        std::memset(out + o, c, k);
        o += k;
    }
    if (o < want) std::memset(out + o, 0, want - o);
}

// One coded line into line (width pixels, with room for kLineSlack more);
// returns the stream after it.
constexpr int kLineSlack = 8;

Reader DecodeLine(Reader in, const WORD* t, BYTE* line, int width)
{
    const size_t length = in.More() ? *in.p : 0;
    // A length of 0 cannot move on to the next line: the rest is damaged.
    if (length == 0) {
        std::memset(line, 0, size_t(width));
        return Reader{in.p, 0};
    }
    const size_t bytes = std::min(length, in.left);
    Reader codes{in.p + 1, bytes - 1};
    int x = 0;
    while (x < width && codes.More()) {
        int n;
        BYTE c;
        ReadCode(codes, t, true, n, c);
        const int k = std::min(n, width - x);
        // Most runs are a few pixels: they are stored as one word of eight,
        // whose bytes past the run the next runs write over (the line has
        // room for them past its width).
        if (k <= 8) {
            const uint64_t word = 0x0101010101010101ull * c;
            std::memcpy(line + x, &word, 8);
        } else {
            std::memset(line + x, c, size_t(k));
        }
        x += k;
    }
    if (x < width) std::memset(line + x, 0, size_t(width - x));
    return Reader{in.p + bytes, in.left - bytes};
}

Reader SkipLine(Reader in)
{
    if (!in.More() || *in.p == 0) return Reader{in.p, 0};
    const size_t bytes = std::min(size_t(*in.p), in.left);
    return Reader{in.p + bytes, in.left - bytes};
}

int CropWidth(const ANXFRAMEHEADER* f) { return f->cropRect.right - f->cropRect.left + 1; }
int CropHeight(const ANXFRAMEHEADER* f) { return f->cropRect.bottom - f->cropRect.top + 1; }

// Bytes available from p when p is a block of its own; unknown otherwise.
size_t BlockLimit(const void* p)
{
    if (!p) return 0;
    const DWORD before = GetLastError();
    HGLOBAL h = GlobalHandle(p);
    SetLastError(before);
    return h ? size_t(GlobalSize(h)) : kUnknownLimit;
}

// Pixel bytes of each rectangle's block, and whether they all lie in the
// frame's pixel data.
bool RectBlockBytes(const ANXFRAMEHEADER* frame, int index, size_t& offset, size_t& bytes)
{
    offset = 0;
    for (int i = 0; i <= index; ++i) {
        const OLDRECT& r = ANX_RECTS(frame)[i];
        const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
        if (w < 1 || h < 1) return false;
        bytes = size_t(DIB_STRIDE(w)) * size_t(h);
        if (i < index) offset += bytes;
    }
    return offset + bytes <= frame->BufSize;
}

// The most pixel bytes a coded frame can decode to: its rectangles' blocks
// (or its crop box, which the line decoder fills) and no more than the
// longest runs its stream could code. A header claiming more is damaged.
bool DecodedSizeFits(const ANXFRAMEHEADER* frame, size_t frameLimit)
{
    uint64_t geometry = 0;
    for (int i = 0; i < frame->NumRects; ++i) {
        const OLDRECT& r = ANX_RECTS(frame)[i];
        const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
        if (w > 0 && h > 0) geometry += uint64_t(DIB_STRIDE(w)) * uint64_t(h);
    }
    const int cropW = CropWidth(frame), cropH = CropHeight(frame);
    if (cropW > 0 && cropH > 0) geometry = std::max(geometry, uint64_t(DIB_STRIDE(cropW)) * uint64_t(cropH));
    if (frame->BufSize > geometry) return false;
    // One code byte stands for at most 255 pixels (and a line's padding).
    return frameLimit == kUnknownLimit || frame->BufSize <= 256 * uint64_t(frameLimit - AnxHeadBytes(frame));
}

}  // namespace

namespace vimbra {

int MakeKeepList(int size, int percent, bool* keep)
{
    const int scaled = size * percent / 100;
    // Starting at size / 2 would lose the one pixel of a single-pixel line.
    if (size == 1) {
        keep[0] = scaled > 0;
        return scaled;
    }
    int acc = size / 2;
    for (int i = 0; i < size; ++i) {
        acc += scaled;
        keep[i] = acc > size;
        if (keep[i]) acc -= size;
    }
    return scaled;
}

size_t DecodedFrameBytes(const ANXFRAMEHEADER* frame) { return AnxHeadBytes(frame) + size_t(frame->BufSize); }

void ShiftFharleTable(const WORD* from, WORD* to, BYTE first, BYTE count, BYTE add)
{
    const BYTE escape = FHARLE_ESCAPE(from), marker = FHARLE_MARKER(from);
    auto inRange = [&](int c) { return c >= first && c < int(first) + int(count); };
    // The head entry is no colour: the escape byte keeps its meaning.
    to[0] = from[0];
    for (int i = 1; i < 256; ++i) {
        const WORD e = from[i];
        if (e == from[0]) {
            // A literal of the builder's form stands for its own byte; moved,
            // it becomes a literal that names its colour.
            to[i] = inRange(i) && marker != 1 ? WORD(0x100 | BYTE(i + add)) : e;
        } else if (inRange(e & 0xFF) && (e & 0xFF) != escape) {
            to[i] = WORD((e & 0xFF00) | BYTE((e & 0xFF) + add));
        } else {
            to[i] = e;
        }
    }
}

PANXFRAMEHEADER DecodeAnxFrame(const ANXFRAMEHEADER* frame, size_t frameLimit, const ANXFRAMEHEADER* numberFrame,
                               size_t numberLimit, const WORD* table, LPVOID buffer, DWORD bufferSize, int percent,
                               int number, BYTE numberColor, bool flip, int mode)
{
    if (!frame || frameLimit < sizeof(ANXFRAMEHEADER) || frame->NumRects < 0) return nullptr;
    const size_t head = AnxHeadBytes(frame);
    if (head > frameLimit) return nullptr;
    const bool coded = (frame->Compression & 0xFFFF) != 0 && frame->NumRects > 0;
    const bool placeOnly = mode == kDecodeLinesPlaceOnly;
    if (placeOnly) mode = ANX_DECODE_LINES;
    if (coded && (!table || (mode != ANX_DECODE_PLAIN && mode != ANX_DECODE_LINES))) return nullptr;
    if (coded && !DecodedSizeFits(frame, frameLimit)) return nullptr;
    // A raw frame's pixels must all be there to be copied.
    if (!coded && frame->NumRects > 0 && head + uint64_t(frame->BufSize) > frameLimit) return nullptr;

    int width = 0, height = 0, scaledW = 0, scaledH = 0;
    bool keepW[ANX_MAX_LINE_PIXELS], keepH[ANX_MAX_LINE_PIXELS];
    if (coded && mode == ANX_DECODE_LINES) {
        // Keep/skip lists cannot enlarge a frame, and scaling works on lines
        // of at most 255 pixels.
        if (percent < 0) return nullptr;
        percent = std::min(percent, 100);
        width = CropWidth(frame);
        height = CropHeight(frame);
        if (width < 1 || height < 1 || width > ANX_MAX_LINE_PIXELS || height > ANX_MAX_LINE_PIXELS) return nullptr;
        scaledW = MakeKeepList(width, percent, keepW);
        scaledH = MakeKeepList(height, percent, keepH);
        if (uint64_t(DIB_STRIDE(scaledW)) * uint64_t(scaledH) > frame->BufSize) return nullptr;
    }

    const uint64_t needed = uint64_t(head) + frame->BufSize;
    if (needed > UINT32_MAX) return nullptr;
    PANXFRAMEHEADER out;
    if (!buffer) {
        out = static_cast<PANXFRAMEHEADER>(ALLOCATE(DWORD(needed)));
        if (!out) return nullptr;
    } else {
        if (bufferSize < needed) return nullptr;
        out = static_cast<PANXFRAMEHEADER>(buffer);
    }

    std::memmove(out, frame, sizeof(ANXFRAMEHEADER));
    if (frame->NumRects == 0) {
        out->Compression &= 0xFFFF0000u;
        return out;
    }
    std::memmove(ANX_RECTS(out), ANX_RECTS(frame), head - sizeof(ANXFRAMEHEADER));
    const BYTE* src = reinterpret_cast<const BYTE*>(frame) + head;
    LPBYTE dst = reinterpret_cast<LPBYTE>(out) + head;
    if (!coded) {
        std::memmove(dst, src, frame->BufSize);
        return out;
    }
    out->Compression &= 0xFFFF0000u;
    const Reader in{src, frameLimit == kUnknownLimit ? kUnknownLimit : frameLimit - head};
    if (mode == ANX_DECODE_PLAIN) {
        DecodePlain(in, table, dst, frame->BufSize);
        return out;
    }

    const OLDRECT crop = frame->cropRect;
    OLDRECT& c = out->cropRect;
    c.left = SHORT(crop.left * percent / 100);
    c.top = SHORT(crop.top * percent / 100);
    c.right = SHORT(c.left + scaledW - 1);
    c.bottom = SHORT(c.top + scaledH - 1);
    if (flip) {
        const SHORT left = c.left;
        c.left = SHORT(-c.right);
        c.right = SHORT(-left);
    }
    for (int i = 0; i < frame->NumRects; ++i) {
        ANX_RECTS(out)[i].right = SHORT(scaledW - 1);
        ANX_RECTS(out)[i].bottom = SHORT(scaledH - 1);
    }

    const size_t stride = DIB_STRIDE(scaledW);
    if (placeOnly) {
        std::memset(dst, 0, stride * size_t(scaledH));
        return out;
    }
    BYTE line[ANX_MAX_LINE_PIXELS + kLineSlack];
    // The kept columns in order; they fill each row's scaled width.
    int kept[ANX_MAX_LINE_PIXELS];
    int keptCount = 0;
    for (int x = 0; x < width; ++x)
        if (keepW[x]) kept[keptCount++] = x;
    Reader lines = in;
    int row = 0;
    for (int y = 0; y < height; ++y) {
        if (!keepH[y]) {
            lines = SkipLine(lines);
            continue;
        }
        lines = DecodeLine(lines, table, line, width);
        LPBYTE o = dst + size_t(row++) * stride;
        if (keptCount == scaledW)
            std::memset(o + scaledW, 0, stride - size_t(scaledW));
        else
            std::memset(o, 0, stride);
        if (flip)
            for (int k = 0; k < keptCount; ++k) o[scaledW - 1 - k] = line[kept[k]];
        else if (keptCount == width)
            std::memcpy(o, line, size_t(width));
        else
            for (int k = 0; k < keptCount; ++k) o[k] = line[kept[k]];
    }

    if (numberFrame && numberLimit >= sizeof(ANXFRAMEHEADER)) {
        const int x = (numberFrame->cropRect.left - crop.left) * percent / 100;
        const int yUp = (crop.bottom - numberFrame->cropRect.bottom) * percent / 100;
        DrawNumberMask(dst, scaledW, scaledH, LONG(stride), numberFrame, numberLimit, x, yUp, percent, flip,
                       NumberPattern(number), numberColor);
    }
    return out;
}

}  // namespace vimbra

extern "C" {

PANXFRAMEHEADER CopyDIBToAnxFrame(PDIB dib, POINT origin, const RECT* rects, int count)
{
    if (!IsPlainDib(dib) || count < 0 || count > 0x7FFF || (count > 0 && !rects)) return nullptr;
    const int w = dib->biWidth, h = dib->biHeight;
    uint64_t pixels = 0;
    for (int i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        if (r.left < 0 || r.top < 0 || r.right >= w || r.bottom >= h || r.left > r.right || r.top > r.bottom)
            return nullptr;
        pixels += uint64_t(DIB_STRIDE(r.right - r.left + 1)) * uint64_t(r.bottom - r.top + 1);
    }
    const uint64_t size = sizeof(ANXFRAMEHEADER) + 8 * uint64_t(count) + pixels;
    if (size > UINT32_MAX) return nullptr;
    auto* frame = static_cast<PANXFRAMEHEADER>(ALLOCATE(DWORD(size)));
    if (!frame) return nullptr;
    frame->cVersion = 4;
    frame->cHeaderSize = sizeof(ANXFRAMEHEADER);
    frame->NumRects = SHORT(count);
    frame->BufSize = DWORD(pixels);
    frame->Compression = dib->biCompression;
    frame->cropRect = OLDRECT{SHORT(origin.x), SHORT(origin.y), SHORT(origin.x + w - 1), SHORT(origin.y + h - 1)};
    LPBYTE out = ANX_PIXELS(frame);
    const size_t srcStride = DIB_STRIDE(w);
    for (int i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        ANX_RECTS(frame)[i] = OLDRECT{SHORT(r.left), SHORT(r.top), SHORT(r.right), SHORT(r.bottom)};
        const int rw = r.right - r.left + 1;
        const size_t stride = DIB_STRIDE(rw);
        for (LONG y = r.bottom; y >= r.top; --y) {
            const BYTE* row = DIB_BITS(dib) + size_t(h - 1 - y) * srcStride + size_t(r.left);
            std::memcpy(out, row, size_t(rw));
            std::memset(out + rw, row[rw - 1], stride - size_t(rw));
            out += stride;
        }
    }
    return frame;
}

LPBYTE GetAnxFrameRectAddress(PANXFRAMEHEADER frame, int rect)
{
    if (!frame || (frame->Compression & 0xFFFF) != 0 || rect < 0 || rect >= frame->NumRects) return nullptr;
    size_t offset, bytes;
    if (!RectBlockBytes(frame, rect, offset, bytes)) return nullptr;
    return ANX_PIXELS(frame) + offset;
}

PDIB CopyAnxFrameRectToDIB(PANXFRAMEHEADER frame, int rect)
{
    LPBYTE block = GetAnxFrameRectAddress(frame, rect);
    if (!block) return nullptr;
    const OLDRECT& r = ANX_RECTS(frame)[rect];
    PDIB dib = CreateDIB(r.right - r.left + 1, r.bottom - r.top + 1);
    if (!dib) return nullptr;
    // Both keep rows bottom first, padded to 4.
    std::memcpy(DIB_BITS(dib), block, size_t(DIB_STRIDE(dib->biWidth)) * size_t(dib->biHeight));
    return dib;
}

void DeleteAnxFrame(PANXFRAMEHEADER frame) { FREE(frame); }

PANXFRAMEHEADER AnxUnFHARLEFrame(PANXFRAMEHEADER frame, PANXFRAMEHEADER numberFrame, const WORD* table,
                                 LPVOID buffer, DWORD bufferSize, int percent, int number, BYTE numberColor,
                                 BOOL flip, int mode)
{
    return DecodeAnxFrame(frame, BlockLimit(frame), numberFrame, BlockLimit(numberFrame), table, buffer, bufferSize,
                          percent, number, numberColor, flip != FALSE, mode);
}

}  // extern "C"
