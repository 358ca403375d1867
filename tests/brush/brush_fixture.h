// The spray brush on the headless device: a fresh brush and random source, a 640 x 480 frame
// buffer of its own, a real main window to post to, and a reference of what one frame paints.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app_frame.h"
#include "brush_state.h"
#include "headless/controls.h"
#include "random_source.h"
#include "shell_state.h"
#include "win/input.h"
#include "win/kernel.h"
#include "win/messages.h"

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRampKey = 'C';

// The six keys in the order a frame polls them.
inline const std::vector<int> kPolledKeys = {VK_ESCAPE, VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN, 'C'};

// What one frame writes, worked out from the generator's rule on its own: 32 (offset, value)
// pairs in the order of writing, for a brush at (column, row) with `ramp`, from random `state`.
struct Write {
  std::size_t offset;
  BYTE value;
};
inline std::vector<Write> ReferenceSpray(int column, int row, int ramp, std::uint32_t& state) {
  auto draw = [&state] {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  };
  std::vector<Write> writes;
  for (int i = 0; i < 32; ++i) {
    int dx = draw() % 8;
    int dy = draw() % 8;
    int shade = draw() % 64;
    writes.push_back({static_cast<std::size_t>((row - 4 + dy) * kWidth + column - 4 + dx),
                      static_cast<BYTE>(ramp * 64 + shade)});
  }
  return writes;
}

// The close requests waiting for the main window, taken off the queue.
inline int TakeCloseRequests() {
  int count = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.hwnd == MainWindow && msg.message == WM_CLOSE) ++count;
    if (msg.message == WM_PAINT) {  // painted, so that it is not due again
      PAINTSTRUCT paint;
      BeginPaint(msg.hwnd, &paint);
      EndPaint(msg.hwnd, &paint);
    }
  }
  return count;
}

class BrushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    Brush = BrushState{320, 240, 0};
    RandomState = 1;
    pixels.assign(kWidth * kHeight, 0);
    FrameBuffer = pixels.data();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "BRUSH_TEST";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    MainWindow = CreateWindowExA(0, "BRUSH_TEST", "", WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(MainWindow, nullptr);
  }
  void TearDown() override {
    FrameBuffer = nullptr;
    MainWindow = nullptr;
  }

  std::vector<BYTE> pixels;
};
