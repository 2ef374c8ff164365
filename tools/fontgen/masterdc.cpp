/*
 * Fills a 256-entry logical palette from the master colours, then selects and realises it in a
 * device context and returns it.
 */
#include "masterdc.h"

#include <vector>

#include "palette.h"

HPALETTE RealiseMaster(HDC dc)
{
    // LOGPALETTE already holds one entry, so 255 more make 256.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(buf.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    const auto& master = genlib::MasterPalette();
    for (int i = 0; i < 256; ++i)
        log->palPalEntry[i] = {master[size_t(i)].r, master[size_t(i)].g, master[size_t(i)].b,
                               BYTE(i >= 10 && i < 246 ? PC_RESERVED : 0)};
    HPALETTE palette = CreatePalette(log);
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    return palette;
}
