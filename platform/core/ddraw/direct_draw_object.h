// The DirectDraw object: the cooperative level, the display mode and the one primary surface.
#pragma once

#include "ddraw/ddraw.h"

namespace platform::ddraw {

class Surface;
class Palette;

class DirectDrawObject final : public IDirectDraw {
 public:
  DirectDrawObject();

  ULONG Release() override;
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
  HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                        IUnknown* outer) override;
  HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                        IUnknown* outer) override;

  // Whether this object has the screen in its display mode, so its primary surface is visible.
  bool HoldsScreen() const { return modeSet_; }
  // Called by the primary surface at its last Release.
  void ForgetPrimary(const Surface* surface);
  // Called by a palette of this object whose entries changed: shown at once when it is the
  // primary surface's.
  void PaletteChanged(const Palette* palette);

 private:
  void GiveScreenBack();

  ULONG references_ = 1;
  DWORD level_ = 0;  // the flags of the last accepted SetCooperativeLevel; 0: none yet
  HWND window_ = nullptr;
  bool modeSet_ = false;
  Surface* primary_ = nullptr;
};

}  // namespace platform::ddraw
