// Writes the headless device's shown picture as a PNG, with the same indexed writer and the same
// crash-safe file that the desktop device saves pictures with: the indices as they are and the
// palette as the PNG's colours, and the run's key recording.
#include "headless/controls.h"
#include "png_file.h"
#include "record/session.h"

namespace headless {

// The file is replaced when it exists (the picture tool makes the same file again), in one step:
// a failed or interrupted write leaves the old file as it was.
bool WritePng(const std::string& path, std::string& why) {
  const std::vector<BYTE> indices = ShownPixels();
  const std::array<PALETTEENTRY, 256> palette = ShownPalette();
  if (indices.empty()) {
    why = "nothing has been shown yet";
    return false;
  }
  const std::string recording = platform::record::RecordedTextSoFar();
  const platform::IndexedPicture picture{ShownWidth(), ShownHeight(), indices.data(),
                                         palette.data(), recording.c_str()};
  return platform::ReplacePngFile(path, picture, why);
}

}  // namespace headless
