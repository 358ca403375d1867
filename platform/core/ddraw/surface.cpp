// IDirectDrawSurface: the primary surface, 640 x 480 bytes with a pitch of exactly 640.
//
// Lock hands out the memory, Unlock shows it on the device through the attached palette, and
// attaching a palette shows the new colours at once. The primary surface is the screen's memory:
// what is written into it while it is locked is on the screen at the next refresh, so a pause of
// the program's thread with the surface locked shows it first (ShowLockedScreen, from Sleep). A
// surface holds one reference to its palette. When its DirectDraw object is freed first the surface
// is lost: every call but Release answers DDERR_SURFACELOST, and its memory lives until its own
// last Release.
#include "ddraw/surface.h"

#include "ddraw/call_result.h"
#include "ddraw/direct_draw_object.h"
#include "ddraw/live_objects.h"
#include "ddraw/palette.h"
#include "device.h"

namespace platform::ddraw {
namespace {

constexpr DWORD kKnownLockFlags = DDLOCK_WAIT;

Palette* FindPalette(const IDirectDrawPalette* palette) {
  for (Palette* live : State().palettes)
    if (static_cast<const IDirectDrawPalette*>(live) == palette) return live;
  return nullptr;
}

}  // namespace

Surface::Surface(DirectDrawObject* owner)
    : owner_(owner), pixels_(static_cast<std::size_t>(kPitch) * kHeight, 0) {
  State().surfaces.push_back(this);
}

ULONG Surface::Release() {
  Report("IDirectDrawSurface::Release");
  if (--references_ > 0) return references_;
  if (owner_ != nullptr) owner_->ForgetPrimary(this);
  Forget(State().surfaces, this);
  Palette* palette = palette_;
  delete this;
  if (palette != nullptr) palette->Drop();
  return 0;
}

HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) {
  constexpr const char* kCall = "IDirectDrawSurface::Lock";
  if (auto answer = Report(kCall, rect, desc, FlagsArg{flags}, event)) return *answer;
  if (desc == nullptr) return Failure(DDERR_INVALIDPARAMS, kCall, "the description is null");
  if (desc->dwSize != sizeof(DDSURFACEDESC))
    return Failure(DDERR_INVALIDPARAMS, kCall, "dwSize is not sizeof(DDSURFACEDESC)");
  if (rect != nullptr)
    return Failure(DDERR_UNSUPPORTED, kCall, "only the whole surface can be locked (rect null)");
  if ((flags & ~kKnownLockFlags) != 0) return Failure(DDERR_INVALIDPARAMS, kCall, "unknown flags");
  if (event != nullptr) return Failure(DDERR_INVALIDPARAMS, kCall, "event must be null");
  if (owner_ == nullptr) return Failure(DDERR_SURFACELOST, kCall, "the surface is lost");
  if (locked_) return Failure(DDERR_SURFACEBUSY, kCall, "the surface is already locked");

  *desc = DDSURFACEDESC{};
  desc->dwSize = sizeof(DDSURFACEDESC);
  desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_LPSURFACE;
  desc->dwHeight = kHeight;
  desc->dwWidth = kWidth;
  desc->lPitch = kPitch;
  desc->lpSurface = pixels_.data();
  desc->ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  locked_ = true;
  return DD_OK;
}

HRESULT Surface::Unlock(LPVOID memory) {
  constexpr const char* kCall = "IDirectDrawSurface::Unlock";
  if (auto answer = Report(kCall, memory)) return *answer;
  if (owner_ == nullptr) return Failure(DDERR_SURFACELOST, kCall, "the surface is lost");
  if (!locked_) return Failure(DDERR_NOTLOCKED, kCall, "the surface is not locked");
  if (memory != nullptr && memory != pixels_.data())
    return Failure(DDERR_INVALIDPARAMS, kCall, "memory is not what the lock handed out");
  locked_ = false;
  Present(true);
  return DD_OK;
}

HRESULT Surface::SetPalette(LPDIRECTDRAWPALETTE palette) {
  constexpr const char* kCall = "IDirectDrawSurface::SetPalette";
  if (auto answer = Report(kCall, palette)) return *answer;
  if (owner_ == nullptr) return Failure(DDERR_SURFACELOST, kCall, "the surface is lost");
  Palette* attached = nullptr;
  if (palette != nullptr) {
    attached = FindPalette(palette);
    if (attached == nullptr) return Failure(DDERR_INVALIDOBJECT, kCall, "not a live palette");
    if (attached->Owner() != owner_)
      return Failure(DDERR_INVALIDOBJECT, kCall, "the palette is another DirectDraw object's");
  }
  if (attached == palette_) return DD_OK;
  if (attached != nullptr) attached->Hold();
  Palette* previous = palette_;
  palette_ = attached;
  if (previous != nullptr) previous->Drop();
  Present(false);
  return DD_OK;
}

void Surface::Present(bool unlocked) {
  if (owner_ == nullptr || !owner_->HoldsScreen()) return;
  Frame frame{
      pixels_.data(), kWidth, kHeight, kPitch, palette_ != nullptr ? palette_->Entries() : nullptr,
      unlocked};
  CurrentDevice().Show(frame);
}

void ShowLockedScreen() {
  for (Surface* surface : State().surfaces)
    if (surface->Locked()) surface->Present(false);
}

}  // namespace platform::ddraw
