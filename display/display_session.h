// The display session: exclusive full-screen 640 x 480 x 8 for the main window, the primary
// surface that is the visible screen memory, and the palette object attached to it.
#pragma once

#include "ddraw/ddraw.h"
#include "win/types.h"

struct DisplaySession {
  LPDIRECTDRAW directDraw;
  LPDIRECTDRAWSURFACE primarySurface;
  LPDIRECTDRAWPALETTE palette;
};

// The one session of the process; all references null until OpenDisplay.
extern DisplaySession Display;

// The one surface description: used to create the primary surface and to lock it on every frame.
extern DDSURFACEDESC SurfaceDesc;

// Takes the screen for the window: 1 when the whole session is up, 0 when a step failed (whatever
// had been acquired is released again).
int OpenDisplay(HWND window);

// Releases the session: 1 when there was one, 0 when there was none.
int CloseDisplay();

// Changes one colour of the palette and of the PaletteTable.
int SetPaletteEntry(int index, int red, int green, int blue);
