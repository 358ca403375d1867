// Taking the screen and putting frames on the canvas.
//
// The canvas is the picture's own size (the page enlarges it, see page/page.js), so a frame needs no
// scaling here. Show keeps a shadow copy of the indices last shown, diffs the new frame against
// it and converts only the changed box into an RGBA copy of the picture, from which the page puts
// that box with one putImageData (the brush changes one 8 x 8 box per frame). A palette change or
// a new screen puts everything once.
#include <algorithm>
#include <cstring>
#include <utility>

#include "web_page.h"
#include "web_state.h"

namespace web_device {
namespace {

// A box of picture pixels [x0, x1) x [y0, y1).
struct Box {
  int x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Whether two rows of `length` bytes differ: eight bytes at a time (WebAssembly's memcmp
// compares one byte at a time), as all but a few rows are unchanged in a frame.
bool RowsDiffer(const BYTE* a, const BYTE* b, int length) {
  std::uint64_t difference = 0;
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    difference |= x ^ y;
  }
  for (; i < length; ++i) difference |= static_cast<std::uint64_t>(a[i] ^ b[i]);
  return difference != 0;
}

// The changed part [first, end) of a row against the shadow's row; first == end when none.
std::pair<int, int> ChangedSpan(const BYTE* row, const BYTE* kept, int width) {
  if (!RowsDiffer(row, kept, width)) return {0, 0};
  const int first = static_cast<int>(std::mismatch(row, row + width, kept).first - row);
  int end = width;
  while (row[end - 1] == kept[end - 1]) --end;
  return {first, end};
}

// Copies the frame into the shadow; returns the box around every index that changed.
Box StoreIndices(const platform::Frame& frame) {
  auto& s = State();
  Box box{s.pictureWidth, s.pictureHeight, 0, 0};
  const BYTE* row = frame.pixels;
  BYTE* kept = s.shown.data();
  for (int y = 0; y < s.pictureHeight; ++y, row += frame.pitch, kept += s.pictureWidth) {
    const auto [first, end] = ChangedSpan(row, kept, s.pictureWidth);
    if (first == end) continue;
    std::copy(row + first, row + end, kept + first);
    box = Box{std::min(box.x0, first), std::min(box.y0, y), std::max(box.x1, end), y + 1};
  }
  return box;
}

// The canvas's four bytes for a colour (red, green, blue, opaque), whatever the word's order.
std::uint32_t CanvasColour(const PALETTEENTRY& colour) {
  const BYTE bytes[4] = {colour.peRed, colour.peGreen, colour.peBlue, 255};
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Takes the frame's colours (black without a palette; the flags are no colour); true when they
// differ from those shown.
bool StoreColours(const PALETTEENTRY* palette) {
  auto& s = State();
  std::array<std::uint32_t, 256> canvas;
  for (int i = 0; i < 256; ++i)
    canvas[i] = CanvasColour(palette != nullptr ? palette[i] : PALETTEENTRY{0, 0, 0, 0});
  if (canvas == s.rgbaOf) return false;
  s.rgbaOf = canvas;
  for (int i = 0; i < 256; ++i)
    s.palette[i] = palette != nullptr
                       ? PALETTEENTRY{palette[i].peRed, palette[i].peGreen, palette[i].peBlue, 0}
                       : PALETTEENTRY{0, 0, 0, 0};
  return true;
}

// Converts a box of the shadow into the RGBA copy and has the page put that box.
void Put(const Box& box, bool unlocked) {
  auto& s = State();
  for (int y = box.y0; y < box.y1; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * s.pictureWidth + box.x0;
    const BYTE* in = &s.shown[start];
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
  s.pictureWidth = width;
  s.pictureHeight = height;
  s.shown.assign(static_cast<std::size_t>(width) * height, 0);
  s.palette.fill(PALETTEENTRY{0, 0, 0, 0});
  s.rgbaOf.fill(CanvasColour(PALETTEENTRY{0, 0, 0, 0}));
  s.rgba.assign(s.shown.size(), s.rgbaOf[0]);
  s.redrawAll = true;
  PageTakeScreen(width, height, s.rgba.data());
  PageSetPicture(s.shown.data(), width, height, s.palette.data());
  return true;
}

void Show(const platform::Frame& frame) {
  auto& s = State();
  // Only a frame of the taken screen's size can be shown; anything else has nowhere to go.
  if (!s.screenTaken || frame.pixels == nullptr || frame.width != s.pictureWidth ||
      frame.height != s.pictureHeight || frame.pitch < frame.width)
    return;
  const bool coloursChanged = StoreColours(frame.palette);
  Box box = StoreIndices(frame);
  if (coloursChanged || s.redrawAll) box = Box{0, 0, s.pictureWidth, s.pictureHeight};
  s.redrawAll = false;
  if (box.Empty()) box = Box{0, 0, 0, 0};
  Put(box, frame.unlocked);
}

}  // namespace web_device
