// The thread's message queue: posted messages in order, and the quit request.
//
// The program has one thread, so there is one queue. WM_PAINT is not kept here: it is made up
// by PeekMessageA from the windows that need painting (window_table.h).
#pragma once

#include "win/messages.h"

namespace platform::win {

// Queues a message; false when the queue is full.
bool Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The oldest posted message, taken off the queue when `remove`.
bool TakePosted(bool remove, MSG& out);

// WM_QUIT, when it was asked for; the request is used up when `remove`.
bool TakeQuit(bool remove, MSG& out);

void RequestQuit(int exitCode);

// Drops every message posted to this window.
void DropMessagesFor(HWND window);

void ResetQueue();

}  // namespace platform::win
