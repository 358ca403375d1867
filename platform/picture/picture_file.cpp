// The pictures folder as xdg-user-dirs defines it, and the names of saved pictures.
#include "picture_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace picture {
namespace {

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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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
  std::string folder = PicturesDirFromUserDirs(ReadFile(config + "/user-dirs.dirs"), home);
  return folder.empty() ? home + "/Pictures" : folder;
}

std::string PictureFileName(const std::tm& when, int attempt) {
  char stamp[32];
  if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when) == 0) stamp[0] = '\0';
  std::string name = std::string("spray-") + stamp;
  if (attempt > 1) {
    // Appended piece by piece: "-" + std::to_string(...) makes GCC 12 warn (-Wrestrict) about
    // an overlap that cannot happen in its inlined string code.
    name += '-';
    name += std::to_string(attempt);
  }
  return name + ".png";
}

}  // namespace picture
