// The shadow copy of the picture shown, and the diff of each frame against it.
#include "shadow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace picture {
namespace {

// Whether two rows of `length` bytes differ. All but a few rows are unchanged in a frame, so this
// is most of a frame's diff: the C library's memcmp compares 32 bytes at a time where it has the
// vector instructions (glibc), but one byte at a time in WebAssembly, where eight at a time are
// compared here instead.
bool RowsDiffer(const BYTE* a, const BYTE* b, int length) {
#ifdef __EMSCRIPTEN__
  std::uint64_t difference = 0;
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    difference |= x ^ y;
  }
  for (; i < length; ++i) difference |= static_cast<std::uint64_t>(a[i] ^ b[i]);
  return difference != 0;
#else
  return std::memcmp(a, b, static_cast<std::size_t>(length)) != 0;
#endif
}

// The changed part [first, end) of a row against the shadow's row; first == end when none.
std::pair<int, int> ChangedSpan(const BYTE* row, const BYTE* kept, int width) {
  if (!RowsDiffer(row, kept, width)) return {0, 0};
  const int first = static_cast<int>(std::mismatch(row, row + width, kept).first - row);
  int end = width;
  while (row[end - 1] == kept[end - 1]) --end;
  return {first, end};
}

}  // namespace

void ShownPicture::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  indices_.assign(static_cast<std::size_t>(width_) * height_, 0);
  colours_.fill(PALETTEENTRY{0, 0, 0, 0});
}

Box ShownPicture::TakeIndices(const BYTE* pixels, int pitch) {
  Box box{width_, height_, 0, 0};
  const BYTE* row = pixels;
  BYTE* kept = indices_.data();
  for (int y = 0; y < height_; ++y, row += pitch, kept += width_) {
    const auto [first, end] = ChangedSpan(row, kept, width_);
    if (first == end) continue;
    std::copy(row + first, row + end, kept + first);
    box = Box{std::min(box.x0, first), std::min(box.y0, y), std::max(box.x1, end), y + 1};
  }
  return box.Empty() ? Box{} : box;
}

bool ShownPicture::TakeColours(const PALETTEENTRY* palette) {
  std::array<PALETTEENTRY, 256> colours{};
  if (palette != nullptr) std::copy(palette, palette + 256, colours.begin());
  for (auto& c : colours) c.peFlags = 0;  // flags are no colour
  if (std::memcmp(colours.data(), colours_.data(), sizeof colours) == 0) return false;
  colours_ = colours;
  return true;
}

}  // namespace picture
