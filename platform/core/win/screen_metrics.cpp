// The screen's size: GetSystemMetrics, from the device's desktop.
#include "common/call_hook.h"
#include "device.h"
#include "win/resources.h"

int WINAPI GetSystemMetrics(int index) {
  platform::ReportCall("GetSystemMetrics", index);
  switch (index) {
    case SM_CXSCREEN:
      return platform::CurrentDevice().DesktopWidth();
    case SM_CYSCREEN:
      return platform::CurrentDevice().DesktopHeight();
    default:
      return 0;
  }
}
