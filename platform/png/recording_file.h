// A saved picture's key recording, read from its file and checked: the chunk (recording_chunk.h)
// and its text (record/recording_text.h). For the programs that replay a picture; the reason
// for a refusal names the file.
#pragma once

#include <string>

#include "record/recording_text.h"
#include "recording_chunk.h"

namespace platform {

inline bool LoadRecording(const std::string& path, record::KeyRecording& recording,
                          std::string& why) {
  std::string text;
  if (ReadRecordingChunk(path, text, why) && record::ReadRecordingText(text, recording, why))
    return true;
  why = path + ": " + why;
  return false;
}

}  // namespace platform
