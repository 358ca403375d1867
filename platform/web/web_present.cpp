// Taking the screen and putting frames on the canvas.
//
// The canvas has as many pixels as the page shows it with, in device pixels (the page measures
// them: PageCanvasWidth/Height), and the picture is laid out on it as the desktop's --fit does
// (picture/presenter.h): the largest size of its shape, each picture pixel a solid block whose
// edges are blended over at most one device pixel, a whole factor exactly when that fits. The
// presenter diffs each frame against its shadow and converts only what changed into the canvas's
// RGBA copy, from which the page puts that rectangle with one putImageData (the brush changes one
// 8 x 8 box of the picture per frame). New colours or a new canvas size draw everything once; the
// page has a new size drawn at once, even while the program pauses or after it has ended
// (spray_redraw).
#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "web_page.h"
#include "web_state.h"

namespace web_device {
namespace {

// The canvas's bytes are red, green, blue, alpha; WebAssembly's words are little-endian.
constexpr picture::ChannelMasks kCanvasChannels{0x000000FF, 0x0000FF00, 0x00FF0000};
constexpr std::uint32_t kOpaque = 0xFF000000;

// The canvas as the presenter's output: the RGBA copy in the canvas's size.
class CanvasOutput final : public picture::Output {
 public:
  bool Memory(picture::PixelMemory& memory, bool& fresh) override {
    auto& s = State();
    const picture::ShownPicture& shown = s.presenter.Shown();
    int width = PageCanvasWidth(), height = PageCanvasHeight();
    if (width <= 0 || height <= 0) {  // not laid out yet: the picture's own size
      width = shown.Width();
      height = shown.Height();
    }
    if (width <= 0 || height <= 0) return false;
    if (width != s.canvasWidth || height != s.canvasHeight) {
      s.canvasWidth = width;
      s.canvasHeight = height;
      s.rgba.assign(static_cast<std::size_t>(width) * height, kOpaque);
      PageCanvas(width, height, s.rgba.data());
      fresh = true;
    }
    memory = picture::PixelMemory{reinterpret_cast<std::uint8_t*>(s.rgba.data()),
                                  4 * width,
                                  width,
                                  height,
                                  4,
                                  kCanvasChannels};
    return true;
  }

  // The presenter writes no alpha: the sent pixels are made opaque, then put.
  void Send(const picture::Rect* rects, int count) override {
    auto& s = State();
    const picture::Rect whole{0, 0, s.canvasWidth, s.canvasHeight};
    for (int i = 0; i < std::max(count, 1); ++i) {
      const picture::Rect& r = count == 0 ? whole : rects[i];
      for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* row = &s.rgba[static_cast<std::size_t>(y) * s.canvasWidth + r.x];
        for (int x = 0; x < r.w; ++x) row[x] |= kOpaque;
      }
      PagePut(r.x, r.y, r.w, r.h);
    }
  }
};

CanvasOutput& Canvas() {
  static CanvasOutput canvas;
  return canvas;
}

void Grow(picture::Box& box, const picture::Box& more) {
  if (more.Empty()) return;
  box = box.Empty() ? more
                    : picture::Box{std::min(box.x0, more.x0), std::min(box.y0, more.y0),
                                   std::max(box.x1, more.x1), std::max(box.y1, more.y1)};
}

}  // namespace

bool TakeScreen(std::uintptr_t windowId, int width, int height, int bitsPerPixel,
                std::string& why) {
  auto& s = State();
  if (std::find(s.windows.begin(), s.windows.end(), windowId) == s.windows.end()) {
    why = "the window to take the screen for is not open";
    return false;
  }
  if (width <= 0 || height <= 0 || bitsPerPixel != 8) {
    why = "only a palette picture of 8 bits per pixel can be shown";
    return false;
  }
  s.screenTaken = true;
  s.screenWindow = windowId;
  s.presenter.ScaleAs(platform::PictureScaling::kFit, 1);
  s.presenter.Start(width, height);
  s.changedSinceFrame = picture::Box{};
  PageTakeScreen(width, height);
  const picture::ShownPicture& shown = s.presenter.Shown();
  PageSetPicture(shown.Indices(), width, height, shown.Colours());
  return true;
}

void Show(const platform::Frame& frame) {
  auto& s = State();
  const picture::ShownPicture& shown = s.presenter.Shown();
  // Only a frame of the taken screen's size can be shown; anything else has nowhere to go.
  if (!s.screenTaken || frame.pixels == nullptr || frame.width != shown.Width() ||
      frame.height != shown.Height() || frame.pitch < frame.width)
    return;
  s.presenter.Show(frame, Canvas());
  Grow(s.changedSinceFrame, s.presenter.LastChange());
  if (!frame.unlocked) return;
  const picture::Box& c = s.changedSinceFrame;
  PageFrame(c.x0, c.y0, c.x1, c.y1);
  s.changedSinceFrame = picture::Box{};
}

}  // namespace web_device

// The page's canvas has another size: the picture as last shown is drawn on it at once.
extern "C" EMSCRIPTEN_KEEPALIVE void spray_redraw() {
  auto& s = web_device::State();
  if (s.presenter.Shown().Width() > 0) s.presenter.RedrawAll(web_device::Canvas());
}
