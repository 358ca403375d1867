// The ordered trace of platform calls, for tests and tools.
//
// Off unless a test turns it on, so the real device pays one branch per call and allocates
// nothing. Each entry is the call's name and its arguments, e.g. "Sleep(14)" or
// "IDirectDraw::SetDisplayMode(640, 480, 8)".
#pragma once

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::trace {

bool Enabled();
void Enable(bool on);
void Clear();
void Record(std::string entry);
const std::vector<std::string>& Calls();

namespace detail {
template <class T>
void Put(std::ostringstream& out, const T& value) {
  if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    if (value == nullptr)
      out << "null";
    else
      out << '"' << value << '"';
  } else if constexpr (std::is_same_v<T, std::string>) {
    out << '"' << value << '"';
  } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
    if (value == nullptr)
      out << "null";
    else
      out << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(value) << std::dec;
  } else if constexpr (std::is_same_v<T, bool>) {
    out << (value ? "true" : "false");
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
    out << static_cast<int>(value);
  } else {
    out << value;
  }
}
}  // namespace detail

// Records name(arg, arg, ...) when the trace is on.
template <class... Args>
void Call(const char* name, const Args&... args) {
  if (!Enabled()) return;
  std::ostringstream out;
  out << name << '(';
  [[maybe_unused]] const char* sep = "";  // unused when there are no arguments
  ((out << sep, detail::Put(out, args), sep = ", "), ...);
  out << ')';
  Record(out.str());
}

}  // namespace platform::trace
