// Handing a taken message on: TranslateMessage and DispatchMessageA.
//
// Dispatching runs the procedure of the message's window with the message's fields and gives
// its result. A message for a window that no longer exists is not run: the result is 0 and the
// last error says why. Translating never has anything to do: the device posts no key messages,
// so no character message is ever made from one.
#include "common/call_hook.h"
#include "common/last_error.h"
#include "win/kernel.h"
#include "win/window_table.h"

BOOL WINAPI TranslateMessage(const MSG* msg) {
  platform::ReportCall("TranslateMessage", platform::MessageArg{msg});
  return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (platform::ReportCall("DispatchMessageA", platform::MessageArg{msg})) return 0;
  if (msg == nullptr) {
    platform::LeaveLastError(ERROR_INVALID_PARAMETER, "no message record");
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;  // a message for the thread has no procedure to run
  if (platform::win::LookUpWindow(msg->hwnd) == nullptr) {
    platform::LeaveLastError(ERROR_INVALID_WINDOW_HANDLE, "the message's window does not exist");
    return 0;
  }
  return platform::win::Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
