// The thread's message queue: posted messages in order, and the quit request.
//
// The program has one thread, so there is one queue. WM_PAINT is not kept here: it is made up
// by PeekMessageA from the windows that need painting (window_table.h).
#pragma once

#include <cstdint>

#include "win/messages.h"

namespace platform::win {

// The window filter that asks only for messages posted to the thread itself.
inline HWND ThreadMessagesOnly() {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
}

// Which messages a PeekMessageA call asks for: one window (null: any, (HWND)-1: only those posted
// to the thread) and a range of message numbers (0, 0: all).
struct MessageFilter {
  HWND window;
  UINT first;
  UINT last;

  bool WantsWindow(HWND target) const;
  bool WantsNumber(UINT message) const;
};

// Queues a message; false when the queue is full.
bool Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The oldest posted message that the filter asks for, taken off the queue when `remove`.
bool TakePosted(const MessageFilter& filter, bool remove, MSG& out);

// WM_QUIT, when it was asked for and the filter lets it through (whatever its range: the quit
// message is never held back by the range).
bool TakeQuit(const MessageFilter& filter, bool remove, MSG& out);

void RequestQuit(int exitCode);

// Drops every message posted to this window.
void DropMessagesFor(HWND window);

void ResetQueue();

}  // namespace platform::win
