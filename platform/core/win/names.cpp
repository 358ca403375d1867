// Reading names safely, and writing them into the call trace.
#include "win/names.h"

#include <cctype>
#include <cstring>

namespace platform::win {

std::optional<std::string> BoundedText(LPCSTR name, std::size_t limit) {
  if (name == nullptr || IsNumberName(name)) return std::nullopt;
  std::size_t length = strnlen(name, limit + 1);
  if (length > limit) return std::nullopt;
  return std::string(name, length);
}

bool SameClassName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}

std::ostream& operator<<(std::ostream& out, NameArg arg) {
  if (arg.name == nullptr) return out << "null";
  if (IsNumberName(arg.name)) return out << '#' << NumberOf(arg.name);
  // A trace line shows at most a short text, so an unterminated name cannot run away.
  auto text = BoundedText(arg.name, 256);
  return out << '"' << (text ? *text : std::string(arg.name, 256) + "...") << '"';
}

}  // namespace platform::win
