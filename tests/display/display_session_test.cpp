// The display session on the headless device: opening step by step, what a failed step releases
// and in which order, closing, and single palette changes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ddraw_test_window.h"
#include "display_session.h"
#include "headless/call_log.h"
#include "headless/controls.h"
#include "palette_table.h"
#include "trace_names.h"

namespace {

using Names = std::vector<std::string>;

// The display's module-level state as at program start, on a fresh platform with one window,
// with the trace on.
class DisplayTest : public ::testing::Test {
 protected:
  // The trace is switched on last, so that creating the window leaves no calls in the log that the
  // tests compare.
  void SetUp() override {
    FreshProcess();
    window = CreateTestWindow();
    headless::trace::Enable(true);
  }
  void TearDown() override { FreshProcess(); }

  // The platform frees whatever is left; the session's references then name nothing.
  static void FreshProcess() {
    headless::Reset();
    // The references are overwritten without a Release, which is right only after the reset above
    // has freed the objects.
    Display = DisplaySession{};
    SurfaceDesc = DDSURFACEDESC{};
    // Starting from zeros lets a test tell a table that was never built from one that was.
    std::memset(PaletteTable, 0, sizeof PaletteTable);
  }

  static bool TableAllZero() {
    static const PALETTEENTRY zero[256]{};
    return std::memcmp(PaletteTable, zero, sizeof zero) == 0;
  }

  // Compares the table with a fresh build of itself. This leaves the table built whatever it held
  // before, so a check of the old contents has to come first.
  static bool TableBuilt() {
    PALETTEENTRY copy[256];
    std::memcpy(copy, PaletteTable, sizeof copy);
    BuildPaletteTable();
    return std::memcmp(copy, PaletteTable, sizeof copy) == 0;
  }

  // Counts what the platform still holds, not what Display refers to, so an object whose reference
  // was cleared without a Release is still found.
  static int LiveObjects() {
    auto live = headless::LiveDirectDraw();
    return live.directDraws + live.surfaces + live.palettes;
  }

  HWND window = nullptr;

  // Looks at the references alone; LiveObjects tells whether the objects behind them are gone too.
  static bool SessionClosed() {
    return Display.directDraw == nullptr && Display.primarySurface == nullptr &&
           Display.palette == nullptr;
  }
};

// Writes a pointer as the call log does, in lower-case hex after 0x, so that expected calls can be
// compared as text.
std::string Hex(const void* pointer) {
  std::ostringstream out;
  out << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(pointer);
  return out.str();
}

// The steps whose failure makes OpenDisplay fail, in call order. SetPalette is left out because
// the open succeeds without it. This must stay above kFailedSteps, whose initialiser reads it
// through StepsUpTo: within one source file such objects are initialised in order of definition.
const Names kOpenSteps = {"DirectDrawCreate", "IDirectDraw::SetCooperativeLevel",
                          "IDirectDraw::SetDisplayMode", "IDirectDraw::CreateSurface",
                          "IDirectDraw::CreatePalette"};

// The failing call counts as made, so StepsUpTo(3, ...) ends with SetDisplayMode and then lists
// the releases. The count must not exceed the five steps.
Names StepsUpTo(std::size_t count, Names releases) {
  Names calls(kOpenSteps.begin(), kOpenSteps.begin() + count);
  calls.insert(calls.end(), releases.begin(), releases.end());
  return calls;
}

// One way for the open to fail. `name` goes into the test's name and `call` is the platform call
// made to fail; they differ where CreateSurface appears twice.
struct FailedStep {
  const char* name;
  const char* call;
  bool leaveSurface;  // the failed CreateSurface leaves a surface in the reference
  Names calls;        // every platform call of OpenDisplay, the releases included, in order
  bool tableBuilt;
};

// Releases run in reverse order of acquiring: the surface first, then the DirectDraw object, and
// nothing when DirectDrawCreate itself fails. Only the CreatePalette case finds the table built,
// since the table is filled after the surface exists and just before the palette is made from it.
const FailedStep kFailedSteps[] = {
    {"DirectDrawCreate", "DirectDrawCreate", false, StepsUpTo(1, {}), false},
    {"SetCooperativeLevel", "IDirectDraw::SetCooperativeLevel", false,
     StepsUpTo(2, {"IDirectDraw::Release"}), false},
    {"SetDisplayMode", "IDirectDraw::SetDisplayMode", false, StepsUpTo(3, {"IDirectDraw::Release"}),
     false},
    {"CreateSurface", "IDirectDraw::CreateSurface", false, StepsUpTo(4, {"IDirectDraw::Release"}),
     false},
    {"CreateSurfaceLeavingASurface", "IDirectDraw::CreateSurface", true,
     StepsUpTo(4, {"IDirectDrawSurface::Release", "IDirectDraw::Release"}), false},
    {"CreatePalette", "IDirectDraw::CreatePalette", false,
     StepsUpTo(5, {"IDirectDrawSurface::Release", "IDirectDraw::Release"}), true},
};

// The parameter is an index into kFailedSteps and the result that the failing call gives.
class FailedStepTest : public DisplayTest,
                       public ::testing::WithParamInterface<std::tuple<int, HRESULT>> {};

// Any result but DD_OK fails the step, whatever its sign; what was acquired is released.
TEST_P(FailedStepTest, ReleasesWhatWasAcquiredAndGivesZero) {
  const auto& [which, result] = GetParam();
  const FailedStep& step = kFailedSteps[which];
  headless::LeaveSurfaceOnFailedCreate(step.leaveSurface);
  // Set before the open, so the named call gives this result when OpenDisplay reaches it.
  headless::faults::Set(step.call, result);

  EXPECT_EQ(OpenDisplay(window), 0);
  EXPECT_EQ(CallNames(), step.calls);
  EXPECT_TRUE(SessionClosed());
  EXPECT_EQ(LiveObjects(), 0) << "nothing leaked";
  EXPECT_FALSE(headless::ScreenTaken()) << "the screen went back with the DirectDraw object";
  // A failed open does not clear the table again: what it had built by then stays.
  if (step.tableBuilt)
    EXPECT_TRUE(TableBuilt());
  else
    EXPECT_TRUE(TableAllZero());
}

// Six cases with two results each. The value 1 matters because SUCCEEDED would accept it, being
// positive, while OpenDisplay must not.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailedStepTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kFailedSteps))),
                       ::testing::Values(DDERR_GENERIC, 1)),
    [](const auto& info) {
      // Test names must be unique and plain letters or digits, hence a suffix for the sign, as in
      // CreatePaletteNegative.
      return std::string(kFailedSteps[std::get<0>(info.param)].name) +
             (std::get<1>(info.param) < 0 ? "Negative" : "Positive");
    });

TEST_F(DisplayTest, AFullOpenTakesTheScreenWithTheFourRamps) {
  ASSERT_EQ(OpenDisplay(window), 1);

  // Built after the open, because the SetPalette line needs the palette pointer that the open
  // received.
  const Names expected = {"DirectDrawCreate(null, " + Hex(&Display.directDraw) + ", null)",
                          "IDirectDraw::SetCooperativeLevel(" + Hex(window) + ", 0x53)",
                          "IDirectDraw::SetDisplayMode(640, 480, 8)",
                          "IDirectDraw::CreateSurface(" + Hex(&SurfaceDesc) + ", " +
                              Hex(&Display.primarySurface) + ", null)",
                          "IDirectDraw::CreatePalette(0xC, " + Hex(PaletteTable) + ", " +
                              Hex(&Display.palette) + ", null)",
                          "IDirectDrawSurface::SetPalette(" + Hex(Display.palette) + ")"};
  EXPECT_EQ(headless::trace::Calls(), expected);

  DDSURFACEDESC written{};
  written.dwSize = sizeof written;
  written.dwFlags = DDSD_CAPS;
  written.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  EXPECT_EQ(std::memcmp(&SurfaceDesc, &written, sizeof written), 0)
      << "three fields written, every other byte still zero";

  EXPECT_NE(Display.directDraw, nullptr);
  EXPECT_NE(Display.primarySurface, nullptr);
  EXPECT_NE(Display.palette, nullptr);
  EXPECT_TRUE(TableBuilt());
  EXPECT_TRUE(headless::ScreenTaken());
  auto shown = headless::ShownPalette();
  EXPECT_EQ(std::memcmp(shown.data(), PaletteTable, sizeof PaletteTable), 0)
      << "the four ramps are on the screen";
  CloseDisplay();
}

TEST_F(DisplayTest, AFrameOnTheOpenSessionShowsRampColours) {
  ASSERT_EQ(OpenDisplay(window), 1);
  // The open left its own description in SurfaceDesc; it is wiped and given its size again before
  // Lock fills it in.
  std::memset(&SurfaceDesc, 0, sizeof SurfaceDesc);
  SurfaceDesc.dwSize = sizeof SurfaceDesc;
  ASSERT_EQ(Display.primarySurface->Lock(nullptr, &SurfaceDesc, 0, nullptr), DD_OK);
  auto* frame = static_cast<BYTE*>(SurfaceDesc.lpSurface);
  // Offset 307199, the last byte of the 640 x 480 screen. Value 127 is shade 63 of ramp 1, so its
  // red is 63 * 4 = 252, and the three last bytes of the RGB picture must be 252, 0, 0.
  frame[479 * 640 + 639] = 127;  // the brightest red, at the last pixel of the last row
  ASSERT_EQ(Display.primarySurface->Unlock(SurfaceDesc.lpSurface), DD_OK);
  std::vector<BYTE> rgb = headless::ShownRgb();
  ASSERT_EQ(rgb.size(), 640u * 480u * 3u);
  EXPECT_EQ(rgb[rgb.size() - 3], 252);
  EXPECT_EQ(rgb[rgb.size() - 2], 0);
  EXPECT_EQ(rgb[rgb.size() - 1], 0);
  CloseDisplay();
}

// The full order is surface, palette, DirectDraw object. The references are cleared as well, which
// is what makes a second close return 0 without a single call.
TEST_F(DisplayTest, CloseReleasesTheSurfaceBeforeTheDirectDrawObject) {
  ASSERT_EQ(OpenDisplay(window), 1);
  headless::trace::Clear();
  EXPECT_EQ(CloseDisplay(), 1);
  EXPECT_EQ(CallNames(), (Names{"IDirectDrawSurface::Release", "IDirectDrawPalette::Release",
                                "IDirectDraw::Release"}));
  EXPECT_TRUE(SessionClosed());
  EXPECT_EQ(LiveObjects(), 0);
  EXPECT_FALSE(headless::ScreenTaken());

  headless::trace::Clear();
  EXPECT_EQ(CloseDisplay(), 0) << "a second close finds no session";
  EXPECT_TRUE(headless::trace::Calls().empty());
}

TEST_F(DisplayTest, CloseWithoutASessionCallsNothing) {
  EXPECT_EQ(CloseDisplay(), 0);
  // Without a DirectDraw object the surface reference is not even looked at.
  Display.primarySurface = reinterpret_cast<LPDIRECTDRAWSURFACE>(&SurfaceDesc);
  EXPECT_EQ(CloseDisplay(), 0);
  EXPECT_TRUE(headless::trace::Calls().empty());
  Display.primarySurface = nullptr;
}

// The result of SetPalette does not decide the open. The palette then hangs on no surface, so
// closing has to release it through Display.palette.
TEST_F(DisplayTest, AFailedSetPaletteStillOpensAndCloseLeavesNothing) {
  headless::faults::Set("IDirectDrawSurface::SetPalette", DDERR_GENERIC);
  EXPECT_EQ(OpenDisplay(window), 1);
  EXPECT_NE(Display.palette, nullptr);
  CloseDisplay();
  EXPECT_EQ(LiveObjects(), 0) << "the unattached palette is released too";
}

TEST_F(DisplayTest, SetPaletteEntryChangesTheTableAndTheScreen) {
  ASSERT_EQ(OpenDisplay(window), 1);
  headless::trace::Clear();
  // Colour parts keep only their low eight bits: 511 is 0x1FF and gives 255, -1 gives 255, and
  // 0x1234 gives 0x34.
  EXPECT_EQ(SetPaletteEntry(5, 511, -1, 0x1234), 1);
  const PALETTEENTRY expected{255, 255, 0x34, PC_NOCOLLAPSE};
  EXPECT_EQ(std::memcmp(&PaletteTable[5], &expected, 4), 0);
  ASSERT_EQ(headless::trace::Calls().size(), 1u);
  // A single entry is sent, starting at index 5. Only the beginning of the call is compared, up to
  // its last argument.
  EXPECT_EQ(headless::trace::Calls()[0].rfind("IDirectDrawPalette::SetEntries(0x0, 5, 1, ", 0), 0u);
  const PALETTEENTRY shown = headless::ShownPalette()[5];
  EXPECT_EQ(std::memcmp(&shown, &expected, 4), 0) << "shown at once";
  CloseDisplay();
}

// The table is changed and 1 returned whatever SetEntries answers, so table and screen can differ
// afterwards.
TEST_F(DisplayTest, AFailedSetEntriesStillUpdatesTheTable) {
  ASSERT_EQ(OpenDisplay(window), 1);
  headless::faults::Set("IDirectDrawPalette::SetEntries", DDERR_GENERIC);
  EXPECT_EQ(SetPaletteEntry(200, 10, 20, 30), 1);
  EXPECT_EQ(PaletteTable[200].peRed, 10);
  EXPECT_EQ(PaletteTable[200].peGreen, 20);
  EXPECT_EQ(PaletteTable[200].peBlue, 30);
  EXPECT_EQ(PaletteTable[200].peFlags, PC_NOCOLLAPSE);
  // Entry 200 is shade 8 of the blue ramp, so its red was 0 and would be 10 had the change reached
  // the screen.
  EXPECT_EQ(headless::ShownPalette()[200].peRed, 0) << "the screen keeps the old colour";
  CloseDisplay();
}

// An entry can be set only while a session is open and only at index 0 to 255; -1 and 256 are the
// nearest values outside.
TEST_F(DisplayTest, SetPaletteEntryOutsideItsLimitsWritesAndCallsNothing) {
  EXPECT_EQ(SetPaletteEntry(3, 1, 2, 3), 0) << "before any open";
  ASSERT_EQ(OpenDisplay(window), 1);
  PALETTEENTRY before[256];
  // Copied after the open, which builds the table. The comparison at the end thus covers the
  // refused calls and the close alike.
  std::memcpy(before, PaletteTable, sizeof before);
  headless::trace::Clear();
  EXPECT_EQ(SetPaletteEntry(-1, 1, 2, 3), 0);
  EXPECT_EQ(SetPaletteEntry(256, 1, 2, 3), 0);
  CloseDisplay();
  // Drops the releases made by the close, so that the log is empty unless the last call adds to
  // it.
  headless::trace::Clear();
  EXPECT_EQ(SetPaletteEntry(3, 1, 2, 3), 0) << "after the close";
  EXPECT_TRUE(headless::trace::Calls().empty());
  EXPECT_EQ(std::memcmp(before, PaletteTable, sizeof before), 0);
}

}  // namespace
