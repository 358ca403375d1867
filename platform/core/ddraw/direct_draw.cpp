// DirectDrawCreate and IDirectDraw: the cooperative level, the display mode, and the creation of
// the primary surface and of palettes.
//
// Only what a full-screen 8-bit program needs is offered: the exclusive full-screen level for a
// live window (or the normal level), the one mode 640 x 480 x 8, one primary surface per object
// and 256-entry palettes. Setting the mode takes the device's screen; the object's last Release
// gives it back and leaves its surfaces lost and its palettes orphaned, so references the caller
// still holds stay valid until their own last Release.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "common/trace.h"
#include "ddraw/call_result.h"
#include "ddraw/direct_draw_object.h"
#include "ddraw/live_objects.h"
#include "ddraw/palette.h"
#include "ddraw/surface.h"
#include "device.h"
#include "win/messages.h"

namespace platform::ddraw {
namespace {

constexpr DWORD kKnownLevelFlags =
    DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
constexpr DWORD kExclusiveFullScreen = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
constexpr DWORD kKnownPaletteFlags = DDPCAPS_8BIT | DDPCAPS_INITIALIZE;

bool Exclusive(DWORD level) {
  return (level & DDSCL_EXCLUSIVE) != 0;
}

// The reason a set of cooperative-level flags is refused, or null when it is a valid set.
const char* LevelFlagsProblem(DWORD flags) {
  if ((flags & ~kKnownLevelFlags) != 0) return "unknown flags";
  const bool normal = (flags & DDSCL_NORMAL) != 0;
  const DWORD exclusive = flags & kExclusiveFullScreen;
  if (normal && exclusive != 0) return "DDSCL_NORMAL cannot go with exclusive full screen";
  if (!normal && exclusive != kExclusiveFullScreen)
    return "needs DDSCL_NORMAL, or DDSCL_EXCLUSIVE with DDSCL_FULLSCREEN";
  if (normal && (flags & DDSCL_ALLOWMODEX) != 0) return "DDSCL_ALLOWMODEX needs exclusive mode";
  return nullptr;
}

// A failed CreateSurface clears the caller's reference, or, when a test asked for it, leaves a
// lost surface there that the caller must release.
HRESULT FailCreateSurface(HRESULT result, LPDIRECTDRAWSURFACE* surface) {
  if (Live().leaveSurfaceOnFailedCreate) *surface = new Surface(nullptr);
  return result;
}

}  // namespace

DirectDrawObject::DirectDrawObject() {
  Live().directDraws.push_back(this);
}

ULONG DirectDrawObject::AddRef() {
  trace::Call("IDirectDraw::AddRef");
  return ++references_;
}

ULONG DirectDrawObject::Release() {
  trace::Call("IDirectDraw::Release");
  if (--references_ > 0) return references_;
  GiveScreenBack();
  LiveObjects& live = Live();
  if (live.exclusiveOwner == this) live.exclusiveOwner = nullptr;
  if (primary_ != nullptr) primary_->Lose();
  for (Palette* palette : live.palettes)
    if (palette->Owner() == this) palette->Orphan();
  Forget(live.directDraws, this);
  delete this;
  return 0;
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags) {
  constexpr const char* kCall = "IDirectDraw::SetCooperativeLevel";
  trace::Call(kCall, window, Hex{flags});
  if (auto injected = Injected(kCall)) return *injected;
  if (const char* problem = LevelFlagsProblem(flags))
    return Refuse(DDERR_INVALIDPARAMS, kCall, problem);
  const bool exclusive = Exclusive(flags);
  if ((exclusive || window != nullptr) && !Untraced([window] { return IsWindow(window); }))
    return Refuse(DDERR_INVALIDPARAMS, kCall, "not a window");
  // The screen is taken for a top-level window only, as every device shows one.
  if (exclusive && Untraced([window] { return GetParent(window); }) != nullptr)
    return Refuse(DDERR_INVALIDPARAMS, kCall, "exclusive mode needs a top-level window");
  LiveObjects& live = Live();
  if (exclusive && live.exclusiveOwner != nullptr && live.exclusiveOwner != this)
    return Refuse(DDERR_EXCLUSIVEMODEALREADYSET, kCall,
                  "another DirectDraw object has exclusive mode");
  if (!exclusive) {
    GiveScreenBack();
    if (live.exclusiveOwner == this) live.exclusiveOwner = nullptr;
  } else {
    live.exclusiveOwner = this;
  }
  level_ = flags;
  window_ = window;
  return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
  constexpr const char* kCall = "IDirectDraw::SetDisplayMode";
  trace::Call(kCall, width, height, bitsPerPixel);
  if (auto injected = Injected(kCall)) return *injected;
  if (level_ == 0)
    return Refuse(DDERR_NOCOOPERATIVELEVELSET, kCall, "SetCooperativeLevel has not been called");
  if (!Exclusive(level_))
    return Refuse(DDERR_NOEXCLUSIVEMODE, kCall, "needs the exclusive cooperative level");
  if (width != Surface::kWidth || height != Surface::kHeight || bitsPerPixel != 8)
    return Refuse(DDERR_UNSUPPORTEDMODE, kCall, "only 640 x 480 x 8 is offered");
  if (modeSet_) return DD_OK;
  std::string why;
  if (!CurrentDevice().TakeScreen(reinterpret_cast<std::uintptr_t>(window_), Surface::kWidth,
                                  Surface::kHeight, 8, why))
    return Refuse(DDERR_GENERIC, kCall, why);
  modeSet_ = true;
  // A primary surface that outlived a RestoreDisplayMode is visible again.
  if (primary_ != nullptr) primary_->Present(false);
  return DD_OK;
}

HRESULT DirectDrawObject::RestoreDisplayMode() {
  constexpr const char* kCall = "IDirectDraw::RestoreDisplayMode";
  trace::Call(kCall);
  if (auto injected = Injected(kCall)) return *injected;
  if (!Exclusive(level_))
    return Refuse(DDERR_NOEXCLUSIVEMODE, kCall, "needs the exclusive cooperative level");
  GiveScreenBack();
  return DD_OK;
}

HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                        IUnknown* outer) {
  constexpr const char* kCall = "IDirectDraw::CreateSurface";
  trace::Call(kCall, desc, surface, outer);
  if (surface == nullptr)
    return Refuse(DDERR_INVALIDPARAMS, kCall, "the surface reference is null");
  *surface = nullptr;
  if (auto injected = Injected(kCall)) return FailCreateSurface(*injected, surface);
  auto refuse = [&](HRESULT result, const char* why) {
    return FailCreateSurface(Refuse(result, kCall, why), surface);
  };
  if (desc == nullptr) return refuse(DDERR_INVALIDPARAMS, "the description is null");
  if (outer != nullptr) return refuse(DDERR_INVALIDPARAMS, "outer must be null");
  if (desc->dwSize != sizeof(DDSURFACEDESC))
    return refuse(DDERR_INVALIDPARAMS, "dwSize is not sizeof(DDSURFACEDESC)");
  if (desc->dwFlags != DDSD_CAPS)
    return refuse(DDERR_INVALIDPARAMS, "the primary surface takes only DDSD_CAPS");
  if (desc->ddsCaps.dwCaps != DDSCAPS_PRIMARYSURFACE)
    return refuse(DDERR_UNSUPPORTED, "only the primary surface is offered");
  if (level_ == 0)
    return refuse(DDERR_NOCOOPERATIVELEVELSET, "SetCooperativeLevel has not been called");
  if (!modeSet_) return refuse(DDERR_UNSUPPORTEDMODE, "the display mode has not been set");
  if (primary_ != nullptr)
    return refuse(DDERR_PRIMARYSURFACEALREADYEXISTS, "the primary surface already exists");
  primary_ = new Surface(this);
  *surface = primary_;
  return DD_OK;
}

HRESULT DirectDrawObject::CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                        LPDIRECTDRAWPALETTE* palette, IUnknown* outer) {
  constexpr const char* kCall = "IDirectDraw::CreatePalette";
  trace::Call(kCall, Hex{flags}, entries, palette, outer);
  if (palette == nullptr)
    return Refuse(DDERR_INVALIDPARAMS, kCall, "the palette reference is null");
  *palette = nullptr;
  if (auto injected = Injected(kCall)) return *injected;
  if (outer != nullptr) return Refuse(DDERR_INVALIDPARAMS, kCall, "outer must be null");
  if (entries == nullptr) return Refuse(DDERR_INVALIDPARAMS, kCall, "entries is null");
  if ((flags & DDPCAPS_8BIT) == 0 || (flags & ~kKnownPaletteFlags) != 0)
    return Refuse(DDERR_UNSUPPORTED, kCall, "only 256-entry palettes (DDPCAPS_8BIT) are offered");
  if (level_ == 0)
    return Refuse(DDERR_NOCOOPERATIVELEVELSET, kCall, "SetCooperativeLevel has not been called");
  std::array<PALETTEENTRY, 256> initial{};
  if ((flags & DDPCAPS_INITIALIZE) != 0) std::copy(entries, entries + 256, initial.begin());
  *palette = new Palette(this, initial);
  return DD_OK;
}

void DirectDrawObject::ForgetPrimary(const Surface* surface) {
  if (primary_ == surface) primary_ = nullptr;
}

void DirectDrawObject::PaletteChanged(const Palette* palette) {
  if (primary_ != nullptr && primary_->AttachedPalette() == palette) primary_->Present(false);
}

void DirectDrawObject::GiveScreenBack() {
  if (!modeSet_) return;
  modeSet_ = false;
  CurrentDevice().ReleaseScreen();
}

}  // namespace platform::ddraw

HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer) {
  using namespace platform::ddraw;
  constexpr const char* kCall = "DirectDrawCreate";
  platform::trace::Call(kCall, guid, directDraw, outer);
  if (directDraw == nullptr) return Refuse(DDERR_INVALIDPARAMS, kCall, "the reference is null");
  *directDraw = nullptr;
  if (auto injected = Injected(kCall)) return *injected;
  if (guid != nullptr) return Refuse(DDERR_INVALIDPARAMS, kCall, "only the display driver (null)");
  if (outer != nullptr) return Refuse(DDERR_INVALIDPARAMS, kCall, "outer must be null");
  *directDraw = new DirectDrawObject;
  return DD_OK;
}
