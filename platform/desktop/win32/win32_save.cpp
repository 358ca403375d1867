// F12: the picture as shown (the presenter's shadow of the indices and the palette) saved as a PNG
// into the user's Pictures known folder (win32_folders.cpp), named by the local date and time,
// with the key recording that made it. Written whole into a hidden file first and then named
// without replacing anything (png_file.h): a name already taken moves on to the next, and a
// failed write leaves nothing. The program goes on either way.
#include "win32_save.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "picture_file.h"
#include "png_file.h"
#include "printable.h"
#include "record/key_recording.h"
#include "record/session.h"
#include "win32_system.h"

namespace win32_device {
namespace {

constexpr int kMostNamesPerSecond = 1000;

}  // namespace

void SavePicture(const picture::ShownPicture& shown) {
  std::string why, path, recording;
  bool saved = false;
  if (shown.Width() <= 0 || shown.Height() <= 0) {
    why = "nothing is shown yet";
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_s(&when, &now);
    const std::string folder = PicturesFolder(why);
    recording = platform::record::RecordedTextSoFar();
    const platform::IndexedPicture picture{shown.Width(), shown.Height(), shown.Indices(),
                                           shown.Colours(), recording.c_str()};
    saved = !folder.empty() &&
            platform::WriteNewPngFile(
                folder, picture,
                [&when](int attempt) { return picture::PictureFileName(when, attempt); },
                kMostNamesPerSecond, path, why);
  }
  // The folder's and the reason's control characters written out (printable.h).
  if (saved)
    std::fprintf(stderr, "spray: saved the picture to %s\n", start::Printable(path).c_str());
  else
    std::fprintf(stderr, "spray: cannot save the picture: %s\n", start::Printable(why).c_str());
  namespace record = platform::record;  // a session past what a recording may hold
  if (saved && recording.empty()) std::fputs(record::NoRecordingLine().c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace win32_device
