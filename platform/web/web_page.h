// The page around the canvas, as the web device sees it: calls into the worker's JavaScript
// (worker.js), which draws into the canvas and passes the rest to the page (page/), which owns
// the keyboard, the browser's full screen, the layout and saving.
#pragma once

#include <cstdint>

namespace web_device {

// The browser window's size in device pixels when the page started the program.
int PageWidth();
int PageHeight();

// The canvas becomes width x height pixels, black, laid out to fill the page; its picture is
// `rgba` (width * height pixels, row by row, 4 bytes each), which stays in place.
void PageTakeScreen(int width, int height, const std::uint32_t* rgba);

// Puts the box of the picture at x, y of width x height on the canvas. A frame of the program
// (`unlocked`) is counted.
void PagePut(int x, int y, int width, int height, bool unlocked);

// Where the page finds the picture to save: indices and colours as last shown.
void PageSetPicture(const unsigned char* indices, int width, int height, const void* palette);

// Whether the key with this virtual-key code is down while the page has the focus.
bool PageKeyDown(int virtualKey);

// Hides or shows the pointer over the canvas.
void PageSetPointerVisible(bool visible);

// The program has ended with `status`: the page keeps the picture and says so.
void PageEnded(int status);

}  // namespace web_device
