// State that the application shell keeps for the program's whole life and shares with the brush.
#pragma once

#include "win/types.h"

// The main window: null until start-up has created it, then never cleared. The brush posts its
// close request here.
extern HWND MainWindow;

// The locked primary surface's memory: 640 x 480 bytes, rows 640 bytes apart. Set by the main
// loop from each lock, just before the brush runs; valid only between that lock and its unlock.
extern BYTE* FrameBuffer;
