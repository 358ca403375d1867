// The session-bus address SDL's D-Bus connection sees.
//
// SDL talks to the session bus for small comforts (keeping the screen saver off, input methods).
// When no bus is named, libdbus "autolaunches" one: it runs dbus-launch, which starts a
// dbus-daemon that stays after the toy has ended and leaves files under ~/.dbus. The toy keeps
// nothing and starts no program, so it names the bus itself first: the user's bus socket in
// XDG_RUNTIME_DIR where there is one (libdbus would find it too), else the "disabled:" address,
// which no transport accepts, so the connection fails at once and SDL does without. Only this
// process's environment changes; the toy starts no children that would inherit it.
#include "session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace desktop_device {
namespace {

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";

// The user's own bus socket ($XDG_RUNTIME_DIR/bus), as libdbus accepts it: a socket owned by us.
std::string UserBusAddress() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime != '/') return {};
  const std::string path = std::string(runtime) + "/bus";
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != getuid())
    return {};
  return "unix:path=" + path;
}

}  // namespace

void KeepSessionBusFromStarting() {
  const char* named = std::getenv(kAddressVariable);
  if (named != nullptr && *named != '\0') return;
  const std::string own = UserBusAddress();
  setenv(kAddressVariable, own.empty() ? "disabled:" : own.c_str(), 1);
}

}  // namespace desktop_device
