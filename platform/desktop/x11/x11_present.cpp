// The device's own X11 present path: the picture converted into an X image in the window's
// visual and put on the window with XShmPutImage (or XPutImage).
//
// What it is for: the window's picture on any true-colour X screen, 16, 24, 30 (10 bits a channel)
// or 32 bits a pixel. The memory the presenter draws into is the image's, so only the changed box
// is sent, one request a frame. The image holds only the part of the window the picture covers
// (1280 x 960 of a 1920 x 1080 window, say): the black bars around it are the window's
// background, which the server paints itself, and the image is put at the picture's place. The
// image is in memory shared with the server (XShm) where the server offers it, and each frame then
// waits for the server's answer before that memory is written again; otherwise it is plain memory
// in this machine's byte order, sent in the requests (Xlib swaps it for a server of the other
// order). The shared memory of an image whose size is known when the window is made is prepared
// then (X11PrepareImage), and both this process and the server have its pages in place by the
// first frame (a full-screen window at the program's start is told the shape of the display's one
// mode before it is made; another window's image is made when first needed). A whole picture put on
// the window is remembered by its request's serial: an exposure the server told of before it had
// that request is painted over already.
//
// What it deliberately does not do: colour maps of its own (an 8-bit screen is refused).
//
// How it is tested: tests/e2e runs the program on Xvfb screens of depth 30 and 8, and the bars'
// exposures (probe_bars.sh).
#include "x11_present.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "x11_shared_memory.h"
#include "x11_visual.h"

namespace desktop_device {
namespace {

// Images below this many bytes are sent in their requests rather than shared.
constexpr long kSmallImageBytes = 64 * 1024;

struct X11Target {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  std::uintptr_t made = 0;  // which image it is, counted from 1 (an address could come again)
  bool shared = false;      // the image's memory is shared with the server (XShm)
  XShmSegmentInfo segment{};
  picture::Rect held;  // the part of the window the image holds, at its top-left pixel
  int windowWidth = 0, windowHeight = 0, bitsPerPixel = 0;
  picture::ChannelMasks masks{0, 0, 0};
  unsigned long wholeSerial = 0;  // the request that last put all of the image; 0 for none
};

X11Target& Target() {
  static X11Target target;
  return target;
}

const char* VisualClassName(int visualClass) {
  switch (visualClass) {
    case StaticGray:
      return "StaticGray";
    case GrayScale:
      return "GrayScale";
    case StaticColor:
      return "StaticColor";
    case PseudoColor:
      return "PseudoColor";
    case TrueColor:
      return "TrueColor";
    case DirectColor:
      return "DirectColor";
    default:
      return "unknown";
  }
}

// The bits each pixel of this depth takes in an image, and the bits each row is a multiple of;
// 0 when the server lists no such format.
XPixmapFormatValues FormatOf(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  XPixmapFormatValues format{depth, 0, 0};
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) format = formats[i];
  if (formats != nullptr) XFree(formats);
  return format;
}

// The image in plain memory, sent in the requests themselves.
XImage* MakePlainImage(Display* display, const XWindowAttributes& attributes, int width, int height,
                       int bitsPerPixel) {
  const int pad = bitsPerPixel == 16 ? 16 : 32;
  XImage* image =
      XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                   nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), pad, 0);
  if (image == nullptr) return nullptr;
  image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line),
                                               static_cast<std::size_t>(height)));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return nullptr;
  }
  image->byte_order = std::endian::native == std::endian::big ? MSBFirst : LSBFirst;
  return image;
}

bool attachRefused = false;
int OnAttachError(Display*, XErrorEvent*) {
  attachRefused = true;
  return 0;
}

// The server maps the segment (a refused attach comes back as an X error: caught here for this
// one request).
bool Attach(Display* display, XShmSegmentInfo& segment) {
  attachRefused = false;
  XErrorHandler previous = XSetErrorHandler(OnAttachError);
  const bool attached = XShmAttach(display, &segment) != 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  return attached && !attachRefused;
}

// The prepared segment (x11_shared_memory.h) as the server has it attached, ahead of the image.
struct AttachedAhead {
  Display* display = nullptr;
  XShmSegmentInfo segment{};
};

AttachedAhead& Ahead() {
  static AttachedAhead ahead;
  return ahead;
}

// The server lets go of the segment attached ahead.
void DetachAhead() {
  AttachedAhead& a = Ahead();
  if (a.display != nullptr) XShmDetach(a.display, &a.segment);
  a = AttachedAhead{};
}

// The server maps a segment's pages when it first reads them: some 2,000 page faults of its own
// for a 1920 x 1080 image, 2 to 5 ms in the request that puts the first picture. One-pixel
// columns of it a page apart, put on a pixmap of that width, make it read every page while this
// process goes on setting the window up (and writes the same pages on its own thread).
void ServerReadsAhead(Display* display, Visual* visual, int depth, int width, int height,
                      XShmSegmentInfo& segment) {
  XImage* image =
      XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, segment.shmaddr,
                      &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return;
  const long page = sysconf(_SC_PAGESIZE);
  const int step = std::max(1, static_cast<int>(page / std::max(1, image->bits_per_pixel / 8)));
  const Pixmap columns = XCreatePixmap(display, DefaultRootWindow(display), 1,
                                       static_cast<unsigned>(height), static_cast<unsigned>(depth));
  const GC gc = XCreateGC(display, columns, 0, nullptr);
  // Within a row the columns are a page apart, and the last one ends the row: every page holds
  // a pixel of one of them.
  for (int x = 0; x < width; x += step)
    XShmPutImage(display, columns, gc, image, x, 0, 0, 0, 1, static_cast<unsigned>(height), False);
  XShmPutImage(display, columns, gc, image, width - 1, 0, 0, 0, 1, static_cast<unsigned>(height),
               False);
  XFreeGC(display, gc);
  XFreePixmap(display, columns);
  XFlush(display);
  image->data = nullptr;
  XDestroyImage(image);
}

// The image in memory the server reads itself (a local server with XShm): no copy of the pixels
// through the connection, and no second copy in Xlib. Null when the server cannot share memory with
// this process (a remote display, say).
XImage* MakeSharedImage(Display* display, const XWindowAttributes& attributes, int width,
                        int height, XShmSegmentInfo& segment) {
  if (!XShmQueryExtension(display)) return nullptr;
  XImage* image = XShmCreateImage(
      display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
      &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return nullptr;
  const XShmSegmentInfo ahead = Ahead().segment;
  SharedSegment memory;
  const bool made =
      TakeSharedSegment(static_cast<std::size_t>(image->bytes_per_line) * height, memory);
  const bool attachedAhead = made && Ahead().display == display && ahead.shmaddr == memory.address;
  if (attachedAhead) {
    segment = ahead;
    Ahead() = AttachedAhead{};  // the image's now
  } else {
    DetachAhead();  // not the image's: the server lets go of it too
  }
  if (!made) {
    XDestroyImage(image);
    return nullptr;
  }
  segment.shmid = memory.id;
  segment.shmaddr = memory.address;
  image->data = segment.shmaddr;
  segment.readOnly = False;
  const bool attached = attachedAhead || Attach(display, segment);
  shmctl(segment.shmid, IPC_RMID, nullptr);  // gone once both sides have detached
  memory.id = -1;
  if (!attached) {
    FreeSharedSegment(memory);
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  return image;
}

void Release() {
  auto& t = Target();
  if (t.gc != nullptr) XFreeGC(t.display, t.gc);
  if (t.image != nullptr && t.shared) {
    XShmDetach(t.display, &t.segment);
    XSync(t.display, False);
    shmdt(t.segment.shmaddr);
    t.image->data = nullptr;
  }
  if (t.image != nullptr) XDestroyImage(t.image);  // frees plain pixels too
  const std::uintptr_t made = t.made;
  t = X11Target{};
  t.made = made;
}

// The image of width x height pixels for the window, in its visual.
bool MakeImage(Display* display, Window window, int width, int height, std::string& why) {
  auto& t = Target();
  Release();
  XWindowAttributes attributes;
  if (width <= 0 || height <= 0 || XGetWindowAttributes(display, window, &attributes) == 0) {
    why = "the X server does not describe the window";
    return false;
  }
  const Visual* visual = attributes.visual;
  const int bitsPerPixel = FormatOf(display, attributes.depth).bits_per_pixel;
  // DirectColor with a colour map of straight ramps has the same pixel values as TrueColor.
  if ((visual->c_class != TrueColor && visual->c_class != DirectColor) ||
      (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
    why = std::string("the X screen ") + DisplayString(display) + " is " +
          std::to_string(attributes.depth) + "-bit " + VisualClassName(visual->c_class) +
          "; the picture needs a true-colour screen (TrueColor or DirectColor) of 15 to 32 bits";
    return false;
  }
  t.masks = X11ChannelMasks(visual, attributes.depth);
  t.display = display;
  t.window = window;
  // A small image (the one-pixel image of a window that shows no picture yet) goes in the
  // request: a segment of its own would cost round trips, and it would take the one prepared
  // for the picture to come.
  const bool small = static_cast<long>(width) * height * (bitsPerPixel / 8) < kSmallImageBytes;
  t.image = small ? nullptr : MakeSharedImage(display, attributes, width, height, t.segment);
  t.shared = t.image != nullptr;
  if (!t.shared) t.image = MakePlainImage(display, attributes, width, height, bitsPerPixel);
  if (t.image != nullptr) t.gc = XCreateGC(display, window, 0, nullptr);
  if (t.gc == nullptr) {
    why = "cannot make the window's picture memory";
    Release();
    return false;
  }
  t.bitsPerPixel = bitsPerPixel;
  ++t.made;
  return true;
}

// The window of width x height painted with its background around the image's part: a server need
// not clear what a resized window kept (Xvfb leaves the old picture in what become its bars).
// Queued before the picture's next put, and no exposure is sent for it.
void ClearBars(int width, int height) {
  const auto& t = Target();
  const picture::Rect& h = t.held;
  const picture::Rect bars[] = {{0, 0, width, h.y},
                                {0, h.y + h.h, width, height - h.y - h.h},
                                {0, h.y, h.x, h.h},
                                {h.x + h.w, h.y, width - h.x - h.w, h.h}};
  for (const picture::Rect& r : bars)
    if (r.w > 0 && r.h > 0)
      XClearArea(t.display, t.window, r.x, r.y, static_cast<unsigned>(r.w),
                 static_cast<unsigned>(r.h), False);
}

}  // namespace

picture::Rect X11HeldPart(const picture::PictureShape& shape, int width, int height) {
  if (width <= 0 || height <= 0) return picture::Rect{};
  const picture::PictureLayout l = picture::FitPicture(shape, width, height);
  const picture::Rect part = picture::Intersection(picture::Rect{l.x, l.y, l.width, l.height},
                                                   picture::Rect{0, 0, width, height});
  return part.w > 0 ? part : picture::Rect{0, 0, 1, 1};
}

const void* X11Image(Display* display, Window window, int width, int height,
                     const picture::PictureShape& shape, picture::PixelMemory& memory,
                     std::string& why) {
  auto& t = Target();
  const picture::Rect held = X11HeldPart(shape, width, height);
  if (t.image == nullptr || t.window != window || t.held != held) {
    if (held.w <= 0 || !MakeImage(display, window, held.w, held.h, why)) {
      if (held.w <= 0) why = "the window has no size";
      return nullptr;
    }
    t.held = held;
    ClearBars(width, height);
  } else if (width != t.windowWidth || height != t.windowHeight) {
    ClearBars(width, height);
  }
  t.windowWidth = width;
  t.windowHeight = height;
  memory = picture::PixelMemory{reinterpret_cast<std::uint8_t*>(t.image->data),
                                t.image->bytes_per_line,
                                width,
                                height,
                                t.bitsPerPixel / 8,
                                t.masks,
                                t.held};
  // As it was: no question to the server on each frame. An identity only, never read through.
  return reinterpret_cast<const void*>(t.made);
}

bool X11Send(const picture::Rect* rects, int count) {
  auto& t = Target();
  if (t.image == nullptr) return false;
  if (count == 0) {
    rects = &t.held;
    count = 1;
  }
  for (int i = 0; i < count; ++i) {
    const picture::Rect r = picture::Intersection(rects[i], t.held);
    if (r.w <= 0) continue;
    if (r == t.held) t.wholeSerial = NextRequest(t.display);
    const int fromX = r.x - t.held.x, fromY = r.y - t.held.y;
    if (t.shared)
      XShmPutImage(t.display, t.window, t.gc, t.image, fromX, fromY, r.x, r.y,
                   static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), False);
    else
      XPutImage(t.display, t.window, t.gc, t.image, fromX, fromY, r.x, r.y,
                static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  }
  // The server reads shared memory after the request: once it has answered, the pixels are
  // its own and the next frame may write them again.
  if (t.shared)
    XSync(t.display, False);
  else
    XFlush(t.display);
  return true;
}

bool X11HoldsAny(Window window, int x, int y, int w, int h) {
  const auto& t = Target();
  return t.image == nullptr || t.window != window ||
         picture::Intersection(picture::Rect{x, y, w, h}, t.held).w > 0;
}

bool X11PaintedAfter(Window window, unsigned long serial) {
  const auto& t = Target();
  return t.image != nullptr && t.window == window && t.wholeSerial != 0 && serial < t.wholeSerial;
}

void X11PrepareImage(Display* display, Visual* visual, int depth, int width, int height) {
  DetachAhead();
  DropPreparedSegment();
  if (width <= 0 || height <= 0 || visual == nullptr || !XShmQueryExtension(display)) return;
  const XPixmapFormatValues format = FormatOf(display, depth);
  const long pad = format.scanline_pad;
  if (format.bits_per_pixel <= 0 || pad <= 0 || pad % 8 != 0) return;
  const long rowBytes = (long{width} * format.bits_per_pixel + pad - 1) / pad * pad / 8;
  PrepareSharedSegment(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
  const SharedSegment prepared = PreparedSegment();
  if (prepared.address == nullptr) return;
  XShmSegmentInfo segment{0, prepared.id, prepared.address, False};
  if (!Attach(display, segment)) {  // a server that cannot share memory with this process
    DropPreparedSegment();
    return;
  }
  Ahead() = AttachedAhead{display, segment};
  ServerReadsAhead(display, visual, depth, width, height, segment);
}

void X11Release() {
  Release();
  DetachAhead();
  DropPreparedSegment();
}

}  // namespace desktop_device
