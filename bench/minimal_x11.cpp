// The least a native X11 program does to show a picture full screen: a window of the screen's
// size with the full-screen state (_NET_WM_STATE_FULLSCREEN) written before it is mapped, mapped,
// one frame (the whole window grey) put as one image once the window is exposed (a window manager
// maps it only after it has framed it), then it waits for the end (SIGTERM or SIGINT).
// spray_measure times its exec to first frame beside spray's, in the same X server and the same
// run: the floor a client of the same protocol has.
//
//   minimal_x11 [window]    window: a window over the display without the full-screen state
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

volatile std::sig_atomic_t ended = 0;
void End(int) {
  ended = 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool fullScreen = !(argc > 1 && std::strcmp(argv[1], "window") == 0);
  std::signal(SIGTERM, End);
  std::signal(SIGINT, End);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask;
  const Window window =
      XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixmap | CWEventMask, &attributes);
  XStoreName(display, window, "minimal");
  if (fullScreen) {
    Atom state = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&state), 1);
  }
  XMapWindow(display, window);
  for (XEvent event; XNextEvent(display, &event) == 0 && event.type != Expose;) {
  }
  XImage* image = XCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
      ZPixmap, 0, nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image == nullptr) return 1;
  image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) *
                                               static_cast<std::size_t>(height)));
  if (image->data == nullptr) return 1;
  std::memset(image->data, 128, static_cast<std::size_t>(image->bytes_per_line) * height);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XFlush(display);
  while (!ended) pause();
  XDestroyImage(image);
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
