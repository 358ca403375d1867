// DirectDraw, first version: the DirectDraw object, surfaces and palettes.
//
// The interfaces are abstract classes with the platform's method names; objects are created only
// by DirectDrawCreate and the creating methods, and freed by their last Release. Results are
// HRESULTs: DD_OK (zero) is success, every other value is a failure. The error values are this
// stand-in's own.
#pragma once

#include "win/types.h"

typedef std::int32_t HRESULT;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = -0x7789FFFB;
constexpr HRESULT DDERR_INVALIDPARAMS = -0x7789FFA9;
constexpr HRESULT DDERR_INVALIDOBJECT = -0x7789FF7E;
constexpr HRESULT DDERR_UNSUPPORTED = -0x7789FFAD;
constexpr HRESULT DDERR_UNSUPPORTEDMODE = -0x7789FF6E;
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = -0x7789FF3C;
constexpr HRESULT DDERR_DIRECTDRAWALREADYCREATED = -0x7789FD9A;
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = -0x7789FE8C;
constexpr HRESULT DDERR_SURFACEBUSY = -0x7789FE9A;
constexpr HRESULT DDERR_NOTLOCKED = -0x7789FDE2;
constexpr HRESULT DDERR_SURFACELOST = -0x7789FE42;

// One palette entry: red, green, blue, flags.
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;

constexpr BYTE PC_NOCOLLAPSE = 0x04;

struct DDSCAPS {
  DWORD dwCaps;
};

// The surface description: filled in by the caller to create a surface, by Lock to describe it.
struct DDSURFACEDESC {
  DWORD dwSize;  // must be sizeof(DDSURFACEDESC)
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;
  DWORD dwBackBufferCount;
  DWORD dwRefreshRate;
  DWORD dwAlphaBitDepth;
  DWORD dwReserved;
  LPVOID lpSurface;
  DDSCAPS ddsCaps;
};
typedef DDSURFACEDESC* LPDDSURFACEDESC;

// DDSURFACEDESC dwFlags: which fields are valid.
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;

constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;

// SetCooperativeLevel flags.
constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x00000002;
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;
constexpr DWORD DDSCL_ALLOWMODEX = 0x00000040;

// CreatePalette flags.
constexpr DWORD DDPCAPS_8BIT = 0x00000004;
constexpr DWORD DDPCAPS_INITIALIZE = 0x00000008;

// Lock flags.
constexpr DWORD DDLOCK_WAIT = 0x00000001;

struct GUID;
struct IUnknown;

struct IDirectDrawPalette {
  // Drops one reference; the object is freed when none is left. The references left.
  virtual ULONG Release() = 0;
  // Copies count entries from entries into the palette from index start; flags must be 0.
  virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) = 0;

 protected:
  ~IDirectDrawPalette() = default;
};
typedef IDirectDrawPalette* LPDIRECTDRAWPALETTE;

struct IDirectDrawSurface {
  // Drops one reference; the last one frees the surface and its hold on its palette.
  virtual ULONG Release() = 0;
  // Locks the surface (rect must be null: the whole surface) and fills in desc, whose dwSize must
  // be set, with the memory's address and pitch. A locked surface cannot be locked again.
  virtual HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) = 0;
  // Unlocks the surface; memory is null or the address the lock handed out. The primary surface
  // is shown as it now stands.
  virtual HRESULT Unlock(LPVOID memory) = 0;
  // Attaches a palette (held by the surface) in place of the previous one; null detaches.
  virtual HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) = 0;

 protected:
  ~IDirectDrawSurface() = default;
};
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;

struct IDirectDraw {
  // Dropping the last reference frees the object and gives the screen back to the desktop.
  virtual ULONG Release() = 0;
  // Takes the display for the given window: DDSCL_EXCLUSIVE with DDSCL_FULLSCREEN.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // Sets the display mode; needs the cooperative level first.
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
  // Creates a surface from desc (dwSize set); only the one primary surface is offered.
  virtual HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                IUnknown* outer) = 0;
  // Creates a palette; DDPCAPS_8BIT with DDPCAPS_INITIALIZE takes 256 entries from entries.
  virtual HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                IUnknown* outer) = 0;

 protected:
  ~IDirectDraw() = default;
};
typedef IDirectDraw* LPDIRECTDRAW;

// Creates the DirectDraw object of the display, one at a time; guid and outer must be null.
HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer);
