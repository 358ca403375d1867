// Desktop notifications through the session bus (org.freedesktop.Notifications).
//
// What it is for: a save's outcome shown where the user looks, also when the toy was started from
// the desktop's menu and its stderr goes nowhere. The message still goes to stderr as well; this
// is only the desktop's copy of it.
//
// What it deliberately does not do: start anything. No bus is launched when none is named (libdbus
// autolaunch), and no notification service is activated when none runs: the name must have an
// owner, asked of the bus first, and the call itself carries "no auto start". Every wait on the
// bus is short (kBusWaitMs, the whole exchange at most three of them, in a child process that is
// ended then), and the notification service's answer is not waited for, so a bus or a service
// that hangs costs the toy a moment at most.
#pragma once

#include <string>

namespace notify {

constexpr int kBusWaitMs = 500;

// Sends the notification `summary` with `body` (plain text; bytes that are no UTF-8 are shown as
// '?') from the program `app` to the notification service on the bus at `address` (a D-Bus
// address, as DBUS_SESSION_BUS_ADDRESS holds it). Returns whether it was handed to the service;
// otherwise `why` says why not (no libdbus, no bus, no service, the bus not answering).
bool NotifyOnBus(const std::string& address, const std::string& app, const std::string& summary,
                 const std::string& body, std::string& why);

// The same on the session bus DBUS_SESSION_BUS_ADDRESS names; nothing when it names none.
bool NotifyUser(const std::string& app, const std::string& summary, const std::string& body);

}  // namespace notify
