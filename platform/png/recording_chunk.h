// Reading the key recording back out of a picture spray saved.
//
// A reader of files from anywhere: the file must be a regular file of reasonable size (a pipe,
// a folder or a 2 GB file is refused before anything is read), a whole PNG whose every chunk's
// check sum is right, with one recording chunk whose compressed text unpacks cleanly. It never
// trusts a length it has not checked against what is there, and it never holds the file or the
// text whole: what reading costs does not grow with either.
#pragma once

#include <string>

#include "record/recording_text.h"

namespace platform {

// The most bytes a picture file may have (a picture of spray is a few hundred KB).
constexpr long long kMostPictureFileBytes = 64ll << 20;

// The recording's text out of the PNG file at `path`, given piece by piece to `reader`, whose
// Finish then judges the text. False with a one-line reason (without the file's name, no full
// stop) when the file cannot be read, is no PNG or is damaged, or holds no recording.
bool ReadRecordingChunk(const std::string& path, record::RecordingReader& reader, std::string& why);

}  // namespace platform
