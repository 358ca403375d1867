// Hidden temporary files that a save killed part-way left behind; see png_file.h.
//
// Only files named exactly as a save names them (".spray-" + six letters or digits + ".part"),
// plain files (a link is never followed) of the user who runs the program, untouched for a day:
// a save takes milliseconds, so such a file belongs to no save that still runs.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "png_file.h"
#include "temporary_file.h"

namespace platform {
namespace {

constexpr std::time_t kStaleAfterSeconds = 24 * 60 * 60;

}  // namespace

void RemoveStaleParts(const std::string& folder, std::time_t now) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* entries = fdopendir(fd);
  if (entries == nullptr) {
    close(fd);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    if (!IsHiddenTemporaryName(entry->d_name)) continue;
    struct stat status {};
    if (fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        status.st_mtime < now - kStaleAfterSeconds)
      unlinkat(fd, entry->d_name, 0);
  }
  closedir(entries);  // closes fd too
}

}  // namespace platform
