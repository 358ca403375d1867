// spray-picture: runs the whole toy on the headless device with a fixed script of key presses and
// writes the picture it leaves as a PNG. The brush's random source always starts the same way,
// so the same script makes the same picture, byte for byte: the README's picture and the
// desktop icon are made again with one command.
//
// Usage: spray-picture OUT.png
#include <cstdio>
#include <string>
#include <vector>

#include "headless/controls.h"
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
  if (argc != 2) {
    std::fprintf(stderr, "usage: spray-picture OUT.png\n");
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
    std::fprintf(stderr, "spray-picture: %s\n", why.c_str());
    return 1;
  }
  std::printf("%s: %d x %d, %ld frames\n", argv[1], headless::ShownWidth(), headless::ShownHeight(),
              headless::FramesShown());
  return 0;
}
