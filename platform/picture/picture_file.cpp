// The pictures folder as xdg-user-dirs defines it (picture_name.cpp names the pictures).
#include "picture_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace picture {
namespace {

// A user-dirs.dirs holds a line for each of a handful of folders; anything larger is no such file.
constexpr std::size_t kMostUserDirsBytes = 64 * 1024;

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

// Moves `at` past spaces and tabs.
void SkipBlanks(std::string_view line, std::size_t& at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
}

// Moves `at` past `word` when the line holds it there.
bool Take(std::string_view line, std::size_t& at, std::string_view word) {
  if (line.substr(at, word.size()) != word) return false;
  at += word.size();
  return true;
}

// The folder one XDG_PICTURES_DIR line names, into `folder`; false for any other line.
bool PicturesLine(std::string_view line, std::string_view home, std::string& folder) {
  std::size_t at = 0;
  SkipBlanks(line, at);
  if (!Take(line, at, "XDG_PICTURES_DIR")) return false;
  SkipBlanks(line, at);
  if (!Take(line, at, "=")) return false;
  SkipBlanks(line, at);
  if (!Take(line, at, "\"")) return false;
  if (Take(line, at, "$HOME/"))
    folder = std::string(home) + "/";
  else if (at < line.size() && line[at] == '/')
    folder.clear();
  else
    return false;  // neither below the home folder nor absolute: not a folder xdg-user-dirs knows
  for (; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    folder += line[at];
  }
  return true;
}

bool IsSmallPlainFile(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_size <= static_cast<off_t>(kMostUserDirsBytes);
}

// The whole text of the file at `path` when it is a plain file (or a link to one) of at most
// kMostUserDirsBytes, else "". Whatever else may be there is never waited on and never read
// beyond that size: a FIFO (whose open or read would wait for a writer), a device (/dev/zero
// never ends), a folder, a file that grew since it was looked at.
std::string ReadSmallPlainFile(const std::string& path) {
  struct stat status {};
  // Looked at first, so that a device or FIFO is not even opened; checked again on the opened
  // descriptor, which is what is read, in case the name was changed in between.
  if (stat(path.c_str(), &status) != 0 || !IsSmallPlainFile(status)) return "";
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) return "";
  std::string text;
  if (fstat(fd, &status) == 0 && IsSmallPlainFile(status)) {
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got == -1 && errno == EINTR) continue;
      if (got <= 0) {
        if (got == -1) text.clear();  // a file that cannot be read counts as missing
        break;
      }
      text.append(buffer, static_cast<std::size_t>(got));
      if (text.size() > kMostUserDirsBytes) {
        text.clear();  // grown past the limit since its size was read
        break;
      }
    }
  }
  close(fd);
  return text;
}

}  // namespace

std::string PicturesDirFromUserDirs(std::string_view text, std::string_view home) {
  std::string found;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    std::string folder;
    if (PicturesLine(line, home, folder)) found = folder;  // a later line overrides
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return found;
}

FolderEnvironment ProcessEnvironment() {
  FolderEnvironment environment{std::getenv("XDG_PICTURES_DIR"), std::getenv("XDG_CONFIG_HOME"),
                                std::getenv("HOME")};
  if (!IsSet(environment.home))
    if (const passwd* user = getpwuid(getuid())) environment.home = user->pw_dir;
  return environment;
}

std::string PicturesFolder(const FolderEnvironment& environment, std::string& why) {
  // Only an absolute folder: a relative one would follow whatever folder the program was started
  // in (often / from a desktop launcher).
  if (IsSet(environment.picturesDir) && environment.picturesDir[0] == '/')
    return environment.picturesDir;
  if (!IsSet(environment.home)) {
    why = "there is no home folder (HOME is not set)";
    return "";
  }
  const std::string home = environment.home;
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
  const std::string config = IsSet(environment.configHome) && environment.configHome[0] == '/'
                                 ? environment.configHome
                                 : home + "/.config";
  std::string folder =
      PicturesDirFromUserDirs(ReadSmallPlainFile(config + "/user-dirs.dirs"), home);
  return folder.empty() ? home + "/Pictures" : folder;
}

}  // namespace picture
