// Taking the screen and putting frames on the canvas.
//
// The canvas is the picture's own size (the page enlarges it, see page/page.js), so a frame needs
// no scaling here. Show keeps a shadow copy of the indices last shown (picture/shadow.h), diffs the
// new frame against it and converts only the changed box into an RGBA copy of the picture, from
// which the page puts that box with one putImageData (the brush changes one 8 x 8 box per frame). A
// palette change or a new screen puts everything once.
#include <algorithm>
#include <cstring>

#include "web_page.h"
#include "web_state.h"

namespace web_device {
namespace {

// The canvas's four bytes for a colour (red, green, blue, opaque), whatever the word's order.
std::uint32_t CanvasColour(const PALETTEENTRY& colour) {
  const BYTE bytes[4] = {colour.peRed, colour.peGreen, colour.peBlue, 255};
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Takes the frame's colours into the shadow; true when they differ from those shown, and then
// the canvas's bytes for them too.
bool StoreColours(const PALETTEENTRY* palette) {
  auto& s = State();
  if (!s.shown.TakeColours(palette)) return false;
  for (int i = 0; i < 256; ++i) s.rgbaOf[i] = CanvasColour(s.shown.Colours()[i]);
  return true;
}

// Converts a box of the shadow into the RGBA copy and has the page put that box.
void Put(const picture::Box& box, bool unlocked) {
  auto& s = State();
  for (int y = box.y0; y < box.y1; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * s.shown.Width() + box.x0;
    const BYTE* in = s.shown.Indices() + start;
    std::uint32_t* out = &s.rgba[start];
    for (int x = 0; x < box.x1 - box.x0; ++x) out[x] = s.rgbaOf[in[x]];
  }
  PagePut(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, unlocked);
}

}  // namespace

bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel,
                std::string& why) {
  auto& s = State();
  if (std::find(s.windows.begin(), s.windows.end(), windowId) == s.windows.end()) {
    why = "the window to take the screen for is not open";
    return false;
  }
  if (width <= 0 || height <= 0 || bitsPerPixel != 8) {
    why = "only a palette picture of 8 bits per pixel can be shown";
    return false;
  }
  s.screenTaken = true;
  s.screenWindow = windowId;
  s.shown.Reset(width, height);
  s.rgbaOf.fill(CanvasColour(PALETTEENTRY{0, 0, 0, 0}));
  s.rgba.assign(static_cast<std::size_t>(width) * height, s.rgbaOf[0]);
  s.redrawAll = true;
  PageTakeScreen(width, height, s.rgba.data());
  PageSetPicture(s.shown.Indices(), width, height, s.shown.Colours());
  return true;
}

void Show(const platform::Frame& frame) {
  auto& s = State();
  // Only a frame of the taken screen's size can be shown; anything else has nowhere to go.
  if (!s.screenTaken || frame.pixels == nullptr || frame.width != s.shown.Width() ||
      frame.height != s.shown.Height() || frame.pitch < frame.width)
    return;
  const bool coloursChanged = StoreColours(frame.palette);
  picture::Box box = s.shown.TakeIndices(frame.pixels, frame.pitch);
  if (coloursChanged || s.redrawAll) box = s.shown.Whole();
  s.redrawAll = false;
  Put(box, frame.unlocked);
}

}  // namespace web_device
