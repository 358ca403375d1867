// What every DirectDraw call of the core does with its result and its trace: flags written as hex,
// a refused call leaving its one-line reason as the last error, results injected by tests, and
// the core's own platform calls kept out of the trace.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "common/trace.h"
#include "ddraw/ddraw.h"

namespace platform::ddraw {

// A flags word as the trace shows it: 0x53.
struct Hex {
  std::uint32_t value;
};
std::ostream& operator<<(std::ostream& out, Hex hex);

// Fails `call` with `result`: leaves "call: why" as the last error and gives the result back.
HRESULT Refuse(HRESULT result, const char* call, const std::string& why);

// The result a test injected for `call` (common/faults.h), already left as the last error.
std::optional<HRESULT> Injected(const char* call);

// Runs a platform call that the core makes on its own behalf (IsWindow for the cooperative level)
// with the trace off, so the trace shows only the calls the program made.
template <class Call>
auto Untraced(Call call) {
  const bool wasOn = trace::Enabled();
  trace::Enable(false);
  auto result = call();
  trace::Enable(wasOn);
  return result;
}

}  // namespace platform::ddraw
