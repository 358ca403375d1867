// The Wayland window's buffer in device pixels, for a whole or a fractional output scale.
#include "device_pixels.h"

namespace sdl_device {

namespace {

// length x scale120 / 120, rounded half away from zero, as the fractional-scale protocol asks.
int Scaled(int length, int scale120) {
  return static_cast<int>((static_cast<long long>(length) * scale120 + kScaleUnit / 2) /
                          kScaleUnit);
}

}  // namespace

DeviceBuffer DeviceBufferFor(int logicalWidth, int logicalHeight, int scale120) {
  DeviceBuffer buffer;
  if (logicalWidth <= 0 || logicalHeight <= 0) return buffer;
  if (scale120 <= 0) scale120 = kScaleUnit;
  if (scale120 % kScaleUnit == 0) {
    buffer.bufferScale = scale120 / kScaleUnit;
    buffer.width = logicalWidth * buffer.bufferScale;
    buffer.height = logicalHeight * buffer.bufferScale;
    return buffer;
  }
  buffer.width = Scaled(logicalWidth, scale120);
  buffer.height = Scaled(logicalHeight, scale120);
  buffer.viewport = true;
  return buffer;
}

}  // namespace sdl_device
