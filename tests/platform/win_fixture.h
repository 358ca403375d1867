// A fresh window system on the headless device, with a window procedure that records what it is
// sent and can be told how to answer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "headless/controls.h"
#include "win/input.h"
#include "win/kernel.h"
#include "win/messages.h"
#include "win/resources.h"

// A message number of the program's own (WM_APP + 1).
constexpr UINT kAppMessage = 0x8001;

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    log().clear();
    answer() = nullptr;
  }
  void TearDown() override { answer() = nullptr; }

  // Every message that reached RecordingProc, in order.
  static std::vector<Received>& log() {
    static std::vector<Received> received;
    return received;
  }
  // How RecordingProc answers; DefWindowProcA when unset.
  static std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>& answer() {
    static std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> f;
    return f;
  }
  static LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    log().push_back({window, message, wParam, lParam});
    if (answer()) return answer()(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
  }

  // Whether the handle names a window: EndPaint checks the handle and changes nothing.
  static bool IsLiveWindow(HWND window) {
    PAINTSTRUCT paint{};
    return EndPaint(window, &paint) != FALSE;
  }

  static std::vector<UINT> MessagesSeen() {
    std::vector<UINT> numbers;
    for (const auto& r : log()) numbers.push_back(r.message);
    return numbers;
  }

  static WNDCLASSEXA ClassRecord(const char* name = "TEST_CLASS") {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &RecordingProc;
    wc.lpszClassName = name;
    return wc;
  }

  static ATOM Register(const char* name = "TEST_CLASS") {
    WNDCLASSEXA wc = ClassRecord(name);
    return RegisterClassExA(&wc);
  }

  static HWND Create(DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr,
                     const char* className = "TEST_CLASS") {
    return CreateWindowExA(0, className, "test window", style, 0, 0, 640, 480, parent, nullptr,
                           nullptr, nullptr);
  }

  // A registered class and one visible top-level window, with the log cleared.
  HWND RegisteredWindow(DWORD style = WS_POPUP | WS_VISIBLE) {
    EXPECT_NE(Register(), 0);
    HWND window = Create(style);
    EXPECT_NE(window, nullptr);
    log().clear();
    return window;
  }

  // Takes every waiting message (PM_REMOVE) without dispatching, WM_PAINT excepted: a window
  // that needs painting is painted, so draining ends.
  static std::vector<MSG> Drain() {
    std::vector<MSG> taken;
    MSG msg;
    while (taken.size() < 100 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      taken.push_back(msg);
      if (msg.message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(msg.hwnd, &ps);
        EndPaint(msg.hwnd, &ps);
      }
    }
    return taken;
  }
};
