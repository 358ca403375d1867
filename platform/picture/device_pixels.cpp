// The Wayland window's buffer in device pixels, for a whole or a fractional output scale.
#include "device_pixels.h"

namespace picture {

DeviceBuffer DeviceBufferFor(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight) {
  DeviceBuffer buffer;
  if (logicalWidth <= 0 || logicalHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return buffer;
  buffer.width = pixelWidth;
  buffer.height = pixelHeight;
  // A whole ratio in both directions is a buffer scale; anything else is scaled by the viewport.
  const int ratio = pixelWidth / logicalWidth;
  if (pixelWidth == logicalWidth * ratio && pixelHeight == logicalHeight * ratio && ratio >= 1)
    buffer.bufferScale = ratio;
  return buffer;
}

}  // namespace picture
