// The loop's frame step: the surface description cleared before every lock, the lock's
// arguments, the frame buffer taken from the lock, and what a failed lock does.
#include <cstring>

#include "display_session.h"
#include "fresh_process.h"
#include "headless/call_log.h"
#include "shell_state.h"
#include "win/input.h"

namespace {

// Stands in front of the primary surface, records every lock and unlock as the loop makes it,
// and hands each call on to the real surface.
class WatchedSurface final : public IDirectDrawSurface {
 public:
  struct LockSeen {
    DDSURFACEDESC descBefore;  // the record as the loop handed it over
    bool wholeSurface, noFlags, noEvent;
    LPVOID surfaceAfter;
    BYTE* frameBufferAtKeys;  // FrameBuffer when the frame's first key was polled
  };

  explicit WatchedSurface(LPDIRECTDRAWSURFACE real) : real_(real) {}
  virtual ~WatchedSurface() = default;

  ULONG Release() override { return real_->Release(); }
  HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override {
    LockSeen record{};
    std::memcpy(&record.descBefore, desc, sizeof record.descBefore);
    record.wholeSurface = rect == nullptr;
    record.noFlags = flags == 0;
    record.noEvent = event == nullptr;
    HRESULT result = real_->Lock(rect, desc, flags, event);
    record.surfaceAfter = desc->lpSurface;
    locks.push_back(record);
    return result;
  }
  HRESULT Unlock(LPVOID memory) override {
    unlocked.push_back(memory);
    return real_->Unlock(memory);
  }
  HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override { return real_->SetPalette(palette); }

  std::vector<LockSeen> locks;
  std::vector<LPVOID> unlocked;

 private:
  LPDIRECTDRAWSURFACE real_;
};

WatchedSurface* watched = nullptr;

// Puts the watch in front of the primary surface during the first frame (the display is open by
// then) and records the frame buffer that every later frame was given; Escape from frame 10.
bool WatchingKeys(int key, long frame) {
  if (watched == nullptr) {
    static WatchedSurface surface(Display.primarySurface);
    watched = &surface;
    Display.primarySurface = watched;
  }
  if (key == VK_ESCAPE && !watched->locks.empty())
    watched->locks.back().frameBufferAtKeys = FrameBuffer;
  return key == VK_ESCAPE && frame >= 10;
}

TEST(FrameStep, EveryLockGetsACleanRecordAndTheFrameDrawsIntoWhatItHandsOut) {
  const auto child = [] {
    headless::SetKeyScript(WatchingKeys);
    ASSERT_EQ(RunWinMain().status, 0);
    ASSERT_NE(watched, nullptr);
    // Frame 0 was locked before the watch began and unlocked after; frames 1 to 10 are watched
    // whole.
    ASSERT_EQ(watched->locks.size(), 10u);
    ASSERT_EQ(watched->unlocked.size(), 11u);
    DDSURFACEDESC clean;
    std::memset(&clean, 0, sizeof clean);
    clean.dwSize = sizeof clean;
    for (std::size_t i = 0; i < watched->locks.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "lock " << i + 1);
      const auto& lock = watched->locks[i];
      EXPECT_EQ(std::memcmp(&lock.descBefore, &clean, sizeof clean), 0)
          << "only dwSize is set; every other byte is zero";
      EXPECT_TRUE(lock.wholeSurface);
      EXPECT_TRUE(lock.noFlags);
      EXPECT_TRUE(lock.noEvent);
      ASSERT_NE(lock.surfaceAfter, nullptr);
      EXPECT_EQ(lock.frameBufferAtKeys, lock.surfaceAfter);
      EXPECT_EQ(watched->unlocked[i + 1], lock.surfaceAfter) << "unlocked with the lock's memory";
    }
  };
  EXPECT_TRUE(InFreshProcess(child));
}

TEST(FrameStep, FailedLockSkipsTheFrameWithAFramesPauseAndTheNextPassTriesAgain) {
  const auto child = [] {
    // The first three locks fail; Escape from frame 4 on.
    headless::faults::Set("IDirectDrawSurface::Lock", DDERR_SURFACELOST, 3);
    auto keys = [](int key, long frame) { return key == VK_ESCAPE && frame >= 4; };
    headless::SetKeyScript(keys);
    WinMainRun run = RunWinMain();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");

    std::vector<std::string> names = CallNames();
    long first = FindCall("IDirectDrawSurface::Lock");
    ASSERT_GE(first, 0);
    // Three passes of a failed lock and a pause, nothing else, then a frame that runs.
    const std::vector<std::string> expected = {
        "IDirectDrawSurface::Lock", "Sleep",           "PeekMessageA",
        "IDirectDrawSurface::Lock", "Sleep",           "PeekMessageA",
        "IDirectDrawSurface::Lock", "Sleep",           "PeekMessageA",
        "IDirectDrawSurface::Lock", "GetAsyncKeyState"};
    ASSERT_GE(names.size(), first + expected.size());
    EXPECT_EQ(
        std::vector<std::string>(names.begin() + first, names.begin() + first + expected.size()),
        expected);
    EXPECT_EQ(std::count(names.begin(), names.end(), "IDirectDrawSurface::Unlock"), 5);
    EXPECT_EQ(headless::FramesShown(), 5);
    EXPECT_EQ(headless::NowMs(), 3u * 14u + 5u * 14u) << "a skipped frame takes a frame's time";
    std::vector<BYTE> alone = BrushAlonePicture(keys, 5);
    EXPECT_TRUE(headless::ShownPixels() == alone) << "the skipped passes painted nothing";
  };
  EXPECT_TRUE(InFreshProcess(child));
}

// An unlock that fails leaves the surface locked, so the next lock is refused as busy: the loop
// unlocks it and frames go on, Escape included.
TEST(FrameStep, ASurfaceLeftLockedByAFailedUnlockIsUnlockedAndFramesGoOn) {
  const auto child = [] {
    headless::faults::Set("IDirectDrawSurface::Unlock", DDERR_GENERIC, 1);
    headless::SetKeyScript([](int key, long frame) { return key == VK_ESCAPE && frame >= 4; });
    WinMainRun run = RunWinMain();
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string>& calls = headless::trace::Calls();
    const long busy = FindCall("IDirectDrawSurface::Lock");
    ASSERT_GE(busy, 0);
    const long next = FindCall("IDirectDrawSurface::Lock", FindCall("IDirectDrawSurface::Unlock"));
    ASSERT_GE(next, 0);
    ASSERT_GE(calls.size(), static_cast<std::size_t>(next) + 3);
    EXPECT_EQ(calls[next + 1], "IDirectDrawSurface::Unlock(null)") << "the busy surface unlocked";
    EXPECT_EQ(calls[next + 2], "Sleep(14)");
    EXPECT_GE(headless::FramesShown(), 4) << "frames went on after the failed unlock";
  };
  EXPECT_TRUE(InFreshProcess(child));
}

// A lock that never works again: every pass pauses as a frame would, and the desktop's close
// still ends the program.
TEST(FrameStep, WhileEveryLockFailsTheLoopPausesAndTheDesktopsCloseEndsIt) {
  const auto child = [] {
    headless::faults::Set("IDirectDrawSurface::Lock", DDERR_SURFACELOST);
    static int pauses = 0;
    headless::SetPauseObserver([](DWORD) {
      if (++pauses == 50) headless::RequestClose();
    });
    WinMainRun run = RunWinMain();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(pauses, 50) << "the close came at the next pass";
    EXPECT_EQ(headless::NowMs(), 50u * 14u);
    const std::vector<std::string> names = CallNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "IDirectDrawSurface::Lock"), 50);
    EXPECT_EQ(headless::FramesShown(), 0);
  };
  EXPECT_TRUE(InFreshProcess(child));
}

}  // namespace
