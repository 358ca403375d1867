// Windows: creation with WM_CREATE, refusal, destruction with WM_DESTROY, and handles that
// never come back to life.
#include "headless/call_log.h"
#include "win_fixture.h"

namespace {

using Windows = WinTest;

TEST_F(Windows, CreationSendsWmCreateToTheLiveWindowBeforeReturning) {
  ASSERT_NE(Register(), 0);
  bool existedDuringCreate = false;
  answer() = [&](HWND window, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_CREATE) existedDuringCreate = IsLiveWindow(window);
    return 0;
  };
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "TEST_CLASS", "title", WS_POPUP, 10, 20, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].window, window);
  EXPECT_EQ(log()[0].message, WM_CREATE);
  EXPECT_TRUE(existedDuringCreate);
}

TEST_F(Windows, TopLevelWindowIsOpenedOnTheDevice) {
  ASSERT_NE(Register(), 0);
  HWND window =
      CreateWindowExA(WS_EX_TOPMOST, "TEST_CLASS", "You can't See This!", WS_POPUP | WS_VISIBLE, 0,
                      0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  auto open = headless::OpenWindows();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].id, reinterpret_cast<std::uintptr_t>(window));
  EXPECT_EQ(open[0].title, "You can't See This!");
  EXPECT_EQ(open[0].style, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(open[0].exStyle, WS_EX_TOPMOST);
  EXPECT_EQ(open[0].width, 1024);
  EXPECT_EQ(open[0].height, 768);
}

TEST_F(Windows, DeviceRefusalFailsCreationWithTheDevicesReason) {
  ASSERT_NE(Register(), 0);
  headless::FailOpenWindow("no desktop here");
  EXPECT_EQ(Create(), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_AVAILABLE);
  EXPECT_STREQ(LastErrorText(), "no desktop here");
  EXPECT_TRUE(log().empty()) << "no WM_CREATE for a window the device refused";
  Drain();
  EXPECT_TRUE(log().empty());
}

TEST_F(Windows, RefusedWmCreateDestroysTheWindowAgain) {
  ASSERT_NE(Register(), 0);
  HWND created = nullptr;
  answer() = [&](HWND window, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_CREATE) created = window;
    return message == WM_CREATE ? -1 : 0;
  };
  EXPECT_EQ(Create(), nullptr);
  EXPECT_EQ(MessagesSeen(), (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
  EXPECT_FALSE(IsLiveWindow(created));
  EXPECT_TRUE(headless::OpenWindows().empty());
  EXPECT_TRUE(Drain().empty()) << "a refused window needs no painting";
}

TEST_F(Windows, WmCreateAnswersOtherThanMinusOneAccept) {
  ASSERT_NE(Register(), 0);
  for (LRESULT reply : {LRESULT{0}, LRESULT{1}, LRESULT{-2}}) {
    answer() = [reply](HWND, UINT, WPARAM, LPARAM) { return reply; };
    EXPECT_NE(Create(WS_POPUP), nullptr) << reply;
  }
}

TEST_F(Windows, ChildWindowsAreRefused) {
  HWND parent = RegisteredWindow();
  HWND gone = Create();
  DestroyWindow(gone);
  for (HWND given : {parent, gone}) {
    EXPECT_EQ(Create(WS_VISIBLE, given), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(headless::OpenWindows().size(), 1u);
  EXPECT_EQ(MessagesSeen(), (std::vector<UINT>{WM_CREATE, WM_DESTROY})) << "only the destroyed one";
}

TEST_F(Windows, DestructionSendsWmDestroyDuringTheCallAndClosesTheDeviceWindow) {
  HWND window = RegisteredWindow();
  bool existedDuringDestroy = false;
  answer() = [&](HWND w, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_DESTROY) existedDuringDestroy = IsLiveWindow(w);
    return 0;
  };
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(MessagesSeen(), std::vector<UINT>{WM_DESTROY});
  EXPECT_TRUE(existedDuringDestroy);
  EXPECT_FALSE(IsLiveWindow(window));
  EXPECT_TRUE(headless::OpenWindows().empty());
}

TEST_F(Windows, DestroyedHandleIsRefusedByEveryCall) {
  HWND window = RegisteredWindow();
  ASSERT_TRUE(DestroyWindow(window));
  log().clear();
  PAINTSTRUCT ps;
  MSG msg{window, kAppMessage, 0, 0, 0, {0, 0}};
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"DestroyWindow", [&] { return DestroyWindow(window) == FALSE; }},
      {"PostMessageA", [&] { return PostMessageA(window, WM_CLOSE, 0, 0) == FALSE; }},
      {"DispatchMessageA", [&] { return DispatchMessageA(&msg) == 0; }},
      {"BeginPaint", [&] { return BeginPaint(window, &ps) == nullptr; }},
      {"EndPaint", [&] { return EndPaint(window, &ps) == FALSE; }},
  };
  for (const auto& [name, refused] : calls) {
    SCOPED_TRACE(name);
    SetLastError(ERROR_SUCCESS);
    EXPECT_TRUE(refused());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  }
  EXPECT_FALSE(IsLiveWindow(window));
  EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(log().empty()) << "nothing reaches a destroyed window's procedure";
}

TEST_F(Windows, HandlesAreNeverGivenTwice) {
  ASSERT_NE(Register(), 0);
  std::vector<HWND> seen;
  for (int i = 0; i < 5; ++i) {
    HWND window = Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), window), 0);
    seen.push_back(window);
    DestroyWindow(window);
  }
  headless::Reset();
  ASSERT_NE(Register(), 0);
  HWND afterReset = Create();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), afterReset), 0);
  EXPECT_FALSE(IsLiveWindow(seen.front()));
}

TEST_F(Windows, MadeUpHandlesAreNotWindows) {
  HWND window = RegisteredWindow();
  auto id = reinterpret_cast<std::uintptr_t>(window);
  for (std::uintptr_t made : {std::uintptr_t{1}, id + 1, id + 4, ~std::uintptr_t{0}}) {
    HWND fake = reinterpret_cast<HWND>(made);
    EXPECT_FALSE(IsLiveWindow(fake));
    EXPECT_FALSE(DestroyWindow(fake));
  }
  EXPECT_TRUE(IsLiveWindow(window));
  EXPECT_FALSE(IsLiveWindow(nullptr));
}

TEST_F(Windows, DestroyingFromWithinWmDestroyHappensOnce) {
  HWND window = RegisteredWindow();
  answer() = [](HWND w, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_DESTROY) DestroyWindow(w);
    return 0;
  };
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(MessagesSeen(), std::vector<UINT>{WM_DESTROY});
}

TEST_F(Windows, DefaultHandlingOfCloseDestroysTheWindow) {
  HWND window = RegisteredWindow();
  EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(MessagesSeen(), std::vector<UINT>{WM_DESTROY});
  EXPECT_FALSE(IsLiveWindow(window));
}

TEST_F(Windows, DestroyedWindowsPostedMessagesAreDropped) {
  HWND window = RegisteredWindow(WS_POPUP);
  HWND other = Create(WS_POPUP);
  PostMessageA(window, WM_CLOSE, 0, 0);
  PostMessageA(other, WM_CLOSE, 1, 0);
  PostMessageA(window, WM_CLOSE, 2, 0);
  DestroyWindow(window);
  auto taken = Drain();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].hwnd, other);
}

}  // namespace
