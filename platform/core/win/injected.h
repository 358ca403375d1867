// Injected failures of window-system calls, for tests of failure paths.
//
// A window-system call fails with its own failure result (0, null or FALSE), so the injected
// value is taken as the error code that GetLastError then reports.
#pragma once

#include <string>

#include "common/faults.h"
#include "common/last_error.h"
#include "win/kernel.h"

namespace platform::win {

// True when a test made `call` fail; the last error is then set.
inline bool InjectedFailure(const char* call) {
  auto injected = faults::Take(call);
  if (!injected) return false;
  Fail(static_cast<DWORD>(*injected), std::string(call) + " failed (injected)");
  return true;
}

}  // namespace platform::win
