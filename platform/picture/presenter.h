// The picture on a window: the shadow of what was shown, its layout on the window's memory, and
// each frame converted and sent as far as it changed.
//
// A device gives the presenter an Output: the memory the window's picture is drawn into (a
// window surface, an X image, a Wayland buffer) and a way to send rectangles of it to the
// display. Each frame is diffed against the shadow and only the changed box is converted,
// enlarged and sent; a change of colours, new memory (full screen taken or left, the window
// resized) or an exposed window draws everything once. Nothing here allocates except when the
// layout changes. Plain memory, no window system.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device.h"
#include "device_settings.h"
#include "picture_layout.h"
#include "pixel_memory.h"
#include "shadow.h"

namespace picture {

// A window as the presenter sees it.
class Output {
 public:
  // The memory that holds the window's picture, ready to be written; false when there is none
  // now. `fresh` is set when it is other memory than the last call gave (another window, or a
  // new size or pixel format): its pixels are unknown, so all of them are drawn.
  virtual bool Memory(PixelMemory& memory, bool& fresh) = 0;
  // Puts these rectangles of the memory on the window (count 0: all of it).
  virtual void Send(const Rect* rects, int count) = 0;

 protected:
  ~Output() = default;
};

// The layout of the picture on the memory and its lookup tables.
struct Enlargement {
  PictureLayout layout;
  int pictureWidth = 0, pictureHeight = 0;
  std::vector<int> sourceColumn;  // picture column shown by each output column of the layout
  std::vector<int> sourceRow;     // picture row shown by each output row of the layout
  std::vector<int> columnShares;  // blended layouts: the next column's share (sharp_fit.h)
  std::vector<int> rowShares;     // blended layouts: the next row's share
  std::array<std::uint32_t, 256> pixelOf{};  // the colours in the memory's pixel values
  ChannelMasks channels{0, 0, 0};
};

class Presenter {
 public:
  // How the picture is enlarged (the start-up options); a change lays it out again.
  void ScaleAs(platform::PictureScaling scaling, int factor);
  // A new picture of width x height: every index 0 and black; the next frame draws all of it.
  void Start(int width, int height);
  // Puts the frame on the output: what changed since the last frame, or all of it when needed.
  // A frame of another size starts a new picture first; a malformed one is ignored.
  void Show(const platform::Frame& frame, Output& output);
  // Draws all of the picture, black around it, and sends all of the memory.
  void RedrawAll(Output& output);
  // The output's memory is gone: the next frame lays the picture out again and draws it all.
  void ForgetMemory();

  const ShownPicture& Shown() const { return shown_; }
  // The picture and its enlargement, as the next frame lays it out.
  PictureShape Shape() const {
    return PictureShape{shown_.Width(), shown_.Height(), scaling_, factor_};
  }
  // The box of picture pixels whose index the last frame changed; empty when none did (or the
  // frame was ignored).
  const Box& LastChange() const { return lastChange_; }
  const PictureLayout& Layout() const { return tables_.layout; }

 private:
  bool Target(Output& output, PixelMemory& memory);
  void MapColours();
  void LayOut(const PixelMemory& memory);
  void DrawAll(PixelMemory& memory, Output& output);
  Rect Draw(PixelMemory& memory, const Box& box) const;
  void FillBlackAround(PixelMemory& memory) const;

  ShownPicture shown_;
  Enlargement tables_;
  platform::PictureScaling scaling_ = platform::PictureScaling::kLargestWhole;
  int factor_ = 1;
  bool laidOut_ = false;  // tables_ fit the memory below
  int memoryWidth_ = 0, memoryHeight_ = 0, bytesPerPixel_ = 0;
  bool redrawAll_ = true;         // the next frame converts and sends the whole picture
  Box unsent_;                    // changed by frames that found no memory, not sent yet
  bool coloursUnmapped_ = false;  // colours changed while there was no memory to map them for
  Box lastChange_;
};

}  // namespace picture
