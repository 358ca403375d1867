// The system's copy of the 256-colour palette: four ramps of 64 shades (grey, red, green, blue).
#pragma once

#include "ddraw/ddraw.h"

// Entry i is the colour of palette index i: ramp i / 64, shade i % 64 at intensity 4 * shade.
// All zero until the first build.
extern PALETTEENTRY PaletteTable[256];

// Rewrites the whole table with the four ramps, every entry flagged PC_NOCOLLAPSE.
void BuildPaletteTable();
