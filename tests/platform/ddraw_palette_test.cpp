// Palettes: creation, writing ranges of entries, and changes shown at once. What a palette holds
// is read from the screen: attached to the primary surface, its colours are shown at once.
#include <cstring>
#include <string>

#include "ddraw_fixture.h"

namespace {

class PaletteTest : public DirectDrawTest {
 protected:
  void SetUp() override {
    DirectDrawTest::SetUp();
    TakeScreen();
  }
  void TearDown() override {
    if (palette != nullptr) palette->Release();
    surface->Release();
    directDraw->Release();
    DirectDrawTest::TearDown();
  }
};

TEST_F(PaletteTest, CreatePaletteRefusesWhatItCannotHonour) {
  LPDIRECTDRAWPALETTE made = reinterpret_cast<LPDIRECTDRAWPALETTE>(entries);
  EXPECT_EQ(directDraw->CreatePalette(0x0C, entries, nullptr, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(directDraw->CreatePalette(0x0C, nullptr, &made, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(directDraw->CreatePalette(0x0C, entries, &made, reinterpret_cast<IUnknown*>(entries)),
            DDERR_INVALIDPARAMS);
  EXPECT_EQ(directDraw->CreatePalette(DDPCAPS_INITIALIZE, entries, &made, nullptr),
            DDERR_UNSUPPORTED);
  EXPECT_EQ(directDraw->CreatePalette(0x0C | 0x100, entries, &made, nullptr), DDERR_UNSUPPORTED);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(headless::LiveDirectDraw().palettes, 0);
}

TEST(PaletteWithoutLevel, CreatePaletteNeedsTheCooperativeLevel) {
  headless::Reset();
  LPDIRECTDRAW fresh = nullptr;
  PALETTEENTRY entries[256]{};
  LPDIRECTDRAWPALETTE made = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &fresh, nullptr), DD_OK);
  EXPECT_EQ(fresh->CreatePalette(0x0C, entries, &made, nullptr), DDERR_NOCOOPERATIVELEVELSET);
  EXPECT_EQ(made, nullptr);
  fresh->Release();
  headless::Reset();
}

bool ShownPaletteIs(const PALETTEENTRY (&expected)[256]) {
  auto shown = headless::ShownPalette();
  return std::memcmp(shown.data(), expected, sizeof expected) == 0;
}

TEST_F(PaletteTest, InitialColoursComeFromTheArrayOnlyWhenAskedFor) {
  CreateRampPalette();
  ASSERT_EQ(surface->SetPalette(palette), DD_OK);
  EXPECT_TRUE(ShownPaletteIs(entries));

  LPDIRECTDRAWPALETTE blank = nullptr;
  ASSERT_EQ(directDraw->CreatePalette(DDPCAPS_8BIT, entries, &blank, nullptr), DD_OK);
  ASSERT_EQ(surface->SetPalette(blank), DD_OK);
  const PALETTEENTRY zero[256]{};
  EXPECT_TRUE(ShownPaletteIs(zero));
  blank->Release();
}

struct RangeCase {
  DWORD flags;
  DWORD start;
  DWORD count;
  bool nullEntries;
  HRESULT expected;
};

// Shown in a test's name as what it asks (GoogleTest would print the bytes).
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << "flags " << c.flags << ", start " << c.start << ", count " << c.count
      << (c.nullEntries ? ", no entries" : "");
}

class PaletteRangeTest : public PaletteTest, public ::testing::WithParamInterface<RangeCase> {};

// A refused write changes nothing; an accepted one changes exactly the entries it names.
TEST_P(PaletteRangeTest, EntriesStayWithinTheTable) {
  const RangeCase& c = GetParam();
  CreateRampPalette();
  ASSERT_EQ(surface->SetPalette(palette), DD_OK);
  PALETTEENTRY buffer[256]{};
  PALETTEENTRY* argument = c.nullEntries ? nullptr : buffer;
  EXPECT_EQ(palette->SetEntries(c.flags, c.start, c.count, argument), c.expected);
  PALETTEENTRY expected[256];
  std::memcpy(expected, entries, sizeof expected);
  if (c.expected == DD_OK)
    for (DWORD i = c.start; i < c.start + c.count; ++i) expected[i] = PALETTEENTRY{};
  EXPECT_TRUE(ShownPaletteIs(expected));
}

INSTANTIATE_TEST_SUITE_P(Ranges, PaletteRangeTest,
                         ::testing::Values(RangeCase{0, 0, 256, false, DD_OK},
                                           RangeCase{0, 255, 1, false, DD_OK},
                                           RangeCase{0, 256, 0, false, DD_OK},
                                           RangeCase{0, 255, 2, false, DDERR_INVALIDPARAMS},
                                           RangeCase{0, 256, 1, false, DDERR_INVALIDPARAMS},
                                           RangeCase{0, 0, 257, false, DDERR_INVALIDPARAMS},
                                           RangeCase{0, 0xFFFFFFFF, 2, false, DDERR_INVALIDPARAMS},
                                           RangeCase{0, 2, 0xFFFFFFFF, false, DDERR_INVALIDPARAMS},
                                           RangeCase{1, 0, 1, false, DDERR_INVALIDPARAMS},
                                           RangeCase{0, 0, 1, true, DDERR_INVALIDPARAMS}),
                         [](const auto& info) {
                           const RangeCase& c = info.param;
                           return (c.flags != 0 ? "Flags" + std::to_string(c.flags) : "") +
                                  "Start" + std::to_string(c.start) + "Count" +
                                  std::to_string(c.count) + (c.nullEntries ? "NoEntries" : "");
                         });

TEST_F(PaletteTest, AChangeToTheAttachedPaletteIsShownAtOnce) {
  CreateRampPalette();
  ASSERT_EQ(surface->SetPalette(palette), DD_OK);
  PALETTEENTRY orange{255, 128, 0, PC_NOCOLLAPSE};
  ASSERT_EQ(palette->SetEntries(0, 42, 1, &orange), DD_OK);
  auto shown = headless::ShownPalette();
  EXPECT_EQ(shown[42].peRed, 255);
  EXPECT_EQ(shown[42].peGreen, 128);
  EXPECT_EQ(shown[43].peRed, 43) << "only the entry written changed";
  EXPECT_EQ(headless::FramesShown(), 0);
}

TEST_F(PaletteTest, AChangeToAPaletteNotAttachedShowsNothing) {
  CreateRampPalette();
  ASSERT_EQ(surface->SetPalette(palette), DD_OK);
  LPDIRECTDRAWPALETTE other = nullptr;
  ASSERT_EQ(directDraw->CreatePalette(DDPCAPS_8BIT, entries, &other, nullptr), DD_OK);
  PALETTEENTRY orange{255, 128, 0, PC_NOCOLLAPSE};
  ASSERT_EQ(other->SetEntries(0, 42, 1, &orange), DD_OK);
  EXPECT_EQ(headless::ShownPalette()[42].peRed, 42);
  other->Release();
}

}  // namespace
