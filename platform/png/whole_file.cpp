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
  } else if (S_ISDIR(status.st_mode)) {
    why = "it is a folder, not a picture";
    ok = false;
  } else if (S_ISFIFO(status.st_mode)) {
    why = "it is a pipe (FIFO), not a picture file";
    ok = false;
  } else if (!S_ISREG(status.st_mode)) {
    why = "it is not a regular file";
    ok = false;
  } else if (status.st_size > mostBytes) {
    why = "it is too large for a picture of spray (" + ReadableSize(status.st_size) + "; at most " +
          ReadableSize(mostBytes) + ")";
    ok = false;
  }
  if (ok) {
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::string("cannot read it: ") + std::strerror(errno);
        ok = false;
        break;
      }
      if (n == 0) break;  // it shrank meanwhile: what is there is checked as it is
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  close(fd);
  return ok;
}

}  // namespace platform
