/*
 * Builds the shaded colour ramps of uniform parts in a 256-entry colour table and imports bitmap
 * files into a team's logo or artwork block. UniformRamps gives each part a home and an away first
 * entry, a count of shades and a per-channel step, and ApplyUniformRamp writes from the chosen
 * colour downward, darkening each shade by that step. ImportArtFile reads the whole file, checks
 * its headers, size and pixel data, and copies a packed picture (header, colour table, rows) into
 * the block whose dimensions the bitmap matches.
 */
#include "custom.h"

#include <cstring>
#include <string>
#include <vector>

#include "seasonenv.h"
#include "teamdata.h"

// Per part: first home entry, first away entry, number of shades and the amount taken off red,
// green and blue per shade. Most away ramps start 128 entries above the home ones; the numbers
// part is one unshaded entry on each side.
const UniformRamp UniformRamps[UNIFORM_PARTS] = {
    {UNIF_HOME_HELMET, UNIF_HOME_HELMET + 128, 3, {70, 40, 60}},
    {UNIF_HOME_JERSEY, UNIF_HOME_JERSEY + 128, 10, {16, 16, 16}},
    {UNIF_HOME_NUMBERS, UNIF_AWAY_NUMBERS, 1, {0, 0, 0}},
    {UNIF_HOME_PANTS, UNIF_HOME_PANTS + 128, 10, {14, 14, 14}},
    {UNIF_HOME_SHOES, UNIF_HOME_SHOES + 128, 5, {44, 44, 44}},
};

// The helmet always answers with its home entry, whatever the side; ApplyUniformRamp copies its
// ramp to the away entries instead.
int UniformPartEntry(int part, int side)
{
    const UniformRamp& ramp = UniformRamps[part];
    return part == UNIFORM_HELMET || side == UNIFORM_HOME ? ramp.homeEntry : ramp.awayEntry;
}

namespace {

// RGBQUAD holds blue, green, red in that order, so the arguments are laid in reversed.
RGBQUAD Colour(int r, int g, int b)
{
    return RGBQUAD{BYTE(b), BYTE(g), BYTE(r), 0};
}

// A subtraction that stops at zero: Down(100, 44) is 56, Down(30, 44) is 0.
int Down(int value, int step)
{
    return value > step ? value - step : 0;
}

}  // namespace

// A part outside the table is ignored. Jersey, r=200 g=100 b=50, step 16, ten shades: red runs
// 200, 184, 168 … 56; green 100, 84, 68, 52, 36, 20, 4, 0, 0, 0; blue 50, 34, 18, 2, then zeros.
// The table must hold entry + shades entries, one more for shoes.
void ApplyUniformRamp(RGBQUAD* table, int part, int side, int r, int g, int b)
{
    if (part < 0 || part >= UNIFORM_PARTS) return;
    const UniformRamp& ramp = UniformRamps[part];
    int entry = UniformPartEntry(part, side);
    int cr = r, cg = g, cb = b;
    for (int k = 0; k < ramp.shades; ++k) {
        table[entry + k] = Colour(cr, cg, cb);
        // Helmets look the same on both sets: each shade is written to the away ramp as well.
        if (part == UNIFORM_HELMET) table[ramp.awayEntry + k] = table[entry + k];
        cr = Down(cr, ramp.step[0]);
        cg = Down(cg, ramp.step[1]);
        cb = Down(cb, ramp.step[2]);
    }
    // One entry after the shoe ramp gets a contrast colour judged from the undarkened colour:
    // (100, 100, 100) sums to 300 and gets white, (200, 200, 200) sums to 600 and gets black.
    if (part == UNIFORM_SHOES)
        table[entry + ramp.shades] = r + g + b <= 384 ? Colour(255, 255, 255) : Colour(0, 0, 0);
}

namespace {

// Bytes of the bitmap file header that precede the BITMAPINFOHEADER.
constexpr int kFileHeader = 14;

// The box names the file as the program's boxes show paths (ShownPath),
// not as the file box handed it back.
void Refuse(const char* text, const char* path)
{
    // The text is a format with one %s for the path; the result is cut at the wsprintf limit.
    char message[WSPRINTF_LIMIT + 1];
    wsprintf(message, text, ShownPath(path).c_str());
    MessageBox(nullptr, message, "Vosklund!", MB_OK | MB_ICONWARNING);
}

// A little-endian 32-bit value; the caller makes sure four bytes lie at that offset.
uint32_t U32(const std::vector<BYTE>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

// Returns 1 when the picture was copied, else 0 after a box that says why. The bitmap's size
// chooses the block: logo size into logo, artwork size into artwork.
int ImportArtFile(const char* path, HGLOBAL logo, HGLOBAL artwork)
{
    static const char kNotImported[] =
        "The bitmap file %s cannot be imported into Vosklund.\nIt must be an uncompressed 256-color bitmap.";
    std::vector<BYTE> file;
    HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        // What stood in the way, not what a bitmap must be.
        const std::string why = ReasonSentence(ReadErrorReason(path, GetLastError()));
        Refuse(("The bitmap file %s cannot be imported into Vosklund.\n" + why).c_str(), path);
        return 0;
    }
    {
        DWORD size = GetFileSize(f, nullptr);
        DWORD got = 0;
        // A size that cannot be read or is over 16 MiB leaves the buffer empty, as does a failed
        // or short read, and the size check below then refuses it.
        if (size != INVALID_FILE_SIZE && size <= 16u << 20) {
            file.resize(size);
            if (!ReadFile(f, file.data(), size, &got, nullptr) || got != size) file.clear();
        }
        CloseHandle(f);
    }
    // Too short to hold both headers, so nothing else can be checked.
    if (file.size() < kFileHeader + sizeof(BITMAPINFOHEADER)) {
        Refuse(kNotImported, path);
        return 0;
    }
    BITMAPINFOHEADER info;
    std::memcpy(&info, file.data() + kFileHeader, sizeof info);
    const bool logoSize = info.biWidth == SMLG_WIDTH && info.biHeight == SMLG_HEIGHT;
    const bool artworkSize = info.biWidth == IMAG_WIDTH && info.biHeight == IMAG_HEIGHT;
    if (!logoSize && !artworkSize) {
        Refuse(
            "The bitmap file %s cannot be imported into Vosklund.\nVerify that the bitmap is of valid "
            "dimensions "
            "(as shown in the manual).",
            path);
        return 0;
    }
    // A positive height is bottom-up, as the pictures are kept. The colour
    // table follows the 40-byte header; the rows start where the file header
    // says, and every one of them must be there.
    const size_t rows = size_t(info.biHeight) * size_t((info.biWidth + 3) & ~3);
    // The pixel data's offset, from the file header's last field; the file is known to be long
    // enough to hold it.
    const size_t pixels = U32(file, 10);
    // A full colour table (0 or 256 used), one plane, 8 bits, no compression, pixels starting
    // after header and table, and every row inside the file.
    const bool whole = info.biSize == sizeof info && info.biPlanes == 1 && info.biBitCount == 8 &&
                       info.biCompression == BI_RGB && (info.biClrUsed == 0 || info.biClrUsed == 256) &&
                       pixels >= kFileHeader + PACKED_DIB_HEADER && pixels <= file.size() &&
                       file.size() - pixels >= rows;
    if (!whole) {
        Refuse(kNotImported, path);
        return 0;
    }
    HGLOBAL block = logoSize ? logo : artwork;
    // No block to receive the picture, or one that cannot be locked, refuses the import.
    BYTE* to = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!to) {
        Refuse("The bitmap file %s cannot be imported: the team has no picture to replace.", path);
        return 0;
    }
    // The block is a packed picture: header, colour table, rows.
    std::vector<BYTE> packed(file.begin() + kFileHeader, file.begin() + kFileHeader + PACKED_DIB_HEADER);
    packed.insert(packed.end(), file.begin() + long(pixels), file.begin() + long(pixels + rows));
    // The copy stops at the block's size; a larger block keeps its old bytes past the copied ones.
    std::memcpy(to, packed.data(), std::min<size_t>(packed.size(), GlobalSize(block)));
    GlobalUnlock(block);
    return 1;
}
