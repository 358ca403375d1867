// The brush point and the colour ramp: the spray brush's state between frames.
#pragma once

#include <cstdint>

// Between frames: column 8 to 632, row 8 to 472, ramp 0 to 3 (ramp r is palette indices 64 r to
// 64 r + 63). Changed only by AppFrame.
struct BrushState {
  std::int32_t column;
  std::int32_t row;
  std::int32_t ramp;
};

// The one brush of the process: the centre of the screen and the grey ramp at start, never
// reset.
extern BrushState Brush;
