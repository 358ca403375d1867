// A file opened for reading in pieces on a POSIX system; see read_only_file.h.
#include "read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

// Open keeps one descriptor and judges the file through it, Read fetches pieces by absolute
// offset, and the descriptor stays open until destruction, even when Open refused the file.
ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) close(fd_);
}

bool ReadOnlyFile::Open(const std::string& path, long long mostBytes, std::string& why) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    why = std::string("cannot open it: ") + std::strerror(errno);
    return false;
  }
  struct stat status {};
  // Asked of the descriptor, not the path, so the file judged is the one read even if the name
  // changes hands meanwhile.
  if (fstat(fd_, &status) != 0) {
    why = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  const FileKind kind = S_ISDIR(status.st_mode)    ? FileKind::kFolder
                        : S_ISFIFO(status.st_mode) ? FileKind::kPipe
                        : S_ISREG(status.st_mode)  ? FileKind::kRegular
                                                   : FileKind::kOther;
  return Take(kind, status.st_size, mostBytes, why);
}

bool ReadOnlyFile::Read(std::uint64_t at, void* into, std::size_t count, bool& failed,
                        std::string& why) {
  auto* bytes = static_cast<unsigned char*>(into);
  while (count > 0) {
    // pread may return less than asked: of 100 bytes at 0, a first 60 leave 40 to fetch at 60.
    const ssize_t n = pread(fd_, bytes, count, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      why = std::string("cannot read it: ") + std::strerror(errno);
    }
    // Zero means end of file: false with `failed` untouched, which tells a short file from an
    // error.
    if (n <= 0) return false;
    bytes += n;
    at += static_cast<std::uint64_t>(n);
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform
