// The picture and palette that the device probe shows and that screen_check expects back.
#pragma once

#include <cstdint>

namespace probe {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Neighbouring pixels differ in both directions, so a wrong block or a shifted row shows.
inline std::uint8_t IndexAt(int x, int y) {
  return static_cast<std::uint8_t>(x + 3 * y);
}

// Four ramps of 64 shades, grey, red, green and blue, as the program loads them.
struct Rgb {
  std::uint8_t r, g, b;
};
inline Rgb ColourOf(int index) {
  const auto level = static_cast<std::uint8_t>(4 * (index % 64));
  switch (index / 64) {
    case 0:
      return {level, level, level};
    case 1:
      return {level, 0, 0};
    case 2:
      return {0, level, 0};
    default:
      return {0, 0, level};
  }
}

}  // namespace probe
