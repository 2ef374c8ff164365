/*
 * Serialises images and samples into BMP, ICO, WAVE and AVI bytes through a Bytes buffer. The
 * picture writers share three helpers: InfoHeader writes the 40-byte 8-bit header, ColourTable the
 * 256 palette entries, and BottomUpRows the pixels last row first with rows padded to 4 bytes.
 * RiffWriter nests chunks by recording where each size field sits and back-filling it when the
 * chunk ends. WaveFile and AviFile build their forms with it, so every BeginList or BeginChunk
 * must be closed by End or by Finish.
 */
#include "writers.h"

#include <cassert>

namespace genlib {

namespace {

// Rounds up to a multiple of four: width 3 gives 4, and width 5 gives 8.
int Stride(int width)
{
    return (width + 3) & ~3;
}

void InfoHeader(Bytes& b, int width, int height, unsigned colours)
{
    b.U32(40);
    b.I32(width);
    b.I32(height);
    b.U16(1);
    b.U16(8);
    b.U32(0);  // BI_RGB
    // Computed from the height passed in, which IcoFile doubles and then corrects at offset 20.
    b.U32(uint32_t(Stride(width) * height));
    b.U32(0);
    b.U32(0);
    b.U32(colours);
    b.U32(0);
}

// Writes all 256 entries as blue, green, red and zero, 1024 bytes in all, which BmpFile's pixel
// offset of 1078 relies on.
void ColourTable(Bytes& b, const Palette& colours)
{
    for (const Rgb& c : colours) {
        b.U8(c.b);
        b.U8(c.g);
        b.U8(c.r);
        b.U8(0);
    }
}

void BottomUpRows(Bytes& b, const Image& image)
{
    int stride = Stride(image.Width());
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) b.U8(image.Get(x, y));
        // A width of 3 adds one zero byte per row.
        b.Zeros(size_t(stride - image.Width()));
    }
}

}  // namespace

std::vector<uint8_t> PackedDib(const Image& image, const Palette& colours)
{
    Bytes b;
    InfoHeader(b, image.Width(), image.Height(), 256);
    ColourTable(b, colours);
    BottomUpRows(b, image);
    return std::move(b.data);
}

std::vector<uint8_t> BmpFile(const Image& image, const Palette& colours)
{
    std::vector<uint8_t> dib = PackedDib(image, colours);
    Bytes b;
    b.Text("BM");
    b.U32(uint32_t(14 + dib.size()));
    b.U16(0);
    b.U16(0);
    b.U32(14 + 40 + 1024);
    b.Append(dib);
    return std::move(b.data);
}

std::vector<uint8_t> IcoFile(const std::vector<Image>& images, const Palette& colours)
{
    Bytes b;
    b.U16(0);
    b.U16(1);
    b.U16(unsigned(images.size()));
    std::vector<std::vector<uint8_t>> bodies;
    for (const Image& im : images) {
        Bytes body;
        // The header's height covers the colour rows and the mask rows.
        InfoHeader(body, im.Width(), 2 * im.Height(), 256);
        // Offset 20 is the image-size field; only the colour rows count there, not the doubled
        // height.
        body.SetU32(20, uint32_t(Stride(im.Width()) * im.Height()));
        ColourTable(body, colours);
        BottomUpRows(body, im);
        // Mask rows use 1 bit a pixel, padded to 32 bits: width 32 needs 4 bytes and width 33
        // needs 8.
        int maskStride = ((im.Width() + 31) / 32) * 4;
        for (int y = im.Height() - 1; y >= 0; --y) {
            std::vector<uint8_t> row(size_t(maskStride), 0);
            for (int x = 0; x < im.Width(); ++x)
                if (im.Get(x, y) == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            body.Append(row);
        }
        bodies.push_back(std::move(body.data));
    }
    // Image data starts after the 6-byte header and one 16-byte directory entry per image; each
    // later offset adds the previous body's size.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // A dimension of 256 masks to 0, which the icon directory reads as 256.
        b.U8(images[i].Width() & 0xFF);
        b.U8(images[i].Height() & 0xFF);
        b.U8(0);  // 256 colours
        b.U8(0);
        b.U16(1);
        b.U16(8);
        b.U32(uint32_t(bodies[i].size()));
        b.U32(offset);
        offset += uint32_t(bodies[i].size());
    }
    for (auto& body : bodies) b.Append(body);
    return std::move(b.data);
}

void RiffWriter::BeginList(std::string_view id, std::string_view type)
{
    BeginChunk(id);
    out_.Text(type);
}

void RiffWriter::BeginChunk(std::string_view id)
{
    assert(id.size() == 4);
    out_.Text(id);
    // Remembers where the size field starts, so that End can fill it in.
    open_.push_back(out_.Size());
    out_.U32(0);
}

void RiffWriter::End()
{
    size_t at = open_.back();
    open_.pop_back();
    // The size counts everything after the size field, including a list's form type, but not the
    // pad byte added next. Chunks start at even offsets while every write goes through these
    // methods, so padding the whole output to even length pads this chunk.
    out_.SetU32(at, uint32_t(out_.Size() - at - 4));
    if (out_.Size() % 2) out_.U8(0);
}

void RiffWriter::Chunk(std::string_view id, const std::vector<uint8_t>& data)
{
    BeginChunk(id);
    out_.Append(data);
    End();
}

std::vector<uint8_t> RiffWriter::Finish()
{
    while (!open_.empty()) End();
    return std::move(out_.data);
}

std::vector<uint8_t> WaveFile(int rate, const std::vector<int16_t>& samples)
{
    RiffWriter w;
    w.BeginList("RIFF", "WAVE");
    Bytes fmt;
    fmt.U16(1);  // PCM
    fmt.U16(1);
    fmt.U32(uint32_t(rate));
    // Bytes a second for one 16-bit channel; the next field is the 2-byte block alignment.
    fmt.U32(uint32_t(rate) * 2);
    fmt.U16(2);
    fmt.U16(16);
    w.Chunk("fmt ", fmt.data);
    Bytes data;
    for (int16_t s : samples) data.I16(s);
    w.Chunk("data", data.data);
    return w.Finish();
}

std::vector<uint8_t> AviFile(const AviClip& clip, const Palette& colours)
{
    const uint32_t frameBytes = uint32_t(Stride(clip.width) * clip.height);
    const uint32_t count = uint32_t(clip.frames.size());
    RiffWriter w;
    w.BeginList("RIFF", "AVI ");
    w.BeginList("LIST", "hdrl");
    Bytes avih;
    avih.U32(clip.microsecondsPerFrame);
    // frameBytes * rate / scale: a 5 x 2 clip at rate 12 and scale 1 gives 16 * 12 = 192. A scale
    // of 0 writes 0 instead of dividing.
    avih.U32(clip.scale ? frameBytes * clip.rate / clip.scale : 0);  // bytes a second
    avih.U32(0);
    avih.U32(0x10);  // has an index
    avih.U32(count);
    avih.U32(0);
    avih.U32(1);  // streams
    avih.U32(frameBytes);
    avih.U32(uint32_t(clip.width));
    avih.U32(uint32_t(clip.height));
    avih.Zeros(16);
    w.Chunk("avih", avih.data);
    w.BeginList("LIST", "strl");
    Bytes strh;
    strh.Text("vids");
    strh.Text("DIB ");
    strh.U32(0);
    strh.U16(0);
    strh.U16(0);
    strh.U32(0);
    strh.U32(clip.scale);
    strh.U32(clip.rate);
    strh.U32(0);
    strh.U32(count);
    strh.U32(frameBytes);
    strh.U32(0xFFFFFFFFu);  // default quality
    strh.U32(frameBytes);
    strh.I16(0);
    strh.I16(0);
    strh.I16(clip.width);
    strh.I16(clip.height);
    w.Chunk("strh", strh.data);
    Bytes strf;
    InfoHeader(strf, clip.width, clip.height, 256);
    ColourTable(strf, colours);
    w.Chunk("strf", strf.data);
    w.End();  // strl
    w.End();  // hdrl

    w.BeginList("LIST", "movi");
    // Size less 4 is where the "movi" type begins, and each index offset counts from there to a
    // frame's "00db" id.
    size_t moviType = w.Out().Size() - 4;  // index offsets count from the "movi" type
    std::vector<uint32_t> offsets;
    for (const Image& frame : clip.frames) {
        offsets.push_back(uint32_t(w.Out().Size() - moviType));
        Bytes pixels;
        BottomUpRows(pixels, frame);
        w.Chunk("00db", pixels.data);
    }
    // movi must be closed first, because idx1 sits beside it inside the RIFF form.
    w.End();  // movi
    Bytes idx;
    for (uint32_t off : offsets) {
        idx.Text("00db");
        idx.U32(0x10);  // key frame
        idx.U32(off);
        idx.U32(frameBytes);
    }
    w.Chunk("idx1", idx.data);
    return w.Finish();
}

}  // namespace genlib
