// Small AVI files for the video tests, laid out as the data generator lays
// out the stadium clip: "hdrl" with "avih" and one "vids" stream ("strh",
// "strf" with a 256-entry table), "movi" with one chunk a frame, "idx1".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "palette.h"
#include "scratch_dir.h"

namespace mmtest {

struct ClipSpec {
    int width = 152;
    int height = 112;
    int frames = 48;
    DWORD rate = 12;
    DWORD scale = 1;
    WORD bits = 8;
    DWORD compression = 0;  // BI_RGB or BI_RLE8
    // The chunk of frame k (rows bottom-up, or RLE8 data).
    std::function<std::string(int)> frame;
    // Whole chunks placed in "movi" before frame k.
    std::function<std::string(int)> before;
};

// Pixel (x, row-from-bottom) of frame k of the test clip: master indices.
inline BYTE ClipPixel(int x, int row, int k)
{
    return BYTE(10 + (x + 3 * row + 5 * k) % 230);
}

inline std::string PlainFrame(int width, int height, int k)
{
    int stride = (width + 3) & ~3;
    std::string rows(size_t(stride * height), '\0');
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) rows[size_t(r * stride + x)] = char(ClipPixel(x, r, k));
    return rows;
}

inline std::string ClipFile(const ClipSpec& s)
{
    std::string avih = Le32(s.rate ? DWORD(1000000ull * s.scale / s.rate) : 0) + Le32(0) + Le32(0) + Le32(0x10) +
                       Le32(DWORD(s.frames)) + Le32(0) + Le32(1) + Le32(0) + Le32(DWORD(s.width)) +
                       Le32(DWORD(s.height)) + std::string(16, '\0');
    std::string strh = "vids" + std::string("DIB ") + Le32(0) + Le16(0) + Le16(0) + Le32(0) + Le32(s.scale) +
                       Le32(s.rate) + Le32(0) + Le32(DWORD(s.frames)) + Le32(0) + Le32(DWORD(-1)) + Le32(0) +
                       std::string(8, '\0');
    std::string strf = Le32(40) + Le32(DWORD(s.width)) + Le32(DWORD(s.height)) + Le16(1) + Le16(s.bits) +
                       Le32(s.compression) + Le32(0) + Le32(0) + Le32(0) + Le32(256) + Le32(0);
    for (const auto& c : genlib::MasterPalette()) strf += std::string{char(c.b), char(c.g), char(c.r), '\0'};
    std::string hdrl = "hdrl" + Chunk("avih", avih) + Chunk("LIST", "strl" + Chunk("strh", strh) + Chunk("strf", strf));
    std::string movi = "movi";
    std::string idx1;
    for (int k = 0; k < s.frames; ++k) {
        if (s.before) movi += s.before(k);
        std::string data = s.frame ? s.frame(k) : PlainFrame(s.width, s.height, k);
        idx1 += std::string(s.compression ? "00dc" : "00db") + Le32(0x10) + Le32(DWORD(movi.size())) +
                Le32(DWORD(data.size()));
        movi += Chunk(s.compression ? "00dc" : "00db", data);
    }
    std::string body = "AVI " + Chunk("LIST", hdrl) + Chunk("LIST", movi) + Chunk("idx1", idx1);
    return "RIFF" + Le32(DWORD(body.size())) + body;
}

}  // namespace mmtest
