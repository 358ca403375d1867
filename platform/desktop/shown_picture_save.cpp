// The part of F12 both desktop devices share: what is saved (the presenter's shadow of the indices
// and the palette, and the key recording so far: F12 is read between frames, so the recording ends
// with the frame shown) and what the user is told on standard error. A session that has outgrown
// what a recording may hold (record/key_recording.h) still saves its picture, without the
// recording, and a second line says so. Where the file goes and how it is named is each system's.
#include "shown_picture_save.h"

#include <cstdio>

#include "printable.h"
#include "record/key_recording.h"
#include "record/session.h"

namespace desktop_save {

SaveOutcome SaveShownPicture(const picture::ShownPicture& shown, const WriteNewPicture& write) {
  SaveOutcome outcome;
  std::string recording;
  if (shown.Width() <= 0 || shown.Height() <= 0) {
    outcome.why = "nothing is shown yet";
  } else {
    recording = platform::record::RecordedTextSoFar();
    const platform::IndexedPicture picture{shown.Width(), shown.Height(), shown.Indices(),
                                           shown.Colours(), recording.c_str()};
    outcome.saved = write(picture, outcome.path, outcome.why);
  }
  if (outcome.saved) {
    std::fprintf(stderr, "spray: saved the picture to %s\n",
                 start::Printable(outcome.path).c_str());
    if (recording.empty()) std::fputs(platform::record::NoRecordingLine().c_str(), stderr);
  } else {
    std::fprintf(stderr, "spray: cannot save the picture: %s\n",
                 start::Printable(outcome.why).c_str());
  }
  std::fflush(stderr);
  return outcome;
}

}  // namespace desktop_save
