// Desktop notifications over a private libdbus connection, libdbus opened when first needed;
// see notify.h.
//
// The connection is private (never libdbus's shared session connection, which would autolaunch a
// bus and make the process exit when the bus goes), registered with the bus by a Hello of our own
// with a short timeout (dbus_bus_register waits up to 25 s), and closed again after one
// notification: a save is rare, and no connection is held between saves. libdbus waits without
// any limit while it authenticates to a bus that takes the connection and never answers, so the
// whole exchange runs in a child process, given up and ended after kAnswerMs.
#include "notify.h"

#include "child_answer.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>

namespace notify {
namespace {

// libdbus, opened when the first notification is sent rather than linked: it and what it loads
// (libsystemd, libgcrypt, the compressors: eight libraries) would otherwise be loaded at every
// start of the toy, for a notice that only a save gives. Opened in the toy's own process, before
// the child that talks to the bus is started.
constexpr const char* kLibDBus = "libdbus-1.so.3";

#define SPRAY_DBUS_CALLS(X)                    \
  X(dbus_connection_close)                     \
  X(dbus_connection_flush)                     \
  X(dbus_connection_open_private)              \
  X(dbus_connection_send)                      \
  X(dbus_connection_send_with_reply_and_block) \
  X(dbus_connection_set_exit_on_disconnect)    \
  X(dbus_connection_unref)                     \
  X(dbus_error_free)                           \
  X(dbus_error_init)                           \
  X(dbus_error_is_set)                         \
  X(dbus_message_append_args)                  \
  X(dbus_message_get_args)                     \
  X(dbus_message_iter_append_basic)            \
  X(dbus_message_iter_close_container)         \
  X(dbus_message_iter_init_append)             \
  X(dbus_message_iter_open_container)          \
  X(dbus_message_new_method_call)              \
  X(dbus_message_set_auto_start)               \
  X(dbus_message_set_no_reply)                 \
  X(dbus_message_unref)                        \
  X(dbus_validate_utf8)

struct LibDBus {
#define SPRAY_DBUS_POINTER(name) decltype(&::name) name = nullptr;
  SPRAY_DBUS_CALLS(SPRAY_DBUS_POINTER)
#undef SPRAY_DBUS_POINTER
};

LibDBus lib;

// Whether libdbus is open with every call found; `why` says what failed when not.
bool OpenLibDBus(std::string& why) {
  static std::string failure = [] {
    void* handle = dlopen(kLibDBus, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* error = dlerror();
      return std::string("cannot open ") + kLibDBus + ": " + (error != nullptr ? error : "?");
    }
    std::string missing;
#define SPRAY_DBUS_FIND(name)                                           \
  lib.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  if (lib.name == nullptr && missing.empty()) missing = #name;
    SPRAY_DBUS_CALLS(SPRAY_DBUS_FIND)
#undef SPRAY_DBUS_FIND
    return missing.empty() ? std::string() : std::string(kLibDBus) + " has no " + missing;
  }();
  why = failure;
  return failure.empty();
}

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kServicePath = "/org/freedesktop/Notifications";
constexpr int kAnswerMs = 3 * kBusWaitMs;  // the child's Hello, NameHasOwner and Notify

// `text` as the bus accepts a string: UTF-8 (libdbus ends the process on anything else); bytes
// past ASCII are '?' where it is not.
std::string AsUtf8(const std::string& text) {
  if (lib.dbus_validate_utf8(text.c_str(), nullptr) && text.find('\0') == std::string::npos)
    return text;
  std::string plain;
  for (char c : text) plain += (c == '\0' || static_cast<unsigned char>(c) >= 0x80) ? '?' : c;
  return plain;
}

// A method call to the bus itself, its reply waited for at most kBusWaitMs; nullptr (and `why`)
// when none came.
DBusMessage* AskTheBus(DBusConnection* bus, DBusMessage* call, std::string& why) {
  DBusError error;
  lib.dbus_error_init(&error);
  DBusMessage* reply = nullptr;
  if (call != nullptr)
    reply = lib.dbus_connection_send_with_reply_and_block(bus, call, kBusWaitMs, &error);
  if (reply == nullptr)
    why = lib.dbus_error_is_set(&error) ? std::string("the session bus: ") + error.message
                                        : "the session bus: out of memory";
  lib.dbus_error_free(&error);
  if (call != nullptr) lib.dbus_message_unref(call);
  return reply;
}

bool Hello(DBusConnection* bus, std::string& why) {
  DBusMessage* reply =
      AskTheBus(bus, lib.dbus_message_new_method_call(kBusName, kBusPath, kBusName, "Hello"), why);
  if (reply == nullptr) return false;
  lib.dbus_message_unref(reply);
  return true;
}

bool ServiceRuns(DBusConnection* bus, std::string& why) {
  DBusMessage* call =
      lib.dbus_message_new_method_call(kBusName, kBusPath, kBusName, "NameHasOwner");
  const char* name = kService;
  if (call != nullptr &&
      !lib.dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
    lib.dbus_message_unref(call);
    call = nullptr;
  }
  DBusMessage* reply = AskTheBus(bus, call, why);
  if (reply == nullptr) return false;
  dbus_bool_t owned = FALSE;
  DBusError error;
  lib.dbus_error_init(&error);
  const bool read =
      lib.dbus_message_get_args(reply, &error, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID);
  lib.dbus_error_free(&error);
  lib.dbus_message_unref(reply);
  if (!read)
    why = "the session bus gave no answer to NameHasOwner";
  else if (!owned)
    why = "no notification service runs";
  return read && owned;
}

// Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout), sent
// without waiting for the service's answer and without starting a service.
bool SendNotify(DBusConnection* bus, const std::string& app, const std::string& summary,
                const std::string& body, std::string& why) {
  DBusMessage* call = lib.dbus_message_new_method_call(kService, kServicePath, kService, "Notify");
  if (call == nullptr) {
    why = "out of memory";
    return false;
  }
  lib.dbus_message_set_auto_start(call, FALSE);
  lib.dbus_message_set_no_reply(call, TRUE);
  const std::string appText = AsUtf8(app), summaryText = AsUtf8(summary), bodyText = AsUtf8(body);
  const char* appName = appText.c_str();
  const char* icon = appText.c_str();  // the desktop entry's icon has the program's name
  const char* summaryString = summaryText.c_str();
  const char* bodyString = bodyText.c_str();
  const dbus_uint32_t replaces = 0;
  const dbus_int32_t expires = -1;  // the service's own choice
  DBusMessageIter args, actions, hints;
  lib.dbus_message_iter_init_append(call, &args);
  bool built = lib.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName) &&
               lib.dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
               lib.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
               lib.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summaryString) &&
               lib.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &bodyString);
  built = built && lib.dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
          lib.dbus_message_iter_close_container(&args, &actions);
  built = built && lib.dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
          lib.dbus_message_iter_close_container(&args, &hints);
  built = built && lib.dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expires);
  const bool sent = built && lib.dbus_connection_send(bus, call, nullptr);
  lib.dbus_message_unref(call);
  if (!sent) {
    why = "out of memory";
    return false;
  }
  lib.dbus_connection_flush(bus);
  return true;
}

bool SendOnBus(const std::string& address, const std::string& app, const std::string& summary,
               const std::string& body, std::string& why) {
  DBusError error;
  lib.dbus_error_init(&error);
  DBusConnection* bus = lib.dbus_connection_open_private(address.c_str(), &error);
  if (bus == nullptr) {
    why = std::string("no session bus: ") + (lib.dbus_error_is_set(&error) ? error.message : "?");
    lib.dbus_error_free(&error);
    return false;
  }
  lib.dbus_connection_set_exit_on_disconnect(bus, FALSE);
  const bool sent =
      Hello(bus, why) && ServiceRuns(bus, why) && SendNotify(bus, app, summary, body, why);
  lib.dbus_connection_close(bus);
  lib.dbus_connection_unref(bus);
  return sent;
}

}  // namespace

bool NotifyOnBus(const std::string& address, const std::string& app, const std::string& summary,
                 const std::string& body, std::string& why) {
  if (address.empty()) {
    why = "no session bus is named";
    return false;
  }
  if (!OpenLibDBus(why)) return false;
  // The child's answer: '1' when sent, else '0', then why not.
  const platform::ChildAnswer answer = platform::AskInAChild(
      [&] {
        std::string childWhy;
        const bool sent = SendOnBus(address, app, summary, body, childWhy);
        return (sent ? "1" : "0") + childWhy;
      },
      kAnswerMs);
  if (!answer.started) {
    why = "no process for the notification";
    return false;
  }
  const std::string& text = answer.text;
  if (!answer.answered || text.empty()) {
    why = "the session bus did not answer within " + std::to_string(kAnswerMs) + " ms";
    return false;
  }
  why = text.substr(1);
  return text[0] == '1';
}

bool NotifyUser(const std::string& app, const std::string& summary, const std::string& body) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  std::string why;
  return NotifyOnBus(address != nullptr ? address : "", app, summary, body, why);
}

}  // namespace notify
