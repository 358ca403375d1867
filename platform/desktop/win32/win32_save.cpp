// F12 on Windows: the picture as shown (shown_picture_save.h) saved as a PNG into the user's
// Pictures known folder (win32_folders.cpp), named by the local date and time. Written whole into a
// hidden file first and then named without replacing anything (png_file.h): a name already taken
// moves on to the next, and a failed write leaves nothing. The program goes on either way.
#include "win32_save.h"

#include <ctime>
#include <string>

#include "../shown_picture_save.h"
#include "picture_file.h"
#include "png_file.h"
#include "win32_system.h"

namespace win32_device {
namespace {

constexpr int kMostNamesPerSecond = 1000;

}  // namespace

void SavePicture(const picture::ShownPicture& shown) {
  desktop_save::SaveShownPicture(
      shown, [](const platform::IndexedPicture& picture, std::string& path, std::string& why) {
        const std::time_t now = std::time(nullptr);
        std::tm when{};
        localtime_s(&when, &now);
        const std::string folder = PicturesFolder(why);
        return !folder.empty() &&
               platform::WriteNewPngFile(
                   folder, picture,
                   [&when](int attempt) { return picture::PictureFileName(when, attempt); },
                   kMostNamesPerSecond, path, why);
      });
}

}  // namespace win32_device
