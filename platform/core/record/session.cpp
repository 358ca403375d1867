// The process's key recording and replay; see session.h.
#include "record/session.h"

#include <algorithm>
#include <utility>

#include "record/recording_text.h"
#include "win/input.h"

namespace platform::record {
namespace {

struct Session {
  KeyRecording recorded;            // every run but the one that grows (detail::hot)
  bool tooLong = false;             // the recording outgrew the limits and is no longer kept
  std::uint64_t framesNotKept = 0;  // then: the frames before the run that grows
  std::function<void(std::uint64_t)> observer;
  bool frameStartPending = true;  // the next query starts a frame (for the replay, the observer)
  // The replay: the recording, its run and how many frames of it are still to come.
  bool replaying = false;
  KeyRecording replayed;
  std::size_t run = 0;
  std::uint32_t leftInRun = 0;
  KeySet replayKeys;
  int speed = 1;
  std::uint64_t owedMicroseconds = 0;  // a faster replay's pauses shorter than a millisecond
};

Session& TheSession() {
  static Session session;
  return session;
}

void UpdateSlow(const Session& s) {
  detail::hot.slow = s.replaying || static_cast<bool>(s.observer);
}

// The next frame of the replay into `replayKeys`; false when the replay has no frame left.
bool NextReplayedFrame(Session& s) {
  const auto& runs = s.replayed.Runs();
  while (s.leftInRun == 0) {
    if (++s.run >= runs.size()) return false;
    s.leftInRun = runs[s.run].frames;
  }
  --s.leftInRun;
  s.replayKeys = s.replayed.Set(runs[s.run].set);
  return true;
}

std::uint64_t FramesSoFar(const Session& s) {
  return s.recorded.Frames() + s.framesNotKept + detail::hot.runFrames;
}

}  // namespace

void detail::EndRun() {
  Session& s = TheSession();
  if (s.tooLong) {
    s.framesNotKept += hot.runFrames;
  } else if (hot.runFrames != 0) {
    s.recorded.AppendRun(hot.runKeys, hot.runFrames);
    // With the run that grows after it, one run more than this: past the limits already.
    if (s.recorded.Runs().size() >= kMostRuns || !s.recorded.WithinLimits()) {
      s.tooLong = true;
      s.framesNotKept = s.recorded.Frames();
      s.recorded = KeyRecording{};
    }
  }
  hot.runKeys = hot.current;
  hot.runFrames = 1;
}

bool detail::SlowAnswer(int virtualKey) {
  Session& s = TheSession();
  if (s.frameStartPending) {
    s.frameStartPending = false;
    if (s.replaying && !NextReplayedFrame(s)) {
      s.replaying = false;
      s.replayed = KeyRecording{};
      UpdateSlow(s);
    }
    if (s.observer) s.observer(FramesSoFar(s));
  }
  bool down;
  if (s.replaying) {
    down = s.replayKeys.Has(virtualKey);
    if (!down && virtualKey == VK_ESCAPE) down = CurrentDevice().IsKeyDown(VK_ESCAPE);
  } else {
    down = CurrentDevice().IsKeyDown(virtualKey);
  }
  if (down) hot.current.Add(virtualKey);
  hot.queried = true;
  return down;
}

DWORD SlowPauseFor(DWORD milliseconds) {
  Session& s = TheSession();
  // EndFrame has run: the next query starts a frame.
  s.frameStartPending = true;
  if (!s.replaying || s.speed == 1) return milliseconds;
  s.owedMicroseconds += std::uint64_t{milliseconds} * 1000 / static_cast<unsigned>(s.speed);
  const std::uint64_t whole = s.owedMicroseconds / 1000;
  s.owedMicroseconds -= whole * 1000;
  return static_cast<DWORD>(whole);
}

KeyRecording RecordedSoFar() {
  const Session& s = TheSession();
  KeyRecording copy = s.tooLong ? KeyRecording{} : s.recorded;
  if (!s.tooLong && detail::hot.runFrames != 0)
    copy.AppendRun(detail::hot.runKeys, detail::hot.runFrames);
  return copy;
}

std::string RecordedTextSoFar() {
  const KeyRecording recording = RecordedSoFar();
  if (TheSession().tooLong || !recording.WithinLimits()) return std::string();
  std::string text = RecordingText(recording);
  return text.size() <= kMostTextBytes ? text : std::string();
}

void StartReplay(KeyRecording recording, int speed) {
  Session& s = TheSession();
  s.replayed = std::move(recording);
  // The first frame moves onto run 0: the search starts one before it.
  s.run = static_cast<std::size_t>(-1);
  s.leftInRun = 0;
  s.speed = std::clamp(speed, 1, 1000);
  s.owedMicroseconds = 0;
  s.replaying = true;
  s.frameStartPending = true;
  UpdateSlow(s);
}

bool Replaying() {
  return TheSession().replaying;
}

void SetFrameObserver(std::function<void(std::uint64_t)> observer) {
  Session& s = TheSession();
  s.observer = std::move(observer);
  UpdateSlow(s);
}

void ResetRecording() {
  TheSession() = Session{};
  detail::hot = detail::Hot{};
}

}  // namespace platform::record
