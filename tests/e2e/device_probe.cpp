// Drives the desktop device directly, through the device contract, for the end-to-end tests.
//
// It opens a top-most pop-up window over the desktop, hides the pointer and takes the screen at
// 640 x 480 x 8, then shows the probe picture in steps that exercise the present path: first with
// wrong colours, then a palette change (a full redraw) with one box missing, then the box filled
// in a row per frame (diffed presents). It prints "ready" when the picture is complete and then
// reports, one line each, what the device tells it: "close", "exposed", "down <vk>", "up <vk>".
// It ends with 0 on a close request, 1 when the device refuses (with the reason on stderr) and
// 3 when nothing closed it within the given number of seconds. At the end it closes the window
// and then gives the screen back, as the program does, or the other way round with screen-first.
//
// With fit it shows the picture as the program's --fit does.
//
//   device_probe [seconds [screen-first | fit]]
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "ddraw/ddraw.h"
#include "device.h"
#include "device_settings.h"
#include "probe_picture.h"
#include "win/input.h"
#include "win/messages.h"

namespace {

constexpr std::uintptr_t kWindowId = 1;
constexpr int kWatchedKeys[] = {VK_ESCAPE, VK_LEFT, VK_UP,   VK_RIGHT,  VK_DOWN, 'C',
                                '0',       '7',     VK_MENU, VK_RETURN, VK_F12};
// The box that is filled in after the palette change, one row per frame.
constexpr int kBoxX = 300, kBoxY = 200, kBoxSize = 40;

int Fail(const std::string& why) {
  std::fprintf(stderr, "device_probe: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  const bool screenFirst = argc > 2 && std::string(argv[2]) == "screen-first";
  if (argc > 2 && std::string(argv[2]) == "fit")
    platform::SetDeviceSettings({false, platform::PictureScaling::kFit, 1});
  platform::Device& device = platform::CurrentDevice();

  int width = 0, height = 0;
  device.DesktopSize(width, height);
  std::string why;
  platform::WindowDescription description{
      kWindowId, "device probe", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, 0, 0, width, height};
  if (!device.OpenWindow(description, why)) return Fail(why);
  device.SetPointerVisible(false);
  if (!device.TakeScreen(kWindowId, probe::kWidth, probe::kHeight, 8, why)) return Fail(why);
  std::printf("desktop %d %d\n", width, height);

  std::vector<BYTE> pixels(probe::kWidth * probe::kHeight);
  for (int y = 0; y < probe::kHeight; ++y)
    for (int x = 0; x < probe::kWidth; ++x) pixels[y * probe::kWidth + x] = probe::IndexAt(x, y);
  PALETTEENTRY right[256], wrong[256];
  for (int i = 0; i < 256; ++i) {
    const probe::Rgb c = probe::ColourOf(i);
    right[i] = {c.r, c.g, c.b, PC_NOCOLLAPSE};
    const probe::Rgb w = probe::ColourOf(255 - i);
    wrong[i] = {w.r, w.g, w.b, PC_NOCOLLAPSE};
  }
  platform::Frame frame{pixels.data(), probe::kWidth, probe::kHeight, probe::kWidth, wrong, true};
  device.Show(frame);

  for (int y = kBoxY; y < kBoxY + kBoxSize; ++y)
    for (int x = kBoxX; x < kBoxX + kBoxSize; ++x) pixels[y * probe::kWidth + x] = 0;
  frame.palette = right;
  frame.unlocked = false;
  device.Show(frame);
  frame.unlocked = true;
  for (int y = kBoxY; y < kBoxY + kBoxSize; ++y) {
    for (int x = kBoxX; x < kBoxX + kBoxSize; ++x)
      pixels[y * probe::kWidth + x] = probe::IndexAt(x, y);
    device.Show(frame);
  }
  std::printf("ready\n");
  std::fflush(stdout);

  bool down[std::size(kWatchedKeys)] = {};
  const long frames = seconds * 1000L / 14;
  bool closed = false;
  for (long n = 0; n < frames && !closed; ++n) {
    device.PollEvents([&](platform::DesktopEvent event, std::uintptr_t) {
      if (event == platform::DesktopEvent::kCloseRequested) {
        std::printf("close\n");
        closed = true;
      } else {
        std::printf("exposed\n");
      }
    });
    for (std::size_t k = 0; k < std::size(kWatchedKeys); ++k) {
      const bool now = device.IsKeyDown(kWatchedKeys[k]);
      if (now != down[k]) std::printf("%s %d\n", now ? "down" : "up", kWatchedKeys[k]);
      down[k] = now;
    }
    std::fflush(stdout);
    device.Show(frame);  // unchanged: nothing is sent
    device.Pause(14);
  }
  if (screenFirst) {
    device.ReleaseScreen();
    device.CloseWindow(kWindowId);
  } else {
    device.CloseWindow(kWindowId);
    device.ReleaseScreen();
  }
  return closed ? 0 : 3;
}
