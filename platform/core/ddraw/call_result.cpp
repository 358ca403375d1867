// Results of the DirectDraw calls: refusals, injected results and the trace's hex flags.
#include "ddraw/call_result.h"

#include <iomanip>
#include <sstream>

#include "common/faults.h"
#include "common/last_error.h"

namespace platform::ddraw {

std::ostream& operator<<(std::ostream& out, Hex hex) {
  std::ios_base::fmtflags saved = out.flags();
  out << "0x" << std::hex << std::uppercase << hex.value;
  out.flags(saved);
  return out;
}

HRESULT Refuse(HRESULT result, const char* call, const std::string& why) {
  Fail(static_cast<DWORD>(result), std::string(call) + ": " + why);
  return result;
}

std::optional<HRESULT> Injected(const char* call) {
  std::optional<std::int64_t> injected = faults::Take(call);
  if (!injected) return std::nullopt;
  const auto result = static_cast<HRESULT>(*injected);
  std::ostringstream why;
  why << "injected result " << Hex{static_cast<std::uint32_t>(result)};
  Refuse(result, call, why.str());
  return result;
}

}  // namespace platform::ddraw
