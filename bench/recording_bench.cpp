// Sessions for the recording's figures: the whole toy on the headless device for an hour and for
// five minutes of frames (70 a second), the keys changing every half second, each saved as a
// picture with its recording. Prints the hour's recording in memory and in the PNG; the pictures
// are left in FOLDER for scripts/bench.sh to replay and turn into a time-lapse from outside.
//
// Usage: recording_bench FOLDER
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "headless/controls.h"
#include "png_file.h"
#include "record/session.h"
#include "win/input.h"
#include "win/kernel.h"
#include "win/messages.h"

namespace {

constexpr long kFramesPerSecond = 70;
constexpr long kFramesPerChange = kFramesPerSecond / 2;

// The keys of the half second `change`: an arrow or two, now and then none, and a tap of C
// every fifth change; drawn from a fixed sequence, so every run is the same.
bool KeyDown(int key, long frame) {
  const long change = frame / kFramesPerChange;
  std::uint32_t x = static_cast<std::uint32_t>(change) * 2654435761u;
  x ^= x >> 15;
  static constexpr int kArrows[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
  const int first = kArrows[x & 3], second = kArrows[(x >> 2) & 3];
  const bool none = ((x >> 4) & 7) == 0, two = ((x >> 7) & 1) != 0;
  if (key == 'C') return change % 5 == 0 && frame % kFramesPerChange == 0;
  if (none) return false;
  return key == first || (two && key == second);
}

long FileBytes(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

// Runs the toy for `frames` frames and saves the picture with and without its recording; the
// recording's heap bytes.
bool Session(long frames, const std::string& path, std::size_t& memory, long& runs) {
  headless::Reset();
  headless::SetDesktopSize(640, 480);
  headless::SetShowByReference(true);
  headless::SetKeyScript(KeyDown);
  headless::SetPauseObserver([frames](DWORD) {
    if (headless::FramesShown() != frames - 1) return;
    headless::CopyShownNow();
    headless::RequestClose();
  });
  char noArguments[] = "";
  if (WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT) != 0) return false;
  headless::SetPauseObserver(nullptr);
  const platform::record::KeyRecording recording = platform::record::RecordedSoFar();
  memory = recording.MemoryBytes();
  runs = static_cast<long>(recording.Runs().size());
  std::string why;
  const std::vector<BYTE> pixels = headless::ShownPixels();
  const auto palette = headless::ShownPalette();
  const platform::IndexedPicture bare{640, 480, pixels.data(), palette.data()};
  if (!platform::ReplacePngFile(path + ".bare.png", bare, why) || !headless::WritePng(path, why)) {
    std::fprintf(stderr, "recording_bench: %s\n", why.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: recording_bench FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::size_t memory = 0;
  long runs = 0;
  const std::string hour = folder + "/hour.png";
  if (!Session(kFramesPerSecond * 3600, hour, memory, runs)) return 1;
  std::printf("hour_frames %ld\nhour_runs %ld\nhour_memory_kb %.1f\nhour_png_chunk_kb %.1f\n",
              kFramesPerSecond * 3600, runs, static_cast<double>(memory) / 1024,
              static_cast<double>(FileBytes(hour) - FileBytes(hour + ".bare.png")) / 1024);
  if (!Session(kFramesPerSecond * 300, folder + "/five-minutes.png", memory, runs)) return 1;
  return 0;
}
