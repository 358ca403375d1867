// A DirectDraw surface: 640 x 480 bytes of screen memory, its lock and its attached palette.
#pragma once

#include <vector>

#include "ddraw/ddraw.h"

namespace platform::ddraw {

class DirectDrawObject;
class Palette;

class Surface final : public IDirectDrawSurface {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kPitch = 640;  // rows are exactly one width apart

  // A surface of `owner`; a null owner makes a lost surface from the start.
  explicit Surface(DirectDrawObject* owner);

  ULONG Release() override;
  HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
  HRESULT Unlock(LPVOID memory) override;
  HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override;

  // Its DirectDraw object was freed: every later call answers DDERR_SURFACELOST.
  void Lose() { owner_ = nullptr; }
  const Palette* AttachedPalette() const { return palette_; }
  bool Locked() const { return locked_; }
  // Hands the surface as it stands to the device, when its owner holds the screen; `unlocked`
  // when an unlock (one program frame) shows it, false for a change of colours or a pause.
  void Present(bool unlocked);

 private:
  ULONG references_ = 1;
  DirectDrawObject* owner_;
  std::vector<BYTE> pixels_;
  bool locked_ = false;
  Palette* palette_ = nullptr;  // holds one reference
};

// Shows the screen's memory as it stands when it is locked: the thread is about to pause.
void ShowLockedScreen();

}  // namespace platform::ddraw
