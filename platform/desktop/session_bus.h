// Keeping SDL from starting a session bus of its own.
#pragma once

namespace desktop_device {

// Called before SDL's video starts. Where no session bus is named (a bare X session, ssh, a
// container), SDL's D-Bus connection would make libdbus launch a bus (dbus-launch and a
// dbus-daemon that outlive the toy, files under ~/.dbus). The address is then set to the user's
// own bus socket where one exists, and otherwise to one that refuses, so SDL goes on without a
// bus. A named bus is left as it is.
void KeepSessionBusFromStarting();

}  // namespace desktop_device
