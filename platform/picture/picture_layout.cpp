// Placing the picture on the output: a whole-number enlargement, a fit that keeps the shape, or a
// shrink that keeps the shape; and the size of a window that shows it.
#include "picture_layout.h"

#include <algorithm>

namespace picture {
namespace {

// The largest size of the picture's shape inside the output.
void KeepShape(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight,
               PictureLayout& layout) {
  if (static_cast<long long>(outputWidth) * pictureHeight <=
      static_cast<long long>(outputHeight) * pictureWidth) {
    // Narrower than the picture's shape: the width limits.
    layout.width = outputWidth;
    layout.height =
        static_cast<int>(static_cast<long long>(outputWidth) * pictureHeight / pictureWidth);
  } else {
    layout.height = outputHeight;
    layout.width =
        static_cast<int>(static_cast<long long>(outputHeight) * pictureWidth / pictureHeight);
  }
}

}  // namespace

PictureLayout FitPicture(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight,
                         platform::PictureScaling scaling, int factor) {
  PictureLayout layout;
  if (pictureWidth <= 0 || pictureHeight <= 0 || outputWidth <= 0 || outputHeight <= 0)
    return layout;
  const int fitting = std::min(outputWidth / pictureWidth, outputHeight / pictureHeight);
  if (fitting < 1) {
    KeepShape(pictureWidth, pictureHeight, outputWidth, outputHeight, layout);
  } else if (scaling == platform::PictureScaling::kFit) {
    KeepShape(pictureWidth, pictureHeight, outputWidth, outputHeight, layout);
    layout.blended = layout.width % pictureWidth != 0 || layout.height % pictureHeight != 0;
  } else {
    const int chosen =
        scaling == platform::PictureScaling::kWhole ? std::clamp(factor, 1, fitting) : fitting;
    layout.width = pictureWidth * chosen;
    layout.height = pictureHeight * chosen;
  }
  if (layout.width == 0 || layout.height == 0) return PictureLayout{};
  layout.x = (outputWidth - layout.width) / 2;
  layout.y = (outputHeight - layout.height) / 2;
  return layout;
}

int WindowFactor(int pictureWidth, int pictureHeight, int usableWidth, int usableHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
  const int factor = std::min((usableWidth - kFrameRoomX) / pictureWidth,
                              (usableHeight - kFrameRoomY) / pictureHeight);
  return std::max(factor, 1);
}

}  // namespace picture
