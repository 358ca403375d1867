// F12: the picture as shown (the shadow copy of the indices and the palette Show keeps) saved as
// a PNG into the user's pictures folder, named by the local date and time, with the key
// recording that made it (F12 is read between frames, so the recording ends with the frame shown).
//
// A file that exists is never replaced: a name already taken (a second picture in the same
// second) moves on to the next. The file is written whole before it gets its name (png_file.h),
// so neither a failed write nor a crash leaves a half picture. One line on standard error says
// where the picture went or why it could not be written, with the folder's control characters
// written out (printable.h), and a desktop notification says the same where a notification
// service runs (notify.h); the program goes on either way. A session that has outgrown what a
// recording may hold (record/key_recording.h) still saves its picture, without the recording,
// and a second line says so.
#include "save_picture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "desktop_state.h"
#include "notify.h"
#include "picture_file.h"
#include "png_file.h"
#include "printable.h"
#include "record/key_recording.h"
#include "record/session.h"

namespace desktop_device {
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

// The folder without the slashes at its end ("/" stays "/").
std::string WithoutEndSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

bool SavePictureIn(const std::string& folder, const std::tm& when,
                   const platform::IndexedPicture& picture, std::string& path, std::string& why) {
  if (!MakeFolder(folder, why)) return false;
  return platform::WriteNewPngFile(
      WithoutEndSlashes(folder), picture,
      [&when](int attempt) { return picture::PictureFileName(when, attempt); }, kMostNamesPerSecond,
      path, why);
}

void SavePicture() {
  const picture::ShownPicture& shown = State().presenter.Shown();
  std::string why, path, recording;
  bool saved = false;
  if (shown.Width() <= 0 || shown.Height() <= 0) {
    why = "nothing is shown yet";
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const std::string folder = picture::PicturesFolder(picture::ProcessEnvironment(), why);
    recording = platform::record::RecordedTextSoFar();
    const platform::IndexedPicture picture{shown.Width(), shown.Height(), shown.Indices(),
                                           shown.Colours(), recording.c_str()};
    saved = !folder.empty() && SavePictureIn(folder, when, picture, path, why);
  }
  if (!saved) {
    std::fprintf(stderr, "spray: cannot save the picture: %s\n", start::Printable(why).c_str());
    notify::NotifyUser("spray", "The picture could not be saved", why);
    return;
  }
  std::fprintf(stderr, "spray: saved the picture to %s\n", start::Printable(path).c_str());
  namespace record = platform::record;
  if (recording.empty()) std::fputs(record::NoRecordingLine().c_str(), stderr);
  notify::NotifyUser("spray", "Picture saved", path);
}

}  // namespace desktop_device
