// The picture as a device last showed it, and what a new frame changed in it.
//
// A device keeps a shadow copy of the palette indices and colours it last showed and diffs each
// frame against it, so that only the box the frame changed is converted and sent (the brush
// changes one 8 x 8 box a frame). The desktop and the web device both keep their shadow here; F12 and
// the page's saving read the picture from it. Plain memory, no window system and no browser.
#pragma once

#include <array>
#include <vector>

#include "ddraw/ddraw.h"  // BYTE, PALETTEENTRY

namespace picture {

// A box of picture pixels [x0, x1) x [y0, y1); empty when it holds no pixel.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  friend bool operator==(const Box&, const Box&) = default;
};

class ShownPicture {
 public:
  // A new picture of width x height: every index 0, every colour black.
  void Reset(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Box Whole() const { return Box{0, 0, width_, height_}; }
  const BYTE* Indices() const { return indices_.data(); }  // Height() rows of Width() bytes
  BYTE At(int x, int y) const { return indices_[static_cast<std::size_t>(y) * width_ + x]; }
  const PALETTEENTRY* Colours() const { return colours_.data(); }  // 256, flags 0

  // Copies the indices of a frame of the picture's size (rows `pitch` bytes apart) into the
  // shadow; returns the box around every index that changed, empty when none did.
  Box TakeIndices(const BYTE* pixels, int pitch);

  // Takes the frame's colours (all black when there is no palette; the flags are no colour);
  // true when they differ from those shown.
  bool TakeColours(const PALETTEENTRY* palette);

 private:
  int width_ = 0, height_ = 0;
  std::vector<BYTE> indices_;
  std::array<PALETTEENTRY, 256> colours_{};
};

}  // namespace picture
