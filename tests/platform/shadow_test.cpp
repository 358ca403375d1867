// The shadow of the picture shown: the box a frame changed, found by the diff against it.
#include "shadow.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using picture::Box;
using picture::ShownPicture;

// A frame's indices, rows `pitch` bytes apart; the bytes past each row's end are not the
// picture's and hold junk.
struct Indices {
  int width, height, pitch;
  std::vector<BYTE> bytes;
  Indices(int w, int h, int padding = 0)
      : width(w), height(h), pitch(w + padding), bytes(static_cast<std::size_t>(pitch) * h, 0) {
    for (int y = 0; y < h; ++y)
      for (int x = w; x < pitch; ++x) bytes[static_cast<std::size_t>(y) * pitch + x] = 0xEE;
  }
  BYTE& At(int x, int y) { return bytes[static_cast<std::size_t>(y) * pitch + x]; }
};

struct Point {
  int x, y;  // negative: counted from the right or bottom edge (-1 is the last column or row)
};

struct ChangeCase {
  std::string name;
  std::vector<Point> changed;
  Box expected;  // with -1 standing for the width or height as above, -2 one before it
};

int Resolve(int value, int size) {
  return value < 0 ? size + 1 + value : value;
}

// Every edge and corner, a single pixel and the box that spans several changes. The widths are
// the program's and ones that are no multiple of the eight bytes the diff compares at a time.
TEST(ShownPicture, TheChangedBoxHoldsExactlyTheChangedIndices) {
  const ChangeCase cases[] = {
      {"top-left corner", {{0, 0}}, {0, 0, 1, 1}},
      {"top-right corner", {{-1, 0}}, {-2, 0, -1, 1}},
      {"bottom-left corner", {{0, -1}}, {0, -2, 1, -1}},
      {"bottom-right corner", {{-1, -1}}, {-2, -2, -1, -1}},
      {"top edge", {{5, 0}}, {5, 0, 6, 1}},
      {"bottom edge", {{5, -1}}, {5, -2, 6, -1}},
      {"left edge", {{0, 6}}, {0, 6, 1, 7}},
      {"right edge", {{-1, 6}}, {-2, 6, -1, 7}},
      {"inside", {{9, 7}}, {9, 7, 10, 8}},
      {"two pixels", {{3, 2}, {11, 9}}, {3, 2, 12, 10}},
      {"the first and last rows", {{7, 0}, {2, -1}}, {2, 0, 8, -1}},
      {"opposite corners", {{0, 0}, {-1, -1}}, {0, 0, -1, -1}},
      {"a row", {{0, 4}, {-1, 4}}, {0, 4, -1, 5}},
  };
  for (const auto& [width, height, padding] :
       std::vector<std::array<int, 3>>{{640, 480, 0}, {21, 13, 0}, {21, 13, 5}, {13, 11, 3}}) {
    for (const ChangeCase& c : cases) {
      SCOPED_TRACE(c.name + " in " + std::to_string(width) + " x " + std::to_string(height) +
                   ", pitch " + std::to_string(width + padding));
      ShownPicture shown;
      shown.Reset(width, height);
      Indices frame(width, height, padding);
      for (const Point& p : c.changed)
        frame.At(Resolve(p.x, width - 1), Resolve(p.y, height - 1)) = 7;
      const Box expected{Resolve(c.expected.x0, width), Resolve(c.expected.y0, height),
                         Resolve(c.expected.x1, width), Resolve(c.expected.y1, height)};
      EXPECT_EQ(shown.TakeIndices(frame.bytes.data(), frame.pitch), expected);
      // The shadow holds the frame now: the same frame again changes nothing.
      for (const Point& p : c.changed)
        EXPECT_EQ(shown.At(Resolve(p.x, width - 1), Resolve(p.y, height - 1)), 7);
      EXPECT_TRUE(shown.TakeIndices(frame.bytes.data(), frame.pitch).Empty());
    }
  }
}

TEST(ShownPicture, AnUnchangedFrameChangesNothing) {
  ShownPicture shown;
  shown.Reset(640, 480);
  Indices frame(640, 480, 16);  // junk past each row's end is no change
  EXPECT_EQ(shown.TakeIndices(frame.bytes.data(), frame.pitch), Box{});
  EXPECT_TRUE(Box{}.Empty());
}

TEST(ShownPicture, AFrameOfChangesBuildsUpInTheShadow) {
  ShownPicture shown;
  shown.Reset(16, 9);
  Indices frame(16, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 16; ++x) frame.At(x, y) = static_cast<BYTE>(x * 16 + y);
  EXPECT_EQ(shown.TakeIndices(frame.bytes.data(), frame.pitch), shown.Whole());
  frame.At(15, 8) = 0;  // back to what it was at the reset
  EXPECT_EQ(shown.TakeIndices(frame.bytes.data(), frame.pitch), (Box{15, 8, 16, 9}));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(shown.Indices()[y * 16 + x], frame.At(x, y)) << x << ", " << y;
  shown.Reset(16, 9);  // a new picture is all index 0 again
  EXPECT_EQ(shown.At(3, 4), 0);
}

TEST(ShownPicture, ColoursChangeOnlyWhenAColourDoes) {
  ShownPicture shown;
  shown.Reset(8, 8);
  std::array<PALETTEENTRY, 256> palette{};
  EXPECT_FALSE(shown.TakeColours(nullptr)) << "no palette is all black, as at the start";
  EXPECT_FALSE(shown.TakeColours(palette.data()));
  palette[255] = PALETTEENTRY{0, 0, 1, 0};
  EXPECT_TRUE(shown.TakeColours(palette.data()));
  EXPECT_EQ(shown.Colours()[255].peBlue, 1);
  EXPECT_FALSE(shown.TakeColours(palette.data()));
  palette[255].peFlags = 0x04;  // flags are no colour, and are not kept
  EXPECT_FALSE(shown.TakeColours(palette.data()));
  EXPECT_EQ(shown.Colours()[255].peFlags, 0);
  EXPECT_TRUE(shown.TakeColours(nullptr));
  EXPECT_EQ(shown.Colours()[255].peBlue, 0);
}

}  // namespace
