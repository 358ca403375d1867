// A picture written to a PNG file so that a crash, a kill or a failed write never leaves a half
// file under the picture's name, nor a file under any other.
//
// A new picture is written into an unnamed file in the target folder (O_TMPFILE), flushed to the
// disk (fsync), and only then given its name with linkat, which never replaces a file: a process
// ended at any moment leaves either nothing or the whole picture. Where the file system offers no
// unnamed files, the picture goes to a hidden temporary file (".spray-XXXXXX.part") that is
// renamed once flushed; there a process killed part-way can leave that hidden file, and the next
// save into the folder removes such files once they are a day old. A replaced picture always
// takes the hidden temporary file (a link cannot replace). On Windows (png_file_windows.cpp) the
// hidden temporary file always serves, named by a move that never replaces a file.
#pragma once

#include <ctime>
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

// Removes the hidden temporary files (".spray-XXXXXX.part") of this user in `folder` that were
// last written more than a day before `now`: what a save killed part-way left. Younger ones may
// belong to a save still running in another process.
void RemoveStaleParts(const std::string& folder, std::time_t now);

}  // namespace platform
