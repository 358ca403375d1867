// The registered window classes, looked up by name or atom when a window is created.
#pragma once

#include <string>

#include "win/messages.h"

namespace platform::win {

// What a window of the class needs: the rest of the record is checked and not kept.
struct WindowClass {
  ATOM atom;
  std::string name;
  WNDPROC procedure;
};

// The class registered under this name (compared without case) or atom; null when none is.
const WindowClass* LookUpClass(LPCSTR nameOrAtom);

void ResetClasses();

}  // namespace platform::win
