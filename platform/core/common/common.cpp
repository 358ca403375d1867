// The trace, the injected faults and the last error: shared by every part of the core.
#include <map>
#include <utility>

#include "common/faults.h"
#include "common/last_error.h"
#include "common/reset.h"
#include "common/trace.h"
#include "win/kernel.h"

namespace platform {
namespace {

// `times` counts the calls still to fail; a negative count is never lowered, so it lasts until
// cleared.
struct Injected {
  std::int64_t result;
  int times;
};

struct CommonState {
  bool traceOn = false;
  std::vector<std::string> calls;
  // std::less<> lets Take search by string_view, without building a string for each call.
  std::map<std::string, Injected, std::less<>> faults;
  DWORD lastError = ERROR_SUCCESS;
  std::string lastErrorText;
};

// Built on first use, so that a call made while other statics are being initialised already finds
// it.
CommonState& State() {
  static CommonState state;
  return state;
}

}  // namespace

namespace trace {
bool Enabled() {
  return State().traceOn;
}
void Enable(bool on) {
  State().traceOn = on;
}
void Clear() {
  State().calls.clear();
}
void Record(std::string entry) {
  State().calls.push_back(std::move(entry));
}
const std::vector<std::string>& Calls() {
  return State().calls;
}
}  // namespace trace

namespace faults {
void Set(const std::string& call, std::int64_t result, int times) {
  if (times == 0) {
    State().faults.erase(call);  // no call is to fail: nothing stays set
    return;
  }
  // An earlier setting for the same call is replaced, its remaining count included.
  State().faults[call] = Injected{result, times};
}
void Clear() {
  State().faults.clear();
}
std::optional<std::int64_t> Take(const char* call) {
  auto& table = State().faults;
  if (table.empty()) return std::nullopt;
  auto it = table.find(std::string_view(call));
  if (it == table.end()) return std::nullopt;
  std::int64_t result = it->second.result;
  // With times = 2, the first Take leaves 1, the second reaches 0 and erases the entry, and the
  // third finds nothing.
  if (it->second.times > 0 && --it->second.times == 0) table.erase(it);
  return result;
}
}  // namespace faults

void Fail(DWORD code, std::string text) {
  State().lastError = code;
  State().lastErrorText = std::move(text);
}

void ResetCommon() {
  // Also switches the trace off and drops the recorded calls and the injected results.
  State() = CommonState{};
}

}  // namespace platform

DWORD WINAPI GetLastError() {
  return platform::State().lastError;
}

// A nonzero code leaves the earlier text standing.
void WINAPI SetLastError(DWORD code) {
  platform::State().lastError = code;
  if (code == ERROR_SUCCESS) platform::State().lastErrorText.clear();
}

LPCSTR LastErrorText() {
  return platform::State().lastErrorText.c_str();
}
