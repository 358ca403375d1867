// F12 on Windows: the picture as shown saved into the user's Pictures folder.
#pragma once

#include "shadow.h"

namespace win32_device {

// Writes the picture with its key recording as a new PNG, never replacing a file, and says in
// one line on standard error where it went or why it could not be written.
void SavePicture(const picture::ShownPicture& shown);

}  // namespace win32_device
