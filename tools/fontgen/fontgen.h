// The generated faces: "fdlg" (regular and bold) and "LiquidCrystal" as
// bitmap fonts in one font resource file, and "scoreboard" as an outline
// font, all drawn from the project's 5x8 dot design.
#pragma once

#include <cstdint>
#include <vector>

namespace fontgen {

// fdlg.fon: an old-style executable whose resource table holds a font
// directory and the three fonts in the 2.0 bitmap layout.
std::vector<uint8_t> MakeDialogFontFile();

// scorebrd.ttf: each lit dot a square of 128 units (1152 to the em).
std::vector<uint8_t> MakeScoreboardFont();

}  // namespace fontgen
