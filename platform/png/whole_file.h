// A whole file read from anywhere, for the readers of pictures: only a regular file of at most a
// given size is read (a folder, a pipe, a device or a huge file is refused before anything is
// read), and nothing is waited on. One file per system: whole_file.cpp (POSIX),
// whole_file_windows.cpp.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// What each system's file says of itself, and why such a file is not read ("" when it is read).
enum class FileKind { kRegular, kFolder, kPipe, kOther };
inline std::string RefusalOf(FileKind kind, long long size, long long mostBytes) {
  switch (kind) {
    case FileKind::kFolder:
      return "it is a folder, not a picture";
    case FileKind::kPipe:
      return "it is a pipe (FIFO), not a picture file";
    case FileKind::kOther:
      return "it is not a regular file";
    case FileKind::kRegular:
      break;
  }
  if (size <= mostBytes) return "";
  return "it is too large for a picture of spray (" + ReadableSize(size) + "; at most " +
         ReadableSize(mostBytes) + ")";
}

// Reads `size` bytes through `read` (the system's read of the open file: its count, 0 at the
// end, or -1 with errno); a file that shrank meanwhile gives what is there.
template <class Read>
bool ReadUpTo(long long size, Read&& read, std::vector<unsigned char>& bytes, std::string& why) {
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const long long n = read(bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot read it: ") + std::strerror(errno);
      bytes.resize(got);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

}  // namespace platform
