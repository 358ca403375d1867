// spray-picture --replay on a picture the tool itself painted: the picture again byte for byte,
// and a time-lapse GIF with the frames and delays asked for, each frame after the first only the
// rectangle that changed, the last one showing the picture.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bad_recordings.h"
#include "png_picture.h"

namespace {

class TimelapseTest : public png_picture::TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    picture_ = folder_ + "/walk.png";
    ASSERT_EQ(Tool({picture_}), 0);  // the square spiral walk, with its recording
  }
  int Tool(const std::vector<std::string>& arguments) {
    std::string command = std::string("'") + SPRAY_PICTURE + "'";
    for (const std::string& a : arguments) command += " '" + a + "'";
    command += " >/dev/null 2>'" + folder_ + "/err'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string picture_;
};

// The picture's colours, three bytes a pixel.
std::vector<unsigned char> PngColours(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

struct Gif {
  int frames = 0;
  std::vector<int> delays;
  bool laterFramesSmaller = true;
  std::vector<unsigned char> lastColours;  // the canvas after every frame, three bytes a pixel
};

Gif ReadGif(const std::string& path) {
  Gif out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) return out;
  std::vector<GifByteType> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);
  out.frames = gif->ImageCount;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& frame = gif->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    out.delays.push_back(control.DelayTime);
    const GifImageDesc& d = frame.ImageDesc;
    if (i == 0 && (d.Width != 640 || d.Height != 480)) out.laterFramesSmaller = false;
    if (i > 0 && d.Width * d.Height >= 640 * 480 / 2) out.laterFramesSmaller = false;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x)
        canvas[static_cast<std::size_t>(d.Top + y) * gif->SWidth + d.Left + x] =
            frame.RasterBits[y * d.Width + x];
  }
  for (GifByteType index : canvas) {
    const GifColorType& c = gif->SColorMap->Colors[index];
    out.lastColours.insert(out.lastColours.end(), {c.Red, c.Green, c.Blue});
  }
  DGifCloseFile(gif, &error);
  return out;
}

TEST_F(TimelapseTest, ReplayGivesThePictureByteForByteAndTheTimelapseAsAsked) {
  const std::string out = folder_ + "/again.png", gif = folder_ + "/growing.gif";
  ASSERT_EQ(Tool({"--replay=" + picture_, "--out=" + out, "--timelapse=" + gif, "--seconds=4",
                  "--fps=10"}),
            0)
      << bad_recordings::Read(folder_ + "/err");
  EXPECT_EQ(bad_recordings::Read(out), bad_recordings::Read(picture_));
  const Gif read = ReadGif(gif);
  EXPECT_EQ(read.frames, 40);
  EXPECT_EQ(read.delays, std::vector<int>(40, 10));
  EXPECT_TRUE(read.laterFramesSmaller);
  const std::vector<unsigned char> colours = PngColours(picture_);
  ASSERT_EQ(colours.size(), 640u * 480u * 3u);
  EXPECT_TRUE(read.lastColours == colours) << "the last frame is the picture";
}

// Delays are whole hundredths of a second: at 30 frames a second they take turns so that the
// GIF lasts the seconds asked.
TEST_F(TimelapseTest, DelaysAddUpToTheLengthAskedFor) {
  const std::string gif = folder_ + "/growing.gif";
  ASSERT_EQ(Tool({"--replay=" + picture_, "--timelapse=" + gif, "--seconds=2", "--fps=30"}), 0);
  const Gif read = ReadGif(gif);
  ASSERT_EQ(read.frames, 60);
  int total = 0;
  for (int d : read.delays) {
    EXPECT_TRUE(d == 3 || d == 4) << d;
    total += d;
  }
  EXPECT_EQ(total, 200);
}

}  // namespace
