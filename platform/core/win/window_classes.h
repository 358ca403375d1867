// The registered window classes, looked up by name or atom when a window is created.
#pragma once

#include <string>

#include "win/messages.h"

namespace platform::win {

struct WindowClass {
  ATOM atom;
  std::string name;
  UINT style;
  WNDPROC procedure;
  HINSTANCE instance;
  HICON icon;
  HCURSOR cursor;
  HBRUSH background;
  HICON smallIcon;
};

// The class registered under this name (compared without case) or atom; null when none is.
const WindowClass* LookUpClass(LPCSTR nameOrAtom);

void ResetClasses();

}  // namespace platform::win
