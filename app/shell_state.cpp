/*
 * Defines the two shared globals, null until WinMain and RunFrame set them.
 */
#include "shell_state.h"

HWND MainWindow = nullptr;
BYTE* FrameBuffer = nullptr;
