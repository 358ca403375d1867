// The process's key recording and replay; see session.h.
#include "record/session.h"

#include <algorithm>
#include <utility>

#include "record/recording_text.h"
#include "win/input.h"

namespace platform::record {
namespace {

struct Session {
  KeyRecording recorded;
  bool frameRunning = false;  // a frame has read a key and not yet been added to `recorded`
  std::function<void(std::uint64_t)> observer;
  // The replay: the recording, its run and how many frames of it are still to come.
  KeyRecording replayed;
  std::size_t run = 0;
  std::uint32_t leftInRun = 0;
  int speed = 1;
  std::uint64_t owedMicroseconds = 0;  // a faster replay's pauses shorter than a millisecond
};

Session& TheSession() {
  static Session session;
  return session;
}

// The next frame of the replay into `hot.replay`; false when the replay has no frame left.
bool NextReplayedFrame(Session& s) {
  const auto& runs = s.replayed.Runs();
  while (s.leftInRun == 0) {
    if (++s.run >= runs.size()) return false;
    s.leftInRun = runs[s.run].frames;
  }
  --s.leftInRun;
  detail::hot.replay = s.replayed.Set(runs[s.run].set);
  return true;
}

}  // namespace

void detail::StartFrame() {
  Session& s = TheSession();
  if (s.frameRunning) s.recorded.Append(hot.current);
  hot.current = KeySet{};
  hot.pausedSinceQuery = false;
  s.frameRunning = true;
  if (hot.replaying && !NextReplayedFrame(s)) {
    hot.replaying = false;
    s.replayed = KeyRecording{};
  }
  if (s.observer) s.observer(s.recorded.Frames());
}

bool detail::ReplayAnswer(int virtualKey) {
  if (hot.replay.Has(virtualKey)) return true;
  return virtualKey == VK_ESCAPE && CurrentDevice().IsKeyDown(VK_ESCAPE);
}

DWORD PauseFor(DWORD milliseconds) {
  detail::hot.pausedSinceQuery = true;
  if (!detail::hot.replaying) return milliseconds;
  Session& s = TheSession();
  s.owedMicroseconds += std::uint64_t{milliseconds} * 1000 / static_cast<unsigned>(s.speed);
  const std::uint64_t whole = s.owedMicroseconds / 1000;
  s.owedMicroseconds -= whole * 1000;
  return static_cast<DWORD>(whole);
}

KeyRecording RecordedSoFar() {
  const Session& s = TheSession();
  KeyRecording copy = s.recorded;
  if (s.frameRunning && detail::hot.pausedSinceQuery) copy.Append(detail::hot.current);
  return copy;
}

std::string RecordedTextSoFar() {
  const KeyRecording recording = RecordedSoFar();
  return recording.Frames() <= kMostFrames ? RecordingText(recording) : std::string();
}

void StartReplay(KeyRecording recording, int speed) {
  Session& s = TheSession();
  s.replayed = std::move(recording);
  // The first frame moves onto run 0: the search starts one before it.
  s.run = static_cast<std::size_t>(-1);
  s.leftInRun = 0;
  s.speed = std::clamp(speed, 1, 1000);
  s.owedMicroseconds = 0;
  detail::hot.replaying = true;
}

bool Replaying() {
  return detail::hot.replaying;
}

void SetFrameObserver(std::function<void(std::uint64_t)> observer) {
  TheSession().observer = std::move(observer);
}

void ResetRecording() {
  TheSession() = Session{};
  detail::hot = detail::Hot{};
}

}  // namespace platform::record
