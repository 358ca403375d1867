// The palette table: sample shades of each ramp, what each ramp looks like, and rebuilding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "palette_table.h"

namespace {

class PaletteTableTest : public ::testing::Test {
 protected:
  // The table is a global that outlives each test. Zeroed first, an entry the build misses keeps
  // flags of 0 and fails the PC_NOCOLLAPSE checks, even where its colour should be black.
  void SetUp() override { std::memset(PaletteTable, 0, sizeof PaletteTable); }
};

struct Row {
  int index;
  BYTE red, green, blue;
};

// Shown in a test's name as its values (GoogleTest would print the bytes).
void PrintTo(const Row& row, std::ostream* os) {
  *os << "index " << row.index << ": " << int(row.red) << ", " << int(row.green) << ", "
      << int(row.blue);
}

class RampShadeTest : public PaletteTableTest, public ::testing::WithParamInterface<Row> {};

TEST_P(RampShadeTest, HoldsTheRampColour) {
  const Row& row = GetParam();
  BuildPaletteTable();
  const PALETTEENTRY& e = PaletteTable[row.index];
  EXPECT_EQ(e.peRed, row.red);
  EXPECT_EQ(e.peGreen, row.green);
  EXPECT_EQ(e.peBlue, row.blue);
  EXPECT_EQ(e.peFlags, PC_NOCOLLAPSE);
}

// An index is 64 * ramp + shade and a level is 4 * shade, so 127 is ramp 1, shade 63: red 252. The
// rows take both ends of each ramp, where a slip of one index would show. Each index may appear
// only once, since it makes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Shades, RampShadeTest,
    ::testing::Values(Row{0, 0, 0, 0}, Row{1, 4, 4, 4}, Row{2, 8, 8, 8}, Row{63, 252, 252, 252},
                      Row{64, 0, 0, 0}, Row{65, 4, 0, 0}, Row{127, 252, 0, 0}, Row{128, 0, 0, 0},
                      Row{129, 0, 4, 0}, Row{191, 0, 252, 0}, Row{192, 0, 0, 0}, Row{193, 0, 0, 4},
                      Row{255, 0, 0, 252}),
    [](const auto& info) { return "Index" + std::to_string(info.param.index); });

// What a person sees of each ramp: one colour only, from black up to its brightest in even steps,
// no two shades alike.
TEST_F(PaletteTableTest, EachRampIsOneColourFromBlackUpInEvenSteps) {
  struct Ramp {
    const char* name;
    bool red, green, blue;
  };
  const Ramp ramps[] = {
      {"grey", true, true, true},
      {"red", true, false, false},
      {"green", false, true, false},
      {"blue", false, false, true},
  };
  BuildPaletteTable();
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(ramps[r].name);
    int step = 0;
    for (int shade = 0; shade < 64; ++shade) {
      SCOPED_TRACE("shade " + std::to_string(shade));
      const PALETTEENTRY& e = PaletteTable[64 * r + shade];
      // The brightest channel serves as the level, so light in a channel the ramp should not have
      // fails the checks below.
      const int level = std::max({e.peRed, e.peGreen, e.peBlue});
      EXPECT_EQ(e.peRed, ramps[r].red ? level : 0);
      EXPECT_EQ(e.peGreen, ramps[r].green ? level : 0);
      EXPECT_EQ(e.peBlue, ramps[r].blue ? level : 0);
      EXPECT_EQ(e.peFlags, PC_NOCOLLAPSE);
      // The step is measured, not assumed. At shade 0 it is still 0, which demands black; with a
      // step of 4, shade 63 must be 252.
      if (shade == 1) step = level;
      EXPECT_EQ(level, shade * step) << "from black, in even steps";
    }
    // An all-black ramp would pass every level check above with a step of 0.
    EXPECT_GT(step, 0) << "no two shades alike";
  }
}

TEST_F(PaletteTableTest, EntriesAreThePlatformLayoutWithNothingBetween) {
  BuildPaletteTable();
  static_assert(sizeof PaletteTable == 1024);
  const auto* bytes = reinterpret_cast<const BYTE*>(PaletteTable);
  // Entry 65 starts at byte 260 and is shade 1 of the red ramp.
  const BYTE entry65[4] = {4, 0, 0, 4};  // red, green, blue, flags
  EXPECT_EQ(std::memcmp(bytes + 65 * 4, entry65, 4), 0);
}

TEST_F(PaletteTableTest, ASecondBuildUndoesEveryChange) {
  BuildPaletteTable();
  PALETTEENTRY first[256];
  std::memcpy(first, PaletteTable, sizeof first);
  // These edits change all four bytes of entries 0 and 100, but only the flags of the last, so the
  // rebuild must write every field again.
  PaletteTable[0] = {1, 2, 3, 0};
  PaletteTable[100] = {255, 255, 255, 255};
  PaletteTable[255].peFlags = 0;
  BuildPaletteTable();
  EXPECT_EQ(std::memcmp(first, PaletteTable, sizeof first), 0);
}

}  // namespace
