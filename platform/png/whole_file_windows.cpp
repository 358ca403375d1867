// Reading a whole file from anywhere on Windows, through the C runtime; see whole_file.h.
//
// The name is opened in binary mode, and its kind and size are asked of the opened file, which
// is what is read. A named pipe's name opens only where a server waits, and is then no regular
// file: it is refused as a folder is.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "whole_file.h"
#include "windows_path.h"

namespace platform {

bool ReadWholeFile(const std::string& path, long long mostBytes, std::vector<unsigned char>& bytes,
                   std::string& why) {
  const std::filesystem::path name = WindowsPath(path);
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) {
    why = "it is a folder, not a picture";
    return false;
  }
  int fd = -1;
  if (_wsopen_s(&fd, name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0) {
    why = std::string("cannot open it: ") + std::strerror(errno);
    return false;
  }
  struct _stat64 status {};
  bool ok = _fstat64(fd, &status) == 0;
  if (!ok) {
    why = std::string("cannot read it: ") + std::strerror(errno);
  } else if ((status.st_mode & _S_IFMT) == _S_IFIFO) {
    why = "it is a pipe, not a picture file";
    ok = false;
  } else if ((status.st_mode & _S_IFMT) != _S_IFREG) {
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
      const std::size_t left = bytes.size() - got;
      const int n = _read(fd, bytes.data() + got,
                          left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left));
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
  _close(fd);
  return ok;
}

}  // namespace platform
