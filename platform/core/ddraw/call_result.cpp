// Refusals of the DirectDraw calls.
#include "ddraw/call_result.h"

#include "common/last_error.h"

namespace platform::ddraw {

HRESULT Failure(HRESULT result, const char* call, const std::string& why) {
  LeaveLastError(static_cast<DWORD>(result), std::string(call) + ": " + why);
  return result;
}

}  // namespace platform::ddraw
