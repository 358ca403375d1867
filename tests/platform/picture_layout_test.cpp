// Where each scaling choice puts the 640 x 480 picture, and the shares of a sharp fit's blended
// edges.
#include <gtest/gtest.h>

#include <numeric>

#include "picture_layout.h"
#include "sharp_fit.h"

namespace {

using platform::PictureScaling;

struct LayoutCase {
  int outputWidth, outputHeight;
  PictureScaling scaling;
  int factor;
  int x, y, width, height;
  bool blended;
};

TEST(FitPicture, PlacesThePictureAsChosen) {
  const LayoutCase cases[] = {
      {1920, 1080, PictureScaling::kLargestWhole, 1, 320, 60, 1280, 960, false},
      {1366, 768, PictureScaling::kLargestWhole, 1, 363, 144, 640, 480, false},
      {1920, 1080, PictureScaling::kWhole, 1, 640, 300, 640, 480, false},
      {1920, 1080, PictureScaling::kWhole, 9, 320, 60, 1280, 960, false},  // as far as it fits
      {3840, 2160, PictureScaling::kWhole, 3, 960, 360, 1920, 1440, false},
      {1366, 768, PictureScaling::kFit, 1, 171, 0, 1024, 768, true},
      {1600, 900, PictureScaling::kFit, 1, 200, 0, 1200, 900, true},
      {1280, 1024, PictureScaling::kFit, 1, 0, 32, 1280, 960, false},  // a whole factor fits
      {2560, 1440, PictureScaling::kFit, 1, 320, 0, 1920, 1440, false},
      {641, 481, PictureScaling::kFit, 1, 0, 0, 641, 480, true},
      // Smaller than the picture: shrunk keeping the shape, whatever was chosen.
      {320, 240, PictureScaling::kFit, 1, 0, 0, 320, 240, false},
      {500, 500, PictureScaling::kWhole, 2, 0, 62, 500, 375, false},
      {0, 480, PictureScaling::kFit, 1, 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    const auto l =
        picture::FitPicture(640, 480, c.outputWidth, c.outputHeight, c.scaling, c.factor);
    EXPECT_EQ(l.x, c.x) << c.outputWidth << " x " << c.outputHeight;
    EXPECT_EQ(l.y, c.y) << c.outputWidth << " x " << c.outputHeight;
    EXPECT_EQ(l.width, c.width) << c.outputWidth << " x " << c.outputHeight;
    EXPECT_EQ(l.height, c.height) << c.outputWidth << " x " << c.outputHeight;
    EXPECT_EQ(l.blended, c.blended) << c.outputWidth << " x " << c.outputHeight;
  }
}

// Each picture pixel gets as much of the output as its size says (out / picture), give or take
// the rounding of the 256ths, and an output pixel blends only across a picture pixel's edge.
TEST(NextShares, GiveEachPicturePixelItsPart) {
  const std::pair<int, int> sizes[] = {{640, 1024}, {480, 768},  {640, 1200}, {480, 481},
                                       {640, 640},  {640, 1280}, {5, 8}};
  for (const auto& [picture, out] : sizes) {
    const std::vector<int> shares = picture::NextShares(picture, out);
    ASSERT_EQ(shares.size(), static_cast<std::size_t>(out));
    std::vector<long> part(picture, 0);  // in 256ths of an output pixel
    for (int o = 0; o < out; ++o) {
      const int source = picture::SourceOf(o, picture, out);
      ASSERT_GE(shares[o], 0);
      ASSERT_LT(shares[o], 256);
      part[source] += 256 - shares[o];
      if (shares[o] > 0) {
        ASSERT_LT(source + 1, picture) << "blends past the last pixel at " << o;
        part[source + 1] += shares[o];
      }
    }
    for (int p = 0; p < picture; ++p)
      EXPECT_NEAR(part[p], 256.0 * out / picture, 2.0) << picture << " -> " << out << " at " << p;
    if (out % picture == 0) {
      EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 0) << "a whole factor blends";
    }
  }
}

}  // namespace
