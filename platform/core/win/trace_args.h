// How window-system records appear in the call trace.
//
// A record's address changes from run to run, so the trace shows what matters instead: a
// message by its fields, any other record only by whether one was given.
#pragma once

#include <cstdint>
#include <ostream>

#include "win/messages.h"

namespace platform::win {

// A message as {window, message, wParam, lParam}, or null.
struct MsgArg {
  const MSG* msg;
};

inline std::ostream& operator<<(std::ostream& out, MsgArg arg) {
  if (arg.msg == nullptr) return out << "null";
  out << '{';
  if (arg.msg->hwnd == nullptr)
    out << "null";
  else
    out << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(arg.msg->hwnd) << std::dec;
  return out << ", " << arg.msg->message << ", " << arg.msg->wParam << ", " << arg.msg->lParam
             << '}';
}

// Any other record: "record", or null.
struct RecordArg {
  const void* record;
};

inline std::ostream& operator<<(std::ostream& out, RecordArg arg) {
  return out << (arg.record == nullptr ? "null" : "record");
}

}  // namespace platform::win
