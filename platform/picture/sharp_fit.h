// Drawing a picture enlarged by a factor that is not whole, keeping its pixels sharp.
//
// Each output pixel shows the picture pixels it covers, mixed by how much of it each covers (area
// sampling). While the output is at least as large as the picture, an output pixel covers at most
// two picture pixels along each axis, so every picture pixel stays a solid block whose edges are
// blended over at most one output pixel. This is the same as first enlarging by the largest whole
// factor, pixel for pixel, and covering the rest of the way by area: the whole enlargement only
// repeats pixels, which area sampling gives alike. Plain arithmetic and memory.
#pragma once

#include <vector>

namespace picture {

struct Box;
struct Enlargement;
struct PixelMemory;
struct Rect;
class ShownPicture;

// The share (0 to 256) of picture pixel SourceOf(out) + 1 in each output offset along one axis;
// the rest is SourceOf(out). 0 where an output pixel lies inside one picture pixel.
std::vector<int> NextShares(int pictureSize, int outSize);

// The first output offset that shows any part of picture pixel `source`, along one axis:
// picture pixels [a, b) are touched by output offsets [FirstTouching(a), FirstOutputOf(b)).
inline int FirstTouching(int source, int pictureSize, int outSize) {
  return static_cast<int>(static_cast<long long>(source) * outSize / pictureSize);
}

// Converts the box of the shadow's picture pixels (and the blended edges they share with their
// neighbours) into the memory along the blended layout of `tables`; returns the output rectangle
// written.
Rect DrawSharp(PixelMemory& memory, const ShownPicture& shown, const Enlargement& tables,
               const Box& box);

}  // namespace picture
