// Handing a taken message on: TranslateMessage and DispatchMessageA.
//
// Dispatching runs the procedure of the message's window with the message's fields and gives
// its result. A message for a window that no longer exists is not run: the result is 0 and the
// last error says why. Translating turns a key-down message of a character key into a WM_CHAR
// posted to the same window; the device sends no key messages, so it matters only to programs
// that post their own.
#include "common/last_error.h"
#include "common/trace.h"
#include "win/injected.h"
#include "win/input.h"
#include "win/kernel.h"
#include "win/message_queue.h"
#include "win/trace_args.h"
#include "win/window_table.h"

using namespace platform::win;

namespace {

// The character a key gives without shift, or 0 for a key that gives none.
WPARAM CharacterOf(WPARAM key) {
  if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
  if (key >= '0' && key <= '9') return key;
  if (key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE) return key;
  return 0;
}

}  // namespace

BOOL WINAPI TranslateMessage(const MSG* msg) {
  platform::trace::Call("TranslateMessage", MsgArg{msg});
  if (msg == nullptr) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return FALSE;
  WPARAM character = CharacterOf(msg->wParam);
  if (msg->message == WM_KEYDOWN && character != 0 &&
      (msg->hwnd == nullptr || LookUpWindow(msg->hwnd) != nullptr))
    Enqueue(msg->hwnd, WM_CHAR, character, msg->lParam);
  return TRUE;  // as the platform does for every key message, translated or not
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  platform::trace::Call("DispatchMessageA", MsgArg{msg});
  if (InjectedFailure("DispatchMessageA")) return 0;
  if (msg == nullptr) {
    platform::Fail(ERROR_INVALID_PARAMETER, "no message record");
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;  // a message for the thread has no procedure to run
  if (LookUpWindow(msg->hwnd) == nullptr) {
    platform::Fail(ERROR_INVALID_WINDOW_HANDLE, "the message's window does not exist");
    return 0;
  }
  return Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
