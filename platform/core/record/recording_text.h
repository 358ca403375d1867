// The key recording as text, the form a saved picture carries it in (docs/recording.md).
//
//   spray recording 1        the format and its version
//   frames 2100              how many frames the runs add up to
//   35 -                     a run: 35 frames with no key down
//   12 37+67                 12 frames with keys 37 (Left) and 67 (C) down, codes ascending
//   end
//
// Every line ends with a newline; nothing follows "end".
#pragma once

#include <string>
#include <string_view>

#include "record/key_recording.h"

namespace platform::record {

// The version this program writes and the only one it reads.
constexpr int kFormatVersion = 1;

std::string RecordingText(const KeyRecording& recording);

// Reads the text into `recording` (which must be empty). False with a one-line reason (no file
// name, no full stop) when the text is not a recording of this version or is damaged.
bool ReadRecordingText(std::string_view text, KeyRecording& recording, std::string& why);

}  // namespace platform::record
