// A test picture and the checks of what a PNG file holds, for the tests of picture files.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "indexed_png.h"

namespace png_picture {

// Runs `write` under a file size limit far below a picture's PNG, so that its writes fail with
// EFBIG part-way through (SIGXFSZ ignored); its result.
template <class Write>
bool UnderASmallFileSizeLimit(Write write) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 512;
  auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const bool result = write();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  return result;
}

// A folder of its own under /tmp for each test, removed with everything in it afterwards.
class TemporaryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/spray-picture-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string folder_;
};

using platform::IndexedPicture;

// A 640 x 480 picture whose indices and colours all differ from their neighbours'.
struct TestPicture {
  std::vector<BYTE> indices = std::vector<BYTE>(640 * 480);
  PALETTEENTRY palette[256];
  TestPicture() {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) indices[y * 640 + x] = static_cast<BYTE>(x * 7 + y * 3);
    for (int i = 0; i < 256; ++i)
      palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 5),
                    PC_NOCOLLAPSE};
  }
  IndexedPicture Picture() const { return {640, 480, indices.data(), palette}; }
};

// Whether the PNG file shows exactly the picture, and holds it as a palette picture.
inline ::testing::AssertionResult HoldsThePicture(const std::string& path,
                                                  const TestPicture& want) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return ::testing::AssertionFailure() << path << ": " << image.message;
  const bool indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    return ::testing::AssertionFailure() << path << ": " << image.message;
  if (image.width != 640 || image.height != 480)
    return ::testing::AssertionFailure() << "size " << image.width << " x " << image.height;
  if (!indexed) return ::testing::AssertionFailure() << "not a palette picture";
  for (std::size_t i = 0; i < want.indices.size(); ++i) {
    const PALETTEENTRY& c = want.palette[want.indices[i]];
    if (rgb[3 * i] != c.peRed || rgb[3 * i + 1] != c.peGreen || rgb[3 * i + 2] != c.peBlue)
      return ::testing::AssertionFailure() << "pixel " << i % 640 << " " << i / 640 << " differs";
  }
  return ::testing::AssertionSuccess();
}

inline std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace png_picture
