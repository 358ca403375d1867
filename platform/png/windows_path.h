// Paths on Windows: the program keeps them as UTF-8 text, the C runtime's wide functions take
// them as UTF-16, through std::filesystem (a user's folder can have any name).
#pragma once

#include <filesystem>
#include <string>

namespace platform {

inline std::filesystem::path WindowsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace platform
