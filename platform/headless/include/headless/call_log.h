// The headless device's view of the program's platform calls: the call trace and refusals on
// request, for tests of what the program asks of the platform and of its failure paths.
//
// Both work through the core's one call hook (common/call_hook.h), which the headless device
// installs only while the trace is on or a refusal is set; the real program has neither.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless::trace {

// Off after headless::Reset. Each entry is a call's name and its arguments, e.g. "Sleep(14)",
// "IDirectDraw::SetDisplayMode(640, 480, 8)" or "IDirectDraw::SetCooperativeLevel(0x10000, 0x53)".
void Enable(bool on);
void Clear();
const std::vector<std::string>& Calls();

}  // namespace headless::trace

namespace headless::faults {

// From now on `call` fails for the next `times` calls (-1: until cleared; 0 takes back what was
// set for the call). A DirectDraw call gives `result` as its result; a window-system call gives
// its own failure result (0, null or FALSE) and leaves `result` as the last error code. Either
// leaves a reason as the last error text and clears the references the call would have filled in.
//
// The calls that can be made to fail are those that have a failure result on the platform:
//   DirectDrawCreate, IDirectDraw::SetCooperativeLevel, IDirectDraw::SetDisplayMode,
//   IDirectDraw::CreateSurface, IDirectDraw::CreatePalette, IDirectDrawSurface::Lock,
//   IDirectDrawSurface::Unlock, IDirectDrawSurface::SetPalette, IDirectDrawPalette::SetEntries,
//   RegisterClassExA, CreateWindowExA, DestroyWindow, PostMessageA, DispatchMessageA, BeginPaint,
//   EndPaint, LoadIconA, LoadCursorA, GetStockObject, GetModuleHandleA.
// Any other name (Sleep, PeekMessageA, ShowCursor, a Release, ...) is refused: false, and nothing
// is set, so the call goes on as without.
bool Set(const std::string& call, std::int64_t result, int times = -1);
void Clear();

}  // namespace headless::faults
