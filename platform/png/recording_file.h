// A saved picture's key recording, read from its file and checked: the chunk (recording_chunk.h)
// and its text (record/recording_text.h). For the programs that replay a picture; the reason
// for a refusal is one line without the file's name.
#pragma once

#include <string>

#include "record/recording_text.h"
#include "recording_chunk.h"

namespace platform {

inline bool LoadRecording(const std::string& path, record::KeyRecording& recording,
                          std::string& why) {
  record::RecordingReader reader(recording);
  return ReadRecordingChunk(path, reader, why) && reader.Finish(why);
}

}  // namespace platform
