// The smaller services: pointer count, screen metrics, stock objects, the module handle, the
// key state, pausing; and the trace and injected failures that every call takes part in.
#include <sstream>

#include "ddraw/ddraw.h"
#include "headless/call_log.h"
#include "win_fixture.h"

namespace {

using Services = WinTest;

TEST_F(Services, ShowCursorKeepsACountAndTellsTheDeviceOnlyWhenVisibilityChanges) {
  EXPECT_TRUE(headless::PointerVisible());
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_FALSE(headless::PointerVisible());
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_FALSE(headless::PointerVisible()) << "still below zero";
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_TRUE(headless::PointerVisible());
  EXPECT_EQ(ShowCursor(TRUE), 1);
  EXPECT_TRUE(headless::PointerVisible());
}

TEST_F(Services, SystemMetricsAreTheDesktopsSize) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  headless::SetDesktopSize(1920, 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_EQ(GetSystemMetrics(2), 0);
  EXPECT_EQ(GetSystemMetrics(-1), 0);
}

TEST_F(Services, StockObjectsAreStableDistinctAndNeverWindows) {
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(black, nullptr);
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), icon);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
  EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
  EXPECT_NE(static_cast<void*>(icon), static_cast<void*>(arrow));
  EXPECT_NE(GetStockObject(0), black);
  EXPECT_FALSE(IsLiveWindow(reinterpret_cast<HWND>(icon)));
  EXPECT_FALSE(IsLiveWindow(reinterpret_cast<HWND>(black)));
}

TEST_F(Services, UnknownStockRequestsGiveNull) {
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(LoadIconA(nullptr, "APP_ICON"), nullptr) << "the stand-in has no named resources";
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), IDI_APPLICATION), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(5)), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, nullptr), nullptr);
  for (int number : {-1, 9, 20}) {
    EXPECT_EQ(GetStockObject(number), nullptr) << number;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

TEST_F(Services, ModuleHandleOnlyForTheProgramItself) {
  HMODULE self = GetModuleHandleA(nullptr);
  EXPECT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), self);
  EXPECT_EQ(GetModuleHandleA("kernel32.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(Services, KeyStateSetsBit15WhileDownAndNothingElse) {
  headless::SetKeysDown({VK_ESCAPE, 'C', 255});
  struct Case {
    int key;
    SHORT expected;
  };
  const Case cases[] = {
      {VK_ESCAPE, static_cast<SHORT>(0x8000)},
      {'C', static_cast<SHORT>(0x8000)},
      {255, static_cast<SHORT>(0x8000)},
      {VK_LEFT, 0},
      {0, 0},
      {256, 0},
      {-1, 0},
      {VK_ESCAPE + 256, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetAsyncKeyState(c.key), c.expected) << c.key;
  }
  EXPECT_LT(GetAsyncKeyState(VK_ESCAPE), 0);
}

TEST_F(Services, SleepPausesThroughTheDevice) {
  Sleep(14);
  Sleep(100);
  EXPECT_EQ(headless::NowMs(), 114u);
}

TEST_F(Services, EveryCallIsTracedWithItsArguments) {
  headless::trace::Enable(true);
  ASSERT_NE(Register("WINDOW_CLASS"), 0);
  HWND window =
      CreateWindowExA(WS_EX_TOPMOST, "WINDOW_CLASS", "You can't See This!", WS_POPUP | WS_VISIBLE,
                      0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
  Sleep(14);
  GetAsyncKeyState(VK_ESCAPE);
  PostMessageA(window, WM_CLOSE, 0, 0);
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
  DispatchMessageA(&msg);
  LoadIconA(nullptr, IDI_APPLICATION);
  const auto& calls = headless::trace::Calls();
  auto has = [&](const std::string& entry) {
    return std::find(calls.begin(), calls.end(), entry) != calls.end();
  };
  std::ostringstream hwnd;
  hwnd << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(window);
  EXPECT_TRUE(
      has("CreateWindowExA(8, \"WINDOW_CLASS\", \"You can't See This!\", 2415919104, 0, 0, "
          "1024, 768, null, null, null, null)"));
  EXPECT_TRUE(has("Sleep(14)"));
  EXPECT_TRUE(has("GetAsyncKeyState(27)"));
  EXPECT_TRUE(has("PostMessageA(" + hwnd.str() + ", 16, 0, 0)"));
  EXPECT_TRUE(has("PeekMessageA(record, null, 0, 0, 1)"));
  EXPECT_TRUE(has("DispatchMessageA({" + hwnd.str() + ", 16, 0, 0})"));
  EXPECT_TRUE(has("DestroyWindow(" + hwnd.str() + ")")) << "the default close handling";
  EXPECT_TRUE(has("LoadIconA(null, #32512)"));
}

// Each call that can fail, made to fail by a test, gives its failure result and the injected
// code as the last error, and does none of its work.
TEST_F(Services, InjectedFailuresGiveTheCallsFailureResult) {
  HWND window = RegisteredWindow(WS_POPUP);
  PAINTSTRUCT ps;
  MSG msg{window, kAppMessage, 0, 0, 0, {0, 0}};
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"RegisterClassExA", [] { return Register("ANOTHER") == 0; }},
      {"CreateWindowExA", [] { return Create(WS_POPUP) == nullptr; }},
      {"PostMessageA", [&] { return PostMessageA(window, kAppMessage, 0, 0) == FALSE; }},
      {"DispatchMessageA", [&] { return DispatchMessageA(&msg) == 0 && log().empty(); }},
      {"BeginPaint", [&] { return BeginPaint(window, &ps) == nullptr; }},
      {"EndPaint", [&] { return EndPaint(window, &ps) == FALSE; }},
      {"LoadIconA", [] { return LoadIconA(nullptr, IDI_APPLICATION) == nullptr; }},
      {"LoadCursorA", [] { return LoadCursorA(nullptr, IDC_ARROW) == nullptr; }},
      {"GetStockObject", [] { return GetStockObject(BLACK_BRUSH) == nullptr; }},
      {"GetModuleHandleA", [] { return GetModuleHandleA(nullptr) == nullptr; }},
      {"DestroyWindow", [&] { return DestroyWindow(window) == FALSE && IsLiveWindow(window); }},
  };
  for (const auto& [name, failed] : calls) {
    SCOPED_TRACE(name);
    headless::faults::Set(name, ERROR_NOT_ENOUGH_MEMORY, 1);
    EXPECT_TRUE(failed());
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, nullptr, 0, 0, PM_NOREMOVE)) << "no message left behind";
    EXPECT_FALSE(failed()) << "injected for one call only";
    Drain();
    log().clear();
  }
  EXPECT_EQ(headless::OpenWindows().size(), 1u) << "the window created again";
}

}  // namespace

namespace {

// A call that has no failure result on the platform cannot be made to fail: the request is
// refused and the call does its work as it would without, leaving no injected error.
TEST_F(Services, CallsWithoutAFailureResultRefuseAnInjectedOne) {
  HWND window = RegisteredWindow(WS_POPUP);
  headless::SetDesktopSize(1280, 720);
  headless::SetKeysDown({VK_ESCAPE});
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"Sleep",
       [] {
         const std::uint64_t before = headless::NowMs();
         Sleep(14);
         return headless::NowMs() == before + 14;
       }},
      {"PeekMessageA",
       [&] {
         PostMessageA(window, kAppMessage, 0, 0);
         MSG msg;
         return PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == kAppMessage;
       }},
      {"TranslateMessage",
       [&] {
         MSG msg{window, kAppMessage, 0, 0, 0, {0, 0}};
         TranslateMessage(&msg);
         return Drain().empty();
       }},
      {"DefWindowProcA",
       [&] {
         return DefWindowProcA(window, WM_CLOSE, 0, 0) == 0 && headless::OpenWindows().empty();
       }},
      {"GetSystemMetrics", [] { return GetSystemMetrics(SM_CXSCREEN) == 1280; }},
      {"GetAsyncKeyState", [] { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }},
      {"ShowCursor", [] { return ShowCursor(FALSE) == -1 && ShowCursor(TRUE) == 0; }},
      {"PostQuitMessage",
       [] {
         PostQuitMessage(3);
         MSG msg;
         return PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT &&
                msg.wParam == 3;
       }},
      {"IDirectDraw::Release",
       [] {
         LPDIRECTDRAW directDraw = nullptr;
         return DirectDrawCreate(nullptr, &directDraw, nullptr) == DD_OK &&
                directDraw->Release() == 0;
       }},
      {"CreateWindowExW", [] { return Create(WS_POPUP) != nullptr; }},  // no call of the platform
  };
  for (const auto& [name, worked] : calls) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(headless::faults::Set(name, ERROR_NOT_ENOUGH_MEMORY));
    SetLastError(ERROR_SUCCESS);
    EXPECT_TRUE(worked());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::string(LastErrorText()).find("injected"), std::string::npos) << LastErrorText();
    Drain();
  }
}

}  // namespace
