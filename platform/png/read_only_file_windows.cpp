// A file opened for reading in pieces on Windows, through the C runtime; see read_only_file.h.
//
// The name is opened in binary mode, and its kind and size are asked of the opened file, which is
// what is read (a folder, which the runtime cannot open, is told by its name first). A named
// pipe's name opens only where a server waits, and is then no regular file. The runtime has no
// pread: each piece is a seek and a read, on the program's one thread.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "read_only_file.h"
#include "windows_path.h"

namespace platform {

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) _close(fd_);
}

bool ReadOnlyFile::Open(const std::string& path, long long mostBytes, std::string& why) {
  const std::filesystem::path name = WindowsPath(path);
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) {
    why = WhyUnreadable(FileKind::kFolder, 0, mostBytes);
    return false;
  }
  if (_wsopen_s(&fd_, name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0) {
    fd_ = -1;
    why = std::string("cannot open it: ") + std::strerror(errno);
    return false;
  }
  struct _stat64 status {};
  if (_fstat64(fd_, &status) != 0) {
    why = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  const int type = status.st_mode & _S_IFMT;
  const FileKind kind = type == _S_IFIFO   ? FileKind::kPipe
                        : type == _S_IFREG ? FileKind::kRegular
                                           : FileKind::kOther;
  return Take(kind, status.st_size, mostBytes, why);
}

bool ReadOnlyFile::Read(std::uint64_t at, void* into, std::size_t count, bool& failed,
                        std::string& why) {
  if (_lseeki64(fd_, static_cast<long long>(at), SEEK_SET) < 0) {
    failed = true;
    why = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  auto* bytes = static_cast<unsigned char*>(into);
  while (count > 0) {
    // _read takes at most an int's worth at a time.
    const int n = _read(fd_, bytes, static_cast<unsigned>(count > (1u << 30) ? (1u << 30) : count));
    if (n < 0) {
      failed = true;
      why = std::string("cannot read it: ") + std::strerror(errno);
    }
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform
