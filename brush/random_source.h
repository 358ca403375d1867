// The spray brush's random source: a linear congruential generator, started at 1, so that the
// same keys always paint the same picture.
#pragma once

#include <cstdint>

// The generator's state: 1 at start, changed only by NextRandom.
extern std::uint32_t RandomState;

// Advances the state and returns bits 16 to 30 of the new state: 0 to 32767.
std::int32_t NextRandom();
