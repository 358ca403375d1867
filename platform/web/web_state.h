// The web device's private state, shared by the device's files and by nothing else.
//
// One struct holds what the device knows: the windows it was told of, whether the screen is
// taken, and the picture as last shown (indices and colours, the shadow that Show diffs against)
// with its RGBA copy, from which the page puts a changed box on its canvas. The page itself
// (canvas, keys, full screen, saving) is JavaScript; web_page.h is the device's whole way to it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device.h"
#include "shadow.h"

namespace web_device {

struct WebState {
  std::vector<std::uintptr_t> windows;
  bool screenTaken = false;
  std::uintptr_t screenWindow = 0;

  // The picture as last shown: indices (the shadow copy) and colours.
  picture::ShownPicture shown;
  std::array<std::uint32_t, 256> rgbaOf{};  // the palette as the canvas's RGBA bytes
  std::vector<std::uint32_t> rgba;          // the picture in those bytes, put on the canvas
  bool redrawAll = true;                    // the next Show puts the whole picture
};

WebState& State();

// The device's services, one file each.
bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel, std::string& why);
void Show(const platform::Frame& frame);

}  // namespace web_device
