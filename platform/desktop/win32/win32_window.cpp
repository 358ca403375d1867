// The device's windows on the Windows desktop, their window procedure and the message pump.
//
// Every window the core opens is a window of the device's one class ("spray"), with the toy's
// icon and a black background. A pop-up is borderless; the program's pop-up over its desktop is
// the monitor with the pointer (or --monitor's), and its coordinates start at that monitor's
// corner. The window procedure only stores what it hears as happenings for the core's next poll
// (the close button, Alt+F4 and the window menu's Close become a close request, never a
// destroyed window), answers WM_PAINT from the DIB itself, takes Alt+Enter and F12 for the
// device, keeps Alt from opening the window menu, and keeps the pointer hidden over a
// full-screen window when the program hid it. The
// end of the user's session ends the process with exit code 0: there is nothing to keep.
//
// What it deliberately does not do: change the display's mode, or wait for anything.
//
// How it is tested: tests/windows runs the real program under Wine in Xvfb, with keys from
// xdotool and screenshots from xwd.
#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "device_settings.h"
#include "win32_state.h"

namespace embedded {
extern const unsigned char spray_icon_png[];  // packaging/icons/spray.png, built in
extern const std::size_t spray_icon_png_size;
}  // namespace embedded

namespace win32_device {
namespace {

constexpr wchar_t kClassName[] = L"spray";

// The icon from the PNG built into the program; the resource's icon when that fails.
HICON ToyIcon(int size) {
  HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(embedded::spray_icon_png),
                                        static_cast<DWORD>(embedded::spray_icon_png_size), TRUE,
                                        0x00030000, size, size, LR_DEFAULTCOLOR);
  if (icon == nullptr) icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  return icon;
}

bool IsRepeat(LPARAM lParam) {
  return (lParam & (1 << 30)) != 0;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& s = State();
  switch (message) {
    case WM_CLOSE:  // the close button, Alt+F4 (through DefWindowProc), the window menu
      Report(Happening::kCloseRequested, hwnd);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) ExitProcess(0);  // Windows ends the process once this returns
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers all of it
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      PaintFromDib(hwnd, dc);
      EndPaint(hwnd, &paint);
      Report(Happening::kExposed, hwnd);
      return 0;
    }
    case WM_SIZE:
      if (hwnd == PresentedWindow() && wParam != SIZE_MINIMIZED) Report(Happening::kResized, hwnd);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_RETURN && (lParam & (1 << 29)) != 0) {
        if (!IsRepeat(lParam)) ToggleWindowMode();
        return 0;
      }
      break;  // Alt+F4 goes on to DefWindowProc: a WM_CLOSE
    case WM_SYSCOMMAND:
      // Alt alone (or F10) would open the window menu and hold the program in its loop until
      // the next key: the toy reads Alt as a key of its own.
      if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_SYSCHAR:
      if (wParam == VK_RETURN) return 0;  // no beep for Alt+Enter
      break;
    case WM_KEYDOWN:
      if (wParam == VK_F12 && !IsRepeat(lParam)) Report(Happening::kSavePicture, hwnd);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        const bool hide = !s.pointerVisible && s.screenTaken && !s.inWindow;
        SetCursor(hide ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_DISPLAYCHANGE:
      s.desktopKnown = false;
      if (s.screenTaken && !s.inWindow && hwnd == PresentedWindow()) CoverMonitor(hwnd);
      return 0;
    case WM_DPICHANGED:
      if (s.inWindow) {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterToyClass(std::string& why) {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = ToyIcon(GetSystemMetrics(SM_CXICON));
  wc.hIconSm = ToyIcon(GetSystemMetrics(SM_CXSMICON));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  if (RegisterClassExW(&wc) == 0) {
    why = "RegisterClassEx failed (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  registered = true;
  return true;
}

struct MonitorSearch {
  int wanted;  // 1 the first as EnumDisplayMonitors lists them
  int seen = 0;
  HMONITOR found = nullptr;
};

BOOL CALLBACK TakeNth(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* search = reinterpret_cast<MonitorSearch*>(data);
  if (++search->seen == search->wanted) {
    search->found = monitor;
    return FALSE;
  }
  return TRUE;
}

// --monitor=N's monitor when there is one; else the one with the pointer.
HMONITOR ChosenMonitor() {
  const int wanted = platform::CurrentDeviceSettings().monitor;
  if (wanted > 0) {
    MonitorSearch search{wanted};
    EnumDisplayMonitors(nullptr, nullptr, TakeNth, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
  }
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  return MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
}

}  // namespace

Win32State& State() {
  static Win32State state;
  return state;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8(const wchar_t* wide) {
  if (wide == nullptr || *wide == L'\0') return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  text.pop_back();  // the terminating zero
  return text;
}

HWND FindWindowOf(std::uintptr_t id) {
  for (const auto& w : State().windows)
    if (w.id == id) return w.hwnd;
  return nullptr;
}

bool IdOf(HWND hwnd, std::uintptr_t& id) {
  for (const auto& w : State().windows)
    if (w.hwnd == hwnd) {
      id = w.id;
      return true;
    }
  return false;
}

HWND PresentedWindow() {
  auto& s = State();
  if (s.screenTaken)
    if (HWND hwnd = FindWindowOf(s.screenWindow)) return hwnd;
  return s.windows.empty() ? nullptr : s.windows.front().hwnd;
}

void Report(Happening happening, HWND hwnd) {
  std::uintptr_t id;
  if (IdOf(hwnd, id)) State().happenings.emplace_back(happening, id);
}

Area DesktopArea() {
  auto& s = State();
  if (s.desktopKnown) return s.desktop;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(ChosenMonitor(), &info)) {
    const RECT& r = info.rcMonitor;
    s.desktop = Area{r.left, r.top, r.right - r.left, r.bottom - r.top};
  } else {
    s.desktop = Area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  s.desktopKnown = true;
  return s.desktop;
}

bool OpenWindow(std::uintptr_t id, const std::string& title, bool popUp, bool onTop, bool visible,
                const Area& place, std::string& why) {
  if (!RegisterToyClass(why)) return false;
  const Area desktop = DesktopArea();
  const DWORD style = popUp ? WS_POPUP : WS_OVERLAPPEDWINDOW;
  const DWORD exStyle = onTop ? WS_EX_TOPMOST : 0;
  HWND hwnd =
      CreateWindowExW(exStyle, kClassName, Wide(title).c_str(), style, desktop.x + place.x,
                      desktop.y + place.y, std::max(1, place.width), std::max(1, place.height),
                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) {
    why = "CreateWindowEx failed (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  State().windows.push_back({id, hwnd});
  if (visible) {
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);  // a new visible window comes to the front with the keyboard
    UpdateWindow(hwnd);
  }
  return true;
}

void CloseWindow(std::uintptr_t id) {
  auto& s = State();
  auto it = std::find_if(s.windows.begin(), s.windows.end(),
                         [id](const OpenedWindow& w) { return w.id == id; });
  if (it == s.windows.end()) return;
  if (PresentedWindow() == it->hwnd) DropPictureMemory();
  HWND hwnd = it->hwnd;
  s.windows.erase(it);  // first: DestroyWindow's own messages are no longer the core's
  DestroyWindow(hwnd);
  std::erase_if(s.happenings, [id](const auto& h) { return h.second == id; });
}

void SetPointerVisible(bool visible) {
  State().pointerVisible = visible;
  POINT pointer;
  if (GetCursorPos(&pointer)) SetCursorPos(pointer.x, pointer.y);  // WM_SETCURSOR comes again
}

bool NextHappening(Happening& happening, std::uintptr_t& id) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  auto& s = State();
  if (s.happenings.empty()) return false;
  happening = s.happenings.front().first;
  id = s.happenings.front().second;
  s.happenings.pop_front();
  return true;
}

}  // namespace win32_device
