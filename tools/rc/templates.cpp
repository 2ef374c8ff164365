/*
 * Turns parsed dialogs, menus and accelerator tables into little-endian binary resource data, and
 * loads bitmap and icon files into the forms kept as resources. A private byte writer appends 8-,
 * 16- and 32-bit values, zero-terminated 16-bit strings and name-or-ordinal fields. Each encoder
 * fills one writer in a fixed field order and takes its buffer at the end. The file loaders read
 * the whole file, check each header field against the file size before copying, and throw Error at
 * the given location for the first problem found.
 */
#include "templates.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rc {

namespace {

class Bytes {
public:
    void U8(uint8_t v) { b_.push_back(v); }
    // Low byte first, so 0x1234 is written as 34 12; U32 builds on this the same way.
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void I16(int16_t v) { U16(uint16_t(v)); }
    // Script text is in the system's 8-bit character set; each byte becomes
    // one 16-bit character of the same value.
    void Str16(const std::string& s)
    {
        for (unsigned char c : s) U16(c);
        U16(0);
    }
    // An ordinal is written as 0xFFFF followed by its value, so ordinal 5 becomes FF FF 05 00; a
    // name is written as a zero-terminated 16-bit string.
    void SzOrOrd(const rc::SzOrOrd& v)
    {
        if (v.isOrd) {
            U16(0xFFFF);
            U16(v.ord);
        } else {
            Str16(v.text);
        }
    }
    // Pads with zero bytes to a multiple of 4 counted from the start of this buffer, so alignment
    // holds only relative to where the resource data begins.
    void Align4()
    {
        while (b_.size() % 4) U8(0);
    }
    std::vector<uint8_t> Take() { return std::move(b_); }

private:
    std::vector<uint8_t> b_;
};

// The caller must ensure at + 1 lies inside d; no bounds check is made here.
uint16_t Le16(const std::vector<uint8_t>& d, size_t at)
{
    return uint16_t(d[at] | d[at + 1] << 8);
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at)
{
    return uint32_t(Le16(d, at)) | uint32_t(Le16(d, at + 2)) << 16;
}

// Recursive: the last item at every level gets kMfEnd, and a popup carries no id and is followed
// directly by its own children. An empty list writes nothing.
void EncodeMenuItems(Bytes& out, const std::vector<MenuItem>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& m = items[i];
        uint16_t flags = m.flags;
        if (i + 1 == items.size()) flags |= kMfEnd;
        if (m.popup) {
            out.U16(flags | kMfPopup);
            out.Str16(m.text);
            EncodeMenuItems(out, m.children);
        } else {
            out.U16(flags);
            out.U16(m.id);
            out.Str16(m.text);
        }
    }
}

}  // namespace

// The extended form starts with version 1 and the 0xFFFF signature, then helpId, and puts exStyle
// before style; the classic form puts style first. The item count is cut to 16 bits.
std::vector<uint8_t> EncodeDialog(const Dialog& d)
{
    Bytes out;
    if (d.extended) {
        out.U16(1);       // dlgVer
        out.U16(0xFFFF);  // signature
        out.U32(d.helpId);
        out.U32(d.exStyle);
        out.U32(d.style);
    } else {
        out.U32(d.style);
        out.U32(d.exStyle);
    }
    out.U16(uint16_t(d.items.size()));
    out.I16(d.x);
    out.I16(d.y);
    out.I16(d.cx);
    out.I16(d.cy);
    out.SzOrOrd(d.menu);
    out.SzOrOrd(d.cls);
    out.Str16(d.caption);
    // Weight, italic and charset exist only in the extended font block; the classic form has point
    // size and face only.
    if (d.hasFont) {
        out.U16(d.pointSize);
        if (d.extended) {
            out.U16(d.weight);
            out.U8(d.italic);
            out.U8(d.charset);
        }
        out.Str16(d.face);
    }
    for (const DialogItem& it : d.items) {
        // Every item must begin on a 4-byte boundary, because strings before it can leave the
        // buffer at any even length.
        out.Align4();
        if (d.extended) {
            out.U32(it.helpId);
            out.U32(it.exStyle);
            out.U32(it.style);
        } else {
            out.U32(it.style);
            out.U32(it.exStyle);
        }
        out.I16(it.x);
        out.I16(it.y);
        out.I16(it.cx);
        out.I16(it.cy);
        // Item ids are 32 bits in the extended form and cut to 16 bits in the classic form.
        if (d.extended)
            out.U32(it.id);
        else
            out.U16(uint16_t(it.id));
        out.SzOrOrd(it.cls);
        out.SzOrOrd(it.text);
        out.U16(0);  // no creation data
    }
    return out.Take();
}

std::vector<uint8_t> EncodeMenu(const std::vector<MenuItem>& items)
{
    Bytes out;
    out.U16(0);  // version
    // An offset of 0 means the items follow this 4-byte header directly.
    out.U16(0);  // offset of the items after this header
    EncodeMenuItems(out, items);
    return out.Take();
}

// Each entry is 8 bytes: flags, key, id and a zero pad word. Only the last entry is marked with
// kFLastEntry.
std::vector<uint8_t> EncodeAccelerators(const std::vector<Accel>& entries)
{
    Bytes out;
    for (size_t i = 0; i < entries.size(); ++i) {
        uint16_t flags = entries[i].flags;
        if (i + 1 == entries.size()) flags |= kFLastEntry;
        out.U16(flags);
        out.U16(entries[i].key);
        out.U16(entries[i].id);
        out.U16(0);
    }
    return out.Take();
}

// Reads the whole file; what names the kind of file in the error message for a failed open or
// read.
std::vector<uint8_t> ReadBinaryFile(const std::string& path, const Location& where, const char* what)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(where, std::string("cannot read ") + what + " '" + path + "'");
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Error(where, std::string("cannot read ") + what + " '" + path + "'");
    return data;
}

// Returns a packed DIB: the info header, masks and colour table without the 14-byte file header,
// then the pixels taken from offBits to the end of the file.
std::vector<uint8_t> LoadBitmapFile(const std::string& path, const Location& where)
{
    std::vector<uint8_t> file = ReadBinaryFile(path, where, "bitmap file");
    auto bad = [&](const std::string& why) { return Error(where, "'" + std::filesystem::path(path).filename().string() + "' is not a usable bitmap: " + why); };
    constexpr size_t kFileHeader = 14;
    // 26 bytes is the least needed to read the 12-byte core header that follows the file header.
    if (file.size() < kFileHeader + 12 || file[0] != 'B' || file[1] != 'M') throw bad("no BM header");
    uint32_t offBits = Le32(file, 10);
    uint32_t headerSize = Le32(file, kFileHeader);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        throw bad("unknown header size " + std::to_string(headerSize));
    if (file.size() < kFileHeader + headerSize) throw bad("truncated header");

    int64_t width, height;
    uint32_t bitCount, compression = 0, clrUsed = 0;
    size_t entrySize;
    // A 12-byte core header has 16-bit sizes and 3-byte colour entries; larger headers have signed
    // 32-bit sizes, where a negative height means top-down rows, and 4-byte entries.
    if (headerSize == 12) {
        width = Le16(file, kFileHeader + 4);
        height = int16_t(Le16(file, kFileHeader + 6));
        bitCount = Le16(file, kFileHeader + 10);
        entrySize = 3;
    } else {
        width = int32_t(Le32(file, kFileHeader + 4));
        height = int32_t(Le32(file, kFileHeader + 8));
        bitCount = Le16(file, kFileHeader + 14);
        compression = Le32(file, kFileHeader + 16);
        clrUsed = Le32(file, kFileHeader + 32);
        entrySize = 4;
    }
    if (width <= 0 || height == 0) throw bad("empty picture");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        throw bad("unsupported bit count " + std::to_string(bitCount));
    // With clrUsed 0, an 8-bit picture gets 256 entries, which is 1024 bytes with 4-byte entries;
    // pictures above 8 bits get no table unless clrUsed says otherwise.
    size_t colors = clrUsed ? clrUsed : bitCount <= 8 ? (size_t(1) << bitCount) : 0;
    if (bitCount <= 8 && colors > (size_t(1) << bitCount)) throw bad("colour table too long");
    size_t masks = (headerSize == 40 && compression == 3) ? 12 : 0;  // BI_BITFIELDS
    size_t tableEnd = kFileHeader + headerSize + masks + colors * entrySize;
    if (tableEnd > file.size()) throw bad("truncated colour table");
    if (offBits < tableEnd || offBits > file.size()) throw bad("pixel offset outside the file");
    if (compression == 0) {
        // Rows are padded to 32 bits. For width 10 at 24 bits, (240 + 31) / 32 = 8 words, so 32
        // bytes per row. Compressed pixels are not size-checked.
        uint64_t stride = ((uint64_t(width) * bitCount + 31) / 32) * 4;
        uint64_t rows = uint64_t(height < 0 ? -height : height);
        if (file.size() - offBits < stride * rows) throw bad("truncated pixels");
    }
    // A packed DIB has its pixels right after the colour table.
    std::vector<uint8_t> dib(file.begin() + kFileHeader, file.begin() + std::ptrdiff_t(tableEnd));
    dib.insert(dib.end(), file.begin() + offBits, file.end());
    return dib;
}

std::vector<IconImage> LoadIconFile(const std::string& path, const Location& where)
{
    std::vector<uint8_t> file = ReadBinaryFile(path, where, "icon file");
    auto bad = [&](const std::string& why) { return Error(where, "'" + std::filesystem::path(path).filename().string() + "' is not a usable icon: " + why); };
    // Icon header: reserved 0, type 1, image count; 16-byte directory entries follow it.
    if (file.size() < 6 || Le16(file, 0) != 0 || Le16(file, 2) != 1) throw bad("no icon header");
    size_t count = Le16(file, 4);
    if (count == 0) throw bad("no images");
    if (file.size() < 6 + count * 16) throw bad("truncated directory");
    std::vector<IconImage> images;
    for (size_t i = 0; i < count; ++i) {
        size_t e = 6 + i * 16;
        uint32_t bytes = Le32(file, e + 8);
        uint32_t offset = Le32(file, e + 12);
        // Comparing the remaining size with bytes avoids the overflow that offset + bytes could
        // cause.
        if (bytes == 0 || offset > file.size() || file.size() - offset < bytes) throw bad("image outside the file");
        IconImage img;
        // The entry keeps the first 12 directory bytes and drops the 4-byte file offset.
        std::memcpy(img.entry, &file[e], 8);       // width, height, colours, reserved, planes, bit count
        std::memcpy(img.entry + 8, &file[e + 8], 4);  // image size
        img.data.assign(file.begin() + offset, file.begin() + offset + bytes);
        images.push_back(std::move(img));
    }
    return images;
}

}  // namespace rc
