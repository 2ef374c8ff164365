// Writers of the generated file formats: pictures (packed DIB, .bmp, .ico)
// and RIFF forms (WAVE, AVI). All return the bytes; nothing here touches
// the clock or the host's byte order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "bytes.h"
#include "image.h"
#include "palette.h"

namespace genlib {

// 40-byte header, 256 colours (RGB, reserved 0), bottom-up rows padded to 4.
std::vector<uint8_t> PackedDib(const Image& image, const Palette& colours);
// The same behind the 14-byte file header; pixels start at 1078.
std::vector<uint8_t> BmpFile(const Image& image, const Palette& colours);
// An icon file with one 8-bit image per picture; index 0 is transparent.
std::vector<uint8_t> IcoFile(const std::vector<Image>& images, const Palette& colours);

// Builds nested RIFF chunks; sizes are filled in when a chunk ends and odd
// chunks are padded to even length.
class RiffWriter {
public:
    // "RIFF" or "LIST" with its form type.
    void BeginList(std::string_view id, std::string_view type);
    void BeginChunk(std::string_view id);
    void End();
    void Chunk(std::string_view id, const std::vector<uint8_t>& data);
    Bytes& Out() { return out_; }
    std::vector<uint8_t> Finish();

private:
    Bytes out_;
    std::vector<size_t> open_;
};

// 16-bit mono PCM.
std::vector<uint8_t> WaveFile(int rate, const std::vector<int16_t>& samples);

struct AviClip {
    int width = 0, height = 0;
    uint32_t microsecondsPerFrame = 0;
    uint32_t rate = 0, scale = 1;  // frames per second = rate / scale
    std::vector<Image> frames;
};
// Uncompressed 8-bit frames ("DIB "), one video stream, with an index.
std::vector<uint8_t> AviFile(const AviClip& clip, const Palette& colours);

}  // namespace genlib
