// A file from anywhere, opened for reading in pieces, for the readers of pictures: only a regular
// file of at most a given size is opened (a folder, a pipe, a device or a huge file is refused
// before anything is read), and nothing is waited on. One file per system: read_only_file.cpp
// (POSIX), read_only_file_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "record/recording_text.h"  // SizeText

namespace platform {

// What each system's file says of itself, and why such a file is not opened ("" when it is).
enum class FileKind { kRegular, kFolder, kPipe, kOther };
inline std::string WhyUnreadable(FileKind kind, long long size, long long mostBytes) {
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
  return "it is too large for a picture of spray (" + record::SizeText(size) + "; at most " +
         record::SizeText(mostBytes) + ")";
}

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  // Opens it when it is a regular file of at most mostBytes; else false with a one-line reason
  // (without the file's name).
  bool Open(const std::string& path, long long mostBytes, std::string& why);

  // Its size as it was when opened.
  std::uint64_t Size() const { return size_; }

  // `count` bytes from `at`: true when they are all there. A file that shrank since it was opened
  // is taken as cut short; a failed read sets `failed` and says why.
  bool Read(std::uint64_t at, void* into, std::size_t count, bool& failed, std::string& why);

 private:
  // Keeps the opened file when it is a regular one of at most mostBytes; else says why not.
  bool Take(FileKind kind, long long size, long long mostBytes, std::string& why) {
    why = WhyUnreadable(kind, size, mostBytes);
    if (!why.empty()) return false;
    size_ = static_cast<std::uint64_t>(size);
    return true;
  }

  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace platform
