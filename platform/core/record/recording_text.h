// The key recording as text, the form a saved picture carries it in (docs/recording.md).
//
//   spray recording 1        the format and its version
//   frames 2100              how many frames the runs add up to
//   35 -                     a run: 35 frames with no key down
//   12 37+67                 12 frames with keys 37 (Left) and 67 (C) down, codes ascending
//   end
//
// Every line ends with a newline; nothing follows "end".
//
// A text is read in pieces as it is unpacked (RecordingReader), so that a reader never holds more
// of it than a line; it keeps no run past the first fault or limit passed (key_recording.h) and
// wants no piece past the most text: what a text costs is what its recording keeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "record/key_recording.h"

namespace platform::record {

// The version this program writes and the only one it reads.
constexpr int kFormatVersion = 1;

std::string RecordingText(const KeyRecording& recording);

// Reads a text given piece by piece into `recording` (which must be empty), a line at a time.
// The reasons are those of the whole text read at once: a text longer than kMostTextBytes is
// refused as such whatever else is wrong with it, so the pieces after a fault up to that length
// are still counted (and only counted).
class RecordingReader {
 public:
  explicit RecordingReader(KeyRecording& recording) : recording_(recording) {}
  // The next piece. False once the text has passed kMostTextBytes: nothing after need be given.
  bool Take(std::string_view piece);
  // After the last piece: true when the text was a whole recording; otherwise false with a
  // one-line reason (no file name, no full stop) in `why`.
  bool Finish(std::string& why);

 private:
  void Line(std::string_view line);
  void Fail(std::string why);

  KeyRecording& recording_;
  std::string partial_;  // a line not yet ended (its first kMostLineBytes + 1 bytes)
  std::uint64_t bytes_ = 0;
  std::uint64_t frames_ = 0;  // what line 2 gives
  int lines_ = 0;             // the whole lines read
  bool ended_ = false;        // the end line was read
  bool tooLarge_ = false;
  bool failed_ = false;
  std::string why_;
};

// The whole text at once, as RecordingReader reads it.
bool ReadRecordingText(std::string_view text, KeyRecording& recording, std::string& why);

// "64 MiB", "2.0 GiB": a size as a person reads it, for the reasons of a refusal.
std::string SizeText(long long bytes);

}  // namespace platform::record
