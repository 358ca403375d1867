// The palette table: its telling rows, the rules every built entry keeps, and rebuilding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "palette_table.h"

namespace {

class PaletteTableTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(PaletteTable, 0, sizeof PaletteTable); }
};

struct Row {
  int index;
  BYTE red, green, blue;
};

class TellingRowTest : public PaletteTableTest, public ::testing::WithParamInterface<Row> {};

TEST_P(TellingRowTest, HoldsTheRampColour) {
  const Row& row = GetParam();
  BuildPaletteTable();
  const PALETTEENTRY& e = PaletteTable[row.index];
  EXPECT_EQ(e.peRed, row.red);
  EXPECT_EQ(e.peGreen, row.green);
  EXPECT_EQ(e.peBlue, row.blue);
  EXPECT_EQ(e.peFlags, PC_NOCOLLAPSE);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TellingRowTest,
    ::testing::Values(Row{0, 0, 0, 0}, Row{1, 4, 4, 4}, Row{2, 8, 8, 8}, Row{63, 252, 252, 252},
                      Row{64, 0, 0, 0}, Row{65, 4, 0, 0}, Row{127, 252, 0, 0}, Row{128, 0, 0, 0},
                      Row{129, 0, 4, 0}, Row{191, 0, 252, 0}, Row{192, 0, 0, 0}, Row{193, 0, 0, 4},
                      Row{255, 0, 0, 252}),
    [](const auto& info) { return "Index" + std::to_string(info.param.index); });

TEST_F(PaletteTableTest, EveryEntryFollowsTheRampRule) {
  BuildPaletteTable();
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE("index " + std::to_string(i));
    const PALETTEENTRY& e = PaletteTable[i];
    const int ramp = i / 64;
    const int shade = 4 * (i % 64);
    EXPECT_EQ(e.peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(e.peRed, ramp == 0 || ramp == 1 ? shade : 0);
    EXPECT_EQ(e.peGreen, ramp == 0 || ramp == 2 ? shade : 0);
    EXPECT_EQ(e.peBlue, ramp == 0 || ramp == 3 ? shade : 0);
    EXPECT_LE(std::max({e.peRed, e.peGreen, e.peBlue}), 252);
  }
}

TEST_F(PaletteTableTest, EntriesAreThePlatformLayoutWithNothingBetween) {
  BuildPaletteTable();
  static_assert(sizeof PaletteTable == 1024);
  const auto* bytes = reinterpret_cast<const BYTE*>(PaletteTable);
  const BYTE entry65[4] = {4, 0, 0, 4};  // red, green, blue, flags
  EXPECT_EQ(std::memcmp(bytes + 65 * 4, entry65, 4), 0);
}

TEST_F(PaletteTableTest, ASecondBuildUndoesEveryChange) {
  BuildPaletteTable();
  PALETTEENTRY first[256];
  std::memcpy(first, PaletteTable, sizeof first);
  PaletteTable[0] = {1, 2, 3, 0};
  PaletteTable[100] = {255, 255, 255, 255};
  PaletteTable[255].peFlags = 0;
  BuildPaletteTable();
  EXPECT_EQ(std::memcmp(first, PaletteTable, sizeof first), 0);
}

}  // namespace
