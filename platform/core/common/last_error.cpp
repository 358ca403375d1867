// The thread's last error and the call hook: shared by every part of the core.
#include <string>
#include <utility>

#include "common/call_hook.h"
#include "common/last_error.h"
#include "common/reset.h"
#include "win/kernel.h"

namespace platform {
namespace {

struct CommonState {
  DWORD lastError = ERROR_SUCCESS;
  std::string lastErrorText;
  // Borrowed: never deleted here, so it must stay alive while installed.
  CallHook* hook = nullptr;
};

CommonState& State() {
  static CommonState state;
  return state;
}

}  // namespace

// There is one slot: a new hook displaces the earlier one.
void InstallCallHook(CallHook* hook) {
  State().hook = hook;
}

CallHook* InstalledCallHook() {
  return State().hook;
}

void LeaveLastError(DWORD code, std::string text) {
  State().lastError = code;
  State().lastErrorText = std::move(text);
}

// The hook stays installed; only the code and the text go back to their starting values.
void ResetLastError() {
  State().lastError = ERROR_SUCCESS;
  State().lastErrorText.clear();
}

}  // namespace platform

DWORD WINAPI GetLastError() {
  return platform::State().lastError;
}

void WINAPI SetLastError(DWORD code) {
  platform::State().lastError = code;
  if (code == ERROR_SUCCESS) platform::State().lastErrorText.clear();
}

// Points into the stored string, so it holds only until the text is next changed or cleared.
LPCSTR LastErrorText() {
  return platform::State().lastErrorText.c_str();
}
