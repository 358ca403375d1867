// The key recording and its replay, with the whole program on the headless device: a run's
// recording replayed in a fresh process paints the same picture, whatever locks failed in the
// run, whatever keys are held during the replay, at any speed; a replay goes on live where it
// ends and the recording then holds both.
#include <string>
#include <vector>

#include "fresh_process.h"
#include "headless/call_log.h"
#include "record/recording_text.h"
#include "record/session.h"
#include "win/input.h"
#include "win/kernel.h"
#include "win/messages.h"

namespace {

namespace record = platform::record;

// What a run left: its recording's text, its picture, its clock and frames shown.
struct RunResult {
  std::string text;
  std::vector<BYTE> pixels;
  std::uint64_t clockMs = 0;
  long frames = 0;
};

std::string Pack(const RunResult& r) {
  return std::to_string(r.clockMs) + " " + std::to_string(r.frames) + " " +
         std::to_string(r.text.size()) + "\n" + r.text +
         std::string(r.pixels.begin(), r.pixels.end());
}

RunResult Unpack(const std::string& payload) {
  RunResult r;
  std::size_t size = 0;
  std::sscanf(payload.c_str(), "%lu %ld %zu", &r.clockMs, &r.frames, &size);
  const std::size_t start = payload.find('\n') + 1;
  r.text = payload.substr(start, size);
  r.pixels.assign(payload.begin() + static_cast<std::ptrdiff_t>(start + size), payload.end());
  return r;
}

int RunToy() {
  char noArguments[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
}

RunResult Result() {
  return {record::RecordedTextSoFar(), headless::ShownPixels(), headless::NowMs(),
          headless::FramesShown()};
}

// Right across the right edge (the brush starts at column 320 and wraps past 632), Down with C
// in it, Left and Up together, a pause, and Escape at frame 900.
bool Keys(int key, long frame) {
  if (frame >= 900) return key == VK_ESCAPE;
  if (frame < 400) return key == VK_RIGHT;
  if (frame < 500) return key == VK_DOWN || (key == 'C' && (frame == 420 || frame == 421));
  if (frame < 700) return key == VK_LEFT || key == VK_UP;
  return false;
}

RunResult RecordedRun(const std::function<void()>& setUp = [] {}) {
  std::string payload;
  EXPECT_TRUE(InFreshProcess(
      [&](std::string& out) {
        headless::SetKeyScript(Keys);
        setUp();
        EXPECT_EQ(RunToy(), 0);
        out = Pack(Result());
      },
      &payload));
  return Unpack(payload);
}

// Replays `text` in a fresh process; `during` runs at the replay's start (keys to hold, say).
RunResult Replayed(
    const std::string& text, int speed, const std::function<void()>& during = [] {}) {
  std::string payload;
  EXPECT_TRUE(InFreshProcess(
      [&](std::string& out) {
        record::KeyRecording recording;
        std::string why;
        ASSERT_TRUE(record::ReadRecordingText(text, recording, why)) << why;
        record::StartReplay(std::move(recording), speed);
        during();
        EXPECT_EQ(RunToy(), 0);
        out = Pack(Result());
      },
      &payload));
  return Unpack(payload);
}

TEST(Replay, ARunsRecordingPaintsTheSamePictureAgain) {
  const RunResult run = RecordedRun();
  ASSERT_EQ(run.frames, 901);
  ASSERT_EQ(run.pixels.size(), 640u * 480u);
  // One run per change of keys: Right, Down, Down+C twice, Down, Left+Up, none, Escape.
  EXPECT_NE(run.text.find("\nframes 901\n400 39\n20 40\n2 40+67\n78 40\n200 37+38\n200 -\n1 27\n"
                          "end\n"),
            std::string::npos)
      << run.text;
  const RunResult replay = Replayed(run.text, 1);
  EXPECT_EQ(replay.frames, run.frames);
  EXPECT_EQ(replay.clockMs, run.clockMs) << "the replay runs at the toy's pace";
  EXPECT_TRUE(replay.pixels == run.pixels);
  EXPECT_EQ(replay.text, run.text);
}

// Frames whose lock failed read no key: the recording leaves them out, and a replay whose locks
// all succeed still paints the run's picture.
TEST(Replay, LockFailuresInTheRunDoNotShiftTheReplay) {
  const RunResult run = RecordedRun([] {
    long pauses = 0;
    headless::SetPauseObserver([pauses](DWORD) mutable {
      if (++pauses == 300) headless::faults::Set("IDirectDrawSurface::Lock", DDERR_SURFACELOST, 7);
    });
  });
  ASSERT_EQ(run.frames, 901);
  const RunResult replay = Replayed(run.text, 1);
  EXPECT_EQ(replay.clockMs + 7 * 14, run.clockMs) << "seven skipped frames fewer";
  EXPECT_TRUE(replay.pixels == run.pixels);
}

// Keys held during a replay are not mixed in, and a faster replay paints the same in less time
// (the pauses add up to the run's divided by the speed, to the millisecond).
TEST(Replay, HeldKeysAreNotMixedInAndSpeedOnlyShortensThePauses) {
  const RunResult run = RecordedRun();
  const RunResult replay = Replayed(run.text, 100, [] {
    headless::SetKeysDown({VK_LEFT, VK_DOWN, 'C'});
  });
  EXPECT_TRUE(replay.pixels == run.pixels);
  EXPECT_EQ(replay.text, run.text);
  EXPECT_EQ(replay.clockMs, run.clockMs / 100);
}

TEST(Replay, EscapeHeldDuringAReplayEndsItAndIsRecorded) {
  const RunResult run = RecordedRun();
  const RunResult replay = Replayed(run.text, 1, [] { headless::SetKeysDown({VK_ESCAPE}); });
  EXPECT_EQ(replay.frames, 1);
  EXPECT_NE(replay.text.find("\nframes 1\n1 27+39\nend\n"), std::string::npos) << replay.text;
}

// A replay that ends goes on live from exactly its state; the recording then holds the replayed
// frames and the live ones, and replaying it gives the later picture.
TEST(Replay, GoesOnLiveAfterItsEndAndTheRecordingHoldsBoth) {
  // A first session that ends by the desktop's close, not by Escape, after 250 frames.
  std::string payload;
  ASSERT_TRUE(InFreshProcess(
      [&](std::string& out) {
        headless::SetKeyScript(Keys);
        headless::SetPauseObserver([](DWORD) {
          if (headless::FramesShown() == 249) headless::RequestClose();
        });
        EXPECT_EQ(RunToy(), 0);
        out = Pack(Result());
      },
      &payload));
  const RunResult first = Unpack(payload);
  ASSERT_EQ(first.frames, 250);

  const RunResult continued = Replayed(first.text, 1, [&] {
    // Up while the replay runs (not mixed in); Down for 30 frames after it, then Escape.
    headless::SetKeyScript([](int key, long frame) {
      if (frame < 250) return key == VK_UP;
      if (frame < 280) return key == VK_DOWN;
      return key == VK_ESCAPE;
    });
    record::SetFrameObserver([&first](std::uint64_t before) {
      if (before == 250) {
        EXPECT_TRUE(headless::ShownPixels() == first.pixels) << "the replay's end is the run's";
      }
    });
  });
  EXPECT_EQ(continued.frames, 281);
  EXPECT_NE(continued.text.find("\nframes 281\n250 39\n30 40\n1 27\nend\n"), std::string::npos)
      << continued.text;
  EXPECT_FALSE(continued.pixels == first.pixels);
  const RunResult again = Replayed(continued.text, 1);
  EXPECT_TRUE(again.pixels == continued.pixels);
}

// A session with a change of keys in every frame: up to the most runs a recording may hold its
// recording is kept and a reader takes its text; with one frame more it is kept no longer (a
// picture saved then has none), and it stays gone however long the session goes on.
TEST(Replay, ASessionPastTheMostRunsKeepsNoRecording) {
  for (const long frames :
       {static_cast<long>(record::kMostRuns), static_cast<long>(record::kMostRuns) + 1,
        static_cast<long>(record::kMostRuns) + 5000}) {
    SCOPED_TRACE(frames);
    EXPECT_TRUE(InFreshProcess([frames] {
      headless::SetShowByReference(true);
      headless::SetKeyScript([](int key, long frame) { return key == VK_RIGHT && frame % 2 == 0; });
      headless::SetPauseObserver([frames](DWORD) {
        if (headless::FramesShown() == frames - 1) headless::RequestClose();
      });
      EXPECT_EQ(RunToy(), 0);
      const std::string text = record::RecordedTextSoFar();
      if (frames > static_cast<long>(record::kMostRuns)) {
        EXPECT_EQ(text, "");
        EXPECT_EQ(record::RecordedSoFar().Runs().size(), 0u);
        return;
      }
      record::KeyRecording back;
      std::string why;
      EXPECT_TRUE(record::ReadRecordingText(text, back, why)) << why;
      EXPECT_EQ(back.Runs().size(), record::kMostRuns);
    }));
  }
}

}  // namespace
