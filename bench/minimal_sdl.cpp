// The least an SDL program does to show a picture full screen: SDL video, a desktop-full-screen
// window, one frame (the whole window grey) on the window's surface, then it waits for the end
// (SIGTERM or SIGINT, which SDL turns into its quit event). spray_measure times its exec to first
// frame beside spray's, in the same X server and the same run.
//
//   minimal_sdl [window]    window: a borderless window over the display instead of SDL's full
//                           screen (which, asked for at creation, waits up to 100 ms for the
//                           window manager once the window is shown): SDL's quickest first frame
//
// Like spray's device it asks for the window surface as plain memory sent by the X11 driver (no
// OpenGL renderer behind it), the quickest way SDL offers to put pixels on the screen.
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv) {
  const bool fullScreen = !(argc > 1 && std::strcmp(argv[1], "window") == 0);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("minimal", 0, 0, mode.w, mode.h,
                       SDL_WINDOW_BORDERLESS | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window == nullptr) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 128, 128, 128));
  SDL_UpdateWindowSurface(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
