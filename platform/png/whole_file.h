// A whole file read from anywhere, for the readers of pictures: only a regular file of at most a
// given size is read (a folder, a pipe, a device or a huge file is refused before anything is
// read), and nothing is waited on. One file per system: whole_file.cpp (POSIX),
// whole_file_windows.cpp.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The file's bytes into `bytes`; false with a one-line reason (without the file's name).
bool ReadWholeFile(const std::string& path, long long mostBytes, std::vector<unsigned char>& bytes,
                   std::string& why);

// "64 MiB", "2.0 GiB": a size as a person reads it.
inline std::string ReadableSize(long long bytes) {
  char text[32];
  if (bytes >= (1ll << 30))
    std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1ll << 30));
  else if (bytes % (1ll << 20) == 0)
    std::snprintf(text, sizeof text, "%lld MiB", bytes >> 20);
  else
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1ll << 20));
  return text;
}

}  // namespace platform
