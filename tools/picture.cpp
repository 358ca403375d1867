// spray-picture: runs the whole toy on the headless device with a fixed script of key presses and
// writes the picture it leaves as a PNG. The brush's random source always starts the same way,
// so the same script makes the same picture, byte for byte: the README's picture and the
// desktop icon are made again with one command. With --replay it plays the key recording a
// saved picture carries instead (replay_run.h).
//
// Usage (picture_options.h): spray-picture OUT.png
//        spray-picture --replay=FILE [--out=PICTURE.png] [--timelapse=OUT.gif [--seconds=S]
//                      [--fps=F]]
#include <cstdio>
#include <string>
#include <vector>

#include "headless/controls.h"
#include "picture_options.h"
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

}  // namespace

int main(int argc, char** argv) {
  const tools::PictureCommand command = tools::ReadPictureCommand(argc, argv);
  switch (command.action) {
    case tools::PictureCommand::Action::kHelp:
      std::fputs(tools::kPictureUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case tools::PictureCommand::Action::kVersion:
      std::puts("spray-picture " SPRAY_VERSION);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case tools::PictureCommand::Action::kBadUsage:
      std::fprintf(stderr, "spray-picture: %s\n%s", command.error.c_str(), tools::kPictureUsage);
      return 2;
    case tools::PictureCommand::Action::kReplay:
      return tools::RunReplay(command.replay);
    case tools::PictureCommand::Action::kWalk:
      break;
  }
  const char* out = command.walkOut.c_str();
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
  if (!headless::WritePng(out, why)) {
    std::fprintf(stderr, "spray-picture: %s\n", start::Printable(why).c_str());
    return 1;
  }
  std::printf("%s: %d x %d, %ld frames\n", start::Printable(out).c_str(), headless::ShownWidth(),
              headless::ShownHeight(), headless::FramesShown());
  return 0;
}
