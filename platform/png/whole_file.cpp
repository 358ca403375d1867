// Reading a whole file from anywhere on a POSIX system; see whole_file.h.
#include "whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool ReadWholeFile(const std::string& path, long long mostBytes, std::vector<unsigned char>& bytes,
                   std::string& why) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::string("cannot open it: ") + std::strerror(errno);
    return false;
  }
  struct stat status {};
  bool ok = fstat(fd, &status) == 0;
  if (!ok) {
    why = std::string("cannot read it: ") + std::strerror(errno);
  } else {
    const FileKind kind = S_ISDIR(status.st_mode)    ? FileKind::kFolder
                          : S_ISFIFO(status.st_mode) ? FileKind::kPipe
                          : S_ISREG(status.st_mode)  ? FileKind::kRegular
                                                     : FileKind::kOther;
    why = RefusalOf(kind, status.st_size, mostBytes);
    ok = why.empty() &&
         ReadUpTo(
             status.st_size,
             [fd](unsigned char* to, std::size_t n) -> long long { return read(fd, to, n); }, bytes,
             why);
  }
  close(fd);
  return ok;
}

}  // namespace platform
