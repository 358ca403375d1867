// The call trace and the refusals on request of the headless device, behind the core's call hook.
//
// What it is for: tests that check which platform calls the program makes, with which
// arguments, and how it copes when one of them fails. What it does not do: anything at all while
// neither is asked for; the hook is then not installed, and the calls cost what they cost in the
// real program.
#include <algorithm>
#include <cstring>
#include <iomanip>
#include <map>
#include <sstream>
#include <utility>

#include "call_log_reset.h"
#include "common/call_hook.h"
#include "common/last_error.h"
#include "ddraw/surface.h"
#include "headless/call_log.h"
#include "headless/controls.h"
#include "win/messages.h"
#include "win/names.h"

namespace headless {
namespace {

struct Refusal {
  std::int64_t result;
  int times;
};

struct CallLogState {
  bool traceOn = false;
  std::vector<std::string> calls;
  std::map<std::string, Refusal, std::less<>> refusals;
  bool leaveSurfaceOnFailedCreate = false;
};

CallLogState& State() {
  static CallLogState state;
  return state;
}

void PutPointer(std::ostream& out, const void* pointer) {
  if (pointer == nullptr)
    out << "null";
  else
    out << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(pointer) << std::dec;
}

void PutName(std::ostream& out, const char* name) {
  namespace win = platform::win;
  if (name == nullptr) {
    out << "null";
  } else if (win::IsNumberName(name)) {
    out << '#' << win::NumberOf(name);
  } else {
    // A trace line shows at most a short text, so an unterminated name cannot run away.
    auto text = win::BoundedText(name, 256);
    out << '"' << (text ? *text : std::string(name, 256) + "...") << '"';
  }
}

void Put(std::ostream& out, const platform::CallArg& arg) {
  using Kind = platform::CallArg::Kind;
  switch (arg.kind) {
    case Kind::kSigned:
      out << arg.number;
      break;
    case Kind::kUnsigned:
      out << static_cast<std::uint64_t>(arg.number);
      break;
    case Kind::kFlags:
      out << "0x" << std::hex << std::uppercase << arg.number << std::nouppercase << std::dec;
      break;
    case Kind::kPointer:
    case Kind::kOutReference:
      PutPointer(out, arg.pointer);
      break;
    case Kind::kName:
      PutName(out, static_cast<const char*>(arg.pointer));
      break;
    case Kind::kMessage: {
      const auto* msg = static_cast<const MSG*>(arg.pointer);
      if (msg == nullptr) {
        out << "null";
        break;
      }
      out << '{';
      PutPointer(out, msg->hwnd);
      out << ", " << msg->message << ", " << msg->wParam << ", " << msg->lParam << '}';
      break;
    }
    case Kind::kRecord:
      out << (arg.pointer == nullptr ? "null" : "record");
      break;
  }
}

void Record(const char* call, std::span<const platform::CallArg> args) {
  std::ostringstream out;
  out << call << '(';
  const char* separator = "";
  for (const platform::CallArg& arg : args) {
    out << separator;
    Put(out, arg);
    separator = ", ";
  }
  out << ')';
  State().calls.push_back(out.str());
}

// The calls that can fail on the platform and give an injected result (headless/call_log.h).
constexpr std::string_view kFailingCalls[] = {
    "DirectDrawCreate",
    "IDirectDraw::SetCooperativeLevel",
    "IDirectDraw::SetDisplayMode",
    "IDirectDraw::CreateSurface",
    "IDirectDraw::CreatePalette",
    "IDirectDrawSurface::Lock",
    "IDirectDrawSurface::Unlock",
    "IDirectDrawSurface::SetPalette",
    "IDirectDrawPalette::SetEntries",
    "RegisterClassExA",
    "CreateWindowExA",
    "DestroyWindow",
    "PostMessageA",
    "DispatchMessageA",
    "BeginPaint",
    "EndPaint",
    "LoadIconA",
    "LoadCursorA",
    "GetStockObject",
    "GetModuleHandleA",
};

bool IsDirectDrawCall(std::string_view call) {
  return call.starts_with("DirectDraw") || call.find("::") != std::string_view::npos;
}

// What the platform leaves in a failed call's out-references: null, or for CreateSurface, when a
// test asked for it, a lost surface that the caller must release.
void FillOutReferences(std::string_view call, std::span<const platform::CallArg> args) {
  for (const platform::CallArg& arg : args) {
    if (arg.kind != platform::CallArg::Kind::kOutReference || arg.pointer == nullptr) continue;
    void* reference = const_cast<void*>(arg.pointer);
    if (call == "IDirectDraw::CreateSurface" && State().leaveSurfaceOnFailedCreate) {
      LPDIRECTDRAWSURFACE lost = new platform::ddraw::Surface(nullptr);
      std::memcpy(reference, &lost, sizeof lost);
    } else {
      void* const none = nullptr;
      std::memcpy(reference, &none, sizeof none);
    }
  }
}

// Leaves the failure's reason and code as the last error; the call's result.
std::int64_t InjectedFailure(std::string_view call, std::int64_t result) {
  std::ostringstream why;
  if (IsDirectDrawCall(call)) {
    why << call << ": injected result 0x" << std::hex << std::uppercase
        << static_cast<std::uint32_t>(result);
  } else {
    why << call << " failed (injected)";
  }
  platform::LeaveLastError(static_cast<DWORD>(result), why.str());
  return result;
}

class CallLogHook final : public platform::CallHook {
 public:
  std::optional<std::int64_t> Called(const char* call,
                                     std::span<const platform::CallArg> args) override {
    CallLogState& log = State();
    if (log.traceOn) Record(call, args);
    auto it = log.refusals.find(std::string_view(call));
    if (it == log.refusals.end()) return std::nullopt;
    const std::int64_t result = it->second.result;
    if (it->second.times > 0 && --it->second.times == 0) log.refusals.erase(it);
    FillOutReferences(call, args);
    return InjectedFailure(call, result);
  }
};

// The hook is installed only while it has something to do.
void UpdateHook() {
  static CallLogHook hook;
  const CallLogState& log = State();
  platform::InstallCallHook(log.traceOn || !log.refusals.empty() ? &hook : nullptr);
}

}  // namespace

void ResetCallLog() {
  State() = CallLogState{};
  UpdateHook();
}

void LeaveSurfaceOnFailedCreate(bool leave) {
  State().leaveSurfaceOnFailedCreate = leave;
}

namespace trace {
void Enable(bool on) {
  State().traceOn = on;
  UpdateHook();
}
void Clear() {
  State().calls.clear();
}
const std::vector<std::string>& Calls() {
  return State().calls;
}
}  // namespace trace

namespace faults {
bool Set(const std::string& call, std::int64_t result, int times) {
  if (std::ranges::find(kFailingCalls, std::string_view(call)) == std::end(kFailingCalls))
    return false;
  if (times == 0)
    State().refusals.erase(call);  // no call is to fail: nothing stays set
  else
    State().refusals[call] = Refusal{result, times};
  UpdateHook();
  return true;
}
void Clear() {
  State().refusals.clear();
  UpdateHook();
}
}  // namespace faults

}  // namespace headless
