/*
 * Loads bitmap resources and makes them writable, so their colour tables can be rewritten as
 * palette indices, then draws 8-bit DIBs with StretchDIBits after checking their size and turning
 * source y counted from the top into a bottom-up row. Colour tables are copied between DIBs,
 * shared tables and logical palettes over index ranges clamped to 0..255. BindProgramPalette
 * stores a table getter and a master palette slot in file-level state; LoadBitmapColors and
 * DrawBitmapWithPalette refuse to work until both are bound. File lists and description lists are
 * packed into locked global blocks of NUL-ended strings with one more closing NUL.
 */
#include "utils.h"

#include <cstring>
#include <string>
#include <vector>

#include "plat/crt.h"
#include "plat/gdi.h"
#include "plat/mmsystem.h"

namespace {

// Every failure box carries this caption.
constexpr LPCSTR kCaption = "utils";

// Both are set only by BindProgramPalette and stay null until then.
ColorTableGetter gGetColorTable = nullptr;
HPALETTE* gMasterPalette = nullptr;

void UtilsBox(LPCSTR text)
{
    MessageBox(nullptr, text, kCaption, MB_OK);
}

// Clamps the range to 0..255 and reports whether anything is left: -5..3 becomes 0..3, while
// 300..400 becomes 300..255 and gives false.
bool ClampRange(int& first, int& last)
{
    if (first < 0) first = 0;
    if (last > 255) last = 255;
    return first <= last;
}

// The drawable part of an 8-bit bitmap of `bytes` bytes (0: size unknown).
const BYTE* PixelsOf(const BITMAPINFOHEADER* header, DWORD_PTR bytes)
{
    // Only bottom-up 8-bit bitmaps with positive size are drawable.
    if (!header || header->biBitCount != 8 || header->biWidth <= 0 || header->biHeight <= 0) return nullptr;
    // Each row is padded to 4 bytes: width 5 gives a stride of 8.
    DWORD_PTR stride = (DWORD_PTR(header->biWidth) + 3) & ~DWORD_PTR(3);
    // For the 4 x 459 test bitmap this is 40 + 1024 + 1836 = 2900 bytes.
    DWORD_PTR need = sizeof(BITMAPINFOHEADER) + DIB_COLOR_TABLE_BYTES + stride * DWORD_PTR(header->biHeight);
    // A block known to be shorter than its header claims is refused; a size of 0 skips the check.
    if (bytes && bytes < need) return nullptr;
    return reinterpret_cast<const BYTE*>(header) + sizeof(BITMAPINFOHEADER) + DIB_COLOR_TABLE_BYTES;
}

void DrawDIB(HDC dc, int x, int y, int width, int height, int srcX, int srcY, const BITMAPINFOHEADER* header,
             DWORD_PTR bytes, UINT usage)
{
    const BYTE* bits = PixelsOf(header, bytes);
    if (!bits) return;
    // Rows are stored bottom-up while callers count source y from the top.
    int srcRow = header->biHeight - height - srcY;
    // Requests past the bottom show the bottom rows instead of a negative source row.
    if (srcRow < 0) srcRow = 0;
    // Source and destination sizes are equal, so nothing is stretched; usage decides whether the
    // colour table is read as RGB or as palette indices.
    StretchDIBits(dc, x, y, width, height, srcX, srcRow, width, height, bits,
                  reinterpret_cast<const BITMAPINFO*>(header), usage, SRCCOPY);
}

void DrawGlobalDIB(HDC dc, int x, int y, int width, int height, int srcX, int srcY, HGLOBAL dib, UINT usage)
{
    auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    if (!header) return;
    // Passing the block size lets PixelsOf refuse a block too short for its header.
    DrawDIB(dc, x, y, width, height, srcX, srcY, header, GlobalSize(dib), usage);
    GlobalUnlock(dib);
}

// Indices 2, 3 and 4 are teams, coaches and playbooks; an empty entry means the index has no
// pattern.
constexpr LPCSTR kFilePatterns[] = {"", "", "*.tdf", "*.cpf", "*.pbk", "", ""};

LPSTR PackNames(const std::vector<std::string>& names)
{
    // Starts at 1 for the closing NUL, which the zero-filled block already holds. For "A.TDF" and
    // "B.TDF" the total is 13.
    DWORD_PTR total = 1;
    for (const auto& n : names) total += n.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, total);
    if (!block) return nullptr;
    auto* out = static_cast<LPSTR>(GlobalLock(block));
    LPSTR at = out;
    for (const auto& n : names) {
        std::memcpy(at, n.c_str(), n.size() + 1);
        at += n.size() + 1;
    }
    // The block stays locked; the caller frees it through GlobalHandle on this pointer.
    return out;
}

}  // namespace

// ---- Resources and drawing ---------------------------------------------------

HGLOBAL LoadDIBRes(HINSTANCE instance, LPCSTR name)
{
    HRSRC info = FindResource(instance, name, RT_BITMAP);
    if (!info) return nullptr;
    HGLOBAL res = LoadResource(instance, info);
    if (!res) return nullptr;
    // The resource is made writable so NormalizeColorTableRes can rewrite it; the result is not
    // checked.
    UnprotectResource(instance, info, LockResource(res));
    return res;
}

int UnprotectResource(HINSTANCE instance, HRSRC info, LPVOID locked)
{
    if (!info || !locked) return 0;
    DWORD old = 0;
    // Returns 1 once both arguments are present, whatever VirtualProtect reports.
    VirtualProtect(locked, SizeofResource(instance, info), PAGE_READWRITE, &old);
    return 1;
}

void NormalizeColorTableRes(LPBITMAPINFOHEADER header)
{
    if (!header || header->biBitCount != 8 || header->biSize < sizeof(BITMAPINFOHEADER)) return;
    // The 256 WORD indices cover only the first 512 bytes of the table, so RGB entries from 128
    // upward keep their values.
    auto* indices = reinterpret_cast<WORD*>(reinterpret_cast<BYTE*>(header) + header->biSize);
    // With DIB_PAL_COLORS, pixel value n then draws with entry n of the selected palette.
    for (WORD i = 0; i < 256; ++i) indices[i] = i;
}

void DisplayDIBRes(HDC dc, int x, int y, int width, int height, int srcX, int srcY, HGLOBAL resource)
{
    auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(resource));
    if (!header) return;
    // Draws by palette index, so the resource must have been normalized first.
    DrawDIB(dc, x, y, width, height, srcX, srcY, header, GlobalSize(resource), DIB_PAL_COLORS);
}

void DisplayDIBMem(HDC dc, int x, int y, int width, int height, int srcX, int srcY, HGLOBAL dib)
{
    DrawGlobalDIB(dc, x, y, width, height, srcX, srcY, dib, DIB_PAL_COLORS);
}

void DrawGlobalDIBRGB(HDC dc, int x, int y, int width, int height, int srcX, int srcY, HGLOBAL dib)
{
    DrawGlobalDIB(dc, x, y, width, height, srcX, srcY, dib, DIB_RGB_COLORS);
}

LPVOID StripBmpFileHeader(LPVOID fileImage)
{
    return fileImage ? static_cast<BYTE*>(fileImage) + 14 : nullptr;
}

// ---- Colour tables and palettes ------------------------------------------------

HPALETTE BuildCustomPalette(const RGBQUAD* table, int first, int last)
{
    if (!table) return nullptr;
    // LOGPALETTE already holds one entry, so 255 more make room for 256.
    const DWORD bytes = sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY);
    HLOCAL block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, bytes);
    auto* pal = static_cast<LOGPALETTE*>(LocalLock(block));
    if (!pal) {
        if (block) LocalFree(block);
        UtilsBox("LocalAlloc failed in CreateMasterPalette");
        return nullptr;
    }
    // 0x300 is the version value palettes are created with.
    pal->palVersion = 0x300;
    pal->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY& e = pal->palPalEntry[i];
        e.peRed = table[i].rgbRed;
        e.peGreen = table[i].rgbGreen;
        e.peBlue = table[i].rgbBlue;
        e.peFlags = (i >= first && i <= last) ? PC_NOCOLLAPSE : 0;
    }
    HPALETTE result = CreatePalette(pal);
    // CreatePalette has its own copy, so the block can go at once.
    LocalFree(block);
    return result;
}

int GetColorsFromPDIB(const BITMAPINFOHEADER* dib, RGBQUAD* out, int first, int last)
{
    // Only a null DIB shows a box; a null output or a short header returns 0 silently.
    if (!dib) {
        UtilsBox("NULL pDIB in GetColorsFromPDIB");
        return 0;
    }
    if (!out || dib->biSize < sizeof(BITMAPINFOHEADER)) return 0;
    // An empty range after clamping copies nothing but still counts as success.
    if (!ClampRange(first, last)) return 1;
    auto* colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(dib) + dib->biSize);
    // Entries keep their indices: entry n of the DIB goes to entry n of out.
    std::memcpy(out + first, colours + first, sizeof(RGBQUAD) * (last - first + 1));
    return 1;
}

int MergeColorTables(const RGBQUAD* source, RGBQUAD* destination, int first, int last)
{
    if (!source || !destination) {
        UtilsBox("NULL param to UpdateColorTable");
        return 0;
    }
    if (!ClampRange(first, last)) return 1;
    // memmove also handles a source and destination that overlap.
    std::memmove(destination + first, source + first, sizeof(RGBQUAD) * (last - first + 1));
    return 1;
}

LPRGBQUAD CopySystemPalette(HDC dc, int count)
{
    // A count of 0 or less allocates nothing and falls into the failure box below; GHND zero-fills
    // the entries that are skipped later.
    HGLOBAL block = count > 0 ? GlobalAlloc(GHND, DWORD_PTR(count) * sizeof(RGBQUAD)) : nullptr;
    auto* table = static_cast<LPRGBQUAD>(GlobalLock(block));
    if (!table) {
        if (block) GlobalFree(block);
        UtilsBox("Palette Allocation Fail");
        return nullptr;
    }
    std::vector<PALETTEENTRY> system(count);
    GetSystemPaletteEntries(dc, 0, count, system.data());
    // Only the static colours are taken; the program's own range stays black
    // until its pictures fill it.
    for (int i = 0; i < count; ++i) {
        if (i >= 10 && i <= 245) continue;
        table[i].rgbRed = system[i].peRed;
        table[i].rgbGreen = system[i].peGreen;
        table[i].rgbBlue = system[i].peBlue;
        table[i].rgbReserved = 0;
    }
    return table;
}

void BindProgramPalette(ColorTableGetter getColorTable, HPALETTE* masterPalette)
{
    gGetColorTable = getColorTable;
    gMasterPalette = masterPalette;
}

LPRGBQUAD LoadBitmapColors(LPCSTR bitmap, int first, int last)
{
    // Without a bound getter, or when the getter returns null, the shared table is left untouched
    // and null is returned.
    LPRGBQUAD table = gGetColorTable ? gGetColorTable() : nullptr;
    if (!table) return nullptr;
    HGLOBAL res = LoadDIBRes(GetModuleHandle(nullptr), bitmap);
    GetColorsFromPDIB(static_cast<const BITMAPINFOHEADER*>(LockResource(res)), table, first, last);
    // The table is returned whether or not the copy succeeded.
    return table;
}

int DrawBitmapWithPalette(LPCSTR bitmap, int, int, int x, int y, int width, int height, int srcX, int srcY,
                          HDC dc)
{
    LPRGBQUAD table = gGetColorTable ? gGetColorTable() : nullptr;
    if (!table || !gMasterPalette) return 0;
    // The palette is rebuilt from the whole shared table on every call, with the program's range
    // 10 to 245 marked no-collapse.
    HPALETTE palette = BuildCustomPalette(table, 10, 245);
    if (!palette) return 0;
    *gMasterPalette = palette;
    HPALETTE replaced = SelectPalette(dc, palette, FALSE);
    // The palette this one replaces in the DC is deleted unless it is the new one or the stock
    // one, so repeated draws do not keep one palette each.
    if (replaced && replaced != palette && replaced != GetStockObject(DEFAULT_PALETTE))
        DeleteObject(replaced);
    RealizePalette(dc);
    HGLOBAL res = LoadDIBRes(GetModuleHandle(nullptr), bitmap);
    // Rewrites the colour table to indices so the draw below maps pixels through the palette just
    // realised.
    NormalizeColorTableRes(static_cast<LPBITMAPINFOHEADER>(LockResource(res)));
    DisplayDIBRes(dc, x, y, width, height, srcX, srcY, res);
    // Returns 1 even when the bitmap is not found.
    return 1;
}

// ---- Other ---------------------------------------------------------------------

DWORD GetTime()
{
    return timeGetTime();
}

int FileExists(LPCSTR path)
{
    OFSTRUCT of{};
    // A null path counts as missing.
    return path && OpenFile(path, &of, OF_EXIST) != HFILE_ERROR ? 1 : 0;
}

LPSTR GetFileListFromDisk(int pattern, int* count)
{
    // Zeroing first means every early return reports a count of 0.
    if (count) *count = 0;
    // Rejects indices outside the table and those with an empty pattern.
    if (pattern < 0 || pattern >= int(std::size(kFilePatterns)) || !*kFilePatterns[pattern]) return nullptr;
    std::vector<std::string> names;
    plat_finddata_t found{};
    intptr_t search = plat_findfirst(kFilePatterns[pattern], &found);
    if (search == -1) return nullptr;
    do {
        // Directories are skipped even when their name matches.
        if (!(found.attrib & PLAT_A_SUBDIR)) names.emplace_back(found.name);
    } while (plat_findnext(search, &found) == 0);
    plat_findclose(search);
    // A match made up only of directories also gives null.
    if (names.empty()) return nullptr;
    LPSTR list = PackNames(names);
    // The count is set only when the list was actually built.
    if (list && count) *count = int(names.size());
    return list;
}

LPSTR GetDescriptionList(LPCSTR names, int count)
{
    if (!names || count <= 0) return nullptr;
    std::vector<std::string> descriptions;
    LPCSTR name = names;
    // A double NUL ends the walk early, so there can be fewer descriptions than count.
    for (int i = 0; i < count && *name; ++i) {
        // One byte more than is read, so a description that fills all 32
        // bytes still ends.
        char text[FILE_DESCRIPTION_BYTES + 1] = {};
        // A file that cannot be read, or whose first byte is NUL, is described by its name.
        if (ExtractFileDescription(name, 0, text, FILE_DESCRIPTION_BYTES) && text[0])
            descriptions.emplace_back(text);
        else
            descriptions.emplace_back(name);
        name += lstrlen(name) + 1;
    }
    return descriptions.empty() ? nullptr : PackNames(descriptions);
}

int ExtractFileDescription(LPCSTR path, LONG offset, LPSTR buffer, int bytes)
{
    if (!path || !buffer || bytes <= 0) return 0;
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) return 0;
    // Zeroing first keeps a short read NUL-ended inside the buffer; a full read of bytes leaves no
    // NUL, which is why GetDescriptionList passes one byte more.
    std::memset(buffer, 0, bytes);
    UINT read = 0;
    // A seek that does not land exactly on offset reads nothing and fails.
    if (_llseek(file, offset, FILE_BEGIN) == offset) read = _lread(file, buffer, UINT(bytes));
    _lclose(file);
    // Succeeds when at least one byte was read.
    return read != 0 && read != UINT(HFILE_ERROR) ? 1 : 0;
}

void CenterWindowOnParent(HWND window)
{
    HWND parent = GetParent(window);
    // A window without a parent is centred on the desktop.
    if (!parent) parent = GetDesktopWindow();
    RECT own{}, outer{};
    if (!GetWindowRect(window, &own) || !GetWindowRect(parent, &outer)) return;
    int width = own.right - own.left;
    int height = own.bottom - own.top;
    // Integer halves: a 21-pixel height centred at 100 puts the top at 90.
    POINT at = {(outer.left + outer.right) / 2 - width / 2, (outer.top + outer.bottom) / 2 - height / 2};
    // MoveWindow places child windows in parent client coordinates, so the screen point is
    // converted.
    if (GetWindowLong(window, GWL_STYLE) & WS_CHILD) ScreenToClient(parent, &at);
    MoveWindow(window, at.x, at.y, width, height, TRUE);
}
