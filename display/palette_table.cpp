// The palette table: four ramps of 64 shades, grey, red, green and blue.
#include "palette_table.h"

#include <cstring>

PALETTEENTRY PaletteTable[256];

void BuildPaletteTable() {
  std::memset(PaletteTable, 0, sizeof PaletteTable);
  for (int index = 0; index < 256; ++index) {
    const int ramp = index / 64;
    const auto intensity = static_cast<BYTE>(4 * (index % 64));  // at most 252
    PALETTEENTRY& entry = PaletteTable[index];
    if (ramp == 0 || ramp == 1) entry.peRed = intensity;
    if (ramp == 0 || ramp == 2) entry.peGreen = intensity;
    if (ramp == 0 || ramp == 3) entry.peBlue = intensity;
    entry.peFlags = PC_NOCOLLAPSE;
  }
}
