// The screen's size: GetSystemMetrics, from the device's desktop.
#include "common/call_hook.h"
#include "device.h"
#include "win/resources.h"

int WINAPI GetSystemMetrics(int index) {
  platform::ReportCall("GetSystemMetrics", index);
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  int width = 0, height = 0;
  platform::CurrentDevice().DesktopSize(width, height);
  return index == SM_CXSCREEN ? width : height;
}
