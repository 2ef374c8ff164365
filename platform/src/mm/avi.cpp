/*
 * Reads an AVI file into a Clip. LoadClip reads the whole file through mmio, and ParseClip walks
 * its RIFF chunks with EachChunk, taking stream headers and formats from the "hdrl" list and
 * finding the "movi" list. It picks the first video stream, checks that it is 8-bit uncompressed
 * or RLE8, takes the timing from the stream header or the main header, and then decodes each frame
 * chunk in file order into a full picture, each RLE frame drawn over the one before.
 * Palette-change chunks append whole colour tables, and each frame records the table in force.
 * Size caps bound the memory taken.
 */
#include "mm/avi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "plat/mmsystem.h"

namespace plat::mm {

namespace {

// Caps that keep a damaged header from asking for absurd amounts of memory.
constexpr int kMaxSide = 4096;
// 256 MiB in all, counted over every decoded frame plus every palette table a clip holds.
constexpr size_t kMaxClipBytes = size_t(256) << 20;

// Packs the four characters little-endian, so the result equals U32 read over the same four bytes
// in the file.
constexpr DWORD Four(const char* s)
{
    return DWORD(BYTE(s[0])) | DWORD(BYTE(s[1])) << 8 | DWORD(BYTE(s[2])) << 16 | DWORD(BYTE(s[3])) << 24;
}

struct Bytes {
    const std::vector<BYTE>& b;
    // Written as n <= size - at so that a huge offset cannot overflow at + n.
    bool Has(size_t at, size_t n) const { return at <= b.size() && n <= b.size() - at; }
    DWORD U32(size_t at) const
    {
        // Little-endian; a read past the end gives 0 rather than failing.
        return Has(at, 4) ? DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24 : 0;
    }
};

struct Chunk {
    DWORD id;
    size_t data;  // offset of the chunk's data
    size_t size;
    DWORD type;  // form type of a LIST
};

// Walks the chunks between `from` and `end`; false when one overruns it.
template <typename F>
bool EachChunk(const Bytes& in, size_t from, size_t end, F&& visit)
{
    // Each chunk is an 8-byte header (id, size) followed by its data.
    size_t at = from;
    while (at + 8 <= end) {
        Chunk c{in.U32(at), at + 8, in.U32(at + 4), 0};
        // Compared against end - c.data, which cannot underflow because at + 8 <= end; a size
        // running past the range fails the whole walk.
        if (c.size > end - c.data) return false;
        if (c.id == Four("LIST")) {
            // A LIST starts with its 4-byte form type, so callers walk its contents from c.data +
            // 4.
            if (c.size < 4) return false;
            c.type = in.U32(c.data);
        }
        if (!visit(c)) return false;
        // Chunks are padded to even sizes: a 5-byte chunk whose data starts at 20 is followed by
        // the next header at 26.
        at = c.data + c.size + (c.size & 1);
    }
    return true;
}

struct Stream {
    bool video = false;
    DWORD handler = 0;
    DWORD scale = 0;
    DWORD rate = 0;
    BITMAPINFOHEADER header{};
    bool hasFormat = false;
    // Where the palette starts inside the "strf" chunk, and how many bytes of it the chunk holds.
    size_t coloursAt = 0;
    size_t colourBytes = 0;
};

}  // namespace

bool DecodeRle8(const BYTE* data, size_t size, BYTE* rows, int width, int height)
{
    // Rows are padded to 4 bytes: width 5 gives a stride of 8.
    const size_t stride = size_t((width + 3) & ~3);
    long x = 0, y = 0;
    size_t i = 0;
    // Every write is bounds-checked, so no run or jump can write outside the picture.
    auto put = [&](BYTE v) {
        if (x < 0 || x >= width || y < 0 || y >= height) return false;
        rows[size_t(y) * stride + size_t(x)] = v;
        ++x;
        return true;
    };
    // The data is read as byte pairs; a trailing odd byte is ignored.
    while (i + 2 <= size) {
        BYTE count = data[i], value = data[i + 1];
        i += 2;
        // A non-zero count repeats the next byte that many times.
        if (count) {
            for (int k = 0; k < count; ++k)
                if (!put(value)) return false;
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of picture
            return true;
        case 2:  // move right and up
            if (i + 2 > size) return false;
            // In a bottom-up picture a larger y is a higher row.
            x += data[i];
            y += data[i + 1];
            i += 2;
            // A jump may land exactly on the right or top edge; a pixel written there then fails
            // in put.
            if (x > width || y > height) return false;
            break;
        default:  // literal pixels, padded to a word
            // Counts of 3 and up are literal runs of that many bytes.
            if (i + value > size) return false;
            for (int k = 0; k < value; ++k)
                if (!put(data[i + size_t(k)])) return false;
            // Odd runs carry one pad byte: 5 literals use 6 bytes.
            i += value + (value & 1);
            break;
        }
    }
    // Data that ends without an end-of-picture code still counts as a good frame.
    return true;
}

ClipError ParseClip(const std::vector<BYTE>& file, Clip* out)
{
    Bytes in{file};
    // Needs the 12-byte RIFF header with the "AVI " form type.
    if (!in.Has(0, 12) || in.U32(0) != Four("RIFF") || in.U32(8) != Four("AVI ")) return ClipError::NotAvi;
    // The declared RIFF size plus its 8-byte header, clamped to the file, so a truncated file is
    // read as far as it goes.
    size_t end = std::min(file.size(), size_t(in.U32(4)) + 8);

    DWORD avihMicros = 0;
    std::vector<Stream> streams;
    Chunk movi{};
    bool haveHeader = false, haveMovi = false;
    bool ok = EachChunk(in, 12, end, [&](const Chunk& c) {
        if (c.id == Four("LIST") && c.type == Four("hdrl")) {
            return EachChunk(in, c.data + 4, c.data + c.size, [&](const Chunk& h) {
                // The main header's first field is the time per frame in microseconds, used below
                // when the stream gives no rate.
                if (h.id == Four("avih") && h.size >= 40) {
                    avihMicros = in.U32(h.data);
                    haveHeader = true;
                } else if (h.id == Four("LIST") && h.type == Four("strl")) {
                    Stream s;
                    bool sub = EachChunk(in, h.data + 4, h.data + h.size, [&](const Chunk& k) {
                        if (k.id == Four("strh") && k.size >= 28) {
                            // Stream header fields: the type at 0, the handler at 4, and the scale
                            // and rate at 20 and 24.
                            s.video = in.U32(k.data) == Four("vids");
                            s.handler = in.U32(k.data + 4);
                            s.scale = in.U32(k.data + 20);
                            s.rate = in.U32(k.data + 24);
                        } else if (k.id == Four("strf") && k.size >= sizeof(BITMAPINFOHEADER)) {
                            std::memcpy(&s.header, &file[k.data], sizeof(BITMAPINFOHEADER));
                            s.hasFormat = true;
                            // A header may declare itself longer than BITMAPINFOHEADER; the
                            // palette follows biSize bytes, clamped to the chunk.
                            size_t hs = std::max<size_t>(s.header.biSize, sizeof(BITMAPINFOHEADER));
                            s.coloursAt = k.data + std::min(hs, k.size);
                            s.colourBytes = k.size - std::min(hs, k.size);
                        }
                        return true;
                    });
                    // Every "strl" is kept, even one with no usable header, so a stream's index
                    // matches the number in its chunk ids.
                    streams.push_back(s);
                    return sub;
                }
                return true;
            });
        }
        if (c.id == Four("LIST") && c.type == Four("movi")) {
            movi = c;
            haveMovi = true;
        }
        return true;
    });
    if (!ok || !haveHeader || !haveMovi || streams.empty()) return ClipError::NotAvi;

    size_t index = 0;
    while (index < streams.size() && !streams[index].video) ++index;
    // Chunk ids carry the stream number as two decimal digits, so streams past 99 cannot be named.
    if (index == streams.size() || index > 99) return ClipError::Unsupported;
    const Stream& video = streams[index];
    const BITMAPINFOHEADER& h = video.header;
    bool rle = h.biCompression == BI_RLE8;
    if (!video.hasFormat || h.biBitCount != 8 || (h.biCompression != BI_RGB && !rle)) return ClipError::Unsupported;
    // A negative height marks top-down rows, which is refused for RLE data.
    if (h.biWidth <= 0 || h.biHeight == 0 || (rle && h.biHeight < 0)) return ClipError::Unsupported;
    long height = h.biHeight < 0 ? -long(h.biHeight) : long(h.biHeight);
    if (h.biWidth > kMaxSide || height > kMaxSide) return ClipError::TooLarge;

    Clip clip;
    clip.width = int(h.biWidth);
    clip.height = int(height);
    // For example scale 1 and rate 15 give 15 frames a second; the fallback of 66667 microseconds
    // per frame gives scale 66667 over rate 1000000.
    if (video.scale && video.rate) {
        clip.scale = video.scale;
        clip.rate = video.rate;
    } else if (avihMicros) {
        clip.scale = avihMicros;
        clip.rate = 1000000;
    } else {
        return ClipError::Unsupported;
    }
    // biClrUsed of 0 or 256 and up means 256 entries, then capped by what the chunk holds: 64
    // palette bytes give 16.
    size_t colours = h.biClrUsed && h.biClrUsed < 256 ? h.biClrUsed : 256;
    colours = std::min(colours, video.colourBytes / 4);
    if (colours) std::memcpy(clip.colours, &file[video.coloursAt], colours * 4);

    char prefix[3];
    // Stream 1 gives the prefix "01", so its chunks are "01db", "01dc" and "01pc".
    std::snprintf(prefix, sizeof prefix, "%02u", unsigned(index));
    const DWORD plain = Four((std::string(prefix) + "db").c_str());
    const DWORD packed = Four((std::string(prefix) + "dc").c_str());
    const DWORD paletteChange = Four((std::string(prefix) + "pc").c_str());
    const size_t frameBytes = size_t(clip.Stride()) * size_t(clip.height);
    ClipError error = ClipError::None;
    // Kept across chunks so that RLE frames and empty chunks build on the last picture; the first
    // starts all zero.
    std::vector<BYTE> current(frameBytes, 0);

    // Frames in file order; "rec " lists are looked into.
    std::function<bool(const Chunk&)> visit = [&](const Chunk& c) -> bool {
        // The lambda is captured by reference so it can recurse into the list it is visiting.
        if (c.id == Four("LIST") && c.type == Four("rec ")) return EachChunk(in, c.data + 4, c.data + c.size, visit);
        if (c.id == paletteChange) {
            // First entry, entry count (0 for 256), flags, then the new
            // entries as red, green, blue, flags; later frames show with them.
            const size_t first = c.size >= 4 ? file[c.data] : 256;
            const size_t count = c.size >= 4 && file[c.data + 1] ? file[c.data + 1] : 256;
            // For example first 250 with 10 entries would reach 260 and is refused.
            if (c.size < 4 + 4 * count || first + count > 256) {
                error = ClipError::BadFrame;
                return false;
            }
            // The budget counts the frames so far plus every table including this new one.
            if (clip.frames.size() * frameBytes + (clip.changes.size() + 1) * sizeof(clip.colours) >
                kMaxClipBytes) {
                error = ClipError::TooLarge;
                return false;
            }
            std::array<RGBQUAD, 256> table;
            // Starts from the latest table, so a change that covers part of the range keeps the
            // rest.
            std::copy(std::begin(clip.colours), std::end(clip.colours), table.begin());
            if (!clip.changes.empty()) table = clip.changes.back();
            for (size_t i = 0; i < count; ++i) {
                const BYTE* e = &file[c.data + 4 + 4 * i];
                // The chunk gives red, green, blue; RGBQUAD stores blue first.
                table[first + i] = RGBQUAD{e[2], e[1], e[0], 0};
            }
            clip.changes.push_back(table);
            return true;
        }
        // Audio and any other chunks are skipped.
        if (c.id != plain && c.id != packed) return true;
        if ((clip.frames.size() + 1) * frameBytes + clip.changes.size() * sizeof(clip.colours) >
            kMaxClipBytes) {
            error = ClipError::TooLarge;
            return false;
        }
        // An empty chunk repeats the frame before it.
        if (c.size == 0) {
        } else if (rle) {
            if (!DecodeRle8(&file[c.data], c.size, current.data(), clip.width, clip.height)) {
                error = ClipError::BadFrame;
                return false;
            }
        } else {
            // Uncompressed data must hold every padded row.
            if (c.size < frameBytes) {
                error = ClipError::BadFrame;
                return false;
            }
            for (int r = 0; r < clip.height; ++r) {
                // Top-down rows are taken in reverse, so stored frames are always bottom-up.
                int from = h.biHeight < 0 ? clip.height - 1 - r : r;
                std::memcpy(&current[size_t(r) * size_t(clip.Stride())], &file[c.data + size_t(from) * size_t(clip.Stride())],
                            size_t(clip.Stride()));
            }
        }
        clip.frames.push_back(current);
        // The number of tables so far: 0 means the stream's own table, k means changes[k - 1].
        clip.frameColours.push_back(uint32_t(clip.changes.size()));
        return true;
    };
    // A walk that stopped without a recorded error had a chunk overrunning its list.
    if (!EachChunk(in, movi.data + 4, movi.data + movi.size, visit)) return error != ClipError::None ? error : ClipError::NotAvi;
    if (clip.frames.empty()) return ClipError::NotAvi;
    *out = std::move(clip);
    return ClipError::None;
}

ClipError LoadClip(const char* name, Clip* out)
{
    if (!name || !*name) return ClipError::CannotOpen;
    HMMIO h = mmioOpen(const_cast<LPSTR>(name), nullptr, MMIO_READ);
    if (!h) return ClipError::CannotOpen;
    std::vector<BYTE> file;
    // The size comes from seeking to the end and back to the start.
    LONG size = mmioSeek(h, 0, SEEK_END);
    bool ok = size >= 0 && mmioSeek(h, 0, SEEK_SET) == 0;
    if (ok) {
        file.resize(size_t(size));
        // An empty file reads nothing and is then rejected by ParseClip.
        ok = size == 0 || mmioRead(h, reinterpret_cast<HPSTR>(file.data()), size) == size;
    }
    mmioClose(h, 0);
    if (!ok) return ClipError::CannotOpen;
    return ParseClip(file, out);
}

uint64_t Clip::FrameMicros(uint64_t n) const
{
    // Rounded up: scale 1 and rate 15 put frame 1 at (1000000 + 14) / 15 = 66667.
    return (n * 1000000 * scale + rate - 1) / rate;
}

uint64_t Clip::FramesBy(uint64_t micros) const
{
    // Rounded down, so FramesBy(66667) is 1 and FramesBy(66666) is 0 for a 15-a-second clip.
    return micros * rate / (1000000 * scale);
}

}  // namespace plat::mm
