/*
 * Finds, loads and rasterises fonts: bitmap faces from font resource executables, outline faces
 * through FreeType, and small link files that only name an outline file. AddFontResource reads a
 * file into one Added entry of a process-wide registry, and RemoveFontResource drops it again.
 * MatchFont compares a LOGFONT with the registered faces and wraps the chosen one in a SizedFont
 * subclass, or in the default outline file renamed "System" when nothing matches. Each subclass's
 * Render turns one character into a glyph whose mask holds one 0 or 1 byte per pixel.
 * SizedFont::Get renders each character once per sized font and then serves it from the cache.
 */
#include "gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/backend.h"
#include "plat/crt.h"

namespace plat::gdi {

namespace {

// The default outline file; Fallback loads it on first use.
constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string Lower(std::string s)
{
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Replaces the contents of out. Only a failed open returns false; a read error just ends the copy
// early.
bool ReadWholeFile(const std::string& name, std::vector<BYTE>* out)
{
    FILE* f = plat_fopen(name.c_str(), "rb");
    if (!f) return false;
    out->clear();
    BYTE buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// Little-endian. Reads past the end yield 0 instead of failing, so a truncated file shows zero
// fields to the parsers.
uint16_t U16(const std::vector<BYTE>& d, size_t at)
{
    return at + 2 <= d.size() ? uint16_t(d[at] | d[at + 1] << 8) : 0;
}

uint32_t U32(const std::vector<BYTE>& d, size_t at)
{
    return at + 4 <= d.size() ? uint32_t(U16(d, at) | uint32_t(U16(d, at + 2)) << 16) : 0;
}

// ---- Bitmap faces ------------------------------------------------------------

// One font of a font resource file: fixed cell height, glyphs as columns
// of bytes (each byte eight pixels across, one byte per row).
struct BitmapFace {
    std::string name;
    int height = 0, ascent = 0, internalLeading = 0;
    int averageWidth = 0, maxWidth = 0, weight = FW_NORMAL;
    bool fixedPitch = false;
    BYTE first = 0, last = 0, defaultChar = 0;
    // Indexed by character minus first. Each mask holds width x height bytes, each 0 or 1.
    std::vector<int> widths;                // per character
    std::vector<std::vector<BYTE>> masks;   // per character, width x height
};

class SizedBitmap : public SizedFont {
public:
    // Stretches only across, by stretchNum/stretchDen; heights come straight from the face.
    // Example: averageWidth 8 with 12/8 gives 12.
    SizedBitmap(std::shared_ptr<const BitmapFace> face, int stretchNum, int stretchDen)
        : face_(std::move(face)), num_(stretchNum), den_(stretchDen)
    {
        ascent = face_->ascent;
        descent = face_->height - face_->ascent;
        internalLeading = face_->internalLeading;
        averageWidth = face_->averageWidth * num_ / den_;
        maxWidth = face_->maxWidth * num_ / den_;
        weight = face_->weight;
        fixedPitch = face_->fixedPitch;
        this->face = face_->name;
    }

protected:
    Glyph Render(BYTE c) override
    {
        const BitmapFace& f = *face_;
        // Characters outside the face use defaultChar, which counts from first. With first=32 and
        // defaultChar=96, the glyph shown is character 128. An index still past the table gives an
        // empty glyph.
        if (c < f.first || c > f.last) c = BYTE(f.first + f.defaultChar);
        size_t i = size_t(c - f.first);
        Glyph g;
        if (i >= f.widths.size()) return g;
        int w = f.widths[i];
        g.width = w * num_ / den_;
        g.height = f.height;
        g.top = f.ascent;
        g.advance = g.width;
        g.mask.assign(size_t(g.width) * size_t(g.height), 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) g.mask[size_t(y * g.width + x)] = f.masks[i][size_t(y * w + x * den_ / num_)];
        return g;
    }

private:
    std::shared_ptr<const BitmapFace> face_;
    int num_, den_;
};

// Reads the fonts of a font resource file: an old-style executable whose
// resource table holds fonts in the 2.0 layout.
std::vector<std::shared_ptr<BitmapFace>> ParseFontFile(const std::vector<BYTE>& d)
{
    std::vector<std::shared_ptr<BitmapFace>> faces;
    // The file must start with the same MZ signature AddFontResource checks. The word at 0x3C
    // locates a second header that must carry its own signature.
    if (U16(d, 0) != 0x5A4D) return faces;
    size_t ne = U32(d, 0x3C);
    if (U16(d, ne) != 0x454E) return faces;
    // The resource table's first word is the shift that turns its 16-bit offsets and lengths into
    // byte counts.
    size_t table = ne + U16(d, ne + 0x24);
    unsigned shift = U16(d, table);
    // Offsets are 16-bit values shifted left; a shift this large is damage.
    if (shift >= 32) return faces;
    size_t at = table + 2;
    // Each type block has an 8-byte header of type and count, followed by count entries of 12
    // bytes each. A zero type ends the table, and entries of other types are stepped over without
    // being read.
    while (at + 8 <= d.size()) {
        uint16_t type = U16(d, at);
        if (type == 0) break;
        uint16_t count = U16(d, at + 2);
        at += 8;
        for (uint16_t k = 0; k < count; ++k, at += 12) {
            if (type != 0x8008) continue;
            size_t off = size_t(U16(d, at)) << shift;
            size_t len = size_t(U16(d, at + 2)) << shift;
            // Each font must lie inside the file and be at least 118 bytes, which is where its
            // character table starts.
            if (off + len > d.size() || len < 118) continue;
            std::vector<BYTE> fnt(d.begin() + long(off), d.begin() + long(off + len));
            if (U16(fnt, 0) != 0x0200 && U16(fnt, 0) != 0x0300) continue;
            auto f = std::make_shared<BitmapFace>();
            f->ascent = U16(fnt, 74);
            f->internalLeading = U16(fnt, 76);
            f->weight = U16(fnt, 83);
            f->height = U16(fnt, 88);
            // Bit 0 clear marks a fixed-pitch font.
            f->fixedPitch = (fnt[90] & 1) == 0;
            f->averageWidth = U16(fnt, 91);
            f->maxWidth = U16(fnt, 93);
            f->first = fnt[95];
            f->last = fnt[96];
            f->defaultChar = fnt[97];
            size_t faceOff = U32(fnt, 105);
            // The face name runs to a NUL. An offset beyond the font leaves the name empty, and
            // such a face is dropped below.
            for (size_t p = faceOff; p < fnt.size() && fnt[p]; ++p) f->name += char(fnt[p]);
            if (f->last < f->first) continue;
            size_t n = size_t(f->last - f->first) + 1;
            size_t entries = 118;
            bool whole = true;
            for (size_t c = 0; c < n && whole; ++c) {
                // Character table entries are 4 bytes: the glyph's width, then the offset of its
                // column data within this font.
                int w = U16(fnt, entries + c * 4);
                size_t bits = U16(fnt, entries + c * 4 + 2);
                // A glyph's columns lie in the font's own bytes, which bounds
                // its size; one that claims more is damaged.
                if (bits + size_t((w + 7) / 8) * size_t(f->height) > fnt.size()) {
                    whole = false;
                    break;
                }
                std::vector<BYTE> mask(size_t(w) * size_t(f->height), 0);
                int columns = (w + 7) / 8;
                for (int col = 0; col < columns; ++col)
                    for (int y = 0; y < f->height; ++y) {
                        // Column-major data: each 8-pixel-wide column stores height bytes in a
                        // row, with the leftmost pixel in the top bit. Example: w=10 gives 2
                        // columns, and the second uses only bits 7 and 6.
                        size_t p = bits + size_t(col) * size_t(f->height) + size_t(y);
                        BYTE b = p < fnt.size() ? fnt[p] : 0;
                        for (int bit = 0; bit < 8 && col * 8 + bit < w; ++bit)
                            mask[size_t(y * w + col * 8 + bit)] = (b >> (7 - bit)) & 1;
                    }
                f->widths.push_back(w);
                f->masks.push_back(std::move(mask));
            }
            // A face is kept only if every glyph was read, its height is positive and it has a
            // name.
            if (whole && f->height > 0 && !f->name.empty()) faces.push_back(f);
        }
    }
    return faces;
}

// ---- Outline faces -----------------------------------------------------------

FT_Library Library()
{
    // Initialised on the first call and shared by every face opened afterwards.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

struct OutlineFile {
    std::string name;
    std::vector<BYTE> bytes;  // FreeType reads from memory we keep
};

class SizedOutline : public SizedFont {
public:
    // cellHeight comes from a positive lfHeight and charHeight from a negative one; both are 0
    // when neither was asked for. The OS/2 table's ascent and descent, when present, replace the
    // face's own.
    SizedOutline(std::shared_ptr<const OutlineFile> file, int cellHeight, int charHeight, int width, bool isDefault)
        : file_(std::move(file))
    {
        FT_New_Memory_Face(Library(), file_->bytes.data(), FT_Long(file_->bytes.size()), 0, &face_);
        if (!face_) return;
        this->face = file_->name;
        int units = face_->units_per_EM;
        int asc = face_->ascender, desc = -face_->descender;
        if (TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2))) {
            asc = os2->usWinAscent;
            desc = os2->usWinDescent;
        }
        int ppem;
        if (isDefault && cellHeight == 0 && charHeight == 0) {
            ppem = 14;  // the stock face: advance 8, cell 16
        } else if (charHeight > 0) {
            ppem = charHeight;
        } else {
            // The em that fits the cell by the font's own figures, but never
            // more than the cell: a damaged font's tiny ascent and descent
            // would otherwise ask for glyphs thousands of pixels high.
            int cell = cellHeight > 0 ? cellHeight : 16;
            // Example: a 16-pixel cell, 2048 units per em and ascent plus descent of 2400 give
            // 16*2048/2400, about 13.65, rounded to 14 and kept between 1 and 16.
            ppem = std::clamp(int(std::lround(double(cell) * units / std::max(1, asc + desc))), 1, cell);
        }
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(ppem));
        ppem_ = ppem;
        ascent = int(std::lround(double(asc) * ppem / units));
        descent = int(std::lround(double(desc) * ppem / units));
        if (isDefault && cellHeight == 0 && charHeight == 0) {
            ascent = 13;
            descent = 3;
        }
        // The part of the cell above the em, never negative. The stock face gets 13+3-14 = 2.
        internalLeading = std::max(0, ascent + descent - ppem);
        fixedPitch = FT_IS_FIXED_WIDTH(face_);
        // The width of 'x' is measured before any stretch, giving the ratio. Example: natural 8
        // and width 10 give 1.25, stored as 81920 in 16.16 fixed point.
        int natural = AdvanceOf('x');
        if (width > 0 && natural > 0 && width != natural) {
            // An explicit width stretches the glyphs across.
            FT_Matrix m{FT_Fixed(65536.0 * width / natural), 0, 0, 65536};
            FT_Set_Transform(face_, &m, nullptr);
        }
        averageWidth = width > 0 ? width : natural;
        maxWidth = averageWidth;
        for (int c = 32; c < 127; ++c) maxWidth = std::max(maxWidth, AdvanceOf(BYTE(c)));
    }
    ~SizedOutline() override
    {
        if (face_) FT_Done_Face(face_);
    }

protected:
    Glyph Render(BYTE c) override
    {
        Glyph g;
        // Renders one-bit glyphs. A missing face or a failed load gives an empty glyph.
        if (!face_ || FT_Load_Char(face_, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return g;
        FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // No sound glyph is many times its cell; a damaged font's can be
        // thousands of pixels across, and is left out.
        const unsigned limit = unsigned(std::max(64, 8 * ppem_));
        // Example: ppem 14 gives a limit of 112 pixels, while any ppem below 8 keeps the floor of
        // 64.
        if (bm.width > limit || bm.rows > limit) return g;
        g.width = int(bm.width);
        g.height = int(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // Advances are in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel, so
        // 525 becomes 8.
        g.advance = int((slot->advance.x + 32) >> 6);
        g.mask.assign(size_t(g.width) * size_t(g.height), 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                g.mask[size_t(y * g.width + x)] = (bm.buffer[y * bm.pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
        return g;
    }

private:
    int AdvanceOf(BYTE c)
    {
        if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO)) return 0;
        return int((face_->glyph->advance.x + 32) >> 6);
    }

    std::shared_ptr<const OutlineFile> file_;
    FT_Face face_ = nullptr;
    int ppem_ = 0;
};

// ---- The face registry -------------------------------------------------------

struct Added {
    // Remove matches on this key, so removal ignores case.
    std::string file;  // lower-case name it was added under
    std::vector<std::shared_ptr<BitmapFace>> bitmaps;
    std::shared_ptr<OutlineFile> outline;
};

struct Registry {
    std::vector<Added> added;
    // Loaded on the first Fallback call. After a failed load it stays null and the load is retried
    // on the next call.
    std::shared_ptr<OutlineFile> fallback;
};

Registry& Faces()
{
    // Allocated once and never destroyed.
    static Registry* r = new Registry;
    return *r;
}

// Opens the face only to read its family name, then closes it; each SizedOutline opens its own
// face from the same bytes. It returns null if the file can't be read or FreeType rejects it.
std::shared_ptr<OutlineFile> LoadOutline(const std::string& path)
{
    auto file = std::make_shared<OutlineFile>();
    if (!ReadWholeFile(path, &file->bytes)) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(Library(), file->bytes.data(), FT_Long(file->bytes.size()), 0, &face)) return nullptr;
    file->name = face->family_name ? face->family_name : "";
    FT_Done_Face(face);
    return file;
}

std::shared_ptr<OutlineFile> Fallback()
{
    auto& r = Faces();
    if (!r.fallback) {
        r.fallback = LoadOutline(kDefaultFontFile);
        if (r.fallback) r.fallback->name = "System";
    }
    return r.fallback;
}

// Eight bytes with the trailing NUL; link files start with exactly these bytes.
constexpr char kFotMagic[8] = {'F', 'O', 'T', 'L', 'I', 'N', 'K', 0};

}  // namespace

const Glyph& SizedFont::Get(BYTE c)
{
    auto it = cache_.find(c);
    if (it != cache_.end()) return it->second;
    // Each character is rendered once per sized font and served from the cache afterwards.
    return cache_.emplace(c, Render(c)).first->second;
}

std::shared_ptr<SizedFont> MatchFont(const LOGFONT& log)
{
    std::string want = Lower(log.lfFaceName);
    // A positive lfHeight asks for a cell height and a negative one for a character height; zero
    // asks for neither.
    int cell = log.lfHeight > 0 ? log.lfHeight : 0;
    int chars = log.lfHeight < 0 ? -log.lfHeight : 0;
    bool bold = log.lfWeight >= FW_BOLD;
    // An empty face name, or "system" in any case, goes straight to the fallback.
    if (!want.empty() && want != "system") {
        // Bitmap faces: the closest cell height, never scaled vertically;
        // among equals the weight that matches.
        std::shared_ptr<BitmapFace> best;
        for (auto& a : Faces().added) {
            for (auto& f : a.bitmaps) {
                if (Lower(f->name) != want) continue;
                if (!best) {
                    best = f;
                    continue;
                }
                // A character height adds the candidate's own internal leading: 12 with leading 3
                // aims at 15. With no height asked for, the target is the current best's height,
                // so a later face wins only at that same height with the better weight.
                int target = cell ? cell : chars ? chars + f->internalLeading : best->height;
                int db = std::abs(best->height - target), df = std::abs(f->height - target);
                bool betterWeight = (f->weight >= FW_BOLD) == bold && (best->weight >= FW_BOLD) != bold;
                if (df < db || (df == db && betterWeight)) best = f;
            }
            // An outline whose name matches is returned as soon as its entry is reached,
            // discarding any bitmap face found so far.
            if (a.outline && Lower(a.outline->name) == want)
                return std::make_shared<SizedOutline>(a.outline, cell, chars, log.lfWidth, false);
        }
        if (best) {
            // A requested width stretches the bitmap face by lfWidth over its average width;
            // otherwise the ratio is 1/1.
            int num = log.lfWidth > 0 && best->averageWidth > 0 ? log.lfWidth : 1;
            int den = log.lfWidth > 0 && best->averageWidth > 0 ? best->averageWidth : 1;
            return std::make_shared<SizedBitmap>(best, num, den);
        }
    }
    auto fb = Fallback();
    if (!fb) return nullptr;
    return std::make_shared<SizedOutline>(fb, cell, chars, log.lfWidth, true);
}

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

// Recognises three kinds of file: a link file that starts with the magic and names an outline
// file, an MZ executable holding bitmap fonts, and any file FreeType can open. It returns the
// number of faces added, 1 for an outline file and 0 on failure. Adding the same file twice adds a
// second entry.
int AddFontResource(LPCSTR file)
{
    if (!file) return 0;
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(file, &bytes)) return 0;
    Added a;
    a.file = Lower(file);
    if (bytes.size() > sizeof kFotMagic && std::memcmp(bytes.data(), kFotMagic, sizeof kFotMagic) == 0) {
        // The name runs to its NUL; a file cut before it is refused.
        auto name = bytes.begin() + sizeof kFotMagic;
        auto end = std::find(name, bytes.end(), BYTE(0));
        if (end == bytes.end()) return 0;
        // The named path is passed on as written; it is not resolved against the link file's
        // folder.
        a.outline = LoadOutline(std::string(name, end));
        if (!a.outline) return 0;
    } else if (bytes.size() > 2 && bytes[0] == 'M' && bytes[1] == 'Z') {
        a.bitmaps = ParseFontFile(bytes);
        if (a.bitmaps.empty()) return 0;
    } else {
        a.outline = LoadOutline(file);
        if (!a.outline) return 0;
    }
    int n = a.outline ? 1 : int(a.bitmaps.size());
    Faces().added.push_back(std::move(a));
    return n;
}

// Removes only the first entry added under this name. Sized fonts already made keep their face
// data through their shared pointers.
BOOL RemoveFontResource(LPCSTR file)
{
    if (!file) return FALSE;
    auto& added = Faces().added;
    std::string key = Lower(file);
    for (auto it = added.begin(); it != added.end(); ++it)
        if (it->file == key) {
            added.erase(it);
            return TRUE;
        }
    return FALSE;
}

// The first and last arguments are not used.
BOOL CreateScalableFontResource(DWORD, LPCSTR fontResource, LPCSTR fontFile, LPCSTR)
{
    if (!fontResource || !fontFile) return FALSE;
    // The resource file only names the outline file; it is read when the
    // resource is added.
    FILE* f = plat_fopen(fontResource, "wb");
    if (!f) return FALSE;
    bool ok = std::fwrite(kFotMagic, 1, sizeof kFotMagic, f) == sizeof kFotMagic &&
              std::fwrite(fontFile, 1, std::strlen(fontFile) + 1, f) == std::strlen(fontFile) + 1;
    // Fails if either write or the close fails; a partly written file is left in place.
    return (std::fclose(f) == 0) && ok;
}

}  // extern "C"
