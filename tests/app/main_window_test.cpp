// The main window: the class and window records, and what the window procedure does with each
// message.
#include <gtest/gtest.h>

#include <sstream>

#include "headless/call_log.h"
#include "headless/controls.h"
#include "main_window.h"
#include "win/kernel.h"
#include "win/resources.h"

namespace {

template <class T>
std::string Hex(T handle) {
  std::ostringstream out;
  out << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(handle);
  return out.str();
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }
  HINSTANCE instance = GetModuleHandleA(nullptr);
};

TEST_F(MainWindowTest, ClassRecordNamesTheProcedureTheStockIconsPointerAndBlackBackground) {
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  headless::trace::Enable(true);
  ASSERT_TRUE(RegisterMainWindowClass(instance));
  const auto& calls = headless::trace::Calls();
  const std::vector<std::string> expected = {
      "LoadIconA(null, #32512)", "LoadCursorA(null, #32512)", "GetStockObject(4)",
      "LoadIconA(null, #32512)",  // the small icon asks again, by a call of its own
      "RegisterClassExA(" + std::to_string(sizeof(WNDCLASSEXA)) + ", 43, " + Hex(&MainWindowProc) +
          ", 0, 0, " + Hex(instance) + ", " + Hex(icon) + ", " + Hex(arrow) + ", " + Hex(black) +
          ", null, \"WINDOW_CLASS\", " + Hex(icon) + ")"};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(RegisterMainWindowClass(instance)) << "a second registration is refused";
}

TEST_F(MainWindowTest, FailedStockRequestsLeaveNullFieldsAndRegistrationGoesAhead) {
  headless::faults::Set("LoadIconA", ERROR_NOT_ENOUGH_MEMORY);
  headless::faults::Set("GetStockObject", ERROR_NOT_ENOUGH_MEMORY);
  headless::trace::Enable(true);
  EXPECT_TRUE(RegisterMainWindowClass(instance));
  const std::string& registration = headless::trace::Calls().back();
  EXPECT_NE(registration.find(", null, null, \"WINDOW_CLASS\", null)"), std::string::npos)
      << registration;
}

TEST_F(MainWindowTest, WindowCoversTheScreenAsItIsAtCreation) {
  headless::SetDesktopSize(1920, 1080);
  ASSERT_TRUE(RegisterMainWindowClass(instance));
  headless::trace::Enable(true);
  HWND window = CreateMainWindow(instance);
  ASSERT_NE(window, nullptr);
  const std::vector<std::string> expected = {
      "GetSystemMetrics(0)", "GetSystemMetrics(1)",
      "CreateWindowExA(8, \"WINDOW_CLASS\", \"You can't See This!\", 2415919104, 0, 0, 1920, "
      "1080, null, null, " +
          Hex(instance) + ", null)"};
  EXPECT_EQ(headless::trace::Calls(), expected);
  auto open = headless::OpenWindows();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].width, 1920);
  EXPECT_EQ(open[0].height, 1080);
  EXPECT_EQ(open[0].style, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(open[0].exStyle, WS_EX_TOPMOST);
}

TEST_F(MainWindowTest, NoWindowWithoutTheClass) {
  EXPECT_EQ(CreateMainWindow(instance), nullptr);
}

// What each message makes the window procedure call, and its result.
TEST_F(MainWindowTest, WindowProcedureAnswersEachMessage) {
  struct Row {
    const char* what;
    UINT message;
    std::vector<std::string> calls;  // with the window's handle as {w}
    bool windowRemains;
    LRESULT result;
  };
  const Row rows[] = {
      {"create", WM_CREATE, {}, true, 0},
      {"destroy", WM_DESTROY, {"PostQuitMessage(0)"}, true, 0},
      {"paint", WM_PAINT, {"BeginPaint({w}, record)", "EndPaint({w}, record)"}, true, 0},
      {"close",
       WM_CLOSE,
       {"DefWindowProcA({w}, 16, 7, 9)", "DestroyWindow({w})", "PostQuitMessage(0)"},
       false,
       0},
      {"any other", 0x8001, {"DefWindowProcA({w}, 32769, 7, 9)"}, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    headless::Reset();
    ASSERT_TRUE(RegisterMainWindowClass(instance));
    HWND window = CreateMainWindow(instance);
    ASSERT_NE(window, nullptr);
    headless::trace::Enable(true);
    EXPECT_EQ(MainWindowProc(window, row.message, 7, 9), row.result);
    std::vector<std::string> expected;
    for (std::string call : row.calls) {
      if (auto at = call.find("{w}"); at != std::string::npos) call.replace(at, 3, Hex(window));
      expected.push_back(call);
    }
    EXPECT_EQ(headless::trace::Calls(), expected);
    EXPECT_EQ(headless::OpenWindows().size() == 1, row.windowRemains);
    headless::trace::Enable(false);
  }
}

TEST_F(MainWindowTest, PaintingLeavesTheWindowPainted) {
  ASSERT_TRUE(RegisterMainWindowClass(instance));
  HWND window = CreateMainWindow(instance);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  ASSERT_EQ(msg.message, WM_PAINT) << "visible from its creation";
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      << "the same WM_PAINT is not due again";
  ASSERT_EQ(headless::OpenWindows().size(), 1u);
  EXPECT_EQ(headless::OpenWindows()[0].id, reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace
