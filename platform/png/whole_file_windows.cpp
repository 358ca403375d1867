// Reading a whole file from anywhere on Windows, through the C runtime; see whole_file.h.
//
// The name is opened in binary mode, and its kind and size are asked of the opened file, which
// is what is read (a folder, which the runtime cannot open, is told by its name first). A named
// pipe's name opens only where a server waits, and is then no regular file.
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
    why = RefusalOf(FileKind::kFolder, 0, mostBytes);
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
  } else {
    const int type = status.st_mode & _S_IFMT;
    const FileKind kind = type == _S_IFIFO   ? FileKind::kPipe
                          : type == _S_IFREG ? FileKind::kRegular
                                             : FileKind::kOther;
    why = RefusalOf(kind, status.st_size, mostBytes);
    // _read takes at most an int's worth at a time.
    auto readSome = [fd](unsigned char* to, std::size_t n) -> long long {
      return _read(fd, to, static_cast<unsigned>(n > (1u << 30) ? (1u << 30) : n));
    };
    ok = why.empty() && ReadUpTo(status.st_size, readSome, bytes, why);
  }
  _close(fd);
  return ok;
}

}  // namespace platform
