// The asynchronous key state: GetAsyncKeyState.
//
// Asks the device whether the key is down at this moment (or, while a recording is replayed, the
// recording; every answer is recorded: record/session.h) and answers with bit 15 alone; the
// "pressed since the last query" bit is never set. Codes outside 0 to 255 name no key.
#include "common/call_hook.h"
#include "device.h"
#include "record/session.h"
#include "win/input.h"

SHORT WINAPI GetAsyncKeyState(int virtualKey) {
  platform::ReportCall("GetAsyncKeyState", virtualKey);
  if (virtualKey < 0 || virtualKey > 255) return 0;
  constexpr auto kDown = static_cast<SHORT>(0x8000);
  return platform::record::AnswerKey(virtualKey) ? kDown : SHORT{0};
}
