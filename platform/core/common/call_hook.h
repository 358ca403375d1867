// The one hook through which a device's tools may watch the program's platform calls.
//
// Every platform call of the core reports itself here first, with its arguments. The real
// program installs no hook: each call then costs one test of a null pointer. The headless device
// installs one for its call trace and its refusals on request (headless/call_log.h). A hook that
// answers with a result makes the call give that result at once and do none of its work; the hook
// has then left the last error and whatever the failing call leaves in its out-references.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

namespace platform {

// One argument of a platform call, by what it is rather than by its C++ type.
struct CallArg {
  enum class Kind : std::uint8_t {
    kSigned,        // number
    kUnsigned,      // number
    kFlags,         // a flags word; number
    kPointer,       // a handle or a pointer the call only reads; pointer
    kOutReference,  // where the call stores a new object's reference; pointer
    kName,          // a name: text, or a resource or atom number in the pointer's place; pointer
    kMessage,       // a MSG record; pointer
    kRecord,        // any other record, whose address means nothing; pointer
  };
  Kind kind;
  std::int64_t number;
  const void* pointer;
};

class CallHook {
 public:
  // Called at the start of each call with its name ("Sleep", "IDirectDraw::SetDisplayMode") and
  // its arguments; a result for the call to fail with, or nothing for the call to go on.
  virtual std::optional<std::int64_t> Called(const char* call, std::span<const CallArg> args) = 0;

 protected:
  ~CallHook() = default;
};

// The hook in use; null (the start) for none.
void InstallCallHook(CallHook* hook);
CallHook* InstalledCallHook();

// Argument wrappers for the kinds a C++ type does not tell.
struct FlagsArg {
  std::uint32_t value;
};
struct OutArg {
  const void* reference;
};
struct NameArg {
  const char* name;
};
struct MessageArg {
  const void* msg;
};
struct RecordArg {
  const void* record;
};

namespace hook_detail {
template <class T>
CallArg ArgOf(const T& value) {
  using K = CallArg::Kind;
  if constexpr (std::is_same_v<T, FlagsArg>)
    return {K::kFlags, value.value, nullptr};
  else if constexpr (std::is_same_v<T, OutArg>)
    return {K::kOutReference, 0, value.reference};
  else if constexpr (std::is_same_v<T, NameArg>)
    return {K::kName, 0, value.name};
  else if constexpr (std::is_same_v<T, MessageArg>)
    return {K::kMessage, 0, value.msg};
  else if constexpr (std::is_same_v<T, RecordArg>)
    return {K::kRecord, 0, value.record};
  else if constexpr (std::is_function_v<std::remove_pointer_t<T>>)  // a window procedure
    return {K::kPointer, 0, reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(value))};
  else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
    return {K::kPointer, 0, static_cast<const void*>(value)};
  else if constexpr (std::is_signed_v<T>)
    return {K::kSigned, static_cast<std::int64_t>(value), nullptr};
  else
    return {K::kUnsigned, static_cast<std::int64_t>(value), nullptr};
}
}  // namespace hook_detail

// Reports a call to the hook, if one is installed; the hook's answer.
template <class... Args>
std::optional<std::int64_t> ReportCall(const char* call, const Args&... args) {
  CallHook* hook = InstalledCallHook();
  if (hook == nullptr) return std::nullopt;
  const std::array<CallArg, sizeof...(Args)> list{hook_detail::ArgOf(args)...};
  return hook->Called(call, list);
}

}  // namespace platform
