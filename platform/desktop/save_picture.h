// Saving the picture into a folder as a new PNG file that never replaces another.
#pragma once

#include <ctime>
#include <string>

#include "indexed_png.h"

namespace desktop_device {

// Makes the folder (and its parents) when missing and writes the picture to a new file named by
// `when` (PictureFileName), taking the next free name on a clash. True with the file's path in
// `path`; false with the reason in `why`, and then no file of it is left behind.
bool SavePictureIn(const std::string& folder, const std::tm& when,
                   const platform::IndexedPicture& picture, std::string& path, std::string& why);

}  // namespace desktop_device
