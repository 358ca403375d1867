// Whole runs of the program, each in a process of its own.
//
// The program's module-level state (the brush, the display session, the main window) starts as
// at process start exactly once, so every run of WinMain happens in a child made by fork. The
// child makes its assertions with GoogleTest as usual; they are printed by the child, and the
// child's exit status tells the parent whether any failed. A child that hangs is ended by an
// alarm, one that crashes by its signal; both count as failures.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "headless/controls.h"
#include "trace_names.h"

// Runs `body` in a fresh child process, on a fresh headless platform (headless::Reset). What the
// body puts in `payload` is handed back.
::testing::AssertionResult InFreshProcess(const std::function<void(std::string& payload)>& body,
                                          std::string* payload = nullptr);
inline ::testing::AssertionResult InFreshProcess(const std::function<void()>& body) {
  return InFreshProcess([&body](std::string&) { body(); });
}

struct WinMainRun {
  int status;          // WinMain's result
  std::string errors;  // what it wrote on stderr
};

// In a child: WinMain with the trace on, with the program's own
// module handle, the given command line and show state, capturing stderr.
WinMainRun RunWinMain(const std::string& commandLine = "", int showState = 10);

// The index of the first traced call at or after `from` that starts with `prefix`; -1 if none.
long FindCall(const std::string& prefix, long from = 0);

// What the brush alone paints on a zeroed 640 x 480 buffer in `frames` frames with these keys
// (asked with the frame's number), from the brush's and random source's start values.
std::vector<BYTE> BrushAlonePicture(const headless::KeyScript& keys, long frames);
