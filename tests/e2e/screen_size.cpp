// Changes the X screen's size through RandR, as a display settings tool does, for the
// end-to-end tests (Xvfb's RandR offers no other mode than the one it started with).
//
//   screen_size W H
//       puts the first output's CRTC at a W x H mode (made when the server has none) and sizes
//       the screen to match, then prints "size W H" and stays connected until a signal ends it:
//       the server forgets a mode made by a client that has gone.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Fail(const char* why) {
  std::fprintf(stderr, "screen_size: %s\n", why);
  return 1;
}

RRMode FindOrMakeMode(Display* display, Window root, XRRScreenResources* resources, int width,
                      int height) {
  for (int i = 0; i < resources->nmode; ++i)
    if (int(resources->modes[i].width) == width && int(resources->modes[i].height) == height)
      return resources->modes[i].id;
  std::string name = std::to_string(width) + "x" + std::to_string(height);
  XRRModeInfo mode{};
  mode.width = static_cast<unsigned>(width);
  mode.height = static_cast<unsigned>(height);
  mode.hTotal = mode.width;
  mode.vTotal = mode.height;
  mode.dotClock = 60UL * mode.width * mode.height;
  mode.name = name.data();
  mode.nameLength = static_cast<unsigned>(name.size());
  return XRRCreateMode(display, root, &mode);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: screen_size W H");
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  if (width <= 0 || height <= 0) return Fail("the size wants two positive numbers");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");
  const Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (resources == nullptr || resources->noutput < 1 || resources->ncrtc < 1)
    return Fail("the server has no RandR output");
  RROutput output = resources->outputs[0];
  const RRCrtc crtc = resources->crtcs[0];
  const RRMode mode = FindOrMakeMode(display, root, resources, width, height);
  XRRAddOutputMode(display, output, mode);
  XSync(display, False);
  XRRFreeScreenResources(resources);
  resources = XRRGetScreenResources(display, root);
  // The screen holds the CRTC at every step: larger first when growing, smaller last when not.
  const int millimetres = 254 * width / 960;  // 96 dots an inch
  const int millimetresHigh = 254 * height / 960;
  const bool grows = width > DisplayWidth(display, 0) || height > DisplayHeight(display, 0);
  if (grows) XRRSetScreenSize(display, root, width, height, millimetres, millimetresHigh);
  if (XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, mode, RR_Rotate_0, &output,
                       1) != RRSetConfigSuccess)
    return Fail("the server refused the mode");
  if (!grows) XRRSetScreenSize(display, root, width, height, millimetres, millimetresHigh);
  XSync(display, False);
  std::printf("size %d %d\n", width, height);
  std::fflush(stdout);
  for (;;) pause();
}
