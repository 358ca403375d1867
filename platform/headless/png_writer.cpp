// Writes the headless device's shown picture as a PNG, with the same indexed writer that the SDL
// device saves pictures with: the indices as they are and the palette as the PNG's colours.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "headless/controls.h"
#include "indexed_png.h"

namespace headless {

// The file is replaced when it exists (the picture tool makes the same file again); a failed
// write leaves no file behind.
bool WritePng(const std::string& path, std::string& why) {
  const std::vector<BYTE> indices = ShownPixels();
  const std::array<PALETTEENTRY, 256> palette = ShownPalette();
  if (indices.empty()) {
    why = "nothing has been shown yet";
    return false;
  }
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot open " + path + " for writing: " + std::strerror(errno);
    return false;
  }
  const platform::IndexedPicture picture{ShownWidth(), ShownHeight(), indices.data(),
                                         palette.data()};
  bool written = platform::WriteIndexedPng(fd, picture, why);
  if (close(fd) != 0 && written) {
    why = "cannot finish writing " + path + ": " + std::strerror(errno);
    written = false;
  }
  if (!written) unlink(path.c_str());
  return written;
}

}  // namespace headless
