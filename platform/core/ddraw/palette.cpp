// IDirectDrawPalette: 256 entries in the platform's layout.
//
// A palette belongs to the DirectDraw object that created it. A change to the palette attached to
// the primary surface is shown at once, without waiting for the next unlock. When its DirectDraw
// object is freed first, the palette keeps working on its own entries until its last Release.
#include "ddraw/palette.h"

#include <algorithm>

#include "ddraw/call_result.h"
#include "ddraw/direct_draw_object.h"
#include "ddraw/live_objects.h"

namespace platform::ddraw {
namespace {

// The checks of SetEntries.
HRESULT CheckRange(const char* call, DWORD flags, DWORD start, DWORD count,
                   const PALETTEENTRY* entries) {
  if (flags != 0) return Failure(DDERR_INVALIDPARAMS, call, "flags must be 0");
  if (entries == nullptr) return Failure(DDERR_INVALIDPARAMS, call, "entries is null");
  if (start > 256 || count > 256 - start)
    return Failure(DDERR_INVALIDPARAMS, call, "entries beyond index 255");
  return DD_OK;
}

}  // namespace

Palette::Palette(DirectDrawObject* owner, const std::array<PALETTEENTRY, 256>& entries)
    : owner_(owner), entries_(entries) {
  State().palettes.push_back(this);
}

ULONG Palette::Release() {
  Report("IDirectDrawPalette::Release");
  return Drop();
}

ULONG Palette::Hold() {
  return ++references_;
}

ULONG Palette::Drop() {
  if (--references_ > 0) return references_;
  Forget(State().palettes, this);
  delete this;
  return 0;
}

HRESULT Palette::SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) {
  constexpr const char* kCall = "IDirectDrawPalette::SetEntries";
  if (auto answer = Report(kCall, FlagsArg{flags}, start, count, entries)) return *answer;
  if (HRESULT refused = CheckRange(kCall, flags, start, count, entries)) return refused;
  std::copy(entries, entries + count, entries_.begin() + start);
  if (owner_ != nullptr) owner_->PaletteChanged(this);
  return DD_OK;
}

}  // namespace platform::ddraw
