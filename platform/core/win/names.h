// Names handed to the window system: texts, or resource and atom numbers in a pointer's place.
//
// The platform lets a small number (below 0x10000) stand where a name is expected
// (MAKEINTRESOURCEA, class atoms). Such a value must never be read as text, so every call that
// takes a name asks here first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "win/types.h"

namespace platform::win {

// Whether the name is a number in a pointer's place rather than a text.
inline bool IsNumberName(LPCSTR name) {
  return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF;
}

inline WORD NumberOf(LPCSTR name) {
  return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
}

// The text of a name of at most `limit` characters; nothing for a null or numeric name or a
// longer text. Reads no further than limit + 1 characters.
std::optional<std::string> BoundedText(LPCSTR name, std::size_t limit);

// Class names compare without regard to case, as the platform compares them.
bool SameClassName(const std::string& a, const std::string& b);

}  // namespace platform::win
