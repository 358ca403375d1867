// Crash-safe PNG files: a temporary file in the target folder, written and flushed to the disk,
// then given its name (without replacing anything, or replacing in one step).
#include "png_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

std::string Reason(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Creates the hidden temporary file in the folder; its descriptor, or -1 with `why`.
int CreateTemporary(const std::string& folder, std::string& temporary, std::string& why) {
  std::string name = (folder == "/" ? "" : folder) + "/.spray-XXXXXX.part";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = mkostemps(buffer.data(), 5, O_CLOEXEC);  // 5: the length of ".part"
  if (fd < 0) {
    why = std::string("cannot create a file: ") + std::strerror(errno);
    return -1;
  }
  temporary = buffer.data();
  // The picture gets the permissions of any new file (0666 less the umask), not mkstemp's 0600.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return fd;
}

// Creates the temporary file in the folder, writes the picture, flushes it to the disk and closes
// it; on failure nothing of it is left.
bool WriteTemporaryIn(const std::string& folder, const IndexedPicture& picture,
                      std::string& temporary, std::string& why) {
  const int fd = CreateTemporary(folder, temporary, why);
  if (fd < 0) return false;
  bool written = WriteIndexedPng(fd, picture, why);
  if (written && fsync(fd) != 0) {
    why = std::string("cannot flush it to the disk: ") + std::strerror(errno);
    written = false;
  }
  // A delayed write error (a network folder) shows up at close; EINTR there still closes.
  if (close(fd) != 0 && errno != EINTR && written) {
    why = std::string("cannot finish writing: ") + std::strerror(errno);
    written = false;
  }
  if (!written) unlink(temporary.c_str());
  return written;
}

// Gives the temporary file the name `path` unless a file has it; 0, or the errno of the failure
// (EEXIST: the name is taken). A folder that does not offer RENAME_NOREPLACE is served by a hard
// link and the removal of the temporary name.
int NameWithoutReplacing(const std::string& temporary, const std::string& path) {
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(temporary.c_str(), path.c_str()) != 0) return errno;
  unlink(temporary.c_str());
  return 0;
}

// Makes the new name itself last: the folder's entry is flushed too.
void FlushFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteNewPngFile(const std::string& folder, const IndexedPicture& picture,
                     const std::function<std::string(int attempt)>& nameOf, int mostNames,
                     std::string& path, std::string& why) {
  std::string temporary;
  if (!WriteTemporaryIn(folder, picture, temporary, why)) {
    why = "cannot write the picture in " + folder + ": " + why;
    return false;
  }
  for (int attempt = 1; attempt <= mostNames; ++attempt) {
    path = (folder == "/" ? "" : folder) + "/" + nameOf(attempt);
    const int error = NameWithoutReplacing(temporary, path);
    if (error == 0) {
      FlushFolder(folder);
      return true;
    }
    if (error != EEXIST) {
      errno = error;
      why = Reason("cannot name", path);
      unlink(temporary.c_str());
      return false;
    }
  }
  why = "every name for the picture is taken in " + folder;
  unlink(temporary.c_str());
  return false;
}

bool ReplacePngFile(const std::string& path, const IndexedPicture& picture, std::string& why) {
  const std::string folder = FolderOf(path);
  std::string temporary;
  if (!WriteTemporaryIn(folder, picture, temporary, why)) {
    why = "cannot write " + path + ": " + why;
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    why = Reason("cannot name", path);
    unlink(temporary.c_str());
    return false;
  }
  FlushFolder(folder);
  return true;
}

}  // namespace platform
