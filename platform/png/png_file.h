// A picture written to a PNG file so that a crash or a failed write never leaves a half file
// under the picture's name.
//
// The PNG goes to a hidden temporary file in the target folder (".spray-XXXXXX.part"), is
// flushed to the disk (fsync), and only then given its final name; any failure on the way
// removes the temporary file. A crash part-way can leave only that hidden file, never a half
// picture under a name a person would open.
#pragma once

#include <functional>
#include <string>

#include "indexed_png.h"

namespace platform {

// Writes the picture into `folder` (which must exist) under the first of nameOf(1), nameOf(2),
// ..., nameOf(mostNames) that no file has: a file that exists is never replaced. True with the
// file's path in `path`; false with the reason in `why`, and then nothing of it is left.
bool WriteNewPngFile(const std::string& folder, const IndexedPicture& picture,
                     const std::function<std::string(int attempt)>& nameOf, int mostNames,
                     std::string& path, std::string& why);

// Writes the picture to `path`, replacing what is there in one step: the file is the old one
// or the whole new picture, never a part. False with the reason in `why`; the old file is then
// as it was.
bool ReplacePngFile(const std::string& path, const IndexedPicture& picture, std::string& why);

}  // namespace platform
