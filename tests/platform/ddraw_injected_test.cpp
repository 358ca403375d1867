// Injected results: every tested DirectDraw call gives back exactly the result a test chose,
// negative or positive, does none of its work, and leaves a reason as the last error.
#include <cstdint>
#include <string>

#include "ddraw_fixture.h"
#include "headless/call_log.h"
#include "win/kernel.h"

namespace {

class InjectedTest : public DirectDrawTest {
 protected:
  void SetUp() override {
    DirectDrawTest::SetUp();
    TakeScreen();
    CreateRampPalette();
    desc.dwSize = sizeof desc;
  }
  void TearDown() override {
    headless::faults::Clear();
    for (IDirectDrawSurface* s : {surface, createdSurface})
      if (s != nullptr) s->Release();
    for (IDirectDrawPalette* p : {palette, createdPalette})
      if (p != nullptr) p->Release();
    for (IDirectDraw* d : {directDraw, created})
      if (d != nullptr) d->Release();
    DirectDrawTest::TearDown();
  }

 public:
  DDSURFACEDESC desc{};
  LPDIRECTDRAW created = nullptr;
  LPDIRECTDRAWSURFACE createdSurface = nullptr;
  LPDIRECTDRAWPALETTE createdPalette = nullptr;

  // Releases the session of SetUp, so that a fresh DirectDraw object can be made.
  void ReleaseAll() {
    surface->Release();
    palette->Release();
    directDraw->Release();
    surface = nullptr;
    palette = nullptr;
    directDraw = nullptr;
  }
  // A fresh DirectDraw object in `created`, at the exclusive level when asked.
  void CreateFresh(bool level) {
    ReleaseAll();
    ASSERT_EQ(DirectDrawCreate(nullptr, &created, nullptr), DD_OK);
    if (level) {
      ASSERT_EQ(created->SetCooperativeLevel(window, kExclusiveLevel), DD_OK);
    }
  }
};

using T = InjectedTest;

struct InjectedCase {
  const char* call;
  void (*prepare)(T&);     // before the result is injected
  HRESULT (*make)(T&);     // the call, with valid arguments
  bool (*didItsWork)(T&);  // must stay false
};

const InjectedCase kCases[] = {
    {"DirectDrawCreate", [](T& t) { t.ReleaseAll(); },
     [](T& t) { return DirectDrawCreate(nullptr, &t.created, nullptr); },
     [](T& t) { return t.created != nullptr; }},
    {"IDirectDraw::SetCooperativeLevel", [](T& t) { t.CreateFresh(false); },
     [](T& t) { return t.created->SetCooperativeLevel(t.window, DirectDrawTest::kExclusiveLevel); },
     [](T& t) { return t.created->SetDisplayMode(640, 480, 8) == DD_OK; }},
    {"IDirectDraw::SetDisplayMode", [](T& t) { t.CreateFresh(true); },
     [](T& t) { return t.created->SetDisplayMode(640, 480, 8); },
     [](T&) { return headless::ScreenTaken(); }},
    {"IDirectDraw::CreateSurface",
     [](T& t) {
       t.surface->Release();
       t.surface = nullptr;
     },
     [](T& t) {
       DDSURFACEDESC primary = DirectDrawTest::PrimaryDesc();
       return t.directDraw->CreateSurface(&primary, &t.createdSurface, nullptr);
     },
     [](T& t) { return t.createdSurface != nullptr; }},
    {"IDirectDraw::CreatePalette", [](T&) {},
     [](T& t) { return t.directDraw->CreatePalette(0x0C, t.entries, &t.createdPalette, nullptr); },
     [](T& t) { return t.createdPalette != nullptr; }},
    {"IDirectDrawSurface::Lock", [](T&) {},
     [](T& t) { return t.surface->Lock(nullptr, &t.desc, 0, nullptr); },
     [](T& t) { return t.surface->Unlock(nullptr) == DD_OK; }},
    {"IDirectDrawSurface::Unlock",
     [](T& t) { ASSERT_EQ(t.surface->Lock(nullptr, &t.desc, 0, nullptr), DD_OK); },
     [](T& t) { return t.surface->Unlock(t.desc.lpSurface); },
     [](T&) { return headless::FramesShown() > 0; }},
    {"IDirectDrawSurface::SetPalette", [](T&) {},
     [](T& t) { return t.surface->SetPalette(t.palette); },
     [](T&) { return headless::ShownPalette()[10].peRed == 10; }},
    {"IDirectDrawPalette::SetEntries",
     [](T& t) { ASSERT_EQ(t.surface->SetPalette(t.palette), DD_OK); },
     [](T& t) {
       PALETTEENTRY black{0, 0, 0, 0};
       return t.palette->SetEntries(0, 10, 1, &black);
     },
     [](T&) { return headless::ShownPalette()[10].peRed != 10; }},
};

class InjectedResultTest : public InjectedTest,
                           public ::testing::WithParamInterface<std::tuple<int, HRESULT>> {};

TEST_P(InjectedResultTest, TheCallGivesTheChosenResultAndDoesNothing) {
  const auto& [which, result] = GetParam();
  const InjectedCase& c = kCases[which];
  c.prepare(*this);
  headless::faults::Set(c.call, result);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(c.make(*this), result);
  EXPECT_NE(std::string(LastErrorText()).find(c.call), std::string::npos) << LastErrorText();
  EXPECT_FALSE(c.didItsWork(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, InjectedResultTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kCases))),
                       ::testing::Values(DDERR_GENERIC, DDERR_SURFACELOST, 1, 0x7FFFFFFF)),
    [](const auto& info) {
      std::string name = kCases[std::get<0>(info.param)].call;
      std::erase(name, ':');
      const std::int64_t result = std::get<1>(info.param);
      return name + (result < 0 ? "Negative" : "Positive") +
             std::to_string(result < 0 ? -result : result);
    });

}  // namespace
