// The AVI reader behind the video window: one 8-bit video stream, its
// frames decoded whole at open time (uncompressed rows or RLE8, each RLE
// frame drawn over the one before) with the colours that the stream's
// palette changes give each of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plat/wintypes.h"

namespace plat::mm {

struct Clip {
    int width = 0;
    int height = 0;
    // Frame n is due n * scale / rate seconds after the start.
    uint64_t scale = 1;
    uint64_t rate = 1;
    RGBQUAD colours[256] = {};  // the stream's own table
    // Each frame as a bottom-up 8-bit DIB's rows, padded to 4 bytes.
    std::vector<std::vector<BYTE>> frames;
    // Tables that palette-change chunks bring in, and the table each frame
    // shows with: 0 for colours, k for changes[k - 1].
    std::vector<std::array<RGBQUAD, 256>> changes;
    std::vector<uint32_t> frameColours;
    const RGBQUAD* ColoursOf(size_t frame) const
    {
        const uint32_t k = frame < frameColours.size() ? frameColours[frame] : 0;
        return k ? changes[k - 1].data() : colours;
    }
    int Stride() const { return (width + 3) & ~3; }
    // When frame n is due, in microseconds from the start (rounded up), and
    // how many frames are due by then: FrameMicros(FramesBy(t)) <= t.
    uint64_t FrameMicros(uint64_t n) const;
    uint64_t FramesBy(uint64_t micros) const;
};

enum class ClipError {
    None,
    CannotOpen,
    NotAvi,       // not a RIFF "AVI " form, or its headers are missing
    Unsupported,  // no 8-bit video stream of uncompressed or RLE8 frames
    BadFrame,     // a frame shorter than its picture, RLE data that runs off it, or a bad palette change
    TooLarge,     // a picture or a clip bigger than the reader takes
};

ClipError LoadClip(const char* name, Clip* out);
// Parses a clip held in memory (the whole file).
ClipError ParseClip(const std::vector<BYTE>& file, Clip* out);

// Draws RLE8 data onto `rows` (a bottom-up picture of the given size);
// false when the data is malformed or leaves the picture.
bool DecodeRle8(const BYTE* data, size_t size, BYTE* rows, int width, int height);

}  // namespace plat::mm
