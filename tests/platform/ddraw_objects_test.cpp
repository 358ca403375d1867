// The DirectDraw object: creation, cooperative level, display mode, surface creation, reference
// counts and what happens when objects are released in either order.
#include <cstdint>
#include <sstream>
#include <string>

#include "ddraw_fixture.h"
#include "win/kernel.h"
#include "win/messages.h"

namespace {

using ObjectsTest = DirectDrawTest;

TEST_F(ObjectsTest, DirectDrawCreateRefusesWhatItCannotHonour) {
  EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
  int notAGuid = 0;
  directDraw = reinterpret_cast<LPDIRECTDRAW>(&notAGuid);
  EXPECT_EQ(DirectDrawCreate(reinterpret_cast<GUID*>(&notAGuid), &directDraw, nullptr),
            DDERR_INVALIDPARAMS);
  EXPECT_EQ(directDraw, nullptr);
  EXPECT_EQ(DirectDrawCreate(nullptr, &directDraw, reinterpret_cast<IUnknown*>(&notAGuid)),
            DDERR_INVALIDPARAMS);
  EXPECT_EQ(directDraw, nullptr);
  EXPECT_EQ(headless::LiveDirectDraw().directDraws, 0);
  EXPECT_NE(std::string(LastErrorText()).find("DirectDrawCreate"), std::string::npos);
}

struct LevelCase {
  const char* name;
  bool validWindow;
  bool nullWindow;
  DWORD flags;
  HRESULT expected;
};

class CooperativeLevelTest : public DirectDrawTest,
                             public ::testing::WithParamInterface<LevelCase> {};

TEST_P(CooperativeLevelTest, AcceptsOnlyValidFlagsForALiveWindow) {
  const LevelCase& c = GetParam();
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  HWND given = c.nullWindow ? nullptr : c.validWindow ? window : NotAWindow();
  EXPECT_EQ(directDraw->SetCooperativeLevel(given, c.flags), c.expected);
  // Only an accepted exclusive level lets the mode be set.
  const bool exclusive = c.expected == DD_OK && (c.flags & DDSCL_EXCLUSIVE) != 0;
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 8) == DD_OK, exclusive);
  directDraw->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CooperativeLevelTest,
    ::testing::Values(
        LevelCase{"ExclusiveFullScreen", true, false, 0x53, DD_OK},
        LevelCase{"NormalWithoutWindow", false, true, DDSCL_NORMAL, DD_OK},
        LevelCase{"NormalWithWindow", true, false, DDSCL_NORMAL, DD_OK},
        LevelCase{"ExclusiveForNoWindow", false, false, 0x53, DDERR_INVALIDPARAMS},
        LevelCase{"ExclusiveForNullWindow", false, true, 0x53, DDERR_INVALIDPARAMS},
        LevelCase{"NormalForNoWindow", false, false, DDSCL_NORMAL, DDERR_INVALIDPARAMS},
        LevelCase{"ExclusiveWithoutFullScreen", true, false, DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS},
        LevelCase{"FullScreenWithoutExclusive", true, false, DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
        LevelCase{"NormalAndExclusive", true, false, DDSCL_NORMAL | 0x11, DDERR_INVALIDPARAMS},
        LevelCase{"ModeXWithNormal", true, false, DDSCL_NORMAL | DDSCL_ALLOWMODEX,
                  DDERR_INVALIDPARAMS},
        LevelCase{"NoFlags", true, false, 0, DDERR_INVALIDPARAMS},
        LevelCase{"UnknownFlag", true, false, 0x11 | 0x80000, DDERR_INVALIDPARAMS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectsTest, ExclusiveModeIsOnlyForATopLevelWindow) {
  HWND child = CreateWindowExA(0, "DDRAW_TEST_WINDOW", "child", WS_VISIBLE, 0, 0, 10, 10, window,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  EXPECT_EQ(directDraw->SetCooperativeLevel(child, kExclusiveLevel), DDERR_INVALIDPARAMS);
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 8), DDERR_NOCOOPERATIVELEVELSET);
  EXPECT_EQ(directDraw->SetCooperativeLevel(child, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(directDraw->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
  directDraw->Release();
}

TEST_F(ObjectsTest, DisplayModeNeedsTheExclusiveLevelAndTheOneMode) {
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 8), DDERR_NOCOOPERATIVELEVELSET);
  ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 8), DDERR_NOEXCLUSIVEMODE);
  ASSERT_EQ(directDraw->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
  EXPECT_EQ(directDraw->SetDisplayMode(800, 600, 8), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 16), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(directDraw->SetDisplayMode(480, 640, 8), DDERR_UNSUPPORTEDMODE);
  EXPECT_FALSE(headless::ScreenTaken());
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 8), DD_OK);
  EXPECT_TRUE(headless::ScreenTaken());
  EXPECT_EQ(directDraw->RestoreDisplayMode(), DD_OK);
  EXPECT_FALSE(headless::ScreenTaken());
  directDraw->Release();
}

TEST_F(ObjectsTest, ARefusedScreenFailsTheModeWithTheDevicesReason) {
  headless::FailTakeScreen("no display attached");
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  ASSERT_EQ(directDraw->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
  HRESULT result = directDraw->SetDisplayMode(640, 480, 8);
  EXPECT_NE(result, DD_OK);
  EXPECT_FALSE(headless::ScreenTaken());
  EXPECT_NE(std::string(LastErrorText()).find("no display attached"), std::string::npos);
  directDraw->Release();
}

TEST_F(ObjectsTest, OnlyOneObjectHasExclusiveModeAtATime) {
  LPDIRECTDRAW second = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  ASSERT_EQ(DirectDrawCreate(nullptr, &second, nullptr), DD_OK);
  ASSERT_EQ(directDraw->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
  EXPECT_EQ(second->SetCooperativeLevel(window, kExclusiveLevel), DDERR_EXCLUSIVEMODEALREADYSET);
  directDraw->Release();
  EXPECT_EQ(second->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
  second->Release();
}

// What a description may not be, for the primary surface.
struct DescCase {
  const char* name;
  void (*spoil)(DDSURFACEDESC&);
  HRESULT expected;
};

class CreateSurfaceTest : public DirectDrawTest, public ::testing::WithParamInterface<DescCase> {};

TEST_P(CreateSurfaceTest, RefusesTheDescriptionAndClearsTheReference) {
  const DescCase& c = GetParam();
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  ASSERT_EQ(directDraw->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
  ASSERT_EQ(directDraw->SetDisplayMode(640, 480, 8), DD_OK);
  DDSURFACEDESC desc = PrimaryDesc();
  c.spoil(desc);
  surface = reinterpret_cast<LPDIRECTDRAWSURFACE>(&desc);  // whatever was there is cleared
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), c.expected);
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(headless::LiveDirectDraw().surfaces, 0);
  // The refusal did not use up the one primary surface.
  desc = PrimaryDesc();
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
  surface->Release();
  directDraw->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, CreateSurfaceTest,
    ::testing::Values(
        DescCase{"SizeZero", [](DDSURFACEDESC& d) { d.dwSize = 0; }, DDERR_INVALIDPARAMS},
        DescCase{"SizeOfTheOldRecord", [](DDSURFACEDESC& d) { d.dwSize = 108; },
                 sizeof(DDSURFACEDESC) == 108 ? DD_OK : DDERR_INVALIDPARAMS},
        DescCase{"SizeOneTooBig", [](DDSURFACEDESC& d) { d.dwSize += 1; }, DDERR_INVALIDPARAMS},
        DescCase{"NoCapsFlag", [](DDSURFACEDESC& d) { d.dwFlags = 0; }, DDERR_INVALIDPARAMS},
        DescCase{"PrimaryWithASize",
                 [](DDSURFACEDESC& d) {
                   d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
                   d.dwWidth = 320;
                   d.dwHeight = 200;
                 },
                 DDERR_INVALIDPARAMS},
        DescCase{"NotThePrimary", [](DDSURFACEDESC& d) { d.ddsCaps.dwCaps = 0; },
                 DDERR_UNSUPPORTED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectsTest, CreateSurfaceRefusesNullsAndMissingSteps) {
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  DDSURFACEDESC desc = PrimaryDesc();
  EXPECT_EQ(directDraw->CreateSurface(&desc, nullptr, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(directDraw->CreateSurface(nullptr, &surface, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, reinterpret_cast<IUnknown*>(&desc)),
            DDERR_INVALIDPARAMS);
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DDERR_NOCOOPERATIVELEVELSET);
  ASSERT_EQ(directDraw->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(headless::LiveDirectDraw().surfaces, 0);
  directDraw->Release();
}

TEST_F(ObjectsTest, ThereIsOnlyOnePrimarySurface) {
  TakeScreen();
  LPDIRECTDRAWSURFACE second = nullptr;
  DDSURFACEDESC desc = PrimaryDesc();
  EXPECT_EQ(directDraw->CreateSurface(&desc, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
  EXPECT_EQ(second, nullptr);
  surface->Release();
  EXPECT_EQ(directDraw->CreateSurface(&desc, &second, nullptr), DD_OK);
  second->Release();
  directDraw->Release();
}

TEST_F(ObjectsTest, AFailedCreateCanLeaveALostSurfaceForTheCallerToRelease) {
  headless::LeaveSurfaceOnFailedCreate(true);
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  DDSURFACEDESC desc = PrimaryDesc();
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DDERR_NOCOOPERATIVELEVELSET);
  ASSERT_NE(surface, nullptr);
  DDSURFACEDESC lockDesc{};
  lockDesc.dwSize = sizeof lockDesc;
  EXPECT_EQ(surface->Lock(nullptr, &lockDesc, 0, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(surface->Release(), 0u);
  EXPECT_EQ(directDraw->Release(), 0u);
  EXPECT_EQ(headless::LiveDirectDraw().surfaces, 0);
}

TEST_F(ObjectsTest, TheLastReleaseFreesEachObject) {
  TakeScreen();
  CreateRampPalette();
  EXPECT_EQ(directDraw->AddRef(), 2u);
  EXPECT_EQ(directDraw->Release(), 1u);
  EXPECT_EQ(surface->AddRef(), 2u);
  EXPECT_EQ(surface->Release(), 1u);
  ASSERT_EQ(surface->SetPalette(palette), DD_OK);
  EXPECT_EQ(palette->Release(), 1u) << "the surface holds the palette";
  EXPECT_EQ(headless::LiveDirectDraw().palettes, 1);
  EXPECT_EQ(surface->Release(), 0u);
  EXPECT_EQ(headless::LiveDirectDraw().palettes, 0) << "its last holder released it";
  EXPECT_TRUE(headless::ScreenTaken());
  EXPECT_EQ(directDraw->Release(), 0u);
  EXPECT_FALSE(headless::ScreenTaken());
  auto live = headless::LiveDirectDraw();
  EXPECT_EQ(live.directDraws + live.surfaces + live.palettes, 0);
}

TEST_F(ObjectsTest, SurfacesOutlivingTheirDirectDrawObjectAreLost) {
  TakeScreen();
  CreateRampPalette();
  ASSERT_EQ(surface->SetPalette(palette), DD_OK);
  EXPECT_EQ(directDraw->Release(), 0u);
  EXPECT_FALSE(headless::ScreenTaken()) << "the screen goes back with the DirectDraw object";

  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  EXPECT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(surface->SetPalette(nullptr), DDERR_SURFACELOST);
  // The palette keeps its own entries and can still be changed, with nothing to show them on.
  PALETTEENTRY white{255, 255, 255, 0};
  EXPECT_EQ(palette->SetEntries(0, 7, 1, &white), DD_OK);
  PALETTEENTRY read{};
  EXPECT_EQ(palette->GetEntries(0, 7, 1, &read), DD_OK);
  EXPECT_EQ(read.peRed, 255);

  EXPECT_EQ(surface->Release(), 0u);
  EXPECT_EQ(palette->Release(), 0u);
  auto live = headless::LiveDirectDraw();
  EXPECT_EQ(live.directDraws + live.surfaces + live.palettes, 0);
}

TEST_F(ObjectsTest, ResetFreesWhateverIsLeft) {
  TakeScreen();
  CreateRampPalette();
  surface->AddRef();
  headless::Reset();
  auto live = headless::LiveDirectDraw();
  EXPECT_EQ(live.directDraws + live.surfaces + live.palettes, 0);
}

TEST_F(ObjectsTest, CallsAreTracedWithTheirArgumentsAndHexFlags) {
  platform::trace::Enable(true);
  TakeScreen();
  CreateRampPalette();
  const auto& calls = platform::trace::Calls();
  ASSERT_EQ(calls.size(), 5u);
  std::ostringstream handle;
  handle << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(window);
  EXPECT_EQ(calls[1], "IDirectDraw::SetCooperativeLevel(" + handle.str() + ", 0x53)");
  EXPECT_EQ(calls[2], "IDirectDraw::SetDisplayMode(640, 480, 8)");
  EXPECT_EQ(calls[4].rfind("IDirectDraw::CreatePalette(0xC, 0x", 0), 0u) << calls[4];
  directDraw->Release();
  EXPECT_EQ(calls.back(), "IDirectDraw::Release()");
  surface->Release();
  palette->Release();
}

}  // namespace
