// The monitors as --monitor=N counts them, for the usage that --help prints and for refusing a
// --monitor=N beyond them.
//
// Asked of the display the program would open (the Wayland compositor, else the X server), by
// the device the program is linked with; never a window, and never longer than a moment.
#pragma once

#include <string>

namespace platform {

// Lines naming each monitor with its number, its name, its size and place, ending in a newline;
// or one line saying why none can be listed (no display named, none answering).
std::string MonitorList();

// How many monitors that list has: --monitor=N's largest N; -1 where none could be listed.
int MonitorCount();

}  // namespace platform
