/*
 * Gets the X11 display out of an SDL window and waits on it, handing it over as void*.
 */
#include "x_sync.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

void* XConnectionOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the version filled in beforehand.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

void SyncWithXServer(void* connection) {
  if (connection != nullptr) XSync(static_cast<Display*>(connection), False);
}
