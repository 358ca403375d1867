// Puts the platform back in the state it has when a process starts: no classes, no windows, an
// empty queue, no DirectDraw objects, pointer count 0, last error cleared, no key recording. Used
// by the headless device between tests; each part of the core resets its own state.
#pragma once

namespace platform {

void ResetWindowSystem();  // core/win
void ResetDirectDraw();    // core/ddraw
void ResetLastError();     // core/common

namespace record {
void ResetRecording();  // core/record
}

}  // namespace platform
