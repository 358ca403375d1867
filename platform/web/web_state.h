// The web device's private state, shared by the device's files and by nothing else.
//
// One struct holds what the device knows: the windows it was told of, whether the screen is
// taken, and the picture as last shown (the presenter's shadow that Show diffs against) with the
// canvas's RGBA copy, from which the page puts a changed rectangle. The page itself
// (canvas, keys, full screen, saving) is JavaScript; web_page.h is the device's whole way to it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device.h"
#include "presenter.h"

namespace web_device {

struct WebState {
  std::vector<std::uintptr_t> windows;
  bool screenTaken = false;
  std::uintptr_t screenWindow = 0;

  // The picture as last shown (the shadow that each frame is diffed against) and its layout on
  // the canvas, whose RGBA copy the page puts from.
  picture::Presenter presenter;
  int canvasWidth = 0, canvasHeight = 0;
  std::vector<std::uint32_t> rgba;  // canvasWidth x canvasHeight, row by row
  picture::Box changedSinceFrame;   // of the picture, since the last frame of the program
};

WebState& State();

// The device's services, one file each.
bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel, std::string& why);
void Show(const platform::Frame& frame);

}  // namespace web_device
