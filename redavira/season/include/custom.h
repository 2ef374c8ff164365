// Team customisation: the uniform colour ramps written into a colour table,
// and the import of a team's logo or name artwork from a bitmap file.
#pragma once

#include <cstddef>

#include "plat/windows.h"

// The uniform parts in the order of their radio buttons (1116-1120).
enum UniformPart {
    UNIFORM_HELMET,
    UNIFORM_JERSEY,
    UNIFORM_NUMBERS,
    UNIFORM_PANTS,
    UNIFORM_SHOES,
    UNIFORM_PARTS
};
enum UniformSide { UNIFORM_HOME, UNIFORM_AWAY };

struct UniformRamp {
    int homeEntry;
    int awayEntry;
    int shades;
    int step[3];  // red, green, blue fall from one shade to the next
};
extern const UniformRamp UniformRamps[UNIFORM_PARTS];

// The first colour-table entry the part's colour is shown from: the home
// entry for the helmet whatever the side.
int UniformPartEntry(int part, int side);

// Writes the ramp of (r, g, b) for the part and side into a 256-entry
// colour table: each shade steps down by the part's amounts, not below 0;
// the helmet's shades go to both sets; after the shoes, the contrast entry
// is white for a dark shoe colour (r + g + b at most 384), else black.
void ApplyUniformRamp(RGBQUAD* table, int part, int side, int r, int g, int b);

// Imports a bitmap file over the logo (44 by 36) or the name artwork (208 by
// 28) block: 1 done; 0 after a box (warning, "Vosklund!") when the file is
// not an uncompressed bottom-up 8-bit bitmap with a 256-entry colour table,
// all its rows present, of one of those sizes, or the block is missing.
int ImportArtFile(const char* path, HGLOBAL logo, HGLOBAL artwork);
