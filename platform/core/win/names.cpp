// Reading names safely.
#include "win/names.h"

#include <cctype>
#include <cstring>

namespace platform::win {

std::optional<std::string> BoundedText(LPCSTR name, std::size_t limit) {
  if (name == nullptr || IsNumberName(name)) return std::nullopt;
  // One character past the limit tells a full-length text from a longer one: with limit 256, 256
  // still fits and 257 gives nothing.
  std::size_t length = strnlen(name, limit + 1);
  if (length > limit) return std::nullopt;
  return std::string(name, length);
}

bool SameClassName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, which a plain char above 127 may be.
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}

}  // namespace platform::win
