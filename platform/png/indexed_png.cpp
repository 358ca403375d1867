// Writes a palette picture as an indexed PNG through libpng, straight to a file descriptor.
//
// libpng reports errors by a long jump back to the setjmp below; its error and write callbacks
// keep the reason (the system's for a failed write, e.g. a full disk) instead of printing it, so
// the caller can say in one line why the picture could not be written.
#include "indexed_png.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

struct Output {
  int fd;
  char reason[200];
};

void KeepReason(Output& out, const char* reason) {
  if (out.reason[0] == '\0') std::snprintf(out.reason, sizeof out.reason, "%s", reason);
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  KeepReason(*static_cast<Output*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto& out = *static_cast<Output*>(png_get_io_ptr(png));
  while (length > 0) {
    const ssize_t written = write(out.fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      KeepReason(out, written < 0 ? std::strerror(errno) : "nothing could be written");
      png_error(png, "write error");
    }
    data += written;
    length -= static_cast<png_size_t>(written);
  }
}

void OnFlush(png_structp) {}

}  // namespace

bool WriteIndexedPng(int fd, const IndexedPicture& picture, std::string& why) {
  if (picture.width <= 0 || picture.height <= 0 || picture.indices == nullptr ||
      picture.palette == nullptr) {
    why = "there is no picture";
    return false;
  }
  png_color colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = {picture.palette[i].peRed, picture.palette[i].peGreen, picture.palette[i].peBlue};
  Output out{fd, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    why = "libpng could not start";
    return false;
  }
  // Nothing with a destructor lives in this frame from here on: a long jump skips destructors.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    why = out.reason;
    return false;
  }
  png_set_write_fn(png, &out, OnWrite, OnFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, picture.indices + static_cast<std::ptrdiff_t>(y) * picture.width);
  if (picture.recording != nullptr && picture.recording[0] != '\0') {
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_zTXt;
    text.key = const_cast<png_charp>(kRecordingKeyword);
    text.text = const_cast<png_charp>(picture.recording);
    png_set_text(png, info, &text, 1);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace platform
