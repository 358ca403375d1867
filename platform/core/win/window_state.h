// The parts of the window system's state that have nothing else to share, for
// ResetWindowSystem.
#pragma once

namespace platform::win {

void ResetPointer();  // pointer.cpp

}  // namespace platform::win
