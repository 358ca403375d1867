// Stock objects: LoadIconA, LoadCursorA and GetStockObject.
//
// The stand-in has no resources of its own, only the platform's stock ones: icons and pointers
// by their resource numbers with a null instance, and the stock brushes, pens and fonts by
// number. Each gives the same handle every time. The handles are tokens, never followed; they lie
// in ranges of their own, at 2 more than a multiple of 4, so that no window handle is ever one.
#include <cstdint>

#include "common/call_hook.h"
#include "common/last_error.h"
#include "win/kernel.h"
#include "win/names.h"
#include "win/resources.h"

namespace {

constexpr std::uintptr_t kIconBase = 0x7E000002;
constexpr std::uintptr_t kCursorBase = 0x7E400002;
constexpr std::uintptr_t kObjectBase = 0x7E800002;

// IDI_APPLICATION (32512) to IDI_WINLOGO (32517).
bool IsStockIcon(WORD number) {
  return number >= 32512 && number <= 32517;
}

// IDC_ARROW (32512) to IDC_UPARROW (32516), and IDC_SIZE (32640) to IDC_HELP (32651).
bool IsStockCursor(WORD number) {
  return (number >= 32512 && number <= 32516) || (number >= 32640 && number <= 32651);
}

// WHITE_BRUSH (0) to NULL_PEN (8), OEM_FIXED_FONT (10) to DC_PEN (19); there is no 9.
bool IsStockObject(int number) {
  return number >= 0 && number <= 19 && number != 9;
}

template <class Handle>
Handle Token(std::uintptr_t base, unsigned number) {
  return reinterpret_cast<Handle>(base + 4 * static_cast<std::uintptr_t>(number));
}

// The resource number of a stock request, or 0 when the request cannot be one.
WORD StockNumber(HINSTANCE instance, LPCSTR name) {
  if (instance != nullptr || name == nullptr || !platform::win::IsNumberName(name)) return 0;
  return platform::win::NumberOf(name);
}

}  // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (platform::ReportCall("LoadIconA", instance, platform::NameArg{name})) return nullptr;
  WORD number = StockNumber(instance, name);
  if (!IsStockIcon(number)) {
    platform::LeaveLastError(ERROR_RESOURCE_NAME_NOT_FOUND, "there is no such icon");
    return nullptr;
  }
  return Token<HICON>(kIconBase, number);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (platform::ReportCall("LoadCursorA", instance, platform::NameArg{name})) return nullptr;
  WORD number = StockNumber(instance, name);
  if (!IsStockCursor(number)) {
    platform::LeaveLastError(ERROR_RESOURCE_NAME_NOT_FOUND, "there is no such pointer");
    return nullptr;
  }
  return Token<HCURSOR>(kCursorBase, number);
}

HGDIOBJ WINAPI GetStockObject(int object) {
  if (platform::ReportCall("GetStockObject", object)) return nullptr;
  if (!IsStockObject(object)) {
    platform::LeaveLastError(ERROR_INVALID_PARAMETER, "there is no such stock object");
    return nullptr;
  }
  return Token<HGDIOBJ>(kObjectBase, static_cast<unsigned>(object));
}
