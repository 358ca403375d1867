// Crash-safe PNG files: an unnamed file (or, where the file system has none, a hidden temporary
// file) in the target folder, written and flushed to the disk, then given its name (without
// replacing anything, or replacing in one step).
#include "png_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// Writes the picture to `fd` and flushes it to the disk.
bool WriteAndFlush(int fd, const IndexedPicture& picture, std::string& why) {
  if (!WriteIndexedPng(fd, picture, why)) return false;
  if (fsync(fd) == 0) return true;
  why = std::string("cannot flush it to the disk: ") + std::strerror(errno);
  return false;
}

// Creates the temporary file in the folder, writes the picture, flushes it to the disk and closes
// it; on failure nothing of it is left.
bool WriteTemporaryIn(const std::string& folder, const IndexedPicture& picture,
                      std::string& temporary, std::string& why) {
  const int fd = CreateTemporary(folder, temporary, why);
  if (fd < 0) return false;
  bool written = WriteAndFlush(fd, picture, why);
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

// The unnamed file in the folder, opened for writing with the permissions of any new file; -1
// with errno when the folder cannot have one.
int OpenUnnamed(const std::string& folder) {
  int fd;
  do {
    fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// What open(O_TMPFILE) fails with where the file system (or the kernel) has no unnamed files, as
// opposed to a folder that takes no file at all (EACCES, EROFS, ENOSPC, ...).
bool OffersNoUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// Gives the unnamed file the name `path`, which linkat never takes from another file; 0 or the
// errno of the failure (EEXIST: the name is taken). Linking the descriptor itself needs a
// privilege (CAP_DAC_READ_SEARCH) most users lack; its /proc name serves them.
int NameUnnamed(int fd, const std::string& path) {
  if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

enum class Unnamed { kSaved, kFailed, kNotOffered };

// The picture saved through an unnamed file: written, flushed, then named. Until it is named
// the file is in no folder, so a process ended before leaves nothing; kNotOffered (nothing
// written, nothing left) where the folder or the system has no unnamed files or no way to name
// one (no /proc).
Unnamed WriteUnnamed(const std::string& folder, const IndexedPicture& picture,
                     const std::function<std::string(int attempt)>& nameOf, int mostNames,
                     std::string& path, std::string& why) {
  const int fd = OpenUnnamed(folder);
  if (fd < 0) {
    if (OffersNoUnnamedFiles(errno)) return Unnamed::kNotOffered;
    why = std::string("cannot write the picture in ") + folder +
          ": cannot create a file: " + std::strerror(errno);
    return Unnamed::kFailed;
  }
  if (!WriteAndFlush(fd, picture, why)) {
    close(fd);
    why = "cannot write the picture in " + folder + ": " + why;
    return Unnamed::kFailed;
  }
  for (int attempt = 1; attempt <= mostNames; ++attempt) {
    path = (folder == "/" ? "" : folder) + "/" + nameOf(attempt);
    const int error = NameUnnamed(fd, path);
    if (error == EEXIST) continue;
    if (error == ENOENT && attempt == 1) {
      close(fd);
      return Unnamed::kNotOffered;  // no /proc to name it by (a folder gone fails again there)
    }
    if (error != 0) {
      close(fd);
      errno = error;
      why = Reason("cannot name", path);
      return Unnamed::kFailed;
    }
    // Flushed before it was named, so a delayed write error at close is no longer expected;
    // should one come all the same, the name goes again.
    if (close(fd) != 0 && errno != EINTR) {
      why = Reason("cannot finish writing", path);
      unlink(path.c_str());
      return Unnamed::kFailed;
    }
    FlushFolder(folder);
    return Unnamed::kSaved;
  }
  close(fd);
  why = "every name for the picture is taken in " + folder;
  return Unnamed::kFailed;
}

}  // namespace

bool WriteNewPngFile(const std::string& folder, const IndexedPicture& picture,
                     const std::function<std::string(int attempt)>& nameOf, int mostNames,
                     std::string& path, std::string& why) {
  RemoveStaleParts(folder, std::time(nullptr));
  switch (WriteUnnamed(folder, picture, nameOf, mostNames, path, why)) {
    case Unnamed::kSaved:
      return true;
    case Unnamed::kFailed:
      return false;
    case Unnamed::kNotOffered:
      break;  // the hidden temporary file instead
  }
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
