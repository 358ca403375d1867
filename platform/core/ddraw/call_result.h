// What every DirectDraw call of the core does with its result: a refused call leaves its one-line
// reason as the last error, and a call hook's answer is given back as the call's result.
#pragma once

#include <optional>
#include <string>

#include "common/call_hook.h"
#include "ddraw/ddraw.h"

namespace platform::ddraw {

// The failure `result` of `call`: leaves "call: why" as the last error and gives the result back.
HRESULT Failure(HRESULT result, const char* call, const std::string& why);

// Reports the call to the call hook (common/call_hook.h); the result it answered with, if any.
template <class... Args>
std::optional<HRESULT> Report(const char* call, const Args&... args) {
  std::optional<std::int64_t> answer = ReportCall(call, args...);
  if (!answer) return std::nullopt;
  return static_cast<HRESULT>(*answer);
}

}  // namespace platform::ddraw
