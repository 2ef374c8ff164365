// The headless backend's view of the screen, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plat/gdi.h"

namespace Headless {

// The 640 x 480 screen's indices, top row first.
PLATAPI std::vector<BYTE> ScreenIndices();
PLATAPI BYTE ScreenIndex(int x, int y);
// The hardware palette.
PLATAPI std::vector<PALETTEENTRY> HardwarePalette();
// Writes the screen through the hardware palette as an 8-bit paletted PNG.
PLATAPI bool Screenshot(const std::string& path);
// Makes the screen report a colour depth (8 by default) to GetDeviceCaps.
PLATAPI void SetScreenBitsPerPixel(int bits);
// WinGRecommendDIBFormat answers bottom-up (+1) instead of top-down (-1).
PLATAPI void SetWinGBottomUp(bool bottomUp);
// The icon the program shows as its own (its first top-level window's
// class icon), and an icon's pixels as 0xAARRGGBB, top row first, 0 where
// it is transparent.
PLATAPI HICON AppIcon();
// The title the desktop shows for the program's window: the caption of the
// program's own window (below); empty until there is one.
PLATAPI std::string WindowTitle();
PLATAPI std::vector<uint32_t> IconPixels(HICON icon, int* width, int* height);
// How many times the screen was presented (after drawing or a palette change).
PLATAPI int PresentCount();

}  // namespace Headless
