// The brush's frame without its pauses, for the present benchmarks: 32 pixels in the 8 x 8 box
// around a point that walks right one pixel a frame, in the grey ramp.
#pragma once

#include <cstdint>

#include "random_source.h"
#include "win/types.h"

namespace bench {

class Sprayer {
 public:
  void Spray(BYTE* pixels, int pitch) {
    column_ = column_ >= 632 ? 8 : column_ + 1;
    for (int i = 0; i < 32; ++i) {
      const int dx = NextRandomOf(state_) % 8, dy = NextRandomOf(state_) % 8;
      const int shade = NextRandomOf(state_) % 64;
      pixels[(240 - 4 + dy) * pitch + column_ - 4 + dx] = static_cast<BYTE>(shade);
    }
  }

 private:
  int column_ = 320;
  std::uint32_t state_ = 1;
};

}  // namespace bench
