// The process's key recording and its replay: every key state the program reads is kept, frame
// by frame, and a recording handed in before the program starts is played back instead of the
// keyboard until it ends, when the keyboard takes over.
//
// A frame is a group of key queries with no pause between them: the program reads its keys at
// the start of a frame and pauses at its end, so the first query after a pause starts a new
// frame. A frame that reads no key (its surface could not be locked) is no frame of the
// recording: it changes nothing, and a replay, whose locks need not fail at the same places,
// must not wait for it. What is kept is what the program was answered, so replaying a recording
// answers every query as the run did and makes the same picture.
//
// While a replay runs, only Escape is still read from the keyboard (and recorded as read), so a
// person can end it; pauses are shortened by the replay's speed. A replay that reaches its end
// goes on live at the next frame, and the recording then holds the replayed frames and the live
// ones after them.
//
// GetAsyncKeyState answers through AnswerKey and Sleep pauses through PauseFor; a query costs a
// test and a bit operation, a pause a comparison of the frame's keys with the frame before.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "device.h"
#include "record/key_recording.h"
#include "win/types.h"

namespace platform::record {

namespace detail {
// What every key query and every pause touches. While no replay runs and no observer is set, a
// query only notes its answer and a pause adds the frame to the run that grows (`runKeys`,
// `runFrames`); the recording itself changes only when the keys do.
struct Hot {
  bool slow = false;     // a replay runs or an observer is set: queries go through SlowAnswer
  bool queried = false;  // a key was read since the last pause
  KeySet current;        // keys answered down since the last pause
  KeySet runKeys;        // the keys of the run that grows
  std::uint32_t runFrames = 0;
};
inline constinit Hot hot;
bool SlowAnswer(int virtualKey);
void EndRun();  // the run that grows into the recording, a new one started with `current`
}  // namespace detail

// The key state for GetAsyncKeyState (a code from 0 to 255): the device's, or the replay's.
inline bool AnswerKey(int virtualKey) {
  detail::Hot& h = detail::hot;
  if (h.slow) return detail::SlowAnswer(virtualKey);
  const bool down = CurrentDevice().IsKeyDown(virtualKey);
  h.current.words[static_cast<unsigned>(virtualKey) >> 6] |= std::uint64_t{down}
                                                             << (virtualKey & 63);
  h.queried = true;
  return down;
}

// The end of a frame at a pause: its keys added to the run that grows, or a new run begun.
inline void EndFrame() {
  detail::Hot& h = detail::hot;
  if (!h.queried) return;
  if (h.current == h.runKeys && h.runFrames < kMostFrames && h.runFrames != 0)
    ++h.runFrames;
  else
    detail::EndRun();
  h.current = KeySet{};
  h.queried = false;
}

// How long Sleep pauses the device for a pause of `milliseconds`: as asked, or less while a
// replay runs faster than the program's pace. Ends the frame that runs.
DWORD SlowPauseFor(DWORD milliseconds);
inline DWORD PauseFor(DWORD milliseconds) {
  EndFrame();
  return detail::hot.slow ? SlowPauseFor(milliseconds) : milliseconds;
}

// The frames recorded so far: the frame that ran last counts once it has paused. Empty once the
// recording has outgrown what a recording may hold (key_recording.h's limits): from then on it
// is kept no longer, so that a session of any length costs no more memory than that.
KeyRecording RecordedSoFar();
// The same as text (recording_text.h), for a saved picture; empty (which no recording's text is)
// when it is more than a reader would take: too many frames, runs or sets, or too long a text.
std::string RecordedTextSoFar();

// From the program's next key query on, answers from `recording` at `speed` times the program's
// pace (1 to 1000).
void StartReplay(KeyRecording recording, int speed);
bool Replaying();

// Called at the start of every frame with the number of frames before it (so the screen shows
// the picture those frames made); a replay that has just ended was that long. Empty: none.
void SetFrameObserver(std::function<void(std::uint64_t framesBefore)> observer);

// No recording, no replay, no observer: as at process start.
void ResetRecording();

}  // namespace platform::record
