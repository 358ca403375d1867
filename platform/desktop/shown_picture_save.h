// F12 on either desktop (Linux, Windows): the picture as shown, with the key recording that made
// it, handed to the system's own writer of a new PNG, and one line on standard error saying where
// it went or why it could not be written.
#pragma once

#include <functional>
#include <string>

#include "indexed_png.h"
#include "shadow.h"

namespace desktop_save {

// Writes the picture as a new file that replaces none: true with its path, false with why not.
using WriteNewPicture = std::function<bool(const platform::IndexedPicture& picture,
                                           std::string& path, std::string& why)>;

struct SaveOutcome {
  bool saved = false;
  std::string path;  // saved: the new file
  std::string why;   // not saved: the reason
};

// Saves `shown` through `write` (nothing is written while nothing is shown yet) and writes the
// outcome's line, and a second one for a session too long to keep its recording, to standard
// error, with the path's and the reason's control characters written out.
SaveOutcome SaveShownPicture(const picture::ShownPicture& shown, const WriteNewPicture& write);

}  // namespace desktop_save
