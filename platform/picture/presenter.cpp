// Putting the picture on a window's memory: convert palette indices, enlarge, send.
//
// The work per frame follows what changed. Show keeps a shadow copy of the indices last shown,
// diffs the new frame against it and converts, scales and sends only the changed box (the brush
// changes one 8 x 8 box per frame). A palette change, new memory (full screen taken or left,
// window resized) or an exposed window redraws everything once. Nothing here allocates except
// when the layout changes. Nothing waits for the display's refresh.
#include "presenter.h"

#include <algorithm>
#include <cstring>

#include "sharp_fit.h"

namespace picture {
namespace {

// The box around both; an empty one adds nothing.
Box Union(const Box& a, const Box& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
             std::max(a.y1, b.y1)};
}

}  // namespace

void Presenter::ScaleAs(platform::PictureScaling scaling, int factor) {
  if (scaling == scaling_ && factor == factor_) return;
  scaling_ = scaling;
  factor_ = factor;
  laidOut_ = false;
}

void Presenter::Start(int width, int height) {
  shown_.Reset(width, height);
  ForgetMemory();
}

void Presenter::ForgetMemory() {
  laidOut_ = false;
  redrawAll_ = true;
}

void Presenter::MapColours() {
  const PALETTEENTRY* colours = shown_.Colours();
  for (int i = 0; i < 256; ++i)
    tables_.pixelOf[i] =
        PixelValue(tables_.channels, colours[i].peRed, colours[i].peGreen, colours[i].peBlue);
}

void Presenter::LayOut(const PixelMemory& memory) {
  Enlargement& t = tables_;
  t.pictureWidth = shown_.Width();
  t.pictureHeight = shown_.Height();
  t.layout = FitPicture(Shape(), memory.width, memory.height);
  t.sourceColumn.resize(static_cast<std::size_t>(t.layout.width));
  t.sourceRow.resize(static_cast<std::size_t>(t.layout.height));
  for (int c = 0; c < t.layout.width; ++c)
    t.sourceColumn[c] = SourceOf(c, t.pictureWidth, t.layout.width);
  for (int r = 0; r < t.layout.height; ++r)
    t.sourceRow[r] = SourceOf(r, t.pictureHeight, t.layout.height);
  t.columnShares =
      t.layout.blended ? NextShares(t.pictureWidth, t.layout.width) : std::vector<int>();
  t.rowShares =
      t.layout.blended ? NextShares(t.pictureHeight, t.layout.height) : std::vector<int>();
}

// The output's memory, with the layout and colours made to fit it; false when there is none.
bool Presenter::Target(Output& output, PixelMemory& memory) {
  bool fresh = false;
  if (!output.Memory(memory, fresh)) return false;
  const ChannelMasks& c = tables_.channels;
  if (fresh || !laidOut_ || memory.width != memoryWidth_ || memory.height != memoryHeight_ ||
      memory.bytesPerPixel != bytesPerPixel_ || memory.channels != c) {
    memoryWidth_ = memory.width;
    memoryHeight_ = memory.height;
    bytesPerPixel_ = memory.bytesPerPixel;
    tables_.channels = memory.channels;
    MapColours();
    LayOut(memory);
    laidOut_ = true;
    redrawAll_ = true;
  }
  return true;
}

// Converts and enlarges a box of the shadow into the memory; returns the output rectangle.
Rect Presenter::Draw(PixelMemory& memory, const Box& box) const {
  const Enlargement& t = tables_;
  const PictureLayout& l = t.layout;
  if (l.blended) return DrawSharp(memory, shown_, t, box);
  const int ox0 = FirstOutputOf(box.x0, t.pictureWidth, l.width);
  const int ox1 = FirstOutputOf(box.x1, t.pictureWidth, l.width);
  const int oy0 = FirstOutputOf(box.y0, t.pictureHeight, l.height);
  const int oy1 = FirstOutputOf(box.y1, t.pictureHeight, l.height);
  if (ox0 >= ox1 || oy0 >= oy1) return Rect{};
  const int bytesPerPixel = memory.bytesPerPixel;
  const std::size_t rowBytes = static_cast<std::size_t>(ox1 - ox0) * bytesPerPixel;
  std::uint8_t* origin = memory.At(l.x + ox0, l.y);
  for (int oy = oy0; oy < oy1; ++oy) {
    std::uint8_t* out = origin + static_cast<std::ptrdiff_t>(oy) * memory.pitch;
    const int sy = t.sourceRow[oy];
    if (oy > oy0 && t.sourceRow[oy - 1] == sy) {  // the same picture row again: copy it
      std::memcpy(out, out - memory.pitch, rowBytes);
      continue;
    }
    const BYTE* in = shown_.Indices() + static_cast<std::size_t>(sy) * t.pictureWidth;
    const int* column = &t.sourceColumn[ox0];
    const int count = ox1 - ox0;
    if (bytesPerPixel == 4) {
      for (int i = 0; i < count; ++i) {
        const std::uint32_t value = t.pixelOf[in[column[i]]];
        std::memcpy(out + 4 * i, &value, 4);
      }
    } else {
      for (int i = 0; i < count; ++i)
        PutPixel(out + i * bytesPerPixel, t.pixelOf[in[column[i]]], bytesPerPixel);
    }
  }
  return Rect{l.x + ox0, l.y + oy0, ox1 - ox0, oy1 - oy0};
}

namespace {

// Black is 0 in every true-colour layout but for the opaque bits (PixelValue). Only the part of
// the rectangle the memory holds.
void FillBlack(PixelMemory& memory, const Rect& area) {
  const Rect r = Intersection(area, memory.Held());
  if (r.w <= 0) return;
  const int x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
  const std::uint32_t black = PixelValue(memory.channels, 0, 0, 0);
  const int bytesPerPixel = memory.bytesPerPixel;
  const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * bytesPerPixel;
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* row = memory.At(x0, y);
    if (black == 0) {
      std::memset(row, 0, bytes);
    } else if (y > y0) {  // the row above is black already
      std::memcpy(row, row - memory.pitch, bytes);
    } else {
      for (int x = 0; x < x1 - x0; ++x) PutPixel(row + x * bytesPerPixel, black, bytesPerPixel);
    }
  }
}

}  // namespace

void Presenter::FillBlackAround(PixelMemory& memory) const {
  const PictureLayout& l = tables_.layout;
  if (l.width == 0) {
    FillBlack(memory, Rect{0, 0, memory.width, memory.height});
    return;
  }
  const int below = l.y + l.height, right = l.x + l.width;
  FillBlack(memory, Rect{0, 0, memory.width, l.y});
  FillBlack(memory, Rect{0, below, memory.width, memory.height - below});
  FillBlack(memory, Rect{0, l.y, l.x, l.height});
  FillBlack(memory, Rect{right, l.y, memory.width - right, l.height});
}

void Presenter::DrawAll(PixelMemory& memory, Output& output) {
  unsent_ = Box{};
  FillBlackAround(memory);
  if (shown_.Width() > 0) Draw(memory, shown_.Whole());
  output.Send(nullptr, 0);
  redrawAll_ = false;
}

void Presenter::RedrawAll(Output& output) {
  PixelMemory memory;
  if (Target(output, memory)) DrawAll(memory, output);
}

void Presenter::Show(const platform::Frame& frame, Output& output) {
  lastChange_ = Box{};
  if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || frame.pitch < frame.width)
    return;
  if (frame.width != shown_.Width() || frame.height != shown_.Height())
    Start(frame.width, frame.height);
  const bool coloursChanged = shown_.TakeColours(frame.palette);
  const Box changed = shown_.TakeIndices(frame.pixels, frame.pitch);
  lastChange_ = changed;

  PixelMemory memory;
  if (!Target(output, memory)) {
    // No memory now (a compositor holds every buffer): the changes are in the shadow only and go
    // out with the next frame that has memory, as one box; new colours redraw everything then.
    if (coloursChanged) coloursUnmapped_ = redrawAll_ = true;
    unsent_ = Union(unsent_, changed);
    return;
  }
  if (coloursChanged || coloursUnmapped_) {
    MapColours();
    coloursUnmapped_ = false;
    redrawAll_ = true;
  }
  if (redrawAll_) {
    DrawAll(memory, output);
    return;
  }
  const Box box = Union(unsent_, changed);
  unsent_ = Box{};
  if (box.Empty()) return;
  const Rect sent = Draw(memory, box);
  if (sent.w > 0) output.Send(&sent, 1);
}

}  // namespace picture
