// F12 on Linux: the picture as shown (shown_picture_save.h) saved as a PNG into the user's pictures
// folder, made when missing, named by the local date and time.
//
// A file that exists is never replaced: a name already taken (a second picture in the same
// second) moves on to the next. The file is written whole before it gets its name (png_file.h),
// so neither a failed write nor a crash leaves a half picture. Beside the line on standard error, a
// desktop notification says the same where a notification service runs (notify.h); the program
// goes on either way.
#include "save_picture.h"

#include <filesystem>
#include <system_error>

#include "desktop_state.h"
#include "notify.h"
#include "picture_file.h"
#include "png_file.h"
#include "shown_picture_save.h"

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
  const desktop_save::SaveOutcome outcome = desktop_save::SaveShownPicture(
      State().presenter.Shown(),
      [](const platform::IndexedPicture& picture, std::string& path, std::string& why) {
        const std::time_t now = std::time(nullptr);
        std::tm when{};
        localtime_r(&now, &when);
        const std::string folder = picture::PicturesFolder(picture::ProcessEnvironment(), why);
        return !folder.empty() && SavePictureIn(folder, when, picture, path, why);
      });
  if (outcome.saved)
    notify::NotifyUser("spray", "Picture saved", outcome.path);
  else
    notify::NotifyUser("spray", "The picture could not be saved", outcome.why);
}

}  // namespace desktop_device
