// The hidden temporary file on a POSIX system; see temporary_file.h.
#include "temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform {

int CreateHiddenTemporary(const std::string& prefix, std::string& temporary) {
  const std::string pattern = prefix + ".spray-XXXXXX.part";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemps(name.data(), 5, O_CLOEXEC);  // 5: the length of ".part"
  if (fd < 0) return -1;
  temporary = name.data();
  // The file gets the permissions of any new file (0666 less the umask), not mkstemp's 0600.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return fd;
}

std::string FolderPrefixOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int FlushAndClose(int fd) {
  if (fsync(fd) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  // A delayed write error (a network folder) shows up at close; EINTR there still closes.
  if (close(fd) != 0 && errno != EINTR) return -1;
  return 0;
}

int NameReplacing(const std::string& temporary, const std::string& path) {
  return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : -1;
}

void RemoveFile(const std::string& path) {
  unlink(path.c_str());
}

}  // namespace platform
