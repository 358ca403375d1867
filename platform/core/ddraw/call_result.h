// What every DirectDraw call of the core does with its result: flags written as hex in the trace,
// a refused call leaving its one-line reason as the last error, and results injected by tests.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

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

}  // namespace platform::ddraw
