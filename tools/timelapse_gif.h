// An animated GIF of a painting growing: one global 256-colour table (the toy's palette never
// changes), the first frame whole and every later one only the rectangle that changed since the
// frame before, drawn over it. It loops.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ddraw/ddraw.h"

struct GifFileType;

namespace tools {

class TimelapseGif {
 public:
  // Starts the file: a hidden temporary file beside `path`, which gets the name at Finish.
  bool Open(const std::string& path, int width, int height, const PALETTEENTRY* palette,
            std::string& why);
  // One frame of the picture (width * height indices), shown for `centiseconds`.
  bool Add(const std::vector<BYTE>& picture, int centiseconds, std::string& why);
  // Ends the file and gives it its name; false with the reason, and then no file is left.
  bool Finish(std::string& why);
  ~TimelapseGif();

 private:
  bool Failed(const char* what, std::string& why);

  GifFileType* gif_ = nullptr;
  int fd_ = -1;
  std::string path_, temporary_;
  int width_ = 0, height_ = 0;
  std::vector<BYTE> previous_;
  bool first_ = true;
};

}  // namespace tools
