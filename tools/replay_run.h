// spray-picture --replay: the whole toy on the headless device, its keys answered from the
// recording a saved picture carries, into the picture it made (byte for byte the saved file, as
// the writer and the recording are the same) and, when asked, a time-lapse GIF of it growing.
#pragma once

#include <string>

namespace tools {

struct ReplayRequest {
  std::string recordingFile;  // a PNG saved by spray
  std::string pictureOut;     // the final picture as a PNG, or empty
  std::string timelapseOut;   // the time-lapse GIF, or empty
  int seconds = 20;           // the time-lapse's length
  int framesPerSecond = 25;
};

// The process's exit status: 0, 2 when the file is refused (one line on stderr), 1 when an
// output cannot be written.
int RunReplay(const ReplayRequest& request);

}  // namespace tools
