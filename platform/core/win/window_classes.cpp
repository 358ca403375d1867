// Window classes: RegisterClassExA and the table of registered classes.
//
// A class is registered once under its name and never unregistered; windows name it by its text
// (compared without case, as the platform does) or by the atom it was given. The record is
// checked before anything is kept: its size must be the record's own, and it needs a procedure
// and a name. The name and the procedure are copied, so the caller's record may go.
#include "win/window_classes.h"

#include <vector>

#include "common/call_hook.h"
#include "common/last_error.h"
#include "win/kernel.h"
#include "win/names.h"

namespace platform::win {
namespace {

// The platform gives class atoms from 0xC000 up; 0 means failure.
constexpr ATOM kFirstAtom = 0xC000;
constexpr std::size_t kMaxAtoms = 0x10000 - kFirstAtom;
constexpr std::size_t kMaxClassName = 256;

struct ClassesState {
  std::vector<WindowClass> classes;
};

ClassesState& State() {
  static ClassesState state;
  return state;
}

// Reports the call with the record's fields. A record of the wrong size may be shorter than
// ours: only its size field is read then.
std::optional<std::int64_t> ReportRegistration(const WNDCLASSEXA* wc) {
  constexpr const char* kCall = "RegisterClassExA";
  if (InstalledCallHook() == nullptr) return std::nullopt;
  if (wc == nullptr) return ReportCall(kCall, nullptr);
  if (wc->cbSize != sizeof(WNDCLASSEXA)) return ReportCall(kCall, wc->cbSize);
  return ReportCall(kCall, wc->cbSize, wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra,
                    wc->hInstance, wc->hIcon, wc->hCursor, wc->hbrBackground,
                    NameArg{wc->lpszMenuName}, NameArg{wc->lpszClassName}, wc->hIconSm);
}

}  // namespace

const WindowClass* LookUpClass(LPCSTR nameOrAtom) {
  if (nameOrAtom == nullptr) return nullptr;
  if (IsNumberName(nameOrAtom)) {
    for (const auto& c : State().classes)
      if (c.atom == NumberOf(nameOrAtom)) return &c;
    return nullptr;
  }
  auto name = BoundedText(nameOrAtom, kMaxClassName);
  if (!name) return nullptr;
  for (const auto& c : State().classes)
    if (SameClassName(c.name, *name)) return &c;
  return nullptr;
}

void ResetClasses() {
  State().classes.clear();
}

}  // namespace platform::win

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
  using platform::LeaveLastError;
  if (platform::win::ReportRegistration(wc)) return 0;
  if (wc == nullptr) {
    LeaveLastError(ERROR_INVALID_PARAMETER, "no class record");
    return 0;
  }
  if (wc->cbSize != sizeof(WNDCLASSEXA)) {
    LeaveLastError(ERROR_INVALID_PARAMETER, "the class record's size is " +
                                                std::to_string(wc->cbSize) + ", not " +
                                                std::to_string(sizeof(WNDCLASSEXA)));
    return 0;
  }
  if (wc->lpfnWndProc == nullptr) {
    LeaveLastError(ERROR_INVALID_PARAMETER, "the class has no window procedure");
    return 0;
  }
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0) {
    LeaveLastError(ERROR_INVALID_PARAMETER, "the class asks for a negative number of extra bytes");
    return 0;
  }
  auto name = platform::win::BoundedText(wc->lpszClassName, platform::win::kMaxClassName);
  if (!name) {
    LeaveLastError(ERROR_INVALID_PARAMETER, "the class needs a name of at most 256 characters");
    return 0;
  }
  if (platform::win::LookUpClass(wc->lpszClassName) != nullptr) {
    LeaveLastError(ERROR_CLASS_ALREADY_EXISTS,
                   "a class named \"" + *name + "\" is registered already");
    return 0;
  }
  auto& classes = platform::win::State().classes;
  if (classes.size() >= platform::win::kMaxAtoms) {
    LeaveLastError(ERROR_NOT_ENOUGH_MEMORY, "no class atom is left");
    return 0;
  }
  ATOM atom = static_cast<ATOM>(platform::win::kFirstAtom + classes.size());
  classes.push_back(platform::win::WindowClass{atom, *name, wc->lpfnWndProc});
  return atom;
}
