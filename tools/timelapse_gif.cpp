// The time-lapse GIF, written through giflib; see timelapse_gif.h.
#include "timelapse_gif.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "temporary_file.h"

namespace tools {
namespace {

struct Box {
  int x0, y0, x1, y1;  // x1, y1 one past
};

// The smallest box holding every pixel that differs; 1 x 1 at the corner when none does (a GIF
// frame has at least one pixel).
Box ChangedBox(const std::vector<BYTE>& before, const std::vector<BYTE>& now, int width,
               int height) {
  Box box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const BYTE* a = &before[static_cast<std::size_t>(y) * width];
    const BYTE* b = &now[static_cast<std::size_t>(y) * width];
    if (std::memcmp(a, b, static_cast<std::size_t>(width)) == 0) continue;
    int left = 0, right = width;
    while (a[left] == b[left]) ++left;
    while (a[right - 1] == b[right - 1]) --right;
    box = {std::min(box.x0, left), std::min(box.y0, y), std::max(box.x1, right), y + 1};
  }
  if (box.x1 == 0) return {0, 0, 1, 1};
  return box;
}

}  // namespace

bool TimelapseGif::Failed(const char* what, std::string& why) {
  why = std::string(what) + " " + path_ + ": " +
        (gif_ != nullptr ? GifErrorString(gif_->Error) : std::strerror(errno));
  return false;
}

bool TimelapseGif::Open(const std::string& path, int width, int height, const PALETTEENTRY* palette,
                        std::string& why) {
  path_ = path;
  width_ = width;
  height_ = height;
  fd_ = platform::CreateHiddenTemporary(platform::FolderPrefixOf(path), temporary_);
  if (fd_ < 0) return Failed("cannot create a file for", why);
  int error = 0;
  const int handle = dup(fd_);
  gif_ = handle < 0 ? nullptr : EGifOpenFileHandle(handle, &error);
  if (gif_ == nullptr) {
    if (handle >= 0) close(handle);
    why = "cannot write " + path + ": " + GifErrorString(error);
    return false;
  }
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = {palette[i].peRed, palette[i].peGreen, palette[i].peBlue};
  ColorMapObject* map = GifMakeMapObject(256, colours);
  EGifSetGifVersion(gif_, true);
  const bool ok = map != nullptr && EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  if (!ok) return Failed("cannot write", why);
  // Loops for ever (the application extension every browser reads).
  static const GifByteType kLoop[3] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") != GIF_OK ||
      EGifPutExtensionBlock(gif_, 3, kLoop) != GIF_OK || EGifPutExtensionTrailer(gif_) != GIF_OK)
    return Failed("cannot write", why);
  previous_.assign(static_cast<std::size_t>(width) * height, 0);
  return true;
}

bool TimelapseGif::Add(const std::vector<BYTE>& picture, int centiseconds, std::string& why) {
  const Box box =
      first_ ? Box{0, 0, width_, height_} : ChangedBox(previous_, picture, width_, height_);
  first_ = false;
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = centiseconds;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
      EGifPutImageDesc(gif_, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, false, nullptr) !=
          GIF_OK)
    return Failed("cannot write", why);
  for (int y = box.y0; y < box.y1; ++y) {
    auto* row = const_cast<GifPixelType*>(&picture[static_cast<std::size_t>(y) * width_ + box.x0]);
    if (EGifPutLine(gif_, row, box.x1 - box.x0) != GIF_OK) return Failed("cannot write", why);
  }
  previous_ = picture;
  return true;
}

bool TimelapseGif::Finish(std::string& why) {
  int error = 0;
  const int closed = EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  if (closed != GIF_OK) {
    why = "cannot write " + path_ + ": " + GifErrorString(error);
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (platform::FlushAndClose(fd) != 0) return Failed("cannot finish", why);
  if (platform::NameReplacing(temporary_, path_) != 0) return Failed("cannot name", why);
  temporary_.clear();
  return true;
}

TimelapseGif::~TimelapseGif() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) platform::RemoveFile(temporary_);
}

}  // namespace tools
