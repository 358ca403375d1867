// The DirectDraw object: creation, cooperative level, display mode, surface creation, reference
// counts and what happens when objects are released in either order.
#include <cstdint>
#include <sstream>
#include <string>

#include "ddraw_fixture.h"
#include "headless/call_log.h"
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

// Shown in a test's name by its own name (GoogleTest would print the bytes).
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr DWORD kNormalLevel = 0x08;  // the shared level, which is not offered

class CooperativeLevelTest : public DirectDrawTest,
                             public ::testing::WithParamInterface<LevelCase> {};

TEST_P(CooperativeLevelTest, AcceptsOnlyValidFlagsForALiveWindow) {
  const LevelCase& c = GetParam();
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  HWND given = c.nullWindow ? nullptr : c.validWindow ? window : NotAWindow();
  EXPECT_EQ(directDraw->SetCooperativeLevel(given, c.flags), c.expected);
  // Only an accepted level lets the mode be set.
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 8) == DD_OK, c.expected == DD_OK);
  directDraw->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CooperativeLevelTest,
    ::testing::Values(
        LevelCase{"ExclusiveFullScreen", true, false, 0x53, DD_OK},
        LevelCase{"ExclusiveWithoutExtras", true, false, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, DD_OK},
        LevelCase{"Normal", true, false, kNormalLevel, DDERR_INVALIDPARAMS},
        LevelCase{"ExclusiveForNoWindow", false, false, 0x53, DDERR_INVALIDPARAMS},
        LevelCase{"ExclusiveForNullWindow", false, true, 0x53, DDERR_INVALIDPARAMS},
        LevelCase{"ExclusiveWithoutFullScreen", true, false, DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS},
        LevelCase{"FullScreenWithoutExclusive", true, false, DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
        LevelCase{"NormalAndExclusive", true, false, kNormalLevel | 0x11, DDERR_INVALIDPARAMS},
        LevelCase{"NoFlags", true, false, 0, DDERR_INVALIDPARAMS},
        LevelCase{"UnknownFlag", true, false, 0x11 | 0x80000, DDERR_INVALIDPARAMS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectsTest, DisplayModeNeedsTheLevelAndTheOneMode) {
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 8), DDERR_NOCOOPERATIVELEVELSET);
  ASSERT_EQ(directDraw->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
  EXPECT_EQ(directDraw->SetDisplayMode(800, 600, 8), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 16), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(directDraw->SetDisplayMode(480, 640, 8), DDERR_UNSUPPORTEDMODE);
  EXPECT_FALSE(headless::ScreenTaken());
  EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 8), DD_OK);
  EXPECT_TRUE(headless::ScreenTaken());
  EXPECT_EQ(directDraw->Release(), 0u);
  EXPECT_FALSE(headless::ScreenTaken()) << "the screen goes back with the object";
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

TEST_F(ObjectsTest, OnlyOneDirectDrawObjectLivesAtATime) {
  LPDIRECTDRAW second = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  EXPECT_EQ(DirectDrawCreate(nullptr, &second, nullptr), DDERR_DIRECTDRAWALREADYCREATED);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(headless::LiveDirectDraw().directDraws, 1);
  directDraw->Release();
  ASSERT_EQ(DirectDrawCreate(nullptr, &second, nullptr), DD_OK) << "once the first is gone";
  second->Release();
}

// A palette whose DirectDraw object was freed is no later object's.
TEST_F(ObjectsTest, APaletteOfAnEarlierObjectCannotBeAttached) {
  TakeScreen();
  CreateRampPalette();
  LPDIRECTDRAWPALETTE earlier = palette;
  surface->Release();
  directDraw->Release();
  TakeScreen();
  EXPECT_EQ(surface->SetPalette(earlier), DDERR_INVALIDOBJECT);
  EXPECT_EQ(earlier->Release(), 0u);
  surface->Release();
  directDraw->Release();
}

static_assert(sizeof(DDSURFACEDESC) != 108, "the 32-bit size case below expects a refusal");

// What a description may not be, for the primary surface.
struct DescCase {
  const char* name;
  void (*spoil)(DDSURFACEDESC&);
  HRESULT expected;
};

// Shown in a test's name by its own name (GoogleTest would print the bytes).
void PrintTo(const DescCase& c, std::ostream* os) {
  *os << c.name;
}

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
        // The record's size on 32-bit builds of the original platform; this build's record is
        // larger, so a program that wrote that size is told at once.
        DescCase{"SizeOfThe32BitRecord", [](DDSURFACEDESC& d) { d.dwSize = 108; },
                 DDERR_INVALIDPARAMS},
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
  headless::faults::Set("IDirectDraw::CreateSurface", DDERR_GENERIC, 1);
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  DDSURFACEDESC desc = PrimaryDesc();
  EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DDERR_GENERIC);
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
  EXPECT_EQ(headless::ShownPalette()[7].peRed, 7) << "not shown: the screen went back";

  EXPECT_EQ(surface->Release(), 0u);
  EXPECT_EQ(palette->Release(), 0u);
  auto live = headless::LiveDirectDraw();
  EXPECT_EQ(live.directDraws + live.surfaces + live.palettes, 0);
}

TEST_F(ObjectsTest, ResetFreesWhateverIsLeft) {
  TakeScreen();
  CreateRampPalette();
  headless::Reset();
  auto live = headless::LiveDirectDraw();
  EXPECT_EQ(live.directDraws + live.surfaces + live.palettes, 0);
}

TEST_F(ObjectsTest, CallsAreTracedWithTheirArgumentsAndHexFlags) {
  headless::trace::Enable(true);
  TakeScreen();
  CreateRampPalette();
  const auto& calls = headless::trace::Calls();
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
