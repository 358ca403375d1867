// DirectDrawCreate and IDirectDraw: the cooperative level, the display mode, and the creation of
// the primary surface and of palettes.
//
// Only what a full-screen 8-bit program needs is offered: one DirectDraw object at a time, the
// exclusive full-screen level for a live window, the one mode 640 x 480 x 8, one primary surface
// and 256-entry palettes. Setting the mode takes the device's screen; the object's last Release
// gives it back and leaves its surfaces lost and its palettes orphaned, so references the caller
// still holds stay valid until their own last Release.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "common/last_error.h"
#include "ddraw/call_result.h"
#include "ddraw/direct_draw_object.h"
#include "ddraw/live_objects.h"
#include "ddraw/palette.h"
#include "ddraw/surface.h"
#include "device.h"
#include "win/window_table.h"

namespace platform::ddraw {
namespace {

constexpr DWORD kExclusiveFullScreen = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
// The exclusive pair is required, the other two flags are optional; any bit outside this mask is
// refused.
constexpr DWORD kKnownLevelFlags = kExclusiveFullScreen | DDSCL_ALLOWREBOOT | DDSCL_ALLOWMODEX;
constexpr DWORD kKnownPaletteFlags = DDPCAPS_8BIT | DDPCAPS_INITIALIZE;

}  // namespace

// Being in this list is what makes DirectDrawCreate refuse a second object.
DirectDrawObject::DirectDrawObject() {
  State().directDraws.push_back(this);
}

// Only the last reference tears anything down. Surfaces and palettes may outlive this object, so
// they are told before the delete; afterwards their pointer to it would dangle.
ULONG DirectDrawObject::Release() {
  // The hook's answer is ignored here: a release cannot be refused.
  Report("IDirectDraw::Release");
  if (--references_ > 0) return references_;
  GiveScreenBack();
  LiveObjects& live = State();
  if (primary_ != nullptr) primary_->Lose();
  // The list holds the palettes of the whole process, hence the owner test.
  for (Palette* palette : live.palettes)
    if (palette->Owner() == this) palette->Orphan();
  Forget(live.directDraws, this);
  delete this;
  return 0;
}

// Checks everything before storing anything, so a refused call leaves the earlier level and window
// in force.
HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags) {
  constexpr const char* kCall = "IDirectDraw::SetCooperativeLevel";
  if (auto answer = Report(kCall, window, FlagsArg{flags})) return *answer;
  if ((flags & ~kKnownLevelFlags) != 0) return Failure(DDERR_INVALIDPARAMS, kCall, "unknown flags");
  // Both bits must be there: DDSCL_FULLSCREEN alone leaves the masked value short of the pair and
  // is refused.
  if ((flags & kExclusiveFullScreen) != kExclusiveFullScreen)
    return Failure(DDERR_INVALIDPARAMS, kCall,
                   "only the exclusive level is offered: DDSCL_EXCLUSIVE with DDSCL_FULLSCREEN");
  if (win::LookUpWindow(window) == nullptr)
    return Failure(DDERR_INVALIDPARAMS, kCall, "not a window");
  // Never zero after the checks above, which is why the other methods can read level_ == 0 as "no
  // level set yet".
  level_ = flags;
  window_ = window;
  return DD_OK;
}

// Needs the cooperative level first, because the window stored with it is the one handed to the
// device.
HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
  constexpr const char* kCall = "IDirectDraw::SetDisplayMode";
  if (auto answer = Report(kCall, width, height, bitsPerPixel)) return *answer;
  if (level_ == 0)
    return Failure(DDERR_NOCOOPERATIVELEVELSET, kCall, "SetCooperativeLevel has not been called");
  if (width != Surface::kWidth || height != Surface::kHeight || bitsPerPixel != 8)
    return Failure(DDERR_UNSUPPORTEDMODE, kCall, "only 640 x 480 x 8 is offered");
  // Setting the mode again succeeds without a second TakeScreen, so that one ReleaseScreen is
  // enough to undo it.
  if (modeSet_) return DD_OK;
  std::string why;
  if (!CurrentDevice().TakeScreen(reinterpret_cast<std::uintptr_t>(window_), Surface::kWidth,
                                  Surface::kHeight, 8, why)) {
    // The device's reason is about the user's screen and is said to the user as it stands,
    // without the call's name.
    LeaveLastError(static_cast<DWORD>(DDERR_GENERIC), why);
    // modeSet_ is still false, so the caller may try again and GiveScreenBack will not release a
    // screen that was never taken.
    return DDERR_GENERIC;
  }
  modeSet_ = true;
  return DD_OK;
}

// The last of three steps: level, then mode, then surface. The reference is set to null before the
// other arguments are checked, so each later refusal leaves the caller with null; a hook's answer
// returns earlier and leaves the reference to the hook.
HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                        IUnknown* outer) {
  constexpr const char* kCall = "IDirectDraw::CreateSurface";
  if (auto answer = Report(kCall, desc, OutArg{surface}, outer)) return *answer;
  if (surface == nullptr)
    return Failure(DDERR_INVALIDPARAMS, kCall, "the surface reference is null");
  *surface = nullptr;
  if (desc == nullptr) return Failure(DDERR_INVALIDPARAMS, kCall, "the description is null");
  if (outer != nullptr) return Failure(DDERR_INVALIDPARAMS, kCall, "outer must be null");
  if (desc->dwSize != sizeof(DDSURFACEDESC))
    return Failure(DDERR_INVALIDPARAMS, kCall, "dwSize is not sizeof(DDSURFACEDESC)");
  // An exact comparison: a description with further flags beside DDSD_CAPS is refused, not partly
  // honoured.
  if (desc->dwFlags != DDSD_CAPS)
    return Failure(DDERR_INVALIDPARAMS, kCall, "the primary surface takes only DDSD_CAPS");
  if (desc->ddsCaps.dwCaps != DDSCAPS_PRIMARYSURFACE)
    return Failure(DDERR_UNSUPPORTED, kCall, "only the primary surface is offered");
  if (level_ == 0)
    return Failure(DDERR_NOCOOPERATIVELEVELSET, kCall, "SetCooperativeLevel has not been called");
  if (!modeSet_) return Failure(DDERR_UNSUPPORTEDMODE, kCall, "the display mode has not been set");
  if (primary_ != nullptr)
    return Failure(DDERR_PRIMARYSURFACEALREADYEXISTS, kCall, "the primary surface already exists");
  // The caller and primary_ get the same pointer, with no AddRef here for the second.
  // ForgetPrimary therefore has to clear primary_ when the surface goes away.
  primary_ = new Surface(this);
  *surface = primary_;
  return DD_OK;
}

// Needs the cooperative level but not the display mode, so a palette can be made before the screen
// is taken.
HRESULT DirectDrawObject::CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                        LPDIRECTDRAWPALETTE* palette, IUnknown* outer) {
  constexpr const char* kCall = "IDirectDraw::CreatePalette";
  if (auto answer = Report(kCall, FlagsArg{flags}, entries, OutArg{palette}, outer)) return *answer;
  if (palette == nullptr)
    return Failure(DDERR_INVALIDPARAMS, kCall, "the palette reference is null");
  *palette = nullptr;
  if (outer != nullptr) return Failure(DDERR_INVALIDPARAMS, kCall, "outer must be null");
  if (entries == nullptr) return Failure(DDERR_INVALIDPARAMS, kCall, "entries is null");
  // DDPCAPS_8BIT must be present and DDPCAPS_INITIALIZE may be added; anything else is refused.
  if ((flags & DDPCAPS_8BIT) == 0 || (flags & ~kKnownPaletteFlags) != 0)
    return Failure(DDERR_UNSUPPORTED, kCall, "only 256-entry palettes (DDPCAPS_8BIT) are offered");
  if (level_ == 0)
    return Failure(DDERR_NOCOOPERATIVELEVELSET, kCall, "SetCooperativeLevel has not been called");
  std::array<PALETTEENTRY, 256> initial{};
  // Reads 256 entries from the caller's array, which must be that long. Without DDPCAPS_INITIALIZE
  // the palette starts all zero, although `entries` still may not be null.
  if ((flags & DDPCAPS_INITIALIZE) != 0) std::copy(entries, entries + 256, initial.begin());
  *palette = new Palette(this, initial);
  return DD_OK;
}

// After this CreateSurface can make a new primary surface. The comparison keeps a surface that is
// not the current one from clearing the pointer.
void DirectDrawObject::ForgetPrimary(const Surface* surface) {
  if (primary_ == surface) primary_ = nullptr;
}

// Presents the surface again so that new colours show without new pixels. A palette that is not
// attached to the primary surface changes nothing on screen and is passed over.
void DirectDrawObject::PaletteChanged(const Palette* palette) {
  if (primary_ != nullptr && primary_->AttachedPalette() == palette) primary_->Present(false);
}

// Does nothing unless SetDisplayMode took the screen, and clears the flag so that each taking is
// matched by one release.
void DirectDrawObject::GiveScreenBack() {
  if (!modeSet_) return;
  modeSet_ = false;
  CurrentDevice().ReleaseScreen();
}

}  // namespace platform::ddraw

// Creates the object from which the level, the mode, the surface and the palettes are then
// obtained. As in CreateSurface, the reference is nulled ahead of the remaining checks.
HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer) {
  namespace ddraw = platform::ddraw;
  constexpr const char* kCall = "DirectDrawCreate";
  if (auto answer = ddraw::Report(kCall, guid, platform::OutArg{directDraw}, outer)) return *answer;
  if (directDraw == nullptr)
    return ddraw::Failure(DDERR_INVALIDPARAMS, kCall, "the reference is null");
  *directDraw = nullptr;
  if (guid != nullptr)
    return ddraw::Failure(DDERR_INVALIDPARAMS, kCall, "only the display driver (null)");
  if (outer != nullptr) return ddraw::Failure(DDERR_INVALIDPARAMS, kCall, "outer must be null");
  // The object leaves this list in its last Release, so a forgotten reference keeps every later
  // create failing.
  if (!ddraw::State().directDraws.empty())
    return ddraw::Failure(DDERR_DIRECTDRAWALREADYCREATED, kCall,
                          "a DirectDraw object exists already: one at a time is offered");
  *directDraw = new ddraw::DirectDrawObject;
  return DD_OK;
}
