// The thread's last error: a code for GetLastError and a one-line text for LastErrorText.
#pragma once

#include <string>

#include "win/types.h"

namespace platform {

// Leaves code and text as the last error; returns nothing so failing calls can write
// `LeaveLastError(code, "why"); return 0;`.
void LeaveLastError(DWORD code, std::string text);

}  // namespace platform
