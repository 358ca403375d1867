// Where the picture goes on the output, and which picture pixel each output pixel shows.
//
// By default the picture is enlarged by the largest whole-number factor that fits the output, so
// every picture pixel becomes a square block of output pixels; a chosen whole factor is taken
// when it fits. Fitting fills the output as far as the picture's shape allows; where that is no
// whole factor, the layout is marked `blended` and drawn by sharp_fit.h. An output smaller than
// the picture shrinks it, keeping its shape. Either way it is centred, and the caller paints black
// around it. Unblended sampling is nearest-neighbour: output column c of the picture area shows
// picture column c * pictureWidth / width (rows alike). Plain arithmetic, no window system.
#pragma once

#include "device_settings.h"

namespace picture {

struct PictureLayout {
  int x = 0, y = 0;           // top-left corner of the picture on the output
  int width = 0, height = 0;  // the picture's size on the output; 0 when nothing fits
  bool blended = false;       // enlarged by no whole factor: block edges are blended
};

// The picture of pictureWidth x pictureHeight placed on an output of outputWidth x outputHeight,
// enlarged as `scaling` says (`factor` for a chosen whole factor).
PictureLayout FitPicture(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight,
                         platform::PictureScaling scaling = platform::PictureScaling::kLargestWhole,
                         int factor = 1);

// The picture a window shows and how it is enlarged: what a window system that holds only the
// part of the window the picture covers (wayland/) lays out as the presenter does.
struct PictureShape {
  int width = 0, height = 0;
  platform::PictureScaling scaling = platform::PictureScaling::kLargestWhole;
  int factor = 1;
  friend bool operator==(const PictureShape&, const PictureShape&) = default;
};

inline PictureLayout FitPicture(const PictureShape& shape, int outputWidth, int outputHeight) {
  return FitPicture(shape.width, shape.height, outputWidth, outputHeight, shape.scaling,
                    shape.factor);
}

// Room a window's frame and title bar need around its inside, as window managers commonly draw.
constexpr int kFrameRoomX = 32, kFrameRoomY = 64;

// The whole factor for a window that shows the picture on a desktop area of usableWidth x
// usableHeight (panels left out): the largest that leaves room for the frame, and at least 1.
int WindowFactor(int pictureWidth, int pictureHeight, int usableWidth, int usableHeight);

// The picture pixel that output offset `out` (0 <= out < outSize) shows, along one axis.
inline int SourceOf(int out, int pictureSize, int outSize) {
  return static_cast<int>(static_cast<long long>(out) * pictureSize / outSize);
}

// The first output offset that shows picture pixel `source` or a later one, along one axis:
// picture pixels [a, b) are shown by output offsets [FirstOutputOf(a), FirstOutputOf(b)).
inline int FirstOutputOf(int source, int pictureSize, int outSize) {
  return static_cast<int>((static_cast<long long>(source) * outSize + pictureSize - 1) /
                          pictureSize);
}

}  // namespace picture
