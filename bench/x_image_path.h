// The naive baseline present_bench sets the device against: every frame the whole picture
// converted and enlarged into a screen-sized X image and put whole. Its own file: X11's `Display`
// type would clash with the program's display session of the same name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

// The X screen's size (DISPLAY's); false when no X server answers.
bool XScreenSize(int& width, int& height);

class WholeImagePath {
 public:
  WholeImagePath() = default;
  WholeImagePath(const WholeImagePath&) = delete;
  WholeImagePath& operator=(const WholeImagePath&) = delete;
  ~WholeImagePath() { Close(); }

  // A window over the whole screen (no window manager's) and an image of its size; false with
  // the reason.
  bool Open(std::string& why);
  void Close();
  // The 640 x 480 picture of palette indices, enlarged by the largest whole factor, centred.
  void Show(const std::vector<BYTE>& picture);
  std::string OutputSize() const;

 private:
  void* display_ = nullptr;  // Xlib's Display
  unsigned long window_ = 0;
  void* gc_ = nullptr;
  void* image_ = nullptr;  // XImage
  int width_ = 0, height_ = 0;
  std::uint32_t pixelOf_[256]{};
};
