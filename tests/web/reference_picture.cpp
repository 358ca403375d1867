// web_reference: the picture the toy leaves on the headless device after FRAMES frames with no
// key but Escape, which is held from the last frame on; written as a PNG. The browser tests end
// the page's toy the same way and compare its canvas with this picture.
//
// Usage: web_reference FRAMES OUT.png
#include <cstdio>
#include <cstdlib>

#include "headless/controls.h"
#include "win/input.h"
#include "win/kernel.h"
#include "win/messages.h"

namespace {

long lastFrame = 0;

bool EscapeOnLastFrame(int key, long frame) {
  return key == VK_ESCAPE && frame >= lastFrame;
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc == 3 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (frames < 1) {
    std::fprintf(stderr, "usage: web_reference FRAMES OUT.png (FRAMES >= 1)\n");
    return 2;
  }
  lastFrame = frames - 1;
  headless::Reset();
  headless::SetKeyScript(EscapeOnLastFrame);
  char noArguments[] = "";
  const int status = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
  if (status != 0 || headless::FramesShown() != frames) {
    std::fprintf(stderr, "web_reference: status %d after %ld frames\n", status,
                 headless::FramesShown());
    return 1;
  }
  std::string why;
  if (!headless::WritePng(argv[2], why)) {
    std::fprintf(stderr, "web_reference: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
