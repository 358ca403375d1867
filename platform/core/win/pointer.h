// The pointer's display count, kept by ShowCursor (pointer.cpp).
#pragma once

namespace platform::win {

// Back to 0, the count at process start.
void ResetPointer();

}  // namespace platform::win
