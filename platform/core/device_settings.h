// How the person who started the program wants the screen shown.
//
// The start-up code reads these from the command line before the program runs and hands them to
// the device here; the program itself never sees them. A device with a screen (the desktop's) reads them
// when the screen is taken; a device without one (headless) has nothing to apply them to. Until
// they are set, the defaults hold: full screen, the largest whole-number enlargement.
#pragma once

namespace platform {

enum class PictureScaling {
  kLargestWhole,  // the largest whole-number factor that fits
  kWhole,         // the factor in `factor`, at most the largest that fits
  kFit,           // as large as fits, keeping the shape; the remainder sharply blended
};

struct DeviceSettings {
  bool startInWindow = false;  // start in the window that Alt+Enter gives instead of full screen
  PictureScaling scaling = PictureScaling::kLargestWhole;
  int factor = 1;   // for kWhole, at least 1
  int monitor = 0;  // the monitor to take, 1 the first as the desktop lists them; 0 the user's
};

namespace detail {
inline DeviceSettings& StoredDeviceSettings() {
  static DeviceSettings settings;
  return settings;
}
}  // namespace detail

// Set once by the start-up code, before the program's entry function runs.
inline void SetDeviceSettings(const DeviceSettings& settings) {
  detail::StoredDeviceSettings() = settings;
}

inline const DeviceSettings& CurrentDeviceSettings() {
  return detail::StoredDeviceSettings();
}

}  // namespace platform
