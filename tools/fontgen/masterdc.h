// The master palette realised in a device context, for the programs that
// look at the generated faces as the platform draws them.
#pragma once

#include "plat/windows.h"

// Realises the master palette in dc, as the game does, so PALETTEINDEX(i)
// draws index i. The caller deletes the palette once it is deselected.
HPALETTE RealiseMaster(HDC dc);
