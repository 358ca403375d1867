// The Wayland window's buffer in device pixels, for a whole or a fractional output scale.
#include "device_pixels.h"

#include <algorithm>
#include <initializer_list>
#include <numeric>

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
  else
    buffer.needsViewport = true;
  const int common = std::gcd(pixelWidth, logicalWidth);
  buffer.scaleNumerator = pixelWidth / common;
  buffer.scaleDenominator = logicalWidth / common;
  return buffer;
}

namespace {

// The buffer's size at this scale, with the scale as it is rather than as the rounded size tells.
DeviceBuffer AtScale(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight,
                     long long numerator, long long denominator) {
  DeviceBuffer buffer = DeviceBufferFor(logicalWidth, logicalHeight, pixelWidth, pixelHeight);
  if (buffer.width > 0 && numerator > 0 && denominator > 0) {
    const long long common = std::gcd(numerator, denominator);
    buffer.scaleNumerator = static_cast<int>(numerator / common);
    buffer.scaleDenominator = static_cast<int>(denominator / common);
  }
  return buffer;
}

// a * b / c rounded half away from zero, for positive numbers.
int ScaledRounded(long long a, long long b, long long c) {
  return static_cast<int>((2 * a * b + c) / (2 * c));
}

struct Scale {
  long long numerator = 1, denominator = 1;
};

// The scale the compositor gave the output, told from its mode and its logical size: compositors
// take the logical size as the mode over the scale, cut off (wlroots) or rounded (KWin), so the
// scale lies within a small range for each axis. In it, the scale a person or a compositor sets:
// a number of 120ths (the fractional-scale protocol's unit), else of 100ths, else of 1000ths;
// else the plain ratio.
Scale OutputScale(const OutputPixels& o) {
  // Each bound as a fraction: pixel / (logical + 1) < scale < pixel / (logical - 1/2).
  const auto above = [](long long k, long long den, long long pixel, long long logical) {
    return k * (logical + 1) > pixel * den;  // k / den > pixel / (logical + 1)
  };
  const auto below = [](long long k, long long den, long long pixel, long long logical) {
    return k * (2 * logical - 1) < 2 * pixel * den;  // k / den < pixel / (logical - 1/2)
  };
  for (const long long den : {120LL, 100LL, 1000LL}) {
    const long long nearest = (2LL * o.pixelWidth * den + o.logicalWidth) / (2LL * o.logicalWidth);
    for (long long k = nearest - 2; k <= nearest + 2; ++k)
      if (k > 0 && above(k, den, o.pixelWidth, o.logicalWidth) &&
          below(k, den, o.pixelWidth, o.logicalWidth) &&
          above(k, den, o.pixelHeight, o.logicalHeight) &&
          below(k, den, o.pixelHeight, o.logicalHeight))
        return Scale{k, den};
  }
  return Scale{o.pixelWidth, o.logicalWidth};
}

// The output as windows are laid out on it. A logical size that is the mode at a scale above 1
// is a layout in device pixels (mutter without fractional scaling): windows there are laid out in
// the mode over the whole scale.
OutputPixels Layout(const OutputPixels& output) {
  const int whole = output.scale >= 1 ? output.scale : 1;
  OutputPixels layout = output;
  if (whole > 1 && output.logicalWidth == output.pixelWidth &&
      output.logicalHeight == output.pixelHeight) {
    layout.logicalWidth = output.pixelWidth / whole;
    layout.logicalHeight = output.pixelHeight / whole;
  }
  return layout;
}

bool Known(const OutputPixels& output) {
  return output.pixelWidth > 0 && output.pixelHeight > 0 && output.logicalWidth > 0 &&
         output.logicalHeight > 0;
}

}  // namespace

DeviceBuffer WindowOnOutput(int logicalWidth, int logicalHeight, const OutputPixels& output,
                            bool viewports) {
  const int whole = output.scale >= 1 ? output.scale : 1;
  if (logicalWidth <= 0 || logicalHeight <= 0) return DeviceBuffer{};
  // Without viewports, or without the logical size that tells a fractional scale, only the whole
  // scale the compositor gives clients.
  if (!viewports || !Known(output))
    return DeviceBufferFor(logicalWidth, logicalHeight, logicalWidth * whole,
                           logicalHeight * whole);
  const Scale scale = OutputScale(Layout(output));
  return AtScale(logicalWidth, logicalHeight,
                 ScaledRounded(logicalWidth, scale.numerator, scale.denominator),
                 ScaledRounded(logicalHeight, scale.numerator, scale.denominator), scale.numerator,
                 scale.denominator);
}

DeviceBuffer WindowAtScale(int logicalWidth, int logicalHeight, int scale120) {
  if (logicalWidth <= 0 || logicalHeight <= 0 || scale120 <= 0) return DeviceBuffer{};
  // Never less than a pixel, whatever the scale.
  return AtScale(logicalWidth, logicalHeight,
                 std::max(1, ScaledRounded(logicalWidth, scale120, 120)),
                 std::max(1, ScaledRounded(logicalHeight, scale120, 120)), scale120, 120);
}

namespace {

// One axis of AreaAround: device pixels [from, to) of a window `logical` logical and `device`
// device pixels long, at `numerator` / `denominator` device pixels per logical pixel.
struct Span {
  int logical0 = 0, logical1 = 0, device0 = 0, device1 = 0;
};
Span SpanAround(int from, int to, int logical, int device, long long numerator,
                long long denominator) {
  // Logical offset l falls on device pixel l * numerator / denominator exactly when l is a
  // multiple of `step`.
  const long long step = denominator / std::gcd(numerator, denominator);
  const long long first = static_cast<long long>(from) * denominator / numerator / step * step;
  const long long past = static_cast<long long>(to) * denominator;
  long long last = (past + numerator - 1) / numerator;
  last = (last + step - 1) / step * step;
  Span span;
  span.logical0 = static_cast<int>(std::min<long long>(first, logical));
  span.device0 = static_cast<int>(span.logical0 * numerator / denominator);
  if (last >= logical) {
    span.logical1 = logical;
    span.device1 = device;
  } else {
    span.logical1 = static_cast<int>(last);
    span.device1 = static_cast<int>(last * numerator / denominator);
  }
  if (span.device0 > span.device1) span.device0 = span.device1;
  return span;
}

}  // namespace

HeldArea AreaAround(const Rect& picture, int logicalWidth, int logicalHeight,
                    const DeviceBuffer& buffer) {
  if (logicalWidth <= 0 || logicalHeight <= 0 || buffer.width <= 0 || buffer.height <= 0 ||
      buffer.scaleNumerator <= 0 || buffer.scaleDenominator <= 0)
    return HeldArea{};
  const int x0 = std::clamp(picture.x, 0, buffer.width);
  const int y0 = std::clamp(picture.y, 0, buffer.height);
  const int x1 = std::clamp(picture.x + std::max(picture.w, 1), x0, buffer.width);
  const int y1 = std::clamp(picture.y + std::max(picture.h, 1), y0, buffer.height);
  const Span across = SpanAround(x0, x1, logicalWidth, buffer.width, buffer.scaleNumerator,
                                 buffer.scaleDenominator);
  const Span down = SpanAround(y0, y1, logicalHeight, buffer.height, buffer.scaleNumerator,
                               buffer.scaleDenominator);
  return HeldArea{Rect{across.device0, down.device0, across.device1 - across.device0,
                       down.device1 - down.device0},
                  Rect{across.logical0, down.logical0, across.logical1 - across.logical0,
                       down.logical1 - down.logical0}};
}

LogicalSize FullScreenOnOutput(int logicalWidth, int logicalHeight, const OutputPixels& output) {
  LogicalSize size{logicalWidth, logicalHeight};
  if (!Known(output)) return size;
  const OutputPixels layout = Layout(output);
  size.width = std::min(size.width, layout.logicalWidth);
  size.height = std::min(size.height, layout.logicalHeight);
  return size;
}

}  // namespace picture
