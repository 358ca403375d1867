// The primary surface: its lock, what an unlock shows on the device, and its palette.
#include <algorithm>
#include <string>

#include "ddraw_fixture.h"
#include "win/kernel.h"

namespace {

class SurfaceTest : public DirectDrawTest {
 protected:
  void SetUp() override {
    DirectDrawTest::SetUp();
    TakeScreen();
    desc.dwSize = sizeof desc;
  }
  void TearDown() override {
    if (surface != nullptr) surface->Release();
    if (palette != nullptr) palette->Release();
    if (directDraw != nullptr) directDraw->Release();
    DirectDrawTest::TearDown();
  }

  BYTE* LockOrNull() {
    return surface->Lock(nullptr, &desc, 0, nullptr) == DD_OK ? static_cast<BYTE*>(desc.lpSurface)
                                                              : nullptr;
  }

  DDSURFACEDESC desc{};
};

TEST_F(SurfaceTest, LockHandsOutTheWholeScreenWithRowsExactlyOneWidthApart) {
  desc.dwHeight = 99;  // stale values are overwritten
  desc.dwBackBufferCount = 3;
  ASSERT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  EXPECT_EQ(desc.dwSize, sizeof desc);
  EXPECT_EQ(desc.dwWidth, 640u);
  EXPECT_EQ(desc.dwHeight, 480u);
  EXPECT_EQ(desc.lPitch, 640);
  EXPECT_EQ(desc.dwBackBufferCount, 0u);
  EXPECT_NE(desc.dwFlags & DDSD_LPSURFACE, 0u);
  ASSERT_NE(desc.lpSurface, nullptr);
  // The last byte of the last row is writable (ASan would catch a short buffer).
  static_cast<BYTE*>(desc.lpSurface)[640 * 480 - 1] = 9;
  EXPECT_EQ(surface->Unlock(desc.lpSurface), DD_OK);
}

TEST_F(SurfaceTest, ALockedSurfaceCannotBeLockedAgainNorAnUnlockedOneUnlocked) {
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
  ASSERT_NE(LockOrNull(), nullptr);
  DDSURFACEDESC again{};
  again.dwSize = sizeof again;
  EXPECT_EQ(surface->Lock(nullptr, &again, 0, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(again.lpSurface, nullptr);
  EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
  EXPECT_NE(LockOrNull(), nullptr) << "unlocked surfaces can be locked again";
  EXPECT_EQ(surface->Unlock(desc.lpSurface), DD_OK);
}

struct LockCase {
  const char* name;
  bool nullDesc;
  DWORD size;  // 0: the right size
  bool rect;
  DWORD flags;
  bool event;
  HRESULT expected;
};

// Shown in a test's name by its own name (GoogleTest would print the bytes).
void PrintTo(const LockCase& c, std::ostream* os) {
  *os << c.name;
}

class LockRulesTest : public SurfaceTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockRulesTest, ARefusedLockLeavesTheSurfaceUnlocked) {
  const LockCase& c = GetParam();
  RECT rect{0, 0, 10, 10};
  int event = 0;
  if (c.size != 0) desc.dwSize = c.size;
  EXPECT_EQ(surface->Lock(c.rect ? &rect : nullptr, c.nullDesc ? nullptr : &desc, c.flags,
                          c.event ? &event : nullptr),
            c.expected);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, LockRulesTest,
    ::testing::Values(LockCase{"NullDescription", true, 0, false, 0, false, DDERR_INVALIDPARAMS},
                      LockCase{"SizeHuge", false, 0xFFFFFFFF, false, 0, false, DDERR_INVALIDPARAMS},
                      LockCase{"SizeOneTooSmall", false, sizeof(DDSURFACEDESC) - 1, false, 0, false,
                               DDERR_INVALIDPARAMS},
                      LockCase{"Rectangle", false, 0, true, 0, false, DDERR_UNSUPPORTED},
                      LockCase{"UnknownFlag", false, 0, false, 0x100, false, DDERR_INVALIDPARAMS},
                      LockCase{"Event", false, 0, false, 0, true, DDERR_INVALIDPARAMS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurfaceTest, UnlockTakesOnlyTheLockedMemory) {
  BYTE* memory = LockOrNull();
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(surface->Unlock(memory + 1), DDERR_INVALIDPARAMS);
  EXPECT_EQ(surface->Unlock(memory), DD_OK);
}

TEST_F(SurfaceTest, UnlockShowsTheFrameThroughTheAttachedPalette) {
  CreateRampPalette();
  ASSERT_EQ(surface->SetPalette(palette), DD_OK);
  BYTE* memory = LockOrNull();
  ASSERT_NE(memory, nullptr);
  memory[0] = 200;
  memory[479 * 640 + 639] = 17;
  EXPECT_EQ(headless::FramesShown(), 0) << "nothing reaches the screen while locked";
  ASSERT_EQ(surface->Unlock(memory), DD_OK);
  EXPECT_EQ(headless::FramesShown(), 1);
  ASSERT_EQ(headless::ShownWidth(), 640);
  ASSERT_EQ(headless::ShownHeight(), 480);
  std::vector<BYTE> rgb = headless::ShownRgb();
  EXPECT_EQ(rgb[0], 200);
  EXPECT_EQ(rgb[1], 55);
  EXPECT_EQ(rgb[2], 100);
  EXPECT_EQ(headless::ShownPixels().back(), 17);

  // Paint builds up: the next lock hands out the same picture.
  memory = LockOrNull();
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory[0], 200);
  ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
  EXPECT_EQ(headless::FramesShown(), 2);
}

// The primary surface is the screen's memory: a pause with it locked puts what was drawn so far
// on the screen, without counting as a program frame; the unlock after it shows the same.
TEST_F(SurfaceTest, APauseWhileLockedShowsTheLockedMemory) {
  BYTE* memory = LockOrNull();
  ASSERT_NE(memory, nullptr);
  memory[1000] = 33;
  Sleep(14);
  EXPECT_EQ(headless::FramesShown(), 0) << "a pause is not a program frame";
  ASSERT_EQ(headless::ShownPixels().size(), 640u * 480u);
  EXPECT_EQ(headless::ShownPixels()[1000], 33) << "drawn before the pause, on the screen during it";
  memory[1001] = 44;
  Sleep(100);
  EXPECT_EQ(headless::ShownPixels()[1001], 44) << "every pause shows what is new";
  ASSERT_EQ(surface->Unlock(memory), DD_OK);
  EXPECT_EQ(headless::FramesShown(), 1);
  EXPECT_EQ(headless::ShownPixels()[1000], 33);
  EXPECT_EQ(headless::ShownPixels()[1001], 44);
}

// A pause with no surface locked shows nothing: memory written after the unlock stays off the
// screen until the next unlock.
TEST_F(SurfaceTest, APauseWithTheSurfaceUnlockedShowsNothing) {
  BYTE* memory = LockOrNull();
  ASSERT_NE(memory, nullptr);
  ASSERT_EQ(surface->Unlock(memory), DD_OK);
  const std::vector<BYTE> before = headless::ShownPixels();
  memory[2000] = static_cast<BYTE>(memory[2000] + 1);
  Sleep(14);
  EXPECT_EQ(headless::FramesShown(), 1);
  EXPECT_TRUE(headless::ShownPixels() == before);
}

TEST_F(SurfaceTest, AttachingAPaletteShowsItsColoursAtOnce) {
  CreateRampPalette();
  ASSERT_EQ(surface->SetPalette(palette), DD_OK);
  auto shown = headless::ShownPalette();
  EXPECT_EQ(shown[10].peRed, 10);
  EXPECT_EQ(shown[10].peGreen, 245);
  EXPECT_EQ(headless::FramesShown(), 0) << "a palette change is not a program frame";

  ASSERT_EQ(surface->SetPalette(nullptr), DD_OK);
  EXPECT_EQ(headless::ShownPalette()[10].peRed, 0) << "no palette: nothing but black";
  EXPECT_EQ(palette->Release(), 0u) << "detaching released the surface's reference";
  palette = nullptr;
  EXPECT_EQ(headless::LiveDirectDraw().palettes, 0);
}

TEST_F(SurfaceTest, SetPaletteRefusesWhatIsNotOneOfItsPalettes) {
  PALETTEENTRY notAPalette[4]{};
  EXPECT_EQ(surface->SetPalette(reinterpret_cast<LPDIRECTDRAWPALETTE>(notAPalette)),
            DDERR_INVALIDOBJECT);
  CreateRampPalette();
  ASSERT_EQ(palette->Release(), 0u);
  EXPECT_EQ(surface->SetPalette(palette), DDERR_INVALIDOBJECT) << "a freed palette";
  palette = nullptr;
}

}  // namespace
