// A start-up step that fails: status 1, one line on stderr with the reason, and nothing of the
// later steps, the loop or the shut-down.
#include <functional>

#include "fresh_process.h"
#include "headless/call_log.h"
#include "main_window.h"
#include "win/kernel.h"
#include "win/messages.h"

namespace {

struct Failure {
  const char* what;
  std::function<void()> arrange;  // makes the step fail, before WinMain runs
  std::string expectedLine;
  const char* lastCallMade;  // the failed step's own, or the window's destruction
  bool pointerHidden;
};

LRESULT CALLBACK OtherProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, m, wp, lp);
}

std::vector<Failure> Failures() {
  return {
      {"class refused", [] { headless::faults::Set("RegisterClassExA", ERROR_NOT_ENOUGH_MEMORY); },
       "spray: cannot register the window class: RegisterClassExA failed (injected)\n",
       "RegisterClassExA", false},
      {"class name taken",
       [] {
         WNDCLASSEXA wc{};
         wc.cbSize = sizeof wc;
         wc.lpfnWndProc = OtherProc;
         wc.lpszClassName = "WINDOW_CLASS";
         RegisterClassExA(&wc);
       },
       "spray: cannot register the window class: a class named \"WINDOW_CLASS\" is registered "
       "already\n",
       "RegisterClassExA", false},
      {"window refused by the device", [] { headless::FailOpenWindow("no desktop to open on"); },
       "spray: cannot create the window: no desktop to open on\n", "CreateWindowExA", false},
      {"window creation fails",
       [] { headless::faults::Set("CreateWindowExA", ERROR_NOT_ENOUGH_MEMORY); },
       "spray: cannot create the window: CreateWindowExA failed (injected)\n", "CreateWindowExA",
       false},
      // The device's reason as it stands: about the screen, naming no internal call.
      {"screen refused by the device", [] { headless::FailTakeScreen("the screen is busy"); },
       "spray: cannot take the display: the screen is busy\n", "PostQuitMessage", true},
      {"no DirectDraw", [] { headless::faults::Set("DirectDrawCreate", DDERR_GENERIC); }, "",
       "PostQuitMessage", true},
  };
}

TEST(StartUpFailure, ExitsWithOneAndSaysWhyAndRunsNoLaterStep) {
  for (const Failure& f : Failures()) {
    SCOPED_TRACE(f.what);
    const auto child = [&f] {
      f.arrange();
      WinMainRun run = RunWinMain();
      EXPECT_EQ(run.status, 1);
      if (!f.expectedLine.empty()) {
        EXPECT_EQ(run.errors, f.expectedLine);
      } else {
        EXPECT_EQ(run.errors.rfind("spray: cannot take the display: ", 0), 0u) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_GT(run.errors.size(), std::string("spray: cannot take the display: \n").size())
            << "a reason is given";
      }
      std::vector<std::string> names = CallNames();
      ASSERT_FALSE(names.empty());
      EXPECT_EQ(names.back(), f.lastCallMade) << "nothing after the failed step's own undoing";
      EXPECT_EQ(FindCall("PeekMessageA"), -1) << "no main loop";
      EXPECT_EQ(FindCall("IDirectDrawSurface::Lock"), -1);
      EXPECT_EQ(headless::FramesShown(), 0);
      EXPECT_TRUE(headless::OpenWindows().empty()) << "no window is left open";
      EXPECT_FALSE(headless::ScreenTaken());
      EXPECT_EQ(headless::PointerVisible(), !f.pointerHidden);
    };
    EXPECT_TRUE(InFreshProcess(child));
  }
}

TEST(StartUpFailure, FailedDisplayOpenDestroysTheWindowWhichPostsAnUnreadQuit) {
  const auto child = [] {
    headless::FailTakeScreen("the screen is busy");
    WinMainRun run = RunWinMain();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("the screen is busy"), std::string::npos) << run.errors;
    const auto& calls = headless::trace::Calls();
    long destroy = FindCall("DestroyWindow");
    ASSERT_GE(destroy, 0);
    EXPECT_GT(destroy, FindCall("DirectDrawCreate"));
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(destroy + 2));
    EXPECT_EQ(calls[destroy + 1], "PostQuitMessage(0)");
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT) << "the quit message waits, unread by WinMain";
  };
  EXPECT_TRUE(InFreshProcess(child));
}

}  // namespace
