// The display session: opening exclusive full-screen 640 x 480 x 8 with the four-ramp palette,
// closing it again, and changing single palette colours.
#include "display_session.h"

#include "palette_table.h"

DisplaySession Display;
DDSURFACEDESC SurfaceDesc;

namespace {

constexpr DWORD kCooperativeLevel =
    DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
constexpr DWORD kPaletteCaps = DDPCAPS_8BIT | DDPCAPS_INITIALIZE;

// A failed step: release what was acquired so far and report the failure.
int AbandonOpen() {
  CloseDisplay();
  return 0;
}

}  // namespace

int OpenDisplay(HWND window) {
  if (DirectDrawCreate(nullptr, &Display.directDraw, nullptr) != DD_OK) return AbandonOpen();
  if (Display.directDraw->SetCooperativeLevel(window, kCooperativeLevel) != DD_OK)
    return AbandonOpen();
  if (Display.directDraw->SetDisplayMode(640, 480, 8) != DD_OK) return AbandonOpen();

  // Only these three fields are written; the rest of the record is still zero from the start.
  SurfaceDesc.dwSize = sizeof SurfaceDesc;
  SurfaceDesc.dwFlags = DDSD_CAPS;
  SurfaceDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if (Display.directDraw->CreateSurface(&SurfaceDesc, &Display.primarySurface, nullptr) != DD_OK)
    return AbandonOpen();

  BuildPaletteTable();
  if (Display.directDraw->CreatePalette(kPaletteCaps, PaletteTable, &Display.palette, nullptr) !=
      DD_OK)
    return AbandonOpen();

  // Not tested: the session counts as open even when the palette could not be attached.
  Display.primarySurface->SetPalette(Display.palette);
  return 1;
}

// The surface goes before the DirectDraw object. The palette reference is released as well, so
// that nothing the session created outlives it.
int CloseDisplay() {
  if (Display.directDraw == nullptr) return 0;
  if (Display.primarySurface != nullptr) {
    Display.primarySurface->Release();
    Display.primarySurface = nullptr;
  }
  if (Display.palette != nullptr) {
    Display.palette->Release();
    Display.palette = nullptr;
  }
  Display.directDraw->Release();
  Display.directDraw = nullptr;
  return 1;
}

// Outside 0..255, or with no palette to change, nothing is written: a write past the table would
// corrupt memory, and there is no palette to send the colour to.
int SetPaletteEntry(int index, int red, int green, int blue) {
  if (index < 0 || index > 255 || Display.palette == nullptr) return 0;
  PALETTEENTRY entry{static_cast<BYTE>(red & 0xFF), static_cast<BYTE>(green & 0xFF),
                     static_cast<BYTE>(blue & 0xFF), PC_NOCOLLAPSE};
  // The result is not tested: the table follows the request even if the hardware refused it.
  Display.palette->SetEntries(0, static_cast<DWORD>(index), 1, &entry);
  PaletteTable[index] = entry;
  return 1;
}
