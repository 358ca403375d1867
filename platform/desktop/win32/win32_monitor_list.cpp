// The monitors as --monitor=N counts them, for --help (monitor_list.h): Windows' display monitors
// in the order EnumDisplayMonitors gives them, each with its device name, size and place in real
// pixels (the program is per-monitor DPI aware), and how many there are for refusing a
// --monitor=N beyond them.
#include <algorithm>

#include "monitor_list.h"
#include "win32_state.h"

namespace {

BOOL CALLBACK AddLine(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto& lines = *reinterpret_cast<std::string*>(data);
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  const int count = static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1;
  const std::string name = win32_device::Utf8(info.szDevice);
  lines += "  --monitor=" + std::to_string(count) + "  " + (name.empty() ? "(no name)" : name) +
           "  " + std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top) +
           " at " + std::to_string(r.left) + ", " + std::to_string(r.top) +
           ((info.dwFlags & MONITORINFOF_PRIMARY) ? ", the primary" : "") + "\n";
  return TRUE;
}

BOOL CALLBACK CountOne(HMONITOR, HDC, LPRECT, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}

}  // namespace

std::string platform::MonitorList() {
  std::string lines;
  if (!EnumDisplayMonitors(nullptr, nullptr, AddLine, reinterpret_cast<LPARAM>(&lines)) ||
      lines.empty())
    return "Monitors: Windows names none\n";
  return "Monitors (--monitor=N):\n" + lines;
}

int platform::MonitorCount() {
  int count = 0;
  if (!EnumDisplayMonitors(nullptr, nullptr, CountOne, reinterpret_cast<LPARAM>(&count))) return -1;
  return count > 0 ? count : -1;
}
