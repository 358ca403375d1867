// A fresh headless platform for each DirectDraw test, and the steps of taking the screen.
#pragma once

#include <gtest/gtest.h>

#include "ddraw/ddraw.h"
#include "ddraw_test_window.h"
#include "headless/call_log.h"
#include "headless/controls.h"

class DirectDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    window = CreateTestWindow();
  }
  void TearDown() override { headless::Reset(); }

  // Public, so that tables of cases can reach them.
 public:
  // DirectDrawCreate, the exclusive level, 640 x 480 x 8 and the primary surface; each must work.
  void TakeScreen() {
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
    ASSERT_EQ(directDraw->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
    ASSERT_EQ(directDraw->SetDisplayMode(640, 480, 8), DD_OK);
    DDSURFACEDESC desc = PrimaryDesc();
    ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
  }

  // A palette whose entry i is (i, 255 - i, i / 2, PC_NOCOLLAPSE).
  void CreateRampPalette() {
    for (int i = 0; i < 256; ++i)
      entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2),
                    PC_NOCOLLAPSE};
    ASSERT_EQ(
        directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, &palette, nullptr),
        DD_OK);
  }

  static DDSURFACEDESC PrimaryDesc() {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    return desc;
  }

  static constexpr DWORD kExclusiveLevel =
      DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;

  HWND window = nullptr;
  LPDIRECTDRAW directDraw = nullptr;
  LPDIRECTDRAWSURFACE surface = nullptr;
  LPDIRECTDRAWPALETTE palette = nullptr;
  PALETTEENTRY entries[256]{};
};
