// The size of the Alt+Enter window: the largest whole enlargement that leaves room on the desktop
// for the window's frame, never less than the picture itself.
#include <gtest/gtest.h>

#include "picture_layout.h"

namespace {

struct FactorCase {
  int usableWidth, usableHeight, factor;
};

TEST(WindowFactor, LeavesRoomForTheFrame) {
  const FactorCase cases[] = {
      {1920, 1080, 2}, {1920, 1048, 2},  // a panel at the top still leaves room for 960 rows
      {1600, 1000, 1}, {1366, 768, 1},  {2560, 1440, 2}, {3840, 2160, 4},
      {1312, 1024, 2}, {1311, 1024, 1},  // the frame's room on the sides, to the pixel
      {640, 480, 1},   {0, 0, 1},        // smaller than the picture: the picture as it is
  };
  for (const auto& c : cases)
    EXPECT_EQ(picture::WindowFactor(640, 480, c.usableWidth, c.usableHeight), c.factor)
        << c.usableWidth << " x " << c.usableHeight;
}

}  // namespace
