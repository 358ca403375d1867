// The thread's last error and the call hook: shared by every part of the core.
#include <string>
#include <utility>

#include "common/call_hook.h"
#include "common/last_error.h"
#include "common/reset.h"
#include "win/kernel.h"

namespace platform {
namespace {

struct LastError {
  DWORD code = ERROR_SUCCESS;
  std::string text;
};

LastError& TheLastError() {
  static LastError error;
  return error;
}

CallHook*& TheCallHook() {
  static CallHook* hook = nullptr;
  return hook;
}

}  // namespace

void InstallCallHook(CallHook* hook) {
  TheCallHook() = hook;
}

CallHook* InstalledCallHook() {
  return TheCallHook();
}

void Fail(DWORD code, std::string text) {
  TheLastError().code = code;
  TheLastError().text = std::move(text);
}

void ResetLastError() {
  TheLastError() = LastError{};
}

}  // namespace platform

DWORD WINAPI GetLastError() {
  return platform::TheLastError().code;
}

void WINAPI SetLastError(DWORD code) {
  platform::TheLastError().code = code;
  if (code == ERROR_SUCCESS) platform::TheLastError().text.clear();
}

LPCSTR LastErrorText() {
  return platform::TheLastError().text.c_str();
}
