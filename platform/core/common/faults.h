// Injected results, for tests of failure paths.
//
// A test names a platform call ("DirectDrawCreate", "IDirectDraw::SetDisplayMode", ...) and the
// result it should give. The core asks before doing the real work; when a result is set the call
// fails with it (after doing whatever the platform does on that failure), so the code under test
// sees a real error result from the real call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::faults {

// From now on `call` returns `result`, for the next `times` calls (-1: until cleared; 0 takes
// back what was set for the call).
void Set(const std::string& call, std::int64_t result, int times = -1);
void Clear();
// The injected result for this call, if any; counts one use.
std::optional<std::int64_t> Take(const char* call);

}  // namespace platform::faults
