// Reading a replay's recording at start; see replay_start.h.
#include "replay_start.h"

#include <utility>

#include "printable.h"
#include "record/session.h"
#include "recording_file.h"

namespace start {

bool StartReplay(const std::string& file, int speed, std::string& why) {
  platform::record::KeyRecording recording;
  if (!platform::LoadRecording(file, recording, why)) {
    why = Printable(file) + ": " + why;
    return false;
  }
  platform::record::StartReplay(std::move(recording), speed);
  return true;
}

}  // namespace start
