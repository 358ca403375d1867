// spray-picture: runs the whole toy on the headless device with a fixed script of key presses and
// writes the picture it leaves as a PNG. The brush's random source always starts the same way,
// so the same script makes the same picture, byte for byte: the README's picture and the
// desktop icon are made again with one command. With --replay it plays the key recording a
// saved picture carries instead (replay_run.h).
//
// Usage: spray-picture OUT.png
//        spray-picture --replay=FILE [--out=PICTURE.png] [--timelapse=OUT.gif [--seconds=S]
//                      [--fps=F]]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "headless/controls.h"
#include "printable.h"
#include "replay_run.h"
#include "win/input.h"
#include "win/kernel.h"
#include "win/messages.h"

namespace {

// One leg of the walk: which arrow is held, for how many frames.
struct Leg {
  int key;
  long frames;
};

// A square spiral round the centre, one colour ramp per leg, then Escape.
const std::vector<Leg>& Walk() {
  static const std::vector<Leg> legs = {
      {VK_RIGHT, 60},  {VK_DOWN, 60},  {VK_LEFT, 120}, {VK_UP, 120},
      {VK_RIGHT, 180}, {VK_DOWN, 180}, {VK_LEFT, 240}, {VK_UP, 240},
      {VK_RIGHT, 300}, {VK_DOWN, 300}, {VK_LEFT, 360},
  };
  return legs;
}

// Keys for frame `frame`: the leg's arrow, C on the first frame of every leg but the first, and
// Escape once the walk is over.
bool KeyDown(int key, long frame) {
  long start = 0;
  bool first = true;
  for (const Leg& leg : Walk()) {
    if (frame < start + leg.frames) {
      if (key == 'C') return !first && frame == start;
      return key == leg.key;
    }
    start += leg.frames;
    first = false;
  }
  return key == VK_ESCAPE;
}

constexpr const char* kUsage =
    "usage: spray-picture OUT.png\n"
    "       spray-picture --replay=FILE [--out=PICTURE.png] [--timelapse=OUT.gif [--seconds=S]"
    " [--fps=F]]\n"
    "  --replay=FILE       play the recording in a picture spray saved\n"
    "  --out=PICTURE.png   write the picture it makes\n"
    "  --timelapse=OUT.gif write an animated GIF of it growing, S seconds (1 to 3600, 20)\n"
    "                      at F frames a second (1 to 50, 25)\n";

// `what` may quote an argument: its control characters are written out (printable.h).
int BadUsage(const std::string& what) {
  std::fprintf(stderr, "spray-picture: %s\n%s", start::Printable(what).c_str(), kUsage);
  return 2;
}

// A whole number from `least` to `most`, in decimal digits and nothing else.
bool ReadWhole(const char* text, long least, long most, int& value) {
  if (text[0] < '0' || text[0] > '9' || std::strlen(text) > 9) return false;
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (*end != '\0' || number < least || number > most) return false;
  value = static_cast<int>(number);
  return true;
}

// The --replay form's options into `request`; 0, or the exit status of a wrong one.
int ReadReplayOptions(int argc, char** argv, tools::ReplayRequest& request) {
  bool lengthGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : arg.substr(equals + 1);
    if (equals == std::string::npos || value.empty())
      return BadUsage("'" + arg + "' is no option with a value");
    if (name == "--replay") {
      request.recordingFile = value;
    } else if (name == "--out") {
      request.pictureOut = value;
    } else if (name == "--timelapse") {
      request.timelapseOut = value;
    } else if (name == "--seconds") {
      if (!ReadWhole(value.c_str(), 1, 3600, request.seconds))
        return BadUsage("--seconds needs a whole number from 1 to 3600");
      lengthGiven = true;
    } else if (name == "--fps") {
      if (!ReadWhole(value.c_str(), 1, 50, request.framesPerSecond))
        return BadUsage("--fps needs a whole number from 1 to 50");
      lengthGiven = true;
    } else {
      return BadUsage("unknown option '" + name + "'");
    }
  }
  if (request.pictureOut.empty() && request.timelapseOut.empty())
    return BadUsage("--replay needs --out or --timelapse");
  if (lengthGiven && request.timelapseOut.empty())
    return BadUsage("--seconds and --fps are for --timelapse");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strncmp(argv[1], "--", 2) == 0) {
    tools::ReplayRequest request;
    if (const int status = ReadReplayOptions(argc, argv, request); status != 0) return status;
    if (request.recordingFile.empty()) return BadUsage("no --replay=FILE");
    return tools::RunReplay(request);
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  headless::Reset();
  headless::SetDesktopSize(640, 480);
  headless::SetKeyScript(KeyDown);
  char noArguments[] = "";
  int status = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
  if (status != 0) {
    std::fprintf(stderr, "spray-picture: the toy ended with status %d\n", status);
    return 1;
  }
  std::string why;
  if (!headless::WritePng(argv[1], why)) {
    std::fprintf(stderr, "spray-picture: %s\n", start::Printable(why).c_str());
    return 1;
  }
  std::printf("%s: %d x %d, %ld frames\n", start::Printable(argv[1]).c_str(),
              headless::ShownWidth(), headless::ShownHeight(), headless::FramesShown());
  return 0;
}
