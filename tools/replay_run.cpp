// The replay on the headless device; see replay_run.h.
//
// Copying every frame shown would be most of the work of a long replay, so the device only notes
// the frames (headless::SetShowByReference) and the picture is copied when it is needed: at the
// start of a frame the time-lapse samples, and for the final picture at the start of the frame
// after the recording's last (or, when the recording's last frame ends the toy, at that frame's
// pauses, the last of which shows the final picture).
//
// What a replay holds grows with its recording's runs only: the file is read in pieces, and the
// recording's text for the picture it writes is made again from the runs at the end. File names
// in its messages have their control characters written out (printable.h).
#include "replay_run.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "headless/controls.h"
#include "png_file.h"
#include "printable.h"
#include "record/recording_text.h"
#include "record/session.h"
#include "recording_file.h"
#include "timelapse_gif.h"
#include "win/kernel.h"
#include "win/messages.h"

namespace tools {
namespace {

using Clock = std::chrono::steady_clock;

// Says on stderr how far the replay is, once a second, from a second after its start.
class Progress {
 public:
  explicit Progress(std::uint64_t total) : total_(total) {}
  void At(std::uint64_t frame) {
    if ((frame & 1023) != 0 || total_ == 0) return;
    const Clock::time_point now = Clock::now();
    if (now - last_ < std::chrono::seconds(1)) return;
    last_ = now;
    std::fprintf(stderr, "spray-picture: %d %% (%llu of %llu frames)\n",
                 static_cast<int>(frame * 100 / total_), static_cast<unsigned long long>(frame),
                 static_cast<unsigned long long>(total_));
    shown_ = true;
  }
  void Done() {
    if (shown_) std::fprintf(stderr, "spray-picture: 100 %%\n");
  }

 private:
  std::uint64_t total_;
  Clock::time_point last_ = Clock::now();
  bool shown_ = false;
};

// The time-lapse's frames: frame j (0 to count - 1) shows the picture after Sample(j) frames of
// the recording, the last one the whole recording's.
struct Sampling {
  std::uint64_t total;
  std::uint64_t count;
  std::uint64_t Sample(std::uint64_t j) const { return (total * (j + 1) + count - 1) / count; }
  // Frame j's delay in centiseconds; the delays add up to the length exactly.
  int Delay(std::uint64_t j, int framesPerSecond) const {
    return static_cast<int>((100 * (j + 1) + framesPerSecond / 2) / framesPerSecond -
                            (100 * j + framesPerSecond / 2) / framesPerSecond);
  }
};

}  // namespace

int RunReplay(const ReplayRequest& request) {
  platform::record::KeyRecording recording;
  std::string why;
  const std::string file = start::Printable(request.recordingFile);
  if (!platform::LoadRecording(request.recordingFile, recording, why)) {
    std::fprintf(stderr, "spray-picture: %s: %s\n", file.c_str(), why.c_str());
    return 2;
  }
  const std::uint64_t total = recording.Frames();
  // For the picture's text at the end: the replay uses up its own.
  platform::record::KeyRecording kept = recording;

  headless::Reset();
  headless::SetDesktopSize(640, 480);
  headless::SetShowByReference(true);
  platform::record::StartReplay(std::move(recording), 1);

  std::unique_ptr<TimelapseGif> gif;
  const Sampling sampling{total, static_cast<std::uint64_t>(request.seconds) *
                                     static_cast<std::uint64_t>(request.framesPerSecond)};
  std::uint64_t nextSample = 0;
  bool failed = false;
  auto addSamplesAt = [&](std::uint64_t frame) {
    if (gif == nullptr || failed) return;
    while (nextSample < sampling.count && sampling.Sample(nextSample) == frame) {
      if (nextSample == 0 &&
          !gif->Open(request.timelapseOut, headless::ShownWidth(), headless::ShownHeight(),
                     headless::ShownPalette().data(), why)) {
        failed = true;
        return;
      }
      if (!gif->Add(headless::ShownPixels(), sampling.Delay(nextSample, request.framesPerSecond),
                    why)) {
        failed = true;
        return;
      }
      ++nextSample;
    }
  };
  if (!request.timelapseOut.empty()) gif = std::make_unique<TimelapseGif>();

  Progress progress(total);
  std::uint64_t running = 0;  // the frame that runs (0 for the first)
  bool reachedEnd = false;
  platform::record::SetFrameObserver([&](std::uint64_t before) {
    running = before;
    progress.At(before);
    if (reachedEnd) return;
    if (before == total) {
      headless::CopyShownNow();
      reachedEnd = true;
      headless::RequestClose();
      return;
    }
    if (gif != nullptr && nextSample < sampling.count && sampling.Sample(nextSample) == before) {
      headless::CopyShownNow();
      addSamplesAt(before);
    }
  });
  headless::SetPauseObserver([&](DWORD) {
    if (!reachedEnd && running + 1 == total) headless::CopyShownNow();
  });

  char noArguments[] = "";
  const int status = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
  platform::record::SetFrameObserver(nullptr);
  headless::SetPauseObserver(nullptr);
  if (status != 0) {
    std::fprintf(stderr, "spray-picture: the toy ended with status %d\n", status);
    return 1;
  }
  const std::uint64_t played = reachedEnd ? total : platform::record::RecordedSoFar().Frames();
  if (played != total) {
    std::fprintf(stderr, "spray-picture: %s: the toy ended at frame %llu of its recording's %llu\n",
                 file.c_str(), static_cast<unsigned long long>(played),
                 static_cast<unsigned long long>(total));
    return 2;
  }
  platform::record::ResetRecording();  // the replay's own recording of it, no longer needed
  progress.Done();
  // The final picture is the copy made last; the time-lapse's last frames show it.
  addSamplesAt(total);
  if (gif != nullptr && !failed && !gif->Finish(why)) failed = true;
  if (failed) {
    std::fprintf(stderr, "spray-picture: %s\n", start::Printable(why).c_str());
    return 1;
  }
  if (!request.pictureOut.empty()) {
    const std::string text = platform::record::RecordingText(kept);
    kept = platform::record::KeyRecording{};
    const std::vector<BYTE> pixels = headless::ShownPixels();
    const auto palette = headless::ShownPalette();
    const platform::IndexedPicture picture{headless::ShownWidth(), headless::ShownHeight(),
                                           pixels.data(), palette.data(), text.c_str()};
    if (!platform::ReplacePngFile(request.pictureOut, picture, why)) {
      std::fprintf(stderr, "spray-picture: %s\n", start::Printable(why).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace tools
