// The window's icon: the packaged PNG, embedded at build time (cmake/EmbedFile.cmake) and read
// with libpng on a thread of its own from when the desktop is first used, so that the window's
// first frame does not wait for it.
#include "window_icon.h"

#include <png.h>

#include <cstddef>
#include <future>
#include <vector>

namespace embedded {
extern const unsigned char spray_icon_png[];
extern const std::size_t spray_icon_png_size;
}  // namespace embedded

namespace desktop_device {
namespace {

struct Icon {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // empty when the picture could not be read
};

Icon ReadIcon() {
  Icon icon;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, embedded::spray_icon_png,
                                        embedded::spray_icon_png_size))
    return icon;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return icon;
  }
  icon.width = static_cast<int>(image.width);
  icon.height = static_cast<int>(image.height);
  icon.rgba = std::move(rgba);
  return icon;
}

std::shared_future<Icon>& IconRead() {
  static std::shared_future<Icon> read;
  return read;
}

}  // namespace

void StartReadingToyIcon() {
  std::shared_future<Icon>& read = IconRead();
  if (!read.valid()) read = std::async(std::launch::async, ReadIcon).share();
}

void SetToyIcon(WindowSystem& system, std::uintptr_t window) {
  StartReadingToyIcon();
  const Icon& icon = IconRead().get();
  if (icon.rgba.empty()) return;
  system.SetIcon(window, IconPicture{icon.width, icon.height, icon.rgba.data()});
}

}  // namespace desktop_device
