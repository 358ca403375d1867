// The thread's message queue, with PostMessageA and PostQuitMessage.
//
// Posted messages are taken in the order they were posted, each once. The queue holds at most
// 10,000 messages, as the platform's does: a program that posts without ever reading gets an
// error instead of eating memory. PostQuitMessage only sets a flag; PeekMessageA hands out
// WM_QUIT when no posted message waits.
#include "win/message_queue.h"

#include <deque>

#include "common/call_hook.h"
#include "common/last_error.h"
#include "win/kernel.h"
#include "win/window_table.h"

namespace platform::win {
namespace {

constexpr std::size_t kQueueLimit = 10000;

struct QueueState {
  std::deque<MSG> posted;
  bool quitRequested = false;
  int quitCode = 0;
};

QueueState& State() {
  static QueueState state;
  return state;
}

}  // namespace

bool Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& posted = State().posted;
  if (posted.size() >= kQueueLimit) return false;
  posted.push_back(MSG{window, message, wParam, lParam, 0, POINT{0, 0}});
  return true;
}

bool TakePosted(bool remove, MSG& out) {
  auto& posted = State().posted;
  if (posted.empty()) return false;
  out = posted.front();
  if (remove) posted.pop_front();
  return true;
}

bool TakeQuit(bool remove, MSG& out) {
  auto& queue = State();
  if (!queue.quitRequested) return false;
  out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, POINT{0, 0}};
  if (remove) queue.quitRequested = false;
  return true;
}

void RequestQuit(int exitCode) {
  State().quitRequested = true;
  State().quitCode = exitCode;
}

void DropMessagesFor(HWND window) {
  auto& posted = State().posted;
  std::erase_if(posted, [window](const MSG& m) { return m.hwnd == window; });
}

void ResetQueue() {
  State() = QueueState{};
}

}  // namespace platform::win

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (platform::ReportCall("PostMessageA", window, message, wParam, lParam)) return FALSE;
  // A null window posts to the thread itself.
  if (window != nullptr && platform::win::LookUpWindow(window) == nullptr) {
    platform::LeaveLastError(ERROR_INVALID_WINDOW_HANDLE, "no window has this handle");
    return FALSE;
  }
  if (!platform::win::Enqueue(window, message, wParam, lParam)) {
    platform::LeaveLastError(ERROR_NOT_ENOUGH_QUOTA, "the thread's message queue is full");
    return FALSE;
  }
  return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
  platform::ReportCall("PostQuitMessage", exitCode);
  platform::win::RequestQuit(exitCode);
}
