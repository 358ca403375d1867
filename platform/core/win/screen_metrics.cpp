// The screen's size: GetSystemMetrics, from the device's desktop.
#include "common/trace.h"
#include "device.h"
#include "win/resources.h"

int WINAPI GetSystemMetrics(int index) {
  platform::trace::Call("GetSystemMetrics", index);
  switch (index) {
    case SM_CXSCREEN:
      return platform::CurrentDevice().DesktopWidth();
    case SM_CYSCREEN:
      return platform::CurrentDevice().DesktopHeight();
    default:
      return 0;
  }
}
