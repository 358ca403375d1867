// A palette picture written as an indexed PNG, through libpng.
//
// The file holds the picture exactly: every pixel's index as it is and the 256 colours as the
// PNG's palette, so any viewer shows the colours that were on the screen. The key recording that
// made the picture, when given, goes into a compressed text chunk after the image data
// (docs/recording.md), which viewers pass over.
#pragma once

#include <string>

#include "ddraw/ddraw.h"

namespace platform {

struct IndexedPicture {
  int width, height;  // pixels; the indices are width * height bytes, row by row
  const BYTE* indices;
  const PALETTEENTRY* palette;      // 256 colours (the flags are no colour)
  const char* recording = nullptr;  // the recording's text, or null for none
};

// The keyword of the text chunk that holds the recording.
constexpr const char* kRecordingKeyword = "spray-recording";

// Writes the PNG to the open file `fd` (which stays open). False with the reason in `why` when
// the picture is empty or a write fails.
bool WriteIndexedPng(int fd, const IndexedPicture& picture, std::string& why);

}  // namespace platform
