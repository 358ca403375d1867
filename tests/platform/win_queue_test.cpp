// The thread's queue: what PeekMessageA hands out and in which order, what dispatching runs,
// and how desktop events enter the queue.
#include "win_fixture.h"

namespace {

using Queue = WinTest;

MSG Peek(UINT remove = PM_REMOVE) {
  MSG msg{};
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, remove));
  return msg;
}

bool Empty() {
  MSG msg;
  return !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

TEST_F(Queue, EmptyQueueAnswersZeroAtOnce) {
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(Queue, PostedMessagesComeInOrderThenQuitThenPaint) {
  HWND window = RegisteredWindow();  // visible: needs painting from its creation
  PostQuitMessage(7);
  PostMessageA(window, kAppMessage, 1, 10);
  PostMessageA(nullptr, kAppMessage, 2, 20);  // to the thread
  PostMessageA(window, WM_CLOSE, 3, 30);

  MSG m = Peek();
  EXPECT_EQ(m.hwnd, window);
  EXPECT_EQ(m.message, kAppMessage);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(m.lParam, 10);
  m = Peek();
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, 2u);
  m = Peek();
  EXPECT_EQ(m.message, WM_CLOSE);
  EXPECT_EQ(m.lParam, 30);
  m = Peek();
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
  m = Peek();
  EXPECT_EQ(m.hwnd, window);
  EXPECT_EQ(m.message, WM_PAINT);
}

TEST_F(Queue, QuitComesOnceAndWithTheLatestCode) {
  PostQuitMessage(1);
  PostQuitMessage(0);
  EXPECT_EQ(Peek().wParam, 0u);
  EXPECT_TRUE(Empty());
}

TEST_F(Queue, NoRemoveLooksWithoutTaking) {
  HWND window = RegisteredWindow(WS_POPUP);
  PostMessageA(window, kAppMessage, 5, 0);
  EXPECT_EQ(Peek(PM_NOREMOVE).wParam, 5u);
  EXPECT_EQ(Peek(PM_REMOVE).wParam, 5u);
  PostQuitMessage(3);
  EXPECT_EQ(Peek(PM_NOREMOVE).message, WM_QUIT);
  EXPECT_EQ(Peek(PM_REMOVE).message, WM_QUIT);
  EXPECT_TRUE(Empty());
}

TEST_F(Queue, PaintIsDueUntilTheWindowIsPainted) {
  HWND window = RegisteredWindow();
  EXPECT_EQ(Peek().message, WM_PAINT);
  EXPECT_EQ(Peek().message, WM_PAINT) << "taking WM_PAINT does not paint the window";
  PAINTSTRUCT ps;
  EXPECT_NE(BeginPaint(window, &ps), nullptr);
  EXPECT_EQ(ps.rcPaint.right, 640);
  EXPECT_EQ(ps.rcPaint.bottom, 480);
  EXPECT_TRUE(EndPaint(window, &ps));
  EXPECT_TRUE(Empty());
}

TEST_F(Queue, DefaultHandlingOfPaintPaints) {
  HWND window = RegisteredWindow();
  EXPECT_EQ(DefWindowProcA(window, WM_PAINT, 0, 0), 0);
  EXPECT_TRUE(Empty());
}

TEST_F(Queue, HiddenWindowNeedsNoPaintingUntilExposed) {
  RegisteredWindow(WS_POPUP);
  EXPECT_TRUE(Empty());
  headless::Expose();
  EXPECT_EQ(Peek().message, WM_PAINT);
}

TEST_F(Queue, DesktopCloseRequestBecomesWmCloseForThatWindow) {
  HWND window = RegisteredWindow(WS_POPUP);
  headless::RequestClose();
  MSG m = Peek();
  EXPECT_EQ(m.hwnd, window);
  EXPECT_EQ(m.message, WM_CLOSE);
  EXPECT_TRUE(Empty());
}

TEST_F(Queue, DesktopEventsForAGoneWindowAreIgnored) {
  HWND window = RegisteredWindow(WS_POPUP);
  headless::RequestClose();
  headless::Expose();
  DestroyWindow(window);
  EXPECT_TRUE(Empty());
}

// Only the whole queue is offered: a window filter or a range is refused, the message stays.
TEST_F(Queue, PeekRefusesNoRecordAFilterAndARange) {
  HWND window = RegisteredWindow(WS_POPUP);
  PostMessageA(window, kAppMessage, 0, 0);
  struct Refused {
    bool record;
    HWND window;
    UINT first, last;
  };
  for (const Refused& c :
       {Refused{false, nullptr, 0, 0}, Refused{true, window, 0, 0},
        Refused{true, reinterpret_cast<HWND>(-1), 0, 0},
        Refused{true, nullptr, kAppMessage, kAppMessage}, Refused{true, nullptr, 0, WM_CLOSE}}) {
    MSG msg{};
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(PeekMessageA(c.record ? &msg : nullptr, c.window, c.first, c.last, PM_REMOVE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(Peek().message, kAppMessage);
}

TEST_F(Queue, PostingToAWindowThatDoesNotExistFails) {
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x1234), WM_CLOSE, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_TRUE(Empty());
}

TEST_F(Queue, FullQueueRefusesMorePosts) {
  HWND window = RegisteredWindow(WS_POPUP);
  int accepted = 0;
  while (accepted < 20000 && PostMessageA(window, kAppMessage, 0, 0)) ++accepted;
  EXPECT_EQ(accepted, 10000);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  Peek();
  EXPECT_TRUE(PostMessageA(window, kAppMessage, 0, 0)) << "room again once one is taken";
}

TEST_F(Queue, DispatchRunsTheWindowsProcedureAndGivesItsResult) {
  HWND window = RegisteredWindow(WS_POPUP);
  answer() = [](HWND, UINT, WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) + l; };
  MSG msg{window, kAppMessage, 40, 2, 0, {0, 0}};
  EXPECT_EQ(DispatchMessageA(&msg), 42);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].window, window);
  EXPECT_EQ(log()[0].message, kAppMessage);
}

TEST_F(Queue, DispatchWithoutAWindowToRunIsZero) {
  HWND window = RegisteredWindow(WS_POPUP);
  MSG threadMessage{nullptr, kAppMessage, 0, 0, 0, {0, 0}};
  EXPECT_EQ(DispatchMessageA(&threadMessage), 0);
  MSG unknown{reinterpret_cast<HWND>(0x1234), kAppMessage, 0, 0, 0, {0, 0}};
  EXPECT_EQ(DispatchMessageA(&unknown), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(DispatchMessageA(nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(IsLiveWindow(window));
}

TEST_F(Queue, TranslateLeavesTheQueueAsItWas) {
  HWND window = RegisteredWindow(WS_POPUP);
  PostMessageA(window, WM_CLOSE, 0, 0);
  MSG m = Peek();
  EXPECT_FALSE(TranslateMessage(&m));
  EXPECT_FALSE(TranslateMessage(nullptr));
  EXPECT_TRUE(Empty());
}

}  // namespace
