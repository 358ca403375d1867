// Crash-safe PNG files on Windows; see png_file.h.
//
// Windows has no unnamed files: the picture is always written into the hidden temporary file in
// the target folder (temporary_file.h), flushed to the disk, then given its name. The runtime's
// rename moves a file without replacing one (the destination must not exist), so a picture never
// takes another's name; ReplacePngFile replaces in one step. A process killed part-way can leave
// the hidden file, which a later save into the folder removes once it is a day old. Paths are
// UTF-8 and may use either slash.
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "png_file.h"
#include "temporary_file.h"
#include "windows_path.h"

namespace platform {
namespace {

constexpr std::time_t kStaleAfterSeconds = 24 * 60 * 60;

std::string Reason(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

// The folder's own kind of slash between it and the name (Windows names its folders with
// backslashes).
std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  return folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + name;
}

// Writes the picture into a new hidden temporary file in the folder, flushed and closed; on
// failure nothing of it is left.
bool WriteTemporaryIn(const std::string& folder, const IndexedPicture& picture,
                      std::string& temporary, std::string& why) {
  const int fd = CreateHiddenTemporary(Joined(folder, ""), temporary);
  if (fd < 0) {
    why = std::string("cannot create a file: ") + std::strerror(errno);
    return false;
  }
  if (!WriteIndexedPng(fd, picture, why)) {
    _close(fd);
    RemoveFile(temporary);
    return false;
  }
  if (FlushAndClose(fd) != 0) {
    why = std::string("cannot flush it to the disk: ") + std::strerror(errno);
    RemoveFile(temporary);
    return false;
  }
  return true;
}

// Whether a file (or a folder) has the name; its rename fails then, with EEXIST or EACCES.
bool Taken(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(WindowsPath(path), error));
}

}  // namespace

bool WriteNewPngFile(const std::string& folder, const IndexedPicture& picture,
                     const std::function<std::string(int attempt)>& nameOf, int mostNames,
                     std::string& path, std::string& why) {
  RemoveStaleParts(folder, std::time(nullptr));
  std::string temporary;
  if (!WriteTemporaryIn(folder, picture, temporary, why)) {
    why = "cannot write the picture in " + folder + ": " + why;
    return false;
  }
  for (int attempt = 1; attempt <= mostNames; ++attempt) {
    path = Joined(folder, nameOf(attempt));
    if (_wrename(WindowsPath(temporary).c_str(), WindowsPath(path).c_str()) == 0) return true;
    const int error = errno;
    if (error == EEXIST || ((error == EACCES) && Taken(path))) continue;
    why = Reason("cannot name", path, error);
    RemoveFile(temporary);
    return false;
  }
  why = "every name for the picture is taken in " + folder;
  RemoveFile(temporary);
  return false;
}

bool ReplacePngFile(const std::string& path, const IndexedPicture& picture, std::string& why) {
  const std::filesystem::path parent = WindowsPath(path).parent_path();
  const std::string folder = parent.empty() ? "." : Utf8Path(parent);
  std::string temporary;
  if (!WriteTemporaryIn(folder, picture, temporary, why)) {
    why = "cannot write " + path + ": " + why;
    return false;
  }
  if (NameReplacing(temporary, path) != 0) {
    why = Reason("cannot name", path, errno);
    RemoveFile(temporary);
    return false;
  }
  return true;
}

void RemoveStaleParts(const std::string& folder, std::time_t now) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_time_type oldest = fs::file_time_type::clock::from_sys(
      std::chrono::system_clock::from_time_t(now - kStaleAfterSeconds));
  for (fs::directory_iterator it(WindowsPath(folder), error), end; !error && it != end;
       it.increment(error)) {
    if (!IsHiddenTemporaryName(Utf8Path(it->path().filename()))) continue;
    std::error_code ignored;
    if (it->is_regular_file(ignored) && it->last_write_time(ignored) < oldest)
      fs::remove(it->path(), ignored);
  }
}

}  // namespace platform
