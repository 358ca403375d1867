// Kernel services: Sleep (the device's pause) and GetModuleHandleA.
//
// A pause while the primary surface is locked shows the surface first: on the platform it is the
// visible screen memory, so what the program drew before pausing is on the screen meanwhile. A
// pause ends the frame of key queries that ran, and a replay shortens it (record/session.h).
//
// The program is the only module the stand-in knows, so only the null name finds one; its handle
// is the classic load address of a program's image, a token that is never followed.
#include <cstdint>

#include "common/call_hook.h"
#include "common/last_error.h"
#include "ddraw/surface.h"
#include "device.h"
#include "record/session.h"
#include "win/kernel.h"

void WINAPI Sleep(DWORD milliseconds) {
  platform::ReportCall("Sleep", milliseconds);
  platform::ddraw::ShowLockedScreen();
  platform::CurrentDevice().Pause(platform::record::PauseFor(milliseconds));
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  if (platform::ReportCall("GetModuleHandleA", platform::NameArg{moduleName})) return nullptr;
  if (moduleName != nullptr) {
    platform::LeaveLastError(ERROR_MOD_NOT_FOUND, "no module of that name is loaded");
    return nullptr;
  }
  return reinterpret_cast<HMODULE>(std::uintptr_t{0x400000});
}
