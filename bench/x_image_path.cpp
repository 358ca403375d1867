// The naive baseline of present_bench (x_image_path.h).
#include "x_image_path.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

#include "palette_table.h"

namespace {

// Turns a picture of palette indices into 32-bit pixels in client memory and sends a full-screen
// image to the X server for each frame. Open prepares the connection, window, image and colour
// lookup that Show works from, and Close releases them, also when Open finds the image unusable.
// Show before a successful Open returns without drawing. XScreenSize is independent of this and
// uses a short connection of its own.
constexpr int kPictureWidth = 640, kPictureHeight = 480;

}  // namespace

bool XScreenSize(int& width, int& height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  width = DisplayWidth(display, DefaultScreen(display));
  height = DisplayHeight(display, DefaultScreen(display));
  XCloseDisplay(display);
  return true;
}

bool WholeImagePath::Open(std::string& why) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    why = "no X server";
    return false;
  }
  display_ = display;
  const int screen = DefaultScreen(display);
  width_ = DisplayWidth(display, screen);
  height_ = DisplayHeight(display, screen);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixmap = None;
  window_ = XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixmap, &attributes);
  XMapRaised(display, window_);
  // The image starts without pixels: passing 0 bytes per line lets Xlib work out the row length,
  // which then sizes the buffer.
  XImage* image = XCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
      ZPixmap, 0, nullptr, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 32, 0);
  if (image == nullptr || image->bits_per_pixel != 32) {
    why = "the screen is not 32 bits a pixel";
    // image_ is not set yet, so Close would miss this image.
    if (image != nullptr) XDestroyImage(image);
    Close();
    return false;
  }
  // Taken from the C heap because XDestroyImage releases it with free.
  image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line),
                                               static_cast<std::size_t>(height_)));
  image_ = image;
  gc_ = XCreateGC(display, window_, 0, nullptr);
  BuildPaletteTable();
  // Packs each colour as red, green, blue from bit 16 down: index 127 is red at 252, so it becomes
  // 0xFC0000.
  for (int i = 0; i < 256; ++i)
    pixelOf_[i] = static_cast<std::uint32_t>(PaletteTable[i].peRed) << 16 |
                  static_cast<std::uint32_t>(PaletteTable[i].peGreen) << 8 | PaletteTable[i].peBlue;
  XSync(display, False);
  return true;
}

void WholeImagePath::Close() {
  auto* display = static_cast<Display*>(display_);
  if (display == nullptr) return;
  // The connection closes last, since the calls before it still need it.
  if (image_ != nullptr) XDestroyImage(static_cast<XImage*>(image_));  // frees its pixels too
  if (gc_ != nullptr) XFreeGC(display, static_cast<GC>(gc_));
  if (window_ != 0) XDestroyWindow(display, window_);
  XCloseDisplay(display);
  display_ = image_ = gc_ = nullptr;
  window_ = 0;
}

void WholeImagePath::Show(const std::vector<BYTE>& picture) {
  auto* display = static_cast<Display*>(display_);
  auto* image = static_cast<XImage*>(image_);
  if (display == nullptr || image == nullptr) return;
  // On a 1920 x 1080 screen the factor is min(3, 2) = 2, leaving margins of 320 and 60. On a
  // screen smaller than the picture it stays 1 and the margins turn negative, which crops the
  // picture evenly.
  const int factor = std::max(1, std::min(width_ / kPictureWidth, height_ / kPictureHeight));
  const int left = (width_ - kPictureWidth * factor) / 2,
            top = (height_ - kPictureHeight * factor) / 2;
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image->data + static_cast<std::size_t>(y) *
                                                                   image->bytes_per_line);
    const int py = (y - top) / factor;
    for (int x = 0; x < width_; ++x) {
      const int px = (x - left) / factor;
      // The tests against left and top are needed because division truncates towards zero: at
      // factor 2, x = left - 1 gives px = 0, which would pass as inside.
      const bool inside = x >= left && y >= top && px < kPictureWidth && py < kPictureHeight;
      row[x] = inside ? pixelOf_[picture[static_cast<std::size_t>(py) * kPictureWidth + px]] : 0;
    }
  }
  XPutImage(display, window_, static_cast<GC>(gc_), image, 0, 0, 0, 0,
            static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  XSync(display, False);  // shown: the X server has done it all
}

std::string WholeImagePath::OutputSize() const {
  return std::to_string(width_) + "x" + std::to_string(height_);
}
