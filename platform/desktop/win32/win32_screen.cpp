// Full screen, Alt+Enter's window, and the DIB section the picture is drawn into.
//
// Taking the screen never changes the display's mode: the program's window becomes a borderless
// pop-up over its whole monitor, which Windows treats as a full-screen window, and the picture is
// enlarged on it by the presenter (the largest whole factor with black bars, --scale, --fit).
// With the manifest's per-monitor DPI awareness every size here is in the monitor's real pixels,
// so Windows' display scaling never blurs the picture. Alt+Enter (or --window from the start)
// shows it in a centred window with a title bar instead, at the largest whole factor that fits
// the monitor's work area with room for the frame (or --scale's, when smaller), which can be
// resized; again, and the window covers its monitor once more.
//
// The picture lives in a 32-bit top-down DIB section of the client area's size, selected into a
// memory DC: the presenter writes only what a frame changed, and BitBlt copies just those
// rectangles onto the window; WM_PAINT copies what it is asked to from the same memory.
#include <algorithm>

#include "device_settings.h"
#include "picture_layout.h"
#include "win32_state.h"

namespace win32_device {
namespace {

constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE;
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

RECT MonitorOf(HWND hwnd, bool workArea) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
  return workArea ? info.rcWork : info.rcMonitor;
}

void FreeDib() {
  Dib& dib = State().dib;
  if (dib.dc != nullptr) {
    SelectObject(dib.dc, dib.previous);
    DeleteDC(dib.dc);
  }
  if (dib.bitmap != nullptr) DeleteObject(dib.bitmap);
  dib = Dib{};
}

bool MakeDib(HWND hwnd, int width, int height) {
  FreeDib();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row 0 first, as the presenter writes
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC windowDc = GetDC(hwnd);
  Dib& dib = State().dib;
  dib.bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &dib.bits, nullptr, 0);
  dib.dc = dib.bitmap != nullptr ? CreateCompatibleDC(windowDc) : nullptr;
  ReleaseDC(hwnd, windowDc);
  if (dib.dc == nullptr) {
    FreeDib();
    return false;
  }
  dib.previous = SelectObject(dib.dc, dib.bitmap);
  dib.width = width;
  dib.height = height;
  return true;
}

// Alt+Enter's window: centred in the work area of the window's monitor.
void EnterWindow(HWND hwnd) {
  auto& s = State();
  const RECT work = MonitorOf(hwnd, true);
  const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
  int factor = picture::WindowFactor(s.pictureWidth, s.pictureHeight, workWidth, workHeight);
  const platform::DeviceSettings& settings = platform::CurrentDeviceSettings();
  if (settings.scaling == platform::PictureScaling::kWhole)
    factor = std::clamp(settings.factor, 1, factor);
  RECT frame{0, 0, s.pictureWidth * factor, s.pictureHeight * factor};
  AdjustWindowRectExForDpi(&frame, kWindowStyle & ~WS_VISIBLE, FALSE, 0, GetDpiForWindow(hwnd));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  s.inWindow = true;
  SetWindowLongPtrW(hwnd, GWL_STYLE, kWindowStyle);
  SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & ~WS_EX_TOPMOST);
  SetWindowPos(hwnd, HWND_NOTOPMOST, work.left + (workWidth - width) / 2,
               work.top + (workHeight - height) / 2, width, height, SWP_FRAMECHANGED);
}

}  // namespace

void CoverMonitor(HWND hwnd) {
  auto& s = State();
  s.monitor = MonitorOf(hwnd, false);
  s.inWindow = false;
  SetWindowLongPtrW(hwnd, GWL_STYLE, kFullScreenStyle);
  SetWindowPos(hwnd, HWND_TOP, s.monitor.left, s.monitor.top, s.monitor.right - s.monitor.left,
               s.monitor.bottom - s.monitor.top, SWP_FRAMECHANGED);
}

void ToggleWindowMode() {
  auto& s = State();
  HWND hwnd = s.screenTaken ? PresentedWindow() : nullptr;
  if (hwnd == nullptr || s.pictureWidth <= 0 || s.pictureHeight <= 0) return;
  if (s.inWindow)
    CoverMonitor(hwnd);
  else
    EnterWindow(hwnd);
  SetForegroundWindow(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
}

bool TakeScreen(std::uintptr_t id, int pictureWidth, int pictureHeight, std::string& why) {
  auto& s = State();
  HWND hwnd = FindWindowOf(id);
  if (hwnd == nullptr) {
    why = "the window to take the screen for is not open";
    return false;
  }
  s.screenTaken = true;
  s.screenWindow = id;
  s.pictureWidth = pictureWidth;
  s.pictureHeight = pictureHeight;
  DropPictureMemory();
  if (platform::CurrentDeviceSettings().startInWindow)
    EnterWindow(hwnd);
  else
    CoverMonitor(hwnd);
  SetForegroundWindow(hwnd);
  return true;
}

void ReleaseScreen() {
  auto& s = State();
  if (!s.screenTaken) return;
  // The window goes back to the look it was opened with: a pop-up over its monitor.
  if (HWND hwnd = FindWindowOf(s.screenWindow); hwnd != nullptr && s.inWindow) CoverMonitor(hwnd);
  s.screenTaken = false;
  s.inWindow = false;
  s.screenWindow = 0;
  DropPictureMemory();
}

bool ScreenTaken() {
  return State().screenTaken;
}

bool PictureMemory(DibMemory& memory) {
  HWND hwnd = PresentedWindow();
  if (hwnd == nullptr) return false;
  RECT client;
  if (!GetClientRect(hwnd, &client) || client.right <= 0 || client.bottom <= 0) return false;
  Dib& dib = State().dib;
  if ((dib.dc == nullptr || dib.width != client.right || dib.height != client.bottom) &&
      !MakeDib(hwnd, client.right, client.bottom))
    return false;
  GdiFlush();  // GDI is done with the memory before it is written
  memory = DibMemory{static_cast<std::uint8_t*>(dib.bits), dib.width * 4, dib.width, dib.height,
                     !dib.handedOut};
  dib.handedOut = true;
  return true;
}

void SendToWindow(const Area* areas, int count) {
  HWND hwnd = PresentedWindow();
  const Dib& dib = State().dib;
  if (hwnd == nullptr || dib.dc == nullptr) return;
  HDC dc = GetDC(hwnd);
  if (count == 0) BitBlt(dc, 0, 0, dib.width, dib.height, dib.dc, 0, 0, SRCCOPY);
  for (int i = 0; i < count; ++i)
    BitBlt(dc, areas[i].x, areas[i].y, areas[i].width, areas[i].height, dib.dc, areas[i].x,
           areas[i].y, SRCCOPY);
  ReleaseDC(hwnd, dc);
}

void DropPictureMemory() {
  FreeDib();
}

void PaintFromDib(HWND hwnd, HDC dc) {
  const Dib& dib = State().dib;
  RECT client;
  GetClientRect(hwnd, &client);
  if (hwnd == PresentedWindow() && dib.dc != nullptr && dib.handedOut &&
      dib.width == client.right && dib.height == client.bottom) {
    BitBlt(dc, 0, 0, dib.width, dib.height, dib.dc, 0, 0, SRCCOPY);
    return;
  }
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace win32_device
