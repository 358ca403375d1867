// The page around the canvas, as the web device sees it: calls into the worker's JavaScript
// (worker.js), which draws into the canvas and passes the rest to the page (page/), which owns
// the keyboard, the browser's full screen, the layout and saving.
#pragma once

#include <cstdint>
#include <string>

namespace web_device {

// The browser window's size in device pixels when the page started the program.
int PageWidth();
int PageHeight();

// The program shows a picture of width x height pixels: the page lays the canvas out for it.
void PageTakeScreen(int width, int height);

// The canvas's size in device pixels as the page shows it; 0 before the page has laid it out.
int PageCanvasWidth();
int PageCanvasHeight();

// The canvas becomes width x height pixels; its picture is `rgba` (width * height pixels, row by
// row, 4 bytes each: red, green, blue, alpha), which stays in place.
void PageCanvas(int width, int height, const std::uint32_t* rgba);

// Puts the rectangle at x, y of width x height of the canvas's picture on it.
void PagePut(int x, int y, int width, int height);

// A frame of the program has been put; it changed the picture's pixels [x0, x1) x [y0, y1).
void PageFrame(int x0, int y0, int x1, int y1);

// Where the page finds the picture to save: indices and colours as last shown.
void PageSetPicture(const unsigned char* indices, int width, int height, const void* palette);

// Between frames: when the page asked to save, the picture as shown and its key recording go to
// it now, so that the recording ends with the frame the picture shows.
void PageServeSave();

// The key recording the page asked to replay (its text), or false when it asked for none.
bool PageRecording(std::string& text);
// The recording to replay is refused, for this reason: the page says so.
void PageRefused(const std::string& why);

// A recording the page is about to open (a picture or a link), to be checked while the toy goes
// on, or false when there is none; and the answer: why it cannot be replayed, empty when it can.
bool PageRecordingToCheck(std::string& text);
void PageChecked(const std::string& why);

// Whether the key with this virtual-key code is down while the page has the focus.
bool PageKeyDown(int virtualKey);

// Hides or shows the pointer over the canvas.
void PageSetPointerVisible(bool visible);

// The program has ended with `status`: the page keeps the picture and says so.
void PageEnded(int status);

// Whether the page is hidden now (another tab, a minimised window).
bool PageHidden();

}  // namespace web_device
