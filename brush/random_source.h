// The spray brush's random source: a linear congruential generator, started at 1, so that the
// same keys always paint the same picture.
//
// Everything is inline, and the brush draws from a copy of the state kept in a register for its
// frame: 96 draws a frame as calls, each storing and loading RandomState, cost more than the rest
// of the frame.
#pragma once

#include <cstdint>

// The generator's state: 1 at start, changed only by the draws below (the brush writes its copy
// back after each frame's spray).
extern std::uint32_t RandomState;

constexpr std::uint32_t kRandomMultiplier = 214013u;
constexpr std::uint32_t kRandomIncrement = 2531011u;

// The draw a state gives: bits 16 to 30, 0 to 32767.
inline std::int32_t RandomBitsOf(std::uint32_t state) {
  return static_cast<std::int32_t>((state >> 16) & 0x7FFF);
}

// Advances `state` one step and returns the new state's draw.
inline std::int32_t NextRandomOf(std::uint32_t& state) {
  // Unsigned arithmetic: the product wraps modulo 2^32, as the generator needs.
  state = state * kRandomMultiplier + kRandomIncrement;
  return RandomBitsOf(state);
}

// Three draws, the same as three NextRandomOf in a row. Each of the three states is reached from
// the first in one step, state * m^k + i * (m^(k-1) + ... + 1), so the three multiplications run
// side by side instead of each waiting for the one before.
struct ThreeRandoms {
  std::int32_t first, second, third;
};

inline ThreeRandoms NextThreeRandomsOf(std::uint32_t& state) {
  constexpr std::uint32_t m = kRandomMultiplier, i = kRandomIncrement;
  const std::uint32_t s1 = state * m + i;
  const std::uint32_t s2 = state * (m * m) + i * (m + 1);
  const std::uint32_t s3 = state * (m * m * m) + i * (m * m + m + 1);
  state = s3;
  return {RandomBitsOf(s1), RandomBitsOf(s2), RandomBitsOf(s3)};
}

// Advances RandomState and returns the new state's draw.
inline std::int32_t NextRandom() {
  return NextRandomOf(RandomState);
}
