// Windows: creation with WM_CREATE, refusal, destruction with WM_DESTROY, and handles that
// never come back to life.
#include "common/faults.h"
#include "win_fixture.h"

namespace {

using Windows = WinTest;

TEST_F(Windows, CreationSendsWmCreateWithItsArgumentsBeforeReturning) {
  ASSERT_NE(Register(), 0);
  CREATESTRUCTA seen{};
  bool existedDuringCreate = false;
  answer() = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message == WM_CREATE) {
      seen = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
      existedDuringCreate = IsWindow(window) != 0;
    }
    return 0;
  };
  int param = 0;
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "TEST_CLASS", "title", WS_POPUP, 10, 20, 300, 200,
                                nullptr, nullptr, nullptr, &param);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].window, window);
  EXPECT_EQ(log()[0].message, WM_CREATE);
  EXPECT_TRUE(existedDuringCreate);
  EXPECT_EQ(seen.lpCreateParams, &param);
  EXPECT_EQ(seen.x, 10);
  EXPECT_EQ(seen.y, 20);
  EXPECT_EQ(seen.cx, 300);
  EXPECT_EQ(seen.cy, 200);
  EXPECT_EQ(seen.dwExStyle, WS_EX_TOPMOST);
  EXPECT_STREQ(seen.lpszName, "title");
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
  // A child window stays inside its parent: the device is not asked.
  EXPECT_NE(Create(WS_VISIBLE, window), nullptr);
  EXPECT_EQ(headless::OpenWindows().size(), 1u);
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
  EXPECT_FALSE(IsWindow(created));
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

TEST_F(Windows, CreationFailsForAParentThatDoesNotExist) {
  ASSERT_NE(Register(), 0);
  HWND gone = Create();
  DestroyWindow(gone);
  EXPECT_EQ(Create(WS_VISIBLE, gone), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Windows, DestructionSendsWmDestroyDuringTheCallAndClosesTheDeviceWindow) {
  HWND window = RegisteredWindow();
  bool existedDuringDestroy = false;
  answer() = [&](HWND w, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_DESTROY) existedDuringDestroy = IsWindow(w) != 0;
    return 0;
  };
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(MessagesSeen(), std::vector<UINT>{WM_DESTROY});
  EXPECT_TRUE(existedDuringDestroy);
  EXPECT_FALSE(IsWindow(window));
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
      {"PeekMessageA", [&] { return PeekMessageA(&msg, window, 0, 0, PM_REMOVE) == FALSE; }},
  };
  for (const auto& [name, refused] : calls) {
    SCOPED_TRACE(name);
    SetLastError(ERROR_SUCCESS);
    EXPECT_TRUE(refused());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  }
  EXPECT_FALSE(IsWindow(window));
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
  EXPECT_FALSE(IsWindow(seen.front()));
}

TEST_F(Windows, MadeUpHandlesAreNotWindows) {
  HWND window = RegisteredWindow();
  auto id = reinterpret_cast<std::uintptr_t>(window);
  for (std::uintptr_t made : {std::uintptr_t{1}, id + 1, id + 4, ~std::uintptr_t{0}}) {
    HWND fake = reinterpret_cast<HWND>(made);
    EXPECT_FALSE(IsWindow(fake));
    EXPECT_FALSE(DestroyWindow(fake));
  }
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindow(nullptr));
}

TEST_F(Windows, DestroyingAParentDestroysItsChildren) {
  HWND parent = RegisteredWindow();
  HWND child = Create(WS_VISIBLE, parent);
  ASSERT_NE(child, nullptr);
  log().clear();
  EXPECT_TRUE(DestroyWindow(parent));
  ASSERT_EQ(log().size(), 2u);
  EXPECT_EQ(log()[0].window, parent);
  EXPECT_EQ(log()[1].window, child);
  EXPECT_FALSE(IsWindow(child));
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
  EXPECT_FALSE(IsWindow(window));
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
