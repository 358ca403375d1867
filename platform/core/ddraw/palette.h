// A DirectDraw palette: 256 entries, owned by the DirectDraw object that created it.
#pragma once

#include <array>

#include "ddraw/ddraw.h"

namespace platform::ddraw {

class DirectDrawObject;

class Palette final : public IDirectDrawPalette {
 public:
  Palette(DirectDrawObject* owner, const std::array<PALETTEENTRY, 256>& entries);

  ULONG Release() override;
  HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) override;

  // References taken and dropped by the core itself (a surface holding its palette): not
  // reported to the call hook, since the program did not make these calls.
  ULONG Hold();
  ULONG Drop();

  DirectDrawObject* Owner() const { return owner_; }
  // Its DirectDraw object was freed: the entries stay usable, nothing is shown any more.
  void Orphan() { owner_ = nullptr; }
  const PALETTEENTRY* Entries() const { return entries_.data(); }

 private:
  ULONG references_ = 1;
  DirectDrawObject* owner_;
  std::array<PALETTEENTRY, 256> entries_;
};

}  // namespace platform::ddraw
