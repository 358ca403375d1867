// F12: the picture as shown (the shadow copy of the indices and the palette Show keeps) saved as
// a PNG into the user's pictures folder, named by the local date and time.
//
// A file that exists is never replaced: each name is created exclusively, and a name already
// taken (a second picture in the same second) moves on to the next. A write that fails removes
// its file, so no half picture is left. One line on standard error says where the picture went
// or why it could not be written; the program goes on either way.
#include "save_picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "picture_file.h"
#include "sdl_state.h"

namespace sdl_device {
namespace {

constexpr int kMostNamesPerSecond = 1000;

bool MakeFolder(const std::string& folder, std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return true;
  why = "cannot make the folder " + folder + ": " +
        (error ? error.message() : std::string("it is not a folder"));
  return false;
}

// Creates the first free name for `when` in the folder; its descriptor, or -1 with `why`.
int CreateNewFile(const std::string& folder, const std::tm& when, std::string& path,
                  std::string& why) {
  for (int attempt = 1; attempt <= kMostNamesPerSecond; ++attempt) {
    path = folder + "/" + PictureFileName(when, attempt);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno == EINTR) {
      --attempt;
      continue;
    }
    if (errno != EEXIST) {
      why = "cannot create " + path + ": " + std::strerror(errno);
      return -1;
    }
  }
  why = "every name for this second is taken in " + folder;
  return -1;
}

// The folder without the slashes at its end ("/" stays "/").
std::string WithoutEndSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

bool SavePictureIn(const std::string& folder, const std::tm& when,
                   const platform::IndexedPicture& picture, std::string& path, std::string& why) {
  if (!MakeFolder(folder, why)) return false;
  const std::string base = WithoutEndSlashes(folder);
  const int fd = CreateNewFile(base == "/" ? "" : base, when, path, why);
  if (fd < 0) return false;
  bool written = platform::WriteIndexedPng(fd, picture, why);
  // A delayed write error (a network folder) shows up at close; EINTR there still closes.
  if (close(fd) != 0 && errno != EINTR && written) {
    why = std::string("cannot finish writing: ") + std::strerror(errno);
    written = false;
  }
  if (!written) {
    why = "cannot write " + path + ": " + why;
    unlink(path.c_str());
  }
  return written;
}

void SavePicture() {
  auto& s = State();
  std::string why, path;
  bool saved = false;
  if (s.pictureWidth <= 0 || s.pictureHeight <= 0) {
    why = "nothing is shown yet";
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const std::string folder = PicturesFolder(ProcessEnvironment(), why);
    const platform::IndexedPicture picture{s.pictureWidth, s.pictureHeight, s.shown.data(),
                                           s.palette.data()};
    saved = !folder.empty() && SavePictureIn(folder, when, picture, path, why);
  }
  if (saved)
    std::fprintf(stderr, "spray: saved the picture to %s\n", path.c_str());
  else
    std::fprintf(stderr, "spray: cannot save the picture: %s\n", why.c_str());
}

}  // namespace sdl_device
