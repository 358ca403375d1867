// The hidden temporary file on Windows, through the C runtime; see temporary_file.h.
//
// The six characters are drawn from the system's random source and the file is created only
// where no file has the name (_O_EXCL), so two programs never share one. It is not inherited by
// child processes. Flushing is the runtime's _commit (the file's buffers to the disk).
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <random>

#include "temporary_file.h"
#include "windows_path.h"

namespace platform {

int CreateHiddenTemporary(const std::string& prefix, std::string& temporary) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix + ".spray-";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    name += ".part";
    int fd = -1;
    const errno_t failed = _wsopen_s(&fd, WindowsPath(name).c_str(),
                                     _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                                     _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (failed == 0) {
      temporary = name;
      return fd;
    }
    if (failed != EEXIST) {
      errno = failed;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

// Either slash ends a folder on Windows.
std::string FolderPrefixOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int FlushAndClose(int fd) {
  if (_commit(fd) != 0) {
    const int error = errno;
    _close(fd);
    errno = error;
    return -1;
  }
  return _close(fd) == 0 ? 0 : -1;
}

int NameReplacing(const std::string& temporary, const std::string& path) {
  std::error_code error;
  std::filesystem::rename(WindowsPath(temporary), WindowsPath(path), error);
  if (!error) return 0;
  const int code = error.default_error_condition().value();
  errno = code > 0 && code < 200 ? code : EIO;  // a system error with no errno of its own: EIO
  return -1;
}

void RemoveFile(const std::string& path) {
  _wunlink(WindowsPath(path).c_str());
}

}  // namespace platform
